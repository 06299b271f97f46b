// music_audio_device.h - the real-time player's sound output (inside the player only).
//
// Opens the system's audio device for the record's rate, channels and sample size and
// returns an initialised player that plays through it, or nullptr with the reason.
// A start position other than 0 is where the music begins, as with the offline player.
// The audio subsystem must be initialised by the caller.
//
//   std::string why;
//   auto player = OpenAudioDeviceMusicPlayer(setup, "", why);  // "" = default device
#pragma once

#include <memory>
#include <string>

#include "platform/music_player.h"

std::unique_ptr<MusicPlayer> OpenAudioDeviceMusicPlayer(const MusicSetup& setup, const std::string& device,
                                                        std::string& error, uint32_t startPosition = 0);
