// run_up_bar.h - a progress bar in the window while the show runs unseen up to a
// later start.
//
// The run-up draws into the show's own surface the frames a later one reads, so the
// bar is drawn over a copy of nothing but black and the surface is put back after
// the present. Presents are a few a second at most, so that a display with vsync
// does not hold the run-up back:
//
//   RunUpBar bar;
//   between slices of the run-up: bar.Show(console, run.Fraction());
#pragma once

#include <chrono>

class DisplayConsole;

class RunUpBar {
 public:
  void Show(DisplayConsole& console, double fraction);

 private:
  std::chrono::steady_clock::time_point shown_{};
};
