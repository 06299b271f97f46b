/*
 * Maps format numbers and names to display depths through one table, and reads WIDTH HEIGHT FORMAT
 * from the program's arguments. A format argument is tried as a whole number, then as a name in
 * any letter case. ParseDisplayArguments gathers the first three arguments other than "nosound"
 * and makes a mode only when all three parse.
 */
#include "platform/display_format.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace {

// As large as a desktop shows: a 16384x16384 window would take 1 GB of pixels.
constexpr int kMaxDisplaySide = kLargestDisplaySide;
constexpr int kArgumentCount = 3;

struct NamedFormat {
  std::string_view name;
  int32_t number;
  DisplayDepth depth;
};

// Searched front to back, first match wins; names sharing a number (TRUECOLOR and DIRECT;
// FAKEMODE2A, INDEXED and FAKEMODE) share a depth too.
constexpr std::array kFormats = {
    NamedFormat{"ARGB8888", kFormatArgb8888, DisplayDepth::kTrueColor},
    NamedFormat{"ABGR8888", kFormatAbgr8888, DisplayDepth::kTrueColor},
    NamedFormat{"RGBA8888", kFormatRgba8888, DisplayDepth::kTrueColor},
    NamedFormat{"BGRA8888", kFormatBgra8888, DisplayDepth::kTrueColor},
    NamedFormat{"RGB888", kFormatRgb888, DisplayDepth::kTrueColor},
    NamedFormat{"BGR888", kFormatBgr888, DisplayDepth::kTrueColor},
    NamedFormat{"RGB565", kFormatRgb565, DisplayDepth::kRgb565},
    NamedFormat{"BGR565", kFormatBgr565, DisplayDepth::kRgb565},
    NamedFormat{"RGB555", kFormatRgb555, DisplayDepth::kRgb555},
    NamedFormat{"BGR555", kFormatBgr555, DisplayDepth::kRgb555},
    NamedFormat{"FAKEMODE2A", kFormatFakeMode, DisplayDepth::kEmulated256},
    NamedFormat{"GREY8", kFormatGrey8, DisplayDepth::kGrey8},
    // Every request finds its first choice here, so a request is that format.
    NamedFormat{"HIGHCOLOR", kRequestHighColor, DisplayDepth::kRgb565},
    NamedFormat{"TRUECOLOR", kRequestTrueColor, DisplayDepth::kTrueColor},
    NamedFormat{"DIRECT", kRequestTrueColor, DisplayDepth::kTrueColor},
    NamedFormat{"INDEXED", kFormatFakeMode, DisplayDepth::kEmulated256},
    NamedFormat{"FAKEMODE", kFormatFakeMode, DisplayDepth::kEmulated256},
};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // The four-iterator std::equal also compares lengths, so "RGB" does not match "RGB565"; unsigned
  // char keeps toupper's argument in range.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::toupper(x) == std::toupper(y);
  });
}

std::optional<int> ParseWhole(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // All the text must be consumed, with no plus sign or spaces: "640x", "" and numbers too big for
  // int all fail.
  if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> ParseSide(std::string_view text) {
  std::optional<int> side = ParseWhole(text);
  if (!side || *side < 1 || *side > kMaxDisplaySide) {
    return std::nullopt;
  }
  return side;
}

}  // namespace

std::optional<DisplayDepth> DepthForFormat(int32_t format) {
  for (const NamedFormat& known : kFormats) {
    if (known.number == format) {
      return known.depth;
    }
  }
  return std::nullopt;
}

std::optional<DisplayDepth> DepthForFormatArgument(std::string_view argument) {
  // A numeric argument is only a format number; an unknown number gives nothing without trying the
  // names.
  if (std::optional<int> number = ParseWhole(argument)) {
    return DepthForFormat(*number);
  }
  for (const NamedFormat& known : kFormats) {
    if (EqualIgnoringCase(known.name, argument)) {
      return known.depth;
    }
  }
  return std::nullopt;
}

bool IsSoundOffArgument(std::string_view argument) { return EqualIgnoringCase(argument, "nosound"); }

DisplayArguments ParseDisplayArguments(int argc, const char* const* argv) {
  std::array<std::string_view, kArgumentCount> wanted;
  DisplayArguments result;
  int found = 0;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (IsSoundOffArgument(argument)) {
      continue;
    }
    // The fourth and later arguments go to ignored instead of text, joined by single spaces.
    std::string& into = found < kArgumentCount ? result.text : result.ignored;
    if (!into.empty()) {
      into += ' ';
    }
    into += argument;
    if (found < kArgumentCount) {
      wanted[found] = argument;
    }
    ++found;
  }
  // given is true even for one or two arguments, so the caller can report them though no mode is
  // made.
  result.given = found > 0;
  if (found < kArgumentCount) {
    return result;
  }
  std::optional<int> width = ParseSide(wanted[0]);
  std::optional<int> height = ParseSide(wanted[1]);
  std::optional<DisplayDepth> depth = DepthForFormatArgument(wanted[2]);
  if (width && height && depth) {
    result.mode = DisplayMode{*width, *height, *depth};
  }
  return result;
}
