// Keys from the page: a key press on the page while the show runs. There is no
// terminal to read a single key from, so the video-mode prompt gets no key and takes
// its default.
#include "platform/console_input.h"

#include <emscripten.h>

namespace {

EM_JS(int, WebKeyWaiting, (), {
  const host = Module["showHost"];
  return host && host.keyWaiting && host.keyWaiting() ? 1 : 0;
});

}  // namespace

bool KeyWaiting() { return WebKeyWaiting() != 0; }

int ReadKey() { return kNoKey; }

// The page counts only keys pressed while the show plays.
void DiscardWaitingKeys() {}

// No terminal echoes anything on the page.
void HideTypedKeys() {}
