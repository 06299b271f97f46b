/*
 * Switches the thread between round-down and round-to-nearest. It uses fesetround, or on targets
 * without modes it sets a flag that the mode-aware number type reads.
 */
#include "base/rounding_mode.h"

#include <cfenv>
#include <cmath>

bool roundingDownByHand = false;

namespace {

int CurrentMode() {
  if constexpr (!kTargetHasRoundingModes) return roundingDownByHand ? FE_DOWNWARD : FE_TONEAREST;
  return std::fegetround();
}

void SetMode(int mode) {
  if constexpr (!kTargetHasRoundingModes) {
    roundingDownByHand = mode == FE_DOWNWARD;
    return;
  }
  std::fesetround(mode);
}

}  // namespace

void UseShowRounding() { SetMode(FE_DOWNWARD); }

void UseDefaultRounding() { SetMode(FE_TONEAREST); }

// The mode is saved before switching, so nested scopes restore in reverse order.
DefaultRoundingScope::DefaultRoundingScope() : previousMode_(CurrentMode()) { SetMode(FE_TONEAREST); }

DefaultRoundingScope::~DefaultRoundingScope() { SetMode(previousMode_); }
