// music_dynamics.h - the master fader: how loud each stretch of the song plays as
// a whole, so the show has quiet places and a loudest one.
//
// The level (global volume, 0-64) is set on the first row of every order, on a
// channel of its own:
//   MarkDynamics(score);
#pragma once

class Score;

int MasterLevelOf(int order);  // 0-64, 64 the finale's full level
void MarkDynamics(Score& score);
