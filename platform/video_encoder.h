// video_encoder.h - frames and sound piped into an ffmpeg process, which writes
// the video (desktop only: the web build has no processes to start, so it finds no
// ffmpeg and records PNG frames only).
//
// The video is made under a hidden temporary name beside its own and only renamed
// to it once ffmpeg has finished it: a recording that fails or is stopped leaves no
// half video, and a file of that name is not touched until the new one is whole.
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
//   std::string failure = video.Finish();                            // empty when ffmpeg made it
//   failure = video.Publish(replace);                                // empty when it has its name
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
// Why no video can be made when FindFfmpeg finds none ("ffmpeg was not found on PATH").
extern const char* const kNoVideoEncoder;

// True for the names --record turns into a video (.mp4, .mkv, any letter case).
bool IsVideoName(const std::filesystem::path& path);

class VideoEncoder {
 public:
  // Makes the temporary file and starts ffmpeg on it; ends the program with a
  // message when it cannot.
  VideoEncoder(const std::filesystem::path& ffmpeg, const std::filesystem::path& output, int framesPerSecond,
               int sampleRate, int channels);
  // Removes the temporary file unless Publish gave it its name.
  ~VideoEncoder();
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Each ends the program with a message when ffmpeg has gone away.
  void AddSound(std::span<const int16_t> samples);
  void AddFrame(const uint32_t* pixels);  // 320x240 of 0x00RRGGBB

  // Ends both streams and waits for ffmpeg: empty when it made the video, otherwise
  // what went wrong (with ffmpeg's own last line), the unfinished file removed.
  std::string Finish();
  // Renames the finished video to its name, replacing a file there only when
  // `replace`: empty when done, otherwise why not (the video then stays under its
  // temporary name, which the text gives).
  std::string Publish(bool replace);
  // Stops ffmpeg at once and removes the unfinished file (an interrupted recording).
  void Abandon();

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
  // Closes both pipes and waits for ffmpeg: empty when it ended well.
  std::string Wait();
  // The last line ffmpeg wrote about a failure, empty when it wrote none.
  std::string LastLogLine();
  void RemovePartial();

  std::filesystem::path output_;
  std::filesystem::path partial_;  // the video while it is made; empty once published or removed
  int log_ = -1;                   // ffmpeg's standard error, read for a failure's reason

  pid_t child_ = -1;
  Stream video_;
  Stream sound_;
  bool finishing_ = false;
};
