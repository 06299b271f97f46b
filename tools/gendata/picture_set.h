// picture_set.h - the show's 28 pictures, each made by one function from the shared
// look (palette.h, lettering.h, shape.h, noise.h), and the texts they carry.
//
// Every maker returns finished true-colour pixels at the size the show uses the
// picture at; pictures.cpp decides the file kind and writes gfx/NAME.pcx:
//
//   Bitmap title = MakeScroll1();     // 1801 x 240, resting on the title
#pragma once

#include "bitmap/bitmap.h"
#include "tools/gendata/lettering.h"
#include "tools/gendata/palette.h"

namespace art {

// The show's title and the glows every lettering uses.
inline constexpr const char* kTitle = "above the lake";
inline const GlowStyle kGoldGlow{palette::kCandle, palette::kAmber, 5.0f, 1.3f};
inline const GlowStyle kSoftGlow{palette::kGold, palette::kAmber, 3.0f, 0.9f};
inline const GlowStyle kColdGlow{palette::kIce, palette::kCyan, 3.0f, 0.8f};
// Keyed over busy pictures a wide glow would be an opaque smudge: keep it a tight rim.
inline const GlowStyle kKeyedGlow{palette::kCandle, palette::kAmber, 1.6f, 1.1f};

// Backgrounds, copied over the whole frame.
Bitmap MakeZigzag();
Bitmap MakeBridge();
Bitmap MakeHouse();

// Overlays keyed on black or added.
Bitmap MakeCollapse();
Bitmap MakeAmmount();
Bitmap MakeQuelb();
Bitmap MakePilz();
Bitmap MakeTiv();
Bitmap MakeFreak();

// Digits: the warp texture and the overlay on top of it.
Bitmap MakeNumbers();
Bitmap MakeNumbersOverlay();

// Credits: a role, keyed, and its lines, added.
enum class Role { kCode, kMusic, kGraphics };
Bitmap MakeCreditTitle(Role role);
Bitmap MakeCreditLines(Role role);

// Environment maps: 256 x 256, indexed by the surface normal (row from x, column from y).
Bitmap MakeEnvChrome();
Bitmap MakeEnvGold();
Bitmap MakeEnvGlass();

// Warp and tunnel texture, and the two sprite glows.
Bitmap MakeTexture();
Bitmap MakeWarmSpark();
Bitmap MakeColdSpark();

// The long scrolling pictures.
Bitmap MakeScroll1();
Bitmap MakeScroll2();
Bitmap MakeScroll3();
Bitmap MakeScroll4();
Bitmap MakeScroll5();

}  // namespace art
