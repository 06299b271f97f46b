/*
 * Paints a night landscape onto a Canvas in layers: a graded sky with streaked clouds and stars, a
 * glowing moon, shaders for mountain ridges with snow above an altitude line, small houses with
 * lit windows, and a lake that mirrors what lies above the waterline. Shapes are drawn by
 * FillShape and FillShaded from a signed-distance function and a colour function. ReflectInWater
 * copies rows above the waterline, so it has to run after everything there is painted.
 */
#include "tools/gendata/scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/gendata/noise.h"
#include "tools/gendata/palette.h"

namespace art {

namespace {
// The star count is this times starDensity times width times horizon, the sky's area: 640 wide
// with horizon 200 and density 1 gives 281 stars.
constexpr float kStarsPerPixel = 0.0022f;
constexpr int kFaceWindow = 9;       // columns either side when judging which way a face turns
constexpr float kWaterDarkening = 0.55f;  // the lake gives back about half the light
}  // namespace

void PaintNightSky(Canvas& canvas, float horizon, uint32_t seed, float starDensity) {
  for (int y = 0; y < canvas.height; ++y) {
    // t runs from 0 on the top row to 1 at the horizon, and stays at 1 below it.
    const float t = std::clamp(static_cast<float>(y) / horizon, 0.0f, 1.0f);
    for (int x = 0; x < canvas.width; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      // Long thin clouds: stretched noise, only where it rises above a threshold.
      const float cloud = std::max(0.0f, Fbm(fx * 0.004f, fy * 0.03f, 4, seed) - 0.15f) * 1.6f;
      // Mostly smoothstep, with a linear share so the gradient never goes flat at either end; both
      // terms give 0 at the top and 1 at the horizon.
      Rgb sky = palette::NightSky(t * t * (3 - 2 * t) * 0.85f + 0.15f * t);
      sky = Mix(sky, palette::kDusk * 0.55f, cloud * (0.25f + 0.5f * t));
      canvas.at(x, y) = sky;
    }
  }
  Random random(seed);
  const int stars = static_cast<int>(kStarsPerPixel * starDensity * static_cast<float>(canvas.width) * horizon);
  for (int i = 0; i < stars; ++i) {
    const float x = random.Range(0, static_cast<float>(canvas.width));
    const float y = horizon * std::pow(random.Uniform(), 1.6f);  // more stars high up
    const float fade = 1.0f - y / horizon;
    // Cubing the draw makes most stars faint, and 0.1 is the floor; fade then dims them linearly
    // to nothing at the horizon.
    const float brightness = std::pow(random.Uniform(), 3.0f) * 0.9f + 0.1f;
    const Rgb tint = random.Uniform() < 0.15f ? palette::kGold : palette::kSnow;
    AddStar(canvas, {x, y}, brightness * fade, tint);
  }
}

void AddMoon(Canvas& canvas, Vec2 centre, float radius) {
  AddGlow(canvas, centre, radius * 2.2f, palette::kMist, 0.22f);
  AddGlow(canvas, centre, radius * 0.9f, palette::kIce, 0.25f);
  FillShaded(
      canvas, {static_cast<int>(centre.x - radius - 2), static_cast<int>(centre.y - radius - 2),
               static_cast<int>(centre.x + radius + 3), static_cast<int>(centre.y + radius + 3)},
      [=](Vec2 p) { return SdCircle(p, centre, radius); },
      [=](Vec2 p) {
        // Faint maria from noise, and a little shading towards the lower left.
        const float n = Fbm(p.x * 0.12f, p.y * 0.12f, 3, 909);
        // With y growing downward, this gives 1.0 at the upper right edge and 0.7 at the lower
        // left.
        const float shade = 0.85f + 0.15f * ((p.x - centre.x) - (p.y - centre.y)) / (2 * radius);
        return Mix(palette::kSnow, palette::kMist, std::clamp(0.35f + n, 0.0f, 1.0f) * 0.45f) * shade;
      });
}

Shader RidgeShader(const Ridge& ridge, float light, uint32_t seed) {
  const Rgb rock = Mix(palette::kNightBlack, Mix(palette::kNightDeep, palette::kNightBlue, 0.7f), light);
  const Rgb snow = Mix(palette::kNightBlue, palette::kMist, 0.3f + 0.6f * light);
  // Smaller y is higher on screen, so the minimum is the highest crest point.
  const auto [highest, lowest] = std::minmax_element(ridge.top.begin(), ridge.top.end());
  // Snow lies above an altitude, not along the crest: high peaks are white, low saddles dark.
  const float snowLine = *highest + (*lowest - *highest) * (0.35f + 0.45f * light) + 6.0f;
  // The shader holds a reference to ridge, so the ridge must outlive it.
  return [=, &ridge](Vec2 p) {
    const int last = static_cast<int>(ridge.top.size()) - 1;
    const int column = std::clamp(static_cast<int>(p.x), 0, last);
    const float depth = p.y - ridge.top[static_cast<size_t>(column)];
    // Faces run down and away from the crest: read the ridge's slope a little uphill to
    // the left, smoothed, and light the faces that fall to the right, towards the moon.
    const int face = std::clamp(static_cast<int>(p.x - depth * 0.7f), 0, last);
    const float ahead = ridge.top[static_cast<size_t>(std::min(face + kFaceWindow, last))];
    const float behind = ridge.top[static_cast<size_t>(std::max(face - kFaceWindow, 0))];
    // A positive difference means the crest drops to the right. A 5.5-pixel drop across the 18
    // columns gives full light, and a 4.5-pixel rise gives none.
    const float facing = std::clamp((ahead - behind) * 0.1f + 0.45f, 0.0f, 1.0f);
    // Gullies run down the slopes and break the snow into streaks.
    const float gully = Fbm((p.x - depth * 0.7f) * 0.09f, depth * 0.015f, 3, seed);
    const float line = snowLine + 14.0f * Fbm(p.x * 0.02f, 0.5f, 3, seed + 9) + 10.0f * gully;
    // Cover is full 5 pixels above the wavy line and fades to none at it; any gully value at or
    // below about -0.53 clears the snow.
    const float cover = std::clamp((line - p.y) / 5.0f, 0.0f, 1.0f) * std::clamp(0.8f + gully * 1.5f, 0.0f, 1.0f);
    const Rgb lit = Mix(snow * 0.3f, snow, facing);
    const float grain = 0.9f + 0.1f * Fbm(p.x * 0.3f, p.y * 0.3f, 2, seed + 3);
    // Rock shows the faces too, faintly.
    const Rgb stone = rock * (0.8f + 0.45f * facing);
    // Light scales both the rock colour and how much snow shows: at light 0, snow covers at most
    // 35%.
    return Mix(stone, lit, cover * (0.35f + 0.65f * light)) * grain;
  };
}

void AddWindow(Canvas& canvas, Vec2 topLeft, Vec2 size, float glow) {
  const Vec2 centre = topLeft + size * 0.5f;
  AddGlow(canvas, centre, std::max(size.x, size.y) * 1.4f, palette::kAmber, 0.28f * glow);
  FillShaded(
      canvas,
      {static_cast<int>(topLeft.x) - 1, static_cast<int>(topLeft.y) - 1, static_cast<int>(topLeft.x + size.x) + 2,
       static_cast<int>(topLeft.y + size.y) + 2},
      [=](Vec2 p) { return SdBox(p, centre, size * 0.5f); },
      [=](Vec2 p) {
        // max keeps panes under a pixel tall from dividing by almost nothing; the colour moves
        // from gold at the top to 70% amber at the bottom.
        const float lower = (p.y - topLeft.y) / std::max(size.y, 1.0f);
        return Mix(palette::kGold, palette::kAmber, lower * 0.7f);
      });
}

void AddHouse(Canvas& canvas, Vec2 baseCentre, float width, float height, int litWindows) {
  // baseCentre.y is the ground line and y grows downward, so eaves is the top of the wall.
  const float half = width * 0.5f, eaves = baseCentre.y - height;
  // One box for both fills, reaching past the roof apex, which sits 0.65 of the height above the
  // eaves.
  const Box box = {static_cast<int>(baseCentre.x - half - 3), static_cast<int>(eaves - height * 0.7f - 2),
                   static_cast<int>(baseCentre.x + half + 4), static_cast<int>(baseCentre.y + 2)};
  FillShape(canvas, box, [=](Vec2 p) { return SdBox(p, {baseCentre.x, baseCentre.y - height * 0.5f}, {half, height * 0.5f}); },
            palette::kNightBlack * 1.6f);
  // The roof overhangs each wall by 1.5 pixels and reaches 0.5 pixels below the eaves, so no gap
  // shows at the seam.
  const Vec2 roof[3] = {{baseCentre.x - half - 1.5f, eaves + 0.5f}, {baseCentre.x, eaves - height * 0.65f},
                        {baseCentre.x + half + 1.5f, eaves + 0.5f}};
  FillShaded(canvas, box, [roof](Vec2 p) { return SdPolygon(p, roof); }, [=](Vec2 p) {
    return Mix(palette::kSnow * 0.5f, palette::kNightBlue * 0.8f, std::clamp((p.x - baseCentre.x + half) / width, 0.0f, 1.0f));
  });
  const float pane = std::max(1.0f, width * 0.16f);
  // At most three windows, with left edges at 20%, 50% and 80% of the width: width 30 gives
  // offsets 6, 15 and 24.
  for (int i = 0; i < litWindows && i < 3; ++i) {
    const float x = baseCentre.x - half + width * (0.2f + 0.3f * static_cast<float>(i));
    AddWindow(canvas, {x, eaves + height * 0.3f}, {pane, pane * 1.1f}, 0.8f);
  }
}

void ReflectInWater(Canvas& canvas, float waterline, uint32_t seed) {
  const Canvas above = canvas;
  const int first = std::max(0, static_cast<int>(std::ceil(waterline)));
  auto sample = [&](float x, float y) -> Rgb {
    const int ix = std::clamp(static_cast<int>(x), 0, canvas.width - 1);
    // Rows are clamped to those above first, so every reflected colour comes from the unchanged
    // scene above the water.
    const int iy = std::clamp(static_cast<int>(y), 0, first - 1);
    return above.at(ix, iy);
  };
  for (int y = first; y < canvas.height; ++y) {
    const float depth = static_cast<float>(y) - waterline;
    const float reach = 0.6f + depth * 0.05f;  // ripples widen towards the viewer
    for (int x = 0; x < canvas.width; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float ripple = Fbm(fx * 0.01f, fy * 0.35f, 3, seed) * reach * 6.0f;
      // The mirror row: depth 0 reads the row just above the waterline, and depth 10 reads 11
      // above it.
      const float source = waterline - depth - 1.0f;
      // A short vertical smear stretches lights into streaks.
      Rgb mirrored = sample(fx + ripple, source) * 0.5f + sample(fx + ripple, source - 2 - depth * 0.08f) * 0.3f +
                     sample(fx + ripple, source + 2 + depth * 0.08f) * 0.2f;
      // This darkens from kWaterDarkening at the waterline to 65% of it on the bottom row.
      const float fade = kWaterDarkening * (1.0f - 0.35f * depth / std::max(1.0f, static_cast<float>(canvas.height) - waterline));
      Rgb water = mirrored * fade;
      water = water * Rgb{0.85f, 0.9f, 1.1f} + palette::kNightDeep * 0.35f;
      // Thin horizontal glints where the swell faces the sky.
      const float glint = std::max(0.0f, Fbm(fx * 0.02f, fy * 0.9f, 2, seed + 5) - 0.45f);
      canvas.at(x, y) = water + palette::kMist * (glint * 0.25f);
    }
  }
}

}  // namespace art
