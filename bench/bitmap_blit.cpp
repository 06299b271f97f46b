// Blit cost per covered pixel, for a full-frame picture and a 16x16 sprite, with
// pixman's saturating ADD of the same pixels as the reference.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>
#include <vector>

#include "bitmap/blit.h"

namespace {

// Every blit draws into a frame of this size at the origin.
constexpr int kColumns = 320;
constexpr int kRows = 240;

// A fixed seed gives every run the same pixels. About one pixel in four is 0, and the rest are
// random with the top byte cleared.
Bitmap RandomBitmap(int width, int height, uint32_t seed) {
  Bitmap b(width, height);
  std::mt19937 random(seed);
  // Some black pixels, so the transparent blit has to decide.
  for (uint32_t& p : b.pixels) p = (random() % 4 == 0) ? 0u : (random() & 0x00FFFFFFu);
  return b;
}

// Times one blit function given as a template argument. A range of 0 means a full-frame picture;
// any other value n means an n by n square.
template <void (*Blit)(const Bitmap&, int, int, uint32_t*)>
void BM_Blit(benchmark::State& state) {
  const int size = int(state.range(0));
  const Bitmap picture = size == 0 ? RandomBitmap(kColumns, kRows, 1) : RandomBitmap(size, size, 1);
  std::vector<uint32_t> frame(kColumns * kRows, 0x00406080u);
  // Covered pixels per iteration, e.g. 76800 for the full frame or 256 for a 16x16 sprite. The
  // inverted rate then reports time per pixel.
  const int64_t pixels = int64_t(picture.width) * picture.height;
  for (auto _ : state) {
    Blit(picture, 0, 0, frame.data());
    // These keep the compiler from dropping the frame writes as unused.
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns/pixel"] =
      benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate |
                                             benchmark::Counter::kInvert);
}

// The same measurement with pixman's saturating ADD. Both images wrap the existing vectors, with a
// row stride of width times 4 bytes.
void BM_PixmanAdd(benchmark::State& state) {
  const int size = int(state.range(0));
  Bitmap picture = size == 0 ? RandomBitmap(kColumns, kRows, 1) : RandomBitmap(size, size, 1);
  std::vector<uint32_t> frame(kColumns * kRows, 0x00406080u);
  pixman_image_t* source = pixman_image_create_bits(PIXMAN_x8r8g8b8, picture.width, picture.height,
                                                    picture.pixels.data(), picture.width * 4);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, kColumns, kRows, frame.data(), kColumns * 4);
  const int64_t pixels = int64_t(picture.width) * picture.height;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_ADD, source, nullptr, target, 0, 0, 0, 0, 0, 0, picture.width,
                             picture.height);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  // The images are released after timing, while the vectors they wrap are still alive.
  pixman_image_unref(source);
  pixman_image_unref(target);
  state.counters["ns/pixel"] =
      benchmark::Counter(double(pixels), benchmark::Counter::kIsIterationInvariantRate |
                                             benchmark::Counter::kInvert);
}

// Argument 0 is a full 320x240 picture, 16 a 16x16 sprite.
BENCHMARK(BM_Blit<BlitCopy>)->Name("BlitCopy")->Arg(0)->Arg(16);
BENCHMARK(BM_Blit<BlitTransparent>)->Name("BlitTransparent")->Arg(0)->Arg(16);
BENCHMARK(BM_Blit<BlitAdd>)->Name("BlitAdd")->Arg(0)->Arg(16);
BENCHMARK(BM_Blit<BlitSubtract>)->Name("BlitSubtract")->Arg(0)->Arg(16);
BENCHMARK(BM_PixmanAdd)->Name("PixmanAdd")->Arg(0)->Arg(16);

}  // namespace
