// Fill rate of the environment-mapped spans, beside SDL2's software renderer drawing
// the same triangles with the same 256x256 texture (nearest sampling) as a reference.
// Large triangles report pixels per second, small ones (about 10 pixels) triangles
// per second.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "base/rounding_mode.h"
#include "render/round_down.h"
#include "render/scan.h"

namespace {

struct Triangle {
  ScreenVertex corners[3];
  float dudx, dvdx;
};

ScreenVertex Corner(float x, float y, float u, float v) { return {x, y, CeilAsFloat(y), u, v}; }

// Counter-clockwise on the screen, u and v linear in x and y, so that dudx and dvdx
// are exact and SDL's per-vertex coordinates describe the same mapping. SDL does not
// wrap texture coordinates, so they stay inside the map over the whole frame.
Triangle Make(float x, float y, float w, float h) {
  auto u = [](float px, float py) { return 0.5f * px + 0.3f * py; };
  auto v = [](float px, float py) { return 0.2f * px + 0.5f * py; };
  Triangle t;
  t.corners[0] = Corner(x + w / 2, y, u(x + w / 2, y), v(x + w / 2, y));
  t.corners[1] = Corner(x, y + h, u(x, y + h), v(x, y + h));
  t.corners[2] = Corner(x + w, y + h, u(x + w, y + h), v(x + w, y + h));
  t.dudx = 0.5f;
  t.dvdx = 0.2f;
  return t;
}

std::vector<Triangle> LargeTriangles() { return {Make(10, 8, 300, 224), Make(40, 30, 240, 180)}; }

std::vector<Triangle> SmallTriangles() {
  std::mt19937 random(5);
  std::vector<Triangle> triangles;
  for (int i = 0; i < 1000; ++i)
    triangles.push_back(Make(static_cast<float>(10 + random() % 290), static_cast<float>(10 + random() % 210), 5, 4));
  return triangles;
}

std::vector<uint32_t> Texture() {
  std::vector<uint32_t> map(kMapSize * kMapSize);
  // Never black, so coverage can be counted; opaque, as SDL's blending wants.
  for (uint32_t i = 0; i < map.size(); ++i) map[i] = ((i * 2654435761u) & kColourMask) | 0xFF000001;
  return map;
}

ScreenPolygon PolygonOf(Triangle& t) {
  ScreenPolygon polygon;
  polygon.vertices = t.corners;
  polygon.count = 3;
  polygon.dudx = t.dudx;
  polygon.dvdx = t.dvdx;
  return polygon;
}

int64_t PixelsOf(std::vector<Triangle>& triangles) {
  std::vector<uint32_t> frame(kFrameWidth * kFrameHeight);
  std::vector<uint32_t> ones(kMapSize * kMapSize, 1);
  int64_t pixels = 0;
  for (Triangle& t : triangles) {
    std::fill(frame.begin(), frame.end(), 0);
    FillEnvMapped(PolygonOf(t), ones.data(), frame.data());
    for (uint32_t p : frame) pixels += p;
  }
  return pixels;
}

template <void (*Fill)(const ScreenPolygon&, const uint32_t*, uint32_t*)>
void OurFill(benchmark::State& state, std::vector<Triangle> triangles, bool perPixel) {
  UseShowRounding();
  const std::vector<uint32_t> map = Texture();
  std::vector<uint32_t> frame(kFrameWidth * kFrameHeight, 0x00102030);
  std::vector<ScreenPolygon> polygons;
  for (Triangle& t : triangles) polygons.push_back(PolygonOf(t));
  for (auto _ : state) {
    for (const ScreenPolygon& polygon : polygons) Fill(polygon, map.data(), frame.data());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  const int64_t items = perPixel ? PixelsOf(triangles) : static_cast<int64_t>(triangles.size());
  state.SetItemsProcessed(state.iterations() * items);
  state.counters["ns_per_item"] = benchmark::Counter(
      static_cast<double>(state.iterations() * items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  std::vector<uint32_t> once(kFrameWidth * kFrameHeight, 0);
  for (const ScreenPolygon& polygon : polygons) FillEnvMapped(polygon, map.data(), once.data());
  state.counters["covered"] = static_cast<double>(std::count_if(once.begin(), once.end(), [](uint32_t p) { return p; }));
}

void SdlFill(benchmark::State& state, std::vector<Triangle> triangles, bool perPixel, SDL_BlendMode blend) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kFrameWidth, kFrameHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kMapSize, kMapSize)
               : nullptr;
  if (!texture) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const std::vector<uint32_t> map = Texture();
  SDL_UpdateTexture(texture, nullptr, map.data(), kMapSize * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, blend);
  // Our u picks the map row and v the column; SDL's x is the column.
  std::vector<SDL_Vertex> vertices;
  for (const Triangle& t : triangles)
    for (const ScreenVertex& c : t.corners)
      vertices.push_back({{c.x, c.y}, {255, 255, 255, 255}, {c.v / kMapSize, c.u / kMapSize}});
  const int count = static_cast<int>(vertices.size());
  // Coverage of one pass on a cleared surface, to show both draw the same pixels.
  SDL_FillRect(surface, nullptr, 0);
  if (SDL_RenderGeometry(renderer, texture, vertices.data(), count, nullptr, 0) != 0 || SDL_RenderFlush(renderer) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  int64_t covered = 0;
  for (int i = 0; i < kFrameWidth * kFrameHeight; ++i) covered += static_cast<const uint32_t*>(surface->pixels)[i] != 0;
  for (auto _ : state) {
    SDL_RenderGeometry(renderer, texture, vertices.data(), count, nullptr, 0);
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(surface->pixels);
  }
  state.counters["covered"] = static_cast<double>(covered);
  const int64_t items = perPixel ? PixelsOf(triangles) : static_cast<int64_t>(triangles.size());
  state.SetItemsProcessed(state.iterations() * items);
  state.counters["ns_per_item"] = benchmark::Counter(
      static_cast<double>(state.iterations() * items), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// Pixels per second on two triangles covering most of the frame.
void BM_FillEnvMapped_Large(benchmark::State& s) { OurFill<FillEnvMapped>(s, LargeTriangles(), true); }
void BM_FillEnvMappedAdditive_Large(benchmark::State& s) { OurFill<FillEnvMappedAdditive>(s, LargeTriangles(), true); }
void BM_SdlCopy_Large(benchmark::State& s) { SdlFill(s, LargeTriangles(), true, SDL_BLENDMODE_NONE); }
void BM_SdlAdd_Large(benchmark::State& s) { SdlFill(s, LargeTriangles(), true, SDL_BLENDMODE_ADD); }
// Triangles per second on a thousand triangles of about 10 pixels.
void BM_FillEnvMapped_Small(benchmark::State& s) { OurFill<FillEnvMapped>(s, SmallTriangles(), false); }
void BM_FillEnvMappedAdditive_Small(benchmark::State& s) { OurFill<FillEnvMappedAdditive>(s, SmallTriangles(), false); }
void BM_SdlCopy_Small(benchmark::State& s) { SdlFill(s, SmallTriangles(), false, SDL_BLENDMODE_NONE); }
void BM_SdlAdd_Small(benchmark::State& s) { SdlFill(s, SmallTriangles(), false, SDL_BLENDMODE_ADD); }

}  // namespace

BENCHMARK(BM_FillEnvMapped_Large);
BENCHMARK(BM_SdlCopy_Large);
BENCHMARK(BM_FillEnvMappedAdditive_Large);
BENCHMARK(BM_SdlAdd_Large);
BENCHMARK(BM_FillEnvMapped_Small);
BENCHMARK(BM_SdlCopy_Small);
BENCHMARK(BM_FillEnvMappedAdditive_Small);
BENCHMARK(BM_SdlAdd_Small);
