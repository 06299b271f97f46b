// Keys typed before the show begins (during loading, an Enter after a prompt) do not
// end it; a key pressed during the show, or during the run-up to a later start, does,
// at once and with exit status 0. The
// show runs on a pseudo-terminal, as from a shell, with an invisible window.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "show_data.h"

namespace {

using Clock = std::chrono::steady_clock;

// Everything the child has written so far, waiting up to `timeout` for `until`.
bool ReadUntil(int master, std::string& output, const std::string& until, std::chrono::milliseconds timeout) {
  const Clock::time_point end = Clock::now() + timeout;
  while (output.find(until) == std::string::npos) {
    if (Clock::now() >= end) return false;
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    char buffer[256];
    const ssize_t count = read(master, buffer, sizeof buffer);
    if (count <= 0) return false;
    output.append(buffer, size_t(count));
  }
  return true;
}

// The child's exit status, or -1 if it has not ended within `timeout`.
int WaitForExit(pid_t child, std::chrono::milliseconds timeout) {
  const Clock::time_point end = Clock::now() + timeout;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() >= end) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// In the forked child: runs the show with an invisible window on the generated data,
// the given arguments after those.
[[noreturn]] void ExecShow(std::vector<const char*> arguments) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::string program = std::string(SHOW_BIN_DIR) + "/show";
  const std::string data = GeneratedData().string();
  arguments.insert(arguments.begin(), {program.c_str(), "--data", data.c_str()});
  arguments.push_back(nullptr);
  execv(program.c_str(), const_cast<char* const*>(arguments.data()));
  _exit(127);
}

TEST(TypeAhead, KeysBeforeTheShowAreDroppedAndAKeyDuringItEndsIt) {
  int master = -1;
  // The keys are typed before the program even starts: they wait in the terminal.
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Hold on until the parent has typed ahead.
    char go = 0;
    if (read(STDIN_FILENO, &go, 1) != 1) _exit(127);
    ExecShow({"nosound"});
  }
  ASSERT_EQ(write(master, "g", 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(write(master, "x\r", 2), 2);  // a key and an Enter, typed while it loads

  std::string output;
  // More keys while it loads: they must not show among the loading lines either.
  const bool loading = ReadUntil(master, output, " loading meshes", std::chrono::seconds(60));
  if (!loading) kill(child, SIGKILL);
  ASSERT_TRUE(loading) << output;
  ASSERT_EQ(write(master, "y\r", 2), 2);
  const bool started = ReadUntil(master, output, " loading player & module  done.", std::chrono::seconds(60));
  if (!started) kill(child, SIGKILL);
  ASSERT_TRUE(started) << output;
  // The show's first frames go by; the early keys must not have ended it.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const int early = WaitForExit(child, std::chrono::milliseconds(0));
  if (early != -1) {
    close(master);
    FAIL() << "the show ended on a key typed before it began (status " << early << ")\n" << output;
  }
  ASSERT_EQ(write(master, "q", 1), 1);
  const int status = WaitForExit(child, std::chrono::seconds(10));
  if (status == -1) kill(child, SIGKILL), waitpid(child, nullptr, 0);
  close(master);
  EXPECT_EQ(status, 0) << output;
  // An echoed key would stand on a line of its own: "y" and the Enter's new line.
  EXPECT_EQ(output.find("y\r\n", output.find(" loading meshes")), std::string::npos) << output;
}

// The run-up to a later start looks at keys and signals between its slices: either
// ends the program at once instead of the show starting. A key ends it as it ends
// the show, with status 0; SIGTERM ends it by the signal, once the terminal (in key
// mode since loading) has its modes back.
TEST(TypeAhead, AKeyOrSigtermDuringTheRunUpEndsIt) {
  struct Case {
    const char* name;
    bool signal;
    int status;
  } cases[] = {{"a key", false, 0}, {"SIGTERM", true, 128 + SIGTERM}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) ExecShow({"--start", "43:0", "nosound"});
    std::string output;
    const bool loaded = ReadUntil(master, output, " loading player & module  done.", std::chrono::seconds(60));
    if (!loaded) kill(child, SIGKILL);
    ASSERT_TRUE(loaded) << output;
    // Past the window's opening, into the run-up (about a second of work to 43:0).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (c.signal) {
      kill(child, SIGTERM);
    } else {
      ASSERT_EQ(write(master, "q", 1), 1);
    }
    const Clock::time_point asked = Clock::now();
    // Left alone, the show would play on for minutes; the bound only guards a hang.
    const int status = WaitForExit(child, std::chrono::seconds(10));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked);
    if (status == -1) kill(child, SIGKILL), waitpid(child, nullptr, 0);
    close(master);
    EXPECT_EQ(status, c.status) << output;
    RecordProperty(std::string(c.signal ? "sigterm" : "key") + "_to_exit_ms", int(took.count()));
  }
}

}  // namespace
