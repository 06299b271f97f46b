/*
 * Gives a scene its render scratch pools, sized from its vertex and face counts and rebuilt only
 * when those counts change.
 */
#include "render/scratch.h"

#include "render/render.h"
#include "scenefile/scene.h"

namespace {

void DeleteScratch(RenderScratch* scratch) { delete scratch; }

}  // namespace

void PrepareScene(Scene& scene) {
  RenderScratch* scratch = scene.renderScratch.get();
  const size_t vertexCount = scene.vertices.size();
  const size_t faceCount = scene.faces.size();
  // Matching counts keep the existing pools; otherwise a fresh set replaces them.
  if (scratch && scratch->clipVertices.size() == vertexCount && scratch->faceRecordPool.size() == faceCount) return;
  scene.renderScratch = RenderScratchOwner(new RenderScratch, DeleteScratch);
  scratch = scene.renderScratch.get();
  scratch->clipVertices.resize(vertexCount);
  // For example, 100 faces give 800 corners.
  scratch->screenVertexPool.resize(faceCount * kCornersPerFace);
  scratch->faceRecordPool.resize(faceCount);
  scratch->drawList.resize(faceCount);
}
