/*
 * Ends the process with status 255 after an optional installed handler runs. A handler that
 * returns falls through to the print and exit.
 */
#include "base/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kFatalExitStatus = 255;

FatalHandler fatalHandler = nullptr;

}  // namespace

FatalHandler SetFatalHandler(FatalHandler handler) {
  FatalHandler previous = fatalHandler;
  fatalHandler = handler;
  return previous;
}

void Fatal(std::string_view message) {
  if (fatalHandler) {
    fatalHandler(message);
  }
  std::fwrite(message.data(), 1, message.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::exit(kFatalExitStatus);
}

void FatalSilent() {
  if (fatalHandler) {
    // The handler receives an empty message here.
    fatalHandler({});
  }
  std::fflush(stdout);
  std::exit(kFatalExitStatus);
}
