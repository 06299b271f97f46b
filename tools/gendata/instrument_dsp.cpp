/*
 * Signal helpers for the instruments: additive tones looped over a power-of-two buffer, sawtooth
 * and square spectra, a Chamberlin state-variable filter, a one-pole low-pass, a comb-and-all-pass
 * room, loop crossfading, soft clipping, and conversion to a tuned 16-bit XM sample. A typical
 * sound is built as a float buffer at kSynthRate, optionally grown by AddRoom or blended by
 * CrossfadeLoop, then handed to ToSample with a LoopOver span. PeriodicTone does no normalising of
 * its own; ToSample scales every sound to its peak.
 */
#include "tools/gendata/instrument_dsp.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

// Middle C in Hz, the pitch note C-4 is tuned to play in ToSample.
constexpr double kMiddleC = 261.6255653005986;
// Partials stay below this so a sample played an octave above its own pitch
// still does not fold over half the output rate.
constexpr double kHighestPartial = 10000.0;

// Whole cycles per buffer, rounded and never below 1; for 220 Hz over 65536 frames, 220 * 65536 /
// 44100 = 326.9 rounds to 327, and ActualPitch gives 327 * 44100 / 65536 = 220.04 Hz.
int CyclesPerBuffer(double hz, int frames) { return std::max(1, int(std::lround(hz * frames / kSynthRate))); }

Spectrum LowPassed(double cutoffHz, bool oddOnly) {
  return [cutoffHz, oddOnly](int h, double hz) {
    if (oddOnly && h % 2 == 0) return 0.0;
    if (hz > kHighestPartial) return 0.0;
    const double ratio = hz / cutoffHz;
    // 1/h is the sawtooth's partial amplitude; the fourth-power divisor halves it at the cutoff
    // (ratio 1 gives 1 + 1 = 2).
    return (1.0 / h) / (1.0 + ratio * ratio * ratio * ratio);  // 24 dB per octave past the cutoff
  };
}

}  // namespace

double ActualPitch(double hz, int frames) { return CyclesPerBuffer(hz, frames) * kSynthRate / frames; }

std::vector<float> PeriodicTone(double hz, int frames, const std::vector<Voice>& voices,
                                const Spectrum& spectrum) {
  // One sine cycle over the whole buffer: partial c of a voice is table[(c * i) mod frames].
  std::vector<float> table(frames);
  for (int i = 0; i < frames; ++i) table[i] = float(std::sin(kTwoPi * i / frames));
  // Masking stands in for modulo, which holds only when frames is a power of two.
  const uint32_t mask = uint32_t(frames - 1);

  std::vector<double> sum(frames, 0.0);
  const int base = CyclesPerBuffer(hz, frames);
  for (const Voice& v : voices) {
    // Detune is rounded to whole cycles so the voice still loops seamlessly; 327 cycles at +7
    // cents gives 328.3, so 328, and -1200 cents gives 163.5, which lround takes to 164.
    const int cycles = std::max(1, int(std::lround(base * std::exp2(v.detuneCents / 1200.0))));
    const double voiceHz = cycles * kSynthRate / frames;
    for (int h = 1;; ++h) {
      const double partialHz = voiceHz * h;
      if (partialHz > kHighestPartial) break;
      const double amp = spectrum(h, partialHz) * v.gain;
      if (amp == 0.0) continue;
      const uint32_t step = uint32_t(cycles) * uint32_t(h);
      // The start phase is multiplied by h so every partial of a voice is offset by the same
      // fraction of the voice's own period.
      uint32_t at = uint32_t(std::lround(v.phase * h * frames)) & mask;  // phase index into the table
      for (int i = 0; i < frames; ++i) {
        sum[i] += amp * table[at];
        at = (at + step) & mask;
      }
    }
  }
  // Sums are kept in double and narrowed at the end, with no scaling.
  return std::vector<float>(sum.begin(), sum.end());
}

Spectrum Sawtooth(double cutoffHz) { return LowPassed(cutoffHz, false); }
Spectrum Square(double cutoffHz) { return LowPassed(cutoffHz, true); }

Svf::Out Svf::Step(float in, double cutoffHz) {
  // The Chamberlin form is stable while f stays well below 1; run it twice per sample.
  const double f = 2.0 * std::sin(M_PI * std::min(cutoffHz, kSynthRate / 6.0) / (kSynthRate * 2.0));
  double high = 0;
  for (int pass = 0; pass < 2; ++pass) {
    low_ += f * band_;
    high = in - low_ - damping_ * band_;
    band_ += f * high;
  }
  // low_ and band_ carry over between calls, so each signal needs its own Svf.
  return {float(low_), float(band_), float(high)};
}

float OnePoleLowPass(float in, float& state, double cutoffHz) {
  // The caller owns the state, so one float per filtered stream keeps its history.
  const float k = float(1.0 - std::exp(-kTwoPi * cutoffHz / kSynthRate));
  state += k * (in - state);
  return state;
}

void AddRoom(std::vector<float>& sound, double wet, double decaySeconds, double tailSeconds, uint32_t seed) {
  const size_t dryLength = sound.size();
  // The tail is zero-filled so the combs keep ringing after the dry sound ends.
  sound.resize(dryLength + size_t(tailSeconds * kSynthRate), 0.0f);
  // Comb lengths near the classic ones, nudged by the seed so rooms differ a little.
  Rng rng(seed);
  const int combLengths[] = {1557, 1617, 1491, 1422, 1277, 1356};
  const int allpassLengths[] = {225, 556, 441};
  std::vector<float> wetBus(sound.size(), 0.0f);
  for (int base : combLengths) {
    const int length = base + int(rng.Next() % 23);
    // Feedback reaches 10^-3 (60 dB down) after decaySeconds; length 1557 with a 0.9 s decay gives
    // 10^(-3 * 1557 / 39690), about 0.763 per pass.
    const float feedback = float(std::pow(10.0, -3.0 * length / (decaySeconds * kSynthRate)));
    std::vector<float> line(length, 0.0f);
    float damp = 0;
    int at = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
      const float out = line[at];
      damp = out * 0.7f + damp * 0.3f;  // duller with every pass, as walls are
      line[at] = sound[i] + damp * feedback;
      wetBus[i] += out;
      if (++at == length) at = 0;
    }
  }
  for (int length : allpassLengths) {
    std::vector<float> line(length, 0.0f);
    int at = 0;
    for (float& x : wetBus) {
      const float delayed = line[at];
      const float in = x;
      // The all-pass pairs 0.5 feedback with -0.5 feedforward, smearing the comb echoes without
      // colouring their level.
      line[at] = in + delayed * 0.5f;
      x = delayed - in * 0.5f;
      if (++at == length) at = 0;
    }
  }
  // The wet bus is divided by the six combs before mixing in at `wet`.
  const float scale = float(wet / std::size(combLengths));
  for (size_t i = 0; i < sound.size(); ++i) sound[i] += wetBus[i] * scale;
}

void CrossfadeLoop(std::vector<float>& sound, size_t loopStart, size_t loopEnd, size_t fade) {
  // Clamping keeps loopStart - fade from going below zero and the fade inside the loop.
  fade = std::min({fade, loopStart, loopEnd - loopStart});
  for (size_t j = 0; j < fade; ++j) {
    const float w = float(j) / float(fade);
    const size_t to = loopEnd - fade + j;
    // Equal-power blend, the two sides being unrelated noise.
    sound[to] = sound[to] * std::sqrt(1.0f - w) + sound[loopStart - fade + j] * std::sqrt(w);
  }
}

float SoftClip(float x) { return std::tanh(x); }

LoopSpan LoopOver(const std::vector<float>& sound, size_t loopFrames) {
  loopFrames = std::min(loopFrames, sound.size());
  // A loopFrames larger than the sound loops the whole buffer from frame 0.
  return {uint32_t(sound.size() - loopFrames), uint32_t(loopFrames)};
}

xm::Sample ToSample(const std::string& name, const std::vector<float>& sound, double pitchHz, LoopSpan loop,
                    double peak) {
  float highest = 0;
  for (float x : sound) highest = std::max(highest, std::fabs(x));
  // A silent buffer gets gain 0 and stores all zeros.
  const double gain = highest > 0 ? peak * 32767.0 / highest : 0.0;
  xm::Sample s;
  s.name = name;
  s.data16.reserve(sound.size());
  for (float x : sound) s.data16.push_back(int16_t(std::lround(std::clamp(x * gain, -32767.0, 32767.0))));
  if (loop.length > 0) {
    s.loop = xm::Loop::kForward;
    s.loopStart = loop.start;
    s.loopLength = loop.length;
  }
  // An assumed rate that makes C-4 play pitchHz at middle C; for 880 Hz it is 44100 * 261.63 /
  // 880, about 13111 Hz, so the sample plays slower on C-4 and sounds at middle C.
  const double rate = pitchHz > 0 ? kSynthRate * kMiddleC / pitchHz : kSynthRate;
  const xm::Tuning t = xm::TuningForRate(rate);
  s.relativeNote = t.relativeNote;
  s.finetune = t.finetune;
  return s;
}

}  // namespace synth
