// music.h - the show's music: composed, played on synthesised instruments, and
// written as an XM module.
//
// 45 patterns of 64 rows at 4 ticks a row, each stretch at the tempo its part's
// pictures need (music_tempo.h); the last chord dies away in order 43, so the show,
// which ends at (44, 1), ends in quiet. WriteMusic (gendata.h) writes module.xm.
//
//   xm::Module song = ComposeMusic();   // the same notes and samples every time
#pragma once

#include "tools/gendata/music_tempo.h"
#include "tools/gendata/xm_writer.h"

xm::Module ComposeMusic();
