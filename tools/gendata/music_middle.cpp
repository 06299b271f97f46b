// Orders 11-29: the sprite lattice's glitter, the swelling blob, the credits'
// quiet, the twist, the collapse, and the theme again under the scrolling text.
#include "tools/gendata/instruments.h"
#include "tools/gendata/music_arrangement.h"

namespace {

// Every percussion hit in this file is written at this one pitch, looked up once when the file's
// statics are initialised.
const uint8_t kC4 = NoteByName("C4");

// Bell notes trilled through their chord on every tick (arpeggio 0xy on each row
// after the strike, which carries the panning).
void Sparkle(Score& score, int row, const char* notes, uint8_t chordShape, int volume) {
  score.Melody(row, kChArp, 4, notes, kBell, volume, 0, kPanRight);
  for (int i = 0; i < kRowsPerBar; ++i) {
    xm::Cell* c = score.At(row + i, kChArp);
    // Rows with a struck note keep their effect column for the strike's panning, so only the held
    // rows between get the arpeggio; a null cell is skipped.
    if (c && !c->note) score.Effect(row + i, kChArp, xm::kArpeggio, chordShape);
  }
}

// Eighths or sixteenths up and down the bar's chord, an octave over the pads.
void PluckedChords(Score& score, const Harmony& harmony, int order, int stepRows, int volume, int pan) {
  // At stepRows 2 all sixteen steps fill a bar; stepRows 4 uses the first eight, and stepRows 8
  // the first four (0, 1, 2, 1).
  static constexpr int kWalk[] = {0, 1, 2, 1, 2, 0, 1, 2, 0, 2, 1, 2, 0, 1, 2, 1};
  for (int bar = 0; bar < 2; ++bar) {
    const Chord& chord = harmony.At(order, bar);
    const int at = Score::Row(order, bar * kRowsPerBar);
    for (int i = 0; i * stepRows < kRowsPerBar; ++i) {
      // The modulo keeps the index inside chords of fewer than three notes; odd steps play at
      // three quarters, so volume 22 gives 16.
      const uint8_t note = uint8_t(chord.notes[size_t(kWalk[i % 16]) % chord.notes.size()] + 12);
      score.Put(at + i * stepRows, kChArp,
                {note, kPluck, xm::SetVolume(i % 2 ? volume * 3 / 4 : volume), xm::kSetPanning, uint8_t(pan)});
    }
  }
}

void SpriteLattice(Score& score, Harmony& harmony) {
  harmony.Set(11, {"Am", "Em7"});
  PadChords(score, harmony, 11, kChoir, 26);
  score.Rhythm(Score::Row(11), kChHats, 2, "xoxoxoxoxoxoxoxoxoxoxoxoxoxoXoXo", kHatClosed, kC4, 34, kPanRight);
  score.Rhythm(Score::Row(11), kChPerc, 8, ".x.x.x.x", kClap, kC4, 40);
  // Eight steps of four rows run 32 rows from row 48, so the two accented kicks land on rows 0 and
  // 8 of order 12, ahead of BlobScene's own drums for that order.
  score.Rhythm(Score::Row(11, 48), kChKick, 4, "x.x.X.X.", kKick, kC4, 56);
  BassLine(score, harmony, 11, "1 - 8 . 1 - 8 . 1 - 8 . 1 - 8 .", 44);
  Sparkle(score, Score::Row(11), "A5 E5 C6 A5 E6 C6 A5 E5", 0x37, 28);
  Sparkle(score, Score::Row(11, 32), "E5 B5 G5 E6 B5 G5 E5 B4", 0x37, 28);
  // At six rows a step the bell lands on rows 2, 14, 26, 38, 50 and 62, across the beat grid
  // rather than on it.
  score.Melody(Score::Row(11, 2), kChBell, 6, "E6 - A6 - C6 - G6 - E6 - D6", kDrop, 26, 0, kPanLeft);
  SwellInto(score, 12, 36);
}

void BlobScene(Score& score, Harmony& harmony) {
  harmony.Set(12, {"Am", "F", "C", "G", "Dm7", "E"});
  Crash(score, 12);
  for (int order = 12; order <= 14; ++order) {
    Drums(score, order, Groove::kDrive, order == 14);
    PadChords(score, harmony, order, kPad, 24);
    PluckedChords(score, harmony, order, 2, 22, kPanRight);
    // The bass swells like the blob: an octave glide up and back, wobbling in between.
    for (int bar = 0; bar < 2; ++bar) {
      const int at = Score::Row(order, bar * kRowsPerBar);
      const uint8_t root = uint8_t(harmony.At(order, bar).root + 12);
      score.Put(at, kChBass, {root, kBass, xm::SetVolume(56)});
      // The glide cells carry no instrument or volume, only tone portamento, so the sounding note
      // bends up an octave, then back down on row 24 at a lower speed.
      score.Put(at + 16, kChBass, {uint8_t(root + 12), 0, 0, xm::kTonePorta, 0x20});
      score.Put(at + 24, kChBass, {root, 0, 0, xm::kTonePorta, 0x18});
      // Rows 16 and 24 are left out because their effect column holds the glides.
      for (int row : {4, 6, 8, 10, 12, 20, 22, 28, 30}) score.Effect(at + row, kChBass, xm::kVibrato, 0x58);
    }
  }
  int row = Score::Row(12);
  // Thirty-two tokens at four rows span 128 rows, so the returned row is the start of order 14,
  // where the second phrase picks up.
  row = score.Melody(row, kChChoir, 4, "E4 - - - - - - - F4 - - - A4 - - - G4 - - - - - - - G4 - - - B4 - - -", kChoir,
                     36, 0, kPanLeft);
  // Seventeen tokens: the final '.' falls on row 64, the first row of order 15.
  score.Melody(row, kChChoir, 4, "A4 - - - F4 - - - G#4 - - - - - B4 - .", kChoir, 36, 0, kPanLeft);
}

// The credits: the drums drop to a whisper in half time, the bell sings softly over
// falling chords. The quietest stretch of the song after the intro.
void Credits(Score& score, Harmony& harmony) {
  harmony.Set(15, {"Fmaj7", "Em7", "Dm7", "Am", "Fmaj7", "Em7", "Dm7", "E", "F", "G"});
  Crash(score, 15, 26);
  for (int order = 15; order <= 19; ++order) {
    // Order 15 has only the crash; the whisper groove enters a pattern later.
    if (order > 15) Drums(score, order, Groove::kWhisper, order == 19, 34);
    PadChords(score, harmony, order, kPad, 22);
    BassLine(score, harmony, order, "1 - - - - - - - - - - - 5 - - -", 32);
    // Eight rows a step gives four plucks a bar, chord notes 0, 1, 2, 1, at volumes 15 and 11.
    PluckedChords(score, harmony, order, 8, 15, kPanHardRight);
  }
  int row = Score::Row(15);
  row = score.Melody(row, kChBell, 4, "A5 - - - G5 - E5 - G5 - - - - - D5 -", kBell, 34, 0, kPanLeft);
  row = score.Melody(row, kChBell, 4, "F5 - - - E5 - D5 - E5 - - - - - . -", kBell, 34, 0, kPanLeft);
  row = score.Melody(row, kChBell, 4, "A5 - - - C6 - B5 - G5 - - - - - D5 -", kBell, 34, 0, kPanLeft);
  row = score.Melody(row, kChBell, 4, "F5 - - - E5 - D5 - E5 - - - G#5 - B5 -", kBell, 34, 0, kPanLeft);
  score.Melody(row, kChBell, 4, "C6 - - - B5 - A5 - B5 - - - D6 - - .", kBell, 34, 0, kPanLeft);
  score.Echo(Score::Row(15), Score::Row(20) - 1, kChBell, kChEcho, 6, 40, kPanRight);
  // One note a bar from order 17: six notes cover orders 17 to 19, and the '.' lands on the first
  // row of order 20.
  score.Melody(Score::Row(17), kChChoir, kRowsPerBar, "A3 G3 F3 E3 A3 B3 .", kChoir, 22, 0, kPanCentre);
}

// Tension: suspended chords, a sixteenth bass ostinato, stabs thrown left and right.
void TwistScene(Score& score, Harmony& harmony) {
  harmony.Set(20, {"Dm7", "E7sus4", "Dm7", "E"});
  Crash(score, 20);
  // Stabs fall on the 'x' steps, two rows apart: rows 0, 4, 10, 14, 20, 24 and 28 of each bar.
  static constexpr char kStabs[] = "x.x..x.x..x.x.x.";
  for (int order = 20; order <= 21; ++order) {
    Drums(score, order, Groove::kDrive, order == 21, 58);
    PadChords(score, harmony, order, kChoir, 28);
    BassLine(score, harmony, order, "1 1 8 1 1 8 1 8 1 1 8 1 b7 - 8 -", 48);
    for (int bar = 0; bar < 2; ++bar) {
      const Chord& chord = harmony.At(order, bar);
      const int at = Score::Row(order, bar * kRowsPerBar);
      // n counts only stabs and restarts each bar, so chord notes 0, 1, 2 cycle and the panning
      // alternates regardless of gaps; each chord needs at least three notes.
      for (int step = 0, n = 0; step < 16; ++step) {
        if (kStabs[step] != 'x') continue;
        const uint8_t note = uint8_t(chord.notes[size_t(n % 3)] + 12);
        score.Put(at + step * 2, kChLead,
                  {note, kLead, xm::SetVolume(36), xm::kSetPanning, uint8_t(n % 2 ? kPanHardRight : kPanHardLeft)});
        score.Put(at + step * 2 + 1, kChLead, {xm::kKeyOff});
        ++n;
      }
    }
  }
  score.Echo(Score::Row(20), Score::Row(22) - 1, kChLead, kChEcho, 3, 35, kPanCentre);
}

// Everything falls: lead notes sag, the bass sinks at the end of each bar, the toms tumble.
void CollapseScene(Score& score, Harmony& harmony) {
  harmony.Set(22, {"Am", "G", "F", "E", "Dm7", "E"});
  Crash(score, 22);
  static const char* kFalls[] = {"A5", "G5", "F5", "E5", "D5", "B5"};
  for (int order = 22; order <= 24; ++order) {
    Drums(score, order, Groove::kHalfTime, order == 24, 56);
    PadChords(score, harmony, order, kChoir, 30);
    BassLine(score, harmony, order, "1 - - - - - - - 1 - - - 8 - - -", 50);
    for (int bar = 0; bar < 2; ++bar) {
      const int at = Score::Row(order, bar * kRowsPerBar);
      score.Put(at, kChLead, {NoteByName(kFalls[(order - 22) * 2 + bar]), kLead, xm::SetVolume(42)});
      constexpr uint8_t kFineFadeOne = 0x81;  // volume column: one step quieter each row
      // From row 10 to 29 the note slides down while the volume column fades one step a row: 42
      // falls to 22 before the key-off on row 30.
      for (int row = 10; row < 30; ++row) {
        score.Effect(at + row, kChLead, xm::kPortaDown, 0x03);
        score.At(at + row, kChLead)->volume = kFineFadeOne;
      }
      score.Put(at + 30, kChLead, {xm::kKeyOff});
      for (int row = 26; row < 32; ++row) score.Effect(at + row, kChBass, xm::kPortaDown, 0x08);
    }
    const char* toms[] = {"A4", "G4", "E4", "D4", "C4", "A3", "G3", "E3"};
    // Eight toms from row 34, two rows apart, fall in pitch while volume climbs from 30 to 51 and
    // panning sweeps from 0x30 to 0xBC.
    for (int i = 0; i < 8; ++i)
      score.Put(Score::Row(order, 34 + i * 2), kChPerc,
                {NoteByName(toms[i]), kTom, xm::SetVolume(30 + i * 3), xm::kSetPanning, uint8_t(0x30 + i * 20)});
  }
  score.Echo(Score::Row(22), Score::Row(25) - 1, kChLead, kChEcho, 6, 40, kPanHardRight);
}

// The theme once more, whole, with the bell doubling it on the second time round.
void ScrollScene(Score& score, Harmony& harmony) {
  harmony.Set(25, {"Am", "F", "C", "G", "Am", "F", "C", "G", "Dm7", "E"});
  Crash(score, 25);
  Crash(score, 27, 44);
  for (int order = 25; order <= 29; ++order) {
    // Orders 27 and 28 drive; the rest stay trip-hop, and order 29 ends in a fill.
    Drums(score, order, order >= 27 && order <= 28 ? Groove::kDrive : Groove::kTripHop, order == 29);
    PadChords(score, harmony, order, kPad, 26);
    PluckedChords(score, harmony, order, 4, 26, kPanRight);
    BassLine(score, harmony, order, "1 - - 1 - . 1 - 8 - . 1 - 5 - 8", 52);
  }
  // Five phrases of sixteen tokens, one pattern each, fill orders 25 to 29, so phrases 2 and 3
  // fall on orders 27 and 28, where the bell doubles them.
  static constexpr const char* kTheme[] = {
      "E5 - - D5 E5 - G5 - A5 - - - G5 E5 - D5", "E5 - - C5 D5 - E5 G5 D5 - - - - - . -",
      "E5 - - D5 E5 - G5 - A5 - - - C6 - B5 A5", "G5 - - E5 D5 - C5 - B4 - - - D5 - . -",
      "F5 - - - E5 - D5 - E5 - - - G#5 - B5 -"};
  int row = Score::Row(25);
  for (const char* phrase : kTheme) row = score.Melody(row, kChLead, 4, phrase, kLead, 44, 0, kPanCentre);
  score.Echo(Score::Row(25), Score::Row(30) - 1, kChLead, kChEcho, 6, 35, kPanHardRight);
  score.Melody(Score::Row(27), kChBell, 4, kTheme[2], kBell, 30, 12, kPanLeft);
  score.Melody(Score::Row(28), kChBell, 4, kTheme[3], kBell, 30, 12, kPanLeft);
  SwellInto(score, 30, 40);
}

}  // namespace

// Each scene sets its bars' chords before its layers read them, and SpriteLattice writes into
// order 12 before BlobScene writes that order.
void WriteMiddle(Score& score, Harmony& harmony) {
  SpriteLattice(score, harmony);
  BlobScene(score, harmony);
  Credits(score, harmony);
  TwistScene(score, harmony);
  CollapseScene(score, harmony);
  ScrollScene(score, harmony);
}
