/*
 * Checks each pixel-operation form (the portable one, and the SSE2 one when the compiler targets
 * SSE2) against plain channel-by-channel rules. Saturating add, floored subtract and average are
 * checked on single pixels and on groups of four. The four-wide loads, stores, gathers, half-step
 * loads and top-byte clearing are checked too, as are lit adds with signed lights and whole rows
 * of every tail length. The inputs come from kValues, whose channels sit on the edges where a
 * carry, a borrow or a stray top byte would show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bitmap/pixel_ops.h"

namespace {

// The rules written out channel by channel, the slow and obvious way.
template <typename ChannelRule>
uint32_t PerChannel(uint32_t d, uint32_t s, ChannelRule rule, uint32_t top) {
  // Starts from the given top byte and ORs in each channel's result at its own shift. The rule
  // must return 0 to 255, or it would spill into the next channel.
  uint32_t out = top;
  for (int shift = 0; shift < 24; shift += 8) out |= rule((d >> shift) & 0xFF, (s >> shift) & 0xFF) << shift;
  return out;
}
uint32_t PlainAdd(uint32_t d, uint32_t s) {
  // Add and subtract keep the destination's top byte and ignore the source's. For example,
  // PlainAdd(0x7F123456, 0xFF000001) is 0x7F123457.
  return PerChannel(d, s, [](uint32_t a, uint32_t b) { return std::min(a + b, 255u); }, d & kTopByteMask);
}
uint32_t PlainSubtract(uint32_t d, uint32_t s) {
  return PerChannel(d, s, [](uint32_t a, uint32_t b) { return a > b ? a - b : 0u; }, d & kTopByteMask);
}
uint32_t PlainAverage(uint32_t d, uint32_t s) {
  // Average gives a top byte of 0, whatever either input holds.
  return PerChannel(d, s, [](uint32_t a, uint32_t b) { return (a + b) >> 1; }, 0);
}

// Channel edges (0, 1, 0x7F, 0x80, 0xFE, 0xFF) in every position, and top bytes set on
// either side: the rules must neither carry between channels nor let a top byte in.
const uint32_t kValues[] = {0x00000000, 0x00FFFFFF, 0xFFFFFFFF, 0xFF000000, 0x00010101, 0x007F7F7F,
                            0x00808080, 0x00FEFEFE, 0x00FF0010, 0x00010FF0, 0x7F123456, 0xFF000001,
                            0x00A0A0A0, 0x00101010, 0x8001FF80, 0x00FF00FF, 0x0000FF00, 0x5A7F80FE};

// Steps through kValues by 7 from offset. Since 7 and 18 share no factor, any 18 consecutive picks
// visit every value once.
std::vector<uint32_t> Sequence(size_t count, size_t offset) {
  std::vector<uint32_t> out(count);
  for (size_t i = 0; i < count; ++i) out[i] = kValues[(i * 7 + offset) % std::size(kValues)];
  return out;
}

// An empty fixture, so each typed test runs once per form in Forms.
template <typename Form>
class PixelOpsTest : public ::testing::Test {};

#if defined(__SSE2__)
using Forms = ::testing::Types<PortablePixels, SsePixels>;
#else
using Forms = ::testing::Types<PortablePixels>;
#endif
TYPED_TEST_SUITE(PixelOpsTest, Forms);

TYPED_TEST(PixelOpsTest, OnePixelFollowsThePlainRuleForEveryPair) {
  using Form = TypeParam;
  for (uint32_t d : kValues) {
    for (uint32_t s : kValues) {
      SCOPED_TRACE(::testing::Message() << std::hex << d << " and " << s);
      // Single-pixel calls of the three rules are checked against the plain versions for all 18 x
      // 18 pairs.
      EXPECT_EQ(Form::AddSaturate(d, s), PlainAdd(d, s));
      EXPECT_EQ(Form::SubtractFloor(d, s), PlainSubtract(d, s));
      EXPECT_EQ(Form::Average(d, s), PlainAverage(d, s));
    }
  }
  struct Case {
    uint32_t pixel, texel, sum;
  };
  // Hand-worked sums: 0xA0 + 0x80 = 0x120 saturates to 0xFF in each channel, while 0x10 + 0x80 =
  // 0x90 stays below the limit.
  const Case cases[] = {
      {0x00A0A0A0, 0x00808080, 0x00FFFFFF},
      {0x00101010, 0x00808080, 0x00909090},
      {0x7F123456, 0xFF000001, 0x7F123457},  // the texel's top byte is not added
      {0x00FF0010, 0x00010FF0, 0x00FF0FFF},  // a full channel does not carry into the next
      {0xFFFFFFFF, 0x00FFFFFF, 0xFFFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(Form::AddSaturate(c.pixel, c.texel), c.sum) << std::hex << c.pixel;
}

TYPED_TEST(PixelOpsTest, FourAtOnceIsFourOneAtATime) {
  using Form = TypeParam;
  for (size_t offset = 0; offset < std::size(kValues); ++offset) {
    const std::vector<uint32_t> d = Sequence(4, offset), s = Sequence(4, offset + 5);
    // LoadHalfStep is expected to give {w0, w1, w1, w2}, so pixels are repeated at half speed. The
    // comment's fourth value is w3, which is read but does not appear.
    const std::vector<uint32_t> wide = Sequence(4, offset + 2);  // the fourth is read, not used
    uint32_t add[4], subtract[4], average[4], cleared[4], gathered[4], halfStep[4];
    Form::Store(add, Form::AddSaturate(Form::Load(d.data()), Form::Load(s.data())));
    Form::Store(subtract, Form::SubtractFloor(Form::Load(d.data()), Form::Load(s.data())));
    Form::Store(average, Form::Average(Form::Load(d.data()), Form::Load(s.data())));
    // After clearing, only the colour channels of the saturated sum remain, which is PlainAdd
    // masked with kColourMask.
    Form::Store(cleared, Form::ClearTopBytes(Form::AddSaturate(Form::Load(d.data()), Form::Load(s.data()))));
    Form::Store(gathered, Form::Gather(s[0], s[1], s[2], s[3]));
    Form::Store(halfStep, Form::LoadHalfStep(wide.data()));
    const uint32_t halfStepExpected[4] = {wide[0], wide[1], wide[1], wide[2]};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(::testing::Message() << "offset " << offset << " pixel " << i);
      EXPECT_EQ(add[i], PlainAdd(d[i], s[i]));
      EXPECT_EQ(subtract[i], PlainSubtract(d[i], s[i]));
      EXPECT_EQ(average[i], PlainAverage(d[i], s[i]));
      EXPECT_EQ(cleared[i], PlainAdd(d[i], s[i]) & kColourMask);
      EXPECT_EQ(gathered[i], s[i]);
      EXPECT_EQ(halfStep[i], halfStepExpected[i]);
    }
  }
}

// Lights that darken to 0, brighten to 255, or land exactly on a channel's edge, up to
// the largest either way.
TYPED_TEST(PixelOpsTest, LitAddClampsEachChannelOfFour) {
  using Form = TypeParam;
  // Lights of 0, plus or minus 255, 256, 510, 1024 and kMaxLight push channels past both edges,
  // and 37 is an ordinary value.
  const int32_t lights[] = {0, 1, -1, 255, -255, 256, -256, 510, -510, 1024, -1024, kMaxLight, -kMaxLight, 37};
  for (size_t offset = 0; offset < std::size(kValues); ++offset) {
    for (size_t l = 0; l < std::size(lights); ++l) {
      const std::vector<uint32_t> d = Sequence(4, offset), s = Sequence(4, offset + 3);
      // The four lanes take lights at offsets 0, 3, 5 and 9 in the list. Each lane has a different
      // light, so a lane that used its neighbour's light would fail.
      const int32_t four[4] = {lights[l], lights[(l + 3) % std::size(lights)], lights[(l + 5) % std::size(lights)],
                               lights[(l + 9) % std::size(lights)]};
      uint32_t lit[4];
      Form::Store(lit, Form::AddLit(Form::Load(d.data()), Form::Load(s.data()), Form::LoadLights(four)));
      for (int i = 0; i < 4; ++i) {
        // Per channel, a + b + light is clamped to 0 to 255, and the top byte becomes 0. For
        // example, 0x80 + 0x80 - 1 = 255, and 0x10 + 0x10 - 256 clamps to 0.
        const auto rule = [light = four[i]](uint32_t a, uint32_t b) {
          return uint32_t(std::clamp(int32_t(a + b) + light, 0, 255));
        };
        const uint32_t expected = PerChannel(d[i], s[i], rule, 0);
        ASSERT_EQ(lit[i], expected) << std::hex << d[i] << " + " << s[i] << std::dec << " + " << four[i];
        // The one-pixel form of AddLit must agree with each lane of the four-wide form.
        ASSERT_EQ(Form::AddLit(d[i], s[i], four[i]), expected);
      }
    }
  }
}

// Widths around multiples of four leave tails of 0 to 3 pixels; the pixel after the
// row must stay as it was.
TYPED_TEST(PixelOpsTest, RowsOfEveryTailLengthStopAtTheirEnd) {
  using Form = TypeParam;
  // A guard pixel after the last one shows any write past the row's end. Width 0 must leave it as
  // the only pixel, unchanged.
  constexpr uint32_t kGuard = 0x00C0FFEE;
  for (int width : {0, 1, 2, 3, 4, 5, 7, 8, 11, 13, 320}) {
    SCOPED_TRACE(::testing::Message() << "width " << width);
    const std::vector<uint32_t> d = Sequence(width, 1), s = Sequence(width, 4);
    std::vector<uint32_t> added = d, subtracted = d;
    added.push_back(kGuard);
    subtracted.push_back(kGuard);
    // Both row functions change the destination in place, reading the source row alongside it.
    AddSaturateRow<Form>(added.data(), s.data(), width);
    SubtractFloorRow<Form>(subtracted.data(), s.data(), width);
    for (int i = 0; i < width; ++i) {
      ASSERT_EQ(added[i], PlainAdd(d[i], s[i])) << "pixel " << i;
      ASSERT_EQ(subtracted[i], PlainSubtract(d[i], s[i])) << "pixel " << i;
    }
    EXPECT_EQ(added[width], kGuard);
    EXPECT_EQ(subtracted[width], kGuard);
  }
}

}  // namespace
