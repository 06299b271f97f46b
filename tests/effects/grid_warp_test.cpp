/*
 * Tests the grid warps, which cover a rectangle of 8 x 8-pixel cells with texels from a 256 x 256
 * texture, reading u, v and light interpolated between each cell's grid points. It also tests the
 * two fills that set those points from time. The fixture allocates and zeroes the shared
 * gridBuffer, sets the show's rounding mode, and starts the destination 20 rows down the frame. A
 * texture whose texel k holds k lets a test read back which texel reached each pixel.
 */
#include "effects/grid_warp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <random>
#include <vector>

#include "base/rounding_mode.h"
#include "show/frame.h"

namespace {

// Destination and Out both add these 20 rows, so tests address the warped rectangle from row 0; 25
// cells of 8 pixels end it at frame row 219.
constexpr int kTop = 20;  // where the show puts every warp
using Warp = void (*)(const GridPoint*, uint32_t*, const uint32_t*, uint32_t, uint32_t);

class GridWarpTest : public ::testing::Test {
 protected:
  // The warps are checked in the show's rounding mode. TearDown puts round-to-nearest back, since
  // the rounding mode is floating-point environment state that later tests would otherwise
  // inherit.
  void SetUp() override {
    UseShowRounding();
    AllocateGridBuffer();
    // Zeroing every point makes each test start from the same grid.
    for (int k = 0; k < kGridRows * kGridColumns; ++k) gridBuffer[k] = {};
  }
  void TearDown() override { std::fesetround(FE_TONEAREST); }

  GridPoint& Point(int i, int j) { return gridBuffer[i * kGridColumns + j]; }
  uint32_t* Destination() { return frame_.data() + kTop * kFrameWidth; }
  // Pixel (row, column) of the warped rectangle.
  uint32_t& Out(int row, int column) { return frame_[(kTop + row) * kFrameWidth + column]; }
  // In the brace order, u is the first field, v the second and light the sixth; the other fields
  // stay 0.
  void SetAll(int32_t u, int32_t v, int32_t light = 0) {
    for (int k = 0; k < kGridRows * kGridColumns; ++k) gridBuffer[k] = {u, v, 0, 0, 0, light, 0};
  }

  // Texel k holds k, so a pixel tells which texel landed on it.
  std::vector<uint32_t> indexTexture_ = [] {
    // The 65536 texels form the 256 x 256 texture, addressed by v * 256 + u.
    std::vector<uint32_t> texture(65536);
    for (uint32_t k = 0; k < texture.size(); ++k) texture[k] = k;
    return texture;
  }();
  std::vector<uint32_t> frame_ = std::vector<uint32_t>(kFramePixels, 0x00ABCDEFu);
};

TEST_F(GridWarpTest, IdentityGridLaysTheTextureOneTexelPerPixelAndStaysInItsRectangle) {
  // Point (i, j) = (8j, 8i) advances one texel per pixel; 25 x 40 cells need 26 rows and 41
  // columns of points.
  for (int i = 0; i <= 25; ++i)
    for (int j = 0; j <= 40; ++j) Point(i, j) = {8 * j, 8 * i, 0, 0, 0, 0, 0};
  const std::vector<uint32_t> before = frame_;
  GridWarpCopy(gridBuffer, Destination(), indexTexture_.data(), 40, 25);
  for (int row = 0; row < kFrameHeight; ++row) {
    for (int column = 0; column < kFrameWidth; ++column) {
      const int y = row - kTop;
      const uint32_t expected =
          (y >= 0 && y < 200) ? uint32_t(y * 256 + column) & 0xFFFF : before[row * kFrameWidth + column];
      ASSERT_EQ(frame_[row * kFrameWidth + column], expected) << "row " << row << " column " << column;
    }
  }
}

// Columns carry into the row before the 16-bit wrap, and rounding is downward.
TEST_F(GridWarpTest, CoordinatesWrapThroughTheTexelIndex) {
  // The index is (v * 256 + u) & 0xFFFF. For example, u 300, v 255 gives 65280 + 300 = 65580, and
  // 65580 & 0xFFFF = 44. Likewise u -257, v -1 gives -513, which wraps to 0xFDFF.
  struct Case {
    int32_t u, v;
    uint32_t texel;
  } cases[] = {
      {256, 0, 256},        // one row down, column 0
      {0, 256, 0},          // row 256 is row 0
      {300, 255, 44},        // past the last row: back to row 0
      {-1, 0, 0xFFFF},      // column -1 is the last texel of the last row
      {0, -1, 0xFF00},
      {-257, -1, 0xFDFF},    // -256 - 257
      {65536 + 3, 0, 3},
  };
  for (const Case& c : cases) {
    SetAll(c.u, c.v);
    // Two by two cells are 16 x 16 pixels, all equal because every point is.
    GridWarpCopy(gridBuffer, Destination(), indexTexture_.data(), 2, 2);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(Out(y, x), c.texel) << "u " << c.u << " v " << c.v;
  }
}

// Each pixel reads floor of the bilinear blend of its cell's corners at (x/8, y/8),
// for the coordinates and, in the lit variant, for the light.
TEST_F(GridWarpTest, CellsInterpolateTheirCornersBilinearlyRoundingDown) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int32_t> coordinate(-600, 600), light(-40, 40);
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 4; ++j) Point(i, j) = {coordinate(random), coordinate(random), 0, 0, 0, light(random), 0};
  std::vector<uint32_t> grey(65536);
  // Channels stay within 0x7F, so with the frame's 0x20 and a light term of up to plus or minus
  // 160, the sum can fall outside 0 to 255 on either side, which the clamp below covers.
  for (uint32_t k = 0; k < grey.size(); ++k) grey[k] = (k & 0x7F) * 0x010101u;

  // Rounds toward negative infinity: floorDiv(-1, 64) is -1, where C++ division gives 0.
  auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  // The four corner weights sum to 64, so dividing by 64 gives the interpolated value.
  auto blend = [&](int32_t GridPoint::*field, int m, int n, int y, int x) -> int64_t {
    return int64_t(8 - y) * (8 - x) * (Point(m, n).*field) + int64_t(8 - y) * x * (Point(m, n + 1).*field) +
           int64_t(y) * (8 - x) * (Point(m + 1, n).*field) + int64_t(y) * x * (Point(m + 1, n + 1).*field);
  };

  GridWarpCopy(gridBuffer, Destination(), indexTexture_.data(), 4, 3);
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 32; ++column) {
      const int m = row / 8, n = column / 8, y = row % 8, x = column % 8;
      const int64_t u = floorDiv(blend(&GridPoint::u, m, n, y, x), 64);
      const int64_t v = floorDiv(blend(&GridPoint::v, m, n, y, x), 64);
      ASSERT_EQ(Out(row, column), uint32_t((v * 256 + u) & 0xFFFF)) << row << ", " << column;
    }
  }

  std::fill(frame_.begin(), frame_.end(), 0x00202020u);
  GridWarpAddLit(gridBuffer, Destination(), grey.data(), 4, 3);
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 32; ++column) {
      const int m = row / 8, n = column / 8, y = row % 8, x = column % 8;
      const int64_t u = floorDiv(blend(&GridPoint::u, m, n, y, x), 64);
      const int64_t v = floorDiv(blend(&GridPoint::v, m, n, y, x), 64);
      // Light uses the same weights divided by 16, which is four times the interpolated light; a
      // uniform light of 5 gives 320 / 16 = 20.
      const int64_t lightTerm = floorDiv(blend(&GridPoint::light, m, n, y, x), 16);
      const int64_t texel = grey[(v * 256 + u) & 0xFFFF] & 0xFF;
      const uint32_t channel = uint32_t(std::clamp<int64_t>(texel + 0x20 + lightTerm, 0, 255));
      ASSERT_EQ(Out(row, column), channel * 0x010101u) << row << ", " << column;
    }
  }
}

TEST_F(GridWarpTest, VariantsCombineTexelAndFramePerChannel) {
  std::mt19937 random(11);
  std::vector<uint32_t> noise(65536);
  for (uint32_t& texel : noise) texel = random() & 0x00FFFFFFu;
  for (uint32_t& p : frame_) p = random();  // top bytes set: the blends must clear them
  SetAll(3, 7);
  const std::vector<uint32_t> before = frame_;
  // Every pixel of the 1 x 1 cell reads texel 7 * 256 + 3.
  const uint32_t s = noise[7 * 256 + 3];

  auto channels = [](uint32_t p) { return std::array<int, 3>{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}; };
  auto pack = [](std::array<int, 3> c) { return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]); };
  // pack rebuilds only the low three bytes, so each blend must leave the top byte 0.
  auto expectEach = [&](auto rule) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const auto d = channels(before[(kTop + y) * kFrameWidth + x]), t = channels(s);
        std::array<int, 3> out{};
        for (int c = 0; c < 3; ++c) out[c] = rule(d[c], t[c]);
        ASSERT_EQ(Out(y, x), pack(out));
      }
    }
  };

  GridWarpAdd(gridBuffer, Destination(), noise.data(), 1, 1);
  expectEach([](int d, int t) { return std::min(d + t, 255); });
  frame_ = before;
  GridWarpSubtract(gridBuffer, Destination(), noise.data(), 1, 1);
  expectEach([](int d, int t) { return std::max(d - t, 0); });
  frame_ = before;
  GridWarpAddLit(gridBuffer, Destination(), noise.data(), 1, 1);  // light 0: the same as the add
  expectEach([](int d, int t) { return std::min(d + t, 255); });
  frame_ = before;
  SetAll(3, 7, 5);  // L >> 4 = 20
  GridWarpAddLit(gridBuffer, Destination(), noise.data(), 1, 1);
  expectEach([](int d, int t) { return std::min(d + t + 20, 255); });
}

// With light -128, the term is -128 * 64 / 16 = -512, below any texel plus frame channel; +128
// adds 512 and clamps to white. Only the copy keeps the texel's top byte.
TEST_F(GridWarpTest, SaturationExtremesAndTheCopiedTopByte) {
  const std::vector<uint32_t> white(65536, 0x00FFFFFFu), marked(65536, 0xAB123456u);
  struct Case {
    const char* name;
    Warp warp;
    const std::vector<uint32_t>& texture;
    int32_t light;
    uint32_t expected;
  } cases[] = {
      {"add white", GridWarpAdd, white, 0, 0x00FFFFFFu},
      {"subtract white", GridWarpSubtract, white, 0, 0},
      {"lit at -128 is black", GridWarpAddLit, white, -128, 0},
      {"lit at +128 is white", GridWarpAddLit, marked, 128, 0x00FFFFFFu},
      {"copy keeps the top byte", GridWarpCopy, marked, 0, 0xAB123456u},
  };
  for (const Case& c : cases) {
    std::fill(frame_.begin(), frame_.end(), 0xFF405060u);
    SetAll(0, 0, c.light);
    c.warp(gridBuffer, Destination(), c.texture.data(), 40, 25);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < kFrameWidth; ++x) ASSERT_EQ(Out(y, x), c.expected) << c.name;
  }
}

TEST_F(GridWarpTest, NoCellsDrawNothingAndOversizedRequestsStayInTheGrid) {
  // Zero columns or zero rows must leave the frame as it was, for all four warps.
  SetAll(1, 1);
  const std::vector<uint32_t> before = frame_;
  for (Warp warp : {GridWarpCopy, GridWarpAdd, GridWarpSubtract, GridWarpAddLit}) {
    warp(gridBuffer, Destination(), indexTexture_.data(), 0, 25);
    warp(gridBuffer, Destination(), indexTexture_.data(), 40, 0);
  }
  EXPECT_EQ(frame_, before);

  // More cells than the grid holds draws the whole grid (80 x 50 cells, 640 pixels
  // a row, so each row runs on into the next) and reads nothing past it.
  std::vector<uint32_t> tall(kFrameWidth * 8 * kGridRows, 1);
  // Texel 1 * 256 + 1 = 257 marks written pixels, and the fill of 1 marks untouched ones.
  GridWarpCopy(gridBuffer, tall.data(), indexTexture_.data(), 1000, 1000);
  EXPECT_EQ(tall[(8 * (kGridRows - 1) - 1) * kFrameWidth], 257u);
  EXPECT_EQ(tall[(8 * (kGridRows - 1) + 1) * kFrameWidth], 1u);
}

TEST_F(GridWarpTest, GridFillsAtTimeZero) {
  // At point (0, 0), A = 0 and B = -0.5125, so u = int(127.5 + 127.5 cos(cos(0.4875))) = int(127.5
  // + 80.9) = 208.
  FillWobbleGrid(26, 0.0);
  EXPECT_EQ(Point(0, 0).u, 208);
  EXPECT_EQ(Point(0, 0).v, 203);
  FillNumberGrid(NumberLayer::kFirst, 26, 0.0);
  EXPECT_EQ(Point(0, 0).u, 208);
  EXPECT_EQ(Point(0, 0).v, 254);
  // Only rows 0 to rows-1 and columns 0 to 40 are written.
  Point(16, 0) = Point(0, 41) = {-7, -7, 0, 0, 0, 0, 0};
  // Sixteen rows write only rows 0 to 15 and columns 0 to 40, so the -7 markers at row 16 and
  // column 41 survive.
  FillWobbleGrid(16, 1.25);
  EXPECT_EQ(Point(16, 0).u, -7);
  EXPECT_EQ(Point(0, 41).u, -7);
}

// The fills hoist the terms that depend on one grid row or column; every point must
// still get exactly what the formula written out per point gives.
TEST_F(GridWarpTest, GridFillsMatchTheFormulasPointByPoint) {
  using std::cos, std::sin;
  struct Formula {
    void (*fill)(double t);
    double (*u)(double A, double B, double t);
    double (*v)(double A, double B, double t);
  } formulas[] = {
      {[](double t) { FillWobbleGrid(26, t); },
       [](double A, double B, double t) { return cos(cos(1.7 * t + B + 1) + A - sin(A - 0.5 * t)); },
       [](double A, double B, double t) { return cos(B - sin(B - 1.3 * t) - sin(1.15 * t + A + 2)); }},
      {[](double t) { FillNumberGrid(NumberLayer::kFirst, 26, t); },
       [](double A, double B, double t) { return cos(sin(A - t) + cos(2 * t + B + 1) + A); },
       [](double A, double B, double t) { return cos(sin(1.5 * t + A + 2) + sin(B - t) + B); }},
      {[](double t) { FillNumberGrid(NumberLayer::kSecond, 26, t); },
       [](double A, double B, double t) { return cos(sin(A + t) + cos(2 * t + B + 1) + A); },
       [](double A, double B, double t) { return cos(A - sin(B - 3 * t) - cos(1.5 * t + A + 2)); }},
  };
  // A hex literal fixes the constant's exact bits; A applies it twice by multiplication.
  const double oneThirteenth = 0x1.3b13b13b13b14p-4;
  for (const Formula& f : formulas) {
    for (double t : {0.0, 1.25, 37.93, 181.0625}) {
      f.fill(t);
      for (int i = 0; i < 26; ++i) {
        for (int j = 0; j <= 40; ++j) {
          // B runs from -0.5125 at j = 0 to 0.4875 at j = 40.
          const double A = i * oneThirteenth * oneThirteenth, B = (j - 20.5) * 0.025;
          // The int32_t conversion truncates toward zero and ASSERT_EQ is exact, so any hoisted
          // term that rounds differently fails here.
          ASSERT_EQ(Point(i, j).u, int32_t(127.5 + 8 * i + 127.5 * f.u(A, B, t))) << t << " " << i << " " << j;
          ASSERT_EQ(Point(i, j).v, int32_t(127.5 + 8 * j + 127.5 * f.v(A, B, t))) << t << " " << i << " " << j;
        }
      }
    }
  }
}

}  // namespace
