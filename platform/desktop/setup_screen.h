// setup_screen.h - the music player's set-up screen on the terminal, and the choice
// it remembers between runs ($XDG_CONFIG_HOME/glion_show/audio.conf).
//
//   AudioChoice choice = LoadAudioChoice(AudioChoicePath()).value_or(AudioChoiceFrom(setup));
//   if (!RunSetupScreen(deviceNames, choice, STDIN_FILENO, STDOUT_FILENO)) return false;  // Esc
//   SaveAudioChoice(choice, AudioChoicePath());  ApplyAudioChoice(choice, setup);
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/music_player.h"

struct AudioChoice {
  std::string device;  // empty: the system's default output
  int32_t mixingRate = 44100;
  int32_t stereo = 1;
  int32_t sixteenBit = 1;
  int32_t interpolation = 1;
  bool operator==(const AudioChoice&) const = default;
};

AudioChoice AudioChoiceFrom(const MusicSetup& setup);
void ApplyAudioChoice(const AudioChoice& choice, MusicSetup& setup);

std::filesystem::path AudioChoicePath();  // empty when there is no home either
std::optional<AudioChoice> LoadAudioChoice(const std::filesystem::path& path);
bool SaveAudioChoice(const AudioChoice& choice, const std::filesystem::path& path);

// Runs the screen on terminal `in` (raw mode while it lasts, restored on every way
// out) and writes to `out`. Arrow keys pick a line and change its value; true on
// Enter, false on Esc, Ctrl-C or end of input.
bool RunSetupScreen(const std::vector<std::string>& devices, AudioChoice& choice, int in, int out);
