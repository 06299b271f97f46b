#include "program/run_show.h"

#include "platform/display.h"
#include "platform/music_player.h"
#include "show/show_clock.h"

void ReadMusic(MusicPlayer& player) {
  // Two queries: when the music crosses a row between them, row and order of one
  // frame come from neighbouring positions, and the show has always lived with it.
  musicPosition.row = MusicRowOf(player.Position());
  musicPosition.order = MusicOrderOf(player.Position());
  ShowClock = double(player.Clock()) * kShowClockUnit;
}

int32_t FrameClock(int64_t frame) {
  // Rounded down, before the clock's start too (a clock that went back may be there).
  const int64_t units = frame * kMusicClockOne;
  const int64_t floored = units >= 0 ? units / kShowFrameRate : -((-units + kShowFrameRate - 1) / kShowFrameRate);
  return int32_t(uint32_t(uint64_t(floored)));
}

void ReadFrameMusic(MusicPlayer& player, int64_t frame) {
  const uint32_t position = player.PositionAtFrame(frame);
  musicPosition = {MusicOrderOf(position), MusicRowOf(position)};
  ShowClock = double(FrameClock(frame)) * kShowClockUnit;
}

void RunActiveParts(std::span<const TimelineEntry> timeline) {
  for (const TimelineEntry& entry : timeline) {
    if (IsActive(entry, musicPosition.order, musicPosition.row)) entry.routine();
  }
}

ShowLoop::ShowLoop(MusicPlayer& player, DisplayConsole& console, KeyTest keyWaiting,
                   std::span<const TimelineEntry> timeline)
    : player_(player), console_(console), keyWaiting_(std::move(keyWaiting)), timeline_(timeline) {}

ShowTurn ShowLoop::Turn() {
  if (keyWaiting_()) return ShowTurn::kEnded;
  if (const auto& idle = player_.IdleRoutine()) idle();
  // The clock decides first: position and ShowClock stay those of the last drawn
  // frame until the next one is due. That frame is then drawn at its own time, a
  // little before or after the audible clock gets there, exactly as recorded.
  lastClock_ = player_.Clock();
  if (!frames_.FrameDue(lastClock_)) return ShowTurn::kWaiting;
  ReadFrameMusic(player_, frames_.NextFrame() - 1);
  RunActiveParts(timeline_);
  console_.Present();
  return quitRequested == 1 ? ShowTurn::kEnded : ShowTurn::kDrawn;
}

double ShowLoop::SecondsToNextFrame() const {
  return double(frames_.UnitsToNextFrame(lastClock_)) * kShowClockUnit;
}

void RunShow(MusicPlayer& player, DisplayConsole& console, const KeyTest& keyWaiting,
             std::span<const TimelineEntry> timeline) {
  ShowLoop loop(player, console, keyWaiting, timeline);
  while (loop.Turn() != ShowTurn::kEnded) {
  }
}
