// Sound through an SDL audio device. The show's thread renders into a queue as long
// as the buffer-length setting (the idle routine tops it up); the device's callback
// only copies from it, so its own buffer, and the latency, stay small. Position and
// clock are those of the sample now audible: consumed by the device minus what its
// buffer still holds, moved on between two callbacks by the monotonic clock (the
// callbacks come every 512 frames, 11.6 ms, too coarse for a 60 Hz loop), never
// back and never past what the device has taken. A later start position is reached
// before the device starts, by rendering the music up to it and dropping it. Stopping
// fades the sound out over a few milliseconds instead of cutting it mid-wave.
#include "platform/desktop/music_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <vector>

#include "base/rounding_mode.h"
#include "platform/module/stream_music_player.h"

namespace {

constexpr Uint16 kDeviceFrames = 512;  // 11.6 ms at 44.1 kHz
constexpr int kUnsignedBias = 128;     // 8-bit output is unsigned around 128
constexpr int kFadeMilliseconds = 5;
constexpr int kMillisecondsPerSecond = 1000;
// How long Stop waits for the device to play the fade: a device that stopped asking
// for sound never will.
constexpr Uint32 kFadeWaitMilliseconds = 100;
constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

int64_t MonotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class AudioDeviceMusicPlayer final : public StreamMusicPlayer<MusicPlayer> {
 public:
  explicit AudioDeviceMusicPlayer(uint32_t startPosition) : StreamMusicPlayer(startPosition) {}
  ~AudioDeviceMusicPlayer() override { Close(); }

  bool Init(const MusicSetup& setup) override {
    setup_ = setup;
    return device_ != 0;
  }

  bool Open(const MusicSetup& setup, const std::string& name, std::string& error) {
    setup_ = setup;
    const int32_t rate = setup.mixingRate > 0 ? setup.mixingRate : MusicSetup{}.mixingRate;
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = setup.sixteenBit ? AUDIO_S16SYS : AUDIO_U8;
    want.channels = setup.stereo ? 2 : 1;
    want.samples = kDeviceFrames;
    want.callback = &AudioDeviceMusicPlayer::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts for the hardware, the queue stays in our format.
    device_ = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &want, &have, 0);
    if (device_ == 0) {
      error = SDL_GetError();
      return false;
    }
    channels_ = want.channels;
    eightBit_ = !setup.sixteenBit;
    silence_ = have.silence;
    deviceFrames_ = have.samples;
    capacityFrames_ = std::max(FramesOf(setup.bufferLength, rate), 2 * uint64_t(deviceFrames_));
    queue_.assign(capacityFrames_ * channels_, 0);
    minimumChunkFrames_ = std::max(FramesOf(setup.minimumChunk, rate), MusicStream::kStreamStep);
    rate_ = have.freq > 0 ? have.freq : rate;
    fadeFrames_ = std::max<uint64_t>(1, uint64_t(rate_) * kFadeMilliseconds / kMillisecondsPerSecond);
    return true;
  }

  bool Prepare(MusicModule& module, std::chrono::nanoseconds budget) override {
    if (!device_ || !module.IsLoaded()) return true;
    return PreparedStream(module).SkipWithin(startPosition_, budget) != MusicStream::Skip::kGoing;
  }

  bool Start(MusicModule& module) override {
    if (!device_ || !module.IsLoaded()) return false;
    MusicStream& stream = StartingStream(module);
    if (!stream.SkipTo(startPosition_)) return false;
    firstSample_ = stream.rendered();
    TopUp();
    fadeLeft_ = fadeFrames_;
    idleRoutine_ = [this] { TopUp(); };
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Stop() override {
    if (!device_) return;
    fading_.store(true, std::memory_order_release);
    const Uint32 began = SDL_GetTicks();
    while (!silent_.load(std::memory_order_acquire) && SDL_GetTicks() - began < kFadeWaitMilliseconds) SDL_Delay(1);
    SDL_CloseAudioDevice(device_);  // waits for a running callback; the clock stops here
    device_ = 0;
    idleRoutine_ = nullptr;
  }

  void Close() override { Stop(); }

 private:
  // firstSample_ is the stream's sample of the queue's first frame.
  uint64_t AudibleSample() override { return firstSample_ + Audible(); }

  // Fills the free part of the queue once at least a minimum chunk is free. The frame
  // counts only grow; the queue index is count mod capacity.
  void TopUp() {
    if (!stream_) return;
    const uint64_t consumed = consumed_.load(std::memory_order_acquire);
    uint64_t free = capacityFrames_ - (written_ - consumed);
    if (free < minimumChunkFrames_) return;
    while (free > 0) {
      const uint64_t at = written_ % capacityFrames_;
      const uint64_t frames = std::min(free, capacityFrames_ - at);
      stream_->Render(queue_.data() + at * channels_, frames);
      free -= frames;
      written_ += frames;
      published_.store(written_, std::memory_order_release);
    }
  }

  // The sample now leaving the speaker: the device still holds one buffer of what it
  // took from the queue at its last callback, and has played on since for as long as
  // the monotonic clock says, but not beyond what it took. Never goes back, even if
  // the device reports oddly.
  uint64_t Audible() {
    uint64_t consumed = 0;
    int64_t at = 0;
    // The callback may store a new pair between the two loads: read until both agree.
    for (int64_t before = -1; before != at;) {
      before = callbackAt_.load(std::memory_order_acquire);
      consumed = consumed_.load(std::memory_order_acquire);
      at = callbackAt_.load(std::memory_order_acquire);
    }
    uint64_t heard = consumed > deviceFrames_ ? consumed - deviceFrames_ : 0;
    const int64_t since = MonotonicNanoseconds() - at;
    if (at != 0 && since > 0) {
      const uint64_t played = uint64_t(since) * uint64_t(rate_) / uint64_t(kNanosecondsPerSecond);
      heard = std::min(heard + played, consumed);
    }
    audible_ = std::max(audible_, heard);
    return audible_;
  }

  static void SDLCALL Callback(void* self, Uint8* out, int bytes) {
    static_cast<AudioDeviceMusicPlayer*>(self)->Fill(out, bytes);
  }

  // Runs on SDL's audio thread. An empty queue plays silence without counting it.
  void Fill(Uint8* out, int bytes) {
    DefaultRoundingScope rounding;
    const size_t bytesPerFrame = size_t(channels_) * (eightBit_ ? 1 : 2);
    const uint64_t wanted = uint64_t(bytes) / bytesPerFrame;
    const uint64_t consumed = consumed_.load(std::memory_order_relaxed);
    const uint64_t available = published_.load(std::memory_order_acquire) - consumed;
    uint64_t frames = std::min(wanted, available);
    uint64_t from = consumed % capacityFrames_;
    Uint8* to = out;
    for (uint64_t left = frames; left > 0;) {
      const uint64_t run = std::min(left, capacityFrames_ - from);
      const int16_t* source = queue_.data() + from * channels_;
      const size_t count = size_t(run) * channels_;
      if (eightBit_) {
        for (size_t i = 0; i < count; ++i) to[i] = Uint8((source[i] >> 8) + kUnsignedBias);
      } else {
        std::memcpy(to, source, count * sizeof(int16_t));
      }
      to += run * bytesPerFrame;
      left -= run;
      from = (from + run) % capacityFrames_;
    }
    std::memset(to, silence_, size_t(out + bytes - to));
    if (fading_.load(std::memory_order_acquire)) Fade(out, wanted);
    consumed_.store(consumed + frames, std::memory_order_release);
    callbackAt_.store(MonotonicNanoseconds(), std::memory_order_release);
  }

  // Ramps the gain down linearly over fadeFrames_ from where the last call left it,
  // and silences everything after; runs on the audio thread.
  void Fade(Uint8* out, uint64_t frames) {
    for (uint64_t frame = 0; frame < frames; ++frame) {
      const uint64_t left = fadeLeft_ > 0 ? fadeLeft_ - 1 : 0;
      for (int channel = 0; channel < channels_; ++channel) {
        const size_t at = size_t(frame) * size_t(channels_) + size_t(channel);
        if (eightBit_) {
          const int value = int(out[at]) - kUnsignedBias;
          out[at] = Uint8(kUnsignedBias + int(int64_t(value) * int64_t(left) / int64_t(fadeFrames_)));
        } else {
          int16_t value;
          std::memcpy(&value, out + at * sizeof(int16_t), sizeof value);
          value = int16_t(int64_t(value) * int64_t(left) / int64_t(fadeFrames_));
          std::memcpy(out + at * sizeof(int16_t), &value, sizeof value);
        }
      }
      fadeLeft_ = left;
    }
    if (fadeLeft_ == 0) silent_.store(true, std::memory_order_release);
  }

  SDL_AudioDeviceID device_ = 0;
  int channels_ = 2;
  bool eightBit_ = false;
  Uint8 silence_ = 0;
  uint64_t deviceFrames_ = kDeviceFrames;
  std::vector<int16_t> queue_;  // interleaved frames, a ring of capacityFrames_
  uint64_t capacityFrames_ = 0;
  uint64_t minimumChunkFrames_ = 0;
  uint64_t written_ = 0;  // frames rendered into the queue (show's thread)
  std::atomic<uint64_t> published_{0};
  std::atomic<uint64_t> consumed_{0};  // frames the device has taken (audio thread)
  std::atomic<int64_t> callbackAt_{0};  // monotonic ns of the last store to consumed_
  uint64_t audible_ = 0;
  int32_t rate_ = MusicSetup{}.mixingRate;
  uint64_t fadeFrames_ = 1;
  uint64_t fadeLeft_ = 1;  // audio thread only, once fading_ is set
  std::atomic<bool> fading_{false};
  std::atomic<bool> silent_{false};
};

}  // namespace

std::unique_ptr<MusicPlayer> OpenAudioDeviceMusicPlayer(const MusicSetup& setup, const std::string& device,
                                                        std::string& error, uint32_t startPosition) {
  auto player = std::make_unique<AudioDeviceMusicPlayer>(startPosition);
  if (!player->Open(setup, device, error)) return nullptr;
  return player;
}
