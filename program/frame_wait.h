// frame_wait.h - the desktop loop's pause between turns that drew nothing.
//
// Sleeps for the music time left until the next show frame, at most one frame, so a
// display without vsync (or one faster than 60 Hz) does not make the loop spin a core;
// keys and window events are still looked at every frame.
//
//   while (ShowOneFrame(*show)) WaitForNextFrame(show->TimeToNextFrame());
#pragma once

#include <chrono>

void WaitForNextFrame(std::chrono::nanoseconds left);
