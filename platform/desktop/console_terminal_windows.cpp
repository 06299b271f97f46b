#include <io.h>
#include <windows.h>

#include <cstdlib>

#include "platform/console_input.h"
#include "platform/desktop/console_terminal.h"

// The Windows console gives key presses as input events rather than bytes: a waiting
// key is a key-down event, and one without a character (an arrow, a function key)
// reads as 0, as an escape sequence does on a terminal. Input that is no console (a
// pipe, a file) is read as it is. The console's modes come back at exit and when its
// window is closed.
namespace {

HANDLE keyModeConsole = INVALID_HANDLE_VALUE;
DWORD savedMode = 0;
bool restoreHooksInstalled = false;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

BOOL WINAPI RestoreOnClose(DWORD) {
  RestoreTerminal();
  return FALSE;  // the console's own handling goes on
}

bool EnterKeyMode(int fd) {
  const HANDLE console = HandleOf(fd);
  DWORD mode = 0;
  if (console == INVALID_HANDLE_VALUE || !GetConsoleMode(console, &mode)) return false;
  if (keyModeConsole == console) return true;
  RestoreTerminal();
  if (!restoreHooksInstalled) {
    std::atexit(RestoreTerminal);
    SetConsoleCtrlHandler(RestoreOnClose, TRUE);
    restoreHooksInstalled = true;
  }
  savedMode = mode;
  // Ctrl-C stays the console's (it ends the show as a signal does on a terminal).
  if (!SetConsoleMode(console, mode & ~DWORD(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT))) return false;
  keyModeConsole = console;
  return true;
}

bool IsKeyPress(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  // Shift, Ctrl, Alt and the lock keys alone are no key press, as on a terminal.
  switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN: return false;
    default: return true;
  }
}

// True when a key press waits at the front; what comes before it (key releases,
// focus, mouse and size events) is taken out of the way.
bool KeyPressFirst(HANDLE console) {
  INPUT_RECORD record;
  DWORD count = 0;
  while (PeekConsoleInputW(console, &record, 1, &count) && count == 1) {
    if (IsKeyPress(record)) return true;
    ReadConsoleInputW(console, &record, 1, &count);
  }
  return false;
}

int ReadByte(int fd) {
  unsigned char byte = 0;
  return _read(fd, &byte, 1) == 1 ? byte : kNoKey;
}

}  // namespace

void TerminalKeyMode(int fd) { EnterKeyMode(fd); }

bool TerminalKeyWaiting(int fd) { return EnterKeyMode(fd) && KeyPressFirst(keyModeConsole); }

int TerminalReadKey(int fd) {
  if (!EnterKeyMode(fd)) return ReadByte(fd);
  INPUT_RECORD record;
  DWORD count = 0;
  while (ReadConsoleInputW(keyModeConsole, &record, 1, &count) && count == 1) {
    if (!IsKeyPress(record)) continue;
    const wchar_t character = record.Event.KeyEvent.uChar.UnicodeChar;
    if (character == 0) return 0;
    // The first byte of the character in UTF-8, as a terminal would give it.
    if (character < 0x80) return int(character);
    return character < 0x800 ? 0xC0 | (character >> 6) : 0xE0 | (character >> 12);
  }
  return kNoKey;
}

void TerminalDiscardInput(int fd) {
  const HANDLE console = HandleOf(fd);
  if (IsConsole(console)) FlushConsoleInputBuffer(console);
}

void RestoreTerminal() {
  const HANDLE console = keyModeConsole;
  if (console == INVALID_HANDLE_VALUE) return;
  keyModeConsole = INVALID_HANDLE_VALUE;
  FlushConsoleInputBuffer(console);
  SetConsoleMode(console, savedMode);
}
