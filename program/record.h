// record.h - the show rendered offline to a video or to a folder of frames.
//
// A .mp4 or .mkv name becomes a video through ffmpeg; any other name is a folder,
// created if missing and refused unless empty, that receives frame000000.png,
// frame000001.png, ... and music.wav. One frame per 1/fps s of music; a progress
// line on standard error. Two recordings of the same range are the same bytes.
//
//   return RecordShow(line);   // line from ParseCommandLine, with recordTo set
#pragma once

#include "program/command_line.h"

int RecordShow(const CommandLine& line);
