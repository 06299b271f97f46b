// picture_quantise.h - true-colour pictures down to the 256 colours of a PCX palette.
//
// Median cut over the picture's own colours, refined by a few rounds of k-means.
// Exact black keeps index 0 and nothing else maps to it, so pictures that are keyed
// or added on black stay transparent exactly where they were black:
//
//   IndexedPicture indexed = QuantiseTo256(ToBitmap(canvas));
#pragma once

#include "bitmap/bitmap.h"
#include "bitmap/pcx_writer.h"

namespace art {

IndexedPicture QuantiseTo256(const Bitmap& picture);

}  // namespace art
