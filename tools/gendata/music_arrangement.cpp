/*
 * Arranging helpers for the score: named chord voicings, a Harmony of two bars per order, and
 * writers for pads, bass, drum grooves, fills, crashes and swells. Each writer places notes at
 * rows derived from an order through Score::Row. Pads alternate between two banks of three
 * channels so a new chord can start while the old one is released, and Sounding looks back through
 * a channel to find which bank is free.
 */
#include "tools/gendata/music_arrangement.h"

#include <stdexcept>
#include <string>

#include "tools/gendata/instruments.h"
#include "tools/gendata/music_tempo.h"

namespace {

// Voicings sit around middle C so the pads move little from chord to chord.
struct NamedVoicing {
  std::string_view name;
  std::string_view voicing;
};
constexpr NamedVoicing kChords[] = {
    {"Am", "C4 E4 A4 / A1"},      {"Am9", "C4 E4 B4 / A1"},     {"Asus4", "D4 E4 A4 / A1"},
    {"A", "C#4 E4 A4 / A1"},      {"Fmaj7", "C4 E4 A4 / F1"},   {"F", "C4 F4 A4 / F1"},
    {"C", "C4 E4 G4 / C2"},       {"Cadd9", "D4 E4 G4 / C2"},   {"G", "B3 D4 G4 / G1"},
    {"G6", "B3 D4 E4 / G1"},      {"Dm7", "C4 F4 A4 / D2"},     {"Dm", "D4 F4 A4 / D2"},
    {"Em7", "B3 D4 G4 / E1"},     {"E", "B3 E4 G#4 / E1"},      {"E7sus4", "B3 D4 A4 / E1"},
    {"Bb", "Bb3 D4 F4 / Bb1"},    {"Bbmaj7", "A3 D4 F4 / Bb1"}, {"Gsus4", "C4 D4 G4 / G1"},
};

constexpr int kStepRows = 2;  // drum and bass texts count in sixteenths

// A tom run down over the last beat and a half, the snare tightening underneath.
void Fill(Score& score, int order, int accent) {
  // The fill starts at row 52, so its twelve one-row snare steps end at row 63, the last row of a
  // 64-row pattern.
  const int at = Score::Row(order, 52);
  score.Rhythm(at, kChSnare, 1, "o.o.x.xoxxXX", kSnare, NoteByName("C4"), accent);
  const char* toms[] = {"E4", "C4", "A3", "G3", "E3", "C3"};
  for (int i = 0; i < 6; ++i)
    score.Put(at + i * 2, kChPerc, {NoteByName(toms[i]), kTom, xm::SetVolume(accent - 8 + i)});
}

// Whether the channel's last note before `row` is still held.
bool Sounding(Score& score, int channel, int row) {
  // Walks back to the latest row with any note: a key-off there means silent, any other note means
  // still held, and no note at all means silent.
  for (int r = row - 1; r >= 0; --r) {
    const uint8_t note = score.At(r, channel)->note;
    if (note) return note != xm::kKeyOff;
  }
  return false;
}

}  // namespace

Chord NamedChord(std::string_view name) {
  for (const NamedVoicing& c : kChords)
    if (c.name == name) return ChordByName(c.voicing);
  throw std::invalid_argument("music score: unknown chord '" + std::string(name) + "'");
}

// Two bars per order, each starting as Am until Set overwrites it.
Harmony::Harmony() : bars_(size_t(kSongOrders * 2), NamedChord("Am")) {}

void Harmony::Set(int order, std::initializer_list<std::string_view> chordNames) {
  // Names fill consecutive bars from the order's first bar, so three names cover both bars of
  // order and the first of order + 1; running past the song throws, with the earlier bars already
  // set.
  size_t bar = size_t(order * 2);
  for (std::string_view name : chordNames) {
    if (bar >= bars_.size()) throw std::invalid_argument("music score: harmony runs past the song");
    bars_[bar++] = NamedChord(name);
  }
}

bool Harmony::Changes(int order, int bar) const {
  const size_t at = size_t(order * 2 + bar);
  // The very first bar always counts as a change; any other bar is compared with the one before,
  // which may belong to the previous order.
  if (at == 0) return true;
  const Chord& a = bars_[at];
  const Chord& b = bars_[at - 1];
  return a.notes != b.notes || a.root != b.root;
}

void StrikePads(Score& score, int row, const Chord& chord, uint8_t instrument, int volume) {
  constexpr int kVoices = 3;
  // If bank one still holds a chord the new one goes to bank four and bank one is released, and
  // the other way round, so the old chord is cut at the same row the new one starts.
  const bool firstBankBusy = Sounding(score, kChPad1, row);
  const int bank = firstBankBusy ? kChPad4 : kChPad1;
  const int other = firstBankBusy ? kChPad1 : kChPad4;
  score.Strike(row, bank, kVoices, chord, instrument, volume, {kPanLeft, kPanCentre, kPanRight});
  if (Sounding(score, other, row))
    for (int voice = 0; voice < kVoices; ++voice) score.Put(row, other + voice, {xm::kKeyOff});
}

void PadChords(Score& score, const Harmony& harmony, int order, uint8_t instrument, int volume) {
  for (int bar = 0; bar < 2; ++bar) {
    // The second bar is struck only when its chord differs; otherwise the first bar's pads ring
    // on.
    if (bar == 1 && !harmony.Changes(order, 1)) continue;
    StrikePads(score, Score::Row(order, bar * kRowsPerBar), harmony.At(order, bar), instrument, volume);
  }
}

void BassLine(Score& score, const Harmony& harmony, int order, std::string_view perBar, int volume) {
  for (int bar = 0; bar < 2; ++bar)
    score.Bass(Score::Row(order, bar * kRowsPerBar), kChBass, kStepRows, perBar, harmony.At(order, bar), kBass,
               volume);
}

void Drums(Score& score, int order, Groove groove, bool fill, int accent) {
  const uint8_t c4 = NoteByName("C4");
  const int start = Score::Row(order);
  // Hats play at five eighths of the accent, 40 for an accent of 64.
  const int hatAccent = accent * 5 / 8;
  // The kit as the audience sees it: hats a little right, claps and toms a little left.
  auto panOf = [](int channel) { return channel == kChHats ? kPanRight : channel == kChPerc ? kPanLeft : -1; };
  auto bars = [&](int channel, uint8_t instrument, std::string_view first, std::string_view second, int level) {
    score.Rhythm(start, channel, kStepRows, first, instrument, c4, level, panOf(channel));
    score.Rhythm(start + kRowsPerBar, channel, kStepRows, second, instrument, c4, level, panOf(channel));
  };
  switch (groove) {
    case Groove::kSparse:
      bars(kChKick, kKick, "X...............", "X.........o.....", accent);
      bars(kChSnare, kRim, "....o.......o...", "....o.......o..g", accent);
      bars(kChHats, kHatClosed, "..o...o...o...o.", "..o...o...o.o.o.", hatAccent);
      break;
    case Groove::kWhisper:
      // Half time: the sparse bar stretched over the whole pattern.
      score.Rhythm(start, kChKick, 2 * kStepRows, "X.........x.....", kKick, c4, accent);
      score.Rhythm(start, kChSnare, 2 * kStepRows, "....o.......o...", kRim, c4, accent);
      score.Rhythm(start, kChHats, 2 * kStepRows, "..o...o...o...o.", kHatClosed, c4, hatAccent, panOf(kChHats));
      break;
    case Groove::kTripHop:
      bars(kChKick, kKick, "X......x..X.....", "X......x..X..o..", accent);
      bars(kChSnare, kSnare, "....X.......X...", "....X.......X..g", accent);
      bars(kChHats, kHatClosed, "x.o.x.o.x.o.x.o.", "x.o.x.o.x.o.x...", hatAccent);
      // One open hat at row 28 of the second bar, the fifteenth sixteenth at two rows a step,
      // where the closed-hat text leaves a gap.
      score.Rhythm(start + kRowsPerBar + 28, kChHats, kStepRows, "x", kHatOpen, c4, hatAccent, panOf(kChHats));
      break;
    case Groove::kDrive:
      bars(kChKick, kKick, "X..x..X...X..x..", "X..x..X...X.....", accent);
      bars(kChSnare, kSnare, "....X..g....X...", "....X..g....X.g.", accent);
      bars(kChPerc, kClap, "....x.......x...", "....x.......x...", accent * 3 / 4);
      bars(kChHats, kHatClosed, "xoxoxoXoxoxoxoXo", "xoxoxoXoxoxoxoxo", hatAccent);
      break;
    case Groove::kBreakbeat:
      // Twice the pace: a whole drum bar in every sixteen rows.
      for (int quarter = 0; quarter < 4; ++quarter) {
        const int at = start + quarter * 16;
        score.Rhythm(at, kChKick, 1, quarter % 2 ? "X.........X.x..." : "X.........X.....", kKick, c4, accent);
        score.Rhythm(at, kChSnare, 1, quarter % 2 ? "....X..g....X..g" : "....X.......X...", kSnare, c4, accent);
        score.Rhythm(at, kChHats, 1, "x.o.x.oox.o.x.o.", kHatClosed, c4, hatAccent, panOf(kChHats));
      }
      break;
    case Groove::kHalfTime:
      bars(kChKick, kKick, "X.........x.....", "X.....x.........", accent);
      bars(kChSnare, kSnare, "........X.......", "........X.......", accent);
      bars(kChHats, kHatClosed, "x.x.x.x.x.x.x.x.", "x.x.x.x.x.x.x.x.", hatAccent * 3 / 4);
      break;
  }
  if (fill) Fill(score, order, accent);
}

void Crash(Score& score, int order, int volume) {
  score.Put(Score::Row(order), kChCymbal, {NoteByName("C4"), kCrash, xm::SetVolume(volume)});
}

void SwellInto(Score& score, int order, int volume, int row) {
  // Counted in the rows the swell plays over: those before the order, or its own.
  const int lead = int(kSwellSeconds / RowSeconds(row > 0 ? order : order - 1) + 0.5);
  score.Put(Score::Row(order, row) - lead, kChCymbal, {NoteByName("C4"), kSwell, xm::SetVolume(volume)});
}
