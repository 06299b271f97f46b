// Full-frame backgrounds laid behind scenes: a zigzag pattern, a bridge, a house.
#include <algorithm>
#include <cmath>

#include "tools/gendata/noise.h"
#include "tools/gendata/palette.h"
#include "tools/gendata/picture_set.h"
#include "tools/gendata/scenery.h"
#include "tools/gendata/shape.h"

namespace art {

namespace {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;
constexpr Box kWholeFrame = {0, 0, kFrameWidth, kFrameHeight};

// Darkens towards the corners so the scene in the middle stands out.
void Vignette(Canvas& canvas, float strength) {
  const float cx = canvas.width * 0.5f, cy = canvas.height * 0.5f;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const float dx = (static_cast<float>(x) - cx) / cx, dy = (static_cast<float>(y) - cy) / cy;
      canvas.at(x, y) = canvas.at(x, y) * (1.0f - strength * std::min(1.0f, 0.5f * (dx * dx + dy * dy)));
    }
  }
}

// Stone courses: a running bond of blocks, each a little different, with dark joints.
Rgb Masonry(Vec2 p, Rgb stone, uint32_t seed) {
  constexpr float kCourse = 6, kBlock = 12;
  const float course = std::floor(p.y / kCourse);
  const float shifted = p.x + (static_cast<int>(course) % 2 ? kBlock * 0.5f : 0);
  const float block = std::floor(shifted / kBlock);
  const float jointY = std::min(p.y - course * kCourse, (course + 1) * kCourse - p.y);
  const float jointX = std::min(shifted - block * kBlock, (block + 1) * kBlock - shifted);
  const float joint = std::clamp(std::min(jointX, jointY) - 0.3f, 0.0f, 1.0f);
  const float tone = 0.75f + 0.35f * Hash01(static_cast<int>(block), static_cast<int>(course), seed) +
                     0.1f * Fbm(p.x * 0.3f, p.y * 0.3f, 2, seed);
  return stone * (tone * (0.45f + 0.55f * joint));
}

}  // namespace

Bitmap MakeZigzag() {
  Canvas canvas(kFrameWidth, kFrameHeight);
  constexpr float kPeriod = 80, kAmplitude = 24, kBand = 34;
  const float slopeFactor = 1.0f / std::sqrt(1.0f + std::pow(4 * kAmplitude / kPeriod, 2.0f));
  const Rgb bands[4] = {palette::kNightDeep, palette::kViolet * 1.1f, palette::kNightBlack, palette::kNightBlue * 1.2f};
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      const float phase = std::fabs(std::fmod(fx / kPeriod, 1.0f) * 2 - 1);  // triangle wave 0..1
      const float s = (fy + kAmplitude * 2 * phase) / kBand;
      const float cell = std::floor(s), inBand = s - cell;
      const int index = (static_cast<int>(cell) % 4 + 4) % 4;
      // Each band is lit from its upper edge and falls into shade below.
      Rgb c = bands[index] * (1.3f - 0.7f * inBand);
      const float edge = std::min(inBand, 1 - inBand) * kBand * slopeFactor;  // pixels to the nearest edge
      const Rgb line = index % 2 == 0 ? palette::kAmber : palette::kCyan * 0.6f;
      c = c + line * (std::exp(-edge * edge * 0.6f) * 0.8f + std::exp(-edge * 0.3f) * 0.12f);
      c = c * (0.92f + 0.08f * Fbm(fx * 0.05f, fy * 0.05f, 3, 14));
      canvas.at(x, y) = c;
    }
  }
  Vignette(canvas, 0.7f);
  return ToBitmap(canvas);
}

Bitmap MakeBridge() {
  Canvas canvas(kFrameWidth, kFrameHeight);
  constexpr float kFarShore = 150, kWaterline = 164;
  PaintNightSky(canvas, kFarShore, 31, 1.2f);
  AddMoon(canvas, {262, 38}, 10);
  const Ridge far = MountainRidge(kFrameWidth, kFarShore, 95, 80, 32, 1.3f);
  FillBelowRidge(canvas, far, RidgeShader(far, 1.0f, 33));
  const Ridge shore = MountainRidge(kFrameWidth, kFarShore + 1, 12, 30, 34, 0.5f);
  FillBelowRidge(canvas, shore, RidgeShader(shore, 0.2f, 35));
  Random random(36);
  for (int i = 0; i < 14; ++i) {  // the far village along the shore
    const float x = random.Range(4, 316);
    AddWindow(canvas, {x, shore.top[static_cast<size_t>(x)] + random.Range(1, 5)}, {1.2f, 1.2f}, 0.6f);
  }
  ReflectInWater(canvas, kFarShore + 3, 37);

  // Three arches on two piers; the deck humps a little over the middle arch.
  constexpr float kDeckTop = 104, kArchRise = 38, kHump = 8;
  const float arches[3] = {48, 160, 272};
  auto deck = [=](float x) { return kDeckTop + kHump * std::pow((x - 160) / 160, 2.0f); };
  auto bridge = [=](Vec2 p) {
    float d = std::max(deck(p.x) - p.y, p.y - kWaterline);
    for (float cx : arches) d = std::max(d, -SdEllipse(p, {cx, kWaterline + 2}, {47, kArchRise}));
    return d;
  };
  FillShaded(canvas, kWholeFrame, bridge, [&](Vec2 p) {
    Rgb stone = Masonry(p, palette::kStone * 0.75f, 38);
    // Moonlight on the upper courses; the arch rings' voussoirs stand out a little.
    stone = stone * (0.65f + 0.45f * std::exp(-(p.y - deck(p.x)) / 8.0f));
    // Darker and wetter towards the water.
    stone = stone * (1.0f - 0.35f * std::clamp((p.y - kWaterline + 16) / 16, 0.0f, 1.0f));
    for (float cx : arches) {
      const float ring = -SdEllipse(p, {cx, kWaterline + 2}, {47, kArchRise});
      if (ring > -6 && ring < 0) stone = stone * 1.25f + palette::kMist * 0.04f;
    }
    return stone;
  });
  // Parapet coping and lanterns.
  FillShape(canvas, kWholeFrame, [=](Vec2 p) { return std::fabs(p.y - deck(p.x) + 1) - 2.0f; },
            palette::kMist * 0.55f);
  for (float x : {104.0f, 216.0f}) {
    const float foot = deck(x);
    FillShape(canvas, kWholeFrame, [=](Vec2 p) { return SdBox(p, {x, foot - 10}, {1.2f, 9}); },
              palette::kNightBlack);
    AddGlow(canvas, {x, foot - 21}, 9, palette::kAmber, 0.35f);
    AddGlow(canvas, {x, foot - 21}, 2.2f, palette::kCandle, 1.0f);
    // The lantern lights the stone under it.
    AddGlow(canvas, {x, foot + 8}, 14, palette::kEmber, 0.18f);
  }
  ReflectInWater(canvas, kWaterline, 39);
  Vignette(canvas, 0.35f);
  return ToBitmap(canvas);
}

Bitmap MakeHouse() {
  Canvas canvas(kFrameWidth, kFrameHeight);
  constexpr float kHorizon = 138;
  PaintNightSky(canvas, kHorizon, 41, 1.0f);
  AddMoon(canvas, {58, 44}, 13);
  const Ridge far = MountainRidge(kFrameWidth, kHorizon, 100, 90, 42, 1.5f);
  FillBelowRidge(canvas, far, RidgeShader(far, 1.0f, 43));
  ReflectInWater(canvas, kHorizon + 2, 44);

  // The near hillside rises to the right; the house stands on its shoulder.
  Ridge hill;
  hill.top.resize(kFrameWidth);
  for (int x = 0; x < kFrameWidth; ++x) {
    const float t = static_cast<float>(x) / kFrameWidth;
    hill.top[static_cast<size_t>(x)] = 236 - 80 * std::pow(t, 1.6f) + 3 * Fbm(t * 9, 0.5f, 3, 45);
  }
  FillBelowRidge(canvas, hill, [&hill](Vec2 p) {
    const float depth = p.y - hill.top[static_cast<size_t>(std::clamp(p.x, 0.0f, 319.0f))];
    const Rgb snow = Mix(palette::kMist * 0.45f, palette::kNightBlue * 0.7f, std::min(1.0f, depth / 12));
    return snow * (0.85f + 0.15f * Fbm(p.x * 0.08f, p.y * 0.2f, 3, 46));
  });

  constexpr float kGround = 163;
  const Vec2 roof[3] = {{224, 141}, {254, 119}, {286, 141}};
  auto walls = [=](Vec2 p) { return SdBox(p, {255, (141 + kGround) / 2}, {26, (kGround - 141) / 2 + 1}); };
  FillShaded(canvas, kWholeFrame, walls, [](Vec2 p) { return Masonry(p, palette::kStone * 0.7f, 47); });
  FillShape(canvas, kWholeFrame, [=](Vec2 p) { return SdBox(p, {271, 130}, {3.5f, 9}); }, palette::kNightBlack);
  FillShaded(canvas, kWholeFrame, [&roof](Vec2 p) { return SdPolygon(p, roof); }, [](Vec2 p) {
    // Snow on the roof, catching the moon on the left slope.
    return Mix(palette::kSnow * 0.55f, palette::kNightBlue, std::clamp((p.x - 240) / 40, 0.0f, 1.0f));
  });
  // Smoke from the chimney, drifting left.
  for (int i = 0; i < 10; ++i) {
    const float t = static_cast<float>(i) / 10;
    AddGlow(canvas, {271 - 40 * t * t, 118 - 45 * t}, 3 + 7 * t, palette::kMist, 0.05f * (1 - t));
  }
  AddWindow(canvas, {233, 147}, {7, 8}, 1.1f);
  AddWindow(canvas, {262, 147}, {7, 8}, 0.8f);
  AddWindow(canvas, {248, 150}, {5, 12}, 0.6f);  // the door, ajar
  // Window light falling on the snow in front of the house.
  AddGlow(canvas, {252, kGround + 6}, 12, palette::kAmber, 0.12f);
  Vignette(canvas, 0.3f);
  return ToBitmap(canvas);
}

}  // namespace art
