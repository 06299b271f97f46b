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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/fatal.h"
#include "base/whole_file_write.h"
#include "platform/display_format.h"

extern char** environ;

namespace {

// ffmpeg's last line about a failure is looked for in this much of its log's end.
constexpr off_t kLogTailBytes = 1024;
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

// The empty file ffmpeg writes the video into; ends the program when the folder
// takes no new file.
std::filesystem::path MakePartial(const std::filesystem::path& output) {
  std::filesystem::path partial = CreatePartialFile(output);
  if (partial.empty()) {
    Fatal(" could not make a file beside [" + output.string() + "] for the video: " + std::strerror(errno) + ".");
  }
  return partial;
}

// A file for ffmpeg's standard error that vanishes when closed, its descriptor above
// the ones the child gets; -1 when none can be made (ffmpeg then shares ours).
int MakeLog() {
  std::FILE* file = std::tmpfile();
  if (!file) return -1;
  const int fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, kFirstPrivateFd);
  std::fclose(file);
  return fd;
}

// rename() that keeps a file already at `to`: EEXIST then. Where the file system
// cannot rename that way, a hard link does the same; where it has no links either,
// the name is checked just before the rename.
int RenameKeeping(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return -1;
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return errno = EEXIST, -1;
  return rename(from.c_str(), to.c_str());
}

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "ffmpeg ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ffmpeg was stopped by signal " + std::to_string(WTERMSIG(status));
  return "ffmpeg ended abnormally";
}

}  // namespace

const char* const kNoVideoEncoder = "ffmpeg was not found on PATH";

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

VideoEncoder::VideoEncoder(const std::filesystem::path& ffmpeg, const std::filesystem::path& output,
                           int framesPerSecond, int sampleRate, int channels)
    : output_(output), partial_(MakePartial(output)), log_(MakeLog()) {
  int video[2], sound[2];
  if (!MakePipe(video) || !MakePipe(sound)) Fatal(" could not make pipes for ffmpeg.");
  const std::string fps = std::to_string(framesPerSecond);
  const std::string rate = std::to_string(sampleRate);
  const std::string channelCount = std::to_string(channels);
  const std::string soundInput = "pipe:" + std::to_string(kSoundFd);
  // "file:" keeps a name such as "-x.mp4" or "rtmp://host/a.mp4" a plain file name;
  // -y lets ffmpeg write into the empty file made for it.
  const std::string target = "file:" + partial_.string();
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
  // Its complaints go to a file of their own, so that the reason for a failure comes
  // with the show's message instead of trailing the progress line.
  if (log_ >= 0) posix_spawn_file_actions_adddup2(&actions, log_, STDERR_FILENO);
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
    RemovePartial();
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
  RemovePartial();
  if (log_ >= 0) close(log_);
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
  RemovePartial();
  Fatal(" could not make [" + output_.string() + "]: ffmpeg stopped taking the video: " +
        (failure.empty() ? std::string("it ended early") : failure) + "; the unfinished video was removed.");
}

void VideoEncoder::Abandon() {
  if (child_ > 0) kill(child_, SIGKILL);
  finishing_ = true;
  Wait();
  RemovePartial();
}

void VideoEncoder::RemovePartial() {
  if (partial_.empty()) return;
  std::error_code error;
  std::filesystem::remove(partial_, error);
  partial_.clear();
}

std::string VideoEncoder::LastLogLine() {
  if (log_ < 0) return {};
  const off_t size = lseek(log_, 0, SEEK_END);
  if (size <= 0) return {};
  const off_t from = size > kLogTailBytes ? size - kLogTailBytes : 0;
  std::string tail(size_t(size - from), '\0');
  const ssize_t got = pread(log_, tail.data(), tail.size(), from);
  tail.resize(got > 0 ? size_t(got) : 0);
  while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back()))) tail.pop_back();
  const size_t lineStart = tail.find_last_of("\r\n");
  return lineStart == std::string::npos ? tail : tail.substr(lineStart + 1);
}

std::string VideoEncoder::Wait() {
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
  return StatusText(status);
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
  const std::string failure = Wait();
  if (failure.empty()) return failure;
  RemovePartial();
  const std::string said = LastLogLine();
  return said.empty() ? failure : failure + " (" + said + ")";
}

std::string VideoEncoder::Publish(bool replace) {
  if (partial_.empty()) return "the video was not made";
  const int renamed = replace ? rename(partial_.c_str(), output_.c_str()) : RenameKeeping(partial_, output_);
  if (renamed != 0) {
    const std::string reason = errno == EEXIST ? "a file of that name appeared meanwhile" : std::strerror(errno);
    const std::string kept = partial_.string();
    partial_.clear();  // the whole video stays where it is
    return reason + "; the new video is [" + kept + "]";
  }
  partial_.clear();
  return "";
}
