// round_down.h - float to integer the way the renderer converts.
//
// The renderer runs with the FPU rounding toward negative infinity (the Renderer's
// constructor sets it), so a conversion in the current mode is a floor, and a ceiling
// is the negated floor of the negated value. Values outside the 32-bit range, and
// NaN, convert to INT32_MIN instead of being undefined behaviour.
//
//   int32_t column = CeilToInt(leftX);
//   int32_t u = FloorToInt((px * dudx + leftU) * kFixedOne);
#pragma once

#include <cmath>
#include <cstdint>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

// Converts in the current rounding mode: a floor while the show's mode is set.
inline int32_t FloorToInt(float value) {
#if defined(__SSE__) || defined(__x86_64__)
  return _mm_cvtss_si32(_mm_set_ss(value));
#else
  const long converted = std::lrint(value);
  return converted < INT32_MIN || converted > INT32_MAX ? INT32_MIN : static_cast<int32_t>(converted);
#endif
}

// Negation through unsigned so that INT32_MIN (the out-of-range answer) stays defined.
inline int32_t CeilToInt(float value) {
  return static_cast<int32_t>(0u - static_cast<uint32_t>(FloorToInt(-value)));
}

// The float holding ceil(value), as the renderer stores it beside a row coordinate.
inline float CeilAsFloat(float value) { return -std::floor(-value); }
