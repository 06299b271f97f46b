#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "tools/gendata/picture_quantise.h"

namespace {

Bitmap Picture(int width, int height, uint32_t (*colourAt)(int x, int y)) {
  Bitmap out;
  out.width = width;
  out.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) out.pixels.push_back(colourAt(x, y));
  }
  return out;
}

uint32_t Expanded(const IndexedPicture& p, size_t i) { return p.palette[p.indices[i]]; }

TEST(PictureQuantise, KeepsUpTo255ColoursExactlyAndBlackAtIndexZero) {
  // Black, the darkest non-black blue, and 253 more: exactly what fits beside black.
  const Bitmap picture = Picture(255, 2, [](int x, int y) -> uint32_t {
    if (y == 1) return x % 2 ? 0u : 1u;
    return x == 0 ? 1u : uint32_t(x) << 16 | uint32_t(255 - x) << 8 | uint32_t(x * 3 & 0xFF);
  });
  const IndexedPicture indexed = art::QuantiseTo256(picture);
  EXPECT_EQ(indexed.palette[0], 0u);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    ASSERT_EQ(Expanded(indexed, i), picture.pixels[i]) << i;
    EXPECT_EQ(indexed.indices[i] == 0, picture.pixels[i] == 0) << i;
  }
}

// A picture keyed on black must stay transparent exactly where it was black: with far
// more colours than the palette holds, nothing else may become black, nor black anything else.
TEST(PictureQuantise, WithManyColoursOnlyBlackMapsToBlack) {
  const Bitmap picture = Picture(256, 64, [](int x, int y) -> uint32_t {
    if ((x + y) % 5 == 0) return 0;
    if ((x + y) % 7 == 0) return uint32_t((x ^ y) & 3);  // almost black, never black
    return uint32_t(x) << 16 | uint32_t(y * 4) << 8 | uint32_t((x * y) & 0xFF);
  });
  const IndexedPicture indexed = art::QuantiseTo256(picture);
  std::set<uint32_t> used;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const bool black = picture.pixels[i] == 0;
    EXPECT_EQ(indexed.indices[i] == 0, black) << i;
    EXPECT_EQ(Expanded(indexed, i) == 0, black) << i;
    used.insert(indexed.indices[i]);
  }
  EXPECT_GT(used.size(), 200u) << "the palette should be put to use";
}

}  // namespace
