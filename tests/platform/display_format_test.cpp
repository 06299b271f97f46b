/*
 * Checks how numeric format codes and command-line words become a display mode. DepthForFormat
 * maps a code to a DisplayDepth or to nullopt. ParseDisplayArguments reads WIDTH HEIGHT FORMAT,
 * skipping the music player's nosound switch in any letter case. The result says whether display
 * words were given at all and holds a mode only when they are usable. It also keeps the words as
 * text and lists the words beyond the three as ignored.
 */
#include "platform/display_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

DisplayArguments Parse(std::vector<const char*> arguments) {
  // The parser sees this added word as the program name, so each case lists only the words after
  // it.
  arguments.insert(arguments.begin(), "show");
  return ParseDisplayArguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(DisplayFormat, RequestsAndNamedFormats) {
  EXPECT_EQ(DepthForFormat(kRequestTrueColor), DisplayDepth::kTrueColor);
  EXPECT_EQ(DepthForFormat(kRequestHighColor), DisplayDepth::kRgb565);
  EXPECT_EQ(DepthForFormat(kFormatFakeMode), DisplayDepth::kEmulated256);
  EXPECT_EQ(DepthForFormat(kFormatGrey8), DisplayDepth::kGrey8);
  EXPECT_EQ(DepthForFormat(kFormatArgb8888), DisplayDepth::kTrueColor);
  EXPECT_EQ(DepthForFormat(0), std::nullopt);
  // Codes the function does not know give no depth rather than a default.
  EXPECT_EQ(DepthForFormat(1125), std::nullopt);
}

TEST(DisplayFormat, ArgumentsMakeAMode) {
  struct Case {
    std::vector<const char*> arguments;
    int width;
    int height;
    DisplayDepth depth;
  };
  const Case cases[] = {
      {{"640", "480", "RGB565"}, 640, 480, DisplayDepth::kRgb565},
      {{"800", "600", "argb8888"}, 800, 600, DisplayDepth::kTrueColor},
      {{"320", "240", "1020"}, 320, 240, DisplayDepth::kGrey8},
      {{"320", "240", "BGR555"}, 320, 240, DisplayDepth::kRgb555},
      {{"320", "240", "DIRECT"}, 320, 240, DisplayDepth::kTrueColor},
      {{"320", "240", "INDEXED"}, 320, 240, DisplayDepth::kEmulated256},
      {{"320", "240", "FAKEMODE"}, 320, 240, DisplayDepth::kEmulated256},
      {{"320", "240", "FAKEMODE2A"}, 320, 240, DisplayDepth::kEmulated256},
      // The music player's switch is not one of the three, wherever it stands.
      {{"NoSound", "640", "480", "GREY8"}, 640, 480, DisplayDepth::kGrey8},
      {{"640", "nosound", "480", "GREY8", "extra"}, 640, 480, DisplayDepth::kGrey8},
  };
  for (const Case& c : cases) {
    DisplayArguments parsed = Parse(c.arguments);
    // On failure, the first argument identifies the case.
    ASSERT_TRUE(parsed.given) << c.arguments[0];
    ASSERT_TRUE(parsed.mode.has_value()) << parsed.text;
    EXPECT_EQ(parsed.mode->width, c.width) << parsed.text;
    EXPECT_EQ(parsed.mode->height, c.height) << parsed.text;
    EXPECT_EQ(parsed.mode->depth, c.depth) << parsed.text;
  }
}

TEST(DisplayFormat, TooFewOrUnusableArguments) {
  EXPECT_FALSE(Parse({}).given);
  // Words made up only of the nosound switch are not a display request at all.
  EXPECT_FALSE(Parse({"nosound", "NOSOUND"}).given);

  // Given but no mode: each is reported as not WIDTH HEIGHT FORMAT.
  const std::vector<std::vector<const char*>> unusable = {
      {"640", "480"},           {"nosound", "640", "480"}, {"-h"},
      {"640", "480", "RGB666"}, {"640", "480", "9999"},    {"0", "480", "RGB565"},
      {"640", "-480", "RGB565"}, {"640x", "480", "RGB565"}, {"", "480", "RGB565"},
      {"8193", "480", "RGB565"}, {"640", "8193", "RGB565"}, {"99999", "480", "RGB565"},
      {"640", "480", ""},
  };
  for (const auto& arguments : unusable) {
    DisplayArguments parsed = Parse(arguments);
    EXPECT_TRUE(parsed.given) << parsed.text;
    EXPECT_FALSE(parsed.mode.has_value()) << parsed.text;
  }
  // The text keeps the words as typed, joined by single spaces.
  EXPECT_EQ(Parse({"640x", "480", "RGB565"}).text, "640x 480 RGB565");
  // The nosound switch is left out of the text as well.
  EXPECT_EQ(Parse({"nosound", "320", "240"}).text, "320 240");

  // 8192 is the largest side accepted, since 8193 fails above. Words past the three are listed in
  // order as ignored, again without the switch.
  const DisplayArguments largest = Parse({"8192", "8192", "GREY8", "extra", "nosound", "more"});
  ASSERT_TRUE(largest.mode.has_value());
  EXPECT_EQ(largest.mode->width, kLargestDisplaySide);
  EXPECT_EQ(largest.ignored, "extra more");
}

}  // namespace
