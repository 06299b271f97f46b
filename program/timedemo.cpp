/*
 * Renders the show offline at 60 frames per second of music as fast as the machine goes, timing
 * every frame, then prints one table line per timeline row and the overall frame rate.
 * OfflineShow::Run drives the loop and calls the two hooks: onIterationStart stamps the start of
 * each turn, and onFrame stamps the frame's presentation and files the elapsed microseconds under
 * the timeline row active at that frame's music position. Once Run returns, PrintRow sorts each
 * row's times and prints count, mean, median, 99th percentile and worst.
 */
#include "program/timedemo.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "effects/parts.h"
#include "program/offline_show.h"
#include "program/timeline.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimedemoFps = 60;
// Index 0 collects frames where ActiveTimelineRow finds no row, so `rows` has kTimelineRows + 1
// lists and a row's index equals its timeline number.
constexpr int kNoRow = 0;  // frames where no timeline row is active
constexpr double kPercentile = 0.99;
// Frames expected beyond the music's own estimate, so the lists never grow mid-run.
constexpr size_t kSpareFrames = 1024;

struct NamedRoutine {
  PartRoutine routine;
  const char* name;
};

// Maps routine pointers back to printable names for the table; any routine not listed prints as
// "?".
constexpr NamedRoutine kRoutineNames[] = {
    {IntroScrollPart, "IntroScrollPart"},     {WarpScenePart, "WarpScenePart"},
    {NumberWarpPart, "NumberWarpPart"},       {SpriteLatticePart, "SpriteLatticePart"},
    {BlobScenePart, "BlobScenePart"},         {CreditsPart, "CreditsPart"},
    {TwistScenePart, "TwistScenePart"},       {CollapseScenePart, "CollapseScenePart"},
    {ScrollScenePart, "ScrollScenePart"},     {TunnelPart, "TunnelPart"},
    {GroundScenePart, "GroundScenePart"},     {SpriteSpiralPart, "SpriteSpiralPart"},
    {FeedbackScenePart, "FeedbackScenePart"}, {BumpScenePart, "BumpScenePart"},
    {FinalePart, "FinalePart"},               {EndShow, "EndShow"},
};

const char* RoutineName(PartRoutine routine) {
  for (const NamedRoutine& named : kRoutineNames) {
    if (named.routine == routine) return named.name;
  }
  return "?";
}

// Sorts the caller's list in place; an empty list prints a count of 0 and dashes instead of
// statistics.
void PrintRow(const char* label, const char* name, std::vector<double>& times) {
  if (times.empty()) {
    std::printf("%4s  %-18s %7d %9s %9s %9s %9s\n", label, name, 0, "-", "-", "-", "-");
    return;
  }
  std::sort(times.begin(), times.end());
  double sum = 0.0;
  for (double t : times) sum += t;
  const size_t count = times.size();
  // Nearest rank: the smallest time that at least that share of the frames do not exceed.
  const auto rank = [&](double share) { return times[size_t(std::ceil(share * double(count))) - 1]; };
  std::printf("%4s  %-18s %7zu %9.0f %9.0f %9.0f %9.0f\n", label, name, count, sum / double(count), rank(0.5),
              rank(kPercentile), times.back());
}

}  // namespace

int RunTimedemo(const CommandLine& line) {
  OfflineShow show(kTimedemoFps, false, line.start, line.end);
  std::array<std::vector<double>, kTimelineRows + 1> rows;  // microseconds per frame, by row
  // Every list reserves for the whole show, since any one row could receive all frames; a negative
  // length counts as 0, so 100 s gives 6000 + 1024 per list.
  const size_t expected = size_t(std::max(0.0, show.Seconds()) * kTimedemoFps) + kSpareFrames;
  for (std::vector<double>& row : rows) row.reserve(expected);

  Clock::time_point turnStarted;
  Clock::time_point firstStarted;
  Clock::time_point lastPresented;
  int64_t frames = 0;
  OfflineHooks hooks;
  hooks.onIterationStart = [&] { turnStarted = Clock::now(); };
  hooks.onFrame = [&](const OfflineFrame& frame) {
    lastPresented = Clock::now();
    // The first frame's turn start begins the measured span, so the total time runs from there to
    // the last presentation.
    if (frame.index == 0) firstStarted = turnStarted;
    const double microseconds = std::chrono::duration<double, std::micro>(lastPresented - turnStarted).count();
    rows[size_t(ActiveTimelineRow(frame.position))].push_back(microseconds);
    // Taken from the last frame's index rather than counted per call.
    frames = frame.index + 1;
  };
  const int status = show.Run(int(line.showArguments.size()), line.showArguments.data(), hooks);
  // A failed run prints nothing and passes its status on.
  if (status != 0) return status;

  const double seconds = std::chrono::duration<double>(lastPresented - firstStarted).count();
  std::printf("\n timedemo: %lld frames, 1/%d s of music each, drawn in %.2f s: %.1f frames per second\n\n",
              static_cast<long long>(frames), kTimedemoFps, seconds,
              seconds > 0.0 ? double(frames) / seconds : 0.0);
  std::printf("%4s  %-18s %7s %9s %9s %9s %9s\n", "row", "part", "frames", "mean", "median", "p99", "worst");
  for (int row = 1; row <= kTimelineRows; ++row) {
    const std::string label = std::to_string(row);
    // Timeline is 0-based while row numbers and `rows` indices are 1-based.
    PrintRow(label.c_str(), RoutineName(Timeline[row - 1].routine), rows[size_t(row)]);
  }
  if (!rows[kNoRow].empty()) PrintRow("-", "(no part)", rows[kNoRow]);
  std::printf("frame times in microseconds: music, drawing and display conversion of one frame\n");
  std::fflush(stdout);
  return 0;
}
