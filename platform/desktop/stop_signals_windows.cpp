#include <windows.h>

#include <array>

#include "platform/stop_signals.h"

// A console program on Windows hears Ctrl-C, Ctrl-Break and the closing of its console
// window, log-off and shut-down through a handler of the console's, not as signals.
namespace {

struct StopEvent {
  DWORD type;
  const char* name;
};
constexpr std::array<StopEvent, 5> kStopEvents = {{{CTRL_C_EVENT, "Ctrl-C"},
                                                   {CTRL_BREAK_EVENT, "Ctrl-Break"},
                                                   {CTRL_CLOSE_EVENT, "the console's closing"},
                                                   {CTRL_LOGOFF_EVENT, "log-off"},
                                                   {CTRL_SHUTDOWN_EVENT, "shut-down"}}};
// Windows ends the program when the handler of a closing, log-off or shut-down
// returns (and after 5 s in any case): the handler holds it this long, for the
// recording to finish its file and exit first.
constexpr DWORD kLastWordsMs = 4000;

volatile LONG stopEvent = -1;

BOOL WINAPI NoteStopEvent(DWORD type) {
  InterlockedExchange(&stopEvent, LONG(type));
  if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) Sleep(kLastWordsMs);
  return TRUE;
}

}  // namespace

struct StopSignals::Previous {};

StopSignals::StopSignals() : previous_(std::make_unique<Previous>()) {
  InterlockedExchange(&stopEvent, -1);
  SetConsoleCtrlHandler(NoteStopEvent, TRUE);
}

StopSignals::~StopSignals() { SetConsoleCtrlHandler(NoteStopEvent, FALSE); }

std::string StopSignals::Caught() {
  const LONG caught = stopEvent;
  for (const StopEvent& event : kStopEvents) {
    if (LONG(event.type) == caught) return event.name;
  }
  return {};
}
