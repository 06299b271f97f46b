// mode_real.h - ModeFloat and ModeDouble, numbers whose arithmetic rounds as the
// thread's rounding mode says, on every target.
//
// The show's thread rounds down (math3d/rounding.h). On a target with rounding modes
// the operators below are the plain float and double operations: the hardware rounds
// them, and the compiler emits the same instructions as for plain numbers. WebAssembly
// has no modes; there the operators work the round-down result out from the
// round-to-nearest one while the show's mode is on (rounded_down_by_hand below).
//
// Write a calculation whose result reaches the picture as ordinary math on these
// types; the compiler checks the rest:
//   - a plain float or double (a constant, a library result) mixes freely; the result
//     is a ModeDouble as soon as one side is double (float to double is exact);
//   - a ModeDouble becomes a float only through Narrow(), which rounds in the mode;
//     `float f = someModeDouble;` does not compile;
//   - integers do not mix (a large one would round unseen): write 2.0 or ModeDouble(i);
//   - Sin, Cos and Atan2 (below) return the library's result as a ModeDouble, so the
//     formula goes on rounding in the mode; std::sin would hand back a plain double.
//     The libraries of the two targets may differ in a last bit: the frame comparisons
//     between them watch that.
//   - a result known to be exact needs no correction: the square of a float as a
//     double (Square) and a float times a power of two of at least 1 (ScaledUp) skip
//     it on WebAssembly; the compiler sees the plain operation on the desktop.
//   - plain float and double arithmetic is for loading and tools, which run in the
//     default mode on every target.
//
//   const ModeDouble t = ShowClock;
//   const ModeFloat S = Narrow(1.0 + Length(p) * kSwell * F);
//   v.x = px * dudx + leftU;                  // ModeFloat to a float field: exact
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <type_traits>

#include "math3d/rounding.h"

// kByHand picks the round-down-by-hand path; only the rounding test asks for it on
// a target that has modes.
template <typename T, bool kByHand = !kTargetHasRoundingModes>
class ModeReal;

template <typename T>
concept PlainReal = std::same_as<T, float> || std::same_as<T, double>;

namespace mode_real_detail {
template <typename T>
struct Traits {
  static constexpr bool kIsModeReal = false;
};
template <typename T, bool kByHand>
struct Traits<ModeReal<T, kByHand>> {
  static constexpr bool kIsModeReal = true;
  using Plain = T;
  static constexpr bool kHand = kByHand;
};
template <typename T>
struct PlainTraits {
  using Plain = T;
};
template <typename T>
using Plain = typename std::conditional_t<Traits<T>::kIsModeReal, Traits<T>, PlainTraits<T>>::Plain;
}  // namespace mode_real_detail

template <typename T, bool kByHand>
class ModeReal {
  static_assert(PlainReal<T>);

 public:
  ModeReal() = default;
  // A plain number of the same or a narrower type is taken as it is (exact).
  template <PlainReal U>
    requires(sizeof(U) <= sizeof(T))
  ModeReal(U value) : value_(value) {}
  template <PlainReal U>
    requires(sizeof(U) < sizeof(T))
  ModeReal(ModeReal<U, kByHand> value) : value_(value.value()) {}
  // An integer only when written out: beyond 2^24 (float) it would round.
  template <std::integral I>
  explicit ModeReal(I value) : value_(static_cast<T>(value)) {}

  T value() const { return value_; }
  // To a plain T, or from float to double: both exact, so implicit.
  template <PlainReal U>
    requires(sizeof(U) >= sizeof(T))
  operator U() const {
    return value_;
  }

  ModeReal operator-() const { return -value_; }

  // A ModeFloat takes only float results: a double one must be narrowed on purpose.
  template <typename U>
  ModeReal& operator+=(U other) { return *this = Checked(*this + other); }
  template <typename U>
  ModeReal& operator-=(U other) { return *this = Checked(*this - other); }
  template <typename U>
  ModeReal& operator*=(U other) { return *this = Checked(*this * other); }
  template <typename U>
  ModeReal& operator/=(U other) { return *this = Checked(*this / other); }

 private:
  template <typename U>
  static ModeReal Checked(ModeReal<U, kByHand> result) {
    static_assert(std::is_same_v<U, T>, "a double result narrows to float only through Narrow()");
    return result;
  }

  T value_;
};

using ModeFloat = ModeReal<float>;
using ModeDouble = ModeReal<double>;

// Rounded down by hand, for a thread that rounds to nearest. A product of two floats
// is exact in double, and a quotient of two floats never lies so close to a float
// that the double quotient could round onto it. The error of a sum or product (exact
// under round-to-nearest, by a few more sums and products) says on which side of the
// rounded result the true one lies. math3d/mode_lanes.h does the same for four floats
// at once; the vector operators take it.
namespace rounded_down_by_hand {

// An exact zero sum is -0 when rounding down, unless both terms are +0.
inline bool ZeroSumIsNegative(double a, double b) { return std::signbit(a) || std::signbit(b) || a != 0; }

inline float Product(float a, float b) { return FloatRoundedDown(double(a) * double(b)); }
inline float Quotient(float a, float b) { return FloatRoundedDown(double(a) / double(b)); }
// The sum and its error as two floats (Knuth's two-sum, exact under round-to-nearest);
// the error's sign says whether the true sum lies below the rounded one. Written as
// -((-a) - b), the sum is a + b but for an exact zero, which takes the sign rounding
// down gives it (-0 unless both terms are +0). A finite sum beyond the largest float
// rounds down to it, not to infinity; an infinite term makes the error NaN.
inline float Sum(float a, float b) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const float sum = -((-a) - b);
  const float bPart = sum - a;
  const float error = (a - (sum - bPart)) + (b - bPart);
  if (sum == kInfinity && a != kInfinity && b != kInfinity) return std::numeric_limits<float>::max();
  return StepDownIf(sum, error < 0);
}
inline double Sum(double a, double b) {
  const double sum = a + b;
  if (sum == 0) return ZeroSumIsNegative(a, b) ? -0.0 : 0.0;
  return StepDownIf(sum, SumError(a, b, sum) < 0);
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

namespace mode_real_detail {

template <typename A, typename B>
concept Operands = (Traits<A>::kIsModeReal || Traits<B>::kIsModeReal) &&
                   (Traits<A>::kIsModeReal || PlainReal<A>) && (Traits<B>::kIsModeReal || PlainReal<B>);

template <typename A, typename B>
constexpr bool HandOf() {
  if constexpr (Traits<A>::kIsModeReal) {
    return Traits<A>::kHand;
  } else {
    return Traits<B>::kHand;
  }
}

// Both sides as plain numbers of the wider type, and the ModeReal of that type.
template <typename A, typename B>
using Common = std::common_type_t<Plain<A>, Plain<B>>;
template <typename A, typename B>
using Result = ModeReal<Common<A, B>, HandOf<A, B>()>;

template <typename A, typename B>
inline bool RoundByHand() {
  if constexpr (HandOf<A, B>()) return roundingDownByHand;
  return false;
}

template <typename A>
inline auto PlainValue(A a) {
  if constexpr (Traits<A>::kIsModeReal) {
    return a.value();
  } else {
    return a;
  }
}

}  // namespace mode_real_detail

template <typename A, typename B>
  requires mode_real_detail::Operands<A, B>
inline auto operator+(A a, B b) {
  using namespace mode_real_detail;
  using C = Common<A, B>;
  const C x = PlainValue(a), y = PlainValue(b);
  if (RoundByHand<A, B>()) return Result<A, B>(rounded_down_by_hand::Sum(x, y));
  return Result<A, B>(x + y);
}
template <typename A, typename B>
  requires mode_real_detail::Operands<A, B>
inline auto operator-(A a, B b) {
  using namespace mode_real_detail;
  using C = Common<A, B>;
  const C x = PlainValue(a), y = PlainValue(b);
  if (RoundByHand<A, B>()) return Result<A, B>(rounded_down_by_hand::Sum(x, -y));
  return Result<A, B>(x - y);
}
template <typename A, typename B>
  requires mode_real_detail::Operands<A, B>
inline auto operator*(A a, B b) {
  using namespace mode_real_detail;
  using C = Common<A, B>;
  const C x = PlainValue(a), y = PlainValue(b);
  if (RoundByHand<A, B>()) {
    if constexpr (std::is_same_v<C, float>) {
      return Result<A, B>(rounded_down_by_hand::Product(x, y));
    } else {
      return Result<A, B>(ProductRoundedDown<true>(x, y));
    }
  }
  return Result<A, B>(x * y);
}
template <typename A, typename B>
  requires mode_real_detail::Operands<A, B>
inline auto operator/(A a, B b) {
  using namespace mode_real_detail;
  using C = Common<A, B>;
  const C x = PlainValue(a), y = PlainValue(b);
  if (RoundByHand<A, B>()) return Result<A, B>(rounded_down_by_hand::Quotient(x, y));
  return Result<A, B>(x / y);
}

// Comparisons are exact: they compare the values, widened where one side is double.
#define MODE_REAL_COMPARISON(op)                                                     \
  template <typename A, typename B>                                                  \
    requires mode_real_detail::Operands<A, B>                                        \
  inline bool operator op(A a, B b) {                                                \
    using C = mode_real_detail::Common<A, B>;                                        \
    return C(mode_real_detail::PlainValue(a)) op C(mode_real_detail::PlainValue(b)); \
  }
MODE_REAL_COMPARISON(<)
MODE_REAL_COMPARISON(<=)
MODE_REAL_COMPARISON(>)
MODE_REAL_COMPARISON(>=)
MODE_REAL_COMPARISON(==)
MODE_REAL_COMPARISON(!=)
#undef MODE_REAL_COMPARISON

// Mixing with an integer would convert it, and a large one would round unseen.
template <typename A, typename I>
  requires(mode_real_detail::Traits<A>::kIsModeReal && std::integral<I>)
void operator+(A, I) = delete;
template <typename A, typename I>
  requires(mode_real_detail::Traits<A>::kIsModeReal && std::integral<I>)
void operator+(I, A) = delete;
template <typename A, typename I>
  requires(mode_real_detail::Traits<A>::kIsModeReal && std::integral<I>)
void operator-(A, I) = delete;
template <typename A, typename I>
  requires(mode_real_detail::Traits<A>::kIsModeReal && std::integral<I>)
void operator-(I, A) = delete;
template <typename A, typename I>
  requires(mode_real_detail::Traits<A>::kIsModeReal && std::integral<I>)
void operator*(A, I) = delete;
template <typename A, typename I>
  requires(mode_real_detail::Traits<A>::kIsModeReal && std::integral<I>)
void operator*(I, A) = delete;
template <typename A, typename I>
  requires(mode_real_detail::Traits<A>::kIsModeReal && std::integral<I>)
void operator/(A, I) = delete;
template <typename A, typename I>
  requires(mode_real_detail::Traits<A>::kIsModeReal && std::integral<I>)
void operator/(I, A) = delete;

// A double as a float, rounded in the mode: the one way down from ModeDouble.
template <bool kByHand>
inline ModeReal<float, kByHand> Narrow(ModeReal<double, kByHand> value) {
  if constexpr (kByHand) {
    if (roundingDownByHand) return FloatRoundedDown(value.value());
  }
  return static_cast<float>(value.value());
}
inline ModeFloat Narrow(double value) { return Narrow(ModeDouble(value)); }

template <bool kByHand>
inline ModeReal<double, kByHand> Sqrt(ModeReal<double, kByHand> value) {
  if constexpr (kByHand) {
    if (roundingDownByHand) return rounded_down_by_hand::SquareRoot(value.value());
  }
  return std::sqrt(value.value());
}

// The library's sine, cosine and arc tangent, taken in double, their results as
// numbers that go on rounding in the mode. |x| is exact.
inline ModeDouble Sin(double x) { return std::sin(x); }
inline ModeDouble Cos(double x) { return std::cos(x); }
inline ModeDouble Atan2(double y, double x) { return std::atan2(y, x); }
template <typename T, bool kByHand>
inline ModeReal<T, kByHand> Abs(ModeReal<T, kByHand> value) {
  return std::fabs(value.value());
}

// A float times a power of two of at least 1 (a fixed-point unit, say): exact while
// the result is a finite float, so there is nothing to correct by hand but the top of
// the range, where rounding down stops at the largest float instead of infinity.
template <bool kByHand>
inline ModeReal<float, kByHand> ScaledUp(ModeReal<float, kByHand> value, float powerOfTwo) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const float scaled = value.value() * powerOfTwo;
  if constexpr (kByHand) {
    if (roundingDownByHand && scaled == kInfinity && value.value() != kInfinity) {
      return std::numeric_limits<float>::max();
    }
  }
  return scaled;
}

// The square of a float as a double: exact (48 bits at most, never out of range), so
// there is nothing to round and nothing to correct by hand.
template <bool kByHand>
inline ModeReal<double, kByHand> Square(ModeReal<float, kByHand> value) {
  const double wide = value.value();
  return wide * wide;
}
