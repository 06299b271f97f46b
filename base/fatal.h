// fatal.h - the one way the show gives up.
//
// Every fatal condition writes its message to standard output, ends the line
// (newline and flush) and exits with status 255. Messages are the show's own texts,
// usually starting with a blank (" could not init ims. ").
//
//   Fatal("[" + path + "]: file not found.");
//
// Tests and fuzzers install a handler that records the message and unwinds (throws)
// instead of exiting; the handler must not return.
#pragma once

#include <string_view>

using FatalHandler = void (*)(std::string_view message);

[[noreturn]] void Fatal(std::string_view message);

// Ends the process with status 255 without a message (some lookups fail silently).
[[noreturn]] void FatalSilent();

// Replaces the handler; nullptr restores print-and-exit. Returns the previous one.
FatalHandler SetFatalHandler(FatalHandler handler);
