// timeline_fit.h - whether the module reaches every place the timeline starts a row.
//
// A module of someone else's that is shorter than the show's own still plays: the
// rows past its end simply never run, and the show ends with its music. So that this
// is no silent surprise, the first position it lacks is said on standard error,
// naming the module file, before the show begins:
//
//   WarnOfMissingTimelinePositions();   // "show: [data/module.xm] has no position 12:0, ..."
#pragma once

#include <optional>

#include "program/timeline.h"

class MusicTimes;

// The first start of a timeline row that the loaded module never plays.
std::optional<MusicPosition> FirstMissingTimelinePosition(MusicTimes& times);

// Loads the show's module and says which timeline position it lacks, if any. A
// module that does not load is left to the start-up to report.
void WarnOfMissingTimelinePositions();
