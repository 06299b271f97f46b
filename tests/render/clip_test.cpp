// The frustum planes, clipping, depth keys and the draw-list sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "base/rounding_mode.h"
#include "render/clip.h"
#include "scenefile/scene.h"

namespace {

class ClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.focalLength = 400;
    renderer.scene = &scene;
    SetupFrustum(renderer);
  }

  CVERTEX Classified(VECTOR position, float u = 0, float v = 0) {
    CVERTEX vertex;
    vertex.position = position;
    vertex.u = u;
    vertex.v = v;
    for (const PLANE& plane : renderer.planes) ClassifyVertex(plane, vertex);
    return vertex;
  }

  uint32_t ClipTriangle(const CVERTEX& a, const CVERTEX& b, const CVERTEX& c) {
    clipBufferA[0] = a;
    clipBufferA[1] = b;
    clipBufferA[2] = c;
    return ClipToFrustum(renderer);
  }

  Renderer renderer;  // sets the show's rounding mode for the thread
  Scene scene;
};

// The frustum's own classification skips the zero terms of its planes: it must give
// the plane-by-plane outcode for points on and beside every plane, zeros of both
// signs, and coordinates that are not finite.
TEST_F(ClipTest, FrustumClassificationEqualsThePlaneByPlaneOne) {
  const float kInfinity = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float z = 400;
  // Where the left and bottom planes cross depth z, and the float on either side.
  const float left = -z * renderer.planes[1].normal.z / renderer.planes[1].normal.x;
  const float bottom = -z * renderer.planes[3].normal.z / renderer.planes[3].normal.y;
  std::vector<VECTOR> points = {
      {0, 0, z},          {0.0f, -0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}, {0, 0, -10},      {0, 0, std::nextafter(-10.0f, -11.0f)},
      {left, 0, z},       {-left, 0, z},       {0, bottom, z},        {0, -bottom, z},  {kInfinity, 0, z},
      {0, -kInfinity, z}, {0, 0, kInfinity},   {0, 0, -kInfinity},    {kNaN, 0, z},     {0, kNaN, z},
      {0, 0, kNaN},       {1e30f, 1e-30f, -1e30f}, {-1e-40f, 1e-40f, 1e-40f}};
  for (float x : {left, bottom}) {
    points.push_back({std::nextafter(x, 0.0f), std::nextafter(x, 0.0f), z});
    points.push_back({std::nextafter(x, -1e9f), std::nextafter(x, -1e9f), z});
  }
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-600.0f, 600.0f);
  for (int i = 0; i < 2000; ++i) points.push_back({coordinate(random), coordinate(random), coordinate(random)});
  for (const VECTOR& point : points) {
    CVERTEX vertex;
    vertex.position = point;
    ClassifyInFrustum(renderer, vertex);
    EXPECT_EQ(vertex.outcode, Classified(point).outcode) << point.x << " " << point.y << " " << point.z;
  }
}

TEST_F(ClipTest, SidePlanesSitJustInsideTheDrawingWindow) {
  // At depth z a point projects f·x/z pixels from the centre: 157.9 pixels is inside,
  // 158 is not (the planes are turned in by 0.0001 radian).
  struct Case {
    VECTOR position;
    int32_t outcode;
  };
  const float z = 400;
  const Case cases[] = {
      {{0, 0, z}, kAllPlanes},
      {{-157.9f, 0, z}, kAllPlanes},
      {{157.9f, 0, z}, kAllPlanes},
      {{-158.0f, 0, z}, kAllPlanes & ~kLeftBit},
      {{158.0f, 0, z}, kAllPlanes & ~kRightBit},
      {{0, -115.9f, z}, kAllPlanes},
      {{0, -116.0f, z}, kAllPlanes & ~kBottomBit},
      {{0, 116.0f, z}, kAllPlanes & ~kTopBit},
      {{0, 0, -10}, kNearBit},  // behind the eye: outside all four sides
      {{0, 0, -10.01f}, 0},
      {{0, 0, NAN}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Classified(c.position).outcode, c.outcode)
        << c.position.x << " " << c.position.y << " " << c.position.z;
  EXPECT_NEAR(std::atan2(renderer.planes[1].normal.z, renderer.planes[1].normal.x), 0.376089, 1e-6);
  EXPECT_NEAR(std::atan2(renderer.planes[3].normal.z, renderer.planes[3].normal.y), 0.282157, 1e-6);
}

// Sines and cosines of the side angles are the float just below the exact value (the
// show rounds down), never one unit off: at these focal lengths the float functions
// miss by one, which moves a plane enough to pick a neighbouring texel.
TEST_F(ClipTest, PlaneNormalsAreTheExactSinesAndCosinesRoundedOnce) {
  auto roundedOnce = [](float stored, double exact) {
    return double(stored) <= exact && double(std::nextafter(stored, INFINITY)) > exact;
  };
  for (float focal : {129.0f, 171.0f, 176.0f, 184.0f, 400.0f}) {
    SCOPED_TRACE(focal);
    scene.focalLength = focal;
    SetupFrustum(renderer);
    const double a = float(std::atan2(double(kWindowHalfWidth), double(focal)) - 0.0001);
    const double b = float(std::atan2(double(kWindowHalfHeight), double(focal)) - 0.0001);
    EXPECT_TRUE(roundedOnce(renderer.planes[1].normal.x, std::cos(a)));
    EXPECT_TRUE(roundedOnce(renderer.planes[1].normal.z, std::sin(a)));
    EXPECT_TRUE(roundedOnce(renderer.planes[3].normal.y, std::cos(b)));
    EXPECT_TRUE(roundedOnce(renderer.planes[3].normal.z, std::sin(b)));
    EXPECT_EQ(renderer.planes[4].normal.y, -renderer.planes[3].normal.y);
  }
}

TEST_F(ClipTest, TriangleInsideComesOutUnchanged) {
  const CVERTEX a = Classified({0, 10, 100}, 1, 2), b = Classified({-10, 0, 100}, 3, 4),
                c = Classified({10, 0, 100}, 5, 6);
  ASSERT_EQ(ClipTriangle(a, b, c), 3u);
  const CVERTEX* expected[] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(clipBufferB[i].position.x, expected[i]->position.x);
    EXPECT_EQ(clipBufferB[i].position.y, expected[i]->position.y);
    EXPECT_EQ(clipBufferB[i].u, expected[i]->u);
    EXPECT_EQ(clipBufferB[i].outcode, kAllPlanes);
  }
}

TEST_F(ClipTest, OneCornerBeyondTheLeftPlaneMakesAQuadrilateral) {
  const CVERTEX a = Classified({-300, 0, 100}, 0, 100), b = Classified({0, -10, 100}, 50, 10),
                c = Classified({0, 10, 100}, 200, 30);
  ASSERT_EQ(a.outcode & kLeftBit, 0);
  ASSERT_EQ(ClipTriangle(a, b, c), 4u);
  // Order: crossing on edge a-b, b, c, crossing on the closing edge c-a.
  EXPECT_EQ(clipBufferB[1].position.y, -10);
  EXPECT_EQ(clipBufferB[2].position.y, 10);
  const PLANE& left = renderer.planes[1];
  for (int k : {0, 3}) {
    const CVERTEX& made = clipBufferB[k];
    const CVERTEX& from = k == 0 ? a : c;
    const CVERTEX& to = k == 0 ? b : a;
    EXPECT_NEAR(Dot(left.normal, made.position), 0, 1e-3) << k;
    const float t = (made.position.x - from.position.x) / (to.position.x - from.position.x);
    EXPECT_NEAR(made.u, from.u + t * (to.u - from.u), 1e-3) << k;
    EXPECT_NEAR(made.v, from.v + t * (to.v - from.v), 1e-3) << k;
    // On the plane itself; rounding may put it either side of it.
    EXPECT_EQ(made.outcode | kLeftBit, kAllPlanes) << k;
  }
}

TEST_F(ClipTest, TrianglesBehindTheEye) {
  // In the mirror image of the viewing pyramid behind the eye: outside every side
  // plane, and beyond 10 units outside the near plane too.
  const VECTOR far[] = {{0, 10, -100}, {-10, 0, -100}, {10, 0, -100}};
  for (const VECTOR& p : far) EXPECT_EQ(Classified(p).outcode, 0);
  // At 5 units behind only the near bit is set, and clipping removes the triangle.
  const CVERTEX a = Classified({0, 1, -5}), b = Classified({-1, 0, -5}), c = Classified({1, 0, -5});
  EXPECT_EQ(a.outcode, kNearBit);
  EXPECT_EQ(ClipTriangle(a, b, c), 0u);
}

TEST_F(ClipTest, PolygonThatWouldOverflowTheBufferIsDropped) {
  // 19 corners alternating inside and outside need 28 entries after one plane.
  CVERTEX ring[19];
  for (int i = 0; i < 19; ++i) ring[i] = Classified({i % 2 ? -300.0f : 0.0f, static_cast<float>(i), 100});
  CVERTEX out[kClipBufferSize];
  EXPECT_EQ(ClipToPlane(renderer, renderer.planes[1], ring, 19, out), 0u);
  EXPECT_EQ(ClipToPlane(renderer, renderer.planes[1], ring, 0, out), 0u);
}

TEST(DepthKeyTest, MeanDepthTimesAHundredThousandSaturating) {
  UseShowRounding();
  EXPECT_EQ(DepthKey(3 * 20.0f, 3), 2000000);
  EXPECT_EQ(DepthKey(4 * 0.5f, 4), 50000);
  EXPECT_EQ(DepthKey(3 * 30000.0f, 3), INT32_MAX);
  EXPECT_EQ(DepthKey(3 * -30000.0f, 3), INT32_MIN);
  EXPECT_EQ(DepthKey(NAN, 3), INT32_MAX);
}

// The draw-list sort as a plain recursive quicksort on the middle pivot; the one in
// the renderer must leave equal keys in exactly the same order.
void ReferenceSort(std::vector<ScreenPolygon*>& list, int32_t lo, int32_t hi) {
  for (;;) {
    int32_t i = lo, j = hi;
    const int32_t pivot = list[(lo + hi) / 2]->depthKey;
    do {
      while (list[i]->depthKey < pivot) ++i;
      while (list[j]->depthKey > pivot) --j;
      if (i <= j) std::swap(list[i++], list[j--]);
    } while (i <= j);
    if (lo < j) ReferenceSort(list, lo, j);
    if (i >= hi) return;
    lo = i;
  }
}

std::vector<ScreenPolygon*> Pointers(std::vector<ScreenPolygon>& records) {
  std::vector<ScreenPolygon*> list;
  for (ScreenPolygon& record : records) list.push_back(&record);
  return list;
}

TEST(SortDrawListTest, SortsKeysAndLeavesTiesWhereTheQuicksortPutsThem) {
  std::vector<ScreenPolygon> one(1);
  std::vector<ScreenPolygon*> single = Pointers(one);
  SortDrawList(single.data(), 0, 0);
  EXPECT_EQ(single[0], &one[0]);

  std::vector<ScreenPolygon> three(3);
  three[0].depthKey = 5;
  three[1].depthKey = 1;
  three[2].depthKey = 3;
  std::vector<ScreenPolygon*> list = Pointers(three);
  SortDrawList(list.data(), 0, 2);
  EXPECT_EQ(list, (std::vector<ScreenPolygon*>{&three[1], &three[2], &three[0]}));

  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    std::vector<ScreenPolygon> records(1 + random() % 300);
    const int32_t spread = round % 2 ? 5 : 1000000;  // many ties, or hardly any
    for (ScreenPolygon& record : records)
      record.depthKey = static_cast<int32_t>(random() % spread) - spread / 2;
    std::vector<ScreenPolygon*> sorted = Pointers(records);
    std::vector<ScreenPolygon*> expected = sorted;
    SortDrawList(sorted.data(), 0, static_cast<int32_t>(sorted.size()) - 1);
    ReferenceSort(expected, 0, static_cast<int32_t>(expected.size()) - 1);
    ASSERT_EQ(sorted, expected) << "round " << round;
    ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end(),
                               [](auto* a, auto* b) { return a->depthKey < b->depthKey; }));
  }
}

}  // namespace
