// display.h - where the show's 320x240 picture goes: a window, or memory.
//
// The console is made from the program's arguments (WIDTH HEIGHT FORMAT opens a display
// at once); the show then opens 320x240 with one of the four requests unless one is
// open, creates the surface, locks it for its two frame references and presents it
// once per frame. Destroying the console closes the display.
//
//   std::unique_ptr<DisplayConsole> console = CreateWindowDisplay(argc, argv);
//   if (!console->IsOpen()) console->Open(320, 240, kRequestHighColor);
//   uint32_t* frame = console->CreateSurface();   // black; Lock() gives the same address
//   console->Present();
#pragma once

#include <cstdint>
#include <memory>

#include "platform/display_format.h"

class DisplayConsole {
 public:
  DisplayConsole(const DisplayConsole&) = delete;
  DisplayConsole& operator=(const DisplayConsole&) = delete;
  virtual ~DisplayConsole();

  // True while the console holds a working display; false after a failed open.
  bool IsOpen() const { return open_; }

  // Opens a width x height mode in a format number (the four requests, or one of the
  // named formats). An unknown format or no display leaves the console closed.
  bool Open(int width, int height, int32_t format);

  // The 320x240 surface in system memory, zero-filled when first created; it lives
  // as long as the console and keeps its address, open display or not.
  uint32_t* CreateSurface();

  // The surface's first pixel, the same address every time; nullptr before
  // CreateSurface.
  uint32_t* Lock() { return surface_.get(); }

  // Converts the surface to the display's depth and shows it. Nothing happens on a
  // closed console or before CreateSurface.
  void Present();

  DisplayDepth Depth() const { return depth_; }

 protected:
  DisplayConsole() = default;

  // Opens a display from the arguments when they ask for one; called by the
  // implementations' constructors, once they can open.
  void OpenFromArguments(int argc, const char* const* argv);

  // Implementations make the output; the window is output pixels, the picture is
  // scaled into it. `scaled` is false when the size came from the arguments.
  virtual bool OpenOutput(int width, int height, bool scaled) = 0;
  virtual void CloseOutput() = 0;
  // `shown` is the converted picture, kSurfacePixels of 0x00RRGGBB.
  virtual void ShowFrame(const uint32_t* shown) = 0;

 private:
  bool OpenDepth(int width, int height, DisplayDepth depth, bool scaled);

  bool open_ = false;
  DisplayDepth depth_ = DisplayDepth::kTrueColor;
  std::unique_ptr<uint32_t[]> surface_;
  std::unique_ptr<uint32_t[]> shown_;
};

// The window console: the SDL window on the desktop (platform/desktop/display_window.h
// has the details), the page's canvas in a browser.
std::unique_ptr<DisplayConsole> CreateWindowDisplay(int argc, const char* const* argv);

// Windows opened from now on fill the desktop (true) or are kWindowScale windows.
// Fullscreen keeps the picture's aspect with black bars, scales by a whole factor
// where one fits the desktop, and hides the mouse pointer. (In a page the viewer
// chooses fullscreen with the page's own button.)
void SetWindowFullscreen(bool fullscreen);
