// Orders 30-44: the tunnel at double pace, the ground flight, the spiral and the
// echoing scene, the build, the finale and the last chord.
#include "tools/gendata/instruments.h"
#include "tools/gendata/music_arrangement.h"

namespace {

const uint8_t kC4 = NoteByName("C4");

constexpr const char* kTheme[] = {
    "E5 - - D5 E5 - G5 - A5 - - - G5 E5 - D5", "E5 - - C5 D5 - E5 G5 D5 - - - - - . -",
    "E5 - - D5 E5 - G5 - A5 - - - C6 - B5 A5", "G5 - - E5 D5 - C5 - B4 - - - D5 - . -"};

// Chord tones, one on every `stepRows` rows, from the chord's root upwards.
void PluckRun(Score& score, const Harmony& harmony, int order, int stepRows, int volume) {
  static constexpr int kWalk[] = {0, 1, 2, 3, 2, 1, 2, 3};
  for (int bar = 0; bar < 2; ++bar) {
    const Chord& chord = harmony.At(order, bar);
    const int at = Score::Row(order, bar * kRowsPerBar);
    for (int i = 0; i * stepRows < kRowsPerBar; ++i) {
      const int degree = kWalk[i % 8];
      const uint8_t note = degree == 3 ? uint8_t(chord.notes[0] + 24) : uint8_t(chord.notes[size_t(degree)] + 12);
      score.Put(at + i * stepRows, kChArp,
                {note, kPluck, xm::SetVolume(i % 4 == 0 ? volume : volume * 3 / 4), xm::kSetPanning,
                 uint8_t(i % 2 ? kPanHardRight : kPanRight)});
    }
  }
}

// The tunnel: drums at twice the pace under a slow, wide bass and a rush of plucks.
void Tunnel(Score& score, Harmony& harmony) {
  harmony.Set(30, {"Am", "Bbmaj7", "Am", "Bbmaj7"});
  Crash(score, 30, 56);
  for (int order = 30; order <= 31; ++order) {
    Drums(score, order, Groove::kBreakbeat, order == 31, 58);
    PadChords(score, harmony, order, kChoir, 26);
    PluckRun(score, harmony, order, 1, 22);
    for (int bar = 0; bar < 2; ++bar) {
      const int at = Score::Row(order, bar * kRowsPerBar);
      score.Put(at, kChBass, {harmony.At(order, bar).root, kBass, xm::SetVolume(58)});
      for (int row = 8; row < kRowsPerBar; ++row) score.Effect(at + row, kChBass, xm::kVibrato, 0x23);
    }
  }
  score.Melody(Score::Row(30), kChLead, 16, "E5 - F5 - E5 - ~D5 -", kLead, 34, 0, kPanCentre, 0x10);
  score.Echo(Score::Row(30), Score::Row(32) - 1, kChLead, kChEcho, 6, 40, kPanHardLeft);
  score.Melody(Score::Row(31), kChFx, 1, "C4", kWind, 30);
  for (int row = 0; row < kRowsPerPattern; ++row) score.Effect(Score::Row(31, row), kChFx, xm::kPortaUp, 0x01);
  score.Put(Score::Row(32), kChFx, {xm::kKeyOff});
}

// The ground flight: driving octaves in the bass, the lead calls and the bell answers.
void GroundScene(Score& score, Harmony& harmony) {
  harmony.Set(32, {"Am", "F", "C", "G", "Dm7", "E"});
  static constexpr const char* kCalls[] = {"E5 - D5 E5 - G5 A5 .", "E5 - C5 D5 - E5 G5 .", "F5 - E5 D5 - E5 F5 ."};
  static constexpr const char* kAnswers[] = {"C6 - B5 A5 - G5 E5 .", "B5 - A5 G5 - D5 B4 .", "G#5 - B5 E6 - D6 B5 ."};
  for (int order = 32; order <= 34; ++order) {
    Drums(score, order, Groove::kDrive, order == 34, 58);
    PadChords(score, harmony, order, kPad, 24);
    BassLine(score, harmony, order, "1 - 8 - 1 - 8 - 1 - 8 - b7 - 8 -", 54);
    score.Melody(Score::Row(order), kChLead, 4, kCalls[order - 32], kLead, 44, 0, kPanLeft);
    score.Melody(Score::Row(order, kRowsPerBar), kChBell, 4, kAnswers[order - 32], kBell, 42, 0, kPanRight);
  }
  score.Echo(Score::Row(32), Score::Row(35) - 1, kChLead, kChEcho, 6, 35, kPanHardRight);
  SwellInto(score, 35, 36);
}

// The spiral: trilled chords climbing the octaves while they circle the stereo field.
void SpriteSpiral(Score& score, Harmony& harmony) {
  harmony.Set(35, {"F", "G"});
  Crash(score, 35, 44);
  PadChords(score, harmony, 35, kPad, 26);
  BassLine(score, harmony, 35, "1 - 8 - 1 - 8 - 1 - 8 - 1 - 8 -", 48);
  score.Rhythm(Score::Row(35), kChKick, 8, "XxXxXxXx", kKick, kC4, 56);
  score.Rhythm(Score::Row(35), kChHats, 2, "xoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxo", kHatClosed, kC4, 34);
  score.Rhythm(Score::Row(35), kChPerc, 8, ".x.x.x.x", kClap, kC4, 42);
  static constexpr const char* kClimb[] = {"F4", "A4", "C5", "F5", "A5", "C6", "F6", "A6",
                                           "G4", "B4", "D5", "G5", "B5", "D6", "G6", "B6"};
  static constexpr int kCircle[] = {0x80, 0xC0, 0xE8, 0xC0, 0x80, 0x40, 0x18, 0x40};
  for (int i = 0; i < 16; ++i) {
    const int at = Score::Row(35, i * 4);
    score.Put(at, kChArp,
              {NoteByName(kClimb[i]), kBell, xm::SetVolume(22 + i), xm::kSetPanning, uint8_t(kCircle[i % 8])});
    for (int row = 1; row < 4; ++row) score.Effect(at + row, kChArp, xm::kArpeggio, 0x47);
  }
}

// The echoing scene: a short phrase and its three fading repeats, wide apart.
void FeedbackScene(Score& score, Harmony& harmony) {
  harmony.Set(36, {"Am", "Am"});
  PadChords(score, harmony, 36, kChoir, 28);
  Drums(score, 36, Groove::kHalfTime, false, 50);
  BassLine(score, harmony, 36, "1 - - - - - - - - - - - 1 - 8 -", 48);
  score.Melody(Score::Row(36), kChLead, 4, "A5 - - E5 - - G5 - E5 - D5 - E5 - - - . - - - - - - - - - - - - - - -",
               kLead, 46, 0, kPanCentre);
  score.Echo(Score::Row(36), Score::Row(37) - 1, kChLead, kChEcho, 6, 55, kPanHardLeft);
  score.Echo(Score::Row(36), Score::Row(37) - 1, kChLead, kChBell, 12, 32, kPanHardRight);
  score.Echo(Score::Row(36), Score::Row(37) - 1, kChLead, kChArp, 18, 18, kPanCentre);
}

// The build into the finale: the kick doubles, the snare rolls tighter and louder, the wind lifts.
void BumpScene(Score& score, Harmony& harmony) {
  harmony.Set(37, {"F", "G", "Dm7", "E"});
  Crash(score, 37, 40);
  // The pads start low and climb a step every other row, chord after chord, stopping
  // short of the finale's own level so the arrival is still the loudest moment.
  const int strikeVolumes[] = {10, 20, 28, 34};
  for (int bar = 0; bar < 4; ++bar)
    StrikePads(score, Score::Row(37, bar * kRowsPerBar), harmony.At(37 + bar / 2, bar % 2), kPad, strikeVolumes[bar]);
  constexpr uint8_t kFineSlideUpOne = 0xA1;
  for (int row = Score::Row(37); row < Score::Row(39); row += 2)
    for (int channel = kChPad1; channel <= kChPad6; ++channel)
      score.EffectWhereFree(row, channel, xm::kExtended, kFineSlideUpOne);
  BassLine(score, harmony, 37, "1 - 1 - 1 - 1 - 1 - 1 - 1 - 1 -", 50);
  BassLine(score, harmony, 38, "1 1 1 1 1 1 1 1 1 1 1 1 8 8 8 8", 46);
  score.Rhythm(Score::Row(37), kChKick, 8, "XxXxXxXx", kKick, kC4, 58);
  score.Rhythm(Score::Row(38), kChKick, 4, "XxXxXxXxXxXxXxXx", kKick, kC4, 58);
  score.Rhythm(Score::Row(37), kChSnare, 4, "..o...o...o...o...o.o.o.o.o.o.o.", kSnare, kC4, 40);
  for (int i = 0; i < 16; ++i)
    score.Put(Score::Row(38, i * 2), kChSnare, {kC4, kSnare, xm::SetVolume(20 + i)});
  for (int i = 0; i < 32; ++i)
    score.Put(Score::Row(38, 32 + i), kChSnare, {kC4, kSnare, xm::SetVolume(28 + i * 22 / 31)});
  score.Rhythm(Score::Row(37), kChHats, 2, "xoxoxoxoxoxoxoxoxoxoxoxoxoxoxoxo", kHatClosed, kC4, 30);
  // The band drops out for the last beat and leaves the snare's roll and the rising
  // pads alone, so the finale's first chord lands in a gap.
  const int lastBeat = Score::Row(38, kRowsPerPattern - kRowsPerBeat);
  for (int row = lastBeat; row < Score::Row(39); ++row) *score.At(row, kChKick) = {};
  score.Put(lastBeat, kChBass, {xm::kKeyOff});
  for (int row = lastBeat + 1; row < Score::Row(39); ++row) *score.At(row, kChBass) = {};
  score.Melody(Score::Row(37), kChLead, 16, "A4 - B4 - C5 ~D5 E5 ~G#5", kLead, 40, 0, kPanCentre, 0x08);
  score.Echo(Score::Row(37), Score::Row(39) - 1, kChLead, kChEcho, 6, 35, kPanHardRight);
  score.Melody(Score::Row(37), kChFx, 1, "C4", kWind, 36);
  for (int row = 0; row < 2 * kRowsPerPattern; ++row) score.Effect(Score::Row(37, row), kChFx, xm::kPortaUp, 0x01);
  SwellInto(score, 39, 48);
}

// The finale: the whole theme with everything, then the turn home: one bar on the
// dominant, and the last chord struck halfway through order 43.
void Finale(Score& score, Harmony& harmony) {
  harmony.Set(39, {"Am", "F", "C", "G", "Am", "F", "C", "G", "E", "A"});
  Crash(score, 39, 60);
  Crash(score, 41, 52);
  score.Put(Score::Row(39), kChFx, {xm::kKeyOff});
  for (int order = 39; order <= 42; ++order) {
    Drums(score, order, Groove::kDrive, order == 42, 60);
    PadChords(score, harmony, order, kPad, 34);
    PluckRun(score, harmony, order, 2, 22);
    BassLine(score, harmony, order, "1 - - 1 - . 1 - 8 - . 1 - 5 - 8", 54);
  }
  // Order 43's first bar: the drums drive on and roll into the last chord.
  constexpr int kRollRows = 12;
  Drums(score, 43, Groove::kDrive, false, 60);
  for (int channel : {kChKick, kChSnare, kChHats, kChPerc})
    for (int row = kRowsPerBar - kRollRows; row < kRowsPerPattern; ++row) *score.At(Score::Row(43, row), channel) = {};
  score.Rhythm(Score::Row(43, kRowsPerBar - kRollRows), kChSnare, 1, "o.o.x.xoxxXX", kSnare, kC4, 60);
  const char* toms[] = {"E4", "C4", "A3", "G3", "E3", "C3"};
  for (int i = 0; i < 6; ++i)
    score.Put(Score::Row(43, kRowsPerBar - kRollRows + i * 2), kChPerc, {NoteByName(toms[i]), kTom, xm::SetVolume(52 + i)});
  const Chord& dominant = harmony.At(43, 0);
  StrikePads(score, Score::Row(43), dominant, kPad, 34);
  score.Bass(Score::Row(43), kChBass, 2, "1 - - 1 - . 1 - 8 - . 1 - 5 - 8", dominant, kBass, 54);

  int row = Score::Row(39);
  for (const char* phrase : kTheme) row = score.Melody(row, kChLead, 4, phrase, kLead, 46, 0, kPanCentre);
  score.Melody(row, kChLead, 4, "G#5 - - - B5 - D6 -", kLead, 46, 0, kPanCentre);
  score.Echo(Score::Row(39), Score::Row(43, kRowsPerBar) - 1, kChLead, kChEcho, 6, 35, kPanHardRight);
  row = Score::Row(39);
  for (const char* phrase : kTheme) row = score.Melody(row, kChBell, 4, phrase, kBell, 28, 12, kPanLeft);
  score.Melody(Score::Row(39), kChChoir, kRowsPerBar, "E4 F4 G4 G4 A4 A4 G4 B4 G#4", kChoir, 38, 0, kPanCentre);
  SwellInto(score, 43, 44, kRowsPerBar);
}

// The last chord, A major after all that minor: struck together, held for a beat,
// then faded evenly and released so it has died away before order 44, where the
// show ends.
void FinalChord(Score& score, Harmony& harmony) {
  const int at = Score::Row(43, kRowsPerBar);
  const Chord& tonic = harmony.At(43, 1);
  score.Put(at, kChCymbal, {NoteByName("C4"), kCrash, xm::SetVolume(50)});
  score.Put(at, kChKick, {kC4, kKick, xm::SetVolume(60)});
  StrikePads(score, at, tonic, kPad, 40);
  score.Put(at, kChBass, {NoteByName("A1"), kBass, xm::SetVolume(54)});
  score.Put(at, kChLead, {NoteByName("A5"), kLead, xm::SetVolume(40)});
  score.Put(at, kChChoir, {NoteByName("A3"), kChoir, xm::SetVolume(36)});
  score.Put(at, kChBell, {NoteByName("E6"), kBell, xm::SetVolume(30), xm::kSetPanning, kPanLeft});
  score.Put(at, kChArp, {NoteByName("C#6"), kBell, xm::SetVolume(26), xm::kSetPanning, kPanRight});
  score.Put(at, kChEcho, {xm::kKeyOff});
  // Volume 60 at most, three steps a row from a beat after the strike: silent after
  // 20 rows (1.4 s), four rows before the pattern ends; the key-offs start the
  // instruments' own release on the way down.
  constexpr int kHoldRows = kRowsPerBeat;
  constexpr int kReleaseRow = 16;
  constexpr uint8_t kFineFadeThree = 0x83;  // volume column: three steps quieter each row
  const int ringing[] = {kChPad1, kChPad2, kChPad3, kChPad4, kChPad5, kChPad6, kChBass,
                         kChLead, kChChoir, kChBell,  kChArp,  kChCymbal};
  for (int channel : ringing) {
    for (int row = kHoldRows; row < kRowsPerBar; ++row) score.At(at + row, channel)->volume = kFineFadeThree;
    score.At(at + kReleaseRow, channel)->note = xm::kKeyOff;
  }
}

}  // namespace

void WriteClosing(Score& score, Harmony& harmony) {
  Tunnel(score, harmony);
  GroundScene(score, harmony);
  SpriteSpiral(score, harmony);
  FeedbackScene(score, harmony);
  BumpScene(score, harmony);
  Finale(score, harmony);
  FinalChord(score, harmony);
}
