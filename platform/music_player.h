// music_player.h - plays the show's XM module and tells where the music is.
//
//   MusicSetup setup;  setup.bufferLength = 262144;  setup.minimumChunk = 15360;
//   auto player = MakeMusicPlayer();          // or Make{Silent,Offline,Scripted}MusicPlayer
//   MusicFile file;  MusicModule module;
//   player->Init(setup) && file.Open("data\\module.xm") && player->LoadModule(file, module) == 0;
//   file.Close();  player->UploadSamples(module);  player->Start(module);
//   each frame: if (player->IdleRoutine()) player->IdleRoutine()();
//               order = MusicOrderOf(player->Position());  seconds = player->Clock() / 65536.0;
//   player->Stop();  player->FreeModule(module);  player->Close();
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/asset_file.h"

// The player's set-up record. Times are in 1/65536 s; percentages of the neutral value.
struct MusicSetup {
  int32_t soundOff = 0;
  int32_t setupScreen = 1;  // may show the terminal set-up screen the first time
  int32_t mixingRate = 44100;
  int32_t stereo = 1;
  int32_t sixteenBit = 1;
  int32_t interpolation = 1;
  int32_t amplification = 100;
  int32_t panning = 100;  // stereo separation
  int32_t reverb = 0;     // accepted, not rendered
  int32_t chorus = 0;     // accepted, not rendered
  int32_t surround = 0;   // accepted, not rendered
  int32_t bufferLength = 8192;
  int32_t minimumChunk = 0;
};

// The player's file object: a module file opened by its show name ("data\module.xm").
class MusicFile {
 public:
  MusicFile() = default;
  MusicFile(const MusicFile&) = delete;
  MusicFile& operator=(const MusicFile&) = delete;

  bool Open(std::string_view name);  // false when missing or not a plain file
  void Close();
  bool IsOpen() const { return file_ != nullptr; }
  // The whole file; false on a read error or a file far larger than any module.
  bool ReadAll(std::vector<uint8_t>& bytes);

 private:
  AssetFile file_;
};

class ModuleRenderer;  // the music library's side of a loaded module

// The module record LoadModule fills and FreeModule empties.
struct MusicModule {
  MusicModule();
  ~MusicModule();
  MusicModule(const MusicModule&) = delete;
  MusicModule& operator=(const MusicModule&) = delete;
  bool IsLoaded() const { return renderer != nullptr; }

  std::unique_ptr<ModuleRenderer> renderer;
};

// LoadModule results.
constexpr int kMusicLoaded = 0;
constexpr int kMusicReadError = -1;     // file not open or unreadable
constexpr int kMusicNotAModule = -2;    // the music library cannot load it
constexpr int kMusicNotXm = -3;         // a module, but of another format

constexpr uint32_t PackMusicPosition(uint32_t order, uint32_t row) {
  return (order & 0xFF) << 16 | (row & 0xFF) << 8;
}
constexpr uint32_t MusicOrderOf(uint32_t position) { return position >> 16 & 0xFF; }
constexpr uint32_t MusicRowOf(uint32_t position) { return position >> 8 & 0xFF; }

constexpr int32_t kMusicClockOne = 65536;  // clock units per second

// The show draws one frame per 1/60 s of music; a later start begins on such a frame.
constexpr int kShowFrameRate = 60;

class MusicPlayer {
 public:
  virtual ~MusicPlayer();

  virtual bool Init(const MusicSetup& setup) = 0;
  virtual int LoadModule(MusicFile& file, MusicModule& module);
  virtual bool UploadSamples(MusicModule& module);
  virtual bool Start(MusicModule& module) = 0;
  // Does about `budget` of Start's work ahead of it (the skip to a later start), so
  // that a caller can keep a window or a page alive meanwhile; true once Start has
  // nothing slow left to do (also when it will fail). Start without it, or before it
  // is done, does the rest itself; either way the music is the same.
  virtual bool Prepare(MusicModule& module, std::chrono::nanoseconds budget) {
    static_cast<void>(module);
    static_cast<void>(budget);
    return true;
  }
  // Empty unless the player mixes on the show's thread and wants a call per frame.
  const std::function<void()>& IdleRoutine() const { return idleRoutine_; }
  // Order in bits 16-23, row in bits 8-15, of the music now audible.
  virtual uint32_t Position() = 0;
  // Playback time of the music now audible, in 1/65536 s.
  virtual int32_t Clock() = 0;
  // Where the music is at the start of show frame `frame` (k/60 s into the song, at
  // the sample the offline player stands on there), so that a frame drawn a little
  // before or after its time is drawn as a recording draws it. Players that render
  // ahead know it for the music they have rendered (the silent one renders up to
  // there); the scripted one answers with Position().
  virtual uint32_t PositionAtFrame(int64_t frame) {
    static_cast<void>(frame);
    return Position();
  }
  virtual void Stop() = 0;
  virtual void FreeModule(MusicModule& module);
  virtual void Close() = 0;

 protected:
  std::function<void()> idleRoutine_;
};

// Every player may begin later in the song: a start position other than 0 (packed as
// Position()) is reached at Start by rendering the music from its beginning and
// dropping it, 1/60 s at a time, up to the first such step whose position is at or
// after it: the clock there is the module's own time, as if it had played all along,
// and the very time at which a show drawn from the beginning has a frame. Start fails
// when one pass of the song gets neither there nor past it.

// Real time: sound through the system's audio device (with the set-up screen on a
// terminal), or silently paced by the monotonic clock when sound is off or no device
// opens (one line on standard error says so).
std::unique_ptr<MusicPlayer> MakeMusicPlayer(uint32_t startPosition = 0);

// Silent playback paced by `now` (steady_clock when empty); tests step it by hand.
using MusicTimeSource = std::function<std::chrono::nanoseconds()>;
std::unique_ptr<MusicPlayer> MakeSilentMusicPlayer(MusicTimeSource now = {}, uint32_t startPosition = 0);

// Offline: the idle routine renders exactly 1/fps s of music per call (none on the
// first), and position and clock are those of the last sample rendered.
class OfflineMusicPlayer : public MusicPlayer {
 public:
  virtual int32_t SampleRate() const = 0;
  virtual int Channels() const = 0;
  // Interleaved signed 16-bit samples rendered since the last DropPcm (kept only when
  // asked for). Dropping keeps the memory, so a long recording grows it only once.
  virtual std::span<const int16_t> Pcm() const = 0;
  virtual void DropPcm() = 0;
  virtual uint64_t SamplesRendered() const = 0;  // per channel
};
std::unique_ptr<OfflineMusicPlayer> MakeOfflineMusicPlayer(int framesPerSecond, bool keepPcm,
                                                           uint32_t startPosition = 0);

// Scripted, for tests of the show: every idle call moves to the next entry of the
// table (the first call shows the first entry) and stays on the last one. No module
// file is parsed; `failAt` makes one step of the set-up fail.
struct ScriptedMusicFrame {
  uint32_t order;
  uint32_t row;
  int32_t clock;
};
enum class MusicStep { kNone, kInit, kLoad, kUpload, kStart };
std::unique_ptr<MusicPlayer> MakeScriptedMusicPlayer(std::vector<ScriptedMusicFrame> script,
                                                     MusicStep failAt = MusicStep::kNone);
