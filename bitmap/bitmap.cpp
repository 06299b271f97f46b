/*
 * Makes an all-black picture of width times height zero pixels.
 */
#include "bitmap/bitmap.h"

Bitmap::Bitmap(int32_t w, int32_t h) : pixels(size_t(w) * size_t(h), 0u), width(w), height(h) {}
