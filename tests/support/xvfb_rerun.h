// xvfb_rerun.h - runs some of this test program's own tests again inside a fresh X server.
//
// Tests that need a real display come in pairs: an outer test starts this same program
// under xvfb-run with a marker variable set and a filter naming the inner suite, and
// the inner suite (named RunInside..., which CTest does not list) skips unless it finds
// the marker.
//
//   TEST(Window, DrawsInXvfb) {
//     if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "needs xvfb-run";
//     const XvfbRun run = RerunInsideXvfb("SHOW_WINDOW_XVFB_INNER", "RunInsideXvfbWindow.*");
//     EXPECT_EQ(run.status, 0) << run.output;
//     EXPECT_FALSE(run.Skipped()) << run.output;
//   }
//   TEST(RunInsideXvfbWindow, Draws) { if (!InsideXvfb("SHOW_WINDOW_XVFB_INNER")) GTEST_SKIP(); ... }
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline bool HaveProgram(const char* name) {
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

inline bool InsideXvfb(const char* marker) { return std::getenv(marker) != nullptr; }

struct XvfbRun {
  int status = -1;     // as pclose returns it: 0 when every inner test passed
  std::string output;  // the inner run's standard output and error
  bool Skipped() const { return output.find("[  SKIPPED ]") != std::string::npos; }
};

// This program again under xvfb-run, with `marker`=1 in its environment and only the
// tests `filter` names. Without -noreset the server restarts whenever its last client
// leaves, and the next window opened in that moment finds no display.
inline XvfbRun RerunInsideXvfb(const char* marker, const char* filter) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' env ") + marker +
                              "=1 '" + self + "' --gtest_filter=" + filter + " 2>&1";
  XvfbRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    run.output = "could not start: " + command;
    return run;
  }
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  run.status = pclose(pipe);
  return run;
}
