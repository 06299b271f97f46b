// Scene 5: a village on the slope above a lake, firs around it and mountains behind,
// seen from over the water, where a lone boat drifts. The object named "ground" is the
// land itself.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/gendata/scene_flight.h"
#include "tools/gendata/scene_random.h"

namespace scenegen {
namespace {

constexpr int kTerrainCells = 16;  // coarse: the wireframe must read as drawn land, not a mesh
constexpr float kTerrainCell = 42;
constexpr int kHouses = 11;
constexpr int kFirs = 16;

float Smooth(float s) {
  s = std::clamp(s, 0.f, 1.f);
  return s * s * (3 - 2 * s);
}

// Height of the land; the lake is where it would dip below 0.
float Land(float x, float z) {
  const float slope = 0.22f * (z + 40);
  const float range = 150 * Smooth((z - 90) / 170) * (0.72f + 0.28f * std::sin(x / 45) * std::cos(x / 71 + 1));
  const float swell = 5 * std::sin(x * 0.05f + z * 0.03f);
  return std::max(0.f, slope + range + swell);
}

// The lowest land under a square footprint, so a building never floats.
float Footing(float x, float z, float half) {
  float low = Land(x, z);
  for (float dx : {-half, half}) {
    for (float dz : {-half, half}) low = std::min(low, Land(x + dx, z + dz));
  }
  return low - 1;
}

Mesh House(SceneRandom& random) {
  const float w = random.Between(10, 14), wall = random.Between(11, 15), roof = random.Between(8, 11);
  return MakePrism({{-w, 0}, {w, 0}, {w, wall}, {0, wall + roof}, {-w, wall}}, random.Between(9, 13));
}

Mesh Church() {
  Mesh church = MakePrism({{-12, 0}, {12, 0}, {12, 18}, {0, 29}, {-12, 18}}, 22);
  Append(church, Moved(MakeBox({8, 26, 8}), {0, 26, -30}));
  Append(church, Moved(MakeLathe({{0, 0}, {11.3f, 0}, {0, 30}}, 4, float(std::numbers::pi / 4)), {0, 52, -30}));
  return church;
}

Mesh Fir(float height) {
  return MakeLathe({{0, 0},
                    {2, 0},
                    {2, 5},
                    {0.36f * height, 5},
                    {0.16f * height, 0.45f * height},
                    {0.27f * height, 0.45f * height},
                    {0, height}},
                   6);
}

// A rowing boat: a hull section drawn out along its length, lying along x.
Mesh Boat() {
  const Mesh hull = MakePrism({{-4, 0}, {4, 0}, {6, 3.5f}, {-6, 3.5f}}, 14);
  return Rotated(hull, {0, 1, 0}, float(std::numbers::pi / 2));
}

struct Spot {
  float x, z, clearance;
};

bool Free(const std::vector<Spot>& taken, float x, float z, float clearance) {
  return std::all_of(taken.begin(), taken.end(), [&](const Spot& s) {
    return std::hypot(s.x - x, s.z - z) >= s.clearance + clearance;
  });
}

}  // namespace

SceneDescription MakeVillageScene() {
  constexpr uint32_t kFlight = 900;  // the part's 15 s
  SceneDescription scene;
  scene.objects.push_back(Placed("ground", MakeHeightField(kTerrainCells, kTerrainCells, kTerrainCell, Land)));

  SceneRandom random(5);
  std::vector<Spot> taken = {{-70, 60, 40}};
  scene.objects.push_back(Placed("church", Church(), {-70, Footing(-70, 60, 26), 60}));
  for (int i = 0; i < kHouses;) {
    const float x = random.Between(-130, 130), z = random.Between(-22, 75);
    if (!Free(taken, x, z, 20)) continue;
    taken.push_back({x, z, 20});
    // One draw per statement: the order of a call's arguments is the compiler's choice,
    // and the scene must come out the same whichever compiler built the generator.
    const Mesh plain = House(random);
    const Mesh house = Rotated(plain, {0, 1, 0}, random.Between(-0.5, 0.5));
    scene.objects.push_back(Placed("house " + std::to_string(++i), house, {x, Footing(x, z, 15), z}));
  }
  for (int i = 0; i < kFirs;) {
    const float x = random.Between(-200, 200), z = random.Between(-30, 190);
    if (!Free(taken, x, z, 12)) continue;
    taken.push_back({x, z, 12});
    scene.objects.push_back(
        Placed("fir " + std::to_string(++i), Fir(random.Between(24, 40)), {x, Footing(x, z, 3), z}));
  }

  SceneObject boat = Placed("boat", Boat(), {-130, 0, -85});
  boat.path = SampleFlight([](double s) { return VECTOR{float(-130 + 80 * s), 0, float(-85 + 10 * s)}; }, kFlight);
  boat.turnAxis = {0, 1, 0};
  boat.turn = {{0, 0}, {kFlight, -0.35f}};
  scene.objects.push_back(std::move(boat));

  scene.camera.eye = SampleFlight(
      [](double s) { return VECTOR{float(-170 + 210 * s), float(75 + 30 * s), float(-300 + 90 * s)}; }, kFlight);
  scene.camera.target = SampleFlight(
      [](double s) { return VECTOR{float(10 * s), float(40 + 15 * s), float(60 + 50 * s)}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
