#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdlib>

#include "base/open_file.h"
#include "platform/desktop/setup_terminal.h"

// The Windows console: raw mode is the console's own input mode without line input,
// echo and Ctrl-C handling, with its terminal sequences on (Windows 10 and later), so
// arrow keys arrive as the same escape sequences as on a terminal; the screen's
// sequences are understood once the output's terminal processing is on.
namespace {

struct SavedConsole {
  HANDLE input = INVALID_HANDLE_VALUE;
  DWORD inputMode = 0;
  HANDLE output = INVALID_HANDLE_VALUE;
  DWORD outputMode = 0;
};
SavedConsole savedConsole;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool IsConsole(HANDLE handle, DWORD& mode) { return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode); }

void RestoreConsole() {
  if (savedConsole.input != INVALID_HANDLE_VALUE) SetConsoleMode(savedConsole.input, savedConsole.inputMode);
  if (savedConsole.output != INVALID_HANDLE_VALUE) SetConsoleMode(savedConsole.output, savedConsole.outputMode);
  savedConsole = SavedConsole{};
}

// Closing the console window ends the process from a thread of the console's.
BOOL WINAPI RestoreOnClose(DWORD) {
  RestoreConsole();
  return FALSE;
}

// True when a key press (the only events that give bytes) waits; other events
// (focus, mouse, size) are taken out of the way.
bool KeyPressWaiting(HANDLE input) {
  INPUT_RECORD record;
  DWORD count = 0;
  while (PeekConsoleInputW(input, &record, 1, &count) && count == 1) {
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown && record.Event.KeyEvent.uChar.UnicodeChar)
      return true;
    ReadConsoleInputW(input, &record, 1, &count);
  }
  return false;
}

}  // namespace

bool IsTerminal(int fd) {
  DWORD mode = 0;
  return IsConsole(HandleOf(fd), mode);
}

SetupRawMode::SetupRawMode(int fd) {
  DWORD inputMode = 0;
  const HANDLE input = HandleOf(fd);
  if (!IsConsole(input, inputMode)) return;
  static bool hooksInstalled = false;
  if (!hooksInstalled) {
    std::atexit(RestoreConsole);
    SetConsoleCtrlHandler(RestoreOnClose, TRUE);
  }
  hooksInstalled = true;
  savedConsole.input = input;
  savedConsole.inputMode = inputMode;
  // A console without terminal sequences still gives Enter and Esc as bytes; its
  // arrow keys then give nothing.
  if (!SetConsoleMode(input, ENABLE_VIRTUAL_TERMINAL_INPUT)) SetConsoleMode(input, 0);
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD outputMode = 0;
  if (IsConsole(output, outputMode)) {
    savedConsole.output = output;
    savedConsole.outputMode = outputMode;
    SetConsoleMode(output, outputMode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }
  active_ = true;
}

SetupRawMode::~SetupRawMode() {
  if (active_) RestoreConsole();
}

int ReadSetupByte(int fd, int timeoutMs) {
  const HANDLE input = HandleOf(fd);
  DWORD mode = 0;
  if (IsConsole(input, mode)) {
    const DWORD deadline = GetTickCount() + DWORD(timeoutMs);
    while (!KeyPressWaiting(input)) {
      const DWORD now = GetTickCount();
      if (timeoutMs >= 0 && int(deadline - now) <= 0) return -1;
      const DWORD wait = timeoutMs < 0 ? INFINITE : deadline - now;
      if (WaitForSingleObject(input, wait) != WAIT_OBJECT_0) return -1;
    }
    // Past the C library, whose text mode would wait for a second byte after Enter's.
    unsigned char byte;
    DWORD got = 0;
    return ReadFile(input, &byte, 1, &got, nullptr) && got == 1 ? byte : -1;
  }
  unsigned char byte;
  return _read(fd, &byte, 1) == 1 ? byte : -1;
}

void WriteSetupText(int fd, std::string_view text) {
  for (size_t done = 0; done < text.size();) {
    const int wrote = _write(fd, text.data() + done, unsigned(text.size() - done));
    if (wrote <= 0) return;
    done += size_t(wrote);
  }
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path) {
  std::FILE* file = OpenFile(path, "rb");
  if (!file) return std::nullopt;
  struct _stat64 status {};
  std::optional<std::string> text;
  if (_fstat64(_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG) {
    text.emplace();
    char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) text->append(block, got);
    if (std::ferror(file)) text.reset();
  }
  std::fclose(file);
  return text;
}

std::filesystem::path UserConfigFolder() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (appData && *appData) return appData;
  return {};
}

const char* const kNoUserConfigFolder = "a settings folder (APPDATA is not set)";

int OpenTerminalOutput() { return _open("CONOUT$", _O_WRONLY | _O_BINARY | _O_NOINHERIT); }

int OpenNullDevice() { return _open("NUL", _O_WRONLY | _O_NOINHERIT); }
