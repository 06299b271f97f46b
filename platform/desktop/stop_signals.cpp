/*
 * Records which of eight stop signals arrived, so the program can ask later. The constructor
 * clears the record and installs NoteStopSignal for each signal, keeping the earlier actions in
 * Previous. The destructor puts those actions back. Caught turns the recorded number into its
 * name, or gives an empty string when none came.
 */
#include "platform/stop_signals.h"

#include <array>
#include <csignal>

namespace {

struct StopSignal {
  int number;
  const char* name;
};
constexpr std::array<StopSignal, 8> kStopSignals = {{{SIGHUP, "SIGHUP"},
                                                     {SIGINT, "SIGINT"},
                                                     {SIGQUIT, "SIGQUIT"},
                                                     {SIGPIPE, "SIGPIPE"},
                                                     {SIGALRM, "SIGALRM"},
                                                     {SIGTERM, "SIGTERM"},
                                                     {SIGUSR1, "SIGUSR1"},
                                                     {SIGUSR2, "SIGUSR2"}}};

// This is sig_atomic_t so the main flow can read the handler's store; when several signals arrive,
// the last one wins.
volatile std::sig_atomic_t stopSignal = 0;

void NoteStopSignal(int signal) { stopSignal = signal; }

}  // namespace

struct StopSignals::Previous {
  std::array<struct sigaction, kStopSignals.size()> actions{};
};

StopSignals::StopSignals() : previous_(std::make_unique<Previous>()) {
  stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = &NoteStopSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kStopSignals.size(); ++i) {
    sigaction(kStopSignals[i].number, &action, &previous_->actions[i]);
  }
}

StopSignals::~StopSignals() {
  for (size_t i = 0; i < kStopSignals.size(); ++i) {
    sigaction(kStopSignals[i].number, &previous_->actions[i], nullptr);
  }
}

// Zero, the cleared value, matches no entry and so gives the empty string.
std::string StopSignals::Caught() {
  const int caught = stopSignal;
  for (const StopSignal& signal : kStopSignals) {
    if (signal.number == caught) return signal.name;
  }
  return {};
}
