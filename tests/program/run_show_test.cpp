/*
 * Tests the show's timeline lookup and the loop that plays it. The first test samples the show's
 * own Timeline and requires one active row or none at each position. The fixture tests run RunShow
 * with a scripted music player and an in-memory display over a small test timeline. Its routines
 * log their name, the music position and ShowClock into shared globals, which SetUp clears along
 * with quitRequested. The Last routine ends the run through EndShow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/music_player.h"
#include "platform/offline/display_memory.h"
#include "program/run_show.h"
#include "program/timeline.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

TEST(Timeline, ActivityComparesStartAndEndAsPairs) {
  struct Case {
    uint32_t order, row;
    int row1Based;  // the show's timeline row active there, 0 for none
  };
  const Case cases[] = {
      {0, 0, 0},   {0, 1, 1},   {4, 63, 1},  {5, 0, 2},   {7, 63, 2},  {8, 0, 3},  {11, 0, 4},
      {11, 63, 4}, {12, 0, 5},  {19, 63, 6}, {20, 0, 7},  {36, 5, 13}, {39, 0, 15}, {43, 63, 15},
      {44, 0, 0},  {44, 1, 16}, {45, 0, 16}, {98, 255, 16}, {99, 98, 16}, {99, 99, 0}, {255, 255, 0},
  };
  for (const Case& c : cases) {
    std::vector<int> active;
    for (int i = 0; i < kTimelineRows; ++i) {
      if (IsActive(Timeline[i], c.order, c.row)) active.push_back(i + 1);
    }
    // An empty expectation for 0, otherwise exactly one row, so any sampled position where two of
    // the show's rows overlap fails.
    const std::vector<int> expected = c.row1Based ? std::vector<int>{c.row1Based} : std::vector<int>{};
    EXPECT_EQ(active, expected) << "at (" << c.order << ", " << c.row << ")";
  }
  // A start is inclusive and an end exclusive: the entry from (3, 10) to (3, 20) covers rows 10
  // through 19 of order 3 only.
  EXPECT_FALSE(IsActive({3, 10, 3, 20, nullptr}, 3, 9));
  EXPECT_TRUE(IsActive({3, 10, 3, 20, nullptr}, 3, 10));
  EXPECT_FALSE(IsActive({3, 10, 3, 20, nullptr}, 3, 20));
}

// Every routine call of a run, as "routine@order:row" plus a mark per presented frame.
std::vector<std::string> calls;
std::vector<double> clocksSeen;

// Reads musicPosition and ShowClock when the routine is called, so each log entry records the
// position and time of the frame being drawn.
void Note(const char* name) {
  calls.push_back(std::string(name) + "@" + std::to_string(musicPosition.order) + ":" +
                  std::to_string(musicPosition.row));
  clocksSeen.push_back(ShowClock);
}
void First() { Note("first"); }
void Second() { Note("second"); }
void Overlapping() { Note("overlapping"); }
void Last() {
  Note("last");
  EndShow();
}

// Rows 1 and 2 meet at (5, 0); the third overlaps the second and runs after it.
const TimelineEntry kTestTimeline[] = {
    {0, 1, 5, 0, First},
    {5, 0, 8, 0, Second},
    {6, 0, 7, 0, Overlapping},
    {44, 1, 99, 99, Last},
};

// Integer division truncates: at 65536 units per second, which the clock test below relies on,
// 65536 / 60 gives 1092, just under a frame, and the + 1 makes 1093 so each scripted step is a new
// frame time.
constexpr int32_t kOneFrame = kMusicClockOne / kShowFrameRate + 1;  // a little over 1/60 s

// The positions, each 1/60 s of music after the one before.
std::vector<ScriptedMusicFrame> OneFrameApart(std::vector<MusicPosition> positions) {
  std::vector<ScriptedMusicFrame> script;
  for (const MusicPosition& p : positions) script.push_back({p.order, p.row, int32_t(script.size()) * kOneFrame});
  return script;
}

class RunShowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    clocksSeen.clear();
    quitRequested = 0;
    ASSERT_TRUE(display_.Open(kFrameWidth, kFrameHeight, kRequestTrueColor));
    frame_ = display_.CreateSurface();
    // Both frame pointers name the one surface, so whichever the loop presents is the one the
    // display holds.
    currentFrame = otherFrame = frame_;
  }
  void Run(std::vector<ScriptedMusicFrame> script, const KeyTest& keys = [] { return false; }) {
    player_ = MakeScriptedMusicPlayer(std::move(script));
    MusicModule module;
    ASSERT_TRUE(player_->Start(module));
    RunShow(*player_, display_, keys, kTestTimeline);
  }

  MemoryDisplay display_;
  uint32_t* frame_ = nullptr;
  std::unique_ptr<MusicPlayer> player_;
};

TEST_F(RunShowTest, DispatchesByPositionAndEndsAfterPresentingTheLastRow) {
  // Traced: (0, 0) is before the first row's start, so it presents with no call; (6, 3) runs
  // Second and then Overlapping in table order; (44, 0) falls between rows; Last at (44, 1) ends
  // the show, so (45, 0) is never played.
  Run(OneFrameApart({{0, 0}, {4, 63}, {5, 0}, {6, 3}, {44, 0}, {44, 1}, {45, 0}}));
  const std::vector<std::string> expected = {"first@4:63", "second@5:0", "second@6:3", "overlapping@6:3",
                                             "last@44:1"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(display_.PresentCount(), 6);  // (0, 0) and (44, 0) present unchanged frames too
}

TEST_F(RunShowTest, AWaitingKeyEndsTheLoopBeforeAnythingIsDrawn) {
  int tests = 0;
  // The key test returns true on its third call, so two frames are drawn and (1, 2) is not.
  Run(OneFrameApart({{1, 0}, {1, 1}, {1, 2}, {1, 3}}), [&] { return ++tests == 3; });
  EXPECT_EQ(calls, (std::vector<std::string>{"first@1:0", "first@1:1"}));
  EXPECT_EQ(display_.PresentCount(), 2);
}

TEST_F(RunShowTest, ShowClockIsThePlayersClockInSeconds) {
  // 65536 units are one second, 98304 are 1.5 and -32768 are -0.5; the clock going back still
  // draws a frame.
  Run({{1, 0, 65536}, {1, 0, 98304}, {44, 1, -32768}});
  EXPECT_EQ(clocksSeen, (std::vector<double>{1.0, 1.5, -0.5}));
}

TEST_F(RunShowTest, TheFrameAtTheStartIsBlack) {
  Run(OneFrameApart({{0, 0}, {44, 1}}));
  ASSERT_NE(display_.PresentedFrame(), nullptr);
  for (int i = 0; i < kFramePixels; ++i) ASSERT_EQ(display_.PresentedFrame()[i], 0u);
}

}  // namespace
