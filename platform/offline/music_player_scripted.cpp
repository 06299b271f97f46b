// A player that plays nothing and answers from a table, for tests of the show's
// loop: each frame (idle call) shows the next row of the table.
#include <algorithm>

#include "platform/music_player.h"

namespace {

// The idle routine steps through the script rows, one per call, and Position and Clock read the
// current row. failAt_ names the one set-up step that reports failure, so a test can walk the
// show's loop through each error path.
class ScriptedMusicPlayer final : public MusicPlayer {
 public:
  ScriptedMusicPlayer(std::vector<ScriptedMusicFrame> script, MusicStep failAt)
      : script_(std::move(script)), failAt_(failAt) {}

  bool Init(const MusicSetup&) override { return failAt_ != MusicStep::kInit; }

  int LoadModule(MusicFile& file, MusicModule&) override {
    // An unopened file fails as a read error, whatever failAt_ says.
    if (!file.IsOpen()) return kMusicReadError;
    return failAt_ == MusicStep::kLoad ? kMusicNotAModule : kMusicLoaded;
  }

  bool UploadSamples(MusicModule&) override { return failAt_ != MusicStep::kUpload; }

  bool Start(MusicModule&) override {
    if (failAt_ == MusicStep::kStart) return false;
    idleRoutine_ = [this] {
      // The first idle call leaves row 0 in place and each later call moves on, stopping at the
      // last row: with three rows, calls show rows 0, 1, 2, 2, and so on. An empty script keeps
      // next_ at 0, which Position and Clock never index.
      if (started_) next_ = std::min(next_ + 1, script_.empty() ? size_t(0) : script_.size() - 1);
      started_ = true;
    };
    return true;
  }

  uint32_t Position() override {
    if (script_.empty()) return 0;
    return PackMusicPosition(script_[next_].order, script_[next_].row);
  }

  int32_t Clock() override { return script_.empty() ? 0 : script_[next_].clock; }
  void Stop() override { idleRoutine_ = nullptr; }
  void FreeModule(MusicModule&) override {}
  void Close() override {}

 private:
  std::vector<ScriptedMusicFrame> script_;
  MusicStep failAt_;
  size_t next_ = 0;
  bool started_ = false;
};

}  // namespace

std::unique_ptr<MusicPlayer> MakeScriptedMusicPlayer(std::vector<ScriptedMusicFrame> script,
                                                     MusicStep failAt) {
  return std::make_unique<ScriptedMusicPlayer>(std::move(script), failAt);
}
