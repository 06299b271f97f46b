#include "show/run_show.h"

#include "platform/display.h"
#include "platform/music_player.h"
#include "show/show_clock.h"

namespace {

constexpr int kRowShift = 8;
constexpr int kOrderShift = 16;
constexpr uint32_t kPositionByte = 0xFF;

}  // namespace

void RunShow(MusicPlayer& player, DisplayConsole& console, const KeyTest& keyWaiting,
             std::span<const TimelineEntry> timeline) {
  for (;;) {
    if (keyWaiting()) return;
    if (const auto& idle = player.IdleRoutine()) idle();
    // Two queries: when the music crosses a row between them, row and order of one
    // frame come from neighbouring positions, and the show has always lived with it.
    musicPosition.row = (player.Position() >> kRowShift) & kPositionByte;
    musicPosition.order = (player.Position() >> kOrderShift) & kPositionByte;
    ShowClock = double(player.Clock()) * kShowClockUnit;
    for (const TimelineEntry& entry : timeline) {
      if (IsActive(entry, musicPosition.order, musicPosition.row)) entry.routine();
    }
    console.Present();
    if (quitRequested == 1) return;
  }
}
