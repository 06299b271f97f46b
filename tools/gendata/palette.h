// palette.h - the show's colours, decided once for every generated picture.
//
// Night (deep blue to violet blacks) for backgrounds, warm amber and gold for light,
// one cold cyan for contrast. Pictures pick from these names and ramps only:
//
//   Canvas sky(320, 240);
//   for (...) sky.at(x, y) = palette::NightSky(float(y) / 239);
//   Paint(sky, window, x, y, palette::kAmber, Blend::kAdd);
#pragma once

#include "tools/gendata/picture_canvas.h"

namespace art::palette {

constexpr Rgb kNightBlack = Hex(0x06050F);  // darkest background, never pure black
constexpr Rgb kNightDeep = Hex(0x0C0E2A);
constexpr Rgb kNightBlue = Hex(0x18245A);
constexpr Rgb kViolet = Hex(0x3C2668);
constexpr Rgb kDusk = Hex(0x70407E);     // the sky just above the far mountains
constexpr Rgb kMist = Hex(0x7A86BC);     // far ridges, moonlit snow in shadow
constexpr Rgb kStone = Hex(0x433C5C);    // walls and rock in night light
constexpr Rgb kSnow = Hex(0xD8E0FF);
constexpr Rgb kEmber = Hex(0xB0401A);
constexpr Rgb kAmber = Hex(0xFFA03A);
constexpr Rgb kGold = Hex(0xFFD676);
constexpr Rgb kCandle = Hex(0xFFF2CC);   // the hot centre of a light
constexpr Rgb kCyan = Hex(0x48E0FF);     // the one cold accent
constexpr Rgb kIce = Hex(0xCCF6FF);

// Night sky from the zenith (0) down to the horizon (1): deep blue into violet dusk.
Rgb NightSky(float t);
// Warm light by intensity: 0 black, through ember and amber to candle white at 1.
Rgb WarmRamp(float t);
// Cold light by intensity: 0 black, through night blue and cyan to ice at 1.
Rgb ColdRamp(float t);

}  // namespace art::palette
