#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <cstdio>
#include <initializer_list>

#include "base/standard_output.h"

namespace {

bool outputWasClosed = false;
// A stream without a handle behind it (a program started with them closed, or a
// window program's streams).
constexpr intptr_t kNoHandle = -1;
constexpr intptr_t kNoConsoleHandle = -2;

bool Closed(int fd) {
  const intptr_t handle = _get_osfhandle(fd);
  return handle == kNoHandle || handle == kNoConsoleHandle;
}

}  // namespace

void GuardStandardStreams() {
  for (int fd : {_fileno(stdin), _fileno(stdout), _fileno(stderr)}) {
    if (!Closed(fd)) continue;
    const int sink = _open("NUL", fd == 0 ? _O_RDONLY : _O_WRONLY);
    if (sink < 0) continue;
    if (sink != fd) {
      _dup2(sink, fd);
      _close(sink);
    }
    if (fd == 1) outputWasClosed = true;
  }
}

bool StandardOutputWritten() {
  const bool flushed = std::fflush(stdout) == 0;
  return flushed && !std::ferror(stdout) && !outputWasClosed;
}
