/*
 * Exercises TerminalKeyWaiting, TerminalReadKey and RestoreTerminal against a pseudo-terminal and
 * against a pipe. The fixture opens a pty pair: tests write keystrokes on the master, and the
 * functions under test work on the terminal side. LineModeAndEcho reads the terminal's modes to
 * show whether raw mode is on or has been restored. Death tests fork a child that changes modes
 * and then dies by Fatal or by a signal. Because termios settings belong to the shared device, the
 * parent can then see whether they came back.
 */
#include "platform/console_input.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string_view>

#include "base/fatal.h"
#include "platform/desktop/console_terminal.h"

namespace {

void Send(int fd, std::string_view bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// A zero or negative poll result (timeout or error) counts as not readable, as does a wakeup
// without POLLIN.
bool Readable(int fd, int milliseconds) {
  pollfd ready{fd, POLLIN, 0};
  return poll(&ready, 1, milliseconds) > 0 && (ready.revents & POLLIN);
}

// Only true when both canonical mode and echo are on; a failed tcgetattr also gives false.
bool LineModeAndEcho(int fd) {
  termios modes;
  return tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) && (modes.c_lflag & ECHO);
}

// A pseudo-terminal stands in for the user's terminal: what the test writes to the
// master side is what the user types, and echo would come back on it.
class TerminalInput : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &terminal_, nullptr, nullptr, nullptr), 0);
    // A fresh pty starts in line mode with echo, and that is the baseline later checks expect to
    // get back.
    ASSERT_TRUE(LineModeAndEcho(terminal_));
  }
  void TearDown() override {
    // Runs in every teardown, so a test that changed the modes leaves none changed for the next.
    RestoreTerminal();
    close(master_);
    close(terminal_);
  }

  int master_ = -1;
  int terminal_ = -1;
};

TEST_F(TerminalInput, KeyArrivesWithoutEnterOrEchoAndWaitsUntilRead) {
  EXPECT_FALSE(TerminalKeyWaiting(terminal_));
  Send(master_, "7");
  EXPECT_TRUE(TerminalKeyWaiting(terminal_));
  // Asking twice gives true both times: checking for a key must not consume it.
  EXPECT_TRUE(TerminalKeyWaiting(terminal_));
  EXPECT_EQ(TerminalReadKey(terminal_), '7');
  EXPECT_FALSE(TerminalKeyWaiting(terminal_));
  // With echo off, nothing typed comes back to the master within 50 ms.
  EXPECT_FALSE(Readable(master_, 50)) << "the key was echoed";

  RestoreTerminal();
  EXPECT_TRUE(LineModeAndEcho(terminal_));
}

TEST_F(TerminalInput, EscapeSequenceIsOneKeyReadAsZero) {
  Send(master_, "\x1b[A");
  // The three bytes ESC [ A are read as a single key with value 0.
  EXPECT_EQ(TerminalReadKey(terminal_), 0);
  // Nothing of the arrow is left over to end the show at its first key test.
  EXPECT_FALSE(TerminalKeyWaiting(terminal_));

  Send(master_, "\x1b");
  // A lone escape with nothing after it is returned as 0x1B itself.
  EXPECT_EQ(TerminalReadKey(terminal_), 0x1B);
  Send(master_, "\xc3\xa4");
  // This two-byte input reads as its first byte, and no key waits afterwards, so the second byte
  // is not left behind.
  EXPECT_EQ(TerminalReadKey(terminal_), 0xC3);
  EXPECT_FALSE(TerminalKeyWaiting(terminal_));
}

// The child's key check switches modes; Fatal must then end it with status 255 and the modes must
// be back in line mode with echo.
TEST_F(TerminalInput, ModesComeBackOnExit255) {
  EXPECT_EXIT(
      {
        TerminalKeyWaiting(terminal_);
        if (LineModeAndEcho(terminal_)) {
          // Exit 1 means the modes never left line mode, which would make the restore check prove
          // nothing.
          std::_Exit(1);
        }
        Fatal(" playing failed.");
      },
      testing::ExitedWithCode(255), "");
  EXPECT_TRUE(LineModeAndEcho(terminal_));
}

TEST_F(TerminalInput, ModesComeBackWhenInterrupted) {
  // For each signal, the child reads one key to enter raw mode and then raises the signal. It must
  // still die by that signal, and the terminal must still come back restored.
  for (int signal : {SIGINT, SIGTERM}) {
    EXPECT_EXIT(
        {
          if (write(master_, "k", 1) != 1 || TerminalReadKey(terminal_) != 'k') {
            // Exit 2 marks a failed write or a wrong key before the signal part begins.
            std::_Exit(2);
          }
          if (LineModeAndEcho(terminal_)) {
            std::_Exit(1);
          }
          std::raise(signal);
        },
        testing::KilledBySignal(signal), "");
    EXPECT_TRUE(LineModeAndEcho(terminal_)) << "signal " << signal;
  }
}

TEST(PipedInput, ReadsBytesAsTheyComeAndEndsWithNoKey) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // A pipe gets raw bytes, with a lone escape at the end.
  Send(ends[1], "3\x1b");
  // A pipe is no terminal: the show's key test never looks at it.
  EXPECT_FALSE(TerminalKeyWaiting(ends[0]));
  EXPECT_EQ(TerminalReadKey(ends[0]), '3');
  // From a pipe, the escape is returned as 0x1B and not taken as the start of a sequence.
  EXPECT_EQ(TerminalReadKey(ends[0]), 0x1B);
  close(ends[1]);
  // Once the write end is closed and drained, reading gives kNoKey.
  EXPECT_EQ(TerminalReadKey(ends[0]), kNoKey);
  close(ends[0]);
}

}  // namespace
