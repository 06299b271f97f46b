/*
 * Scales each note's volume by its instrument's fader, walking the patterns in playing order and
 * carrying each channel's last instrument forward, so notes written without an instrument number
 * are still scaled.
 */
#include "tools/gendata/music_mix.h"

#include <algorithm>
#include <cmath>

namespace {

// Volume-column values 0x10 to 0x50 set volume 0 to 64; any other value is left alone.
constexpr uint8_t kVolumeLow = 0x10, kVolumeHigh = 0x50;  // volume-column "set volume" range
constexpr int kFullVolume = 64;

}  // namespace

void MixDown(std::vector<xm::Pattern>& patterns, const std::vector<std::pair<uint8_t, double>>& faders) {
  if (patterns.empty()) return;
  std::vector<double> gain(256, 1.0);
  for (const auto& [instrument, level] : faders) gain[instrument] = level;
  auto scaled = [&](int volume, uint8_t instrument) {
    // Volume 40 at fader 0.75 gives 30; volume 60 at 1.15 gives 69, clamped to 64.
    return xm::SetVolume(std::clamp(int(std::lround(volume * gain[instrument])), 0, kFullVolume));
  };
  // The instrument each channel plays, carried from row to row and pattern to pattern.
  std::vector<uint8_t> playing(size_t(patterns[0].channels), 0);
  for (xm::Pattern& p : patterns) {
    for (int row = 0; row < p.rows; ++row) {
      for (int channel = 0; channel < p.channels; ++channel) {
        xm::Cell& c = p.at(row, channel);
        if (c.instrument) playing[size_t(channel)] = c.instrument;
        const uint8_t instrument = playing[size_t(channel)];
        // Unlisted instruments, and channels with no instrument yet, keep gain 1.0 and are
        // skipped.
        if (gain[instrument] == 1.0) continue;
        if (c.volume >= kVolumeLow && c.volume <= kVolumeHigh) {
          c.volume = scaled(c.volume - kVolumeLow, instrument);
        } else if (c.volume == 0 && c.instrument && c.note && c.note != xm::kKeyOff) {
          c.volume = scaled(kFullVolume, instrument);
        }
      }
    }
  }
}
