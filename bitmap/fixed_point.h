// fixed_point.h - the 16.16 format of texture coordinates and zoom steps.
//
// The integer part sits in the high half and the fraction in the low half, so a
// coordinate steps by a plain add and the texel or source pixel is one shift away.
//
//   int32_t sourceX = column << kFixedShift;        // 16.16
//   int32_t u = FloorToInt(texels * kFixedOne);     // texels to 16.16
//   int source = sourceX >> kFixedShift;
#pragma once

constexpr int kFixedShift = 16;
// Exact as a float or a double, so converting a coordinate rounds only once.
constexpr float kFixedOne = float(1 << kFixedShift);
