// pixel_ops.h - per-channel arithmetic on 0x00RRGGBB pixels.
//
// Red and blue travel together in one word and green in another, so each channel
// has a spare bit above it for the carry or borrow; no channel spills into its
// neighbour. Integer only, branch-free, so loops over them vectorise.
#pragma once

#include <cstdint>

constexpr uint32_t kRedBlueMask = 0x00FF00FFu;
constexpr uint32_t kGreenMask = 0x0000FF00u;
constexpr uint32_t kRedBlueCarry = 0x01000100u;  // the bit just above red and above blue
constexpr uint32_t kGreenCarry = 0x00010000u;
constexpr uint32_t kTopByteMask = 0xFF000000u;

// 0xFF in every channel whose carry bit is set in `carries`.
inline uint32_t ChannelsFromCarries(uint32_t carries) {
  const uint32_t ones = carries >> 8;
  return (ones << 8) - ones;
}

// min(255, d + s) per channel; the top byte of d stays, s's top byte is ignored.
inline uint32_t AddSaturate(uint32_t d, uint32_t s) {
  uint32_t redBlue = (d & kRedBlueMask) + (s & kRedBlueMask);
  uint32_t green = (d & kGreenMask) + (s & kGreenMask);
  redBlue = (redBlue | ChannelsFromCarries(redBlue & kRedBlueCarry)) & kRedBlueMask;
  green = (green | ChannelsFromCarries(green & kGreenCarry)) & kGreenMask;
  return (d & kTopByteMask) | redBlue | green;
}

// max(0, d - s) per channel; the top byte of d stays, s's top byte is ignored.
inline uint32_t SubtractFloor(uint32_t d, uint32_t s) {
  // The guard bit above each channel survives the subtraction unless it borrowed.
  uint32_t redBlue = ((d & kRedBlueMask) | kRedBlueCarry) - (s & kRedBlueMask);
  uint32_t green = ((d & kGreenMask) | kGreenCarry) - (s & kGreenMask);
  redBlue &= ChannelsFromCarries(redBlue & kRedBlueCarry) & kRedBlueMask;
  green &= ChannelsFromCarries(green & kGreenCarry) & kGreenMask;
  return (d & kTopByteMask) | redBlue | green;
}

// (d + s) >> 1 per channel; the top byte of the result is 0.
inline uint32_t Average(uint32_t d, uint32_t s) {
  constexpr uint32_t kHalfMask = 0x007F7F7Fu;
  constexpr uint32_t kLowBits = 0x00010101u;
  return ((d >> 1) & kHalfMask) + ((s >> 1) & kHalfMask) + (d & s & kLowBits);
}
