// The rounding mode on Windows: the SSE and x87 control words set directly. mingw's
// fesetround does the same but asks the processor which units it has (cpuid) on every
// call, which a virtual machine traps; the show switches the mode around every call
// into the music library.
#include <xmmintrin.h>

#include <cstdint>

#include "base/rounding_mode.h"

bool roundingDownByHand = false;

namespace {

enum class Mode { kNearest, kDown };

// The rounding-control fields: MXCSR bits 13-14, the x87 control word's bits 10-11.
// 00 rounds to nearest, 01 down.
constexpr unsigned kSseRoundingMask = 3u << 13;
constexpr unsigned kSseRoundDown = 1u << 13;
constexpr uint16_t kX87RoundingMask = 3u << 10;
constexpr uint16_t kX87RoundDown = 1u << 10;

Mode CurrentMode() { return (_mm_getcsr() & kSseRoundingMask) == kSseRoundDown ? Mode::kDown : Mode::kNearest; }

void SetMode(Mode mode) {
  const bool down = mode == Mode::kDown;
  _mm_setcsr((_mm_getcsr() & ~kSseRoundingMask) | (down ? kSseRoundDown : 0u));
  // long double and a few library routines still compute on the x87 unit.
  uint16_t control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control = uint16_t((control & ~kX87RoundingMask) | (down ? kX87RoundDown : 0u));
  __asm__ volatile("fldcw %0" : : "m"(control));
}

}  // namespace

void UseShowRounding() { SetMode(Mode::kDown); }

void UseDefaultRounding() { SetMode(Mode::kNearest); }

DefaultRoundingScope::DefaultRoundingScope() : previousMode_(int(CurrentMode())) { SetMode(Mode::kNearest); }

DefaultRoundingScope::~DefaultRoundingScope() { SetMode(Mode(previousMode_)); }
