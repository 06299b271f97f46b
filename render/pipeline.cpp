// The scene drawing pipeline shared by the three entry points: animate, transform
// every vertex once, then per face reject, clip, project and record a polygon, and
// finally rasterise the recorded polygons.
#include <cmath>

#include "bitmap/unseen_frame.h"
#include "math3d/matrix.h"
#include "math3d/mode_lanes.h"
#include "math3d/mode_real.h"
#include "math3d/track.h"
#include "render/clip.h"
#include "render/render.h"
#include "render/round_down.h"
#include "render/scan.h"
#include "render/scratch.h"
#include "scenefile/scene.h"

namespace {

enum class Variant { kEnvMapped, kWireframe, kEnvMappedAdditive };

// Environment coordinates span the map once as the rotated normal sweeps -1 to 1.
constexpr float kMapCentre = 127.5f;

// Clipped corners land inside the window by construction; the clamp only catches
// what rounding pushes past it by a hair, so that no fill or outline pixel, nor an
// outline's neighbour, can leave the frame.
constexpr float kWindowLeft = kCentreX - kWindowHalfWidth;
constexpr float kWindowRight = kCentreX + kWindowHalfWidth;
constexpr float kWindowTop = kCentreY - kWindowHalfHeight;
constexpr float kWindowBottom = kCentreY + kWindowHalfHeight;

float ClampTo(float value, float lo, float hi) {
  if (!(value >= lo)) return lo;  // NaN too
  if (!(value <= hi)) return hi;
  return value;
}

// The screen column and row of a camera-space point, in single precision. Outlines
// truncate their corners, so one unit in the last place can move a whole line by a
// pixel. Rows grow downward: the row is the centre less the projection.
ModeFloat ProjectColumn(ModeFloat x, float focal, float z) { return kCentreX + x * focal / z; }
ModeFloat ProjectRow(ModeFloat y, float focal, float z) { return kCentreY - y * focal / z; }

VECTOR PositionOf(POSTRACK& track, const VECTOR& still) {
  return track.keyCount == 1 ? still : EvaluatePositionTrack(track);
}

MATRIX RotationOf(ROTTRACK& track, const MATRIX& still) {
  return track.keyCount == 1 ? still : EvaluateRotationTrack(track);
}

// A transformed vertex's screen position and environment coordinates. Where the
// rounding is done by hand, the four take lanes at once (math3d/mode_lanes.h).
void ProjectAndMap(CVERTEX& out, float f) {
  if (LanesByHand()) {
    const Lanes scaled = LanesProduct(Lanes{out.position.x, out.position.y, out.normal.x, out.normal.y},
                                      Lanes{f, f, kMapCentre, kMapCentre});
    const Lanes projected = LanesQuotient(scaled, LanesAll(out.position.z));
    // kCentreY - y·f/z as kCentreY + (-(y·f/z)): negation is exact.
    const Lanes placed = LanesSum(Lanes{kCentreX, kCentreY, kMapCentre, kMapCentre},
                                  Lanes{projected[0], -projected[1], scaled[2], scaled[3]});
    out.screenX = placed[0];
    out.screenY = placed[1];
    out.u = placed[2];
    out.v = placed[3];
    return;
  }
  out.screenX = ProjectColumn(out.position.x, f, out.position.z);
  out.screenY = ProjectRow(out.position.y, f, out.position.z);
  out.u = kMapCentre + kMapCentre * ModeFloat(out.normal.x);
  out.v = kMapCentre + kMapCentre * ModeFloat(out.normal.y);
}

MATRIX Translation(const VECTOR& by) {
  MATRIX m;
  SetTranslation(m, by.x, by.y, by.z);
  return m;
}

MATRIX ViewMatrix(Scene& scene) {
  const VECTOR eye = PositionOf(scene.cameraPositionTrack, scene.cameraPosition);
  const VECTOR target = PositionOf(scene.cameraTargetTrack, scene.cameraTarget);
  MATRIX look;
  SetLookAlong(look, target - eye);
  return look * Translation(VECTOR(-eye.x, -eye.y, -eye.z));
}

// Change of u and v per pixel to the right, from the unclipped triangle's projection
// (Cramer's rule on the screen-space plane). An edge-on face gives values that are
// not finite; the fill steps by nothing for those.
void Gradients(const CVERTEX& a, const CVERTEX& b, const CVERTEX& c, float& dudx, float& dvdx) {
  const ModeFloat ya = ModeFloat(a.screenY) - b.screenY;
  const ModeFloat yc = ModeFloat(c.screenY) - b.screenY;
  if (LanesByHand()) {
    // x, u and v side by side
    const Lanes atB{b.screenX, b.u, b.v, 0.0f};
    const Lanes fromA = LanesDifference(Lanes{a.screenX, a.u, a.v, 0.0f}, atB);
    const Lanes fromC = LanesDifference(Lanes{c.screenX, c.u, c.v, 0.0f}, atB);
    const Lanes across = LanesDifference(LanesProduct(fromA, LanesAll(yc)), LanesProduct(fromC, LanesAll(ya)));
    const ModeFloat w = 1.0f / ModeFloat(across[0]);
    const Lanes perPixel = LanesProduct(LanesAll(w), across);
    dudx = perPixel[1];
    dvdx = perPixel[2];
    return;
  }
  // ka·yc - kc·ya for the differences of a quantity k from its value at b
  const auto across = [&](ModeFloat ka, float kb, ModeFloat kc) { return (ka - kb) * yc - (kc - kb) * ya; };
  const ModeFloat w = 1.0f / across(a.screenX, b.screenX, c.screenX);
  dudx = w * across(a.u, b.u, c.u);
  dvdx = w * across(a.v, b.v, c.v);
}

// An unseen frame steps every animated track as a drawn one does and leaves the
// rest: the vertices are transformed and the normals made afresh on the next drawn
// frame.
void StepTracks(Scene& scene) {
  ViewMatrix(scene);
  for (OBJECT& object : scene.objects) {
    PositionOf(object.positionTrack, object.position);
    RotationOf(object.rotationTrack, object.rotation);
  }
}

template <Variant kVariant>
void DrawScene(Renderer& renderer, uint32_t* frame) {
  constexpr bool kFilled = kVariant != Variant::kWireframe;
  renderer.target = frame;
  if (unseenFrame) {
    StepTracks(*renderer.scene);
    return;
  }
  SetupFrustum(renderer);
  Scene& scene = *renderer.scene;
  PrepareScene(scene);
  RenderScratch& scratch = *scene.renderScratch;
  CVERTEX* const clipVertices = scratch.clipVertices.data();
  ScreenVertex* nextCorner = scratch.screenVertexPool.data();
  ScreenVertex* const cornersEnd = nextCorner + scratch.screenVertexPool.size();
  ScreenPolygon* nextRecord = scratch.faceRecordPool.data();
  ScreenPolygon** const drawList = scratch.drawList.data();
  uint32_t polygonCount = 0;
  const float f = scene.focalLength;
  const MATRIX view = ViewMatrix(scene);

  for (OBJECT& object : scene.objects) {
    const VECTOR position = PositionOf(object.positionTrack, object.position);
    const MATRIX rotation = RotationOf(object.rotationTrack, object.rotation);
    const MATRIX toCamera = view * (Translation(position) * rotation);
    if (object.flags & kObjectRecomputeNormals) ComputeNormals(scene, object);

    for (uint32_t k = object.firstVertex; k < object.endVertex; ++k) {
      const VERTEX& vertex = scene.vertices[k];
      CVERTEX& out = clipVertices[k];
      out.position = Transform(vertex.position, toCamera);
      out.outcode = 0;
      ClassifyInFrustum(renderer, out);
      if constexpr (kFilled) {
        out.normal = Transform(vertex.normal, rotation);
        // The screen position is not finite at z = 0; such values only ever reach the
        // gradients.
        ProjectAndMap(out, f);
      }
    }

    for (uint32_t faceIndex = object.firstFace; faceIndex < object.endFace; ++faceIndex) {
      const FACE& face = scene.faces[faceIndex];
      clipBufferA[0] = clipVertices[face.a];
      clipBufferA[1] = clipVertices[face.b];
      clipBufferA[2] = clipVertices[face.c];
      const CVERTEX& a = clipBufferA[0];
      const CVERTEX& b = clipBufferA[1];
      const CVERTEX& c = clipBufferA[2];
      if (a.outcode + b.outcode + c.outcode == 0) continue;
      if constexpr (kVariant == Variant::kEnvMapped) {
        // Counter-clockwise on the screen as the viewer sees it; NaN counts as back.
        if (!(Dot(Cross(a.position, b.position), c.position) >= 0.0f)) continue;
      }
      float dudx = 0;
      float dvdx = 0;
      if constexpr (kFilled) Gradients(a, b, c, dudx, dvdx);

      uint32_t count = 3;
      const bool insideEveryPlane = (a.outcode & b.outcode & c.outcode) == kAllPlanes;
      // Such a triangle's corners keep the projection the vertex loop made for filled
      // drawing: the same operations on the same numbers.
      const bool projected = kFilled && insideEveryPlane;
      if (insideEveryPlane) {
        // Inside every plane: clipping would hand the triangle back as it is.
        clipBufferB[0] = a;
        clipBufferB[1] = b;
        clipBufferB[2] = c;
      } else {
        count = ClipToFrustum(renderer);
      }
      if (count < 3 || count > static_cast<uint32_t>(cornersEnd - nextCorner)) continue;

      ScreenPolygon& polygon = *nextRecord;
      polygon.vertices = nextCorner;
      polygon.count = count;
      ModeFloat depthSum = 0.0f;
      bool atEye = false;
      for (uint32_t i = 0; i < count; ++i) {
        const CVERTEX& clipped = clipBufferB[i];
        const float z = clipped.position.z;
        // Only a face through the eye itself leaves a corner at z <= 0 inside the side
        // planes; it has no projection, and the polygon is dropped.
        if (!(z > 0)) {
          atEye = true;
          break;
        }
        ScreenVertex& corner = nextCorner[i];
        const float x = projected ? clipped.screenX : float{ProjectColumn(clipped.position.x, f, z)};
        const float y = projected ? clipped.screenY : float{ProjectRow(clipped.position.y, f, z)};
        corner.x = ClampTo(x, kWindowLeft, kWindowRight);
        corner.y = ClampTo(y, kWindowTop, kWindowBottom);
        corner.yCeil = CeilAsFloat(corner.y);
        if constexpr (kFilled) {
          corner.u = clipped.u;
          corner.v = clipped.v;
          depthSum += z;
        }
      }
      if (atEye) continue;
      if constexpr (kFilled) {
        polygon.depthKey = DepthKey(depthSum, count);
        polygon.dudx = dudx;
        polygon.dvdx = dvdx;
      } else {
        polygon.colour = object.colour;
      }
      nextCorner += count;
      ++nextRecord;
      drawList[polygonCount++] = &polygon;
    }
  }

  if constexpr (kFilled) {
    if (polygonCount >= 1) SortDrawList(drawList, 0, static_cast<int32_t>(polygonCount) - 1);
  }
  // Farthest first, so nearer polygons overwrite it.
  for (uint32_t i = polygonCount; i-- > 0;) {
    if constexpr (kVariant == Variant::kEnvMapped) FillEnvMapped(*drawList[i], renderer.texture, frame);
    if constexpr (kVariant == Variant::kEnvMappedAdditive) FillEnvMappedAdditive(*drawList[i], renderer.texture, frame);
    if constexpr (kVariant == Variant::kWireframe) DrawOutline(*drawList[i], frame);
  }
}

}  // namespace

void DrawEnvMapped(Renderer& renderer, uint32_t* frame) { DrawScene<Variant::kEnvMapped>(renderer, frame); }

void DrawWireframe(Renderer& renderer, uint32_t* frame) { DrawScene<Variant::kWireframe>(renderer, frame); }

void DrawEnvMappedAdditive(Renderer& renderer, uint32_t* frame) {
  DrawScene<Variant::kEnvMappedAdditive>(renderer, frame);
}
