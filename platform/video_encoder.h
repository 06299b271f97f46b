// video_encoder.h - frames and sound piped into an ffmpeg process, which writes
// the video (desktop only: the web build has no processes to start, so it finds no
// ffmpeg and records PNG frames only).
//
// ffmpeg is looked up on PATH and started with an argument list, never through a
// shell, and the output is passed as a file: name, so no file name can turn into a
// command, an option or another protocol. Frames go in as raw 320x240 pixels on its
// standard input, sound as raw 16-bit samples on a second pipe; the show never waits
// on one pipe while ffmpeg waits for the other.
//
//   std::optional<std::filesystem::path> ffmpeg = FindFfmpeg();      // nothing: not installed
//   VideoEncoder video(*ffmpeg, "show.mp4", 60, 44100, 2);
//   video.AddSound(samples);  video.AddFrame(pixels);  ...
//   std::string failure = video.Finish();                            // empty when the file is made
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The first executable "ffmpeg" in the folders of PATH (empty entries are skipped,
// not taken for the working directory).
std::optional<std::filesystem::path> FindFfmpeg();

// True for the names --record turns into a video (.mp4, .mkv, any letter case).
bool IsVideoName(const std::filesystem::path& path);

class VideoEncoder {
 public:
  // Starts ffmpeg; ends the program with a message when it cannot.
  VideoEncoder(const std::filesystem::path& ffmpeg, const std::filesystem::path& output, int framesPerSecond,
               int sampleRate, int channels);
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Each ends the program with a message when ffmpeg has gone away.
  void AddSound(std::span<const int16_t> samples);
  void AddFrame(const uint32_t* pixels);  // 320x240 of 0x00RRGGBB

  // Ends both streams and waits for ffmpeg: empty when it made the file, otherwise
  // what went wrong; a file it left unfinished is removed, and the text says so.
  std::string Finish();
  // Stops ffmpeg at once and removes the unfinished file (an interrupted recording);
  // returns what RemoveOutput says.
  std::string Abandon();

 private:
  // One pipe into ffmpeg and the bytes still waiting for it.
  struct Stream {
    static constexpr size_t kCompactBytes = 1 << 20;  // written bytes dropped from the front past this
    int fd = -1;
    std::vector<uint8_t> pending;
    size_t start = 0;  // bytes of pending already written
    size_t Left() const { return pending.size() - start; }
    void Append(const uint8_t* bytes, size_t size);
    bool WriteSome();  // as much as the pipe takes now; false when it is broken
  };

  // Writes whatever ffmpeg takes, waiting until at most `videoLeft` bytes of video
  // (and, when `drainSound`, no sound) are pending.
  void Pump(size_t videoLeft, bool drainSound);
  [[noreturn]] void Broken();

  // Size and change time of a file: ffmpeg's output is removed on failure, but a file
  // of that name that ffmpeg never touched is left alone.
  struct OutputStamp {
    uintmax_t size = 0;
    std::filesystem::file_time_type written;
    bool operator==(const OutputStamp&) const = default;
  };
  static std::optional<OutputStamp> Stamp(const std::filesystem::path& path);
  // "; the unfinished video was removed" when it was, otherwise empty.
  std::string RemoveOutput();

  std::filesystem::path output_;
  std::optional<OutputStamp> outputBefore_;

  pid_t child_ = -1;
  Stream video_;
  Stream sound_;
  bool finishing_ = false;
};
