/*
 * Turns a Module into the bytes of an extended module file. CheckModule rejects anything the
 * format cannot hold before any byte is written. Encode then writes the header with its order
 * table, every pattern, and every instrument followed by its sample headers and delta-coded sample
 * data. ByteWriter appends little-endian integers to one shared vector, and WritePattern patches a
 * size it only knows after packing. TuningForRate converts a playback rate into the relative note
 * and finetune a Sample stores.
 */
#include "tools/gendata/xm_writer.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace xm {
namespace {

constexpr int kMaxChannels = 32;
constexpr int kMaxOrders = 256;
constexpr int kMaxPatterns = 256;
constexpr int kMaxRows = 256;
constexpr int kMaxInstruments = 128;
constexpr int kMaxSamplesPerInstrument = 16;
constexpr int kMaxEnvelopePoints = 12;
// Notes 1 to 96 and key off (97) are the only non-empty note bytes, so kKeyOff is the highest
// value a cell may hold.
constexpr uint8_t kLastNote = kKeyOff;

// Header sizes count from the size field itself, as the format defines them.
constexpr uint32_t kModuleHeaderSize = 276;  // 20 bytes of counts + 256 orders
// Size field, packing type, row count and packed size: 4 + 1 + 2 + 2.
constexpr uint32_t kPatternHeaderSize = 9;
// Without samples the header is only size, name, type and sample count (4 + 22 + 1 + 2); with
// samples it runs on through the 22 reserved bytes WriteInstrument pads with.
constexpr uint32_t kInstrumentHeaderSize = 263;  // with samples; 29 without
constexpr uint32_t kInstrumentHeaderSizeEmpty = 29;
// Three 4-byte lengths, six single bytes and a 22-byte name.
constexpr uint32_t kSampleHeaderSize = 40;

// Packed cells start with a byte whose top bit is set and whose low bits say which
// of the five fields follow; an unpacked cell is its five bytes.
constexpr uint8_t kPacked = 0x80;
constexpr uint8_t kHasNote = 0x01;
constexpr uint8_t kHasInstrument = 0x02;
constexpr uint8_t kHasVolume = 0x04;
constexpr uint8_t kHasEffect = 0x08;
constexpr uint8_t kHasParam = 0x10;

// Envelope flag bits; kSample16Bit instead sits beside the loop type in a sample's type byte.
constexpr uint8_t kEnvelopeOn = 0x01;
constexpr uint8_t kEnvelopeSustain = 0x02;
constexpr uint8_t kEnvelopeLoop = 0x04;
constexpr uint8_t kSample16Bit = 0x10;

// Appends to a caller-owned vector, least significant byte first; it holds only a reference, so
// the vector must outlive it.
class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  // Space padded like the trackers do; longer text is cut.
  void Text(const std::string& s, size_t width, char pad = ' ') {
    for (size_t i = 0; i < width; ++i) U8(uint8_t(i < s.size() ? s[i] : pad));
  }
  void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
  size_t size() const { return out_.size(); }
  // Overwrites two bytes already written, for a size known only afterwards; `at` must leave room
  // for both.
  void PatchU16(size_t at, uint16_t v) {
    out_[at] = uint8_t(v);
    out_[at + 1] = uint8_t(v >> 8);
  }

 private:
  std::vector<uint8_t>& out_;
};

// Every broken rule throws std::invalid_argument with an "xm: " message, so Encode never returns a
// partial file.
void Require(bool ok, const std::string& what) {
  if (!ok) throw std::invalid_argument("xm: " + what);
}

void CheckModule(const Module& m) {
  Require(m.channels >= 1 && m.channels <= kMaxChannels, "channel count must be 1-32");
  Require(!m.orders.empty() && m.orders.size() <= kMaxOrders, "order list must hold 1-256 entries");
  Require(!m.patterns.empty() && m.patterns.size() <= kMaxPatterns, "pattern count must be 1-256");
  Require(m.instruments.size() <= kMaxInstruments, "at most 128 instruments");
  Require(m.speed >= 1 && m.speed <= 31, "speed must be 1-31");
  Require(m.bpm >= 32 && m.bpm <= 255, "bpm must be 32-255");
  // restartPosition indexes the order list, not the patterns.
  Require(m.restartPosition < m.orders.size(), "restart position outside the order list");
  for (uint8_t order : m.orders) Require(order < m.patterns.size(), "order names a missing pattern");
  for (const Pattern& p : m.patterns) {
    Require(p.rows >= 1 && p.rows <= kMaxRows, "pattern rows must be 1-256");
    Require(p.channels == m.channels, "pattern width differs from the channel count");
    // The Pattern constructor sizes cells to rows × channels, but the fields are public, so the
    // product is checked again here.
    Require(p.cells.size() == size_t(p.rows) * p.channels, "pattern cell count mismatch");
    for (const Cell& c : p.cells) {
      Require(c.note <= kLastNote, "note out of range");
      // Instruments are 1-based with 0 meaning none, so a value equal to the count names the last
      // instrument and is allowed.
      Require(c.instrument <= m.instruments.size(), "cell names a missing instrument");
    }
  }
  for (const Instrument& ins : m.instruments) {
    Require(ins.samples.size() <= kMaxSamplesPerInstrument, "at most 16 samples per instrument");
    // An instrument without samples writes no keymap, so any keymap it has passes.
    for (uint8_t key : ins.keymap) Require(ins.samples.empty() || key < ins.samples.size(), "keymap names a missing sample");
    for (const Envelope* env : {&ins.volumeEnvelope, &ins.panningEnvelope}) {
      const int n = int(env->points.size());
      Require(n <= kMaxEnvelopePoints, "at most 12 envelope points");
      for (int i = 1; i < n; ++i) Require(env->points[i].tick > env->points[i - 1].tick, "envelope ticks must increase");
      for (const Envelope::Point& point : env->points) Require(point.value <= 64, "envelope values must be 0-64");
      // -1 marks an unused sustain or loop point, and every upper bound here lets it through.
      Require(env->sustain < n && env->loopStart < n && env->loopEnd < n, "envelope point index out of range");
      // Loop ends must both be set or both be -1; when both are -1 the start <= end test holds
      // trivially.
      Require((env->loopStart < 0) == (env->loopEnd < 0) && env->loopStart <= env->loopEnd, "envelope loop needs start <= end");
    }
    for (const Sample& s : ins.samples) {
      // Counts frames in the buffer WriteSampleHeader will use: data16 whenever it holds any
      // values.
      const size_t frames = s.data16.empty() ? s.data8.size() : s.data16.size();
      Require(s.volume <= 64, "sample volume must be 0-64");
      // The sum is formed in 64 bits so a huge loopStart plus loopLength cannot wrap past the
      // check.
      Require(s.loop == Loop::kNone || (s.loopLength > 0 && uint64_t(s.loopStart) + s.loopLength <= frames),
              "sample loop must lie inside its sample");
    }
  }
}

// The order table is always 256 bytes, with unused slots zero, which is what kModuleHeaderSize
// counts on.
void WriteHeader(ByteWriter& w, const Module& m) {
  w.Text("Extended Module: ", 17);
  w.Text(m.name, 20);
  w.U8(0x1A);
  w.Text("gendata", 20);
  w.U16(0x0104);
  w.U32(kModuleHeaderSize);
  w.U16(uint16_t(m.orders.size()));
  w.U16(m.restartPosition);
  w.U16(uint16_t(m.channels));
  w.U16(uint16_t(m.patterns.size()));
  w.U16(uint16_t(m.instruments.size()));
  w.U16(m.linearFrequencies ? 1 : 0);
  w.U16(m.speed);
  w.U16(m.bpm);
  for (int i = 0; i < kMaxOrders; ++i) w.U8(i < int(m.orders.size()) ? m.orders[i] : 0);
}

// Example: a cell with only note 49 and instrument 1 becomes 0x83, 49, 1; an empty cell is the
// single byte 0x80; a cell with all five fields is its five bare bytes.
void WriteCell(ByteWriter& w, const Cell& c) {
  uint8_t mask = 0;
  if (c.note) mask |= kHasNote;
  if (c.instrument) mask |= kHasInstrument;
  if (c.volume) mask |= kHasVolume;
  if (c.effect) mask |= kHasEffect;
  if (c.param) mask |= kHasParam;
  // All five fields present: the plain form is one byte shorter.
  const bool full = mask == (kHasNote | kHasInstrument | kHasVolume | kHasEffect | kHasParam);
  // The flag byte is left out only for full cells; a reader tells them apart because a note byte
  // never has the top bit set.
  if (!full) w.U8(kPacked | mask);
  if (full || c.note) w.U8(c.note);
  if (full || c.instrument) w.U8(c.instrument);
  if (full || c.volume) w.U8(c.volume);
  if (full || c.effect) w.U8(c.effect);
  if (full || c.param) w.U8(c.param);
}

void WritePattern(ByteWriter& w, const Pattern& p) {
  w.U32(kPatternHeaderSize);
  w.U8(0);  // packing type, always 0
  w.U16(uint16_t(p.rows));
  // The packed size is unknown until the cells are written, so a zero goes in first and is patched
  // below.
  const size_t sizeAt = w.size();
  w.U16(0);
  const size_t start = w.size();
  for (const Cell& c : p.cells) WriteCell(w, c);
  const size_t packed = w.size() - start;
  Require(packed <= 0xFFFF, "pattern too large to pack");
  w.PatchU16(sizeAt, uint16_t(packed));
}

// All 12 point slots are always written, zero past the used points, since the header has fixed
// room for them.
void WriteEnvelopePoints(ByteWriter& w, const Envelope& env) {
  for (int i = 0; i < kMaxEnvelopePoints; ++i) {
    const bool used = i < int(env.points.size());
    w.U16(used ? env.points[i].tick : 0);
    w.U16(used ? env.points[i].value : 0);
  }
}

// An empty point list turns the envelope off, whatever its sustain and loop indices say.
uint8_t EnvelopeFlags(const Envelope& env) {
  if (env.points.empty()) return 0;
  uint8_t flags = kEnvelopeOn;
  if (env.sustain >= 0) flags |= kEnvelopeSustain;
  if (env.loopStart >= 0) flags |= kEnvelopeLoop;
  return flags;
}

// Unused indices (-1) are stored as 0; the flags from EnvelopeFlags mark them as off.
uint8_t PointIndex(int index) { return uint8_t(index < 0 ? 0 : index); }

// Example: a forward-looped 16-bit sample of 1000 frames with loopStart 100 and loopLength 400
// writes 2000, 200 and 800.
void WriteSampleHeader(ByteWriter& w, const Sample& s) {
  const bool wide = !s.data16.empty();
  const uint32_t bytesPerFrame = wide ? 2 : 1;
  const uint32_t frames = uint32_t(wide ? s.data16.size() : s.data8.size());
  const bool looped = s.loop != Loop::kNone;
  w.U32(frames * bytesPerFrame);  // lengths and loop points are in bytes
  w.U32(looped ? s.loopStart * bytesPerFrame : 0);
  w.U32(looped ? s.loopLength * bytesPerFrame : 0);
  w.U8(s.volume);
  w.U8(uint8_t(s.finetune));
  w.U8(uint8_t(uint8_t(s.loop) | (wide ? kSample16Bit : 0)));
  w.U8(s.panning);
  w.U8(uint8_t(s.relativeNote));
  w.U8(0);  // reserved
  w.Text(s.name, 22);
}

// Each value is stored as its difference from the previous one, wrapping.
void WriteSampleData(ByteWriter& w, const Sample& s) {
  if (!s.data16.empty()) {
    int16_t previous = 0;
    for (int16_t v : s.data16) {
      w.U16(uint16_t(uint16_t(v) - uint16_t(previous)));
      previous = v;
    }
    return;
  }
  int8_t previous = 0;
  for (int8_t v : s.data8) {
    // Unsigned subtraction wraps: values 10, 12, 5 are stored as 10, 2, 249, the last being -7 in
    // a byte.
    w.U8(uint8_t(uint8_t(v) - uint8_t(previous)));
    previous = v;
  }
}

// Headers for all samples come before any sample data, so the two loops at the end cannot be
// merged.
void WriteInstrument(ByteWriter& w, const Instrument& ins) {
  const bool hasSamples = !ins.samples.empty();
  w.U32(hasSamples ? kInstrumentHeaderSize : kInstrumentHeaderSizeEmpty);
  w.Text(ins.name, 22);
  w.U8(0);  // type, always 0
  w.U16(uint16_t(ins.samples.size()));
  // A sampleless instrument ends after its 29-byte header; nothing below is written for it.
  if (!hasSamples) return;
  w.U32(kSampleHeaderSize);
  for (uint8_t key : ins.keymap) w.U8(key);
  WriteEnvelopePoints(w, ins.volumeEnvelope);
  WriteEnvelopePoints(w, ins.panningEnvelope);
  w.U8(uint8_t(ins.volumeEnvelope.points.size()));
  w.U8(uint8_t(ins.panningEnvelope.points.size()));
  // Sustain, loop start and loop end of the volume envelope first, then the panning envelope.
  for (const Envelope* env : {&ins.volumeEnvelope, &ins.panningEnvelope}) {
    w.U8(PointIndex(env->sustain));
    w.U8(PointIndex(env->loopStart));
    w.U8(PointIndex(env->loopEnd));
  }
  w.U8(EnvelopeFlags(ins.volumeEnvelope));
  w.U8(EnvelopeFlags(ins.panningEnvelope));
  w.U8(ins.vibratoType);
  w.U8(ins.vibratoSweep);
  w.U8(ins.vibratoDepth);
  w.U8(ins.vibratoRate);
  w.U16(ins.fadeout);
  w.Zeros(22);  // reserved, up to the 263-byte header
  for (const Sample& s : ins.samples) WriteSampleHeader(w, s);
  for (const Sample& s : ins.samples) WriteSampleData(w, s);
}

}  // namespace

// Checks first, so an invalid module throws before any bytes exist. Patterns then go out in vector
// order, which is how orders refer to them, and instruments follow, numbered from 1 in vector
// order.
std::vector<uint8_t> Encode(const Module& module) {
  CheckModule(module);
  std::vector<uint8_t> bytes;
  ByteWriter w(bytes);
  WriteHeader(w, module);
  for (const Pattern& p : module.patterns) WritePattern(w, p);
  for (const Instrument& ins : module.instruments) WriteInstrument(w, ins);
  return bytes;
}

void WriteFile(const Module& module, const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = Encode(module);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  // Checked after close, so a failed open, write or flush all end here.
  if (!out) throw std::runtime_error("xm: cannot write " + path.string());
}

// Works in 1/128 semitone steps above C-4's 8363 Hz: a rate of 16726 Hz is one octave up, a total
// of 1536, giving note 12 and finetune 0.
Tuning TuningForRate(double rate) {
  constexpr double kC4Rate = 8363.0;
  const double semitones = 12.0 * std::log2(rate / kC4Rate);
  long total = std::lround(semitones * 128.0);  // in 1/128 semitone
  // Floor division for negative totals: -130 gives note -2 and fine 126, which the step below
  // turns into note -1, fine -2.
  long note = total >= 0 ? total / 128 : -((-total + 127) / 128);
  // Fine is now 0..127; a total of 200 gives note 1, fine 72, which the step below stores as note
  // 2, fine -56.
  long fine = total - note * 128;
  if (fine > 63) {  // finetune is signed: take the next note and tune down
    ++note;
    fine -= 128;
  }
  return {int8_t(note), int8_t(fine)};
}

}  // namespace xm
