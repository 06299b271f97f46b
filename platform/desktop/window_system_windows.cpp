#include <SDL_syswm.h>

#include "platform/desktop/window_system.h"

// Windows reports a lost window as an event SDL turns into a quit: nothing to watch.
void WatchWindowSystem(const char*) {}

uint64_t WindowSystemId(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return 0;
  return uint64_t(reinterpret_cast<uintptr_t>(info.info.win.window));
}
