// The long pictures that scroll: the lake panorama ending in the title, the glowing
// line of text that crosses it, and three tall columns of words and ornaments.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/gendata/noise.h"
#include "tools/gendata/palette.h"
#include "tools/gendata/picture_set.h"
#include "tools/gendata/scenery.h"
#include "tools/gendata/shape.h"

namespace art {

namespace {

// The intro slides the panorama left at 80 px/s until it is 1/8 s past x = -1472, then
// sets it to rest there: its last moving frames show it up to 9 px further left, so
// it reaches 9 columns past the resting view, and no black strip opens at the right.
constexpr int kRestLeft = 1472;  // the panorama comes to rest showing only the title
constexpr int kOvershoot = 9;
constexpr int kPanoramaWidth = kRestLeft + 320 + kOvershoot;
constexpr int kPanoramaHeight = 240;
constexpr int kTitleLeft = kRestLeft;
constexpr float kShore = 150;

// A column entry: a line of text, or an ornament between groups.
enum class Ornament { kNone, kRule, kStar, kRing, kDiamond };
struct ColumnItem {
  const char* text;
  Ornament ornament = Ornament::kNone;
};

void DrawOrnament(Canvas& canvas, Ornament ornament, float cx, float cy, float span, Rgb colour) {
  const Box all = {0, 0, canvas.width, canvas.height};
  switch (ornament) {
    case Ornament::kRule:
      FillShape(canvas, all, [=](Vec2 p) { return SdSegment(p, {cx - span, cy}, {cx + span, cy}, 0.5f); }, colour * 0.7f);
      FillShape(canvas, all, [=](Vec2 p) { return std::fabs(p.x - cx) + std::fabs(p.y - cy) - 3.5f; }, colour);
      break;
    case Ornament::kStar:
      AddGlow(canvas, {cx, cy}, 5, colour, 0.35f);
      FillShape(canvas, all, [=](Vec2 p) {
        const float dx = std::fabs(p.x - cx), dy = std::fabs(p.y - cy);
        return std::min(dx * 4 + dy - 8, dy * 4 + dx - 8) * 0.25f;  // two thin rhombi: a four-point star
      }, colour);
      break;
    case Ornament::kRing:
      FillShape(canvas, all, [=](Vec2 p) { return std::fabs(SdCircle(p, {cx, cy}, 6)) - 1.0f; }, colour);
      FillShape(canvas, all, [=](Vec2 p) { return SdCircle(p, {cx, cy}, 1.8f); }, colour);
      break;
    case Ornament::kDiamond:
      for (int i = -1; i <= 1; ++i) {
        const float x = cx + static_cast<float>(i) * 10, size = i == 0 ? 3.5f : 2.0f;
        FillShape(canvas, all, [=](Vec2 p) { return std::fabs(p.x - x) + std::fabs(p.y - cy) - size; }, colour);
      }
      break;
    case Ornament::kNone:
      break;
  }
}

// Lays the items out top to bottom, centred, repeating them until the column is full.
Canvas TextColumn(int width, int height, const std::vector<ColumnItem>& items, const TextStyle& style,
                  const GlowStyle& glow, Rgb ornamentColour, float lineStep, float ornamentStep) {
  Canvas column(width, height);
  const float centre = static_cast<float>(width) * 0.5f;
  float y = 40;
  for (size_t i = 0; y < static_cast<float>(height) - 30; i = (i + 1) % items.size()) {
    const ColumnItem& item = items[i];
    if (item.ornament != Ornament::kNone) {
      DrawOrnament(column, item.ornament, centre, y - style.size * 0.3f + ornamentStep * 0.35f, width * 0.3f, ornamentColour);
      y += ornamentStep;
    } else {
      DrawGlowingTextCentred(column, item.text, style, static_cast<int>(centre), static_cast<int>(y), glow);
      y += lineStep;
    }
  }
  return column;
}

void PaintTitleVillage(Canvas& canvas, const Ridge& slope) {
  Random random(131);
  for (int i = 0; i < 16; ++i) {
    const float x = kTitleLeft + 40 + random.Range(0, 260);
    const float ground = slope.top[static_cast<size_t>(x)] + random.Range(3, 30);
    const float size = random.Range(5, 9);
    AddHouse(canvas, {x, ground}, size * 1.3f, size, random.Below(3));
  }
}

// A column that repeats every `period` rows from its first row to its last: the
// items fill exactly one period, and the column is laid out from a period above
// its top and cut, so row 0 carries the glow of the item before it, as row
// `period` does.
Canvas LoopingTextColumn(int width, int height, int period, const std::vector<ColumnItem>& items,
                         const TextStyle& style, const GlowStyle& glow, Rgb ornamentColour, float lineStep,
                         float ornamentStep) {
  const Canvas tall = TextColumn(width, height + 2 * period, items, style, glow, ornamentColour, lineStep, ornamentStep);
  Canvas column(width, height);
  std::copy(tall.pixels.begin() + static_cast<long>(period) * width,
            tall.pixels.begin() + static_cast<long>(period + height) * width, column.pixels.begin());
  return column;
}

}  // namespace

Bitmap MakeScroll1() {
  Canvas canvas(kPanoramaWidth, kPanoramaHeight);
  PaintNightSky(canvas, kShore, 121, 1.0f);
  AddMoon(canvas, {kTitleLeft + 270.0f, 30}, 11);
  AddMoon(canvas, {520, 58}, 0);  // only its halo: the moon's light on the clouds further back
  const Ridge far = MountainRidge(kPanoramaWidth, kShore, 125, 130, 122, 1.4f);
  FillBelowRidge(canvas, far, RidgeShader(far, 1.0f, 123));
  // The near shore: low on the left, a long quiet middle, rising to the village slope at the end.
  Ridge near = MountainRidge(kPanoramaWidth, kShore + 2, 26, 55, 124, 0.6f);
  for (int x = 0; x < kPanoramaWidth; ++x) {
    const float t = static_cast<float>(x);
    const float slope = std::clamp((t - 1330) / 460, 0.0f, 1.0f);
    const float rise = 62 * slope * slope * (3 - 2 * slope);
    const float left = 55 * std::exp(-t / 140);
    const float quiet = std::clamp((t - 260) / 200, 0.0f, 1.0f) * std::clamp((1300 - t) / 200, 0.0f, 1.0f);
    float& top = near.top[static_cast<size_t>(x)];
    top = std::min(top + quiet * 18, kShore + 2 - rise - left);
  }
  FillBelowRidge(canvas, near, RidgeShader(near, 0.25f, 125));
  PaintTitleVillage(canvas, near);
  Random random(126);
  for (int i = 0; i < 60; ++i) {  // lights of the far villages, in small clusters
    const float cluster = random.Range(60, 1400);
    for (int j = 0; j < 3; ++j) {
      const float x = cluster + random.Range(-12, 12);
      const float y = std::max(far.top[static_cast<size_t>(x)] + 6, kShore - random.Range(1, 6));
      if (y > near.top[static_cast<size_t>(x)]) continue;
      AddWindow(canvas, {x, y}, {1.0f, 1.0f}, 0.5f);
    }
  }
  ReflectInWater(canvas, kShore + 2, 127);
  // A boat with a lantern in the middle of the lake.
  const Box all = {0, 0, kPanoramaWidth, kPanoramaHeight};
  FillShape(canvas, all, [](Vec2 p) { return std::max(SdEllipse(p, {860, 196}, {18, 5}), 195 - p.y); }, palette::kNightBlack);
  FillShape(canvas, all, [](Vec2 p) { return SdSegment(p, {866, 196}, {866, 176}, 0.6f); }, palette::kNightBlack * 2.0f);
  AddGlow(canvas, {866, 176}, 6, palette::kAmber, 0.4f);
  AddGlow(canvas, {866, 176}, 1.4f, palette::kCandle, 1.0f);
  for (int i = 1; i < 8; ++i) AddGlow(canvas, {866, 200 + 4.0f * i}, 1.8f + 0.3f * i, palette::kAmber, 0.18f / i);

  DrawGlowingTextCentred(canvas, kTitle, FitWidth(kTitle, {Font::kSansBold, 34, 5}, 284), kTitleLeft + 160, 76,
                         kGoldGlow);
  DrawGlowingTextCentred(canvas, "a night in the mountains", {Font::kSans, 11, 3}, kTitleLeft + 160, 96,
                         {palette::kSnow * 0.8f, palette::kViolet, 2.0f, 0.8f});
  return ToBitmap(canvas);
}

Bitmap MakeScroll2() {
  // Added at x = 720 - 1.5e while the intro's clock e runs from 400 to 1600: it
  // appears at x = 120 and leaves at x = -1680. Its first 200 columns stay black, so
  // the line enters at the right edge, and it is 1680 wide, so it leaves at the left.
  constexpr int kWidth = 1680, kHeight = 100, kFirstShown = 200;
  // Short enough to stand at full size: a longer line would only shrink the letters.
  const char* line = "someone stayed above the lake  \xC2\xB7  and lived alone  \xC2\xB7  "
                     "the water keeps the night";
  const GlowStyle glow{palette::kCandle, palette::kAmber, 7.0f, 1.5f};
  // As large as the line allows, with the glow's whole halo inside the picture at both ends.
  // The letter spacing does not scale with the size, so fit by measuring, not by ratio.
  const int margin = static_cast<int>(std::ceil(glow.radius * 3)) + 8;
  const int left = kFirstShown + margin;
  const TextStyle style = FitWidth(line, {Font::kSansBold, 46, 5}, kWidth - left - margin);
  Canvas canvas(kWidth, kHeight);
  DrawGlowingText(canvas, line, style, left, 64, glow);
  return ToBitmap(canvas);
}

Bitmap MakeScroll3() {
  const std::vector<ColumnItem> items = {
      {"the last bus"},     {"has gone down"}, {"", Ornament::kRule}, {"snow settles"},   {"on the roofs"},
      {"", Ornament::kRule}, {"far below"},     {"the lake turns"},    {"in its sleep"},   {"", Ornament::kRule},
      {"nobody calls"},      {"the stove ticks"}, {"", Ornament::kRule}, {"one window"},   {"stays lit"},
      {"", Ornament::kStar},
  };
  return ToBitmap(TextColumn(240, 600, items, {Font::kSans, 20, 2}, kSoftGlow, palette::kGold, 30, 44));
}

Bitmap MakeScroll4() {
  // The twist rises this column at e px on the right and e / 4 px on the left, and
  // starts both again from 0 after e = 784: a period of 196 rows (784 / 4) makes
  // both restarts seamless. Five lines of 28 and a diamond of 56 fill it.
  constexpr int kPeriod = 196;
  const std::vector<ColumnItem> items = {
      {"cold"}, {"water"}, {"quiet"}, {"roads"}, {"at night"}, {"", Ornament::kDiamond},
  };
  return ToBitmap(LoopingTextColumn(90, 1100, kPeriod, items, {Font::kCondensedBold, 15, 2}, kSoftGlow,
                                    palette::kCyan * 0.8f, 28, 56));
}

Bitmap MakeScroll5() {
  const std::vector<ColumnItem> items = {
      {"alone"},   {"above"},  {"the lake"}, {"", Ornament::kRing}, {"night"},   {"after"},
      {"night"},   {"", Ornament::kRing},    {"the same"}, {"window"}, {"the same"}, {"light"},
      {"", Ornament::kRing},
  };
  return ToBitmap(TextColumn(110, 1400, items, {Font::kCondensedBold, 18, 2},
                             {palette::kCandle, palette::kGold, 3.0f, 0.7f}, palette::kCandle, 32, 48));
}

}  // namespace art
