// The pixel routines side by side with what they are measured against, in one run:
//   BlitAdd      vs pixman's PIXMAN_OP_ADD of the same 320x240 pixels  (goal: within 1.5x)
//   BlitCopy     vs memcpy of the same 307,200 bytes                   (goal: within 1.5x)
//   ZoomFeedback vs one read and one write of the frame's 307,200 bytes (goal: within 4x)
// Compare the pairs' times; the frames live in cache, as they do in the show.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/rounding_mode.h"
#include "bitmap/blit.h"
#include "effects/frame_filter.h"
#include "show/frame.h"

namespace {

constexpr size_t kFrameBytes = size_t(kFramePixels) * sizeof(uint32_t);

Bitmap RandomPicture(uint32_t seed) {
  Bitmap picture(kFrameWidth, kFrameHeight);
  std::mt19937 random(seed);
  for (uint32_t& p : picture.pixels) p = random() & 0x00FFFFFFu;
  return picture;
}

void CountBytes(benchmark::State& state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}

void BM_BlitAdd(benchmark::State& state) {
  const Bitmap picture = RandomPicture(1);
  std::vector<uint32_t> frame(kFramePixels, 0x00406080u);
  for (auto _ : state) {
    BlitAdd(picture, 0, 0, frame.data());
    benchmark::ClobberMemory();
  }
  CountBytes(state);
}

void BM_PixmanAdd(benchmark::State& state) {
  Bitmap picture = RandomPicture(1);
  std::vector<uint32_t> frame(kFramePixels, 0x00406080u);
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, kFrameWidth, kFrameHeight,
                                                    picture.pixels.data(), kFrameWidth * 4);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kFrameWidth, kFrameHeight, frame.data(), kFrameWidth * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_ADD, source, nullptr, target, 0, 0, 0, 0, 0, 0, kFrameWidth, kFrameHeight);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(source);
  pixman_image_unref(target);
  CountBytes(state);
}

void BM_BlitCopy(benchmark::State& state) {
  const Bitmap picture = RandomPicture(2);
  std::vector<uint32_t> frame(kFramePixels);
  for (auto _ : state) {
    BlitCopy(picture, 0, 0, frame.data());
    benchmark::ClobberMemory();
  }
  CountBytes(state);
}

void BM_Memcpy(benchmark::State& state) {
  const Bitmap picture = RandomPicture(2);
  std::vector<uint32_t> frame(kFramePixels);
  for (auto _ : state) {
    benchmark::DoNotOptimize(picture.pixels.data());
    std::memcpy(frame.data(), picture.pixels.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
  CountBytes(state);
}

void BM_ZoomFeedback(benchmark::State& state) {
  Bitmap picture = RandomPicture(3);
  currentFrame = otherFrame = picture.pixels.data();
  UseShowRounding();
  for (auto _ : state) {
    ZoomFeedback();
    benchmark::ClobberMemory();
  }
  CountBytes(state);
}

// The floor: every byte of the frame read once and written once, in place, with
// nothing done to it that a compiler could skip.
void BM_ReadWriteFloor(benchmark::State& state) {
  Bitmap picture = RandomPicture(3);
  uint32_t flip = 0x00010101u;
  for (auto _ : state) {
    benchmark::DoNotOptimize(flip);
    uint32_t* p = picture.pixels.data();
    for (int i = 0; i < kFramePixels; ++i) p[i] ^= flip;
    benchmark::ClobberMemory();
  }
  CountBytes(state);
}

BENCHMARK(BM_BlitAdd)->Name("BlitAdd");
BENCHMARK(BM_PixmanAdd)->Name("PixmanAdd");
BENCHMARK(BM_BlitCopy)->Name("BlitCopy");
BENCHMARK(BM_Memcpy)->Name("Memcpy");
BENCHMARK(BM_ZoomFeedback)->Name("ZoomFeedback");
BENCHMARK(BM_ReadWriteFloor)->Name("ReadWriteFloor");

}  // namespace
