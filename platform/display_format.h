// display_format.h - the display's pixel formats and what a console's arguments ask for.
//
// The show asks for a display by number: 1126 high colour, 1127 true colour, 1014 the
// emulated high-colour mode, 1020 grey. Every number or name resolves to one of the
// picture depths the display can show:
//
//   std::optional<DisplayDepth> depth = DepthForFormat(kRequestHighColor);  // kRgb565
//   DisplayArguments wanted = ParseDisplayArguments(argc, argv);  // "640 480 GREY8"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bitmap/frame_size.h"

// The show's surface is the frame: its pixels are drawn straight into this memory.
constexpr int kSurfaceWidth = kFrameWidth;
constexpr int kSurfaceHeight = kFrameHeight;
constexpr int kSurfacePixels = kFramePixels;

// What a person sees on the display; the surface is always 8:8:8.
enum class DisplayDepth {
  kTrueColor,    // 8:8:8, the surface unchanged
  kRgb565,       // 16-bit high colour
  kRgb555,       // 15-bit high colour
  kEmulated256,  // 256 colours (3:3:2) with an ordered dither
  kGrey8,        // 8-bit luminance
};

// Format numbers as the show passes them to Open. The four requests pick the best
// available depth of a kind; the rest name one format.
constexpr int32_t kFormatArgb8888 = 1000;
constexpr int32_t kFormatAbgr8888 = 1001;
constexpr int32_t kFormatRgba8888 = 1002;
constexpr int32_t kFormatBgra8888 = 1003;
constexpr int32_t kFormatRgb888 = 1004;
constexpr int32_t kFormatBgr888 = 1005;
constexpr int32_t kFormatRgb565 = 1006;
constexpr int32_t kFormatBgr565 = 1007;
constexpr int32_t kFormatRgb555 = 1008;
constexpr int32_t kFormatBgr555 = 1009;
constexpr int32_t kFormatFakeMode = 1014;  // "FAKEMODE2A"
constexpr int32_t kFormatGrey8 = 1020;     // "GREY8"
constexpr int32_t kRequestHighColor = 1126;
constexpr int32_t kRequestTrueColor = 1127;

// A known format number, or nothing.
std::optional<DisplayDepth> DepthForFormat(int32_t format);

// A format argument: a number, a name such as "RGB565" (any letter case), or one of
// "DIRECT" (true colour), "INDEXED" (256 colours), "FAKEMODE" (the emulated mode).
std::optional<DisplayDepth> DepthForFormatArgument(std::string_view argument);

struct DisplayMode {
  int width = 0;
  int height = 0;
  DisplayDepth depth = DisplayDepth::kTrueColor;
};

// WIDTH HEIGHT FORMAT from the program's arguments. Arguments equal to "nosound" (any
// letter case) belong to the music player and are passed over, so "nosound 640 480
// RGB565" asks for a display too. Fewer than three make no mode; any after the third
// are not used and are kept in `ignored`, so both can be reported.
constexpr int kLargestDisplaySide = 8192;  // WIDTH and HEIGHT run from 1 to this
struct DisplayArguments {
  bool given = false;               // there was at least one
  std::optional<DisplayMode> mode;  // empty when they do not make a mode
  std::string text;                 // the first three (or fewer) as written, for messages
  std::string ignored;              // those after the third
};
DisplayArguments ParseDisplayArguments(int argc, const char* const* argv);

// "nosound" in any letter case: the argument that turns the music player's sound off.
bool IsSoundOffArgument(std::string_view argument);
