// A wireframe scene in front of a wobbling band of texture, while three pairs of
// credit pictures slide in from the left, rest, and slide out.
#include <cmath>
#include <limits>
#include <memory>

#include "bitmap/blit.h"
#include "effects/frame_filter.h"
#include "effects/part_steps.h"
#include "effects/part_timer.h"
#include "effects/parts.h"
#include "math3d/mode_real.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

PartTimer timer;
constexpr double kUnitsPerSecond = part_clock::kCreditsUnitsPerSecond;

constexpr int kBandTop = 20;
constexpr int kBandCellRows = 15;

constexpr int kFirstRow = 20;
constexpr uint32_t kBlue = 225;
constexpr int kObjectsPerRedStep = 4;  // every fourth object is one step redder

// One credit and its second line. The first picture slides in (x = e - enterOffset),
// rests at 0 while the second slides in (x = e - secondStop), both rest, then the
// first slides out (x = leaveFrom - e) until the pair disappears together.
struct CreditPair {
  const std::unique_ptr<Bitmap>& first;
  const std::unique_ptr<Bitmap>& second;
  double enterAfter;  // shown only for e strictly after this
  double enterOffset;
  double secondFrom;
  double secondStop;
  double leaveFrom;
  double goneFrom;
  int secondRestX;
  int secondY;
};

constexpr double kAlways = -std::numeric_limits<double>::infinity();

// The first pair enters from -270 and jumps the last 10 pixels to 0; its second
// line and the next pair's jump from 0 to 10 when they stop. The third pair's
// second line stops at 0, lower down.
const CreditPair kCredits[] = {
    {credubo1, credubo2, kAlways, 270, 260, 480, 600, 860, 10, 80},
    {credjol1, credjol2, 1000, 1290, 1290, 1520, 1630, 1890, 10, 80},
    {credvk1, credvk2, 2000, 2290, 2290, 2520, 2630, part_clock::kCreditsGone, 0, 100},
};

void DrawCredits(ModeDouble e) {
  for (const CreditPair& pair : kCredits) {
    if (!(e > pair.enterAfter && e < pair.goneFrom)) continue;
    if (e < pair.secondFrom) {
      BlitTransparent(*pair.first, Trunc(e - pair.enterOffset), kFirstRow, currentFrame);
      return;
    }
    const int firstX = e < pair.leaveFrom ? 0 : Trunc(pair.leaveFrom - e);
    const int secondX = e < pair.secondStop ? Trunc(e - pair.secondStop) : pair.secondRestX;
    BlitTransparent(*pair.first, firstX, kFirstRow, currentFrame);
    BlitAdd(*pair.second, secondX, pair.secondY, currentFrame);
    return;
  }
}

}  // namespace

void CreditsPart() {
  const ModeDouble e = timer.Update(kUnitsPerSecond);
  const ModeDouble t = ShowClock;
  ClearFrame();
  Scene& scene = *scene3;
  SetCameraPingPong(scene);

  // Not clamped: from about 24 objects on the red sum can pass 255 and carry into
  // the top byte, which the wireframe drawing ignores.
  const uint32_t red = uint32_t(Trunc(240.0 + 10.0 * Sin(t)));
  const uint32_t green = uint32_t(Trunc(240.0 + 5.0 * Cos(2.0 * t)));
  for (uint32_t k = 0; k < scene.objectCount && k < scene.objects.size(); ++k) {
    scene.objects[k].colour = ((red + k / kObjectsPerRedStep) << 16) + (green << 8) + kBlue;
  }

  DrawWobbleBand(kBandTop, kBandCellRows, t);
  DrawScene(scene, *envmap2, DrawWireframe);
  DrawCredits(e);
}
