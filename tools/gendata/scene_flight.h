// scene_flight.h - keys for camera flights and for objects that orbit, turn and fall.
//
// Paths are functions of a parameter 0..1 sampled every few key frames; the show's
// spline runs smoothly through samples that close. Flights ease in and out, so the
// camera turns round gently when the show plays them back and forth.
//
//   camera.eye = SampleFlight([](double s) { return OrbitPoint(300, 80, s * 1.2); }, 900);
//   object.turn = SpinKeys(1200, 1.0);
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/gendata/scene_description.h"

namespace scenegen {

constexpr uint32_t kFramesPerSecond = 60;  // one key frame per drawn frame
constexpr uint32_t kFlightKeyStep = 30;    // half a second between flight samples
constexpr uint32_t kLoopKeyStep = 20;

using PathFunction = std::function<VECTOR(double s)>;

// Keys from frame 0 to `frames`, eased so that s moves slowly at both ends.
std::vector<PositionKey> SampleFlight(const PathFunction& path, uint32_t frames,
                                      uint32_t keyStep = kFlightKeyStep);

// Keys for a closed path run at constant pace, frame 0 to `period`; the last key
// repeats the first, for restarting tracks.
std::vector<PositionKey> SampleLoop(const PathFunction& path, uint32_t period, uint32_t keyStep = kLoopKeyStep);

// Steady turning: `turns` whole turns every `period` frames, keys at most 60 degrees
// apart, ending on a whole turn so a restarting track closes.
std::vector<AngleKey> SpinKeys(uint32_t period, double turns);

// A point on a circle about the y axis at `height`; `turn` 1 is once round.
VECTOR OrbitPoint(double radius, double height, double turn);

// Smoothstep: 0 and 1 with zero slope at both ends.
double Ease(double s);

}  // namespace scenegen
