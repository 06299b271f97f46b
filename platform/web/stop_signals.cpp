// Under node the signals reach node's process, whose listeners run only from its
// event loop, which the show's synchronous run holds up: Caught lets the loop run for
// a moment (at most every kLoopTurnInterval) so a listener can note the signal. That
// needs the program linked with Asyncify (program/CMakeLists.txt). In a page there is
// no process and nothing to catch.
#include "platform/stop_signals.h"

#include <emscripten.h>

#include <chrono>

namespace {

constexpr auto kLoopTurnInterval = std::chrono::milliseconds(100);

// Node's names, in the order of their listeners below.
constexpr const char* kStopSignalNames[] = {"SIGHUP", "SIGINT",  "SIGQUIT", "SIGPIPE",
                                            "SIGALRM", "SIGTERM", "SIGUSR1", "SIGUSR2"};

volatile int stopSignal = 0;  // 1 + the index of the name above, 0 before any came
std::chrono::steady_clock::time_point lastTurn;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void show_note_stop_signal(int index) { stopSignal = 1 + index; }

EM_JS(void, ListenForStopSignals, (), {
  if (typeof process === 'undefined' || !process.on) return;
  const names = ['SIGHUP', 'SIGINT', 'SIGQUIT', 'SIGPIPE', 'SIGALRM', 'SIGTERM', 'SIGUSR1', 'SIGUSR2'];
  Module.stopListeners = names.map((name, index) => {
    const listener = () => _show_note_stop_signal(index);
    process.on(name, listener);
    return [name, listener];
  });
});

EM_JS(void, StopListening, (), {
  for (const entry of Module.stopListeners || []) process.removeListener(entry[0], entry[1]);
  Module.stopListeners = [];
});

EM_JS(int, UnderNode, (), { return typeof process !== 'undefined' && !!process.on; });

struct StopSignals::Previous {};

StopSignals::StopSignals() {
  stopSignal = 0;
  lastTurn = std::chrono::steady_clock::now();
  ListenForStopSignals();
}

StopSignals::~StopSignals() { StopListening(); }

std::string StopSignals::Caught() {
  const auto now = std::chrono::steady_clock::now();
  if (stopSignal == 0 && UnderNode() && now - lastTurn >= kLoopTurnInterval) {
    lastTurn = now;
    emscripten_sleep(0);
  }
  return stopSignal == 0 ? std::string() : std::string(kStopSignalNames[stopSignal - 1]);
}
