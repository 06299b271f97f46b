// run_show.h - the show's heartbeat: one iteration per frame until a key or the end.
//
// Each iteration: stop if a key is waiting; give the player its idle call; read the
// music position (row first, then order) and the clock; call every timeline row
// active there, in table order; present; stop if the last row asked to.
//
//   RunShow(*player, *console, KeyWaiting);             // the show's own timeline
//   RunShow(player, console, noKeys, testTimeline);     // a table of the test's own
#pragma once

#include <functional>
#include <span>

#include "platform/music_player.h"
#include "program/timeline.h"

class DisplayConsole;

using KeyTest = std::function<bool()>;

// ShowClock's unit: the player's clock counts 1/65536 s.
constexpr double kShowClockUnit = 1.0 / kMusicClockOne;

void RunShow(MusicPlayer& player, DisplayConsole& console, const KeyTest& keyWaiting,
             std::span<const TimelineEntry> timeline = Timeline);
