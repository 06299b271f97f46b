#include "platform/desktop/window_system.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

namespace {

constexpr int kDisplayLostStatus = 255;

// The X server gone, or the window killed by another client: Xlib's own handler
// prints "XIO: fatal IO error" and exits 1 from inside the event pump. The show ends
// with a line of its own and its failure status instead. Nothing here may return or
// touch X again; the sound thread may still be running, so no exit handlers run.
int LoseDisplay(Display*) {
  std::fflush(stdout);
  static constexpr char kLine[] = "display: the connection to the X server was lost\n";
  ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
  (void)written;
  _exit(kDisplayLostStatus);
}

// Any refused request on our window (destroyed by another client, a drawable gone
// bad): Xlib's own handler prints "BadDrawable ... X_ShmPutImage" and exits 1. Such an
// error ends the show too, with its own line and its failure status. Xlib allows no
// request from here; the error's text comes from Xlib's tables, not the server.
int RefuseRequest(Display* display, XErrorEvent* error) {
  std::fflush(stdout);
  char text[160] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "display: the X server refused a request on the window (%s, request %d); the show ends\n",
               text, int(error->request_code));
  std::fflush(stderr);
  _exit(kDisplayLostStatus);
}

}  // namespace

void WatchWindowSystem(const char* videoDriver) {
  if (std::string_view(videoDriver) != "x11") return;
  // SDL's own handler replaced here only passes errors on to Xlib's, which exits;
  // SDL sets its own around the requests it expects to fail and puts this back.
  XSetIOErrorHandler(&LoseDisplay);
  XSetErrorHandler(&RefuseRequest);
}

uint64_t WindowSystemId(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}
