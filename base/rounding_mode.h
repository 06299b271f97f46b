// rounding_mode.h - the floating-point rounding mode the show's thread runs in.
//
// The renderer switches the thread to round-toward-negative-infinity when it is
// built, and keeps it for the rest of the run; loading runs in the default mode,
// round to nearest. The music library must always run in the default mode (it renders
// other samples otherwise), so every call into it is wrapped in a DefaultRoundingScope.
// The mode is per thread. The arithmetic that depends on it is in math3d/rounding.h.
//
//   UseShowRounding();                 // once, by the renderer
//   { DefaultRoundingScope scope; openmpt_module_read_stereo(...); }
#pragma once

#if defined(__wasm__) || defined(SHOW_ROUND_BY_HAND)
inline constexpr bool kTargetHasRoundingModes = false;
#else
inline constexpr bool kTargetHasRoundingModes = true;
#endif

// Round down from now on (the show), or to nearest (the default).
void UseShowRounding();
void UseDefaultRounding();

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

// On a target without modes: whether the thread is in the show's mode. The number
// type that follows the mode (math3d/mode_real.h) reads it.
extern bool roundingDownByHand;
