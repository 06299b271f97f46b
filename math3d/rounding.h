// rounding.h - the floating-point rounding mode the show runs in.
//
// The renderer switches the thread to round-toward-negative-infinity when it is
// built, and keeps it for the rest of the run: its floors and ceilings, and the zoom
// feedback's row step (32767, not 32768), depend on it. The music library must
// always run in the default mode, so calls into it are wrapped in a
// DefaultRoundingScope. The mode is per thread.
//
//   UseShowRounding();                 // once, by the renderer
//   { DefaultRoundingScope scope; openmpt_module_read_stereo(...); }
#pragma once

void UseShowRounding();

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
