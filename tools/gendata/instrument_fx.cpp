// Sounds of the place rather than of the band: drops on water, night wind, swells.
#include <algorithm>
#include <cmath>

#include "tools/gendata/instrument_dsp.h"
#include "tools/gendata/instruments.h"

using namespace synth;

xm::Instrument MakeDrop() {
  // A drop falling into still water: a sine bending upwards as it sinks, heard in a wide space.
  constexpr double kPitch = 880.0;
  std::vector<float> s(size_t(0.25 * kSynthRate));
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    const double hz = kPitch * (1.0 + 1.2 * (1.0 - std::exp(-t / 0.03)));
    phase += hz / kSynthRate;
    s[i] = float(std::sin(kTwoPi * phase) * std::exp(-t / 0.05) * std::min(1.0, t / 0.001));
  }
  AddRoom(s, 0.9, 2.4, 2.0, 31);
  xm::Instrument ins;
  ins.name = "drop";
  ins.samples.push_back(ToSample("drop", s, kPitch));
  return ins;
}

xm::Instrument MakeWind() {
  // Noise through a band-pass that wanders slowly; the last four seconds loop.
  constexpr double kSeconds = 6.0, kLoopSeconds = 4.0, kFadeSeconds = 0.5;
  std::vector<float> s(size_t(kSeconds * kSynthRate));
  Rng rng(32);
  Svf gust(3.0), hiss(0.7);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / kSynthRate;
    const double centre = 500.0 + 300.0 * std::sin(kTwoPi * t / 4.0) + 150.0 * std::sin(kTwoPi * t / 1.7 + 1.0);
    const float noise = rng.Bipolar();
    s[i] = gust.Step(noise, centre).band + 0.15f * hiss.Step(noise, 2500.0).low;
  }
  const size_t loopFrames = size_t(kLoopSeconds * kSynthRate);
  CrossfadeLoop(s, s.size() - loopFrames, s.size(), size_t(kFadeSeconds * kSynthRate));
  xm::Instrument ins;
  ins.name = "wind";
  ins.samples.push_back(ToSample("wind", s, 0, LoopOver(s, loopFrames), 0.8));
  return ins;
}

xm::Instrument MakeSwell() {
  xm::Instrument ins = MakeCrash();
  ins.name = "swell";
  xm::Sample& s = ins.samples[0];
  s.name = "swell";
  s.data16.resize(size_t(kSwellSeconds * kSynthRate));
  std::reverse(s.data16.begin(), s.data16.end());
  // A few milliseconds down to rest at the top, so the cut does not click.
  constexpr size_t kTail = 96;
  for (size_t i = 0; i < kTail; ++i) {
    int16_t& x = s.data16[s.data16.size() - kTail + i];
    x = int16_t(x * int(kTail - i) / int(kTail));
  }
  return ins;
}
