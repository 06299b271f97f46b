// music_test_module.h - tiny modules for the player's tests, with their exact timing.
//
// The XM plays one note per row on channel 0 (a looped saw, a new pitch every row),
// so every row sounds different. At 44.1 kHz, speed 3 and 125 BPM a tick is exactly
// 882 frames and a row 2646, so the position of any sample is known in advance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace music_test {

constexpr int32_t kRate = 44100;
constexpr uint64_t kRowFrames = 3 * 882;

struct Song {
  std::vector<uint8_t> orders = {0, 1};
  uint16_t restart = 1;
  uint16_t patterns = 2;
  uint16_t rows = 4;
};

inline void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

inline void PutText(std::vector<uint8_t>& out, const std::string& text, size_t size) {
  for (size_t i = 0; i < size; ++i) out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

inline std::vector<uint8_t> BuildXm(const Song& song = {}) {
  constexpr int kChannels = 2;
  constexpr int kCellBytes = 5;  // unpacked: note, instrument, volume, effect, parameter
  constexpr uint8_t kMiddleC = 49;
  constexpr int kSampleFrames = 64;
  std::vector<uint8_t> out;
  PutText(out, "Extended Module: ", 17);
  PutText(out, "player test", 20);
  out.push_back(0x1A);
  PutText(out, "test", 20);
  Put16(out, 0x0104);
  Put32(out, 276);
  Put16(out, uint32_t(song.orders.size()));
  Put16(out, song.restart);
  Put16(out, kChannels);
  Put16(out, song.patterns);
  Put16(out, 1);    // instruments
  Put16(out, 1);    // linear frequencies
  Put16(out, 3);    // speed
  Put16(out, 125);  // BPM
  for (size_t i = 0; i < 256; ++i) out.push_back(i < song.orders.size() ? song.orders[i] : 0);
  for (uint16_t pattern = 0; pattern < song.patterns; ++pattern) {
    Put32(out, 9);
    out.push_back(0);
    Put16(out, song.rows);
    Put16(out, uint32_t(song.rows) * kChannels * kCellBytes);
    for (uint16_t row = 0; row < song.rows; ++row) {
      const uint8_t cell[kCellBytes] = {uint8_t(kMiddleC + (pattern * song.rows + row) % 24), 1, 0, 0, 0};
      out.insert(out.end(), cell, cell + kCellBytes);
      out.insert(out.end(), kCellBytes, 0);  // channel 1 stays empty
    }
  }
  Put32(out, 263);
  PutText(out, "saw", 22);
  out.push_back(0);
  Put16(out, 1);
  Put32(out, 40);
  out.insert(out.end(), 96 + 48 + 48 + 2 + 6 + 2 + 4, 0);  // keymap, envelopes, flags, vibrato
  Put16(out, 0);                                          // fadeout
  out.insert(out.end(), 22, 0);
  Put32(out, kSampleFrames);
  Put32(out, 0);
  Put32(out, kSampleFrames);
  out.push_back(48);  // volume
  out.push_back(0);
  out.push_back(1);  // forward loop, 8-bit
  out.push_back(128);
  out.push_back(0);
  out.push_back(0);
  PutText(out, "", 22);
  int8_t previous = 0;
  for (int i = 0; i < kSampleFrames; ++i) {
    const int8_t value = int8_t(i * 4 - 128);
    out.push_back(uint8_t(int8_t(value - previous)));
    previous = value;
  }
  return out;
}

// A four-channel module of the older format, which the music library loads too.
inline std::vector<uint8_t> BuildMod() {
  std::vector<uint8_t> out;
  PutText(out, "not an xm", 20);
  out.insert(out.end(), 31 * 30, 0);
  out.push_back(1);  // song length
  out.push_back(0);
  out.insert(out.end(), 128, 0);
  PutText(out, "M.K.", 4);
  out.insert(out.end(), 64 * 4 * 4, 0);
  return out;
}

struct Position {
  uint32_t order;
  uint32_t row;
};

// Where the song is at sample `frame`, following the restart position at its end.
inline Position PositionOfFrame(const Song& song, uint64_t frame) {
  uint64_t row = frame / kRowFrames;
  const uint64_t firstLoop = song.orders.size() * song.rows;
  if (row >= firstLoop) {
    const uint64_t loopRows = (song.orders.size() - song.restart) * song.rows;
    row = song.restart * song.rows + (row - firstLoop) % loopRows;
  }
  return {uint32_t(row / song.rows), uint32_t(row % song.rows)};
}

}  // namespace music_test
