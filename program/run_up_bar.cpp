/*
 * Shows run-up progress as a bar: at most once every 100 ms it saves the surface, blanks it, draws
 * an outlined bar filled to the fraction, presents, then restores the saved pixels for the run-up.
 */
#include "program/run_up_bar.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/display.h"
#include "show/frame.h"

namespace {

constexpr auto kRefreshInterval = std::chrono::milliseconds(100);

constexpr int kBarLeft = 60;
constexpr int kBarWidth = kFrameWidth - 2 * kBarLeft;
constexpr int kBarTop = 116;
constexpr int kBarHeight = 8;
constexpr uint32_t kFrameColour = 0x606060;
constexpr uint32_t kDoneColour = 0xC0C0C0;

// The surface as the run-up left it, while the bar is on show.
std::array<uint32_t, kFramePixels> keptSurface;

void FillRectangle(uint32_t* pixels, int left, int top, int width, int height, uint32_t colour) {
  for (int y = top; y < top + height; ++y) std::fill_n(pixels + y * kFrameWidth + left, width, colour);
}

}  // namespace

void RunUpBar::Show(DisplayConsole& console, double fraction) {
  const auto now = std::chrono::steady_clock::now();
  if (now - shown_ < kRefreshInterval) return;
  shown_ = now;
  uint32_t* surface = console.Lock();
  // If the lock fails this refresh is skipped, and because shown_ is already set the next try
  // waits a full interval.
  if (!surface) return;
  std::copy_n(surface, kFramePixels, keptSurface.begin());
  std::fill_n(surface, kFramePixels, 0);
  // A one-pixel outline and, inside it, the share done.
  FillRectangle(surface, kBarLeft - 2, kBarTop - 2, kBarWidth + 4, kBarHeight + 4, kFrameColour);
  FillRectangle(surface, kBarLeft - 1, kBarTop - 1, kBarWidth + 2, kBarHeight + 2, 0);
  // With a 320-pixel frame the bar is 200 wide, so a fraction of 0.5 fills 100 pixels; values
  // outside 0 to 1 are clamped first.
  const int done = int(std::clamp(fraction, 0.0, 1.0) * kBarWidth);
  FillRectangle(surface, kBarLeft, kBarTop, done, kBarHeight, kDoneColour);
  console.Present();
  std::copy_n(keptSurface.begin(), kFramePixels, surface);
}
