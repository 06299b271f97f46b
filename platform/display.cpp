/*
 * Holds the show's surface and a separate converted buffer, and drives an implementation's output
 * through OpenOutput, CloseOutput and ShowFrame. Open and OpenFromArguments both end in OpenDepth,
 * which closes any current output first. Present converts the surface into the shown buffer at the
 * current depth and passes that buffer to ShowFrame.
 */
#include "platform/display.h"

#include <cstdio>

#include "platform/display_convert.h"

DisplayConsole::~DisplayConsole() = default;

bool DisplayConsole::Open(int width, int height, int32_t format) {
  std::optional<DisplayDepth> depth = DepthForFormat(format);
  if (!depth) {
    std::fprintf(stderr, "display: unknown format %d\n", static_cast<int>(format));
    // An unknown format still closes an open display, so IsOpen is false after any failed Open.
    if (open_) {
      CloseOutput();
      open_ = false;
    }
    return false;
  }
  return OpenDepth(width, height, *depth, true);
}

bool DisplayConsole::OpenDepth(int width, int height, DisplayDepth depth, bool scaled) {
  if (open_) {
    CloseOutput();
    open_ = false;
  }
  // The old output is already closed above, so a failed open leaves the console closed; shown_
  // survives for the next open.
  if (width < 1 || height < 1 || !OpenOutput(width, height, scaled)) {
    return false;
  }
  if (!shown_) {
    shown_ = std::make_unique<uint32_t[]>(kSurfacePixels);
  }
  depth_ = depth;
  open_ = true;
  return true;
}

void DisplayConsole::OpenFromArguments(int argc, const char* const* argv) {
  DisplayArguments wanted = ParseDisplayArguments(argc, argv);
  if (!wanted.given) {
    return;
  }
  if (!wanted.ignored.empty()) {
    std::fprintf(stderr, "display: \"%s\" not understood, ignored\n", wanted.ignored.c_str());
  }
  if (!wanted.mode) {
    std::fprintf(stderr, "display: \"%s\" is not WIDTH HEIGHT FORMAT (WIDTH and HEIGHT from 1 to %d)\n",
                 wanted.text.c_str(), kLargestDisplaySide);
    return;
  }
  OpenDepth(wanted.mode->width, wanted.mode->height, wanted.mode->depth, false);
}

uint32_t* DisplayConsole::CreateSurface() {
  if (!surface_) {
    surface_ = std::make_unique<uint32_t[]>(kSurfacePixels);  // value-initialised: black
  }
  return surface_.get();
}

void DisplayConsole::Present() {
  if (!open_ || !surface_) {
    return;
  }
  ConvertFrame(surface_.get(), shown_.get(), depth_);
  ShowFrame(shown_.get());
}
