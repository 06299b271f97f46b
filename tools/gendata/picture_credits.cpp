// Credits: the role in large letters, keyed over the picture, and a few lines about it.
#include <algorithm>
#include <cmath>

#include "tools/gendata/palette.h"
#include "tools/gendata/picture_set.h"
#include "tools/gendata/shape.h"

namespace art {

namespace {

constexpr int kTitleWidth = 270;
constexpr int kTitleHeight = 60;
constexpr int kLinesWidth = 300;
constexpr int kLinesHeight = 120;
constexpr int kTextLeft = 26;
// The lines slide in from x = -220 (the first credit) or -230: whatever lies right
// of column 220 would pop up mid-screen, so the text, glow included, ends before it.
constexpr int kLinesShownWidth = 220;

struct Credit {
  const char* role;
  const char* lines[3];
};

const Credit& CreditOf(Role role) {
  static const Credit kCredits[] = {
      {"code", {"a software renderer", "warps, echoes, sprites", "written in c++"}},
      {"music", {"one xm module", "every sample made", "by the generator"}},
      {"graphics", {"pictures and scenes", "grown from noise", "by the generator"}},
  };
  return kCredits[static_cast<int>(role)];
}

// One size for the lines of every credit: the largest at which the longest fits.
TextStyle CreditLineStyle() {
  const int halo = static_cast<int>(std::ceil(kSoftGlow.radius * 3));
  TextStyle style{Font::kSans, 16, 1.5f};
  for (Role role : {Role::kCode, Role::kMusic, Role::kGraphics})
    for (const char* line : CreditOf(role).lines) style = FitWidth(line, style, kLinesShownWidth - kTextLeft - halo);
  return style;
}

}  // namespace

Bitmap MakeCreditTitle(Role role) {
  Canvas title(kTitleWidth, kTitleHeight);
  const TextStyle style{Font::kSansBold, 38, 5};
  const int baseline = 43;
  // The word leads with the same diamond that marks the lines under it, whole and clear
  // of the edge, so it reads as a mark and not as a line cut off by the picture.
  const Vec2 mark = {kTextLeft - 12.0f, baseline - 12.0f};
  FillShape(title, {0, 0, kTextLeft, kTitleHeight},
            [=](Vec2 p) { return std::fabs(p.x - mark.x) + std::fabs(p.y - mark.y) - 4.0f; }, palette::kAmber);
  DrawGlowingText(title, CreditOf(role).role, style, kTextLeft, baseline, kKeyedGlow);
  return ToBitmap(title);
}

Bitmap MakeCreditLines(Role role) {
  Canvas lines(kLinesWidth, kLinesHeight);
  const TextStyle style = CreditLineStyle();
  for (int i = 0; i < 3; ++i) {
    const int baseline = 34 + 30 * i;
    const Vec2 bullet = {kTextLeft - 12.0f, baseline - 5.5f};
    FillShape(lines, {0, 0, kTextLeft, kLinesHeight},
              [=](Vec2 p) { return std::fabs(p.x - bullet.x) + std::fabs(p.y - bullet.y) - 3.0f; }, palette::kCyan);
    DrawGlowingText(lines, CreditOf(role).lines[i], style, kTextLeft, baseline, kSoftGlow);
  }
  return ToBitmap(lines);
}

}  // namespace art
