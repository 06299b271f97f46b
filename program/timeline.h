// timeline.h - which part routine runs at which music position.
//
// Sixteen rows, each a span of (order, row) positions and the routine to call while
// the music is inside it: start included, end excluded, compared as pairs. The spans
// follow each other without gaps, except at (0, 0) and (44, 0), where nothing runs;
// the last row, from (44, 1) on, ends the show.
//
//   for (const TimelineEntry& entry : Timeline)
//     if (IsActive(entry, musicPosition.order, musicPosition.row)) entry.routine();
#pragma once

#include <cstdint>

using PartRoutine = void (*)();

struct TimelineEntry {
  uint32_t startOrder;
  uint32_t startRow;
  uint32_t endOrder;
  uint32_t endRow;
  PartRoutine routine;
};

constexpr int kTimelineRows = 16;
extern const TimelineEntry Timeline[kTimelineRows];

bool IsActive(const TimelineEntry& entry, uint32_t order, uint32_t row);

// Where the music is, refreshed once per frame by the main loop before any part runs.
struct MusicPosition {
  uint32_t order = 0;
  uint32_t row = 0;
};
extern MusicPosition musicPosition;

// The first timeline row (1 to 16) active at `position`, 0 where none is; for
// reports and checks (the main loop runs every active row).
int ActiveTimelineRow(const MusicPosition& position);

// Set to 1 by EndShow, the routine of the last timeline row; the main loop then
// returns after presenting that frame.
extern uint8_t quitRequested;
void EndShow();
