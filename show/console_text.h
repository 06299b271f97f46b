// console_text.h - the show's own lines on standard output, each piece flushed at
// once so that loading progress appears while it happens, also through a pipe.
//
//   Write(" loading gfx ");  ...  Write(".");  ...  WriteLine(" done.");
#pragma once

#include <cstdio>

inline void Write(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

inline void EndLine() {
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

inline void WriteLine(const char* text) {
  Write(text);
  EndLine();
}
