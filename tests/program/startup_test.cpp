/*
 * Runs the whole program in a child process on a minimal data set written into a temporary
 * directory, and compares its exit status and standard output exactly. A Scenario picks the
 * command line, the step at which the scripted music player fails, how many display opens fail
 * first, and the keys the mode prompt reads. RunScenario turns these into ShowPlatform hooks, and
 * onConsoleReady prints the chosen depth so the output records which mode opened. Tests remove or
 * replace single data files to see where loading stops and what it prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>

#include "bitmap/pcx_writer.h"
#include "child_process.h"
#include "base/asset_path.h"
#include "base/file_bytes.h"
#include "platform/console_input.h"
#include "platform/music_player.h"
#include "platform/offline/display_memory.h"
#include "program/startup.h"
#include "scenefile/scene.h"
#include "scenefile/tds_writer.h"
#include "support/temp_dir.h"

namespace {

const char* const kSceneFiles[] = {"scene1", "scene2", "scene3", "scene4", "scene5",
                                   "scene6", "scene7", "scene8", "scene9"};
// One .pcx is written per name; the gfx progress line prints dots as pictures load, so the dots
// before an error show how far loading got, and credvk1 stands 12th here.
const char* const kPictureFiles[] = {"zigzag",  "collapse", "ammount", "pilz1",    "tiv",      "freak",
                                     "bridge",  "house",    "quelb",   "numbers",  "numbers2", "credvk1",
                                     "credvk2", "credjol1", "credjol2", "credubo1", "credubo2", "envmap",
                                     "envmap2", "envmap3",  "scroll1", "scroll2",  "scroll3",  "scroll4",
                                     "scroll5", "part1",    "part2",   "texture1"};

// The smallest complete set of the show's files: one triangle per scene, a 256x256
// picture for every name, and a module file (the scripted player does not parse it).
void WriteMiniData(const std::filesystem::path& data) {
  std::filesystem::create_directories(data / "3ds");
  std::filesystem::create_directories(data / "gfx");
  TdsScene scene;
  TdsObject triangle;
  triangle.name = "ground";
  triangle.vertices = {{0, 0, 10}, {1, 0, 10}, {0, 1, 10}};
  triangle.faces = {{0, 1, 2, 0}};
  scene.objects.push_back(triangle);
  scene.camera.position = {0, 0, -10};
  for (const char* name : kSceneFiles) WriteTdsScene(data / "3ds" / (std::string(name) + ".3ds"), scene);
  Bitmap picture(256, 256);
  // Casting to uint32_t keeps the low 32 bits of the product and the mask the low 24, so pixels
  // vary and the top byte is always 0.
  for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = uint32_t(i * 2654435761u) & 0xFFFFFF;
  const std::vector<uint8_t> pcx = EncodePcxTrueColour(picture);
  for (const char* name : kPictureFiles) WriteFileBytes(data / "gfx" / (std::string(name) + ".pcx"), pcx);
  // Only a short header is written; the scripted player never parses the file, but the program
  // still stops if it cannot open it.
  std::FILE* module = std::fopen((data / "module.xm").c_str(), "wb");
  std::fputs("Extended Module: ", module);
  std::fclose(module);
}

// A console whose first `failures` opens find no display.
class PickyConsole final : public DisplayConsole {
 public:
  explicit PickyConsole(int failures) : failures_(failures) {}

 protected:
  // Post-decrement: with failures_ at 1 the first call compares 1 and fails, and the second
  // compares 0 and succeeds.
  bool OpenOutput(int, int, bool) override { return failures_-- <= 0; }
  void CloseOutput() override {}
  void ShowFrame(const uint32_t*) override {}

 private:
  int failures_;
};

struct Scenario {
  std::vector<const char*> arguments = {"show", "nosound"};
  MusicStep failAt = MusicStep::kNone;
  int displayFailures = 0;  // opens that fail before one succeeds
  std::deque<int> keys;     // what the mode prompt reads
};

// Runs the whole program in a child process, as the show runs, and returns its exit
// status and everything it wrote to standard output.
ChildOutcome RunScenario(const std::filesystem::path& data, Scenario scenario) {
  return RunInChild([&] {
    SetDataRoot(data);
    ResetSceneReader();
    ShowPlatform platform;
    platform.makePlayer = [&] {
      // Two script entries: position (0, 0) at time 0, then (44, 1) one second later, where the
      // show's last timeline row begins.
      return MakeScriptedMusicPlayer({{0, 0, 0}, {44, 1, 65536}}, scenario.failAt);
    };
    platform.makeConsole = [&](int, const char* const*) -> std::unique_ptr<DisplayConsole> {
      return std::make_unique<PickyConsole>(scenario.displayFailures);
    };
    platform.keyWaiting = [] { return false; };
    platform.readKey = [&] {
      // An empty queue gives kNoKey, which the prompt test expects to fall back to depth 1.
      if (scenario.keys.empty()) return kNoKey;
      const int key = scenario.keys.front();
      scenario.keys.pop_front();
      return key;
    };
    platform.onConsoleReady = [](DisplayConsole& console) {
      std::printf("<depth %d>\n", int(console.Depth()));
    };
    return RunProgram(int(scenario.arguments.size()), scenario.arguments.data(), platform);
  });
}

const std::string kGreeting = "\n .. blieb in glion und lebte allein.\n\n";
const std::string kMeshes = " loading meshes ............ done.\n";
const std::string kMisc = " loading misc. stuff .. done.\n";
const std::string kGfx = " loading gfx ............................ done.\n";
// No newline: the player step finishes this line with either " done." or its error message.
const std::string kPlayer = " loading player & module ";
const std::string kLoaded = kGreeting + kMeshes + kMisc + kGfx;
const std::string kTrueColourDepth = "<depth 0>\n";

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteMiniData(Data()); }
  std::filesystem::path Data() const { return dir_.Path() / "data"; }
  ChildOutcome Run(Scenario scenario = {}) { return RunScenario(Data(), std::move(scenario)); }
  TempDir dir_;
};

TEST_F(StartupTest, ANormalRunPrintsGreetingAndProgressAndEndsWithZero) {
  const ChildOutcome outcome = Run();
  EXPECT_EQ(outcome.status, 0);
  // The first open succeeds, so no prompt is printed and depth 1 comes from the default mode.
  EXPECT_EQ(outcome.output, kLoaded + kPlayer + " done.\n" + "<depth 1>\n");
}

TEST_F(StartupTest, PlayerFailuresFinishThePlayerLineAndExit255) {
  struct Case {
    MusicStep failAt;
    const char* message;
  };
  const Case cases[] = {
      {MusicStep::kInit, " could not init ims. \n"},
      {MusicStep::kLoad, " could not load data\\module.xm\n"},
      {MusicStep::kUpload, " sample upload failed.\n"},
  };
  for (const Case& c : cases) {
    Scenario scenario;
    scenario.failAt = c.failAt;
    const ChildOutcome outcome = Run(scenario);
    EXPECT_EQ(outcome.status, 255);
    // These failures come before the display opens, so no depth line follows the message.
    EXPECT_EQ(outcome.output, kLoaded + kPlayer + c.message);
  }
  Scenario cannotStart;
  cannotStart.failAt = MusicStep::kStart;
  const ChildOutcome outcome = Run(cannotStart);
  EXPECT_EQ(outcome.status, 255);
  // Start fails only after the player line has said done and the console has opened.
  EXPECT_EQ(outcome.output, kLoaded + kPlayer + " done.\n" + "<depth 1>\n" + " playing failed.\n");
}

TEST_F(StartupTest, MissingFilesStopWhereTheyAreNeeded) {
  std::filesystem::remove(Data() / "module.xm");
  ChildOutcome outcome = Run();
  EXPECT_EQ(outcome.status, 255);
  EXPECT_EQ(outcome.output, kLoaded + kPlayer + " could not open data\\module.xm\n");

  // module.xm is still missing, yet pictures load before the player, so this run stops at the
  // picture.
  std::filesystem::remove(Data() / "gfx" / "credvk1.pcx");  // the 12th picture
  outcome = Run();
  EXPECT_EQ(outcome.status, 255);
  EXPECT_EQ(outcome.output, kGreeting + kMeshes + kMisc + " loading gfx ..........." +
                                "[data\\gfx\\credvk1.pcx]: file not found.\n");

  // Both earlier files stay missing; meshes load first, so the failure now shows during mesh
  // loading, and only the line's start and the file name are checked.
  std::filesystem::remove(Data() / "3ds" / "scene4.3ds");  // the 5th load
  outcome = Run();
  EXPECT_EQ(outcome.status, 255);
  EXPECT_EQ(outcome.output.rfind(kGreeting + " loading meshes ....", 0), 0u) << outcome.output;
  EXPECT_NE(outcome.output.find("scene4.3ds"), std::string::npos) << outcome.output;
}

TEST_F(StartupTest, TexturesSmallerThan256By256AreRefused) {
  // One pixel narrower than 256 is enough to refuse it, after the pictures listed before it have
  // loaded.
  WriteFileBytes(Data() / "gfx" / "envmap2.pcx", EncodePcxTrueColour(Bitmap(255, 256)));
  const ChildOutcome outcome = Run();
  EXPECT_EQ(outcome.status, 255);
  EXPECT_EQ(outcome.output, kGreeting + kMeshes + kMisc + " loading gfx .................." +
                                "[data\\gfx\\envmap2.pcx]: too small to serve as a 256 x 256 texture\n");
}

TEST_F(StartupTest, WithoutTheDefaultModeThePromptChoosesOne) {
  const std::string prompt =
      "\n default videomode not found.\n  enter an available videomode:\n\n"
      "   1 ... 32 bit truecolor\n   2 ... 16 bit highcolor\n   3 ... highcolor fakemode\n"
      "   4 ... 8 bit grayshade\n\n";
  struct Case {
    std::deque<int> keys;
    const char* depth;
  };
  // '1', '3' and '4' choose depths 0, 3 and 4; any other key, an Enter or no key at all falls back
  // to depth 1.
  const Case cases[] = {
      {{'1'}, "<depth 0>\n"}, {{'3'}, "<depth 3>\n"}, {{'4'}, "<depth 4>\n"},
      {{'x'}, "<depth 1>\n"}, {{'\n'}, "<depth 1>\n"}, {{}, "<depth 1>\n"},
  };
  for (const Case& c : cases) {
    Scenario scenario;
    // The default mode's open fails once, the prompt is shown, and the next open succeeds.
    scenario.displayFailures = 1;
    scenario.keys = c.keys;
    const ChildOutcome outcome = Run(scenario);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, kLoaded + kPlayer + " done.\n" + prompt + c.depth);
  }
  Scenario nothingOpens;
  // With every open failing, the prompt still appears once before the program gives up with 255.
  nothingOpens.displayFailures = 1000;
  const ChildOutcome outcome = Run(nothingOpens);
  EXPECT_EQ(outcome.status, 255);
  EXPECT_EQ(outcome.output, kLoaded + kPlayer + " done.\n" + prompt + " no video mode could be opened.\n");
}

}  // namespace
