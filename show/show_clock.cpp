/*
 * Defines ShowClock, which stays at zero until the main loop first sets it.
 */
#include "show/show_clock.h"

double ShowClock = 0.0;
