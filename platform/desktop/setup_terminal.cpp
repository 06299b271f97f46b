/*
 * Puts a terminal into raw mode for the set-up screen, and reads bytes, writes text and finds
 * files for it. The constructor saves the mode in one shared SavedTerminal. It adds
 * RestoreTerminal at exit once per process and RestoreAndReraise for three ending signals, then
 * turns off line input, echo and signal keys. The destructor restores the mode and the earlier
 * handlers. RestoreTerminal clears the saved descriptor, so whichever way out comes first does the
 * work and later ones do nothing.
 */
#include "platform/desktop/setup_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>

namespace {

// The terminal as it was before the screen, restored however the process ends.
struct SavedTerminal {
  // -1 means nothing to restore; it is set only after tcgetattr succeeded.
  int fd = -1;
  termios mode{};
};
SavedTerminal savedTerminal;
constexpr std::array kRestoringSignals = {SIGTERM, SIGHUP, SIGQUIT};
// The handlers in place before the constructor, by index in kRestoringSignals, which the
// destructor puts back.
std::array<void (*)(int), kRestoringSignals.size()> previousHandlers{};

void RestoreTerminal() {
  if (savedTerminal.fd >= 0) tcsetattr(savedTerminal.fd, TCSANOW, &savedTerminal.mode);
  savedTerminal.fd = -1;
}

// The default action is set before raising again, so the process still ends as that signal would
// end it.
void RestoreAndReraise(int signal) {
  RestoreTerminal();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

bool IsTerminal(int fd) { return isatty(fd) == 1; }

SetupRawMode::SetupRawMode(int fd) {
  // On a descriptor that is not a terminal, or a mode that cannot be read, active_ stays false and
  // the destructor does nothing.
  if (!isatty(fd) || tcgetattr(fd, &savedTerminal.mode) != 0) return;
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) std::atexit(RestoreTerminal);
  exitHookInstalled = true;
  savedTerminal.fd = fd;
  for (size_t i = 0; i < kRestoringSignals.size(); ++i) {
    previousHandlers[i] = std::signal(kRestoringSignals[i], RestoreAndReraise);
  }
  termios raw = savedTerminal.mode;
  // Without ISIG, Ctrl-C reaches the reader as a byte instead of raising SIGINT.
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
  // A read returns as soon as one byte is there; any time limit is left to poll in ReadSetupByte.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &raw);
  active_ = true;
}

SetupRawMode::~SetupRawMode() {
  if (!active_) return;
  RestoreTerminal();
  for (size_t i = 0; i < kRestoringSignals.size(); ++i) std::signal(kRestoringSignals[i], previousHandlers[i]);
}

int ReadSetupByte(int fd, int timeoutMs) {
  pollfd ready{fd, POLLIN, 0};
  // Zero means the time ran out and negative an error; both give -1.
  if (poll(&ready, 1, timeoutMs) <= 0) return -1;
  unsigned char byte;
  return read(fd, &byte, 1) == 1 ? byte : -1;
}

void WriteSetupText(int fd, std::string_view text) {
  for (size_t done = 0; done < text.size();) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) return;
    done += size_t(wrote);
  }
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path) {
  // O_NONBLOCK keeps open from waiting on a FIFO with no writer; the file type is checked on the
  // opened descriptor.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> text;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    text.emplace();
    char block[4096];
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) text->append(block, size_t(got));
    // A failed read drops what was gathered, so a partial file never comes back as whole.
    if (got < 0) text.reset();
  }
  close(fd);
  return text;
}

std::filesystem::path UserConfigFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME counts; a relative or empty one falls through to HOME.
  if (config && *config == '/') return config;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".config";
  return {};
}

const char* const kNoUserConfigFolder = "a config folder (neither XDG_CONFIG_HOME nor HOME is set)";

int OpenTerminalOutput() { return open("/dev/tty", O_WRONLY | O_CLOEXEC); }

int OpenNullDevice() { return open("/dev/null", O_WRONLY | O_CLOEXEC); }
