#include "program/offline_show.h"

#include <limits>
#include <string>

#include "platform/console_input.h"
#include "platform/module/music_times.h"
#include "platform/music_player.h"
#include "platform/offline/display_memory.h"
#include "program/command_line.h"
#include "program/module_position.h"
#include "program/startup.h"
#include "show/show_clock.h"

namespace {

// Slack on top of one pass of the song before a range that never ends is cut off.
constexpr double kSongSlackSeconds = 1.0;

}  // namespace

OfflineShow::OfflineShow(int framesPerSecond, bool keepSound, std::optional<MusicPosition> start,
                         std::optional<MusicPosition> end)
    : fps_(framesPerSecond), keepSound_(keepSound), start_(start.value_or(MusicPosition{})),
      end_(end.value_or(ShowEndPosition())) {
  lastSeconds_ = std::numeric_limits<double>::infinity();
  MusicTimes times;
  // A module that does not load is the start-up's to report, in its own words.
  if (!times.Load(kModuleName)) return;
  const double song = times.DurationSeconds();
  lastSeconds_ = song + kSongSlackSeconds;
  startSeconds_ = start ? SecondsAtOrFail(times, start_, "--start") : 0.0;
  if (end) {
    endSeconds_ = SecondsAtOrFail(times, end_, "--end");
  } else {
    // Someone else's module may stop short of the show's end: then its song ends it.
    endSeconds_ = times.SecondsAt(end_.order, end_.row).value_or(song);
  }
}

OfflineShow::~OfflineShow() = default;

int OfflineShow::Run(int argc, const char* const* argv, const OfflineHooks& hooks) {
  hooks_ = &hooks;
  ShowPlatform platform;
  // The show runs unseen up to the range's start (fast_forward.h) and the player
  // begins there, so the first frame handed over is the frame a whole run has there.
  if (PositionBefore(MusicPosition{}, start_)) platform.fastForwardTo = start_;
  platform.makePlayer = [this]() -> std::unique_ptr<MusicPlayer> {
    std::unique_ptr<OfflineMusicPlayer> player =
        MakeOfflineMusicPlayer(kShowFrameRate, keepSound_, PackMusicPosition(start_.order, start_.row));
    player_ = player.get();
    return player;
  };
  platform.makeConsole = [](int count, const char* const* arguments) -> std::unique_ptr<DisplayConsole> {
    return std::make_unique<MemoryDisplay>(count, arguments);
  };
  platform.keyWaiting = [this] {
    if (!done_ && hooks_->onIterationStart) hooks_->onIterationStart();
    return done_;
  };
  platform.readKey = [] { return kNoKey; };
  platform.onConsoleReady = [this](DisplayConsole& console) {
    static_cast<MemoryDisplay&>(console).SetFrameConsumer(
        [this](const uint32_t* pixels, int, int) { OnPresent(pixels); });
  };
  const int status = RunProgram(argc, argv, platform);
  player_ = nullptr;
  return status;
}

void OfflineShow::OnPresent(const uint32_t* pixels) {
  if (done_) return;
  if (!started_) {
    started_ = true;
    // The range's sound begins with its first frame.
    if (player_) player_->DropPcm();
  }
  HandOverSound();
  if (!PositionBefore(musicPosition, end_) || ShowClock > lastSeconds_) {
    done_ = true;
    return;
  }
  // Output frame j shows the show frame due at j/fps s into the range.
  for (; frames_ * kShowFrameRate / fps_ <= drawn_; ++frames_) {
    if (hooks_->onFrame) hooks_->onFrame(OfflineFrame{pixels, musicPosition, ShowClock, frames_});
  }
  ++drawn_;
}

void OfflineShow::HandOverSound() {
  if (!player_) return;
  const std::span<const int16_t> pcm = player_->Pcm();
  if (!pcm.empty() && hooks_->onSound) hooks_->onSound(pcm);
  player_->DropPcm();
}

double OfflineShow::Fraction(double clock) const {
  const double length = endSeconds_ - startSeconds_;
  if (length <= 0.0) return 0.0;
  const double fraction = (clock - startSeconds_) / length;
  // At the very start the difference is -0.0 under the show's rounding: print it as 0.
  return fraction <= 0.0 ? 0.0 : fraction > 1.0 ? 1.0 : fraction;
}

int OfflineShow::SampleRate() const { return player_ ? player_->SampleRate() : 0; }

int OfflineShow::Channels() const { return player_ ? player_->Channels() : 0; }
