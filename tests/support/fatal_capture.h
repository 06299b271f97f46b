// fatal_capture.h - lets a test see what a fatal condition would have printed.
//
//   FatalCapture capture;                       // installs a throwing handler
//   EXPECT_EQ(capture.MessageOf([] { Bitmap b("missing.pcx"); }), "[missing.pcx]: file not found.");
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/fatal.h"

struct FatalError {
  std::string message;
};

class FatalCapture {
 public:
  FatalCapture() : previous_(SetFatalHandler(&Throw)) {}
  ~FatalCapture() { SetFatalHandler(previous_); }
  FatalCapture(const FatalCapture&) = delete;
  FatalCapture& operator=(const FatalCapture&) = delete;

  // The message of the fatal condition that `action` runs into, or "(no failure)".
  static std::string MessageOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const FatalError& error) {
      return error.message;
    }
    return "(no failure)";
  }

 private:
  static void Throw(std::string_view message) { throw FatalError{std::string(message)}; }
  FatalHandler previous_;
};
