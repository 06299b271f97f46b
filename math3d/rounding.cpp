#include "math3d/rounding.h"

#include <cfenv>

void UseShowRounding() { std::fesetround(FE_DOWNWARD); }

DefaultRoundingScope::DefaultRoundingScope() : previousMode_(std::fegetround()) {
  std::fesetround(FE_TONEAREST);
}

DefaultRoundingScope::~DefaultRoundingScope() { std::fesetround(previousMode_); }
