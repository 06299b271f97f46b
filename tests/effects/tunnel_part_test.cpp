#include <gtest/gtest.h>

#include "effects/grid_warp.h"
#include "effects/parts.h"
#include "part_fixture.h"
#include "part_probes.h"
#include "show/assets.h"
#include "show/show_clock.h"

namespace {

constexpr uint32_t kMarker = 0x00ABCDEF;

class TunnelTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    texture1 = std::make_unique<Bitmap>(Plain(256, 256, 0x00404040));
    tiv = std::make_unique<Bitmap>(320, 240);  // keyed out except for one marker
    tiv->pixels[230 * 320 + 10] = kMarker;
  }
  const GridPoint& Point(int i, int j) { return gridBuffer[i * kGridColumns + j]; }
};

// The part leaves the tube's mapping in the grid. Through point (13, 20) the sight line
// is (-0.5, -0.5, 18.5) and k = 2 - sqrt(20004) ~ -139.44; through (0, 0) it is
// (-13.5, -20.5, 18.5) and k ~ -4.02. u ~ 0.3 |18.5 k + 150 t|, light ~ -1.85 |k|
// toward zero, v the angle about the axis, mirrored.
TEST_F(TunnelTest, GridFollowsTheTube) {
  constexpr int kAnyV = -1;  // at (13, 20) the angle is pi/4: v sits on 128 exactly
  struct Case {
    double t;
    int i, j;
    int u, v, light;
  } cases[] = {
      {0, 13, 20, 773, kAnyV, -257},  // light -257.96: toward zero, not down
      {0, 0, 0, 22, 161, -7},
      {0, 25, 40, 24, 342, -8},       // below the axis: |atan2| mirrors the angle
      {1, 13, 20, 728, kAnyV, -257},  // the texture streams, the shading stays
      {1, 0, 0, 22, 161, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t = " << c.t << ", point (" << c.i << ", " << c.j << ")");
    ShowClock = c.t;
    TunnelPart();
    EXPECT_EQ(Point(c.i, c.j).u, c.u);
    if (c.v != kAnyV) {
      EXPECT_EQ(Point(c.i, c.j).v, c.v);
    }
    EXPECT_EQ(Point(c.i, c.j).light, c.light);
  }
}

// Copy then lit add of a plain texture: 0x40 + 0x40 + (64 light >> 4) per channel,
// black where the tube is deep; the frame picture is keyed on top.
TEST_F(TunnelTest, LitTubeOverTheCopyUnderTheFrame) {
  std::fill(frame_.begin(), frame_.end(), 0x00777777u);
  ShowClock = 2.0;
  TunnelPart();
  EXPECT_EQ(At(0, 0), 0u);                     // cleared above the band
  EXPECT_EQ(At(20, 0), 0x00646464u);           // light -7: 128 - 28
  EXPECT_EQ(At(20 + 8 * 13, 8 * 20), 0u);      // light -257: far past black
  EXPECT_EQ(At(220, 0), 0u);                   // cleared below the band
  EXPECT_EQ(At(230, 10), kMarker);
}

}  // namespace
