// wav_writer.h - signed 16-bit PCM into a WAV file, as it is rendered.
//
// The sizes in the header are written when the file is closed; a writer dropped
// without Close leaves a file whose header says it is empty.
//
//   WavWriter wav;
//   if (!wav.Open("music.wav", 44100, 2)) ...;
//   wav.Add(samples);  ...  if (!wav.Close()) ...;
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::filesystem::path& path, int sampleRate, int channels);
  // Interleaved samples, whole frames of `channels` each.
  bool Add(std::span<const int16_t> samples);
  // Writes the header's sizes and closes; false (and nothing written) after any
  // failed write, so a caller can remove the file.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  int sampleRate_ = 0;
  int channels_ = 0;
  uint64_t dataBytes_ = 0;
  bool failed_ = false;
};
