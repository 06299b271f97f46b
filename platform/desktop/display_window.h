// display_window.h - the console as an SDL window (made by CreateWindowDisplay).
//
// A 320x240 mode is shown kWindowScale times larger, nearest-neighbour and keeping its
// aspect when the window is resized, with vsync; a size from the arguments is the
// window's own size. Without X or Wayland the open fails: SDL's invisible fallback
// drivers count as no display unless SDL_VIDEODRIVER asked for them.
//
//   uint64_t id = NativeWindowId(*console);   // for screenshots by window id
#pragma once

#include <cstdint>

#include "platform/display.h"

constexpr int kWindowScale = 3;

constexpr const char* kWindowTitle = "glion";

// A key press or a close request waits in the window's events (nothing is taken
// from them); false when no window is open.
bool WindowKeyWaiting();
// Drops the key presses queued in the window; a close request stays.
void DiscardWindowKeys();

// The X11 window id of an open window console, 0 otherwise.
uint64_t NativeWindowId(const DisplayConsole& display);
