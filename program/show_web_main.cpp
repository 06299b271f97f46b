// The show in a web page: the page owns the loop. It calls show_begin once the data
// is in place and the sound may start, then show_frame from each animation frame
// until it returns 0, then show_finish; after that the show may begin again. A fatal
// condition exits with 255 as everywhere: the message is on standard output, and the
// exit reaches the page as an exception from the call.
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/asset_path.h"
#include "base/fatal.h"
#include "platform/display.h"
#include "platform/display_format.h"
#include "platform/music_player.h"
#include "program/command_line.h"
#include "program/data_location.h"
#include "program/module_position.h"
#include "program/offline_show.h"
#include "program/real_platform.h"
#include "program/startup.h"
#include "program/timeline.h"
#include "show/show_clock.h"

namespace {

// Everything the running program refers to lives here between the page's calls.
struct WebSession {
  std::vector<std::string> words;
  std::vector<const char*> argv;
  CommandLine line;
  ShowPlatform platform;
  std::unique_ptr<RunningShow> show;
};

WebSession session;

// A fresh session from `arguments`, the command line after the program name with
// words separated by blanks; the data folder is found as on the desktop.
void StartSession(const char* arguments) {
  session = WebSession{};
  session.words.push_back("show");
  std::istringstream split(arguments ? arguments : "");
  for (std::string word; split >> word;) session.words.push_back(word);
  for (const std::string& word : session.words) session.argv.push_back(word.c_str());
  session.line = ParseCommandLine(int(session.argv.size()), session.argv.data());
  if (!session.line.error.empty()) Fatal("show: " + session.line.error);
  SetDataRoot(FindDataFolder(session.line.dataDir));
}

}  // namespace

extern "C" {

// `arguments`: the command line after the program name, words separated by blanks
// ("nosound --start 11:0"). Returns 0 when the show is playing.
int show_begin(const char* arguments) {
  StartSession(arguments);
  CheckModulePositions(session.line.start, session.line.end);
  session.platform = RealPlatform(session.line);
  session.show = BeginShow(int(session.line.showArguments.size()), session.line.showArguments.data(),
                           session.platform);
  return 0;
}

// A still: the frame a recording from `arguments`' --start draws first (the show run
// unseen from the beginning up to there, exactly as the desktop records it), shown on
// the canvas. Returns 0 when it was shown.
int show_still(const char* arguments) {
  StartSession(arguments);
  // To the next row: the first frame is all it shows.
  const MusicPosition start = session.line.start.value_or(MusicPosition{});
  OfflineShow show(kShowFrameRate, false, start, MusicPosition{start.order, start.row + 1});
  std::unique_ptr<DisplayConsole> canvas = CreateWindowDisplay(0, nullptr);
  if (!canvas->Open(kSurfaceWidth, kSurfaceHeight, kRequestTrueColor)) Fatal(" no canvas to show the frame on.");
  uint32_t* surface = canvas->CreateSurface();
  OfflineHooks hooks;
  bool shown = false;
  hooks.onFrame = [&](const OfflineFrame& frame) {
    if (shown) return;
    std::memcpy(surface, frame.pixels, sizeof(uint32_t) * kSurfacePixels);
    canvas->Present();
    shown = true;
  };
  show.Run(int(session.line.showArguments.size()), session.line.showArguments.data(), hooks);
  return shown ? 0 : 1;
}

// One animation frame; 0 once the show has ended (a key, or the end of the music).
// A turn with no new show frame due (a display faster than 60 Hz) draws nothing and
// leaves the canvas as it is.
int show_frame() { return session.show && ShowOneFrame(*session.show) ? 1 : 0; }

// Stops the music and closes the display; 0.
int show_finish() {
  if (!session.show) return 0;
  return FinishShow(std::move(session.show));
}

// 1 when the last show_frame drew a new frame; 0 when none was due yet, during the
// run-up to a later start, and for a turn a key ended.
int show_drew() { return session.show && ShowDrewFrame(*session.show) ? 1 : 0; }

// Where the last frame was drawn: order in bits 16-23, row in bits 8-15, and its clock.
uint32_t show_position() { return PackMusicPosition(musicPosition.order, musicPosition.row); }
double show_clock() { return ShowClock; }

}  // extern "C"
