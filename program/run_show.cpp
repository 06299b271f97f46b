#include "program/run_show.h"

#include "platform/display.h"
#include "platform/music_player.h"
#include "show/show_clock.h"

void RunShow(MusicPlayer& player, DisplayConsole& console, const KeyTest& keyWaiting,
             std::span<const TimelineEntry> timeline) {
  for (;;) {
    if (keyWaiting()) return;
    if (const auto& idle = player.IdleRoutine()) idle();
    // Two queries: when the music crosses a row between them, row and order of one
    // frame come from neighbouring positions, and the show has always lived with it.
    musicPosition.row = MusicRowOf(player.Position());
    musicPosition.order = MusicOrderOf(player.Position());
    ShowClock = double(player.Clock()) * kShowClockUnit;
    for (const TimelineEntry& entry : timeline) {
      if (IsActive(entry, musicPosition.order, musicPosition.row)) entry.routine();
    }
    console.Present();
    if (quitRequested == 1) return;
  }
}
