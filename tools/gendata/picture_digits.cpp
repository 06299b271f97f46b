// Digits: a tiling sheet of them for the warp, and a single large one laid on top.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/gendata/noise.h"
#include "tools/gendata/palette.h"
#include "tools/gendata/picture_set.h"
#include "tools/gendata/shape.h"

namespace art {

namespace {

constexpr int kSheetSize = 256;
constexpr int kCell = 64;  // four cells across, so the sheet tiles on cell borders
constexpr int kOverlayWidth = 92;
constexpr int kOverlayHeight = 120;

}  // namespace

Bitmap MakeNumbers() {
  Canvas sheet(kSheetSize, kSheetSize);
  for (int y = 0; y < kSheetSize; ++y) {
    for (int x = 0; x < kSheetSize; ++x) {
      const float n = Fbm(static_cast<float>(x) / 64, static_cast<float>(y) / 64, 3, 61, 4);
      sheet.at(x, y) = Mix(palette::kNightDeep, palette::kViolet, 0.35f + 0.3f * n);
    }
  }
  // Hairlines between the cells, on both edges so the tile meets itself.
  for (int i = 0; i < kSheetSize; ++i) {
    for (int line = 0; line < kSheetSize; line += kCell) {
      for (int edge : {line, (line + kSheetSize - 1) % kSheetSize}) {
        sheet.at(edge, i) = sheet.at(edge, i) + palette::kNightBlue * 0.8f;
        sheet.at(i, edge) = sheet.at(i, edge) + palette::kNightBlue * 0.8f;
      }
    }
  }
  const TextStyle big{Font::kSansBold, 50, 0};
  const TextStyle small{Font::kCondensed, 9, 1};
  const GlowStyle cool{palette::kSnow, palette::kCyan, 2.0f, 0.35f};
  Random random(62);
  for (int row = 0; row < kSheetSize / kCell; ++row) {
    for (int column = 0; column < kSheetSize / kCell; ++column) {
      const int digit = (row * 4 + column) % 10;  // counting, row by row
      const int cx = column * kCell + kCell / 2, cy = row * kCell + kCell / 2;
      const bool warm = (row + column) % 2 == 0;
      DrawGlowingTextCentred(sheet, std::to_string(digit), big, cx, cy + 18, warm ? kSoftGlow : cool);
      // A small reading in the corner of every cell, like a gauge.
      const std::string reading = std::to_string(random.Below(900) + 100);
      DrawGlowingText(sheet, reading, small, column * kCell + 4, row * kCell + 11,
                      {palette::kMist, palette::kNightBlue, 1.0f, 0.0f});
    }
  }
  return ToBitmap(sheet);
}

Bitmap MakeNumbersOverlay() {
  Canvas panel(kOverlayWidth, kOverlayHeight);
  const float w = kOverlayWidth, h = kOverlayHeight;
  // A thin bracket frame: corner ticks only, the middle stays open.
  const float tick = 14, inset = 3.5f, line = 0.9f;
  const Vec2 corners[4] = {{inset, inset}, {w - inset, inset}, {inset, h - inset}, {w - inset, h - inset}};
  for (const Vec2& c : corners) {
    const float sx = c.x < w / 2 ? 1.0f : -1.0f, sy = c.y < h / 2 ? 1.0f : -1.0f;
    FillShape(panel, {0, 0, kOverlayWidth, kOverlayHeight}, [=](Vec2 p) {
      return std::min(SdSegment(p, c, {c.x + sx * tick, c.y}, line), SdSegment(p, c, {c.x, c.y + sy * tick}, line));
    }, palette::kGold);
  }
  DrawGlowingTextCentred(panel, "3", {Font::kSansBold, 92, 0}, kOverlayWidth / 2, 92, kKeyedGlow);
  DrawGlowingTextCentred(panel, "part", {Font::kCondensed, 11, 3}, kOverlayWidth / 2, 110, kColdGlow);
  return ToBitmap(panel);
}

}  // namespace art
