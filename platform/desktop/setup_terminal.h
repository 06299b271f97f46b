// setup_terminal.h - what the set-up screen needs from the system: the terminal in
// raw mode, its bytes and its output, and where a user's settings live.
//
//   SetupRawMode raw(in);                        // until the screen closes
//   int byte = ReadSetupByte(in, kWaitMs);       // -1: nothing in time, or the end
//   WriteSetupText(out, "\x1b[2J");
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// True when `fd` is a terminal a person types on (on Windows a console: the C
// library's isatty also says so of the NUL device and serial ports).
bool IsTerminal(int fd);

// Raw mode on terminal `fd` while it lives: no echo, no line editing, Ctrl-C arrives
// as a byte, arrow keys as escape sequences. The terminal is restored on every way out
// (the destructor, exit, a signal that ends the process). Nothing for a descriptor
// that is not a terminal.
class SetupRawMode {
 public:
  explicit SetupRawMode(int fd);
  ~SetupRawMode();
  SetupRawMode(const SetupRawMode&) = delete;
  SetupRawMode& operator=(const SetupRawMode&) = delete;

 private:
  bool active_ = false;
};

// One byte from `fd`; -1 at end of input or after waiting `timeoutMs` (negative:
// forever) for nothing.
int ReadSetupByte(int fd, int timeoutMs);

// All of `text` to `fd`, as far as it takes it.
void WriteSetupText(int fd, std::string_view text);

// The whole of a regular file, never waiting on one that is not (a FIFO with no
// writer would hold the show at its start for good).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path);

// The folder for a user's settings ($XDG_CONFIG_HOME, else ~/.config; %APPDATA% on
// Windows); empty when the environment names none.
std::filesystem::path UserConfigFolder();
// What a message says in place of that folder when there is none.
extern const char* const kNoUserConfigFolder;

// The terminal itself, open for writing (so that a screen drawn there stays out of a
// redirected standard output), or -1.
int OpenTerminalOutput();

// The system's null device open for writing, or -1.
int OpenNullDevice();
