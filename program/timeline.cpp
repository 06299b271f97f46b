/*
 * Holds the shared music position and quit flag, the sixteen-row timeline, and the span test and
 * lookup that turn a music position into a timeline row.
 */
#include "program/timeline.h"

#include "effects/parts.h"

MusicPosition musicPosition;
uint8_t quitRequested = 0;

// Only sets the flag; nothing here clears it.
void EndShow() { quitRequested = 1; }

// Rows 1 and 16 start on music row 1, so at (0, 0) and (44, 0) no routine runs.
const TimelineEntry Timeline[kTimelineRows] = {
    {0, 1, 5, 0, IntroScrollPart},    {5, 0, 8, 0, WarpScenePart},      {8, 0, 11, 0, NumberWarpPart},
    {11, 0, 12, 0, SpriteLatticePart}, {12, 0, 15, 0, BlobScenePart},    {15, 0, 20, 0, CreditsPart},
    {20, 0, 22, 0, TwistScenePart},    {22, 0, 25, 0, CollapseScenePart}, {25, 0, 30, 0, ScrollScenePart},
    {30, 0, 32, 0, TunnelPart},        {32, 0, 35, 0, GroundScenePart},  {35, 0, 36, 0, SpriteSpiralPart},
    {36, 0, 37, 0, FeedbackScenePart}, {37, 0, 39, 0, BumpScenePart},    {39, 0, 44, 0, FinalePart},
    {44, 1, 99, 99, EndShow},
};

// Positions compare as (order, row) pairs. For {5, 0, 8, 0}: (7, 63) is active, (8, 0) has reached
// the end and is not.
bool IsActive(const TimelineEntry& entry, uint32_t order, uint32_t row) {
  const bool startReached = order > entry.startOrder || (order == entry.startOrder && row >= entry.startRow);
  const bool endReached = order > entry.endOrder || (order == entry.endOrder && row >= entry.endRow);
  return startReached && !endReached;
}

// Returns the first match, numbered from 1; (0, 0) gives 0 because row 1 starts at (0, 1).
int ActiveTimelineRow(const MusicPosition& position) {
  for (int i = 0; i < kTimelineRows; ++i) {
    if (IsActive(Timeline[i], position.order, position.row)) return i + 1;
  }
  return 0;
}
