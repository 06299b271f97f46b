/*
 * Checks xm::Encode by encoding a small module, loading the bytes with libopenmpt, and comparing
 * title, order list, patterns, instruments, duration and rendered sound. It also inspects raw
 * header and sample bytes. It feeds in broken modules that must throw std::invalid_argument.
 * Finally it checks that TuningForRate reaches a requested playback rate. TinyModule is the shared
 * fixture, and each test works on a fresh copy.
 */
#include "tools/gendata/xm_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <stdexcept>

namespace {

// Two channels, patterns of different heights played out of order, an 8-bit
// one-shot and a 16-bit looped instrument with envelopes.
xm::Module TinyModule() {
  xm::Module m;
  m.name = "tiny";
  m.channels = 2;
  m.speed = 3;
  m.bpm = 150;
  // Order 0 plays the 32-row pattern 1, then pattern 0, then pattern 1 again, so order and pattern
  // indices differ.
  m.orders = {1, 0, 1};
  // Pattern takes rows, then channels; the width must equal m.channels, as the rejection cases
  // require.
  m.patterns.emplace_back(64, 2);
  m.patterns.emplace_back(32, 2);
  xm::Pattern& p = m.patterns[0];
  p.at(0, 0) = {xm::Note(4, 0), 1, xm::SetVolume(48), xm::kVolumeSlide, 0x0F};  // every field
  // Instrument numbers in cells count from 1: 1 is click and 2 is tone.
  p.at(1, 1) = {xm::Note(3, 9), 2};
  p.at(2, 0) = {xm::kNoNote, 0, 0, xm::kArpeggio, 0x37};  // parameter without effect number
  // Key off on the last row of the 64-row pattern.
  p.at(63, 1) = {xm::kKeyOff};
  m.patterns[1].at(0, 1) = {xm::Note(5, 7), 2, 0, xm::kSetPanning, 0x40};

  xm::Instrument click;
  click.name = "click";
  xm::Sample s8;
  s8.name = "eight";
  // Five signed 8-bit values; the raw-byte test searches for their wrapped deltas.
  s8.data8 = {0, 100, -100, 50, 0};
  click.samples.push_back(s8);
  m.instruments.push_back(click);

  xm::Instrument tone;
  tone.name = "tone";
  xm::Sample s16;
  s16.name = "sixteen";
  // 256 samples of a sine with a 64-sample period, so four cycles, at amplitude 20000, inside the
  // int16 range.
  for (int i = 0; i < 256; ++i) s16.data16.push_back(int16_t(20000 * std::sin(i * 2 * M_PI / 64)));
  s16.loop = xm::Loop::kForward;
  s16.loopStart = 0;
  // The loop spans the whole sample, so moving loopStart to 1 pushes its end past the data and is
  // rejected.
  s16.loopLength = 256;
  tone.samples.push_back(s16);
  tone.volumeEnvelope.points = {{0, 0}, {4, 64}, {40, 32}};
  // Sustain is a point index: 2 is the last of the three points, and 3 is rejected.
  tone.volumeEnvelope.sustain = 2;
  tone.panningEnvelope.points = {{0, 32}, {20, 10}, {40, 54}};
  tone.panningEnvelope.loopStart = 1;
  tone.panningEnvelope.loopEnd = 2;
  tone.fadeout = 512;
  m.instruments.push_back(tone);
  return m;
}

TEST(XmWriter, LibopenmptReadsBackWhatWasWritten) {
  const std::vector<uint8_t> bytes = xm::Encode(TinyModule());
  std::ostringstream log;
  // The log collects libopenmpt's warnings, so an empty log means it found nothing to complain
  // about.
  openmpt::module mod(bytes, log);
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(mod.get_metadata("type"), "xm");
  EXPECT_EQ(mod.get_metadata("title"), "tiny");
  EXPECT_EQ(mod.get_num_channels(), 2);
  EXPECT_EQ(mod.get_num_orders(), 3);
  EXPECT_EQ(mod.get_num_patterns(), 2);
  EXPECT_EQ(mod.get_order_pattern(0), 1);
  EXPECT_EQ(mod.get_order_pattern(1), 0);
  EXPECT_EQ(mod.get_pattern_num_rows(0), 64);
  EXPECT_EQ(mod.get_pattern_num_rows(1), 32);
  EXPECT_EQ(mod.get_num_instruments(), 2);
  EXPECT_EQ(mod.get_num_samples(), 2);
  EXPECT_EQ(mod.get_instrument_names(), (std::vector<std::string>{"click", "tone"}));
  EXPECT_EQ(mod.get_sample_names(), (std::vector<std::string>{"eight", "sixteen"}));
  EXPECT_EQ(mod.get_current_speed(), 3);
  EXPECT_EQ(mod.get_current_tempo(), 150);
  // 32 + 64 + 32 rows of 3 ticks at 2.5 / 150 s each.
  EXPECT_NEAR(mod.get_duration_seconds(), 128 * 3 * 2.5 / 150, 1e-6);

  struct Expected {
    int pattern, row, channel;
    const char* text;
  };
  // libopenmpt names octaves one higher than the tracker does (our C-4 is its C-5)
  // and prints the volume column in hex.
  const Expected cells[] = {
      {0, 0, 0, "C-5 01v30 A0F"}, {0, 1, 1, "A-4 02 .. ..."}, {0, 2, 0, "... .. .. 037"},
      {0, 63, 1, "=== .. .. ..."}, {1, 0, 1, "G-6 02 .. 840"}, {1, 31, 0, "... .. .. ..."},
  };
  // Cell (1, 31, 0) is the last row of the shorter pattern and must be empty.
  for (const Expected& c : cells) {
    EXPECT_EQ(mod.format_pattern_row_channel(c.pattern, c.row, c.channel), c.text)
        << "pattern " << c.pattern << " row " << c.row << " channel " << c.channel;
  }
}

TEST(XmWriter, LoopedSampleKeepsSounding) {
  openmpt::module mod(xm::Encode(TinyModule()));
  constexpr int kRate = 48000;
  // One second of stereo at 48 kHz. Pattern 1 lasts 32 x 3 x 2.5 / 150 = 1.6 s, so the whole
  // second falls inside it.
  std::vector<float> left(kRate), right(kRate);
  // Order 0 is the 32-row pattern: channel 1 plays the looped tone from row 0.
  ASSERT_EQ(mod.read(kRate, kRate, left.data(), right.data()), size_t(kRate));
  float lateLoudness = 0;
  // The peak of |left|+|right| in the second half-second must exceed 0.05, so the tone still
  // sounds after 0.5 s.
  for (int i = kRate / 2; i < kRate; ++i) lateLoudness = std::max(lateLoudness, std::fabs(left[i]) + std::fabs(right[i]));
  EXPECT_GT(lateLoudness, 0.05f);
}

// An instrument without samples has a shorter header; what follows must still be found.
TEST(XmWriter, InstrumentWithoutSamplesKeepsLaterOnesInPlace) {
  xm::Module m = TinyModule();
  xm::Instrument empty;
  empty.name = "empty";
  // The empty instrument becomes number 1, so each nonzero reference is shifted up by one to keep
  // pointing at the same instrument.
  m.instruments.insert(m.instruments.begin(), empty);
  for (xm::Pattern& p : m.patterns)
    for (xm::Cell& c : p.cells)
      if (c.instrument) ++c.instrument;
  // Index 2 is now tone; its ping-pong loop must still play after the shorter header before it.
  m.instruments[2].samples[0].loop = xm::Loop::kPingPong;
  std::ostringstream log;
  openmpt::module mod(xm::Encode(m), log);
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(mod.get_instrument_names(), (std::vector<std::string>{"empty", "click", "tone"}));
  EXPECT_EQ(mod.get_sample_names(), (std::vector<std::string>{"eight", "sixteen"}));
  std::vector<float> out(48000);
  // One buffer renders mono. As in the stereo test, only the second half is checked.
  mod.read(48000, out.size(), out.data());
  float late = 0;
  for (size_t i = out.size() / 2; i < out.size(); ++i) late = std::max(late, std::fabs(out[i]));
  EXPECT_GT(late, 0.05f);  // the ping-pong loop of the third instrument still sounds
}

TEST(XmWriter, StoresHeaderFieldsAndDeltaEncodedSamples) {
  const std::vector<uint8_t> bytes = xm::Encode(TinyModule());
  // Ensures the fixed offsets read below lie inside the buffer.
  ASSERT_GT(bytes.size(), 336u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "Extended Module: ");
  EXPECT_EQ(bytes[37], 0x1A);
  // Two-byte fields are little-endian, low byte first.
  EXPECT_EQ(bytes[58] | bytes[59] << 8, 0x0104);
  EXPECT_EQ(bytes[60] | bytes[61] << 8, 276);
  EXPECT_EQ(bytes[64], 3);  // song length
  EXPECT_EQ(bytes[74], 1);  // linear frequency table
  EXPECT_EQ(bytes[76], 3);  // speed
  EXPECT_EQ(bytes[78], 150);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 80, bytes.begin() + 84), (std::vector<uint8_t>{1, 0, 1, 0}));

  // The 8-bit sample is the first instrument's data; its deltas wrap in 8 bits.
  const std::vector<uint8_t> deltas = {0, 100, uint8_t(-200), 150, uint8_t(-50)};
  // Deltas are successive differences, with the first sample stored as itself. The differences are
  // 100, -200 wrapping to 56, 150, and -50 wrapping to 206.
  const auto at = std::search(bytes.begin(), bytes.end(), deltas.begin(), deltas.end());
  ASSERT_NE(at, bytes.end());
  // The 16-bit data ends the file: its last delta is sample 255 minus sample 254.
  const xm::Module m = TinyModule();
  const auto& d = m.instruments[1].samples[0].data16;
  // Subtracting as uint16_t gives the wrapped 16-bit delta that the file stores.
  const uint16_t last = uint16_t(uint16_t(d[255]) - uint16_t(d[254]));
  EXPECT_EQ(bytes[bytes.size() - 2] | bytes[bytes.size() - 1] << 8, last);
  // The distance from the 8-bit deltas to the end counts those 5 bytes, the second instrument's
  // header bytes, and 256 two-byte deltas.
  EXPECT_EQ(bytes.end() - at, 5 + 263 + 40 + 256 * 2);  // then the second instrument
}

TEST(XmWriter, RejectsModulesTheFormatCannotHold) {
  // Each case breaks one rule in a fresh TinyModule. Rejected are a channel count outside 1 to 32
  // and an order list outside 1 to 256 entries. Orders and the restart position must stay inside
  // their lists. Patterns must match the channel count and hold at most 256 rows. Instrument
  // numbers must exist, notes must not pass key off, and loops must be nonempty and inside the
  // sample. Keymap entries must name existing samples, envelope ticks must rise strictly with
  // values up to 64, sustain must name an existing point, and speed must be nonzero.
  const std::pair<const char*, std::function<void(xm::Module&)>> cases[] = {
      {"no channels", [](xm::Module& m) { m.channels = 0; }},
      {"33 channels", [](xm::Module& m) { m.channels = 33; }},
      {"empty order list", [](xm::Module& m) { m.orders.clear(); }},
      {"257 orders", [](xm::Module& m) { m.orders.assign(257, 0); }},
      {"order past the patterns", [](xm::Module& m) { m.orders[0] = 2; }},
      {"restart past the orders", [](xm::Module& m) { m.restartPosition = 3; }},
      {"pattern of another width", [](xm::Module& m) { m.patterns[1] = xm::Pattern(32, 3); }},
      {"pattern of 257 rows", [](xm::Module& m) { m.patterns[1] = xm::Pattern(257, 2); }},
      {"missing instrument", [](xm::Module& m) { m.patterns[0].at(5, 0).instrument = 3; }},
      {"note past key off", [](xm::Module& m) { m.patterns[0].at(5, 0).note = 98; }},
      {"loop past the end", [](xm::Module& m) { m.instruments[1].samples[0].loopStart = 1; }},
      {"empty loop", [](xm::Module& m) { m.instruments[1].samples[0].loopLength = 0; }},
      {"keymap past the samples", [](xm::Module& m) { m.instruments[0].keymap[40] = 1; }},
      {"envelope ticks backwards", [](xm::Module& m) { m.instruments[1].volumeEnvelope.points[1].tick = 0; }},
      {"envelope value 65", [](xm::Module& m) { m.instruments[1].volumeEnvelope.points[1].value = 65; }},
      {"sustain past the points", [](xm::Module& m) { m.instruments[1].volumeEnvelope.sustain = 3; }},
      {"speed 0", [](xm::Module& m) { m.speed = 0; }},
  };
  for (const auto& [name, spoil] : cases) {
    xm::Module m = TinyModule();
    spoil(m);
    EXPECT_THROW(xm::Encode(m), std::invalid_argument) << name;
  }
}

TEST(XmWriter, TuningPlaysNoteC4AtTheGivenRate) {
  for (double rate : {8363.0, 16726.0, 22050.0, 44100.0, 33488.0, 4000.0}) {
    // finetune counts 1/128-semitone steps and must stay within ±64, which is half a semitone.
    const xm::Tuning t = xm::TuningForRate(rate);
    EXPECT_LE(std::abs(int(t.finetune)), 64) << rate;
    // Recomputes the rate C-4 plays at: 8363 Hz times 2^((relativeNote + finetune/128)/12).
    const double played = 8363.0 * std::exp2((t.relativeNote + t.finetune / 128.0) / 12.0);
    // The error, measured in finetune steps, must be at most half a step.
    EXPECT_NEAR(std::log2(played / rate) * 12 * 128, 0.0, 0.5) << rate;
  }
  // 16726 is exactly twice 8363, one octave up, so relativeNote is 12 and finetune is 0.
  EXPECT_EQ(xm::TuningForRate(16726.0).relativeNote, 12);
  EXPECT_EQ(xm::TuningForRate(16726.0).finetune, 0);
}

}  // namespace
