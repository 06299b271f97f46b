// show_frame_clock.h - when the show draws a new frame: once per 1/60 s of music.
//
// Scenes step their keyframes once per drawn frame, so the rate at which frames are
// drawn is part of the picture. The loop asks before drawing; a turn whose music time
// has not reached the next frame keeps the display and keys alive without drawing.
// A frame may be drawn from half a frame before its time to one and a half after,
// and two frames no closer than a quarter frame apart, so that a loop already paced
// at 60 Hz (vsync) draws on every turn, whatever its phase against the music and
// despite a few milliseconds of jitter in either clock; a turn later than that draws
// the frame of its own time and the frames it missed are dropped, never caught up.
//
//   ShowFrameClock frames;
//   if (frames.FrameDue(player.Clock())) { draw and present }
//   else wait for frames.UnitsToNextFrame(player.Clock()) / 65536.0 s
#pragma once

#include <cstdint>

class ShowFrameClock {
 public:
  // True when `musicClock` (1/65536 s) has reached the next frame; that frame then
  // counts as drawn.
  bool FrameDue(int32_t musicClock);
  // Music time, in 1/65536 s, until the next frame is due; 0 when it is.
  int64_t UnitsToNextFrame(int32_t musicClock) const;
  // The frame drawn next is `frame` (frame k is due at k/60 s of music).
  void StartAt(int64_t frame) {
    next_ = frame;
    drawnAny_ = false;
  }
  int64_t NextFrame() const { return next_; }

 private:
  int64_t next_ = 0;
  int64_t lastDrawn_ = 0;  // music time of the last frame drawn, in 1/(65536 * 60) s
  bool drawnAny_ = false;
};
