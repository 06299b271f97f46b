// timedemo.h - the show rendered offline as fast as the machine allows, timed.
//
// 1/60 s of music per frame, no window and no sound device. Afterwards a table on
// standard output gives, per timeline row, the frames drawn and their frame times
// (mean, median, 99th percentile, worst) in microseconds, and the overall frames
// per second. A frame's time is one whole turn of the main loop: the music rendered
// for it, the part routine and the display's conversion.
//
//   return RunTimedemo(line);   // line from ParseCommandLine, with timedemo set
#pragma once

#include "program/command_line.h"

int RunTimedemo(const CommandLine& line);
