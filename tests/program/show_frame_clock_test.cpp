// The show frame clock: one frame per 1/60 s of music, whatever the loop's pace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/music_player.h"
#include "platform/offline/display_memory.h"
#include "program/run_show.h"
#include "program/show_frame_clock.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

int32_t Units(double seconds) { return int32_t(std::floor(seconds * kMusicClockOne)); }

// Turns every `period` s of music, each `jitter` s early or late in turn; the frame
// indices drawn, counted as the clock's own frame numbers.
struct Paced {
  int drawn = 0;
  int longestRun = 0;   // most turns in a row that drew nothing
  int doubleTurns = 0;  // turns that drew although the one before did, within one frame time
};

Paced PaceTurns(double period, double jitter, double seconds) {
  ShowFrameClock frames;
  Paced paced;
  int idle = 0;
  for (int turn = 0; turn * period <= seconds; ++turn) {
    const double at = turn * period + (turn % 2 ? jitter : -jitter);
    if (frames.FrameDue(Units(std::max(0.0, at)))) {
      ++paced.drawn;
      idle = 0;
    } else {
      paced.longestRun = std::max(paced.longestRun, ++idle);
    }
  }
  return paced;
}

TEST(ShowFrameClock, SixHundredFramesInTenSecondsAtAnyPaceFasterThanTheShow) {
  const double periods[] = {0.0001, 0.002, 1.0 / 144, 1.0 / 120, 0.0125, 1.0 / 60};
  for (double period : periods) {
    SCOPED_TRACE("turn every " + std::to_string(period * 1000) + " ms");
    EXPECT_NEAR(PaceTurns(period, 0.0, 10.0).drawn, 600, 1);
  }
}

// A loop held at 60 Hz by vsync draws on every turn, though its turns and the music's
// clock wobble by a few milliseconds against each other, and whatever the phase.
TEST(ShowFrameClock, A60HzLoopDrawsEveryTurnDespiteJitter) {
  for (double phase : {0.0, 0.25, 0.5, 0.75, 0.999}) {
    for (double jitter : {0.0, 0.002, 0.005}) {
      SCOPED_TRACE("phase " + std::to_string(phase) + ", jitter " + std::to_string(jitter));
      ShowFrameClock frames;
      int drawn = 0;
      const int turns = 600;
      for (int turn = 0; turn < turns; ++turn) {
        const double at = (turn + phase) / 60.0 + (turn % 2 ? jitter : -jitter);
        drawn += frames.FrameDue(Units(std::max(0.0, at)));
      }
      EXPECT_EQ(drawn, turns);
    }
  }
}

// A slow loop or a coarse clock draws once per turn that sees a new time and drops
// the frame times it missed rather than drawing twice to catch up.
TEST(ShowFrameClock, LateTurnsDrawOnceAndDropWhatTheyMissed) {
  for (double period : {0.025, 0.05, 0.1}) {
    SCOPED_TRACE(period);
    const Paced paced = PaceTurns(period, 0.0, 10.0);
    EXPECT_EQ(paced.drawn, int(std::floor(10.0 / period + 1e-9)) + 1);
    EXPECT_EQ(paced.longestRun, 0);
  }
  ShowFrameClock frames;
  EXPECT_TRUE(frames.FrameDue(Units(0.05)));
  EXPECT_FALSE(frames.FrameDue(Units(0.05)));
  EXPECT_FALSE(frames.FrameDue(Units(0.05 + 0.5 / 60 - 0.001)));
}

TEST(ShowFrameClock, WaitsForTheNextFrameAndStartsAfreshWhenTheClockGoesBack) {
  ShowFrameClock frames;
  ASSERT_TRUE(frames.FrameDue(0));
  // Due half a frame early: at 1/120 s.
  EXPECT_EQ(frames.UnitsToNextFrame(0), kMusicClockOne / 120 + 1);
  EXPECT_EQ(frames.UnitsToNextFrame(Units(0.5)), 0);
  EXPECT_TRUE(frames.FrameDue(Units(10.0)));
  EXPECT_FALSE(frames.FrameDue(Units(10.0)));
  EXPECT_TRUE(frames.FrameDue(Units(2.0)));  // a wrapped or restarted clock
  EXPECT_FALSE(frames.FrameDue(Units(2.0)));
  frames.StartAt(600);
  EXPECT_FALSE(frames.FrameDue(Units(9.9)));
  EXPECT_TRUE(frames.FrameDue(Units(10.0)));
}

// The whole loop on a scripted clock: parts run once per frame time, however many
// turns see the same time, and a clock that jumps 50 ms draws once per jump.
std::vector<double> partClocks;
void CountingPart() { partClocks.push_back(ShowClock); }
void EndingPart() { EndShow(); }
const TimelineEntry kCountingTimeline[] = {{0, 0, 44, 1, CountingPart}, {44, 1, 99, 99, EndingPart}};

class ShowLoopPacing : public testing::Test {
 protected:
  void SetUp() override {
    partClocks.clear();
    quitRequested = 0;
    ASSERT_TRUE(display_.Open(kFrameWidth, kFrameHeight, kRequestTrueColor));
    currentFrame = otherFrame = display_.CreateSurface();
  }
  // One script entry per turn: the clock every `step` s for `seconds`, then the end.
  void Run(double step, double seconds, int turnsPerStep = 1) {
    quitRequested = 0;
    std::vector<ScriptedMusicFrame> script;
    const int steps = int(std::lround(seconds / step));
    for (int i = 0; i < steps; ++i) {
      for (int repeat = 0; repeat < turnsPerStep; ++repeat) script.push_back({1, 0, Units(i * step)});
    }
    script.push_back({44, 1, Units(seconds + 1.0)});
    std::unique_ptr<MusicPlayer> player = MakeScriptedMusicPlayer(std::move(script));
    MusicModule module;
    ASSERT_TRUE(player->Start(module));
    RunShow(*player, display_, [] { return false; }, kCountingTimeline);
  }
  MemoryDisplay display_;
};

TEST_F(ShowLoopPacing, TenSecondsOfMusicAreSixHundredFramesWhateverTheLoopsSpeed) {
  for (double step : {0.0001, 0.003, 0.007, 1.0 / 60}) {
    SCOPED_TRACE(step);
    partClocks.clear();
    const int64_t before = display_.PresentCount();
    Run(step, 10.0);
    EXPECT_NEAR(double(partClocks.size()), 600.0, 1.0);
    EXPECT_EQ(display_.PresentCount() - before, int64_t(partClocks.size()) + 1);  // + the end frame
  }
}

TEST_F(ShowLoopPacing, AClockThatJumps50msDrawsOncePerJumpAndNeverTwiceForOneTime) {
  Run(0.05, 2.0, 4);
  ASSERT_EQ(partClocks.size(), 40u);
  for (size_t i = 1; i < partClocks.size(); ++i) EXPECT_GT(partClocks[i], partClocks[i - 1]);
}

}  // namespace
