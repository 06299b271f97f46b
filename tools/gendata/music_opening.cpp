// Orders 0-10: night over the lake (the intro), the band coming in under the
// warped band of texture, and the theme under the number warp.
#include "tools/gendata/instruments.h"
#include "tools/gendata/music_arrangement.h"

namespace {

// Drops falling on the water, placed by ear rather than on the beat.
struct Drop {
  int row;
  const char* note;
  int pan;
};
constexpr Drop kDrops[] = {
    {6, "E6", kPanRight},      {21, "A5", kPanLeft},     {37, "C6", kPanHardRight}, {50, "G5", kPanHardLeft},
    {70, "D6", kPanLeft},      {83, "A6", kPanRight},    {99, "E6", kPanCentre},    {118, "C6", kPanHardLeft},
    {131, "G6", kPanRight},    {149, "A5", kPanHardRight}, {166, "E6", kPanLeft},   {181, "D6", kPanRight},
    {197, "C6", kPanHardLeft}, {214, "A6", kPanCentre},  {230, "E6", kPanRight},    {246, "G5", kPanLeft},
};

void Intro(Score& score, Harmony& harmony) {
  harmony.Set(0, {"Am9", "Am9", "Fmaj7", "Fmaj7", "Am9", "Am9", "Fmaj7", "Fmaj7", "Dm7", "E7sus4"});

  // The wind rises from nothing over the first pattern and stays under everything.
  score.Melody(Score::Row(0, 1), kChFx, 1, "C4", kWind, 34);
  for (const Drop& d : kDrops)
    score.Put(Score::Row(0, d.row), kChArp, {NoteByName(d.note), kDrop, xm::SetVolume(30), xm::kSetPanning,
                                             uint8_t(d.pan)});
  for (int order = 0; order <= 4; ++order) PadChords(score, harmony, order, kPad, order == 0 ? 26 : 32);

  // The bell remembers the theme, slowly, an octave up; its echo answers on the other side.
  score.Melody(Score::Row(1), kChBell, 4, "E5 - - D5 E5 - - - - - - - . - - - A4 - - - C5 - D5 - E5 - - - . - - -",
               kBell, 40, 0, kPanLeft);
  score.Melody(Score::Row(2), kChBell, 4,
               "E5 - - D5 E5 - G5 - A5 - - - G5 - E5 - D5 - - - C5 - - - A4 - - - . - - -", kBell, 42, 0,
               kPanLeft);
  score.Melody(Score::Row(3), kChBell, 4, "E5 - - D5 E5 - G5 - A5 - - - C6 - B5 A5 G5 - - - E5 - - - . - - - - - - -",
               kBell, 44, 0, kPanLeft);
  score.Echo(Score::Row(1), Score::Row(4) - 1, kChBell, kChEcho, 6, 45, kPanRight);

  // A low voice under the third pattern, the choir under the fourth.
  for (int order = 2; order <= 4; ++order) BassLine(score, harmony, order, "1 - - - - - - - - - - - - - - -", 34);
  score.Melody(Score::Row(3), kChChoir, kRowsPerBar, "A3 - ", kChoir, 30, 0, kPanCentre);
  score.Rhythm(Score::Row(3), kChHats, 4, "........o.o.o.o.", kHatClosed, NoteByName("C4"), 24, kPanRight);

  // Order 4 gathers: quarter kicks, sixteenth hats rising, a snare roll and the wind lifting.
  score.Melody(Score::Row(4), kChChoir, kRowsPerBar, "D4 E4 .", kChoir, 34, 0, kPanCentre);
  score.Rhythm(Score::Row(4), kChKick, 8, "o.o.x.x.x.x.X.X.", kKick, NoteByName("C4"), 56);
  for (int i = 0; i < 32; ++i)
    score.Put(Score::Row(4, i * 2), kChHats, {NoteByName("C4"), kHatClosed, xm::SetVolume(10 + i), xm::kSetPanning,
                                               uint8_t(kPanRight)});
  score.Rhythm(Score::Row(4, 32), kChSnare, 2, "g.g.g.g.o.o.o.o.", kSnare, NoteByName("C4"), 48);
  score.Rhythm(Score::Row(4, 48), kChSnare, 1, "ooooxxxxxxxxXXXX", kSnare, NoteByName("C4"), 52);
  for (int row = 32; row < 64; ++row) score.Effect(Score::Row(4, row), kChFx, xm::kPortaUp, 0x02);
  SwellInto(score, 5);
}

// The band arrives: drums, bass, plucked chords; the bell keeps its motif.
void WarpScene(Score& score, Harmony& harmony) {
  harmony.Set(5, {"Am", "F", "C", "G", "Dm7", "E"});
  Crash(score, 5);
  score.Put(Score::Row(5), kChFx, {xm::kKeyOff});
  for (int order = 5; order <= 7; ++order) {
    Drums(score, order, Groove::kTripHop, order == 7);
    PadChords(score, harmony, order, kPad, 28);
    BassLine(score, harmony, order, "1 - - - - . 1 - 8 - . 1 - 5 b7 -", 50);
    for (int bar = 0; bar < 2; ++bar) {
      const Chord& chord = harmony.At(order, bar);
      // Chord tones walked up and down in eighths, an octave above the pads.
      const int at = Score::Row(order, bar * kRowsPerBar);
      const int pattern[] = {0, 1, 2, 1, 2, 0, 1, 2};
      for (int i = 0; i < 8; ++i)
        score.Put(at + i * 4, kChArp, {uint8_t(chord.notes[size_t(pattern[i])] + 12), kPluck,
                                       xm::SetVolume(i % 2 ? 26 : 34), xm::kSetPanning,
                                       uint8_t(i % 2 ? kPanHardRight : kPanRight)});
    }
  }
  score.Melody(Score::Row(6), kChBell, 4, "E5 - - D5 E5 - - - . - - - - - - - G5 - - E5 D5 - - - . - - - - - - -",
               kBell, 36, 0, kPanLeft);
  score.Echo(Score::Row(6), Score::Row(8) - 1, kChBell, kChEcho, 6, 40, kPanRight);
}

// The theme, on the lead, with its echo a dotted eighth behind.
void NumberWarp(Score& score, Harmony& harmony) {
  harmony.Set(8, {"Am", "F", "C", "G", "F", "G"});
  Crash(score, 8);
  for (int order = 8; order <= 10; ++order) {
    Drums(score, order, Groove::kTripHop, order == 10);
    PadChords(score, harmony, order, kPad, 26);
    BassLine(score, harmony, order, "1 - - 1 - . 1 - 8 - . 1 - 5 - 8", 50);
  }
  int row = Score::Row(8);
  row = score.Melody(row, kChLead, 4, "E5 - - D5 E5 - G5 - A5 - - - G5 E5 - D5", kLead, 44, 0, kPanCentre);
  row = score.Melody(row, kChLead, 4, "E5 - - C5 D5 - E5 G5 D5 - - - - - . -", kLead, 44, 0, kPanCentre);
  score.Melody(row, kChLead, 4, "G5 - - E5 D5 - C5 - B4 - - - ~D5 - - .", kLead, 44, 0, kPanCentre);
  score.Echo(Score::Row(8), Score::Row(11) - 1, kChLead, kChEcho, 6, 35, kPanHardRight);
  SwellInto(score, 11, 32);
}

}  // namespace

void WriteOpening(Score& score, Harmony& harmony) {
  Intro(score, harmony);
  WarpScene(score, harmony);
  NumberWarp(score, harmony);
}
