/*
 * Paints float RGB pictures from coverage masks. Masks are sampled bilinearly, blurred by repeated
 * separable box passes, padded or rotated into new masks, and then painted onto a canvas: the mask
 * rectangle is clipped to the canvas and colour is mixed or added per pixel. ToBitmap packs the
 * finished canvas into 0x00RRGGBB words, and CutToBlack then zeroes the dim pixels of that result.
 * Blur, Pad and Rotate each return a new mask and leave their input unchanged.
 */
#include "tools/gendata/picture_canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr int kBlurPasses = 3;

// One box pass along a line of `count` samples `stride` apart.
void BoxLine(float* line, int count, int stride, int radius, bool wrap, std::vector<float>& scratch) {
  scratch.resize(count);
  // The line is copied out first because results are written back in place while the window still
  // needs the unblurred samples.
  for (int i = 0; i < count; ++i) scratch[i] = line[static_cast<size_t>(i) * stride];
  const float scale = 1.0f / static_cast<float>(2 * radius + 1);
  auto read = [&](int i) -> float {
    // The double modulo keeps negative indices in range: with count 10, i = -2 gives -2 % 10 = -2,
    // then (-2 + 10) % 10 = 8.
    if (wrap) return scratch[((i % count) + count) % count];
    return i < 0 || i >= count ? 0.0f : scratch[i];
  };
  float sum = 0;  // running sum of the window around i
  for (int i = -radius; i <= radius; ++i) sum += read(i);
  for (int i = 0; i < count; ++i) {
    line[static_cast<size_t>(i) * stride] = sum * scale;
    // The window slides by adding the entering sample and dropping the leaving one, so the cost
    // does not grow with radius.
    sum += read(i + radius + 1) - read(i - radius);
  }
}

}  // namespace

float Mask::Sample(float x, float y) const {
  const float fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  auto get = [&](int px, int py) -> float {
    return px < 0 || py < 0 || px >= width || py >= height ? 0.0f : at(px, py);
  };
  // With x = 2.25, x0 = 2 and tx = 0.25, so the result is 75% of column 2 and 25% of column 3.
  // Neighbours off the mask read 0, so edges fade out.
  const float top = get(x0, y0) + (get(x0 + 1, y0) - get(x0, y0)) * tx;
  const float bottom = get(x0, y0 + 1) + (get(x0 + 1, y0 + 1) - get(x0, y0 + 1)) * tx;
  return top + (bottom - top) * ty;
}

void Paint(Canvas& canvas, const Mask& mask, int x, int y, Rgb colour, Blend blend, float opacity) {
  // With x = -3, x0 = 3 skips the mask columns left of the canvas; x1 stops at the canvas's right
  // edge.
  const int x0 = std::max(0, -x), x1 = std::min(mask.width, canvas.width - x);
  const int y0 = std::max(0, -y), y1 = std::min(mask.height, canvas.height - y);
  for (int my = y0; my < y1; ++my) {
    for (int mx = x0; mx < x1; ++mx) {
      // Coverage is capped at 1 so that blurred or summed masks never overshoot the colour. Zero
      // coverage leaves the pixel untouched.
      const float a = std::min(1.0f, mask.at(mx, my)) * opacity;
      if (a <= 0) continue;
      Rgb& d = canvas.at(x + mx, y + my);
      d = blend == Blend::kAdd ? d + colour * a : Mix(d, colour, a);
    }
  }
}

Mask Blur(const Mask& mask, float radius, bool wrap) {
  Mask out = mask;
  // Three box passes of radius r approximate a Gaussian of sigma r (rounded to whole boxes).
  const int box = std::max(1, static_cast<int>(std::lround(radius)));
  std::vector<float> scratch;
  for (int pass = 0; pass < kBlurPasses; ++pass) {
    for (int y = 0; y < out.height; ++y) BoxLine(&out.at(0, y), out.width, 1, box, wrap, scratch);
    for (int x = 0; x < out.width; ++x) BoxLine(&out.at(x, 0), out.height, out.width, box, wrap, scratch);
  }
  return out;
}

Mask Pad(const Mask& mask, int pad) {
  Mask out(mask.width + 2 * pad, mask.height + 2 * pad);
  for (int y = 0; y < mask.height; ++y) {
    // Each source row lands offset by pad on both axes; the border keeps the constructor's zeros.
    std::copy_n(&mask.alpha[static_cast<size_t>(y) * mask.width], mask.width, &out.at(pad, y + pad));
  }
  return out;
}

Mask Rotate(const Mask& mask, float radians, float dx, float dy) {
  Mask out(mask.width, mask.height);
  const float cx = 0.5f * static_cast<float>(mask.width), cy = 0.5f * static_cast<float>(mask.height);
  const float c = std::cos(radians), s = std::sin(radians);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Inverse map: where this output pixel comes from in the unturned mask.
      const float px = static_cast<float>(x) + 0.5f - cx - dx, py = static_cast<float>(y) + 0.5f - cy - dy;
      // Subtracting 0.5 turns centre-based coordinates back into the pixel indices that Sample
      // expects.
      out.at(x, y) = mask.Sample(c * px + s * py + cx - 0.5f, -s * px + c * py + cy - 0.5f);
    }
  }
  return out;
}

Bitmap ToBitmap(const Canvas& canvas) {
  Bitmap out;
  out.width = canvas.width;
  out.height = canvas.height;
  out.pixels.resize(canvas.pixels.size());
  auto channel = [](float v) -> uint32_t {
    // The +0.5 rounds to nearest: 0.5 becomes 128.
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (size_t i = 0; i < canvas.pixels.size(); ++i) {
    const Rgb& p = canvas.pixels[i];
    out.pixels[i] = (channel(p.r) << 16) | (channel(p.g) << 8) | channel(p.b);
  }
  return out;
}

void CutToBlack(Bitmap& picture, int level) {
  for (uint32_t& p : picture.pixels) {
    // Only the brightest channel counts, so a saturated dark-blue pixel survives as long as its
    // blue reaches level.
    const int brightest = static_cast<int>(std::max({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
    if (brightest < level) p = 0;
  }
}

}  // namespace art
