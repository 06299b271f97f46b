/*
 * Turns short phrase texts into cells of a song held as one strip of 64-row patterns, one per
 * order. NoteByName and ChordByName parse pitch names. Melody, Rhythm and Bass walk their tokens,
 * advance the row by step after each, and return the row after the phrase, so calls can be
 * chained. Cells are reached through At, which returns null for rows or channels outside the
 * score, so those writes are dropped; Put merges into a cell instead of overwriting it. Echo reads
 * one channel back and writes a delayed, quieter copy onto another, and malformed text throws
 * std::invalid_argument.
 */
#include "tools/gendata/music_score.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// Splits on blanks; empty pieces are skipped.
template <typename Visit>
void ForEachToken(std::string_view text, Visit visit) {
  // Only the space character separates, so tabs or newlines stay inside a token; e.g. "  E5  - "
  // visits "E5" and then "-".
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    size_t end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    // Trailing blanks leave end equal to at, so nothing is visited for them.
    if (end > at) visit(text.substr(at, end - at));
    at = end;
  }
}

// Marked noreturn so callers such as DegreeSemitones may end without a return after calling it.
[[noreturn]] void ScoreMistake(const std::string& what) { throw std::invalid_argument("music score: " + what); }

// Clamps before encoding, so phrase volumes above 64 play at 64 and negative ones at 0.
uint8_t Volume(int volume) { return xm::SetVolume(std::clamp(volume, 0, 64)); }

int DegreeSemitones(std::string_view degree) {
  static constexpr struct {
    std::string_view name;
    int semitones;
  } kDegrees[] = {{"1", 0},   {"b2", 1},  {"2", 2},   {"b3", 3},  {"3", 4},   {"4", 5},   {"b5", 6},
                  {"5", 7},   {"b6", 8},  {"6", 9},   {"b7", 10}, {"7", 11},  {"8", 12},  {"9", 14},
                  {"b10", 15}, {"10", 16}, {"11", 17}, {"12", 19}, {"-8", -12}, {"-5", -5}, {"-4", -7}};
  // Linear search of the fixed table; a degree not listed, such as "b9", throws.
  for (const auto& d : kDegrees)
    if (d.name == degree) return d.semitones;
  ScoreMistake("unknown degree '" + std::string(degree) + "'");
}

}  // namespace

uint8_t NoteByName(std::string_view name) {
  // Semitones above C for the letters A to G, indexed by letter minus 'A'.
  static constexpr int kLetterSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') ScoreMistake("bad note '" + std::string(name) + "'");
  int semitone = kLetterSemitone[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#') ++semitone, ++at;
  else if (name[at] == 'b') --semitone, ++at;
  // The octave must be a single digit 0 to 7 and the last character, so "C10" and "C#" both throw.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '7') ScoreMistake("bad note '" + std::string(name) + "'");
  // Twelve per octave plus one, so "C0" is 1 and "A4" is 1 + 48 + 9 = 58; "B7" gives the top value
  // 96.
  const int value = 1 + (name[at] - '0') * 12 + semitone;
  // A flat on C0 or a sharp on B7 falls outside 1..96; "Cb0" gives 0 and throws.
  if (value < 1 || value > 96) ScoreMistake("note out of range '" + std::string(name) + "'");
  return uint8_t(value);
}

Chord ChordByName(std::string_view text) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) ScoreMistake("chord without bass '" + std::string(text) + "'");
  Chord chord{{}, 0};
  ForEachToken(text.substr(0, slash), [&](std::string_view t) { chord.notes.push_back(NoteByName(t)); });
  // Each token after the slash overwrites root, so the last one wins; with none, root stays 0,
  // which the check below catches because NoteByName never returns 0.
  ForEachToken(text.substr(slash + 1), [&](std::string_view t) { chord.root = NoteByName(t); });
  if (chord.notes.empty() || chord.root == 0) ScoreMistake("incomplete chord '" + std::string(text) + "'");
  return chord;
}

// With accent 64, 'X' gives 64, 'x' 48, 'o' 32 and 'g' 16; any other character gives 0, which
// Rhythm treats as a rest.
int RhythmVolume(char symbol, int accent) {
  switch (symbol) {
    case 'X': return accent;
    case 'x': return accent * 3 / 4;
    case 'o': return accent / 2;
    case 'g': return accent / 4;
    default: return 0;
  }
}

Score::Score(int channels, int orders) : channels_(channels) {
  // Each order gets its own empty 64-row pattern, so TotalRows is orders times 64.
  patterns_.assign(size_t(orders), xm::Pattern(kRowsPerPattern, channels));
}

xm::Cell* Score::At(int row, int channel) {
  if (row < 0 || row >= TotalRows() || channel < 0 || channel >= channels_) return nullptr;
  // Row 70 lands in pattern 1 at row 6.
  return &patterns_[size_t(row / kRowsPerPattern)].at(row % kRowsPerPattern, channel);
}

void Score::Put(int row, int channel, const xm::Cell& cell) {
  xm::Cell* c = At(row, channel);
  if (!c) return;
  // Zero fields mean "leave as is", so a key-off replaces only the note and a glide with
  // instrument 0 keeps the instrument already in the cell.
  if (cell.note) c->note = cell.note;
  if (cell.instrument) c->instrument = cell.instrument;
  if (cell.volume) c->volume = cell.volume;
  // Effect and param are written as a pair whenever either is set, so a zero param can still
  // overwrite an old one.
  if (cell.effect || cell.param) {
    c->effect = cell.effect;
    c->param = cell.param;
  }
}

void Score::Effect(int row, int channel, uint8_t effect, uint8_t param) {
  if (xm::Cell* c = At(row, channel)) {
    c->effect = effect;
    c->param = param;
  }
}

void Score::EffectWhereFree(int row, int channel, uint8_t effect, uint8_t param) {
  // A cell counts as free only when both its effect and its param are zero.
  if (xm::Cell* c = At(row, channel); c && !c->effect && !c->param) {
    c->effect = effect;
    c->param = param;
  }
}

int Score::Melody(int row, int channel, int step, std::string_view tokens, uint8_t instrument, int volume,
                  int transpose, int pan, uint8_t glideSpeed) {
  ForEachToken(tokens, [&](std::string_view t) {
    if (t == ".") {
      Put(row, channel, {xm::kKeyOff});
    } else if (t != "-") {
      // A leading '~' marks a glide, and a ':' suffix overrides the phrase volume; e.g. "~G5:20"
      // glides to G5 at volume 20.
      const bool glide = t[0] == '~';
      if (glide) t.remove_prefix(1);
      int noteVolume = volume;
      if (const size_t colon = t.find(':'); colon != std::string_view::npos) {
        // std::stoi throws std::invalid_argument for a suffix that is not a number.
        noteVolume = std::stoi(std::string(t.substr(colon + 1)));
        t = t.substr(0, colon);
      }
      const uint8_t note = uint8_t(NoteByName(t) + transpose);
      if (glide) {
        // Glides carry no instrument, so Put keeps the sounding one, and they use tone portamento
        // at glideSpeed in place of panning.
        Put(row, channel, {note, 0, Volume(noteVolume), xm::kTonePorta, glideSpeed});
      } else {
        xm::Cell cell{note, instrument, Volume(noteVolume)};
        if (pan >= 0) cell.effect = xm::kSetPanning, cell.param = uint8_t(pan);
        Put(row, channel, cell);
      }
    }
    // Holds ("-") and releases advance by step just like notes.
    row += step;
  });
  return row;
}

int Score::Rhythm(int row, int channel, int step, std::string_view hits, uint8_t instrument, uint8_t note,
                  int accent, int pan) {
  for (char symbol : hits) {
    // Blanks are skipped without advancing, so they only group the text visually; every other
    // character takes one step.
    if (symbol == ' ') continue;
    if (const int volume = RhythmVolume(symbol, accent); volume > 0) {
      xm::Cell cell{note, instrument, Volume(volume)};
      if (pan >= 0) cell.effect = xm::kSetPanning, cell.param = uint8_t(pan);
      Put(row, channel, cell);
    }
    row += step;
  }
  return row;
}

int Score::Bass(int row, int channel, int step, std::string_view degrees, const Chord& chord, uint8_t instrument,
                int volume) {
  ForEachToken(degrees, [&](std::string_view t) {
    if (t == ".") {
      Put(row, channel, {xm::kKeyOff});
    } else if (t != "-") {
      // E.g. root A1 (22) with "b7" gives 32, and "-8" sounds an octave below the root.
      Put(row, channel, {uint8_t(chord.root + DegreeSemitones(t)), instrument, Volume(volume)});
    }
    row += step;
  });
  return row;
}

void Score::Strike(int row, int firstChannel, int channelCount, const Chord& chord, uint8_t instrument, int volume,
                   const std::vector<int>& pans) {
  // Stops at the smaller of channelCount and the chord's note count; a note with no entry in pans
  // gets no panning effect.
  for (int i = 0; i < channelCount && i < int(chord.notes.size()); ++i) {
    xm::Cell cell{chord.notes[size_t(i)], instrument, Volume(volume)};
    if (i < int(pans.size())) cell.effect = xm::kSetPanning, cell.param = uint8_t(pans[size_t(i)]);
    Put(row, firstChannel + i, cell);
  }
}

void Score::Echo(int firstRow, int lastRow, int from, int to, int delay, int percent, int pan) {
  // Walk backwards so an echo written into the source range is never echoed again.
  for (int row = lastRow; row >= firstRow; --row) {
    const xm::Cell* source = At(row, from);
    // Empty cells, and cells holding only an instrument or a volume, are not copied.
    if (!source || (!source->note && !source->effect && !source->param)) continue;
    xm::Cell copy = *source;
    if (copy.note && copy.note != xm::kKeyOff && copy.instrument) {
      // Volume column values 0x10 to 0x50 are read as set-volume 0..64, and anything else counts
      // as 64; e.g. 0x40 is 48, which at 50 percent becomes 24.
      const int volume = copy.volume >= 0x10 && copy.volume <= 0x50 ? copy.volume - 0x10 : 64;
      copy.volume = Volume(volume * percent / 100);
      // The echo's pan replaces the source's panning or fills an empty effect column; any other
      // effect is kept.
      if (copy.effect == xm::kSetPanning || (!copy.effect && !copy.param))
        copy.effect = xm::kSetPanning, copy.param = uint8_t(pan);
    } else if (copy.effect == xm::kSetPanning) {
      // A panning effect without a struck note is dropped, so the echo channel keeps its own pan.
      copy.effect = copy.param = 0;
    } else if (copy.volume >= 0x10 && copy.volume <= 0x50) {
      // Glides and other cells without an instrument keep their volume column, scaled when it
      // holds a set-volume.
      copy.volume = Volume((copy.volume - 0x10) * percent / 100);
    }
    // Put merges the copy into what is already on the target channel, and rows past the song's end
    // are dropped.
    Put(row + delay, to, copy);
  }
  // A note still held where the range ends is released there in the copy too, so
  // the echo stops with its phrase instead of ringing on.
  for (int row = lastRow; row >= firstRow; --row) {
    const xm::Cell* source = At(row, from);
    if (!source || !source->note) continue;
    // Only the last row in the range that holds any note is checked. A key-off there adds nothing,
    // and a note already in the target cell is left alone.
    xm::Cell* end = At(lastRow + 1 + delay, to);
    if (source->note != xm::kKeyOff && end && !end->note) end->note = xm::kKeyOff;
    break;
  }
}
