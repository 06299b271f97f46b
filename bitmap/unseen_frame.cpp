/*
 * Holds the flag that makes pixel-writing routines skip drawing.
 */
#include "bitmap/unseen_frame.h"

bool unseenFrame = false;
