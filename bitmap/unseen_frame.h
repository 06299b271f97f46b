// unseen_frame.h - frames drawn for their state only, never for their pixels.
//
// While the show runs unseen up to a later start, a frame whose picture no later
// frame reads need not be drawn: its part routine still runs (timers start, tracks
// step, keyframes count), but every routine that writes pixels (the blits, scene
// fills, warps, clears and echoes) returns without touching the frame:
//
//   unseenFrame = true;   RunActiveParts(timeline);   unseenFrame = false;
#pragma once

extern bool unseenFrame;
