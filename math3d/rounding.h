// rounding.h - results that must round down whatever mode the thread is in.
//
// The show's thread rounds toward negative infinity (base/rounding_mode.h): its floors
// and ceilings, the zoom feedback's row step (32767, not 32768) and the last bits of
// every vertex depend on it.
//
// WebAssembly has no rounding modes: everything rounds to nearest there. The mode
// calls keep a mode of their own on such a target, and the arithmetic that ends in a
// picture is written with ModeFloat and ModeDouble (math3d/mode_real.h), which round
// as that mode says. The few results that must round down in any mode (the zoom
// feedback's steps) use FloatRoundedDown and ProductRoundedDown.
//
//   double step = ProductRoundedDown(120.0, 1.0 / 240);   // just below 0.5, in any mode
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/rounding_mode.h"

// `value` one step toward -infinity when `step` is 1, as it is when `step` is 0.
// Without a branch: half of all results step down, in no pattern a processor could
// predict. The step is one unit less in the bits of a positive number and one more in
// those of a negative one (-0 becomes the smallest negative number); +infinity steps
// down to the largest finite number. Not for NaN or -infinity.
template <typename Real, typename Bits>
inline Real StepDownInBits(Real value, Bits step) {
  static_assert(sizeof(Real) == sizeof(Bits));
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  const Bits towardMinusInfinity = (bits >> (8 * sizeof bits - 1)) * 2 - 1;  // 1 when negative, else -1
  bits += step * towardMinusInfinity;
  std::memcpy(&value, &bits, sizeof bits);
  return value;
}
inline float StepDownIf(float value, bool step) { return StepDownInBits<float, uint32_t>(value, step); }
inline double StepDownIf(double value, bool step) { return StepDownInBits<double, uint64_t>(value, step); }

// `value` as a float, rounded toward negative infinity whatever the current mode.
inline float FloatRoundedDown(double value) {
  const float nearest = static_cast<float>(value);
  return StepDownIf(nearest, double(nearest) > value);  // false for NaN
}

// Pieces of the round-down-by-hand arithmetic (the rest is in math3d/mode_real.h),
// valid while the thread rounds to nearest.
namespace rounded_down_by_hand {

// sum + SumError = a + b exactly.
inline double SumError(double a, double b, double sum) {
  const double bPart = sum - a;
  return (a - (sum - bPart)) + (b - bPart);
}
// product + ProductError = a·b exactly (Dekker: each factor split into two halves
// whose products are exact; no fused multiply-add needed).
inline double ProductError(double a, double b, double product) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double aScaled = kSplitter * a;
  const double bScaled = kSplitter * b;
  const double aHigh = aScaled - (aScaled - a);
  const double bHigh = bScaled - (bScaled - b);
  const double aLow = a - aHigh;
  const double bLow = b - bHigh;
  return ((aHigh * bHigh - product) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
}
}  // namespace rounded_down_by_hand

// a * b rounded toward negative infinity, whatever the current mode. Its error comes
// from a fused multiply-add, exact in any mode, on a target with modes; without modes
// the thread always rounds to nearest, and the split above gives it. Two factors that
// fit a float's 24 bits give a product of at most 48, exact in double when it lands in
// the normal range: then there is nothing to correct.
template <bool kByHand = !kTargetHasRoundingModes>
inline double ProductRoundedDown(double a, double b) {
  const double product = a * b;
  if constexpr (!kByHand) {
    return StepDownIf(product, std::fma(a, b, -product) < 0.0);
  } else {
    uint64_t aBits, bBits;
    std::memcpy(&aBits, &a, sizeof aBits);
    std::memcpy(&bBits, &b, sizeof bBits);
    constexpr uint64_t kBitsBeyondFloat = (uint64_t{1} << 29) - 1;
    const double size = std::fabs(product);
    if (((aBits | bBits) & kBitsBeyondFloat) == 0 && size >= std::numeric_limits<double>::min() &&
        size <= std::numeric_limits<double>::max()) {
      return product;
    }
    // A finite product too large for a double rounds down to the largest one, where
    // the split's error would be infinity minus infinity.
    const bool overflowed = product == std::numeric_limits<double>::infinity() && std::isfinite(a) && std::isfinite(b);
    return StepDownIf(product, overflowed || rounded_down_by_hand::ProductError(a, b, product) < 0);
  }
}
