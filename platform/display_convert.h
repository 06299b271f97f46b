// display_convert.h - the surface as it looks at each display depth.
//
// Present never changes the surface (the next frame reads it back); it converts the
// 320x240 picture into a separate buffer, pixel by pixel, to the depth's own format
// and back to 0x00RRGGBB, so the window and the in-memory display show exactly what
// that depth can show:
//
//   ConvertFrame(surface, shown, DisplayDepth::kRgb565);
//   uint32_t seen = ShownPixel(0x00FF8040, x, y, DisplayDepth::kEmulated256);
#pragma once

#include <cstdint>

#include "platform/display_format.h"

uint16_t PackRgb565(uint32_t pixel);
uint32_t UnpackRgb565(uint16_t packed);
uint16_t PackRgb555(uint32_t pixel);
uint32_t UnpackRgb555(uint16_t packed);

// Luminance with weights 77:150:29 (sum 256), so grey stays the same grey.
uint8_t GreyLevel(uint32_t pixel);

// The emulated mode's 256 colours are 3:3:2 (rrrgggbb); a 4x4 ordered dither at the
// surface position (x, y) spreads each channel between its two nearest levels.
uint8_t DitherIndex(uint32_t pixel, int x, int y);
uint32_t PaletteColour(uint8_t index);

// One surface pixel at (x, y) as the display shows it.
uint32_t ShownPixel(uint32_t pixel, int x, int y, DisplayDepth depth);

// The whole surface (kSurfacePixels) into `shown`, which must not be the surface.
void ConvertFrame(const uint32_t* surface, uint32_t* shown, DisplayDepth depth);
