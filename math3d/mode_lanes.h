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
#include <cstring>
#include <limits>


using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));

// x in every lane (a vector sum with 0 would turn -0 into +0).
inline Lanes LanesAll(float x) { return Lanes{x, x, x, x}; }

namespace mode_lanes_detail {
using TwoFloats = float __attribute__((vector_size(8)));
using TwoDoubles = double __attribute__((vector_size(16)));
using TwoMasks = int32_t __attribute__((vector_size(8)));

// Each lane where `step` is set, one step toward -infinity (see StepDownInBits).
inline Lanes StepDown(Lanes value, LaneMask step) {
  const LaneMask bits = (LaneMask)value;
  const LaneMask awayFromMinusInfinity = (bits >> 31) * 2 + 1;  // -1 when negative, else 1
  const LaneMask stepped = bits - (awayFromMinusInfinity & step);
  return (Lanes)stepped;
}

// Two lanes of doubles, as floats rounded to nearest, and whether each float lies
// above its double.
inline void NarrowProducts(TwoDoubles products, TwoFloats& nearest, TwoMasks& above) {
  nearest = __builtin_convertvector(products, TwoFloats);
  above = __builtin_convertvector(__builtin_convertvector(nearest, TwoDoubles) > products, TwoMasks);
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
  const TwoDoubles low = __builtin_convertvector(__builtin_shufflevector(a, a, 0, 1), TwoDoubles) *
                         __builtin_convertvector(__builtin_shufflevector(b, b, 0, 1), TwoDoubles);
  const TwoDoubles high = __builtin_convertvector(__builtin_shufflevector(a, a, 2, 3), TwoDoubles) *
                          __builtin_convertvector(__builtin_shufflevector(b, b, 2, 3), TwoDoubles);
  TwoFloats lowNearest, highNearest;
  TwoMasks lowAbove, highAbove;
  NarrowProducts(low, lowNearest, lowAbove);
  NarrowProducts(high, highNearest, highAbove);
  return StepDown(__builtin_shufflevector(lowNearest, highNearest, 0, 1, 2, 3),
                  __builtin_shufflevector(lowAbove, highAbove, 0, 1, 2, 3));
}

// a / b in every lane, rounded down; only while the thread rounds to nearest. The
// double quotient of two floats never lies so close to a float that it could round
// onto it, so narrowing it is all there is to correct.
inline Lanes LanesQuotient(Lanes a, Lanes b) {
  using namespace mode_lanes_detail;
  const TwoDoubles low = __builtin_convertvector(__builtin_shufflevector(a, a, 0, 1), TwoDoubles) /
                         __builtin_convertvector(__builtin_shufflevector(b, b, 0, 1), TwoDoubles);
  const TwoDoubles high = __builtin_convertvector(__builtin_shufflevector(a, a, 2, 3), TwoDoubles) /
                          __builtin_convertvector(__builtin_shufflevector(b, b, 2, 3), TwoDoubles);
  TwoFloats lowNearest, highNearest;
  TwoMasks lowAbove, highAbove;
  NarrowProducts(low, lowNearest, lowAbove);
  NarrowProducts(high, highNearest, highAbove);
  return StepDown(__builtin_shufflevector(lowNearest, highNearest, 0, 1, 2, 3),
                  __builtin_shufflevector(lowAbove, highAbove, 0, 1, 2, 3));
}
