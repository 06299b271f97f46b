// music.h - the show's music: composed, played on synthesised instruments, and
// written as an XM module.
//
// 45 patterns of 64 rows at 4 ticks a row and 125 BPM: 5.12 s each, so order 44
// (the last chord) begins at 3:45.28. WriteMusic (gendata.h) writes module.xm.
//
//   xm::Module song = ComposeMusic();   // the same notes and samples every time
#pragma once

#include "tools/gendata/xm_writer.h"

constexpr int kMusicSpeed = 4;    // ticks per row
constexpr int kMusicTempo = 125;  // ticks last 2.5 / 125 s

xm::Module ComposeMusic();
