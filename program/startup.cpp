#include "program/startup.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "base/fatal.h"
#include "base/rounding_mode.h"
#include "effects/parts.h"
#include "platform/console_input.h"
#include "platform/display.h"
#include "platform/display_format.h"
#include "platform/music_player.h"
#include "program/fast_forward.h"
#include "program/module_position.h"
#include "scenefile/scene.h"
#include "show/assets.h"
#include "show/console_text.h"
#include "show/frame.h"
#include "show/timer.h"

namespace {

// Keys and window events are looked at between slices of the run-up this long.
constexpr auto kRunUpSlice = std::chrono::milliseconds(8);

// The output queue the player keeps filled, and its smallest mixing step, in 1/65536 s.
constexpr int32_t kMusicBufferLength = 262144;  // 4 s
constexpr int32_t kMusicMinimumChunk = 15360;   // 0.234375 s

bool SoundOffRequested(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    if (IsSoundOffArgument(argv[i])) return true;
  }
  return false;
}

void Greet() {
  EndLine();
  WriteLine(" .. blieb in glion und lebte allein.");
  EndLine();
}

struct Music {
  std::unique_ptr<MusicPlayer> player;
  std::unique_ptr<MusicFile> file;
  std::unique_ptr<MusicModule> module;
};

void SetUpMusic(int argc, const char* const* argv, const ShowPlatform& platform, Music& music) {
  Write(" loading player & module ");
  music.file = std::make_unique<MusicFile>();
  MusicSetup setup;
  setup.bufferLength = kMusicBufferLength;
  setup.minimumChunk = kMusicMinimumChunk;
  if (SoundOffRequested(argc, argv)) setup.soundOff = 1;

  music.player = platform.makePlayer();
  if (!music.player || !music.player->Init(setup)) Fatal(" could not init ims. ");
  if (!music.file->Open(kModuleName)) Fatal(std::string(" could not open ") + kModuleName);
  music.module = std::make_unique<MusicModule>();
  if (music.player->LoadModule(*music.file, *music.module) != kMusicLoaded) {
    Fatal(std::string(" could not load ") + kModuleName);
  }
  music.file->Close();
  if (!music.player->UploadSamples(*music.module)) Fatal(" sample upload failed.");
  WriteLine(" done.");
}

int32_t RequestForKey(int key) {
  switch (key) {
    case '1': return kRequestTrueColor;
    case '2': return kRequestHighColor;
    case '3': return kFormatFakeMode;
    case '4': return kFormatGrey8;
    default: return kRequestHighColor;
  }
}

int32_t AskForMode(const ShowPlatform& platform) {
  EndLine();
  WriteLine(" default videomode not found.");
  WriteLine("  enter an available videomode:");
  EndLine();
  WriteLine("   1 ... 32 bit truecolor");
  WriteLine("   2 ... 16 bit highcolor");
  WriteLine("   3 ... highcolor fakemode");
  WriteLine("   4 ... 8 bit grayshade");
  EndLine();
  return RequestForKey(platform.readKey());
}

std::unique_ptr<DisplayConsole> OpenDisplay(int argc, const char* const* argv, const ShowPlatform& platform) {
  std::unique_ptr<DisplayConsole> console = platform.makeConsole(argc, argv);
  if (!console) Fatal(" could not create the display console.");
  if (!console->IsOpen()) console->Open(kFrameWidth, kFrameHeight, kRequestHighColor);
  if (!console->IsOpen()) {
    console->Open(kFrameWidth, kFrameHeight, AskForMode(platform));
    // Drawing into a surface without a display would go nowhere: stop here.
    if (!console->IsOpen()) Fatal(" no video mode could be opened.");
  }
  return console;
}

void CreateFrames(DisplayConsole& console) {
  uint32_t* surface = console.CreateSurface();
  if (!surface) Fatal(" could not create the 320x240 surface.");
  currentFrame = console.Lock();
  otherFrame = console.Lock();
}

// Everything the show keeps between frames starts afresh, as in a new process, so
// one process can run the show more than once (tests, recordings).
void StartAfresh() {
  // The renderer switches to the show's rounding mode once the scenes have loaded;
  // a run before this one left it set, and the scenes load in the default mode.
  UseDefaultRounding();
  quitRequested = 0;
  ResetTimerPool();
  ResetPartTimers();
  ResetSceneReader();
}

class ShowInProgress final : public RunningShow {
 public:
  ShowInProgress(int argc, const char* const* argv, const ShowPlatform& platform) : platform_(platform) {
    StartAfresh();
    Greet();
    LoadAssets();
    SetUpMusic(argc, argv, platform, music_);

    console_ = OpenDisplay(argc, argv, platform);
    CreateFrames(*console_);
    if (platform.onConsoleReady) platform.onConsoleReady(*console_);

    if (!platform.fastForwardTo) {
      StartPlaying(0);
    } else if (!platform.showRunUp) {
      StartPlaying(RunFastForward(*platform.fastForwardTo));
    } else {
      // In slices, one per turn, so that the window or the page stays alive.
      runUp_ = std::make_unique<FastForward>(*platform.fastForwardTo);
    }
  }

  bool OneFrame() {
    if (runUp_) return RunUpSlice();
    if (!loop_) return false;
    lastTurn_ = loop_->Turn();
    return lastTurn_ != ShowTurn::kEnded;
  }

  bool DrewFrame() const { return !runUp_ && loop_ && lastTurn_ == ShowTurn::kDrawn; }

  std::chrono::nanoseconds TimeToNextFrame() const override {
    if (lastTurn_ != ShowTurn::kWaiting) return std::chrono::nanoseconds::zero();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(loop_->SecondsToNextFrame()));
  }

  void StartPlaying(int64_t firstFrame) {
    if (!music_.player->Start(*music_.module)) {
      console_.reset();  // so the message lands on the text screen
      Fatal(" playing failed.");
    }
    loop_ = std::make_unique<ShowLoop>(*music_.player, *console_, platform_.keyWaiting);
    loop_->frames().StartAt(firstFrame);
  }

  // One slice of the run-up to a later start. A key, a closed window or a signal
  // ends the program as it would end the show: false.
  bool RunUpSlice() {
    if (platform_.keyWaiting && platform_.keyWaiting()) {
      runUp_.reset();
      return false;
    }
    // The show's frames and the music's own skip to the start (another module, so
    // the two are independent) go side by side, a slice of each per turn.
    const bool framesDone = runUp_->Done() || runUp_->Advance(kRunUpSlice);
    const bool musicReady = music_.player->Prepare(*music_.module, kRunUpSlice);
    if (!framesDone || !musicReady) {
      platform_.showRunUp(*console_, runUp_->Fraction());
      return true;
    }
    const int64_t firstFrame = runUp_->Frames();
    runUp_.reset();
    StartPlaying(firstFrame);
    // The same turn draws the first frame, so that a turn that drew nothing is one
    // that waits for the music, as TimeToNextFrame tells.
    return OneFrame();
  }

  int Finish() {
    runUp_.reset();
    loop_.reset();
    music_.player->Stop();
    music_.player->FreeModule(*music_.module);
    music_.player->Close();
    console_.reset();
    music_.file.reset();
    return 0;
  }

 private:
  const ShowPlatform& platform_;
  Music music_;
  std::unique_ptr<DisplayConsole> console_;
  std::unique_ptr<FastForward> runUp_;
  std::unique_ptr<ShowLoop> loop_;
  ShowTurn lastTurn_ = ShowTurn::kDrawn;
};

}  // namespace

std::unique_ptr<RunningShow> BeginShow(int argc, const char* const* argv, const ShowPlatform& platform) {
  return std::make_unique<ShowInProgress>(argc, argv, platform);
}

bool ShowOneFrame(RunningShow& show) { return static_cast<ShowInProgress&>(show).OneFrame(); }

bool ShowDrewFrame(const RunningShow& show) { return static_cast<const ShowInProgress&>(show).DrewFrame(); }

int FinishShow(std::unique_ptr<RunningShow> show) { return static_cast<ShowInProgress&>(*show).Finish(); }

int RunProgram(int argc, const char* const* argv, const ShowPlatform& platform) {
  std::unique_ptr<RunningShow> show = BeginShow(argc, argv, platform);
  while (ShowOneFrame(*show)) {
    if (platform.waitForFrame) platform.waitForFrame(show->TimeToNextFrame());
  }
  return FinishShow(std::move(show));
}
