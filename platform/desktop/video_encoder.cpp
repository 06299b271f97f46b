#include "platform/video_encoder.h"

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "base/fatal.h"
#include "base/path_text.h"
#include "base/whole_file_write.h"
#include "platform/desktop/ffmpeg_process.h"
#include "platform/desktop/file_rename.h"
#include "platform/display_format.h"

namespace {

// ffmpeg's last line about a failure is looked for in this much of its log's end.
constexpr size_t kLogTailBytes = 1024;
constexpr const char* kOutputSize = "1280x960";  // 4x: every show pixel a 4x4 block
constexpr const char* kScale = "scale=1280:960:flags=neighbor";
// veryfast: 15 frames a second on a busy two-core machine, where fast made 10.
constexpr const char* kPreset = "veryfast";
constexpr const char* kQuality = "18";  // x264's constant rate factor: no visible loss
constexpr const char* kSoundBitrate = "192k";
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

std::string Lowercase(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The empty file ffmpeg writes the video into; ends the program when the folder
// takes no new file.
std::filesystem::path MakePartial(const std::filesystem::path& output) {
  std::filesystem::path partial = CreatePartialFile(output);
  if (partial.empty()) {
    Fatal(" could not make a file beside [" + PathText(output) + "] for the video: " + std::strerror(errno) + ".");
  }
  return partial;
}

// What ffmpeg is told between its name and the video file: raw frames on its
// standard input, raw sound from `soundInput`, x264 and AAC out. -y lets it write
// into the empty file made for it.
std::vector<std::string> FfmpegArguments(const std::filesystem::path& output, const std::string& soundInput,
                                         int framesPerSecond, int sampleRate, int channels) {
  const std::string fps = std::to_string(framesPerSecond);
  const std::string rate = std::to_string(sampleRate);
  const std::string channelCount = std::to_string(channels);
  const std::string frameSize = std::to_string(kSurfaceWidth) + "x" + std::to_string(kSurfaceHeight);
  std::vector<std::string> arguments = {"-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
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
  if (Lowercase(PathText(output.extension())) == ".mp4") {
    arguments.insert(arguments.end(), {"-movflags", "+faststart", "-f", "mp4"});
  } else {
    arguments.insert(arguments.end(), {"-f", "matroska"});
  }
  return arguments;
}

}  // namespace

VideoEncoder::VideoEncoder(const std::filesystem::path& ffmpeg, const std::filesystem::path& output,
                           int framesPerSecond, int sampleRate, int channels)
    : output_(output), partial_(MakePartial(output)), log_(MakeFfmpegLog()) {
  FfmpegPipes pipes;
  if (!MakeFfmpegPipes(pipes)) Fatal(" could not make pipes for ffmpeg.");
  const std::vector<std::string> arguments =
      FfmpegArguments(output, pipes.soundInput, framesPerSecond, sampleRate, channels);
  // Its complaints go to a file of their own, so that the reason for a failure comes
  // with the show's message instead of trailing the progress line. In a process group
  // of its own, a Ctrl-C reaches the show only, which then stops ffmpeg itself and
  // removes the unfinished video.
  child_ = StartFfmpeg(ffmpeg, arguments, partial_, pipes, log_);
  video_.fd = pipes.video;
  sound_.fd = pipes.sound;
  if (child_ < 0) {
    RemovePartial();
    Fatal(" could not start " + PathText(ffmpeg) + ".");
  }
}

VideoEncoder::~VideoEncoder() {
  if (video_.fd >= 0) CloseDescriptor(video_.fd);
  if (sound_.fd >= 0) CloseDescriptor(sound_.fd);
  if (child_ > 0) AwaitFfmpeg(child_);
  RemovePartial();
  if (log_ >= 0) CloseDescriptor(log_);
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
    const ptrdiff_t written = WriteToPipe(fd, pending.data() + start, Left());
    if (written < 0) return false;
    if (written == 0) return true;  // full for now
    start += size_t(written);
  }
  return true;
}

void VideoEncoder::Pump(size_t videoLeft, bool drainSound) {
  for (;;) {
    if (!video_.WriteSome() || !sound_.WriteSome()) Broken();
    if (video_.Left() <= videoLeft && (!drainSound || sound_.Left() == 0)) return;
    if (!WaitForPipes(child_, video_.fd, video_.Left() > 0, sound_.fd, sound_.Left() > 0)) Broken();
  }
}

void VideoEncoder::Broken() {
  finishing_ = true;  // nothing more goes in
  const std::string failure = Finish();
  RemovePartial();
  Fatal(" could not make [" + PathText(output_) + "]: ffmpeg stopped taking the video: " +
        (failure.empty() ? std::string("it ended early") : failure) + "; the unfinished video was removed.");
}

void VideoEncoder::Abandon() {
  if (child_ > 0) KillFfmpeg(child_);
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
  std::string tail = LogTail(log_, kLogTailBytes);
  while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back()))) tail.pop_back();
  const size_t lineStart = tail.find_last_of("\r\n");
  return lineStart == std::string::npos ? tail : tail.substr(lineStart + 1);
}

std::string VideoEncoder::Wait() {
  CloseFfmpegInputs(video_.fd, sound_.fd);
  video_.fd = sound_.fd = -1;
  if (child_ <= 0) return "ffmpeg was not running";
  const pid_t child = child_;
  child_ = -1;
  return WaitForFfmpeg(child);
}

std::string VideoEncoder::Finish() {
  if (video_.fd >= 0 && !finishing_) {
    finishing_ = true;  // a broken pipe while draining comes back here
    Pump(0, false);
    // ffmpeg takes sound only up to the time of the frames it has, until the frames
    // end: the video pipe closes before the rest of the sound goes in.
    CloseDescriptor(video_.fd);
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
  const std::string reason = RenameFile(partial_, output_, replace);
  const std::string kept = PathText(partial_);
  partial_.clear();  // made or not, the whole video stays where it now is
  if (reason.empty()) return "";
  return reason + "; the new video is [" + kept + "]";
}
