// real_platform.h - the show on the machine's own display, sound and keys: the
// window, the speakers and the keyboard on the desktop, the canvas, Web Audio and the
// page's keys in a browser (the build picks the backend).
//
//   ShowPlatform platform = RealPlatform(line);
//   return RunProgram(int(line.showArguments.size()), line.showArguments.data(), platform);
#pragma once

#include "program/command_line.h"
#include "program/startup.h"

// A range of the music plays as a part of the show: the show runs unseen up to
// --start, the player begins there as if it had played all along, and the loop ends
// like on a key press once a frame has shown the --end position. Keys typed before
// the show begins do not count. Waiting between frames is the caller's: the desktop
// sleeps, a browser's animation frames pace themselves.
ShowPlatform RealPlatform(const CommandLine& line);
