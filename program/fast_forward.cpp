#include "program/fast_forward.h"

#include <algorithm>
#include <vector>

#include "bitmap/unseen_frame.h"
#include "effects/parts.h"
#include "platform/module/music_times.h"
#include "platform/music_player.h"
#include "program/command_line.h"
#include "program/fast_forward_progress.h"
#include "program/module_position.h"
#include "program/run_show.h"
#include "show/show_clock.h"

namespace {

bool ReadsPrevious(const MusicPosition& position, std::span<const TimelineEntry> timeline) {
  for (const TimelineEntry& entry : timeline) {
    // The first row that runs draws first: it alone decides what is left of the picture.
    if (IsActive(entry, position.order, position.row)) return ReadsPreviousPicture(entry.routine);
  }
  return true;  // nothing runs: the picture stays as it was
}

bool SamePosition(const MusicPosition& a, const MusicPosition& b) { return a.order == b.order && a.row == b.row; }

// The positions where the active rows change, sorted, the very beginning included.
std::vector<MusicPosition> RowBoundaries(std::span<const TimelineEntry> timeline) {
  std::vector<MusicPosition> boundaries{MusicPosition{}};
  for (const TimelineEntry& entry : timeline) {
    boundaries.push_back({entry.startOrder, entry.startRow});
    boundaries.push_back({entry.endOrder, entry.endRow});
  }
  std::sort(boundaries.begin(), boundaries.end(), PositionBefore);
  boundaries.erase(std::unique(boundaries.begin(), boundaries.end(), SamePosition), boundaries.end());
  return boundaries;
}

}  // namespace

std::optional<MusicPosition> ReadChainStart(MusicPosition start, std::span<const TimelineEntry> timeline) {
  if (!ReadsPrevious(start, timeline)) return std::nullopt;
  const std::vector<MusicPosition> boundaries = RowBoundaries(timeline);
  // Between two neighbouring boundaries the same rows run: walk back a stretch at a time.
  auto stretch = std::upper_bound(boundaries.begin(), boundaries.end(), start, PositionBefore);
  for (--stretch; stretch != boundaries.begin(); --stretch) {
    if (!ReadsPrevious(*std::prev(stretch), timeline)) return *stretch;
  }
  return boundaries.front();
}

struct FastForward::Music {
  std::unique_ptr<OfflineMusicPlayer> player;
  MusicFile file;
  MusicModule module;
  std::unique_ptr<FastForwardProgress> progress;
};

FastForward::FastForward(MusicPosition start, std::span<const TimelineEntry> timeline)
    : start_(start), timeline_(timeline) {
  if (!PositionBefore(MusicPosition{}, start)) {
    done_ = true;
    return;
  }
  music_ = std::make_unique<Music>();
  Music& music = *music_;
  // The module has loaded once already; should it fail now, the show simply starts
  // where it is asked to.
  music.player = MakeOfflineMusicPlayer(kShowFrameRate, false);
  // Only the positions are wanted, and they follow the ticks, which neither the
  // interpolation nor the number of channels moves: the cheapest mix will do.
  MusicSetup positionsOnly;
  positionsOnly.stereo = 0;
  positionsOnly.interpolation = 0;
  if (!music.player->Init(positionsOnly) || !music.file.Open(kModuleName) ||
      music.player->LoadModule(music.file, music.module) != kMusicLoaded || !music.player->UploadSamples(music.module) ||
      !music.player->Start(music.module)) {
    music_.reset();
    done_ = true;
    return;
  }
  music.file.Close();
  MusicTimes times;
  startSeconds_ = times.Load(kModuleName) ? times.SecondsAt(start.order, start.row).value_or(0.0) : 0.0;
  music.progress = std::make_unique<FastForwardProgress>(start, startSeconds_);
  chainStart_ = ReadChainStart(start, timeline);
  next_ = NextFrameMusic();
  if (!PositionBefore(next_.position, start_)) Finish();
}

FastForward::~FastForward() {
  if (music_) music_->progress->Done(false);
  Finish();
}

FastForward::FrameMusic FastForward::NextFrameMusic() {
  OfflineMusicPlayer& player = *music_->player;
  player.IdleRoutine()();
  ReadMusic(player);
  return {musicPosition, ShowClock};
}

bool FastForward::PictureRead(const MusicPosition& next) const {
  if (chainStart_ && !PositionBefore(next, *chainStart_)) return true;
  // A pattern break may land the first frame past the start, in a row of its own.
  return !PositionBefore(next, start_) && ReadsPrevious(next, timeline_);
}

bool FastForward::Advance(std::chrono::nanoseconds budget) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point until = Clock::now() + budget;
  while (!done_) {
    const FrameMusic now = next_;
    next_ = NextFrameMusic();
    musicPosition = now.position;
    ShowClock = now.clock;
    unseenFrame = !PictureRead(next_.position);
    RunActiveParts(timeline_);
    unseenFrame = false;
    ++frames_;
    music_->progress->Update(ShowClock);
    if (!PositionBefore(next_.position, start_)) Finish();
    if (Clock::now() >= until) break;
  }
  return done_;
}

double FastForward::Fraction() const {
  if (done_) return 1.0;
  if (startSeconds_ <= 0.0) return 0.0;
  return std::clamp(next_.clock / startSeconds_, 0.0, 1.0);
}

void FastForward::Finish() {
  done_ = true;
  if (!music_) return;
  music_->progress.reset();
  music_->player->Stop();
  music_->player->FreeModule(music_->module);
  music_->player->Close();
  music_.reset();
}

int64_t RunFastForward(MusicPosition start, std::span<const TimelineEntry> timeline) {
  FastForward run(start, timeline);
  while (!run.Advance(std::chrono::hours(1))) {
  }
  return run.Frames();
}
