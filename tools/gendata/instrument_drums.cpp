// Drum sounds: one-shot samples, played on C-4 at the rate they were made at.
#include <algorithm>
#include <cmath>

#include "tools/gendata/instrument_dsp.h"
#include "tools/gendata/instruments.h"

using namespace synth;

namespace {

size_t Frames(double seconds) { return size_t(seconds * kSynthRate); }

// No loop span, so the sample is a one-shot; pitchHz 0 plays it at its own rate on C-4, normalised
// to `peak` of full scale.
xm::Instrument OneShot(const char* name, const std::vector<float>& sound, double pitchHz = 0, double peak = 0.95) {
  xm::Instrument ins;
  ins.name = name;
  ins.samples.push_back(ToSample(name, sound, pitchHz, {}, peak));
  return ins;
}

// Six detuned square waves at unrelated frequencies: the metal of hats and cymbals.
float Metal(double t, double scale) {
  // Multiplied by `scale` these give the square frequencies; at scale 8 they run from 1642.4 Hz to
  // 6400 Hz.
  static constexpr double kRatios[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  float sum = 0;
  for (double r : kRatios) sum += std::sin(kTwoPi * r * scale * t) >= 0 ? 1.0f : -1.0f;
  // Six values of plus or minus one divided by six, so the sum stays within [-1, 1].
  return sum / 6.0f;
}

}  // namespace

xm::Instrument MakeKick() {
  std::vector<float> s(Frames(0.55));
  // A fixed seed gives the same noise, and the same bytes, on every run.
  Rng rng(11);
  double phase = 0;
  float clickState = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    // At t = 0 the pitch is 46 + 120 + 30 = 196 Hz, and it sinks toward 46 Hz.
    const double hz = 46.0 + 120.0 * std::exp(-t / 0.028) + 30.0 * std::exp(-t / 0.12);  // the thump falls into the sub
    // Accumulating phase keeps the sweep continuous; sin(2π·hz·t) with a moving hz would jump.
    phase += hz / kSynthRate;
    const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.24);
    // Noise minus its 2 kHz low-passed copy leaves only the highs, and the 4 ms decay confines
    // that click to the first few milliseconds.
    const float click = (rng.Bipolar() - OnePoleLowPass(rng.Bipolar(), clickState, 2000.0)) * float(std::exp(-t / 0.004));
    // tanh bounds the sum, which can exceed 1, and rounds off the peaks.
    s[i] = SoftClip(float(1.6 * body) + 0.5f * click);
  }
  // Fade the last 20 ms so the one-shot ends at rest.
  for (size_t i = s.size() - Frames(0.02); i < s.size(); ++i) s[i] *= float(s.size() - i) / float(Frames(0.02));
  return OneShot("kick", s);
}

xm::Instrument MakeSnare() {
  std::vector<float> s(Frames(0.32));
  Rng rng(12);
  Svf noiseFilter(0.8);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    // Two partials at 180 and 332 Hz give the drum's body and die within about a tenth of a
    // second.
    const double tone = (std::sin(kTwoPi * 180.0 * t) + 0.6 * std::sin(kTwoPi * 332.0 * t)) * std::exp(-t / 0.045);
    const Svf::Out n = noiseFilter.Step(rng.Bipolar(), 4500.0);
    const double noise = (n.band * 0.8 + n.high * 0.5) * std::exp(-t / 0.09);
    s[i] = SoftClip(float(0.75 * tone + 1.1 * noise));
  }
  // The room adds 0.6 s to the buffer.
  AddRoom(s, 0.45, 0.9, 0.6, 12);
  return OneShot("snare", s);
}

xm::Instrument MakeClap() {
  std::vector<float> s(Frames(0.3));
  Rng rng(13);
  Svf band(2.5);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    // Three quick slaps, then the tail of the last one.
    double env = std::exp(-std::fmod(t, 0.011) / 0.003);
    // Until 33 ms, fmod restarts a 3 ms decay every 11 ms, which makes three slaps; after that one
    // 70 ms decay makes the tail.
    if (t >= 0.033) env = std::exp(-(t - 0.033) / 0.07);
    s[i] = band.Step(rng.Bipolar(), 1300.0).band * float(env);
  }
  AddRoom(s, 0.6, 1.1, 0.7, 13);
  return OneShot("clap", s);
}

xm::Instrument MakeHat(bool open) {
  const double decay = open ? 0.16 : 0.028;
  std::vector<float> s(Frames(open ? 0.7 : 0.12));
  Rng rng(open ? 15 : 14);
  Svf filter(1.2);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    const float raw = 0.6f * Metal(t, 8.0) + 0.5f * rng.Bipolar();
    // The filter caps its cutoff at 7350 Hz, so this high-pass runs slightly below the 7500 Hz
    // asked for.
    s[i] = filter.Step(raw, 7500.0).high * float(std::exp(-t / decay));
  }
  return OneShot(open ? "hat open" : "hat closed", s);
}

xm::Instrument MakeCrash() {
  std::vector<float> s(Frames(2.6));
  Rng rng(16);
  Svf filter(0.9);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    const float raw = 0.45f * Metal(t, 5.3) + 0.7f * rng.Bipolar();
    // The two weights sum to 1 at t = 0: a fast 50 ms fall, then a 0.75 s wash.
    const double env = 0.3 * std::exp(-t / 0.05) + 0.7 * std::exp(-t / 0.75);
    // The cutoff starts at 7200 Hz and settles toward 5200 Hz as the crash opens out.
    s[i] = filter.Step(raw, 5200.0 + 2000.0 * std::exp(-t / 0.3)).high * float(env);
  }
  return OneShot("crash", s);
}

xm::Instrument MakeTom() {
  std::vector<float> s(Frames(0.6));
  Rng rng(17);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    // The pitch starts 45% high, about 189.7 Hz, and glides down to 130.8 Hz within a few tenths
    // of a second.
    const double hz = 130.8 * (1.0 + 0.45 * std::exp(-t / 0.05));
    phase += hz / kSynthRate;
    const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.22);
    s[i] = SoftClip(float(1.3 * body + 0.15 * rng.Bipolar() * std::exp(-t / 0.01)));
  }
  AddRoom(s, 0.25, 0.8, 0.4, 17);
  return OneShot("tom", s, 130.8);  // in tune: C-3 plays its natural pitch
}

xm::Instrument MakeRim() {
  std::vector<float> s(Frames(0.12));
  Rng rng(18);
  Svf band(6.0);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    // A 2 ms noise burst excites a narrow 1700 Hz band-pass (q 6), which rings briefly as the
    // knock.
    const float knock = band.Step(rng.Bipolar() * float(std::exp(-t / 0.002)), 1700.0).band;
    s[i] = knock * 3.0f + float(std::sin(kTwoPi * 820.0 * t) * std::exp(-t / 0.012));
  }
  AddRoom(s, 0.5, 0.7, 0.5, 18);
  return OneShot("rim", s);
}
