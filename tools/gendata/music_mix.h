// music_mix.h - the mixing desk: one fader per instrument, applied to the score.
//
// The phrases are written with the volumes a player would give each note; the
// desk then scales every volume an instrument receives, so the balance between
// instruments is set in one place.
//
//   MixDown(patterns, {{kBass, 0.75}, {kSnare, 1.15}});
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tools/gendata/xm_writer.h"

// `patterns` in playing order. Notes struck without a volume get the sample's
// full volume scaled; results are clamped to 64.
void MixDown(std::vector<xm::Pattern>& patterns, const std::vector<std::pair<uint8_t, double>>& faders);
