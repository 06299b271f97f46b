// module_position.h - places in the show's module asked for on the command line.
//
// A range of the music is checked against the module before anything is shown, so
// a position the module does not have ends the program at once with a message
// naming it, instead of a silent window or a failed start much later:
//
//   MusicTimes times;
//   if (times.Load(kModuleName)) seconds = SecondsAtOrFail(times, {5, 0}, "--start");
//   CheckModulePositions(line.start, line.end);   // the same, for the real-time show
#pragma once

#include <optional>

#include "program/timeline.h"

class MusicTimes;

// The module as the show names it; the file layer finds it under the data folder.
extern const char* const kModuleName;

// Seconds from the song's start to where `position` first plays; a position the
// module has not ends the program with status 255 and a line on standard error
// naming the option and the module file ("show: --start 5:200: data/module.xm has
// no such position").
double SecondsAtOrFail(MusicTimes& times, const MusicPosition& position, const char* option);

// SecondsAtOrFail for whichever of the two is given. A module that does not load is
// left to the start-up to report, in its own words.
void CheckModulePositions(const std::optional<MusicPosition>& start, const std::optional<MusicPosition>& end);
