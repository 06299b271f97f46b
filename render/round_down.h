// round_down.h - float to integer the way the renderer converts.
//
// The renderer runs with the FPU rounding toward negative infinity (the Renderer's
// constructor sets it), so on x86 a conversion in the current mode is a floor, one
// instruction. Elsewhere (WebAssembly has no rounding modes) the floor is written out,
// which gives the same integer. A ceiling is the negated floor of the negated value.
// Values outside the 32-bit range, and NaN, convert to INT32_MIN instead of being
// undefined behaviour.
//
//   int32_t column = CeilToInt(leftX);
//   int32_t u = FloorToInt(ScaledUp(px * dudx + leftU, kFixedOne));
#pragma once

#include <cmath>
#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && !defined(SHOW_ROUND_BY_HAND)
#include <xmmintrin.h>
#endif

// The floor of `value`: on x86 a conversion in the current rounding mode, which the
// show keeps at round-down.
inline int32_t FloorToInt(float value) {
#if (defined(__x86_64__) || defined(__i386__)) && !defined(SHOW_ROUND_BY_HAND)
  return _mm_cvtss_si32(_mm_set_ss(value));
#else
  constexpr float kLimit = 2147483648.0f;  // 2^31
  const float floored = std::floor(value);
  return floored >= -kLimit && floored < kLimit ? static_cast<int32_t>(floored) : INT32_MIN;
#endif
}

// Negation through unsigned so that INT32_MIN (the out-of-range answer) stays defined.
inline int32_t CeilToInt(float value) {
  return static_cast<int32_t>(0u - static_cast<uint32_t>(FloorToInt(-value)));
}

// The float holding ceil(value), as the renderer stores it beside a row coordinate.
inline float CeilAsFloat(float value) { return -std::floor(-value); }
