// Tonal instruments: sustained ones loop over one period of their additive
// spectrum; struck ones (bell, pluck) are one-shots long enough to die away.
#include <algorithm>
#include <cmath>

#include "tools/gendata/instrument_dsp.h"
#include "tools/gendata/instruments.h"

using namespace synth;

namespace {

constexpr double kA1 = 55.0, kA3 = 220.0, kA4 = 440.0;

// An onset bright with `attack` that settles into `steady` (both periodic over
// steady.size()) after `settleSeconds`, followed by one clean period to loop.
std::vector<float> SettleInto(const std::vector<float>& attack, const std::vector<float>& steady,
                              double settleSeconds) {
  const size_t period = steady.size();
  const size_t settle = size_t(settleSeconds * kSynthRate);
  const size_t lead = (settle + period - 1) / period * period;  // whole periods, so the loop starts in phase
  std::vector<float> out(lead + period);
  for (size_t i = 0; i < out.size(); ++i) {
    const double w = i >= settle ? 1.0 : double(i) / double(settle);
    const double eased = w * w * (3 - 2 * w);
    out[i] = float(attack[i % period] * (1 - eased) + steady[i % period] * eased);
  }
  return out;
}

xm::Instrument Sustained(const char* name, const std::vector<float>& sound, double pitchHz, size_t loopFrames) {
  xm::Instrument ins;
  ins.name = name;
  ins.samples.push_back(ToSample(name, sound, pitchHz, LoopOver(sound, loopFrames)));
  return ins;
}

xm::Instrument Struck(const char* name, const std::vector<float>& sound, double pitchHz) {
  xm::Instrument ins;
  ins.name = name;
  ins.samples.push_back(ToSample(name, sound, pitchHz));
  return ins;
}

// Vowel "ah": three resonances over the harmonic series.
double Formants(double hz) {
  struct Peak {
    double centre, width, gain;
  };
  static constexpr Peak kPeaks[] = {{800, 90, 1.0}, {1150, 110, 0.6}, {2900, 180, 0.15}};
  double sum = 0.02;
  for (const Peak& p : kPeaks) {
    const double d = (hz - p.centre) / p.width;
    sum += p.gain / (1.0 + d * d);
  }
  return sum;
}

}  // namespace

xm::Instrument MakeBass() {
  constexpr int kPeriod = 8192;
  const std::vector<Voice> voice = {{0, 1, 0}};
  const Spectrum warm = [](int h, double hz) { return Sawtooth(380.0)(h, hz) + (h == 1 ? 0.8 : 0.0); };
  const Spectrum bright = [](int h, double hz) { return Sawtooth(1600.0)(h, hz) + (h == 1 ? 0.8 : 0.0); };
  const std::vector<float> sound =
      SettleInto(PeriodicTone(kA1, kPeriod, voice, bright), PeriodicTone(kA1, kPeriod, voice, warm), 0.12);
  return Sustained("bass", sound, ActualPitch(kA1, kPeriod), kPeriod);
}

xm::Instrument MakePad() {
  constexpr int kPeriod = 65536;  // 1.5 s: the voices beat slowly against each other
  const std::vector<Voice> voices = {
      {-14, 0.8, 0.0}, {-6, 1.0, 0.31}, {0, 1.0, 0.57}, {7, 1.0, 0.13}, {15, 0.8, 0.77}, {-1200, 0.5, 0.4}};
  const std::vector<float> sound = PeriodicTone(kA3, kPeriod, voices, Sawtooth(1400.0));
  return Sustained("pad", sound, ActualPitch(kA3, kPeriod), kPeriod);
}

xm::Instrument MakeChoir() {
  constexpr int kPeriod = 65536;
  const std::vector<Voice> voices = {{-9, 1.0, 0.0}, {-3, 1.0, 0.41}, {4, 1.0, 0.23}, {10, 1.0, 0.69}};
  const Spectrum ah = [](int h, double hz) { return Formants(hz) / std::sqrt(double(h)); };
  const std::vector<float> sound = PeriodicTone(kA3, kPeriod, voices, ah);
  return Sustained("choir", sound, ActualPitch(kA3, kPeriod), kPeriod);
}

xm::Instrument MakeLead() {
  constexpr int kPeriod = 16384;
  const std::vector<Voice> voices = {{-7, 1.0, 0.0}, {7, 1.0, 0.5}, {-1200, 0.35, 0.25}};
  const Spectrum steady = [](int h, double hz) { return Sawtooth(2200.0)(h, hz) + 0.5 * Square(1500.0)(h, hz); };
  const Spectrum onset = [](int h, double hz) { return Sawtooth(5000.0)(h, hz) + 0.5 * Square(3000.0)(h, hz); };
  const std::vector<float> sound =
      SettleInto(PeriodicTone(kA4, kPeriod, voices, onset), PeriodicTone(kA4, kPeriod, voices, steady), 0.08);
  return Sustained("lead", sound, ActualPitch(kA4, kPeriod), kPeriod);
}

xm::Instrument MakeBell() {
  // Two-operator FM at 1 : 3.5, the inharmonic ratio that makes glass and bells;
  // the brightness fades faster than the tone.
  constexpr double kPitch = 2 * kA4;
  std::vector<float> s(size_t(2.8 * kSynthRate));
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    const double index = 0.5 + 2.2 * std::exp(-t / 0.25);
    const double modulator = std::sin(kTwoPi * kPitch * 3.5 * t);
    const double carrier = std::sin(kTwoPi * kPitch * t + index * modulator);
    const double shimmer = 0.25 * std::sin(kTwoPi * kPitch * 2.0 * t) * std::exp(-t / 0.5);
    s[i] = float((carrier + shimmer) * std::exp(-t / 0.9) * std::min(1.0, t / 0.002));
  }
  AddRoom(s, 0.35, 1.8, 1.2, 21);
  return Struck("bell", s, kPitch);
}

xm::Instrument MakePluck() {
  // Karplus-Strong: a burst of noise in a delay line that loses its highs each pass.
  constexpr int kDelay = 200;  // samples, so the string sounds at 44100 / 200.5 Hz
  Rng rng(22);
  std::vector<float> line(kDelay);
  float smooth = 0;
  for (float& x : line) x = OnePoleLowPass(rng.Bipolar(), smooth, 5000.0);
  std::vector<float> s(size_t(1.4 * kSynthRate));
  int at = 0;
  float previous = 0;
  for (float& out : s) {
    const float current = line[at];
    out = current;
    line[at] = 0.996f * 0.5f * (current + previous);  // the averaging delays by half a sample
    previous = current;
    if (++at == kDelay) at = 0;
  }
  AddRoom(s, 0.4, 1.5, 0.9, 22);
  return Struck("pluck", s, kSynthRate / (kDelay + 0.5));
}
