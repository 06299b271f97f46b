// music_arrangement.h - who plays what, where: the band's channels, the chord of
// every bar, and the writers of each stretch of the show.
//
// The song is 45 patterns of two 4/4 bars (eight rows a beat, the tempo per
// stretch in music_tempo.h); each stretch follows the pictures it plays under:
//   WriteOpening(score, harmony);   // orders 0-10
//   WriteMiddle(score, harmony);    // orders 11-29
//   WriteClosing(score, harmony);   // orders 30-44
#pragma once

#include <string_view>
#include <vector>

#include "tools/gendata/music_score.h"

enum Channel : int {
  kChKick,
  kChSnare,
  kChHats,
  kChPerc,
  kChBass,
  kChPad1,
  kChPad2,
  kChPad3,
  kChPad4,  // the pads play in two banks of three, so one chord fades as the next swells
  kChPad5,
  kChPad6,
  kChChoir,
  kChLead,
  kChEcho,
  kChArp,
  kChBell,
  kChFx,
  kChCymbal,
  kChConductor,  // no notes: the tempo of every order
  kChMaster,     // no notes: the level of every order
  kChannelCount,
};

constexpr int kSongOrders = 45;

// Left to right in the stereo picture.
constexpr int kPanHardLeft = 0x30, kPanLeft = 0x58, kPanCentre = 0x80, kPanRight = 0xA8, kPanHardRight = 0xD0;

// The chord of every bar of the song, by name ("Am9", "Fmaj7", ...).
class Harmony {
 public:
  Harmony();
  // Chords for consecutive bars from the first bar of `order`.
  void Set(int order, std::initializer_list<std::string_view> chordNames);
  const Chord& At(int order, int bar) const { return bars_[size_t(order * 2 + bar)]; }
  bool Changes(int order, int bar) const;  // differs from the bar before

 private:
  std::vector<Chord> bars_;
};

Chord NamedChord(std::string_view name);

// Layers that every stretch uses, one pattern at a time.
// A pad chord wherever the harmony changes, on whichever bank of pad channels is
// free; the other bank is released so its chord fades under the new one.
void PadChords(Score& score, const Harmony& harmony, int order, uint8_t instrument, int volume);
void StrikePads(Score& score, int row, const Chord& chord, uint8_t instrument, int volume);
// The bass line: one degree text per bar, played over that bar's chord.
void BassLine(Score& score, const Harmony& harmony, int order, std::string_view perBar, int volume);

enum class Groove { kSparse, kWhisper, kTripHop, kDrive, kBreakbeat, kHalfTime };
// Two bars of drums; `fill` ends the second bar with a roll into what follows.
void Drums(Score& score, int order, Groove groove, bool fill = false, int accent = 56);
// A cymbal on the first beat of `order`, and the backwards one rising into it
// (or into `row` of the order).
void Crash(Score& score, int order, int volume = 52);
void SwellInto(Score& score, int order, int volume = 40, int row = 0);

void WriteOpening(Score& score, Harmony& harmony);
void WriteMiddle(Score& score, Harmony& harmony);
void WriteClosing(Score& score, Harmony& harmony);
