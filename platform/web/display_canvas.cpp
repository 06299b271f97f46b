// The console as the page's canvas. The page owns the canvas and its scaling
// (nearest-neighbour, aspect kept, fullscreen on request); the console hands it each
// converted frame as RGBA bytes for putImageData. Without a page (under node) there
// is no canvas, and every open fails as on a machine without a display.
#include <emscripten.h>

#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/display_format.h"

namespace {

// The page's host object answers; it may be missing altogether.
EM_JS(int, WebCanvasOpen, (int width, int height), {
  const host = Module["showHost"];
  return host && host.openCanvas && host.openCanvas(width, height) ? 1 : 0;
});

EM_JS(void, WebCanvasShow, (const uint8_t* rgba, int width, int height), {
  Module["showHost"].showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

constexpr uint32_t kOpaque = 0xFF000000u;

class CanvasDisplay final : public DisplayConsole {
 public:
  CanvasDisplay(int argc, const char* const* argv) { OpenFromArguments(argc, argv); }
  ~CanvasDisplay() override = default;

 protected:
  // The canvas always shows the 320x240 picture; the page scales it to its box.
  bool OpenOutput(int, int, bool) override {
    if (!WebCanvasOpen(kSurfaceWidth, kSurfaceHeight)) return false;
    rgba_.assign(kSurfacePixels, 0);
    return true;
  }

  void CloseOutput() override {}

  // ImageData is R, G, B, A in memory: on a little-endian target that is the word
  // 0xAABBGGRR.
  void ShowFrame(const uint32_t* shown) override {
    uint32_t* out = rgba_.data();
    for (int i = 0; i < kSurfacePixels; ++i) {
      const uint32_t p = shown[i];
      out[i] = kOpaque | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
    WebCanvasShow(reinterpret_cast<const uint8_t*>(out), kSurfaceWidth, kSurfaceHeight);
  }

 private:
  std::vector<uint32_t> rgba_;
};

}  // namespace

std::unique_ptr<DisplayConsole> CreateWindowDisplay(int argc, const char* const* argv) {
  return std::make_unique<CanvasDisplay>(argc, argv);
}

void SetWindowFullscreen(bool) {}
