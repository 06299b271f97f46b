// mode_lanes.h - four floats at once, rounded down by hand: the vector and matrix
// arithmetic of a target without rounding modes (math3d/mode_real.h has the scalar
// rules; this is the same result, lane by lane, for a quarter of the work).
//
// Sums are exact as two floats (the rounded sum and its error, Knuth's two-sum, exact
// under round-to-nearest); the error's sign says whether the true sum lies below.
// Products are exact as doubles, two lanes per double vector. A lane that must round
// down steps one unit toward -infinity in its bits.
//
//   const Lanes sum = LanesSum(Lanes{p.x, p.y, p.z, 0}, Lanes{q.x, q.y, q.z, 0});
#pragma once

#include <cstdint>
#include <limits>

#include "base/rounding_mode.h"

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));

// Whether the show's arithmetic takes the lanes: on a target without rounding modes,
// while the thread is in the show's mode. Constant false elsewhere, so the lane paths
// compile away.
inline bool LanesByHand() {
  if constexpr (kTargetHasRoundingModes) return false;
  return roundingDownByHand;
}

// x in every lane (a vector sum with 0 would turn -0 into +0).
inline Lanes LanesAll(float x) { return Lanes{x, x, x, x}; }

namespace mode_lanes_detail {
using TwoFloats = float __attribute__((vector_size(8)));
using TwoDoubles = double __attribute__((vector_size(16)));

// Each lane where `step` is set, one step toward -infinity (see StepDownInBits).
inline Lanes StepDown(Lanes value, LaneMask step) {
  const LaneMask bits = (LaneMask)value;
  const LaneMask awayFromMinusInfinity = (bits >> 31) * 2 + 1;  // -1 when negative, else 1
  const LaneMask stepped = bits - (awayFromMinusInfinity & step);
  return (Lanes)stepped;
}

// The conversions are written in the shapes the WebAssembly compiler turns into its
// single vector instructions (promote the low two lanes, demote into the low two);
// other shapes are taken lane by lane.
inline TwoDoubles WidenLow(Lanes a) { return __builtin_convertvector(TwoFloats{a[0], a[1]}, TwoDoubles); }
inline TwoDoubles WidenHigh(Lanes a) { return __builtin_convertvector(TwoFloats{a[2], a[3]}, TwoDoubles); }
inline Lanes NarrowToLow(TwoDoubles d) {
  return __builtin_convertvector(__builtin_shufflevector(d, TwoDoubles{0, 0}, 0, 1, 2, 3), Lanes);
}

// Two double vectors (lanes 0-1 and 2-3) as floats rounded down: rounded to nearest,
// then stepped where the float lies above its double.
inline Lanes NarrowedDown(TwoDoubles low, TwoDoubles high) {
  const Lanes lowNearest = NarrowToLow(low), highNearest = NarrowToLow(high);
  const LaneMask lowAbove = (LaneMask)(WidenLow(lowNearest) > low);  // two 64-bit masks
  const LaneMask highAbove = (LaneMask)(WidenLow(highNearest) > high);
  return StepDown(__builtin_shufflevector(lowNearest, highNearest, 0, 1, 4, 5),
                  __builtin_shufflevector(lowAbove, highAbove, 0, 2, 4, 6));
}
}  // namespace mode_lanes_detail

// a + b in every lane, rounded down; only while the thread rounds to nearest.
inline Lanes LanesSum(Lanes a, Lanes b) {
  using namespace mode_lanes_detail;
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // -((-a) - b) is a + b but for an exact zero, which takes the sign rounding down
  // gives it: -0 unless both terms are +0.
  const Lanes sum = -((-a) - b);
  const Lanes bPart = sum - a;
  const Lanes error = (a - (sum - bPart)) + (b - bPart);  // NaN when a term is infinite
  const Lanes rounded = StepDown(sum, error < 0.0f);
  // A finite sum beyond the largest float rounds down to it, not to infinity.
  const LaneMask overflowed = (sum == kInfinity) & (a != kInfinity) & (b != kInfinity);
  const Lanes largest = LanesAll(std::numeric_limits<float>::max());
  return (Lanes)(((LaneMask)rounded & ~overflowed) | ((LaneMask)largest & overflowed));
}

inline Lanes LanesDifference(Lanes a, Lanes b) { return LanesSum(a, -b); }

// a · b in every lane, rounded down; only while the thread rounds to nearest.
inline Lanes LanesProduct(Lanes a, Lanes b) {
  using namespace mode_lanes_detail;
  return NarrowedDown(WidenLow(a) * WidenLow(b), WidenHigh(a) * WidenHigh(b));
}

// a · b in lanes 0 and 1, rounded down, and 0 in lanes 2 and 3: half the work, for
// two numbers at once.
inline Lanes LanesProductOfTwo(Lanes a, Lanes b) {
  using namespace mode_lanes_detail;
  return NarrowedDown(WidenLow(a) * WidenLow(b), TwoDoubles{0, 0});
}

// a / b in every lane, rounded down; only while the thread rounds to nearest. The
// double quotient of two floats never lies so close to a float that it could round
// onto it, so narrowing it is all there is to correct.
inline Lanes LanesQuotient(Lanes a, Lanes b) {
  using namespace mode_lanes_detail;
  return NarrowedDown(WidenLow(a) / WidenLow(b), WidenHigh(a) / WidenHigh(b));
}
