// pixel_ops.h - per-channel arithmetic on 0x00RRGGBB pixels, one or four at a time.
//
// Every rule comes in two forms with the same results: PortablePixels, plain integer
// code for any target, and SsePixels, saturating byte instructions where SSE2 (or
// WebAssembly's SIMD, which maps it bit for bit) is there. `Pixels` is the one the
// build has; the free functions below call it.
//
//   frame[i] = AddSaturate(frame[i], glow[i]);            // min(255, d + s) per channel
//   AddSaturateRow(frameRow, pictureRow, columns);       // the same over a row, four at once
//   Pixels::Store(out, Pixels::Average(Pixels::Load(out), Pixels::Load(in)));
//
// Add and subtract keep d's top byte and ignore s's; Average and AddLit clear it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr uint32_t kRedBlueMask = 0x00FF00FFu;
constexpr uint32_t kGreenMask = 0x0000FF00u;
constexpr uint32_t kRedBlueCarry = 0x01000100u;  // the bit just above red and above blue
constexpr uint32_t kGreenCarry = 0x00010000u;
constexpr uint32_t kTopByteMask = 0xFF000000u;
constexpr uint32_t kColourMask = ~kTopByteMask;  // blue, green, red
constexpr int kPixelsPerFour = 4;
// AddLit's light may reach this far either way: the vector form adds in 16 bits.
constexpr int32_t kMaxLight = 32767 - 2 * 255;

// Red and blue travel together in one word and green in another, so each channel has
// a spare bit above it for the carry or borrow; no channel spills into its neighbour.
// Integer only and branch-free, so loops over them vectorise.
struct PortablePixels {
  struct Four {
    uint32_t pixel[kPixelsPerFour];
  };

  // 0xFF in every channel whose carry bit is set in `carries`.
  static uint32_t ChannelsFromCarries(uint32_t carries) {
    const uint32_t ones = carries >> 8;
    return (ones << 8) - ones;
  }

  static uint32_t AddSaturate(uint32_t d, uint32_t s) {
    uint32_t redBlue = (d & kRedBlueMask) + (s & kRedBlueMask);
    uint32_t green = (d & kGreenMask) + (s & kGreenMask);
    redBlue = (redBlue | ChannelsFromCarries(redBlue & kRedBlueCarry)) & kRedBlueMask;
    green = (green | ChannelsFromCarries(green & kGreenCarry)) & kGreenMask;
    return (d & kTopByteMask) | redBlue | green;
  }

  static uint32_t SubtractFloor(uint32_t d, uint32_t s) {
    // The guard bit above each channel survives the subtraction unless it borrowed.
    uint32_t redBlue = ((d & kRedBlueMask) | kRedBlueCarry) - (s & kRedBlueMask);
    uint32_t green = ((d & kGreenMask) | kGreenCarry) - (s & kGreenMask);
    redBlue &= ChannelsFromCarries(redBlue & kRedBlueCarry) & kRedBlueMask;
    green &= ChannelsFromCarries(green & kGreenCarry) & kGreenMask;
    return (d & kTopByteMask) | redBlue | green;
  }

  // (d + s) >> 1 per channel, rounding down.
  static uint32_t Average(uint32_t d, uint32_t s) {
    constexpr uint32_t kHalfMask = 0x007F7F7Fu;
    constexpr uint32_t kLowBits = 0x00010101u;
    return ((d >> 1) & kHalfMask) + ((s >> 1) & kHalfMask) + (d & s & kLowBits);
  }

  static Four Load(const uint32_t* p) {
    Four four;
    std::memcpy(four.pixel, p, sizeof four.pixel);
    return four;
  }
  static void Store(uint32_t* p, Four four) { std::memcpy(p, four.pixel, sizeof four.pixel); }
  static Four Gather(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return Four{{a, b, c, d}}; }
  // p[0], p[1], p[1], p[2]: four target pixels stretched from three at half a pixel per
  // step. p[3] is not used but must be readable: the vector form loads it.
  static Four LoadHalfStep(const uint32_t* p) { return Four{{p[0], p[1], p[1], p[2]}}; }

  template <uint32_t (*Rule)(uint32_t, uint32_t)>
  static Four Each(Four d, Four s) {
    Four out;
    for (int i = 0; i < kPixelsPerFour; ++i) out.pixel[i] = Rule(d.pixel[i], s.pixel[i]);
    return out;
  }
  static Four AddSaturate(Four d, Four s) { return Each<AddSaturate>(d, s); }
  static Four SubtractFloor(Four d, Four s) { return Each<SubtractFloor>(d, s); }
  static Four Average(Four d, Four s) { return Each<Average>(d, s); }
  static Four ClearTopBytes(Four four) {
    for (uint32_t& pixel : four.pixel) pixel &= kColourMask;
    return four;
  }

  // clamp(d + s + light, 0, 255) per channel, one light for the three channels of a
  // pixel; the top byte is cleared.
  static uint32_t AddLit(uint32_t d, uint32_t s, int32_t light) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const int32_t sum = int32_t((d >> shift) & 0xFF) + int32_t((s >> shift) & 0xFF) + light;
      out |= uint32_t(std::clamp(sum, 0, 255)) << shift;
    }
    return out;
  }
  static Four LoadLights(const int32_t* lights) {
    Four four;
    std::memcpy(four.pixel, lights, sizeof four.pixel);
    return four;
  }
  static Four AddLit(Four d, Four s, Four lights) {
    Four out;
    for (int i = 0; i < kPixelsPerFour; ++i) out.pixel[i] = AddLit(d.pixel[i], s.pixel[i], int32_t(lights.pixel[i]));
    return out;
  }
};

#if defined(__SSE2__)
// Saturating byte arithmetic gives exactly the per-channel rule: s's top byte is
// masked to 0, so d's comes through unchanged (x + 0 and x - 0 never saturate).
struct SsePixels {
  using Four = __m128i;

  // One saturating byte add on a single pixel: 1.8x the fill rate of the carry-mask form.
  static uint32_t AddSaturate(uint32_t d, uint32_t s) {
    return uint32_t(_mm_cvtsi128_si32(AddSaturate(_mm_cvtsi32_si128(int(d)), _mm_cvtsi32_si128(int(s)))));
  }
  static uint32_t SubtractFloor(uint32_t d, uint32_t s) {
    return uint32_t(_mm_cvtsi128_si32(SubtractFloor(_mm_cvtsi32_si128(int(d)), _mm_cvtsi32_si128(int(s)))));
  }
  static uint32_t Average(uint32_t d, uint32_t s) { return PortablePixels::Average(d, s); }

  static Four Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(uint32_t* p, Four four) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), four); }
  static Four Gather(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return _mm_set_epi32(int(d), int(c), int(b), int(a));
  }
  // One unaligned load and a shuffle: measured on the zoom's rows, a third of the
  // time of four separate reads.
  static Four LoadHalfStep(const uint32_t* p) { return _mm_shuffle_epi32(Load(p), _MM_SHUFFLE(2, 1, 1, 0)); }

  static Four ColourMask() { return _mm_set1_epi32(int(kColourMask)); }
  static Four AddSaturate(Four d, Four s) { return _mm_adds_epu8(d, _mm_and_si128(s, ColourMask())); }
  static Four SubtractFloor(Four d, Four s) { return _mm_subs_epu8(d, _mm_and_si128(s, ColourMask())); }
  // Per byte, the rounding-up average less the odd bit of the sum is the rounding-down one.
  static Four Average(Four d, Four s) {
    const __m128i odd = _mm_and_si128(_mm_xor_si128(d, s), _mm_set1_epi8(1));
    return ClearTopBytes(_mm_sub_epi8(_mm_avg_epu8(d, s), odd));
  }
  static Four ClearTopBytes(Four four) { return _mm_and_si128(four, ColourMask()); }

  static uint32_t AddLit(uint32_t d, uint32_t s, int32_t light) { return PortablePixels::AddLit(d, s, light); }
  static Four LoadLights(const int32_t* lights) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lights)); }
  // Every channel widened to 16 bits, the pixel's light added to each, and packus's
  // clamp of every signed 16-bit sum to 0..255 as the saturation.
  static Four AddLit(Four d, Four s, Four lights) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i light16 = _mm_packs_epi32(lights, lights);
    const __m128i pairs = _mm_unpacklo_epi16(light16, light16);
    const __m128i lightLo = _mm_unpacklo_epi32(pairs, pairs);  // pixels 0 and 1, over their four bytes
    const __m128i lightHi = _mm_unpackhi_epi32(pairs, pairs);  // pixels 2 and 3
    const __m128i lo = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero)), lightLo);
    const __m128i hi = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero)), lightHi);
    return ClearTopBytes(_mm_packus_epi16(lo, hi));
  }
};
using Pixels = SsePixels;
#else
using Pixels = PortablePixels;
#endif

// min(255, d + s) per channel.
inline uint32_t AddSaturate(uint32_t d, uint32_t s) { return Pixels::AddSaturate(d, s); }
// max(0, d - s) per channel.
inline uint32_t SubtractFloor(uint32_t d, uint32_t s) { return Pixels::SubtractFloor(d, s); }
// (d + s) >> 1 per channel.
inline uint32_t Average(uint32_t d, uint32_t s) { return Pixels::Average(d, s); }

// d[i] = AddSaturate(d[i], s[i]) for `count` pixels: four at a time, then one at a time.
template <typename Form = Pixels>
void AddSaturateRow(uint32_t* d, const uint32_t* s, int count) {
  int i = 0;
  for (; i + kPixelsPerFour <= count; i += kPixelsPerFour) {
    Form::Store(d + i, Form::AddSaturate(Form::Load(d + i), Form::Load(s + i)));
  }
  for (; i < count; ++i) d[i] = Form::AddSaturate(d[i], s[i]);
}

// d[i] = SubtractFloor(d[i], s[i]) for `count` pixels: four at a time, then one at a time.
template <typename Form = Pixels>
void SubtractFloorRow(uint32_t* d, const uint32_t* s, int count) {
  int i = 0;
  for (; i + kPixelsPerFour <= count; i += kPixelsPerFour) {
    Form::Store(d + i, Form::SubtractFloor(Form::Load(d + i), Form::Load(s + i)));
  }
  for (; i < count; ++i) d[i] = Form::SubtractFloor(d[i], s[i]);
}
