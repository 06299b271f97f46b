#include "program/record.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

#include "base/fatal.h"
#include "base/path_text.h"
#include "base/whole_file_write.h"
#include "platform/png_writer.h"
#include "platform/stop_signals.h"
#include "platform/video_encoder.h"
#include "program/offline_show.h"
#include "program/wav_writer.h"
#include "show/frame.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSoundFile = "music.wav";
constexpr auto kProgressInterval = std::chrono::milliseconds(250);
constexpr int kSecondsPerMinute = 60;
constexpr int64_t kFramesBeforeEstimate = 10;

// The text with the path in brackets where "{}" stands.
std::string WithPath(std::string_view text, const std::filesystem::path& path) {
  const size_t at = text.find("{}");
  std::string message(text.substr(0, at));
  message.append("[").append(PathText(path)).append("]").append(text.substr(at + 2));
  return message;
}

[[noreturn]] void Fail(std::string_view text, const std::filesystem::path& path) { Fatal(WithPath(text, path)); }

// A signal that would end the program while frames are being written (Ctrl-C, a
// closed terminal, kill, a broken pipe on standard error, ...) is caught from the
// first frame on (platform/stop_signals.h): the frame in hand is finished, then the
// recording stops the way a failed write does, leaving only whole files. Before the
// first frame nothing is written yet, and the signals keep their usual effect.

// A folder to record into: made when missing, refused when it holds anything.
void PrepareFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (std::filesystem::exists(folder, error)) {
    if (!std::filesystem::is_directory(folder, error)) {
      Fail(" cannot record to {}: it exists and is not a folder.", folder);
    }
    if (!std::filesystem::is_empty(folder, error) || error) {
      Fail(" cannot record to {}: the folder is not empty.", folder);
    }
    return;
  }
  // Judged by the outcome: a name ending in "/" may report nothing made when it was.
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    Fail(" cannot record to {}: the folder cannot be made.", folder);
  }
}

std::filesystem::path FramePath(const std::filesystem::path& folder, int64_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame%06lld.png", static_cast<long long>(index));
  return folder / name;
}

// "  42.1%  frame 1234  57.3 fps  1:23 left", rewritten in place on standard error.
class Progress {
 public:
  explicit Progress(const OfflineShow& show) : show_(show), started_(Clock::now()), shown_(started_) {}

  void Frame(const OfflineFrame& frame) {
    frames_ = frame.index + 1;
    fraction_ = show_.Fraction(frame.clock);
    const Clock::time_point now = Clock::now();
    // The run-up to a later start is over by the first frame: the rate counts the
    // range's frames from there.
    if (frame.index == 0) started_ = now;
    if (frame.index != 0 && now - shown_ < kProgressInterval) return;
    shown_ = now;
    Show(now, false);
  }

  void Done() { Show(Clock::now(), true); }

 private:
  void Show(Clock::time_point now, bool done) {
    const double seconds = std::chrono::duration<double>(now - started_).count();
    const double fps = seconds > 0.0 ? double(frames_) / seconds : 0.0;
    const double percent = done ? 100.0 : 100.0 * fraction_;
    if (done) {
      std::fprintf(stderr, "\r%6.1f%%  %lld frames  %.1f fps  done in %.0f s          \n", percent,
                   static_cast<long long>(frames_), fps, std::floor(seconds));
    } else {
      // Nothing to go by until a few frames are in.
      if (frames_ < kFramesBeforeEstimate || fraction_ <= 0.0) {
        std::fprintf(stderr, "\r%6.1f%%  frame %lld  %.1f fps  -:-- left   ", percent,
                     static_cast<long long>(frames_), fps);
      } else {
        const long left = std::lround(seconds * (1.0 - fraction_) / fraction_);
        std::fprintf(stderr, "\r%6.1f%%  frame %lld  %.1f fps  %ld:%02ld left   ", percent,
                     static_cast<long long>(frames_), fps, left / kSecondsPerMinute, left % kSecondsPerMinute);
      }
    }
    std::fflush(stderr);
  }

  const OfflineShow& show_;
  Clock::time_point started_;
  Clock::time_point shown_;
  int64_t frames_ = 0;
  double fraction_ = 0.0;
};

// music.wav of a recording that cannot go on: its header finished for the sound
// written so far, or the file removed when even that fails. Says which.
std::string SettleSound(WavWriter& wav, const std::filesystem::path& soundPath) {
  if (!wav.IsOpen()) return {};
  if (wav.Close()) return WithPath(" {} holds the sound written so far.", soundPath);
  std::error_code error;
  std::filesystem::remove(soundPath, error);
  return WithPath(" {} was removed.", soundPath);
}

int RecordToFolder(const CommandLine& line, const std::filesystem::path& folder) {
  OfflineShow show(line.fps, true, line.start, line.end);
  PrepareFolder(folder);
  Progress progress(show);
  WavWriter wav;
  std::optional<StopSignals> signals;
  const std::filesystem::path soundPath = folder / kSoundFile;
  int64_t frames = 0;
  auto stop = [&](const std::string& message) {
    std::fputc('\n', stderr);  // past the progress line
    Fatal(message + SettleSound(wav, soundPath));
  };
  auto stopWhenSignalled = [&] {
    const std::string caught = StopSignals::Caught();
    if (caught.empty()) return;
    const std::string held = frames == 0 ? "no frames" : "frames 0 to " + std::to_string(frames - 1);
    stop(WithPath(" recording stopped by " + caught + ": {} holds " + held + ".", folder));
  };
  OfflineHooks hooks;
  hooks.onSound = [&](std::span<const int16_t> samples) {
    stopWhenSignalled();
    if (!wav.Add(samples)) stop(WithPath(" could not write {}.", soundPath));
  };
  hooks.onFrame = [&](const OfflineFrame& frame) {
    if (frame.index == 0) {
      signals.emplace();
      if (!wav.Open(soundPath, show.SampleRate(), show.Channels())) stop(WithPath(" could not write {}.", soundPath));
    }
    stopWhenSignalled();
    const std::filesystem::path path = FramePath(folder, frame.index);
    if (!WritePng(path, frame.pixels, kFrameWidth, kFrameHeight)) stop(WithPath(" could not write {}.", path));
    frames = frame.index + 1;
    progress.Frame(frame);
  };
  const int status = show.Run(int(line.showArguments.size()), line.showArguments.data(), hooks);
  if (status != 0) return status;
  if (frames == 0) Fail(" no frames to record into {}.", folder);
  if (!wav.Close()) {
    std::error_code error;
    std::filesystem::remove(soundPath, error);
    Fail(" could not write {}; it was removed.", soundPath);
  }
  progress.Done();
  return 0;
}

// The folder a video is made in must take new files before the show loads: a video
// is written under a temporary name beside its own and renamed when whole.
void CheckVideoFolder(const std::filesystem::path& video) {
  const std::filesystem::path folder = video.has_parent_path() ? video.parent_path() : ".";
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status)) Fail(" cannot record {}: its folder does not exist.", video);
  if (!std::filesystem::is_directory(status)) Fail(" cannot record {}: its folder is not a folder.", video);
  // Made and removed again: the test that tells on every system whether a new file
  // can be made there.
  const std::filesystem::path trial = CreatePartialFile(video);
  if (trial.empty()) {
    Fail(" cannot record {}: its folder cannot be written to (" + std::string(std::strerror(errno)) + ").", video);
  }
  std::filesystem::remove(trial, error);
}

int RecordToVideo(const CommandLine& line, const std::filesystem::path& video) {
  const std::optional<std::filesystem::path> ffmpeg = FindFfmpeg();
  if (!ffmpeg) Fail(" cannot record {}: " + std::string(kNoVideoEncoder) + ".", video);
  std::error_code error;
  const std::filesystem::file_status existing = std::filesystem::symlink_status(video, error);
  if (std::filesystem::is_directory(std::filesystem::status(video, error))) {
    Fail(" cannot record to {}: it is a folder.", video);
  }
  if (std::filesystem::exists(existing) && !line.overwrite) {
    Fail(" cannot record to {}: the file exists (--overwrite replaces it).", video);
  }
  CheckVideoFolder(video);
  OfflineShow show(line.fps, true, line.start, line.end);
  Progress progress(show);
  std::unique_ptr<VideoEncoder> encoder;
  std::optional<StopSignals> signals;
  auto stopped = [&](const std::string& caught) {
    encoder->Abandon();
    std::fputc('\n', stderr);  // past the progress line
    Fail(" recording stopped by " + caught + ": {} was not made; the unfinished video was removed.", video);
  };
  auto stopWhenSignalled = [&] {
    const std::string caught = StopSignals::Caught();
    if (!caught.empty() && encoder) stopped(caught);
  };
  std::vector<int16_t> early;  // sound before the first frame, when ffmpeg is not running yet
  OfflineHooks hooks;
  hooks.onSound = [&](std::span<const int16_t> samples) {
    stopWhenSignalled();
    if (encoder) {
      encoder->AddSound(samples);
    } else {
      early.insert(early.end(), samples.begin(), samples.end());
    }
  };
  hooks.onFrame = [&](const OfflineFrame& frame) {
    if (!encoder) {
      signals.emplace();
      encoder = std::make_unique<VideoEncoder>(*ffmpeg, video, line.fps, show.SampleRate(), show.Channels());
      encoder->AddSound(early);
    }
    stopWhenSignalled();
    encoder->AddFrame(frame.pixels);
    progress.Frame(frame);
  };
  const int status = show.Run(int(line.showArguments.size()), line.showArguments.data(), hooks);
  if (status != 0) return status;
  if (!encoder) Fail(" no frames to record into {}.", video);
  const std::string failure = encoder->Finish();
  if (!failure.empty()) {
    std::fputc('\n', stderr);
    Fail(" could not make {}: " + failure + ".", video);
  }
  // A signal while ffmpeg finished: the whole video is not put in place either.
  stopWhenSignalled();
  const std::string unplaced = encoder->Publish(line.overwrite);
  if (!unplaced.empty()) {
    std::fputc('\n', stderr);
    Fail(" could not make {}: " + unplaced + ".", video);
  }
  progress.Done();
  return 0;
}

}  // namespace

int RecordShow(const CommandLine& line) {
  const std::filesystem::path out = PathFromText(*line.recordTo);
  return IsVideoName(out) ? RecordToVideo(line, out) : RecordToFolder(line, out);
}
