// window_system.h - what the window needs from the system under SDL: the X server's
// errors on Linux, the window's id for screenshots.
//
//   WatchWindowSystem(SDL_GetCurrentVideoDriver());   // once the video driver is up
//   uint64_t id = WindowSystemId(window);
#pragma once

#include <SDL.h>

#include <cstdint>

// Ends the show with a line of its own and the failure status when the window
// system's connection is lost or it refuses a request on the window, where the
// system's library would exit with its own words; nothing where that cannot happen.
void WatchWindowSystem(const char* videoDriver);

// The window system's id of the window (an X11 window id, a Windows HWND), 0 when it
// has none.
uint64_t WindowSystemId(SDL_Window* window);
