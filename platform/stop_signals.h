// stop_signals.h - the signals that would end the program, caught while it writes
// files that must come out whole (a recording).
//
// While a StopSignals lives, HUP, INT, QUIT, PIPE, ALRM, TERM, USR1 and USR2 no longer
// end the program: each is noted, and the writer asks between two files whether one
// came, then finishes what it has and stops the way a failed write does. The desktop
// takes them as POSIX signals; the WebAssembly program under node takes them from
// node's process, letting node's event loop run briefly when asked.
//
//   StopSignals signals;
//   ... if (std::string caught = StopSignals::Caught(); !caught.empty()) stop(caught);
#pragma once

#include <memory>
#include <string>

class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The name of the last signal that came ("SIGHUP"), empty before one came.
  static std::string Caught();

 private:
  struct Previous;
  std::unique_ptr<Previous> previous_;  // what each signal did before
};
