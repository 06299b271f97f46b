/*
 * Checks the generated instrument bank by rendering single notes through libopenmpt and measuring
 * what comes out. Bank builds the instruments once and shares them; Play places one note of one
 * instrument in a one-channel song, encodes it as XM and renders a second of mono sound; Energy
 * and CentsOff then find the note's actual pitch. The tests check tuning, whether sounds sustain
 * or die away, and that every sample spans most of the 16-bit range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <libopenmpt/libopenmpt.hpp>
#include <vector>

#include "tools/gendata/instruments.h"
#include "tools/gendata/music_score.h"
#include "tools/gendata/xm_writer.h"

namespace {

constexpr int kRate = 48000;

const std::vector<xm::Instrument>& Bank() {
  static const std::vector<xm::Instrument> bank = MakeInstruments();
  return bank;
}

// One second of `instrument` holding `note`, as the module player renders it.
std::vector<float> Play(uint8_t instrument, uint8_t note) {
  xm::Module m;
  m.channels = 1;
  m.orders = {0};
  // One pattern of 64 rows on one channel, played once by the single order.
  m.patterns.emplace_back(64, 1);
  // Instrument numbers are 1-based here, so Bank()[instrument - 1] names the same instrument.
  m.patterns[0].at(0, 0) = {note, instrument};
  m.instruments = Bank();
  openmpt::module mod(xm::Encode(m));
  std::vector<float> out(kRate);
  // Mono read: fills exactly kRate floats, one second at 48000 Hz.
  mod.read(kRate, out.size(), out.data());
  return out;
}

double Energy(const std::vector<float>& s, size_t from, double hz) {
  // Goertzel: the strength of one frequency without a full transform.
  const double k = 2.0 * std::cos(2.0 * M_PI * hz / kRate);
  double a = 0, b = 0;
  for (size_t i = from; i < s.size(); ++i) {
    const double c = s[i] + k * a - b;
    b = a;
    a = c;
  }
  // Squared magnitude of the Goertzel filter's output at `hz`, over samples from `from` to the
  // end.
  return a * a + b * b - k * a * b;
}

// The strongest frequency within a semitone of `hz`, in cents away from it.
double CentsOff(const std::vector<float>& s, double hz) {
  double best = 0, bestCents = 0;
  for (double cents = -100; cents <= 100; cents += 1) {
    // Skips the first kRate / 5 = 9600 samples (0.2 s). For hz = 440, cents = -100 probes 440 *
    // 2^(-1/12) ≈ 415.3 Hz.
    const double e = Energy(s, kRate / 5, hz * std::exp2(cents / 1200));
    // Strict > keeps the lowest cents value among equal energies.
    if (e > best) best = e, bestCents = cents;
  }
  return bestCents;
}

TEST(MusicInstruments, TonalInstrumentsPlayInTune) {
  struct Case {
    uint8_t instrument;
    const char* note;
    double hz;
  };
  const Case cases[] = {{kBass, "A1", 55.0},   {kBass, "E2", 82.41},  {kPad, "A3", 220.0},  {kPad, "E4", 329.63},
                        {kChoir, "A3", 220.0}, {kLead, "A4", 440.0},  {kLead, "C6", 1046.5}, {kBell, "A5", 880.0},
                        {kBell, "E5", 659.26}, {kPluck, "A4", 440.0}, {kTom, "C3", 130.81}};
  for (const Case& c : cases) {
    const double off = CentsOff(Play(c.instrument, NoteByName(c.note)), c.hz);
    // 15 cents is about one seventh of a semitone.
    EXPECT_LE(std::fabs(off), 15.0) << Bank()[c.instrument - 1].name << " on " << c.note;
  }
}

TEST(MusicInstruments, SustainedInstrumentsLoopAndStruckOnesDieAway) {
  // The loudness of the last tenth of a second against the loudest tenth.
  auto tailToPeak = [](const std::vector<float>& s) {
    constexpr size_t kWindow = kRate / 10;
    double peak = 0, tail = 0;
    for (size_t start = 0; start + kWindow <= s.size(); start += kWindow) {
      double sum = 0;
      for (size_t i = start; i < start + kWindow; ++i) sum += double(s[i]) * s[i];
      peak = std::max(peak, sum);
      tail = sum;
    }
    // 48000 / 4800 gives exactly ten windows, so `tail` is the last tenth of the second.
    return tail / peak;
  };
  for (uint8_t sustained : {kBass, kPad, kChoir, kLead, kWind})
    EXPECT_GT(tailToPeak(Play(sustained, NoteByName("A3"))), 0.25) << Bank()[sustained - 1].name;
  for (uint8_t struck : {kKick, kSnare, kHatClosed, kRim})
    EXPECT_LT(tailToPeak(Play(struck, NoteByName("C4"))), 0.01) << Bank()[struck - 1].name;
  EXPECT_LT(tailToPeak(Play(kDrop, NoteByName("A5"))), 0.05);  // its room rings longer
}

TEST(MusicInstruments, SamplesAreSixteenBitAndUseTheirRange) {
  for (const xm::Instrument& ins : Bank()) {
    ASSERT_EQ(ins.samples.size(), 1u) << ins.name;
    const xm::Sample& s = ins.samples[0];
    ASSERT_FALSE(s.data16.empty()) << ins.name;
    int peak = 0;
    for (int16_t x : s.data16) peak = std::max(peak, std::abs(int(x)));
    // Both peak limits must hold: above 16000 and below 32767.
    EXPECT_GT(peak, 16000) << ins.name;  // no sample left near silence by a scaling slip
    EXPECT_LT(peak, 32767) << ins.name;
  }
}

}  // namespace
