// music_score.h - writing music into module patterns by hand-sized phrases.
//
// A Score is the song as one long strip of rows, one 64-row pattern per song
// position, so phrases may start before or run across a pattern boundary.
// Phrases are short texts, one token per `step` rows:
//   melody   "E5 - - D5 ~G5 - . C6:20" note, hold, glide into a note, release, a note at volume 20
//   rhythm   "X..x..o.X......."       accent, normal, soft, nothing
//   bass     "1 - 5 . 8 b7"           degrees over the bar's root (1 5 8 b3 b7 ...)
//
//   Score score(kChannels, 45);
//   score.Melody(Score::Row(8), kChLead, 4, "E5 - - D5", kLead, 48);   // from order 8, in eighths
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/gendata/xm_writer.h"

constexpr int kRowsPerPattern = 64;
constexpr int kRowsPerBar = 32;   // 8 rows to a beat, four beats
constexpr int kRowsPerBeat = 8;

// "A4" (440 Hz), "C#5", "Bb3"; anything else stops the generator with a message.
uint8_t NoteByName(std::string_view name);

struct Chord {
  std::vector<uint8_t> notes;  // the voicing, low to high
  uint8_t root;                // the bass note, octave 1 or 2
};
// "C4 E4 B4 / A1": voicing, then the bass note after the slash.
Chord ChordByName(std::string_view text);

// How loud a hit of a rhythm text is: 'X' accent, 'x' normal, 'o' soft, 'g' ghost.
int RhythmVolume(char symbol, int accent);

class Score {
 public:
  Score(int channels, int orders);

  // The first row of `order` plus `row` (which may run past the pattern's end).
  static int Row(int order, int row = 0) { return order * kRowsPerPattern + row; }
  int TotalRows() const { return int(patterns_.size()) * kRowsPerPattern; }

  // Rows outside the song are quietly dropped, so phrases can be cut at either end.
  xm::Cell* At(int row, int channel);

  // Writes the cell, keeping what is already there in the fields it leaves empty.
  void Put(int row, int channel, const xm::Cell& cell);
  // An effect on a row, in the effect column; replaces an effect already there.
  void Effect(int row, int channel, uint8_t effect, uint8_t param);
  // The same, but only where the row carries no effect yet (a strike's panning stays).
  void EffectWhereFree(int row, int channel, uint8_t effect, uint8_t param);

  // Notes on every `step` rows; returns the row after the phrase. `pan` (0-255)
  // goes with every struck note unless the note carries an effect of its own;
  // -1 leaves the sample's panning. Glides ("~X") keep the note sounding and slide
  // at `glideSpeed`.
  int Melody(int row, int channel, int step, std::string_view tokens, uint8_t instrument, int volume,
             int transpose = 0, int pan = -1, uint8_t glideSpeed = 0x30);

  // Hits of one instrument on one note, `accent` the loudest.
  int Rhythm(int row, int channel, int step, std::string_view hits, uint8_t instrument, uint8_t note,
             int accent, int pan = -1);

  // Degrees over `chord`'s root (1 root, b3, 3, 4, 5, b7, 7, 8 octave, 9 and so on,
  // "-" hold, "." release).
  int Bass(int row, int channel, int step, std::string_view degrees, const Chord& chord, uint8_t instrument,
           int volume);

  // One chord tone per channel from `firstChannel`, struck together; a voicing
  // with fewer notes than channels leaves the rest alone.
  void Strike(int row, int firstChannel, int channelCount, const Chord& chord, uint8_t instrument, int volume,
              const std::vector<int>& pans = {});

  // Every note, release and slide of channel `from` again on channel `to`,
  // `delay` rows later and `percent` as loud, struck at `pan`. A note still held at
  // `lastRow` is released in the copy `delay` rows after the range.
  void Echo(int firstRow, int lastRow, int from, int to, int delay, int percent, int pan);

  std::vector<xm::Pattern> TakePatterns() { return std::move(patterns_); }

 private:
  int channels_;
  std::vector<xm::Pattern> patterns_;
};
