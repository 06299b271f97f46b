// Pixel rules of the fills and the antialiased lines, checked pixel for pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/rounding_mode.h"
#include "render/round_down.h"
#include "render/scan.h"
#include "test_scene.h"

namespace {

constexpr uint32_t kBackground = 0xAB000000;  // top byte set, so writes that touch it show
constexpr uint32_t kInk = 0x00C0FFEE;

class ScanTest : public ::testing::Test {
 protected:
  void SetUp() override { UseShowRounding(); }

  uint32_t& At(int column, int row) { return frame[row * kFrameWidth + column]; }

  std::vector<uint32_t> frame = std::vector<uint32_t>(kFrameWidth * kFrameHeight, kBackground);
  std::vector<uint32_t> flat = std::vector<uint32_t>(kMapSize * kMapSize, kInk);
};

ScreenVertex Corner(float x, float y, float u = 0, float v = 0) { return {x, y, CeilAsFloat(y), u, v}; }

ScreenPolygon Polygon(std::vector<ScreenVertex>& ring) {
  ScreenPolygon polygon;
  polygon.vertices = ring.data();
  polygon.count = static_cast<uint32_t>(ring.size());
  return polygon;
}

// Which pixels were inked, row by row, as [first, end) column ranges; rows not listed are empty.
struct Row {
  int row, first, end;
};

void ExpectCoverage(const std::vector<uint32_t>& frame, uint32_t ink, const std::vector<Row>& rows) {
  std::vector<uint32_t> expected(frame.size(), kBackground);
  for (const Row& r : rows)
    for (int c = r.first; c < r.end; ++c) expected[r.row * kFrameWidth + c] = ink;
  for (size_t i = 0; i < frame.size(); ++i)
    ASSERT_EQ(frame[i], expected[i]) << "column " << i % kFrameWidth << " row " << i / kFrameWidth;
}

TEST_F(ScanTest, FillCoversPixelCentresInsideAndSkipsTheFlatBottomEdge) {
  // Left edge x = 10 - (r - 10) / 2, right edge x = r: columns ceil(left) .. r - 1.
  std::vector<ScreenVertex> ring = {Corner(10, 10), Corner(5, 20), Corner(20, 20)};
  FillEnvMapped(Polygon(ring), flat.data(), frame.data());
  std::vector<Row> rows;
  for (int r = 11; r < 20; ++r) rows.push_back({r, static_cast<int>(std::ceil(10 - (r - 10) / 2.0)), r});
  ExpectCoverage(frame, kInk, rows);
  EXPECT_EQ(rows.front().first, 10);
  EXPECT_EQ(rows.back().first, 6);
}

TEST_F(ScanTest, DegenerateAndClockwisePolygonsDrawNothing) {
  const std::vector<std::vector<ScreenVertex>> cases = {
      {Corner(10, 10), Corner(20, 20), Corner(5, 20)},                  // clockwise
      {Corner(10, 30), Corner(50, 30), Corner(90, 30)},                 // all on one row
      {Corner(10, 30.2f), Corner(10, 30.9f), Corner(90, 30.5f)},        // between two rows
      {Corner(60, 60), Corner(60, 90), Corner(20, 90), Corner(20, 60)},  // clockwise square
  };
  for (std::vector<ScreenVertex> ring : cases) {
    FillEnvMapped(Polygon(ring), flat.data(), frame.data());
    FillEnvMappedAdditive(Polygon(ring), flat.data(), frame.data());
  }
  ExpectCoverage(frame, kInk, {});
}

TEST_F(ScanTest, FlatTopPassesOverTheLevelFirstEdge) {
  // Ring top-right, top-left, bottom-left, bottom-right: the top vertex is the first
  // top corner, so the left walker's first edge is level and covers no row.
  std::vector<ScreenVertex> ring = {Corner(40.5f, 30), Corner(20.5f, 30), Corner(20.5f, 35),
                                    Corner(40.5f, 35)};
  FillEnvMapped(Polygon(ring), flat.data(), frame.data());
  std::vector<Row> rows;
  for (int r = 30; r < 35; ++r) rows.push_back({r, 21, 41});
  ExpectCoverage(frame, kInk, rows);

  // Started one corner later, the level edge is the right walker's first instead.
  std::fill(frame.begin(), frame.end(), kBackground);
  std::vector<ScreenVertex> rotated = {Corner(20.5f, 30), Corner(20.5f, 35), Corner(40.5f, 35),
                                       Corner(40.5f, 30)};
  FillEnvMapped(Polygon(rotated), flat.data(), frame.data());
  ExpectCoverage(frame, kInk, rows);
}

TEST_F(ScanTest, TexelsFollowUDownTheRowsAndVAcrossTheColumns) {
  const std::vector<uint32_t> map = IndexMap();
  // u = 2x picks the map row, v = y the column; both exact in 16.16 (the left edge's
  // height is a power of two, so its reciprocal step is exact too).
  std::vector<ScreenVertex> ring = {Corner(20, 20, 40, 20), Corner(20, 36, 40, 36), Corner(200, 36, 400, 36),
                                    Corner(200, 20, 400, 20)};
  ScreenPolygon polygon = Polygon(ring);
  polygon.dudx = 2;
  FillEnvMapped(polygon, map.data(), frame.data());
  for (int r = 20; r < 36; ++r)
    for (int c = 20; c < 200; ++c) ASSERT_EQ(At(c, r), ((2u * c) & 255) * 256 + r) << c << "," << r;
  EXPECT_EQ(At(19, 30), kBackground);
  EXPECT_EQ(At(200, 30), kBackground);
}

TEST_F(ScanTest, TexelCoordinatesWrapBothWays) {
  const std::vector<uint32_t> map = IndexMap();
  // u = -0.5 is -32768 in 16.16: row -1, which wraps to 255; v = 256.25 wraps to column 0.
  std::vector<ScreenVertex> ring = {Corner(50, 50, -0.5f, 256.25f), Corner(50, 54, -0.5f, 256.25f),
                                    Corner(54, 54, -0.5f, 256.25f)};
  FillEnvMapped(Polygon(ring), map.data(), frame.data());
  EXPECT_EQ(At(50, 53), 255u * 256 + 0);
  EXPECT_EQ(At(52, 53), 255u * 256 + 0);
}

TEST_F(ScanTest, NonFiniteGradientsStepByNothing) {
  const std::vector<uint32_t> map = IndexMap();
  std::vector<ScreenVertex> ring = {Corner(50, 50, 3, 7), Corner(50, 54, 3, 7), Corner(58, 54, 3, 7)};
  ScreenPolygon polygon = Polygon(ring);
  polygon.dudx = INFINITY;
  polygon.dvdx = NAN;
  FillEnvMapped(polygon, map.data(), frame.data());
  for (int c = 50; c < 56; ++c) EXPECT_EQ(At(c, 53), 3u * 256 + 7);
}

TEST_F(ScanTest, AdditiveFillSaturatesEachChannel) {
  std::vector<uint32_t> grey(kMapSize * kMapSize, 0x00808080);
  std::fill(frame.begin(), frame.end(), 0x00A0A010);
  std::vector<ScreenVertex> ring = {Corner(10, 10), Corner(5, 20), Corner(20, 20)};
  FillEnvMappedAdditive(Polygon(ring), grey.data(), frame.data());
  EXPECT_EQ(At(10, 11), 0x00FFFF90u);
  EXPECT_EQ(At(10, 10), 0x00A0A010u);
}

// Expected picture of a white line on black, built from the line's own pixel list.
struct LineCase {
  const char* name;
  ScreenVertex from, to;
  std::vector<std::pair<int, int>> line;     // pixels in the colour
  std::vector<std::pair<int, int>> heavy;    // neighbours with the larger weight
  std::vector<std::pair<int, int>> light;    // neighbours with the smaller weight
  uint32_t heavyValue, lightValue;           // per channel, white on black
};

std::vector<std::pair<int, int>> Points(int c0, int r0, int dc, int dr, int n) {
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i < n; ++i) points.push_back({c0 + i * dc, r0 + i * dr});
  return points;
}

uint32_t Grey(uint32_t level) { return level * 0x010101; }

TEST_F(ScanTest, LineWeightsForLevelUprightAndDiagonalEdges) {
  const LineCase cases[] = {
      // 176/256 and 79/256 of 255: 175 above the line, 78 below; the start pixel has no neighbours.
      {"horizontal", Corner(10, 50), Corner(20.9f, 50.5f), Points(10, 50, 1, 0, 11), Points(11, 49, 1, 0, 10),
       Points(11, 51, 1, 0, 10), Grey(175), Grey(78)},
      {"vertical", Corner(30, 20), Corner(30.7f, 10), Points(30, 10, 0, 1, 11), Points(29, 11, 0, 1, 10),
       Points(31, 11, 0, 1, 10), Grey(175), Grey(78)},
      {"diagonal", Corner(10, 10), Corner(20, 20), Points(10, 10, 1, 1, 11), Points(11, 10, 1, 1, 10),
       Points(11, 12, 1, 1, 10), Grey(127), Grey(126)},
  };
  for (const LineCase& line : cases) {
    SCOPED_TRACE(line.name);
    std::vector<uint32_t> black(frame.size(), 0);
    DrawEdge(line.from, line.to, 0x00FFFFFF, black.data());
    std::vector<uint32_t> expected(frame.size(), 0);
    for (auto [c, r] : line.heavy) expected[r * kFrameWidth + c] = line.heavyValue;
    for (auto [c, r] : line.light) expected[r * kFrameWidth + c] = line.lightValue;
    for (auto [c, r] : line.line) expected[r * kFrameWidth + c] = 0x00FFFFFF;
    for (size_t i = 0; i < black.size(); ++i)
      ASSERT_EQ(black[i], expected[i]) << "column " << i % kFrameWidth << " row " << i / kFrameWidth;
  }
}

TEST_F(ScanTest, ShallowSlopeStepsDownWhenTheAccumulatorWraps) {
  // dy/dx = 1/4: the accumulator gains 0x4000 per column and wraps on every fourth.
  std::vector<uint32_t> black(frame.size(), 0);
  DrawEdge(Corner(100, 100), Corner(108, 102), 0x00FFFFFF, black.data());
  const int rows[] = {100, 100, 100, 100, 101, 101, 101, 101, 102};
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(black[rows[i] * kFrameWidth + 100 + i], 0x00FFFFFFu) << i;
  // Neighbour weights follow the accumulator: after one step 0x4000, w = 64.
  EXPECT_EQ(black[99 * kFrameWidth + 101], Grey((255 * 191) >> 8));
  EXPECT_EQ(black[101 * kFrameWidth + 101], Grey((255 * 64) >> 8));
}

TEST_F(ScanTest, OutlineSkipsPointEdgesAndNeverWritesTheTopByte) {
  // The second edge has both ends in pixel (40, 40): it draws nothing there, while
  // the other two edges meet it from both sides.
  std::vector<ScreenVertex> ring = {Corner(10.2f, 40.9f), Corner(40.1f, 40.2f), Corner(40.8f, 40.7f)};
  ScreenPolygon polygon = Polygon(ring);
  polygon.colour = 0xFFFF0000;
  DrawOutline(polygon, frame.data());
  for (int c = 10; c <= 40; ++c) EXPECT_EQ(At(c, 40), 0xABFF0000u) << c;
  EXPECT_EQ(At(9, 40), kBackground);
  EXPECT_EQ(At(41, 40), kBackground);
  // Blended neighbours change colour bytes only.
  EXPECT_EQ(At(20, 39) & 0xFF000000, 0xAB000000u);
  EXPECT_NE(At(20, 39), kBackground);
}

TEST_F(ScanTest, RoundingHelpersFloorAndCeilUnderTheShowMode) {
  const struct {
    float value;
    int32_t floor, ceil;
  } cases[] = {{2.5f, 2, 3}, {-2.5f, -3, -2}, {7.0f, 7, 7}, {-0.0f, 0, 0}, {1e20f, INT32_MIN, INT32_MIN}};
  for (const auto& c : cases) {
    EXPECT_EQ(FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(CeilToInt(c.value), c.ceil) << c.value;
  }
  EXPECT_EQ(FloorToInt(NAN), INT32_MIN);
  EXPECT_EQ(CeilAsFloat(116.2f), 117.0f);
}

}  // namespace
