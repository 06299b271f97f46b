// fast_forward.h - the show run unseen from the beginning up to a later start.
//
// The parts carry state from frame to frame (timers taken at their first frame,
// keyframe counters, the picture the echoes read back), so a show that begins later
// in the music first draws every frame before it, on the show frame clock of the
// offline player, without presenting any. Returns the number of frames drawn: the
// real-time loop goes on with that frame. A progress line appears when it takes a
// while.
//
//   int64_t next = FastForward({20, 0}, Timeline);
//   loop.frames().StartAt(next);
#pragma once

#include <cstdint>
#include <span>

#include "program/timeline.h"

int64_t FastForward(MusicPosition start, std::span<const TimelineEntry> timeline = Timeline);
