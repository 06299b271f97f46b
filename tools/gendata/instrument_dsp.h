// instrument_dsp.h - the small signal kit the generator's instruments are made with.
//
// Sounds are float buffers at kSynthRate. Sustained tones are built additively from
// partials with a whole number of cycles per loop, so any stretch of one loop's
// length repeats seamlessly; noisy sounds get a crossfaded loop instead.
//
//   std::vector<float> s = PeriodicTone(110.0, 8192, voices, Sawtooth(800.0));
//   xm::Sample sample = ToSample("bass", s, 110.0, LoopOver(s, 8192));
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/gendata/xm_writer.h"

namespace synth {

constexpr double kSynthRate = 44100.0;
constexpr double kTwoPi = 6.283185307179586;

// xorshift32: the same numbers on every machine, unlike the standard engines' distributions.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float Bipolar() { return float(Next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }  // [-1, 1)
  float Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }            // [0, 1)

 private:
  uint32_t state_;
};

// Amplitude of partial h (1 = fundamental) at frequency hz; 0 leaves it out.
using Spectrum = std::function<double(int h, double hz)>;

struct Voice {
  double detuneCents = 0;
  double gain = 1;
  double phase = 0;  // in cycles, so stacked voices do not start in step
};

// The voices summed over `frames` samples (a power of two). Every partial has a
// whole number of cycles in `frames`, so the buffer loops end to start without a seam;
// the pitch lands within a few cents of `hz` and ActualPitch says where exactly.
std::vector<float> PeriodicTone(double hz, int frames, const std::vector<Voice>& voices,
                                const Spectrum& spectrum);
double ActualPitch(double hz, int frames);

// Spectra: a sawtooth (all partials) and a square (odd ones) with a gentle
// low-pass above `cutoffHz`, never reaching past half the rate an octave up.
Spectrum Sawtooth(double cutoffHz);
Spectrum Square(double cutoffHz);

// Two-pole state-variable filter (Chamberlin); cutoff may change per sample.
class Svf {
 public:
  explicit Svf(double q) : damping_(1.0 / q) {}
  struct Out {
    float low, band, high;
  };
  Out Step(float in, double cutoffHz);

 private:
  double damping_;
  double low_ = 0, band_ = 0;
};

float OnePoleLowPass(float in, float& state, double cutoffHz);

// A short room: parallel combs into series all-passes, mixed `wet` into the sound.
// Grows the buffer by `tailSeconds`.
void AddRoom(std::vector<float>& sound, double wet, double decaySeconds, double tailSeconds, uint32_t seed);

// Blends the `fade` samples before loopEnd with those before loopStart, so playback
// running off the loop's end continues where its start expects (needs loopStart >= fade).
void CrossfadeLoop(std::vector<float>& sound, size_t loopStart, size_t loopEnd, size_t fade);

// Gentle saturation, keeps small signals linear.
float SoftClip(float x);

struct LoopSpan {
  uint32_t start = 0;
  uint32_t length = 0;  // 0 = one-shot
};
LoopSpan LoopOver(const std::vector<float>& sound, size_t loopFrames);  // the last loopFrames

// Scales the peak to `peak` of full scale and stores 16-bit frames, tuned so that
// note C-4 plays the sound's `pitchHz` at middle C (pitchHz 0: an untuned sound,
// played at its own rate on C-4).
xm::Sample ToSample(const std::string& name, const std::vector<float>& sound, double pitchHz,
                    LoopSpan loop = {}, double peak = 0.95);

}  // namespace synth
