#include "platform/desktop/display_window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/rounding_mode.h"
#include "platform/desktop/window_system.h"

namespace {

// SDL opens these without any screen behind them when X and Wayland are missing.
bool IsInvisibleDriver(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

bool UserChoseDriver() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  return chosen && *chosen;
}

bool fullscreenWindows = false;

class WindowDisplay final : public DisplayConsole {
 public:
  WindowDisplay(int argc, const char* const* argv) { OpenFromArguments(argc, argv); }
  ~WindowDisplay() override {
    if (IsOpen()) {
      CloseOutput();
    }
  }

  uint64_t NativeId() const {
    return window_ ? WindowSystemId(window_) : 0;
  }

 protected:
  bool OpenOutput(int width, int height, bool scaled) override {
    DefaultRoundingScope rounding;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "display: no display available (%s)\n", SDL_GetError());
      return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || (IsInvisibleDriver(driver) && !UserChoseDriver())) {
      std::fprintf(stderr, "display: no display available\n");
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      return false;
    }
    WatchWindowSystem(driver);
    int scale = scaled ? kWindowScale : 1;
    if (!CreateWindow(width * scale, height * scale)) {
      std::fprintf(stderr, "display: cannot open a %dx%d window (%s)\n", width * scale, height * scale,
                   SDL_GetError());
      DestroyWindow();
      return false;
    }
    return true;
  }

  void CloseOutput() override {
    DefaultRoundingScope rounding;
    DestroyWindow();
  }

  void ShowFrame(const uint32_t* shown) override {
    DefaultRoundingScope rounding;
    SDL_UpdateTexture(texture_, nullptr, shown, kSurfaceWidth * sizeof(uint32_t));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    // Keeps the window answering its window manager even when nobody asks for keys.
    SDL_PumpEvents();
  }

 private:
  bool CreateWindow(int width, int height) {
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_DisplayMode desktop;
    if (fullscreenWindows && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
      // The desktop's own size and place as well: without a window manager to carry
      // out the fullscreen request, the window covers the screen all the same.
      flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
      x = y = 0;
      width = desktop.w;
      height = desktop.h;
    }
    window_ = SDL_CreateWindow(kWindowTitle, x, y, width, height, flags);
    if (!window_) {
      return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      return false;
    }
    // Letterboxes the picture so it keeps its aspect in any window size.
    SDL_RenderSetLogicalSize(renderer_, kSurfaceWidth, kSurfaceHeight);
    if (fullscreenWindows) {
      // Sharp pixels where the desktop holds the picture at least once; a smaller
      // screen still gets the whole picture, scaled down.
      int outputWidth = 0, outputHeight = 0;
      SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
      SDL_RenderSetIntegerScale(renderer_, outputWidth >= kSurfaceWidth && outputHeight >= kSurfaceHeight
                                               ? SDL_TRUE
                                               : SDL_FALSE);
      SDL_ShowCursor(SDL_DISABLE);
      hidPointer_ = true;
    }
    // XRGB: the converted picture's top byte is never read as alpha.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kSurfaceWidth,
                                 kSurfaceHeight);
    if (!texture_) {
      return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    return true;
  }

  void DestroyWindow() {
    if (hidPointer_) SDL_ShowCursor(SDL_ENABLE);
    hidPointer_ = false;
    if (texture_) {
      SDL_DestroyTexture(texture_);
    }
    if (renderer_) {
      SDL_DestroyRenderer(renderer_);
    }
    if (window_) {
      SDL_DestroyWindow(window_);
    }
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool hidPointer_ = false;
};

}  // namespace

std::unique_ptr<DisplayConsole> CreateWindowDisplay(int argc, const char* const* argv) {
  return std::make_unique<WindowDisplay>(argc, argv);
}

bool WindowKeyWaiting() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    return false;
  }
  DefaultRoundingScope rounding;
  SDL_PumpEvents();
  // Closing the only window also queues SDL_QUIT.
  if (SDL_HasEvent(SDL_KEYDOWN) || SDL_HasEvent(SDL_QUIT)) {
    return true;
  }
  // Nobody else reads the queue: drop what piled up so it never fills and loses a key.
  SDL_FlushEvents(SDL_WINDOWEVENT, SDL_MOUSEWHEEL);
  SDL_FlushEvents(SDL_FINGERDOWN, SDL_DROPCOMPLETE);
  return false;
}

void SetWindowFullscreen(bool fullscreen) { fullscreenWindows = fullscreen; }

void DiscardWindowKeys() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  DefaultRoundingScope rounding;
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_KEYMAPCHANGED);
}

uint64_t NativeWindowId(const DisplayConsole& display) {
  const auto* window = dynamic_cast<const WindowDisplay*>(&display);
  return window ? window->NativeId() : 0;
}
