/*
 * Turns the program's arguments into a CommandLine. Options starting with "--" are read and
 * checked one by one, and anything else is passed on to the show in its order, after the program
 * name; the usage and version texts are kept here for the caller to print. Parsing stops at the
 * first malformed or unknown option with line.error set. Only a line read through to its end has
 * its options checked against each other by CheckCombinations. Positions are ORDER:ROW pairs,
 * compared by order and then row, and the show's end is taken from the last timeline row.
 */
#include "program/command_line.h"

#include <charconv>
#include <cstring>
#include <string_view>

const char* const kShowVersion = "show 0.1.0";

const char* const kShowUsage =
    "usage: show [options] [nosound] [WIDTH HEIGHT FORMAT]\n"
    "\n"
    "Plays the show: a 320x240 picture in a window, in sync with its music, until the\n"
    "music ends or a key is pressed.\n"
    "\n"
    "  nosound             no sound output; the music still drives the show (any letter case)\n"
    "  WIDTH HEIGHT FORMAT open a WIDTH x HEIGHT window (each 1 to 8192) in this pixel\n"
    "                      format at once; FORMAT is a number, a name such as ARGB8888,\n"
    "                      RGB565, GREY8, or one of DIRECT, INDEXED, FAKEMODE. Without them\n"
    "                      the show asks for high colour in a 960x720 window, and offers a\n"
    "                      choice of modes when that cannot be opened.\n"
    "\n"
    "options:\n"
    "  --data DIR          read the show's files from DIR instead of data/ in the working\n"
    "                      directory (or, failing that, data/ beside the program)\n"
    "  --record OUT        render the show offline instead of playing it: OUT ending in .mp4\n"
    "                      or .mkv is a video made by ffmpeg (H.264 at 1280x960, AAC sound);\n"
    "                      any other OUT is a folder, created if missing and refused if not\n"
    "                      empty, that receives numbered PNG frames and music.wav. Pictures\n"
    "                      are as the window shows them: add 320 240 DIRECT for true colour.\n"
    "                      A video is made under a hidden temporary name in its folder and\n"
    "                      gets its name only when whole; an existing video is refused\n"
    "  --overwrite         let --record replace an existing video file of that name (only\n"
    "                      once the new one is whole)\n"
    "  --fps N             frames per second of music for --record (default 60, at most 1000).\n"
    "                      The show is always drawn at 60 frames a second of music, as its\n"
    "                      scenes were made for; N picks the frame due at each output time\n"
    "                      (30 writes every other frame, 120 each one twice); the sound\n"
    "                      is the same at any N\n"
    "  --timedemo          render the show offline as fast as possible, 1/60 s of music per\n"
    "                      frame, and print the frame times of each timeline row\n"
    "  --start ORDER:ROW   begin at this music position, looking and sounding exactly as if it\n"
    "                      had played from the start: the show first runs unseen from the\n"
    "                      beginning up to there (a progress line tells when that takes a\n"
    "                      while, and a bar in the window, where a key ends it), in the\n"
    "                      window, --record and --timedemo alike (ORDER and ROW 0 to 255)\n"
    "  --end ORDER:ROW     stop when the music reaches this position (default 44:1, the end\n"
    "                      of the show)\n"
    "  --fullscreen        play on the whole desktop: the picture as large as fits, by a\n"
    "                      whole factor where one fits, its aspect kept, black bars around\n"
    "                      it, no mouse pointer\n"
    "  --window            play in a window three times the picture's size (the default)\n"
    "  --help              this text\n"
    "  --version           the program's version\n"
    "\n"
    "environment:\n"
    "  IMSSETUP            show the sound set-up screen even when a choice is remembered\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  pick SDL's display and sound drivers\n"
    "  PATH                where --record looks for ffmpeg\n"
    "\n"
    "Exit status: 0 at the end of the show or on a key press, 255 on any failure.\n";

namespace {

// Largest ORDER and largest ROW accepted by --start and --end.
constexpr uint32_t kLargestPositionPart = 255;

// A whole decimal number from `lowest` to `highest`, nothing else.
std::optional<uint32_t> ParseNumber(std::string_view text, uint32_t lowest, uint32_t highest) {
  uint32_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no sign, space or base prefix, and stop != end turns away trailing text: "30"
  // passes, "30fps", "+30" and "" fail, and "070" reads as 70. A number too large for uint32_t
  // comes back as an error rather than wrapping.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < lowest || value > highest) return std::nullopt;
  return value;
}

std::optional<MusicPosition> ParsePosition(std::string_view text) {
  // Split at the first colon: "3:4:5" fails on its row part "4:5", and "3" with no colon fails
  // outright.
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const auto order = ParseNumber(text.substr(0, colon), 0, kLargestPositionPart);
  const auto row = ParseNumber(text.substr(colon + 1), 0, kLargestPositionPart);
  if (!order || !row) return std::nullopt;
  return MusicPosition{*order, *row};
}

// The option's value, or an error naming what it needed. A value starting with "--" is
// the next option, not a value: "--record --fps 30" lacks its folder rather than
// recording into one named --fps (a path that starts with "-" can be given as ./-x).
const char* TakeValue(int argc, const char* const* argv, int& i, const char* needs, CommandLine& line) {
  // i + 1 == argc means the option came last. On success i moves past the value, so the main loop
  // never reads the value again as an argument.
  if (i + 1 == argc || std::string_view(argv[i + 1]).starts_with("--")) {
    line.error = std::string(argv[i]) + " needs " + needs;
    return nullptr;
  }
  return argv[++i];
}

std::string PositionText(const MusicPosition& position) {
  return std::to_string(position.order) + ":" + std::to_string(position.row);
}

// Options that only mean something together, checked once the whole line is read.
void CheckCombinations(CommandLine& line, bool fpsGiven) {
  // Only the first failing check sets the error, so this order decides the message: --record with
  // --timedemo is reported before any position problem.
  if (line.recordTo && line.timedemo) {
    line.error = "--record and --timedemo cannot be combined";
  } else if (fpsGiven && !line.recordTo) {
    line.error = "--fps goes with --record";
  } else if (line.overwrite && !line.recordTo) {
    line.error = "--overwrite goes with --record";
  } else if (line.end && PositionBefore(ShowEndPosition(), *line.end)) {
    line.error = "--end cannot be after " + PositionText(ShowEndPosition()) + ", where the show ends";
  } else if (line.start && !line.end && !PositionBefore(*line.start, ShowEndPosition())) {
    line.error = "--start " + PositionText(*line.start) + " lies at or past the end of the show (" +
                 PositionText(ShowEndPosition()) + ")";
  } else if (!line.start && line.end && !PositionBefore(MusicPosition{}, *line.end)) {
    line.error = "--end " + PositionText(*line.end) + " leaves nothing to show: the show begins there";
  } else if (!PositionBefore(line.start.value_or(MusicPosition{}), line.end.value_or(ShowEndPosition()))) {
    line.error = "--start must come before --end";
  }
}

}  // namespace

// The show ends where the last timeline row starts.
MusicPosition ShowEndPosition() {
  const TimelineEntry& last = Timeline[kTimelineRows - 1];
  return {last.startOrder, last.startRow};
}

// Strictly before, by order and then row: 3:255 is before 4:0, and no position is before itself.
bool PositionBefore(const MusicPosition& a, const MusicPosition& b) {
  return a.order < b.order || (a.order == b.order && a.row < b.row);
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // The show sees argv[0] as its own first argument, or "show" when the argument vector is empty.
  line.showArguments.push_back(argc > 0 ? argv[0] : "show");
  bool fpsGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Anything not starting with "--" goes to the show in its order. That includes "nosound", the
    // WIDTH HEIGHT FORMAT triple and a single-dash word.
    if (argument.substr(0, 2) != "--") {
      line.showArguments.push_back(argv[i]);
      continue;
    }
    if (argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "--overwrite") {
      line.overwrite = true;
    } else if (argument == "--timedemo") {
      line.timedemo = true;
    } else if (argument == "--fullscreen" || argument == "--window") {
      line.fullscreen = argument == "--fullscreen";
    } else if (argument == "--data") {
      const char* value = TakeValue(argc, argv, i, "a folder", line);
      if (!value) return line;
      // TakeValue accepts an empty argument, so "" is refused here.
      if (*value == '\0') {
        line.error = "--data needs a folder";
        return line;
      }
      line.dataDir = value;
    } else if (argument == "--record") {
      const char* value = TakeValue(argc, argv, i, "a video file or a folder", line);
      if (!value) return line;
      if (*value == '\0') {
        line.error = "--record needs a video file or a folder";
        return line;
      }
      line.recordTo = value;
    } else if (argument == "--fps") {
      const char* value = TakeValue(argc, argv, i, "a number", line);
      if (!value) return line;
      // The lowest value of 1 refuses 0 frames a second.
      const auto fps = ParseNumber(value, 1, kLargestRecordFps);
      if (!fps) {
        line.error = "--fps needs a whole number from 1 to " + std::to_string(kLargestRecordFps);
        return line;
      }
      line.fps = int(*fps);
      fpsGiven = true;
    } else if (argument == "--start" || argument == "--end") {
      const char* value = TakeValue(argc, argv, i, "ORDER:ROW", line);
      if (!value) return line;
      const auto position = ParsePosition(value);
      if (!position) {
        line.error = std::string(argument) + " needs ORDER:ROW, each a number from 0 to 255";
        return line;
      }
      (argument == "--start" ? line.start : line.end) = position;
    } else {
      // Parsing stops here, and options read before this one keep their values in the returned
      // line.
      line.error = "unknown option " + std::string(argument);
      return line;
    }
  }
  // Runs only after the loop, so options may come in any order: --fps 30 --record out is as good
  // as the reverse.
  CheckCombinations(line, fpsGiven);
  return line;
}
