// xm_writer.h - writes FastTracker II extended modules (.xm, version 1.04).
//
// Fill a Module with plain values and encode it; patterns are packed, sample
// data is delta-encoded, both as the format wants. Nothing here knows about music.
//
//   xm::Module song;  song.channels = 4;  song.orders = {0};
//   song.patterns.emplace_back(64, 4);
//   song.patterns[0].at(0, 0) = {xm::Note(4, 0), 1};   // C-4, instrument 1
//   song.instruments.push_back(...);                     // samples as int8 or int16
//   xm::WriteFile(song, "tiny.xm");                      // or xm::Encode(song)
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace xm {

// Note values as stored in a cell: 1 is C-0, 96 is B-7, 97 releases the key.
constexpr uint8_t kNoNote = 0;
constexpr uint8_t kKeyOff = 97;
constexpr uint8_t Note(int octave, int semitone) { return uint8_t(1 + octave * 12 + semitone); }

// Volume column: 0x10-0x50 sets volume 0-64; the higher nibbles are its slides.
constexpr uint8_t SetVolume(int volume) { return uint8_t(0x10 + volume); }

// Effect numbers of the effect column (parameters are the format's own).
enum Effect : uint8_t {
  kArpeggio = 0x0,
  kPortaUp = 0x1,
  kPortaDown = 0x2,
  kTonePorta = 0x3,
  kVibrato = 0x4,
  kVolumeSlide = 0xA,
  kPositionJump = 0xB,
  kSetVolumeFx = 0xC,
  kPatternBreak = 0xD,
  kExtended = 0xE,  // high nibble of the parameter picks the sub-effect
  kSetSpeed = 0xF,
  kSetPanning = 0x8,
  kSampleOffset = 0x9,
  kGlobalVolume = 0x10,  // G
  kPanSlide = 0x19,      // P
};

struct Cell {
  uint8_t note = kNoNote;
  uint8_t instrument = 0;  // 1-based, 0 keeps the channel's instrument
  uint8_t volume = 0;      // volume column byte, 0 = empty
  uint8_t effect = 0;
  uint8_t param = 0;
  bool operator==(const Cell&) const = default;
};

struct Pattern {
  Pattern(int rowCount, int channelCount)
      : rows(rowCount), channels(channelCount), cells(size_t(rowCount) * channelCount) {}
  Cell& at(int row, int channel) { return cells[size_t(row) * channels + channel]; }
  const Cell& at(int row, int channel) const { return cells[size_t(row) * channels + channel]; }

  int rows;
  int channels;
  std::vector<Cell> cells;  // row-major: all channels of row 0, then row 1, ...
};

// Up to 12 points; x in ticks (increasing), y 0-64 (volume) or 0-64 with 32 centred (panning).
struct Envelope {
  struct Point {
    uint16_t tick;
    uint16_t value;
  };
  std::vector<Point> points;  // empty = envelope off
  int sustain = -1;           // point index the envelope holds at until key off
  int loopStart = -1;
  int loopEnd = -1;
};

enum class Loop : uint8_t { kNone = 0, kForward = 1, kPingPong = 2 };

struct Sample {
  std::string name;
  // Exactly one of these holds the sample; 16-bit wins if both are filled.
  std::vector<int8_t> data8;
  std::vector<int16_t> data16;
  Loop loop = Loop::kNone;
  uint32_t loopStart = 0;   // in sample frames
  uint32_t loopLength = 0;  // in sample frames
  uint8_t volume = 64;      // 0-64
  int8_t finetune = 0;      // 1/128 semitone
  uint8_t panning = 128;    // 0 left, 255 right
  int8_t relativeNote = 0;  // semitones; 0 plays C-4 at 8363 Hz
};

struct Instrument {
  std::string name;
  std::vector<Sample> samples;
  uint8_t keymap[96] = {};  // sample index for each note C-0 .. B-7
  Envelope volumeEnvelope;
  Envelope panningEnvelope;
  uint8_t vibratoType = 0;  // 0 sine, 1 square, 2 ramp down, 3 ramp up
  uint8_t vibratoSweep = 0;
  uint8_t vibratoDepth = 0;
  uint8_t vibratoRate = 0;
  uint16_t fadeout = 0;  // volume lost per tick after key off, out of 32768
};

struct Module {
  std::string name;
  int channels = 8;  // 1-32
  uint16_t speed = 6;  // ticks per row
  uint16_t bpm = 125;  // ticks last 2.5 / bpm seconds
  bool linearFrequencies = true;
  uint16_t restartPosition = 0;
  std::vector<uint8_t> orders;  // pattern index per song position, 1-256 entries
  std::vector<Pattern> patterns;
  std::vector<Instrument> instruments;  // up to 128
};

// The finished file. Throws std::invalid_argument for a module the format cannot
// hold (counts out of range, a pattern of another width, a loop past its sample).
std::vector<uint8_t> Encode(const Module& module);

// Encodes and writes; throws std::runtime_error when the file cannot be written.
void WriteFile(const Module& module, const std::filesystem::path& path);

// Relative note and finetune that make note C-4 play a sample at `rate` Hz.
struct Tuning {
  int8_t relativeNote;
  int8_t finetune;
};
Tuning TuningForRate(double rate);

}  // namespace xm
