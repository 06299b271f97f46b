// Which frames the run-up to a later start has to draw: back from the start through
// every row that leaves pixels of the picture before it, to the last row that clears it.
#include <gtest/gtest.h>

#include <optional>

#include "effects/parts.h"
#include "program/fast_forward.h"
#include "program/timeline.h"

namespace {

void Untold() {}  // a routine nothing is known about counts as reading the picture

const TimelineEntry kTimeline[] = {
    {0, 1, 5, 0, IntroScrollPart},    // clears
    {5, 0, 6, 0, SpriteLatticePart},  // echo
    {6, 0, 7, 0, SpriteSpiralPart},   // echo
    {7, 0, 8, 0, TunnelPart},         // clears
    {8, 0, 9, 0, Untold},
    {9, 4, 10, 0, FeedbackScenePart},  // echo, after four rows where nothing runs
};

TEST(ReadChainStart, RunsBackThroughEveryRowThatReadsThePictureBefore) {
  struct Case {
    const char* name;
    MusicPosition start;
    std::optional<MusicPosition> chain;
  } cases[] = {
      {"a clearing row", {3, 10}, std::nullopt},
      {"the first frame of a clearing row", {7, 0}, std::nullopt},
      {"the first frame of an echo", {5, 0}, MusicPosition{5, 0}},
      {"two echoes in a row", {6, 20}, MusicPosition{5, 0}},
      {"the very beginning, where nothing runs", {0, 0}, MusicPosition{0, 0}},
      {"an unknown routine", {8, 3}, MusicPosition{8, 0}},
      {"an echo after rows where nothing runs", {9, 30}, MusicPosition{8, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<MusicPosition> chain = ReadChainStart(c.start, kTimeline);
    ASSERT_EQ(chain.has_value(), c.chain.has_value());
    if (!chain) continue;
    EXPECT_EQ(chain->order, c.chain->order);
    EXPECT_EQ(chain->row, c.chain->row);
  }
}

}  // namespace
