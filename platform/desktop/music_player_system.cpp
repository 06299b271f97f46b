// The show's real-time player: sound through the audio device chosen on the set-up
// screen, or silent playback when sound is off or no device opens.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "base/path_text.h"
#include "base/rounding_mode.h"
#include "platform/desktop/music_audio_device.h"
#include "platform/desktop/setup_screen.h"
#include "platform/desktop/setup_terminal.h"
#include "platform/music_player.h"

namespace {

// The sound libraries under SDL print their own complaints when no device opens
// (ALSA writes eight lines for a machine without a card); the player says it once
// in its own words instead.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int sink = OpenNullDevice();
    if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

std::vector<std::string> OutputDevices() {
  std::vector<std::string> names;
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    if (const char* name = SDL_GetAudioDeviceName(i, 0)) names.emplace_back(name);
  }
  return names;
}

class SystemMusicPlayer final : public MusicPlayer {
 public:
  explicit SystemMusicPlayer(uint32_t startPosition) : startPosition_(startPosition) {}
  ~SystemMusicPlayer() override { Close(); }

  bool Init(const MusicSetup& setup) override {
    if (setup.soundOff) return PlaySilently(setup);
    // SDL builds its resampling tables when a device opens; the show's thread may
    // already be rounding toward minus infinity by then.
    DefaultRoundingScope rounding;
    std::vector<std::string> devices;
    bool audio = false;
    {
      QuietStandardError quiet;
      audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
      if (audio) devices = OutputDevices();
    }
    if (!audio) return PlaySilently(setup, SDL_GetError());
    audioInitialised_ = true;

    MusicSetup chosen = setup;
    const std::filesystem::path remembered = AudioChoicePath();
    std::optional<AudioChoice> choice = LoadAudioChoice(remembered);
    const bool asked = std::getenv("IMSSETUP") != nullptr || (setup.setupScreen && !choice);
    if (asked && IsTerminal(STDIN_FILENO)) {
      AudioChoice edited = choice.value_or(AudioChoiceFrom(setup));
      // Drawn on the terminal itself, so that standard output holds only the show's
      // own lines even when it goes to a file.
      const int terminal = OpenTerminalOutput();
      const bool confirmed = RunSetupScreen(devices, edited, STDIN_FILENO, terminal >= 0 ? terminal : STDOUT_FILENO);
      if (terminal >= 0) close(terminal);
      if (!confirmed) {
        Close();
        return false;
      }
      if (!SaveAudioChoice(edited, remembered)) {
        std::fprintf(stderr, "sound set-up: the choice cannot be remembered in %s; the screen comes back next time\n",
                     remembered.empty() ? kNoUserConfigFolder
                                        : PathText(remembered).c_str());
      }
      choice = edited;
    }
    if (choice) ApplyAudioChoice(*choice, chosen);

    std::string error;
    const std::string device = choice ? choice->device : std::string();
    {
      QuietStandardError quiet;
      backend_ = OpenAudioDeviceMusicPlayer(chosen, device, error, startPosition_);
      // A remembered device may have gone away since; the default one may still play.
      if (!backend_ && !device.empty()) backend_ = OpenAudioDeviceMusicPlayer(chosen, {}, error, startPosition_);
    }
    if (!backend_) return PlaySilently(setup, error);
    return backend_->Init(chosen);
  }

  int LoadModule(MusicFile& file, MusicModule& module) override {
    return backend_ ? backend_->LoadModule(file, module) : kMusicReadError;
  }
  bool UploadSamples(MusicModule& module) override { return backend_ && backend_->UploadSamples(module); }

  bool Start(MusicModule& module) override {
    if (!backend_ || !backend_->Start(module)) return false;
    idleRoutine_ = backend_->IdleRoutine();
    return true;
  }

  uint32_t Position() override { return backend_ ? backend_->Position() : 0; }
  int32_t Clock() override { return backend_ ? backend_->Clock() : 0; }

  void Stop() override {
    idleRoutine_ = nullptr;
    if (backend_) backend_->Stop();
  }

  void FreeModule(MusicModule& module) override {
    if (backend_) backend_->FreeModule(module);
    MusicPlayer::FreeModule(module);
  }

  void Close() override {
    if (backend_) backend_->Close();
    backend_.reset();
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInitialised_ = false;
  }

 private:
  bool PlaySilently(const MusicSetup& setup, const std::string& why = {}) {
    if (!why.empty()) {
      std::string line = "music: no audio output (" + why + "), playing silently";
      for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
      }
      std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInitialised_ = false;
    backend_ = MakeSilentMusicPlayer({}, startPosition_);
    return backend_->Init(setup);
  }

  uint32_t startPosition_;
  std::unique_ptr<MusicPlayer> backend_;
  bool audioInitialised_ = false;
};

}  // namespace

std::unique_ptr<MusicPlayer> MakeMusicPlayer(uint32_t startPosition) {
  return std::make_unique<SystemMusicPlayer>(startPosition);
}
