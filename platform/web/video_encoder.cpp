// A page or node cannot start ffmpeg: no ffmpeg is ever found, so --record names a
// folder of frames, and a video name is refused with a message that says so.
#include "platform/video_encoder.h"

#include <string>

#include "base/fatal.h"

const char* const kNoVideoEncoder =
    "videos need the desktop build of the show (this WebAssembly program cannot start ffmpeg); "
    "a folder name records PNG frames and music.wav";

std::optional<std::filesystem::path> FindFfmpeg() { return std::nullopt; }

VideoEncoder::VideoEncoder(const std::filesystem::path&, const std::filesystem::path&, int, int, int) {
  Fatal(" video export needs ffmpeg, which the web build cannot start.");
}

VideoEncoder::~VideoEncoder() = default;

void VideoEncoder::AddSound(std::span<const int16_t>) {}

void VideoEncoder::AddFrame(const uint32_t*) {}

std::string VideoEncoder::Finish() { return "no ffmpeg"; }

std::string VideoEncoder::Publish(bool) { return "no ffmpeg"; }

void VideoEncoder::Abandon() {}
