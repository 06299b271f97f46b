// Overlays drawn on top of scenes: keyed on black (black is see-through) or added.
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

constexpr int kFrameWidth = 320;
constexpr Vec2 kEmblemCentre = {40, 40};

// Letters painted one by one, each turned and moved: the word falls apart.
void DrawFallingWord(Canvas& canvas, const std::string& word, const TextStyle& style, int x, int baseline) {
  Random random(71);
  float pen = static_cast<float>(x);
  const int count = static_cast<int>(word.size());
  for (int i = 0; i < count; ++i) {
    const std::string letter = word.substr(static_cast<size_t>(i), 1);
    const float fall = std::pow(static_cast<float>(i) / (count - 1), 2.2f);  // 0 for the first, 1 for the last
    Lettering glyph = RenderText(letter, style);
    const int pad = 24;
    // One draw per statement: the order of a call's arguments is the compiler's choice,
    // and the picture must come out the same whichever compiler built the generator.
    const float tilt = fall * random.Range(-0.9f, 0.9f) + fall * 0.35f;
    const float drop = fall * random.Range(8, 16);
    Mask turned = Rotate(Pad(glyph.mask, pad), tilt, 0, drop);
    const int left = static_cast<int>(pen) - pad, top = baseline - glyph.baseline - pad;
    Paint(canvas, Blur(turned, 4), left, top, palette::kAmber, Blend::kAdd, 1.1f);
    Paint(canvas, turned, left, top, Mix(palette::kCandle, palette::kGold, fall));
    pen += static_cast<float>(TextWidth(letter, style)) + style.spacing;
    // Chips breaking off the falling letters.
    for (int chip = 0; chip < static_cast<int>(fall * 9); ++chip) {
      const Vec2 c = {pen - random.Range(0, 30), static_cast<float>(baseline) + random.Range(4, 40) * (0.5f + fall)};
      const float size = random.Range(0.8f, 2.6f), turn = random.Range(0, 3.14f);
      FillShape(canvas, {static_cast<int>(c.x) - 5, static_cast<int>(c.y) - 5, static_cast<int>(c.x) + 6,
                         static_cast<int>(c.y) + 6},
                [=](Vec2 p) {
                  const Vec2 d = p - c;
                  const Vec2 r = {d.x * std::cos(turn) + d.y * std::sin(turn), -d.x * std::sin(turn) + d.y * std::cos(turn)};
                  return SdBox(r, {0, 0}, {size, size * 0.7f});
                },
                palette::kGold * (1.0f - 0.5f * (c.y - baseline) / 60.0f));
    }
  }
}

// A small round creature's eye looking towards `look`.
void DrawEye(Canvas& canvas, Vec2 centre, float radius, Vec2 look) {
  const Box box = {static_cast<int>(centre.x - radius - 2), static_cast<int>(centre.y - radius - 2),
                   static_cast<int>(centre.x + radius + 3), static_cast<int>(centre.y + radius + 3)};
  FillShaded(canvas, box, [=](Vec2 p) { return SdCircle(p, centre, radius); }, [=](Vec2 p) {
    const float shade = 1.0f - 0.35f * std::max(0.0f, Length(p - centre - Vec2{-radius * 0.3f, -radius * 0.3f}) / radius);
    return palette::kSnow * shade;
  });
  const Vec2 towards = look - centre;
  const Vec2 iris = centre + towards * (radius * 0.45f / std::max(1.0f, Length(towards)));
  FillShape(canvas, box, [=](Vec2 p) { return SdCircle(p, iris, radius * 0.55f); }, palette::kCyan * 0.8f);
  FillShape(canvas, box, [=](Vec2 p) { return SdCircle(p, iris, radius * 0.28f); }, palette::kNightDeep);
  FillShape(canvas, box, [=](Vec2 p) { return SdCircle(p, iris + Vec2{-radius * 0.15f, -radius * 0.18f}, radius * 0.1f); },
            palette::kIce);
}

// A soft round body, violet, lit from above.
void DrawBody(Canvas& canvas, Vec2 centre, Vec2 radii, Rgb colour) {
  FillShaded(canvas,
             {static_cast<int>(centre.x - radii.x - 2), static_cast<int>(centre.y - radii.y - 2),
              static_cast<int>(centre.x + radii.x + 3), static_cast<int>(centre.y + radii.y + 3)},
             [=](Vec2 p) { return SdEllipse(p, centre, radii); },
             [=](Vec2 p) {
               const float up = std::clamp((centre.y - p.y) / radii.y, -1.0f, 1.0f);
               const float n = Fbm(p.x * 0.15f, p.y * 0.15f, 2, 72);
               return colour * (0.75f + 0.35f * up + 0.1f * n) + palette::kCyan * (0.08f * std::max(0.0f, -up));
             });
}

// A curved stalk as a chain of short segments.
void DrawStalk(Canvas& canvas, Vec2 from, Vec2 to, float bend, float width, Rgb colour) {
  constexpr int kSteps = 12;
  const Vec2 along = to - from;
  const Vec2 normal = Vec2{-along.y, along.x} * (1.0f / std::max(1.0f, Length(along)));
  Vec2 previous = from;
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    const Vec2 point = from + along * t + normal * (bend * std::sin(t * 3.14159f));
    FillShape(canvas, {static_cast<int>(std::min(previous.x, point.x) - width - 2), static_cast<int>(std::min(previous.y, point.y) - width - 2),
                       static_cast<int>(std::max(previous.x, point.x) + width + 3), static_cast<int>(std::max(previous.y, point.y) + width + 3)},
              [=](Vec2 p) { return SdSegment(p, previous, point, width * (1.0f - 0.4f * t)); }, colour);
    previous = point;
  }
}

}  // namespace

Bitmap MakeCollapse() {
  Canvas canvas(kFrameWidth, 100);
  const TextStyle style{Font::kSansBold, 50, 6};
  const std::string word = "collapse";
  DrawFallingWord(canvas, word, style, (kFrameWidth - TextWidth(word, style)) / 2, 52);
  return ToBitmap(canvas);
}

// The finale's emblem rises over these mountains like a moon, so the title stands
// below them, on the water, out of its way.
Bitmap MakeAmmount() {
  constexpr int kHeight = 130;
  constexpr float kShore = 100;
  Canvas canvas(kFrameWidth, kHeight);
  Ridge ridge = MountainRidge(kFrameWidth, kShore, 125, 100, 87, 1.0f);
  // Keyed: the rock must never be black, or the scene behind shows through it.
  FillBelowRidge(canvas, ridge, [shader = RidgeShader(ridge, 0.8f, 82)](Vec2 p) {
    const Rgb c = shader(p);
    return Rgb{std::max(c.r, 0.06f), std::max(c.g, 0.05f), std::max(c.b, 0.14f)};
  }, kShore);
  Random random(83);
  for (int i = 0; i < 9; ++i) {  // a village along the shore
    const float x = random.Range(20, 300);
    AddWindow(canvas, {x, kShore - random.Range(3, 9)}, {1.6f, 1.6f}, 0.7f);
  }
  // A thin band of water giving back the shore lights.
  for (int y = static_cast<int>(kShore); y < static_cast<int>(kShore) + 5; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      const Rgb above = canvas.at(x, 2 * static_cast<int>(kShore) - y - 1);
      canvas.at(x, y) = above * (0.45f - 0.07f * static_cast<float>(y - static_cast<int>(kShore)));
    }
  }
  DrawGlowingTextCentred(canvas, kTitle, FitWidth(kTitle, {Font::kSansBold, 30, 4}, 270), kFrameWidth / 2, 124,
                         kGoldGlow);
  return ToBitmap(canvas);
}

Bitmap MakeQuelb() {
  constexpr int kSize = 80;
  Canvas canvas(kSize, kSize);
  Canvas lines(kSize, kSize);
  const Box all = {0, 0, kSize, kSize};
  // Ring, moon, mountain and water lines: an emblem of the whole show. It closes the
  // show alone on black, so its strokes are bold, the moon full and the glow wide,
  // and the glow still fades out before the picture's edge.
  FillShape(lines, all, [](Vec2 p) { return std::fabs(SdCircle(p, kEmblemCentre, 30)) - 2.2f; }, palette::kGold);
  FillShape(lines, all, [](Vec2 p) { return SdCircle(p, {50, 24}, 6.5f); }, palette::kIce);
  const Vec2 peaks[5] = {{15, 47}, {29, 29}, {37, 38}, {45, 25}, {65, 47}};
  for (int i = 0; i < 4; ++i) {
    FillShape(lines, all, [=](Vec2 p) { return SdSegment(p, peaks[i], peaks[i + 1], 1.9f); }, palette::kCandle);
  }
  for (int i = 0; i < 3; ++i) {
    const float y = 53 + 5.0f * i, half = 19 - 4.0f * i;
    FillShape(lines, all, [=](Vec2 p) { return SdSegment(p, {40 - half, y}, {40 + half, y}, 1.1f); },
              palette::kCyan * (1.0f - 0.2f * i));
  }
  // Glow from a blurred copy of the lines, then the lines on top.
  Mask brightness(kSize, kSize);
  for (size_t i = 0; i < brightness.alpha.size(); ++i) {
    const Rgb& p = lines.pixels[i];
    brightness.alpha[i] = std::max({p.r, p.g, p.b});
  }
  Paint(canvas, Blur(brightness, 3.0f), 0, 0, palette::kAmber, Blend::kAdd, 1.4f);
  for (size_t i = 0; i < canvas.pixels.size(); ++i) canvas.pixels[i] = canvas.pixels[i] + lines.pixels[i];
  return ToBitmap(canvas);
}

Bitmap MakePilz() {
  constexpr int kHeight = 200;
  Canvas canvas(kFrameWidth, kHeight);
  const Box all = {0, 0, kFrameWidth, kHeight};
  // Mossy ground under the right half, never black.
  Ridge mound;
  mound.top.resize(kFrameWidth);
  for (int x = 0; x < kFrameWidth; ++x) {
    const float t = static_cast<float>(x);
    const float hump = std::exp(-std::pow((t - 258) / 60, 2.0f)) * 22 + std::exp(-std::pow((t - 40) / 40, 2.0f)) * 12;
    mound.top[static_cast<size_t>(x)] = 201 - hump + 2 * Fbm(t * 0.08f, 0, 2, 91);
  }
  FillBelowRidge(canvas, mound, [](Vec2 p) {
    return Mix(palette::kViolet * 0.6f, palette::kNightDeep * 1.5f, std::clamp((p.y - 180) / 20, 0.0f, 1.0f)) +
           Rgb{0.02f, 0.02f, 0.05f};
  });
  // The stem, slightly bent, paler at the top where the cap lights it.
  auto stem = [](Vec2 p) {
    const float t = std::clamp((p.y - 70) / 120, 0.0f, 1.0f);
    const float centre = 252 + 8 * std::sin(t * 2.2f);
    return std::max(std::fabs(p.x - centre) - (10 + 6 * t * t), std::max(70 - p.y, p.y - 192));
  };
  FillShaded(canvas, all, stem, [](Vec2 p) {
    const float t = std::clamp((p.y - 70) / 120, 0.0f, 1.0f);
    const float across = std::sin((p.x - 240) * 0.12f);
    return Mix(palette::kGold * 0.8f, palette::kMist * 0.45f, t) * (0.8f + 0.2f * across);
  });
  // The gills: a shallow glowing ellipse under the cap, ribbed towards the stem.
  const Vec2 cap = {250, 78};
  FillShaded(canvas, all, [=](Vec2 p) { return SdEllipse(p, {cap.x, cap.y + 5}, {67, 10}); }, [=](Vec2 p) {
    const float angle = std::atan2((p.y - cap.y - 5) * 6.7f, p.x - cap.x);
    const float rib = 0.5f + 0.5f * std::cos(angle * 36);
    const float near = std::exp(-Length(Vec2{(p.x - cap.x) / 67, (p.y - cap.y - 5) / 10}) * 1.5f);
    return Mix(palette::kEmber * 0.6f, palette::kGold, near) * (0.75f + 0.25f * rib);
  });
  // The cap: a wide dome, violet with gold spots, its rim catching the light.
  auto dome = [=](Vec2 p) { return std::max(SdEllipse(p, cap, {70, 50}), p.y - cap.y - 3); };
  FillShaded(canvas, all, dome, [=](Vec2 p) {
    const float up = std::clamp((cap.y - p.y) / 50, 0.0f, 1.0f);
    Rgb c = Mix(palette::kEmber * 0.8f, palette::kDusk, up) * (0.85f + 0.15f * Fbm(p.x * 0.1f, p.y * 0.1f, 3, 92));
    return c + palette::kAmber * (0.35f * std::exp(-(cap.y + 3 - p.y) / 5));
  });
  Random random(93);
  for (int i = 0; i < 13; ++i) {
    // Spread over the dome: across, then up to the dome's height at that point.
    const float across = random.Range(-0.85f, 0.85f);
    const float height = 50 * std::sqrt(1 - across * across);
    const Vec2 spot = {cap.x + 70 * across, cap.y - random.Range(0.15f, 0.85f) * height};
    const float r = random.Range(3, 7) * (1.0f - 0.4f * std::fabs(across));
    FillShape(canvas, all, [=](Vec2 p) { return std::max(SdEllipse(p, spot, {r, r * 0.75f}), dome(p)); },
              palette::kGold * 0.95f);
  }
  // Gills glowing under the cap, and spores drifting out of them.
  AddGlow(canvas, {cap.x, cap.y + 10}, 18, palette::kAmber, 0.35f);
  for (int i = 0; i < 26; ++i) {
    const Vec2 spore = {random.Range(180, 316), random.Range(84, 190)};
    const float radius = random.Range(0.6f, 1.4f);  // its own statement: argument order is unspecified
    AddGlow(canvas, spore, radius, palette::kGold, random.Range(0.4f, 0.9f));
  }
  // Two small cold mushrooms on the left, the only cyan in the picture.
  for (const auto& [cx, scale] : {std::pair{30.0f, 1.0f}, {58.0f, 0.7f}}) {
    const float x = cx, size = scale;  // plain copies: lambdas below capture them
    const float top = 188 - 26 * size;
    FillShape(canvas, all, [=](Vec2 p) { return SdBox(p, {x, top + 13 * size}, {2.5f * size + 1, 13 * size}); },
              palette::kMist * 0.5f);
    FillShaded(canvas, all, [=](Vec2 p) { return std::max(SdEllipse(p, {x, top + 2}, {15 * size, 11 * size}), p.y - top - 2); },
               [=](Vec2 p) { return Mix(palette::kCyan, palette::kNightBlue, std::clamp((top + 2 - p.y) / (11 * size), 0.0f, 1.0f)); });
    AddGlow(canvas, {x, top + 4}, 9 * size, palette::kCyan, 0.25f);
  }
  return ToBitmap(canvas);
}

Bitmap MakeTiv() {
  constexpr int kHeight = 240;
  Canvas canvas(kFrameWidth, kHeight);
  const Box all = {0, 0, kFrameWidth, kHeight};
  // The opening shows screen rows 26..214; the tunnel is drawn on rows 20..219.
  auto opening = [](Vec2 p) { return SdBox(p, {160, 120}, {140, 94}, 22); };
  FillShaded(canvas, all, [&](Vec2 p) { return -opening(p); }, [&](Vec2 p) {
    const float d = opening(p);  // pixels from the opening's edge
    const float brushed = 0.9f + 0.1f * Fbm(p.x * 0.02f, p.y * 0.6f, 3, 101);
    Rgb c = Mix(palette::kStone * 0.8f, palette::kNightDeep * 1.6f, std::clamp(d / 30, 0.0f, 1.0f)) * brushed;
    // Bevel: the inner lip is lit from the upper left, shaded at the lower right.
    const float bevel = std::exp(-d / 2.5f);
    const float facing = ((p.x - 160) / 140 + (p.y - 120) / 94) * -0.5f;
    c = c + palette::kMist * (bevel * std::max(0.0f, facing) * 0.7f);
    c = c * (1.0f - bevel * std::max(0.0f, -facing) * 0.5f);
    // A thin warm line a few pixels out, like a lit gasket.
    c = c + palette::kAmber * (0.35f * std::exp(-std::pow(d - 7, 2.0f) * 0.8f));
    return Rgb{std::max(c.r, 0.05f), std::max(c.g, 0.05f), std::max(c.b, 0.1f)};
  });
  for (const Vec2 screw : {Vec2{10, 10}, Vec2{310, 10}, Vec2{10, 230}, Vec2{310, 230}}) {
    FillShape(canvas, all, [=](Vec2 p) { return SdCircle(p, screw, 4); }, palette::kMist * 0.5f);
    FillShape(canvas, all, [=](Vec2 p) { return SdSegment(p, screw - Vec2{2.5f, 2.5f}, screw + Vec2{2.5f, 2.5f}, 0.6f); },
              palette::kNightDeep * 1.5f);
  }
  AddGlow(canvas, {296, 227}, 4, palette::kAmber, 0.5f);
  AddGlow(canvas, {296, 227}, 1.2f, palette::kCandle, 1.0f);
  DrawGlowingTextCentred(canvas, "tunnel", {Font::kCondensed, 11, 4}, 160, 232,
                         {palette::kGold * 0.8f, palette::kAmber, 2.0f, 0.3f});
  return ToBitmap(canvas);
}

Bitmap MakeFreak() {
  constexpr int kHeight = 200;
  Canvas canvas(kFrameWidth, kHeight);
  const Vec2 middle = {160, 90};
  // Lower left: a one-eyed blob with two feelers.
  DrawStalk(canvas, {30, 168}, {14, 118}, -8, 2.0f, palette::kViolet);
  DrawStalk(canvas, {44, 166}, {62, 122}, 6, 2.0f, palette::kViolet);
  AddGlow(canvas, {14, 118}, 3, palette::kAmber, 0.8f);
  AddGlow(canvas, {62, 122}, 3, palette::kAmber, 0.8f);
  DrawBody(canvas, {36, 196}, {46, 36}, palette::kViolet * 1.2f);
  DrawEye(canvas, {44, 178}, 13, middle);
  // Lower right: three eyes on stalks, watching the middle.
  const Vec2 eyes[3] = {{262, 128}, {286, 112}, {306, 136}};
  for (int i = 0; i < 3; ++i) DrawStalk(canvas, {284, 200}, eyes[i], (i - 1) * 10.0f, 3.0f, palette::kDusk * 0.9f);
  DrawBody(canvas, {288, 204}, {40, 22}, palette::kDusk);
  for (int i = 0; i < 3; ++i) DrawEye(canvas, eyes[i], 9 - 1.5f * i, middle);
  // Upper right: a small spider on its thread.
  const Box all = {0, 0, kFrameWidth, kHeight};
  FillShape(canvas, all, [](Vec2 p) { return SdSegment(p, {276, -2}, {276, 44}, 0.45f); }, palette::kMist * 0.6f);
  for (int side : {-1, 1}) {
    for (int leg = 0; leg < 4; ++leg) {
      const Vec2 knee = {276 + side * (9.0f + leg), 42.0f + leg * 4 - 6};
      const Vec2 foot = {276 + side * (13.0f + leg * 2), 54.0f + leg * 4};
      FillShape(canvas, all, [=](Vec2 p) {
        return std::min(SdSegment(p, {276, 50}, knee, 0.8f), SdSegment(p, knee, foot, 0.7f));
      }, palette::kViolet * 1.3f);
    }
  }
  DrawBody(canvas, {276, 52}, {8, 9}, palette::kViolet * 1.5f);
  DrawEye(canvas, {273, 50}, 3, middle);
  DrawEye(canvas, {280, 50}, 3, middle);
  return ToBitmap(canvas);
}

}  // namespace art
