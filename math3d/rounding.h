// rounding.h - the floating-point rounding mode the show runs in.
//
// The renderer switches the thread to round-toward-negative-infinity when it is
// built, and keeps it for the rest of the run: its floors and ceilings, the zoom
// feedback's row step (32767, not 32768) and the last bits of every vertex depend on
// it. Loading runs in the default mode, round to nearest. The music library must
// always run in the default mode, so calls into it are wrapped in a
// DefaultRoundingScope. The mode is per thread.
//
// WebAssembly has no rounding modes: everything rounds to nearest there. So the
// arithmetic that ends in a picture goes through the ...InMode operations below: on a
// target with modes they are the plain operations, which the hardware rounds as the
// mode says; without modes they keep a mode of their own, set by the same calls, and
// work a result rounded down out from the result rounded to nearest.
//
//   UseShowRounding();                 // once, by the renderer
//   { DefaultRoundingScope scope; openmpt_module_read_stereo(...); }
//   float x = AddInMode(AddInMode(MulInMode(m[0], a.x), MulInMode(m[1], a.y)), m[3]);
//   double step = ProductRoundedDown(120.0, 1.0 / 240);   // just below 0.5, in any mode
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__wasm__)
inline constexpr bool kTargetHasRoundingModes = false;
#else
inline constexpr bool kTargetHasRoundingModes = true;
#endif

// Round down from now on (the show), or to nearest (the default).
void UseShowRounding();
void UseDefaultRounding();

// Round-to-nearest while it lives, the previous mode afterwards.
class DefaultRoundingScope {
 public:
  DefaultRoundingScope();
  ~DefaultRoundingScope();
  DefaultRoundingScope(const DefaultRoundingScope&) = delete;
  DefaultRoundingScope& operator=(const DefaultRoundingScope&) = delete;

 private:
  int previousMode_;
};

// a * b rounded toward negative infinity, whatever the current mode.
double ProductRoundedDown(double a, double b);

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

// Rounded down by hand, for a thread that rounds to nearest. A product of two floats
// is exact in double, and a quotient of two floats never lies so close to a float
// that the double quotient could round onto it. A sum of two floats is exact in
// double unless their exponents lie more than 29 apart, and the error of a sum or
// product (exact under round-to-nearest, by a few more sums and products) says on
// which side of the rounded result the true one lies.
namespace rounded_down_by_hand {

// An exact zero sum is -0 when rounding down, unless both terms are +0.
inline bool ZeroSumIsNegative(double a, double b) { return std::signbit(a) || std::signbit(b) || a != 0; }

inline float Product(float a, float b) { return FloatRoundedDown(double(a) * double(b)); }
inline float Quotient(float a, float b) { return FloatRoundedDown(double(a) / double(b)); }
// sum + SumError = a + b exactly.
inline double SumError(double a, double b, double sum) {
  const double bPart = sum - a;
  return (a - (sum - bPart)) + (b - bPart);
}
inline float Sum(float a, float b) {
  const double sum = double(a) + double(b);
  if (sum == 0) return ZeroSumIsNegative(a, b) ? -0.0f : 0.0f;
  const float nearest = static_cast<float>(sum);
  const bool above = double(nearest) > sum;
  const bool onTheSumAboveTheTrueOne = (double(nearest) == sum) & (SumError(a, b, sum) < 0);
  return StepDownIf(nearest, above || onTheSumAboveTheTrueOne);
}
inline double Sum(double a, double b) {
  const double sum = a + b;
  if (sum == 0) return ZeroSumIsNegative(a, b) ? -0.0 : 0.0;
  return StepDownIf(sum, SumError(a, b, sum) < 0);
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
inline double Product(double a, double b) {
  const double product = a * b;
  return StepDownIf(product, ProductError(a, b, product) < 0);
}
inline double Quotient(double a, double b) {
  const double quotient = a / b;
  const double back = quotient * b;
  // a - quotient·b, its sign exact: a - back is exact, so close are they.
  const double remainder = (a - back) - ProductError(quotient, b, back);
  return StepDownIf(quotient, (remainder < 0 && b > 0) || (remainder > 0 && b < 0));
}
inline double SquareRoot(double a) {
  const double root = std::sqrt(a);
  const double square = root * root;
  return StepDownIf(root, (square - a) + ProductError(root, root, square) > 0);
}

}  // namespace rounded_down_by_hand

// On a target without modes: whether the thread is in the show's mode.
extern bool roundingDownByHand;

// Arithmetic rounded as the thread's mode says, on every target.
template <typename Real>
inline Real AddInMode(Real a, Real b) {
  if constexpr (!kTargetHasRoundingModes) {
    if (roundingDownByHand) return rounded_down_by_hand::Sum(a, b);
  }
  return a + b;
}
template <typename Real>
inline Real SubInMode(Real a, Real b) {
  if constexpr (!kTargetHasRoundingModes) {
    if (roundingDownByHand) return rounded_down_by_hand::Sum(a, -b);
  }
  return a - b;
}
template <typename Real>
inline Real MulInMode(Real a, Real b) {
  if constexpr (!kTargetHasRoundingModes) {
    if (roundingDownByHand) return rounded_down_by_hand::Product(a, b);
  }
  return a * b;
}
template <typename Real>
inline Real DivInMode(Real a, Real b) {
  if constexpr (!kTargetHasRoundingModes) {
    if (roundingDownByHand) return rounded_down_by_hand::Quotient(a, b);
  }
  return a / b;
}
inline double SqrtInMode(double a) {
  if constexpr (!kTargetHasRoundingModes) {
    if (roundingDownByHand) return rounded_down_by_hand::SquareRoot(a);
  }
  return std::sqrt(a);
}
// A double as a float.
inline float FloatInMode(double value) {
  if constexpr (!kTargetHasRoundingModes) {
    if (roundingDownByHand) return FloatRoundedDown(value);
  }
  return static_cast<float>(value);
}
