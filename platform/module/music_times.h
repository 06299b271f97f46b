// music_times.h - when a module reaches a position, without playing it.
//
// For checking a requested range of the show before rendering it and for reporting
// progress through it. Times come from the music library's own song map.
//
//   MusicTimes times;
//   if (times.Load("data\\module.xm")) seconds = times.SecondsAt(44, 1);  // nothing: no such place
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

class ModuleRenderer;

class MusicTimes {
 public:
  MusicTimes();
  ~MusicTimes();
  MusicTimes(const MusicTimes&) = delete;
  MusicTimes& operator=(const MusicTimes&) = delete;

  // False when the file is missing or no XM module.
  bool Load(std::string_view name);
  // Seconds from the song's start to the first time (order, row) plays; nothing when
  // the order list has no such entry or its pattern no such row.
  std::optional<double> SecondsAt(uint32_t order, uint32_t row);
  // One pass through the song.
  double DurationSeconds() const;

 private:
  std::unique_ptr<ModuleRenderer> module_;
};
