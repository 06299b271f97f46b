#include "math3d/rounding.h"

#include <cfenv>
#include <cmath>

void UseShowRounding() { std::fesetround(FE_DOWNWARD); }

DefaultRoundingScope::DefaultRoundingScope() : previousMode_(std::fegetround()) {
  std::fesetround(FE_TONEAREST);
}

DefaultRoundingScope::~DefaultRoundingScope() { std::fesetround(previousMode_); }

double ProductRoundedDown(double a, double b) {
  const double product = a * b;
  // The product's rounding error, exact as a fused multiply-add: below zero when the
  // product was rounded up.
  const double error = std::fma(a, b, -product);
  return error < 0.0 ? std::nextafter(product, -HUGE_VAL) : product;
}

float FloatRoundedDown(double value) {
  const float nearest = static_cast<float>(value);
  return double(nearest) > value ? std::nextafter(nearest, -HUGE_VALF) : nearest;
}
