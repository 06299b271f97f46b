// Not a check: renders each of the fifteen parts at three moments to PNG files, from
// the generated data beside the test program, for looking at. Run with
//   build/bin/effects_tests --gtest_also_run_disabled_tests --gtest_filter='PartPictures.*'
// (pictures go to $SHOW_PICTURES_DIR, or part_pictures/ in the working directory);
// one test per half of the timeline, as each loads what its parts need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "effects/parts.h"
#include "platform/png_writer.h"
#include "part_fixture.h"
#include "base/asset_path.h"
#include "render/render.h"
#include "show/assets.h"
#include "show/show_clock.h"
#include "show/timer.h"

namespace {

constexpr double kFramesPerSecond = 60;

class PartPictures : public PartTest {
 protected:
  void SetUp() override {
    SetDataRoot(std::filesystem::path(SHOW_BIN_DIR) / "data");
    PartTest::SetUp();
    const char* dir = std::getenv("SHOW_PICTURES_DIR");
    out_ = dir ? dir : "part_pictures";
    std::filesystem::create_directories(out_);
  }

  static std::unique_ptr<Bitmap> Picture(const std::string& name) {
    return std::make_unique<Bitmap>("data\\gfx\\" + name + ".pcx");
  }
  static std::unique_ptr<Scene> LoadScene(const std::string& name) {
    auto scene = std::make_unique<Scene>("data\\3ds\\" + name + ".3ds");
    PrepareScene(*scene);
    return scene;
  }

  // Plays `part` from its first frame at 60 frames per second and saves the frames
  // at the given seconds into the part.
  void Play(const char* name, void (*part)(), std::initializer_list<double> moments) {
    ResetPartTimers();
    ResetTimerPool();
    std::fill(frame_.begin(), frame_.end(), 0);
    int frame = 0;
    for (double moment : moments) {
      for (; frame / kFramesPerSecond <= moment; ++frame) {
        ShowClock = frame / kFramesPerSecond;
        part();
      }
      const std::filesystem::path file = out_ / (std::string(name) + "_" + std::to_string(int(moment * 10)) + ".png");
      ASSERT_TRUE(WritePng(file, frame_.data(), kFrameWidth, kFrameHeight)) << file;
    }
  }

  std::filesystem::path out_;
};

TEST_F(PartPictures, DISABLED_FirstSixParts) {
  scroll1 = Picture("scroll1");
  scroll2 = Picture("scroll2");
  scroll5 = Picture("scroll5");
  texture1 = Picture("texture1");
  numbers = Picture("numbers");
  numbers2 = Picture("numbers2");
  part1 = Picture("part1");
  zigzag = Picture("zigzag");
  envmap = Picture("envmap");
  envmap2 = Picture("envmap2");
  for (auto [picture, name] : {std::pair{&credubo1, "credubo1"}, {&credubo2, "credubo2"}, {&credjol1, "credjol1"},
                               {&credjol2, "credjol2"}, {&credvk1, "credvk1"}, {&credvk2, "credvk2"}}) {
    *picture = Picture(name);
  }
  scene2 = LoadScene("scene2");
  scene2b = LoadScene("scene2");
  scene3 = LoadScene("scene3");

  Play("1_intro", IntroScrollPart, {2.5, 10, 23.75});
  Play("2_warpscene", WarpScenePart, {1, 4, 9});
  Play("3_numberwarp", NumberWarpPart, {0.5, 3, 7});
  Play("4_lattice", SpriteLatticePart, {0.5, 2, 4});
  Play("5_blob", BlobScenePart, {1, 3, 6});
  scene3 = LoadScene("scene3");  // the camera starts its flight again
  Play("6_credits", CreditsPart, {2, 9, 16});
}

TEST_F(PartPictures, DISABLED_RowsSevenToFifteen) {
  for (auto [picture, name] :
       {std::pair{&bridge, "bridge"}, {&house, "house"}, {&collapse, "collapse"}, {&tiv, "tiv"},
        {&pilz1, "pilz1"}, {&freak, "freak"}, {&ammount, "ammount"}, {&quelb, "quelb"}, {&scroll3, "scroll3"},
        {&scroll4, "scroll4"}, {&scroll5, "scroll5"}, {&texture1, "texture1"}, {&part2, "part2"},
        {&envmap, "envmap"}, {&envmap2, "envmap2"}, {&envmap3, "envmap3"}}) {
    *picture = Picture(name);
  }
  for (auto [scene, name] :
       {std::pair{&scene1, "scene1"}, {&scene4, "scene4"}, {&scene5, "scene5"}, {&scene6, "scene6"},
        {&scene7, "scene7"}, {&scene7b, "scene7"}, {&scene8, "scene8"}, {&scene8b, "scene8"},
        {&scene9, "scene9"}}) {
    *scene = LoadScene(name);
  }

  Play("7_twist", TwistScenePart, {1, 4, 6});
  Play("8_collapse", CollapseScenePart, {1, 3, 6});
  Play("9_scrollscene", ScrollScenePart, {1, 4, 9});
  Play("10_tunnel", TunnelPart, {0.5, 2, 4});
  Play("11_ground", GroundScenePart, {1, 5, 9});
  Play("12_spiral", SpriteSpiralPart, {0.5, 1, 2});
  Play("13_feedback", FeedbackScenePart, {0.5, 1.5, 2.5});
  Play("14_bump", BumpScenePart, {1, 2.5, 4});
  Play("15_finale", FinalePart, {2, 12, 22});
}

}  // namespace
