#include "platform/video_encoder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "base/fatal.h"
#include "platform/display_format.h"

extern char** environ;

namespace {

constexpr const char* kRemovedNote = "; the unfinished video was removed";
constexpr const char* kOutputSize = "1280x960";  // 4x: every show pixel a 4x4 block
constexpr const char* kScale = "scale=1280:960:flags=neighbor";
// veryfast: 15 frames a second on a busy two-core machine, where fast made 10.
constexpr const char* kPreset = "veryfast";
constexpr const char* kQuality = "18";  // x264's constant rate factor: no visible loss
constexpr const char* kSoundBitrate = "192k";
constexpr int kSoundFd = 3;                       // ffmpeg reads sound from pipe:3
constexpr int kFirstPrivateFd = 10;               // pipe ends live above the ones the child gets
constexpr size_t kFrameBytes = size_t(kSurfaceWidth) * kSurfaceHeight * sizeof(uint32_t);
// Frames that may wait in memory for ffmpeg before the show waits for it: while it
// reads its inputs in its own order, it never blocks the show; when it encodes more
// slowly than the show draws, the show slows down to its pace.
constexpr size_t kVideoAhead = 32 * kFrameBytes;
// Reading each input stops after its first packet: ffmpeg is told what they hold,
// and a long look ahead in one input would wait for the show to produce the other.
constexpr const char* kProbeBytes = "32";
constexpr const char* kProbeMicroseconds = "1";
// The pixels and samples go in as they lie in memory.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr const char* kPixelFormat = kLittleEndian ? "bgr0" : "0rgb";  // 0x00RRGGBB
constexpr const char* kSampleFormat = kLittleEndian ? "s16le" : "s16be";
// Where to look when PATH is not set at all, as the C library does.
constexpr const char* kFallbackPath = "/usr/local/bin:/usr/bin:/bin";

bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// A close-on-exec copy of `fd` numbered at least kFirstPrivateFd, the original closed.
int MovedAbove(int fd) {
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kFirstPrivateFd);
  close(fd);
  return moved;
}

bool MakePipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  ends[0] = MovedAbove(ends[0]);
  ends[1] = MovedAbove(ends[1]);
  return ends[0] >= 0 && ends[1] >= 0;
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "ffmpeg ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ffmpeg was stopped by signal " + std::to_string(WTERMSIG(status));
  return "ffmpeg ended abnormally";
}

}  // namespace

std::optional<std::filesystem::path> FindFfmpeg() {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : kFallbackPath;
  while (!folders.empty()) {
    const size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / "ffmpeg";
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

bool IsVideoName(const std::filesystem::path& path) {
  const std::string extension = Lowercase(path.extension().string());
  return extension == ".mp4" || extension == ".mkv";
}

VideoEncoder::VideoEncoder(const std::filesystem::path& ffmpeg, const std::filesystem::path& output,
                           int framesPerSecond, int sampleRate, int channels)
    : output_(output), outputBefore_(Stamp(output)) {
  int video[2], sound[2];
  if (!MakePipe(video) || !MakePipe(sound)) Fatal(" could not make pipes for ffmpeg.");
  const std::string fps = std::to_string(framesPerSecond);
  const std::string rate = std::to_string(sampleRate);
  const std::string channelCount = std::to_string(channels);
  const std::string soundInput = "pipe:" + std::to_string(kSoundFd);
  // "file:" keeps a name such as "-x.mp4" or "rtmp://host/a.mp4" a plain file name.
  const std::string target = "file:" + output.string();
  const bool mp4 = Lowercase(output.extension().string()) == ".mp4";
  const std::string frameSize = std::to_string(kSurfaceWidth) + "x" + std::to_string(kSurfaceHeight);
  std::vector<std::string> arguments = {ffmpeg.string(), "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
  const std::vector<std::string> frames = {"-probesize", kProbeBytes, "-analyzeduration", kProbeMicroseconds,
                                           "-f", "rawvideo", "-pixel_format", kPixelFormat,
                                           "-video_size", frameSize, "-framerate", fps, "-i", "pipe:0"};
  const std::vector<std::string> samples = {"-probesize", kProbeBytes, "-analyzeduration", kProbeMicroseconds,
                                            "-f", kSampleFormat, "-ar", rate, "-ac", channelCount, "-i", soundInput};
  const std::vector<std::string> encoding = {"-map", "0:v", "-map", "1:a",
                                             "-vf", kScale, "-s", kOutputSize,
                                             "-c:v", "libx264", "-preset", kPreset, "-crf", kQuality,
                                             "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", kSoundBitrate};
  for (const auto* group : {&frames, &samples, &encoding}) {
    arguments.insert(arguments.end(), group->begin(), group->end());
  }
  if (mp4) {
    arguments.insert(arguments.end(), {"-movflags", "+faststart", "-f", "mp4"});
  } else {
    arguments.insert(arguments.end(), {"-f", "matroska"});
  }
  arguments.push_back(target);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, video[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, sound[0], kSoundFd);
  // The show ignores SIGPIPE while it records; ffmpeg gets the usual behaviour.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // In a process group of its own, a Ctrl-C on the terminal reaches the show only,
  // which then stops ffmpeg itself and removes the unfinished video.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  signal(SIGPIPE, SIG_IGN);
  const int failed = posix_spawn(&child_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(video[0]);
  close(sound[0]);
  video_.fd = video[1];
  sound_.fd = sound[1];
  if (failed != 0) {
    child_ = -1;
    Fatal(" could not start " + ffmpeg.string() + ".");
  }
  // Both are written whenever ffmpeg takes them; only Pump waits, on both at once.
  fcntl(video_.fd, F_SETFL, fcntl(video_.fd, F_GETFL) | O_NONBLOCK);
  fcntl(sound_.fd, F_SETFL, fcntl(sound_.fd, F_GETFL) | O_NONBLOCK);
}

VideoEncoder::~VideoEncoder() {
  if (video_.fd >= 0) close(video_.fd);
  if (sound_.fd >= 0) close(sound_.fd);
  if (child_ > 0) waitpid(child_, nullptr, 0);
}

void VideoEncoder::AddSound(std::span<const int16_t> samples) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
  sound_.Append(bytes, samples.size_bytes());
  Pump(SIZE_MAX, false);
}

void VideoEncoder::AddFrame(const uint32_t* pixels) {
  video_.Append(reinterpret_cast<const uint8_t*>(pixels), kFrameBytes);
  Pump(kVideoAhead, false);
}

void VideoEncoder::Stream::Append(const uint8_t* bytes, size_t size) {
  if (start == pending.size() || start >= kCompactBytes) {
    pending.erase(pending.begin(), pending.begin() + ptrdiff_t(start));
    start = 0;
  }
  pending.insert(pending.end(), bytes, bytes + size);
}

bool VideoEncoder::Stream::WriteSome() {
  while (Left() > 0) {
    const ssize_t written = write(fd, pending.data() + start, Left());
    if (written < 0) return errno == EAGAIN || errno == EINTR;
    start += size_t(written);
  }
  return true;
}

void VideoEncoder::Pump(size_t videoLeft, bool drainSound) {
  for (;;) {
    if (!video_.WriteSome() || !sound_.WriteSome()) Broken();
    if (video_.Left() <= videoLeft && (!drainSound || sound_.Left() == 0)) return;
    // A closed pipe has fd -1, which poll skips.
    pollfd waiting[2] = {{video_.fd, short(video_.Left() ? POLLOUT : 0), 0},
                         {sound_.fd, short(sound_.Left() ? POLLOUT : 0), 0}};
    if (poll(waiting, 2, -1) < 0 && errno != EINTR) Broken();
    for (const pollfd& p : waiting) {
      if (p.revents & (POLLERR | POLLHUP)) Broken();
    }
  }
}

void VideoEncoder::Broken() {
  finishing_ = true;  // nothing more goes in
  const std::string failure = Finish();
  Fatal(" ffmpeg stopped taking the video (" + (failure.empty() ? "it ended early" + RemoveOutput() : failure) +
        ").");
}

std::string VideoEncoder::Abandon() {
  if (child_ > 0) kill(child_, SIGKILL);
  finishing_ = true;
  // Finish removes what the killed ffmpeg left; one that had just finished leaves
  // a whole video, which goes too, since the recording did not end.
  const std::string failure = Finish();
  const std::string removed = RemoveOutput();
  return failure.ends_with(kRemovedNote) ? kRemovedNote : removed;
}

std::optional<VideoEncoder::OutputStamp> VideoEncoder::Stamp(const std::filesystem::path& path) {
  std::error_code error;
  OutputStamp stamp;
  stamp.size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  stamp.written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return stamp;
}

std::string VideoEncoder::RemoveOutput() {
  // A file that was there before and that ffmpeg never touched is the user's own.
  const std::optional<OutputStamp> now = Stamp(output_);
  std::error_code error;
  if (!now || now == outputBefore_ || !std::filesystem::remove(output_, error)) return {};
  return kRemovedNote;
}

std::string VideoEncoder::Finish() {
  if (video_.fd >= 0 && !finishing_) {
    finishing_ = true;  // a broken pipe while draining comes back here
    Pump(0, false);
    // ffmpeg takes sound only up to the time of the frames it has, until the frames
    // end: the video pipe closes before the rest of the sound goes in.
    close(video_.fd);
    video_.fd = -1;
    Pump(0, true);
  }
  if (video_.fd >= 0) close(video_.fd);
  if (sound_.fd >= 0) close(sound_.fd);
  video_.fd = sound_.fd = -1;
  if (child_ <= 0) return "ffmpeg was not running";
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child_, &status, 0);
  } while (waited < 0 && errno == EINTR);
  child_ = -1;
  if (waited < 0) return "ffmpeg could not be waited for";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  return StatusText(status) + RemoveOutput();
}
