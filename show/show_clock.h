// show_clock.h - seconds of music played, refreshed once per frame by the main loop.
//
// Every part routine animates from it, directly or through a timer handle, so the
// picture follows the music whatever the machine's speed.
#pragma once

extern double ShowClock;
