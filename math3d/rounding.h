// rounding.h - the floating-point rounding mode the show runs in.
//
// The renderer switches the thread to round-toward-negative-infinity when it is
// built, and keeps it for the rest of the run: its floors and ceilings, and the zoom
// feedback's row step (32767, not 32768), depend on it. The music library must
// always run in the default mode, so calls into it are wrapped in a
// DefaultRoundingScope. The mode is per thread. Some targets (WebAssembly) have no
// modes at all: a result whose rounding direction shows in the picture is rounded
// down explicitly, so it is the same on every target.
//
//   UseShowRounding();                 // once, by the renderer
//   { DefaultRoundingScope scope; openmpt_module_read_stereo(...); }
//   double step = ProductRoundedDown(120.0, 1.0 / 240);   // just below 0.5, in any mode
#pragma once

void UseShowRounding();

// a * b rounded toward negative infinity, whatever the current mode.
double ProductRoundedDown(double a, double b);
// `value` as a float, rounded toward negative infinity whatever the current mode.
float FloatRoundedDown(double value);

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
