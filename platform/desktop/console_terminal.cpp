#include "platform/desktop/console_terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "platform/console_input.h"

namespace {

constexpr unsigned char kEscape = 0x1B;
// A terminal sends an escape sequence in one go; a person cannot follow ESC this fast.
constexpr int kSequenceGapMs = 25;
constexpr int kLongestSequence = 16;
constexpr std::array kRestoringSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Written only outside signal handlers; the handlers read it.
volatile sig_atomic_t keyModeFd = -1;
termios savedModes;
bool exitHookInstalled = false;

void RestoreOnSignal(int signal) {
  RestoreTerminal();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallRestoreHooks() {
  if (exitHookInstalled) {
    return;
  }
  exitHookInstalled = true;
  std::atexit(RestoreTerminal);
  for (int signal : kRestoringSignals) {
    struct sigaction current {};
    // Someone else's handler (SDL turns SIGINT into a quit event) ends the show
    // through exit, which restores the terminal too.
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      struct sigaction restoring {};
      restoring.sa_handler = RestoreOnSignal;
      sigemptyset(&restoring.sa_mask);
      sigaction(signal, &restoring, nullptr);
    }
  }
}

bool EnterKeyMode(int fd) {
  if (!isatty(fd)) {
    return false;
  }
  if (keyModeFd == fd) {
    return true;
  }
  RestoreTerminal();
  termios modes;
  if (tcgetattr(fd, &modes) != 0) {
    return false;
  }
  InstallRestoreHooks();
  savedModes = modes;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &modes) != 0) {
    return false;
  }
  keyModeFd = fd;
  return true;
}

}  // namespace

void TerminalKeyMode(int fd) { EnterKeyMode(fd); }

namespace {

bool ReadyWithin(int fd, int milliseconds) {
  pollfd ready{fd, POLLIN, 0};
  int result;
  do {
    result = poll(&ready, 1, milliseconds);
  } while (result < 0 && errno == EINTR);
  return result > 0 && (ready.revents & POLLIN);
}

int ReadByte(int fd) {
  unsigned char byte = 0;
  ssize_t count;
  do {
    count = read(fd, &byte, 1);
  } while (count < 0 && errno == EINTR);
  return count == 1 ? byte : kNoKey;
}

// Reads what follows at terminal speed; true when something did.
bool SwallowFollowingBytes(int fd) {
  int swallowed = 0;
  while (swallowed < kLongestSequence && ReadyWithin(fd, kSequenceGapMs) && ReadByte(fd) != kNoKey) {
    ++swallowed;
  }
  return swallowed > 0;
}

}  // namespace

bool TerminalKeyWaiting(int fd) { return EnterKeyMode(fd) && ReadyWithin(fd, 0); }

int TerminalReadKey(int fd) {
  bool terminal = EnterKeyMode(fd);
  int key = ReadByte(fd);
  if (!terminal || key == kNoKey) {
    return key;
  }
  // Without this, an arrow key's "[A" would wait in the input and end the show at
  // its first key test.
  if (key == kEscape) {
    return SwallowFollowingBytes(fd) ? 0 : key;
  }
  if (key >= 0xC0) {  // the first byte of a UTF-8 character
    SwallowFollowingBytes(fd);
  }
  return key;
}

void TerminalDiscardInput(int fd) {
  if (isatty(fd)) tcflush(fd, TCIFLUSH);
}

void RestoreTerminal() {
  int fd = keyModeFd;
  if (fd < 0) {
    return;
  }
  keyModeFd = -1;
  tcsetattr(fd, TCSAFLUSH, &savedModes);
}
