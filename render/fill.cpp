// The environment-mapped fills: two edge walkers go down the polygon from its top
// vertex, the left one forward around the ring carrying x, u and v, the right one
// backward carrying x alone; each row between them is one span.
#include <algorithm>
#include <cmath>

#include "math3d/mode_lanes.h"
#include "math3d/mode_real.h"
#include "render/round_down.h"
#include "render/scan.h"

namespace {

// Edge-walker state, shared by both fills and rebuilt for every polygon.
const ScreenVertex* leftCursor;   // vertex at which the current left edge ends
const ScreenVertex* rightCursor;  // same for the right edge
int32_t leftHeight;               // rows left on the current edge
int32_t rightHeight;
ModeFloat leftX, leftXStep;       // x of the left edge on the current row; per row
ModeFloat leftU, leftUStep;
ModeFloat leftV, leftVStep;
ModeFloat rightX, rightXStep;
uint32_t uStep, vStep;            // 16.16 change of u and v per pixel to the right

// Fill columns never leave the drawing window, even if an edge's x drifts while it
// is summed row by row: ceil(159.5 - 158) and ceil(159.5 + 158).
constexpr int32_t kFirstColumn = 2;
constexpr int32_t kEndColumn = 318;

int32_t RowsBetween(float upperCeil, float lowerCeil) {
  return FloorToInt(lowerCeil) - FloorToInt(upperCeil);
}

// A gradient that is not finite (an edge-on face) steps by nothing.
uint32_t FixedStep(float perPixel) {
  const float scaled = ScaledUp(ModeFloat(perPixel), kFixedOne);
  return std::isfinite(scaled) ? static_cast<uint32_t>(FloorToInt(scaled)) : 0;
}

void SetupRightEdge(const ScreenPolygon& polygon) {
  const ScreenVertex* cur = rightCursor;
  const ScreenVertex* next = cur == polygon.vertices ? polygon.vertices + polygon.count - 1 : cur - 1;
  rightCursor = next;
  const ModeFloat dy = ModeFloat(next->y) - cur->y;
  if (!(dy > 0.0f)) {
    rightHeight = 0;
    return;
  }
  rightHeight = RowsBetween(cur->yCeil, next->yCeil);
  rightXStep = (ModeFloat(next->x) - cur->x) / dy;
  rightX = cur->x + (ModeFloat(cur->yCeil) - cur->y) * rightXStep;
}

void SetupLeftEdge(const ScreenPolygon& polygon) {
  const ScreenVertex* cur = leftCursor;
  const ScreenVertex* next = cur == polygon.vertices + polygon.count - 1 ? polygon.vertices : cur + 1;
  leftCursor = next;
  const ModeFloat dy = ModeFloat(next->y) - cur->y;
  if (!(dy > 0.0f)) {
    leftHeight = 0;
    return;
  }
  leftHeight = RowsBetween(cur->yCeil, next->yCeil);
  const ModeFloat r = 1.0f / dy;
  const ModeFloat py = ModeFloat(cur->yCeil) - cur->y;
  if (LanesByHand()) {
    // x, u and v side by side
    const Lanes atCur{cur->x, cur->u, cur->v, 0.0f};
    const Lanes steps = LanesProduct(LanesDifference(Lanes{next->x, next->u, next->v, 0.0f}, atCur), LanesAll(r));
    const Lanes starts = LanesSum(atCur, LanesProduct(LanesAll(py), steps));
    leftXStep = steps[0];
    leftUStep = steps[1];
    leftVStep = steps[2];
    leftX = starts[0];
    leftU = starts[1];
    leftV = starts[2];
    return;
  }
  leftXStep = (ModeFloat(next->x) - cur->x) * r;
  leftX = cur->x + py * leftXStep;
  leftUStep = (ModeFloat(next->u) - cur->u) * r;
  leftU = cur->u + py * leftUStep;
  leftVStep = (ModeFloat(next->v) - cur->v) * r;
  leftV = cur->v + py * leftVStep;
}

// Moves a walker on to its next edge that covers a row; false when it reached the
// bottom vertex first.
bool NextRightEdge(const ScreenPolygon& polygon, const ScreenVertex* bottom) {
  do {
    if (rightCursor == bottom) return false;
    SetupRightEdge(polygon);
  } while (rightHeight <= 0);
  return true;
}

bool NextLeftEdge(const ScreenPolygon& polygon, const ScreenVertex* bottom) {
  do {
    if (leftCursor == bottom) return false;
    SetupLeftEdge(polygon);
  } while (leftHeight <= 0);
  return true;
}

// Where the rounding is done by hand, the walkers' sums and the span's start take
// four lanes at once (math3d/mode_lanes.h): the same bits for less work.
void StepWalkers(bool left, bool right) {
  if (LanesByHand()) {
    const Lanes stepped = LanesSum(Lanes{leftX, leftU, leftV, rightX}, Lanes{leftXStep, leftUStep, leftVStep, rightXStep});
    if (left) {
      leftX = stepped[0];
      leftU = stepped[1];
      leftV = stepped[2];
    }
    if (right) rightX = stepped[3];
    return;
  }
  if (right) rightX += rightXStep;
  if (left) {
    leftX += leftXStep;
    leftU += leftUStep;
    leftV += leftVStep;
  }
}

// The 16.16 texture coordinates of the span's first pixel, px to the right of the
// left edge.
void SpanStart(ModeFloat px, float dudx, float dvdx, uint32_t& u, uint32_t& v) {
  ModeFloat uStart, vStart;
  if (LanesByHand()) {
    const Lanes start =
        LanesSum(LanesProductOfTwo(LanesAll(px), Lanes{dudx, dvdx, 0.0f, 0.0f}), Lanes{leftU, leftV, 0.0f, 0.0f});
    uStart = start[0];
    vStart = start[1];
  } else {
    uStart = px * dudx + leftU;
    vStart = px * dvdx + leftV;
  }
  u = static_cast<uint32_t>(FloorToInt(ScaledUp(uStart, kFixedOne)));
  v = static_cast<uint32_t>(FloorToInt(ScaledUp(vStart, kFixedOne)));
}

using SpanRoutine = void (*)(uint32_t*, int32_t, uint32_t, uint32_t, uint32_t, uint32_t, const uint32_t*);

template <SpanRoutine Span>
void Fill(const ScreenPolygon& polygon, const uint32_t* texture, uint32_t* target) {
  if (polygon.count < 3) return;
  const ScreenVertex* top = polygon.vertices;
  const ScreenVertex* bottom = polygon.vertices;
  for (const ScreenVertex* vertex = polygon.vertices + 1; vertex < polygon.vertices + polygon.count; ++vertex) {
    if (vertex->y < top->y) top = vertex;
    if (vertex->y > bottom->y) bottom = vertex;
  }
  leftCursor = rightCursor = top;
  if (!NextRightEdge(polygon, bottom) || !NextLeftEdge(polygon, bottom)) return;

  // A convex polygon's walkers both reach the bottom after exactly this many rows; a
  // ring that turns back on itself (rounding on a nearly edge-on face) must not walk
  // further down than its lowest vertex.
  int32_t rowsLeft = RowsBetween(top->yCeil, bottom->yCeil);
  uint32_t* row = target + FloorToInt(top->yCeil) * kFrameWidth;
  uStep = FixedStep(polygon.dudx);
  vStep = FixedStep(polygon.dvdx);
  const float dudx = std::isfinite(polygon.dudx) ? polygon.dudx : 0.0f;
  const float dvdx = std::isfinite(polygon.dvdx) ? polygon.dvdx : 0.0f;

  for (;;) {
    const int32_t xl = std::max(CeilToInt(leftX), kFirstColumn);
    const int32_t xr = std::min(CeilToInt(rightX), kEndColumn);
    if (xr > xl) {
      uint32_t u, v;
      SpanStart(ModeFloat(xl) - leftX, dudx, dvdx, u, v);
      Span(row + xl, xr - xl, u, v, uStep, vStep, texture);
    }
    if (--rowsLeft <= 0) return;
    row += kFrameWidth;

    const bool rightGoesOn = --rightHeight > 0;
    const bool leftGoesOn = --leftHeight > 0;
    StepWalkers(leftGoesOn, rightGoesOn);
    if (!rightGoesOn && !NextRightEdge(polygon, bottom)) return;
    if (!leftGoesOn && !NextLeftEdge(polygon, bottom)) return;
  }
}

}  // namespace

void FillEnvMapped(const ScreenPolygon& polygon, const uint32_t* texture, uint32_t* target) {
  Fill<SpanCopy>(polygon, texture, target);
}

void FillEnvMappedAdditive(const ScreenPolygon& polygon, const uint32_t* texture, uint32_t* target) {
  Fill<SpanAdd>(polygon, texture, target);
}
