// music_tempo.h - how fast each stretch of the song plays, chosen so that every
// part's pictures last exactly as long as its music (the derivation is in
// music_tempo.cpp, beside the numbers).
//
// The whole song runs at 4 ticks a row; the tempo (BPM) changes only on the first
// row of an order, where the conductor channel carries it on every order:
//   MarkTempo(score);                   // Fxx on every order's first row
//   double s = SecondsAt(39);           // when the finale begins
#pragma once

class Score;

constexpr int kMusicSpeed = 4;  // ticks per row; a tick lasts 2.5 / BPM seconds

int TempoOf(int order);             // BPM of the order
double RowSeconds(int order);       // one row of the order
double SecondsAt(int order, int row = 0);  // from the start of the song

void MarkTempo(Score& score);
