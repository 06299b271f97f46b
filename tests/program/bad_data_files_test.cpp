// Damaged files in the data folder end the whole program, start-up and all, with a
// message naming the file and exit status 255: never a crash, a hang or a show that
// runs on half its data. Each case runs the program in a child process on a copy of
// the generated data with one file replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "child_process.h"
#include "base/asset_path.h"
#include "platform/console_input.h"
#include "platform/music_player.h"
#include "platform/music_test_module.h"
#include "platform/offline/display_memory.h"
#include "program/startup.h"
#include "scenefile/scene.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs the whole program in a forked child against `data`, using the offline player, an in-memory
// display and a key that is always waiting. A show that gets past start-up therefore ends at once,
// and the child's exit status and printed output come back in the outcome.
ChildOutcome RunShowInChild(const fs::path& data) {
  return RunInChild([&] {
    SetDataRoot(data);
    ResetSceneReader();
    ShowPlatform platform;
    platform.makePlayer = [] { return MakeOfflineMusicPlayer(5, false); };
    platform.makeConsole = [](int argc, const char* const* argv) -> std::unique_ptr<DisplayConsole> {
      return std::make_unique<MemoryDisplay>(argc, argv);
    };
    platform.keyWaiting = [] { return true; };  // a show that does start ends at once
    platform.readKey = [] { return kNoKey; };
    const char* const arguments[] = {"show", "nosound"};
    return RunProgram(2, arguments, platform);
  });
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps at most the first `size` bytes; a size past the end leaves the bytes whole.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(std::min(size, bytes.size()));
  return bytes;
}

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// One damaged-data case: which file under data/ is replaced, with what bytes, and how the
// program's output must end.
struct BadFile {
  const char* kind;
  const char* file;  // under data/
  std::vector<uint8_t> bytes;
  std::string message;  // the end of the last line; the progress dots stand before it
};

class BadDataFiles : public ::testing::Test {
 protected:
  // Every case links to the generated data, so the test stops early when the build has not
  // produced it.
  void SetUp() override {
    ASSERT_TRUE(fs::exists(generated_ / "module.xm")) << "the build generates " << generated_;
  }

  // The generated data as links, except `file`, which holds `bytes`.
  fs::path DataWith(const std::string& file, const std::vector<uint8_t>& bytes) {
    // Each call rebuilds data/ from nothing. Removing the previous tree first keeps one case's
    // replaced file from leaking into the next, and symlinks mirror every generated file without
    // copying it.
    const fs::path data = dir_.Path() / "data";
    fs::remove_all(data);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(generated_)) {
      const fs::path target = data / fs::relative(entry.path(), generated_);
      if (entry.is_directory()) {
        fs::create_directories(target);
      } else {
        fs::create_directories(target.parent_path());
        fs::create_symlink(entry.path(), target);
      }
    }
    // The link must go before writing. Otherwise the ofstream would follow the symlink and
    // overwrite the generated file itself, damaging it for every later case and test.
    fs::remove(data / file);
    std::ofstream(data / file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return data;
  }

  // Reads from the build's data folder, never from the temporary copy, so each case starts from
  // undamaged bytes.
  std::vector<uint8_t> Generated(const std::string& file) const { return ReadBytes(generated_ / file); }

  const fs::path generated_ = fs::path(SHOW_BIN_DIR) / "data";
  TempDir dir_;
};

TEST_F(BadDataFiles, EndTheProgramWithTheFilesNameAndStatus255) {
  const std::vector<uint8_t> module = Generated("module.xm");
  const std::vector<uint8_t> scene = Generated("3ds/scene4.3ds");
  const std::vector<uint8_t> picture = Generated("gfx/envmap.pcx");
  std::vector<uint8_t> version3 = Generated("gfx/zigzag.pcx");
  // Byte 1 of a PCX header is its version. Setting it to 3 keeps the file otherwise intact, so
  // only the version check can reject it.
  version3[1] = 3;
  // The program names data files with backslash separators, so every expected message spells its
  // path that way.
  const std::string noModule = " could not load data\\module.xm";

  const BadFile cases[] = {
      {"empty module", "module.xm", {}, noModule},
      {"module cut inside its header", "module.xm", Cut(module, 200), noModule},
      {"module cut inside its patterns and samples", "module.xm", Cut(module, module.size() / 2), noModule},
      {"module cut by one byte", "module.xm", Cut(module, module.size() - 1), noModule},
      {"module of another format", "module.xm", music_test::BuildMod(), noModule},
      {"text as module", "module.xm", Text("Extended Module: but nothing else\n"), noModule},
      {"picture as module", "module.xm", picture, noModule},
      {"empty scene", "3ds/scene1.3ds", {}, " file format error data\\3ds\\scene1.3ds (not a 3ds scene file)"},
      {"scene cut in half", "3ds/scene4.3ds", Cut(scene, scene.size() / 2),
       " file format error data\\3ds\\scene4.3ds (chunk 0x4D4D runs past the end of the file)"},
      {"picture as scene", "3ds/scene9.3ds", picture,
       " file format error data\\3ds\\scene9.3ds (not a 3ds scene file)"},
      {"empty picture", "gfx/zigzag.pcx", {}, "[data\\gfx\\zigzag.pcx]: truncated header"},
      {"picture cut in half", "gfx/envmap.pcx", Cut(picture, picture.size() / 2),
       "[data\\gfx\\envmap.pcx]: truncated image data"},
      {"picture of another PCX version", "gfx/zigzag.pcx", version3, "[data\\gfx\\zigzag.pcx]: unsupported Version"},
      {"scene as picture", "gfx/texture1.pcx", scene, "[data\\gfx\\texture1.pcx]: unsupported Manufacturer"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.kind);
    // Each case gets a freshly built data folder in which only `c.file` differs from the generated
    // data.
    const ChildOutcome outcome = RunShowInChild(DataWith(c.file, c.bytes));
    EXPECT_EQ(outcome.status, 255);
    const std::string ending = c.message + "\n";
    // Guards the substr below. With output shorter than the ending, the start position would wrap
    // to a huge value and substr would throw instead of failing with the output shown.
    ASSERT_GE(outcome.output.size(), ending.size()) << outcome.output;
    EXPECT_EQ(outcome.output.substr(outcome.output.size() - ending.size()), ending) << outcome.output;
  }
}

// A directory standing where module.xm should be exists but cannot be opened as a file. The
// program must report "could not open" here, unlike the load failures above.
TEST_F(BadDataFiles, AModuleThatIsNotAFileCannotBeOpened) {
  // DataWith first writes an empty module, which the next two lines replace with a directory.
  const fs::path data = DataWith("module.xm", {});
  fs::remove(data / "module.xm");
  fs::create_directory(data / "module.xm");
  const ChildOutcome outcome = RunShowInChild(data);
  EXPECT_EQ(outcome.status, 255);
  EXPECT_TRUE(outcome.output.ends_with(" could not open data\\module.xm\n")) << outcome.output;
}

}  // namespace
