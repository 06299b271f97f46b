/*
 * Separates the program's own "--" options from argv. Every other argument is passed on in order
 * for the player and display. Also holds the version string and the usage text.
 */
#include "show/command_line.h"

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
    "  WIDTH HEIGHT FORMAT open the display in this size and pixel format at once; FORMAT is\n"
    "                      a number, a name such as ARGB8888, RGB565, GREY8, or one of\n"
    "                      DIRECT, INDEXED, FAKEMODE. Without them the show asks for high\n"
    "                      colour, and offers a choice of modes when that cannot be opened.\n"
    "\n"
    "options:\n"
    "  --data DIR          read the show's files from DIR instead of data/ in the working\n"
    "                      directory (or, failing that, data/ beside the program)\n"
    "  --help              this text\n"
    "  --version           the program's version\n"
    "\n"
    "environment:\n"
    "  IMSSETUP            show the sound set-up screen even when a choice is remembered\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  pick SDL's display and sound drivers\n"
    "\n"
    "Exit status: 0 at the end of the show or on a key press, 255 on any failure.\n";

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // Falls back to "show" when argc is 0, so showArguments always starts with a program name.
  line.showArguments.push_back(argc > 0 ? argv[0] : "show");
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Anything not starting with "--", such as "nosound" or "-x", passes through. The pointers
    // point into argv, which must outlive the result.
    if (argument.substr(0, 2) != "--") {
      line.showArguments.push_back(argv[i]);
      continue;
    }
    if (argument == "--help") {
      line.help = true;
    } else if (argument == "--version") {
      line.version = true;
    } else if (argument == "--data") {
      // "show --data" stops here with an error; no later argument would be read.
      if (i + 1 == argc) {
        line.error = "--data needs a folder";
        return line;
      }
      // The next argument is taken even if it starts with "--": "--data --help" sets dataDir to
      // "--help".
      line.dataDir = argv[++i];
    } else {
      // Parsing stops at the first unknown option; flags set before it stay set.
      line.error = "unknown option " + std::string(argument);
      return line;
    }
  }
  return line;
}
