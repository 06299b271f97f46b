/*
 * Tests the SDL window console returned by CreateWindowDisplay. With no screen it must stay closed
 * yet hand out a surface and survive Present, and it opens when SDL's offscreen driver is named.
 * The pixel checks run in a second pass of this binary under xvfb-run, selected by kInnerVariable.
 * There, import screenshots the window into a PPM, and ExpectShowsPicture compares each window
 * pixel with ShownPixel at its surface position. Other checks cover sizes and formats from
 * arguments, whole-factor fullscreen, keys and close requests, and the 255 exit when the window is
 * lost.
 */
#include "platform/desktop/display_window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/console_input.h"
#include "platform/display_convert.h"
#include "support/xvfb_rerun.h"
// Last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace {

// The screenshot checks run inside a fresh X server (support/xvfb_rerun.h).
constexpr const char* kInnerVariable = "SHOW_DISPLAY_XVFB_INNER";

// Sets or clears an environment variable for one scope.
class ScopedEnvironment {
 public:
  // A null value unsets the variable; the previous value, if any, is kept so the destructor can
  // put it back.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      // The value is copied because the pointer getenv returns may not stay valid after setenv or
      // unsetenv.
      old_ = old;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts back the old value, or removes the variable if there was none before.
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name string must outlive this object; string literals are
  // used here.
  const char* name_;
  std::optional<std::string> old_;
};

void DrawTestPicture(uint32_t* surface) {
  for (int y = 0; y < kSurfaceHeight; ++y) {
    for (int x = 0; x < kSurfaceWidth; ++x) {
      // The top byte is junk on purpose: it must never reach the window as alpha.
      surface[y * kSurfaceWidth + x] = 0xA5000000u | (static_cast<uint32_t>(x * 255 / 319) << 16) |
                                       (static_cast<uint32_t>(y * 255 / 239) << 8) |
                                       static_cast<uint32_t>((x * 7 + y * 3) & 0xFF);
    }
  }
}

struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
};

// Reads a binary PPM (P6, maxval 255) as ImageMagick writes it.
std::optional<Screenshot> ReadPpm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  Screenshot shot;
  // The header fields are whitespace-separated text; a stream failure, a different magic, or a
  // maxval other than 255 gives nullopt.
  if (!(in >> magic >> shot.width >> shot.height >> maxValue) || magic != "P6" || maxValue != 255) {
    return std::nullopt;
  }
  // Skips the single whitespace byte after maxval; without this step every pixel would be read one
  // byte off.
  in.get();
  std::vector<unsigned char> bytes(static_cast<size_t>(shot.width) * shot.height * 3);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    return std::nullopt;
  }
  shot.pixels.resize(bytes.size() / 3);
  for (size_t i = 0; i < shot.pixels.size(); ++i) {
    // R, G and B bytes pack into 0x00RRGGBB, the same form ShownPixel returns.
    shot.pixels[i] = (uint32_t{bytes[3 * i]} << 16) | (uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
  }
  return shot;
}

std::optional<Screenshot> CaptureWindow(const DisplayConsole& console) {
  uint64_t id = NativeWindowId(console);
  // An id of 0 means there is no native window, as when the console never opened.
  if (id == 0) {
    return std::nullopt;
  }
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("display_shot_" + std::to_string(getpid()) + ".ppm");
  std::string command = "import -window " + std::to_string(id) + " -depth 8 ppm:" + file.string();
  std::optional<Screenshot> shot;
  // The file is read only when import exits with 0; it is removed in either case.
  if (std::system(command.c_str()) == 0) {
    shot = ReadPpm(file);
  }
  std::filesystem::remove(file);
  return shot;
}

// The window shows the surface scaled by `scale`, every pixel converted at its own
// surface position.
void ExpectShowsPicture(const Screenshot& shot, const uint32_t* surface, DisplayDepth depth, int scale) {
  ASSERT_EQ(shot.width, kSurfaceWidth * scale);
  ASSERT_EQ(shot.height, kSurfaceHeight * scale);
  int wrong = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      // Each window pixel maps back to its surface pixel. With scale 2, window pixel (5, 3)
      // becomes surface (2, 1) and is converted at (2, 1), so the dither grows with the picture.
      int sx = x / scale;
      int sy = y / scale;
      uint32_t expected = ShownPixel(surface[sy * kSurfaceWidth + sx], sx, sy, depth);
      uint32_t seen = shot.pixels[static_cast<size_t>(y) * shot.width + x];
      // Every difference is counted, but only the first five are reported.
      if (seen != expected && ++wrong <= 5) {
        ADD_FAILURE() << "window pixel " << x << "," << y << ": " << std::hex << seen << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels that differ at depth " << static_cast<int>(depth);
}

void PresentAndSettle(DisplayConsole& console) {
  // The X server draws what the renderer sent once a later request round-trips.
  for (int i = 0; i < 3; ++i) {
    console.Present();
  }
  SDL_Delay(50);
}

TEST(WindowDisplay, WithoutAScreenNothingOpens) {
  // With DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER cleared, SDL has no display to reach; all
  // three are restored when the scope ends.
  ScopedEnvironment noX("DISPLAY", nullptr);
  ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnvironment noChoice("SDL_VIDEODRIVER", nullptr);
  const char* arguments[] = {"show", "640", "480", "RGB565"};
  // An object is still returned and dereferenced below; it just stays closed.
  std::unique_ptr<DisplayConsole> console = CreateWindowDisplay(4, arguments);
  EXPECT_FALSE(console->IsOpen());
  for (int32_t request : {kRequestHighColor, kRequestTrueColor, kFormatFakeMode, kFormatGrey8}) {
    EXPECT_FALSE(console->Open(kSurfaceWidth, kSurfaceHeight, request));
    EXPECT_FALSE(console->IsOpen());
  }
  // The show carries on to its own message; none of this may crash.
  uint32_t* surface = console->CreateSurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(console->Lock(), surface);
  console->Present();
  EXPECT_FALSE(WindowKeyWaiting());
  // No window means no native id.
  EXPECT_EQ(NativeWindowId(*console), 0u);
}

// The invisible driver is a display when someone asks for it by name.
TEST(WindowDisplay, InvisibleDriverCountsWhenChosen) {
  ScopedEnvironment chosen("SDL_VIDEODRIVER", "offscreen");
  // No arguments are given, so opening happens through Open.
  std::unique_ptr<DisplayConsole> console = CreateWindowDisplay(0, nullptr);
  ASSERT_TRUE(console->Open(kSurfaceWidth, kSurfaceHeight, kRequestTrueColor));
  DrawTestPicture(console->CreateSurface());
  console->Present();
  EXPECT_TRUE(console->IsOpen());
}

TEST(WindowDisplay, ShowsEveryDepthInXvfb) {
  if (!HaveProgram("xvfb-run") || !HaveProgram("import")) {
    GTEST_SKIP() << "needs xvfb-run and ImageMagick's import";
  }
  // The inner run must succeed and must not be skipped, so a missing server inside also counts as
  // a failure.
  const XvfbRun run = RerunInsideXvfb(kInnerVariable, "RunInsideXvfbWindowDisplay.*");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(run.Skipped()) << run.output;
}

class RunInsideXvfbWindowDisplay : public testing::Test {
 protected:
  void SetUp() override {
    // In an ordinary run these tests skip and never touch the user's display.
    if (!InsideXvfb(kInnerVariable)) {
      GTEST_SKIP() << "runs inside xvfb-run, started by WindowDisplay.ShowsEveryDepthInXvfb";
    }
  }
};

TEST_F(RunInsideXvfbWindowDisplay, FourRequestsShowTheirConversion) {
  const std::pair<int32_t, DisplayDepth> requests[] = {
      {kRequestTrueColor, DisplayDepth::kTrueColor},
      {kRequestHighColor, DisplayDepth::kRgb565},
      {kFormatFakeMode, DisplayDepth::kEmulated256},
      {kFormatGrey8, DisplayDepth::kGrey8},
  };
  for (auto [request, depth] : requests) {
    SCOPED_TRACE(request);
    std::unique_ptr<DisplayConsole> console = CreateWindowDisplay(0, nullptr);
    // Made without arguments, the console starts closed.
    ASSERT_FALSE(console->IsOpen());
    ASSERT_TRUE(console->Open(kSurfaceWidth, kSurfaceHeight, request));
    uint32_t* surface = console->CreateSurface();
    DrawTestPicture(surface);
    PresentAndSettle(*console);
    std::optional<Screenshot> shot = CaptureWindow(*console);
    ASSERT_TRUE(shot.has_value());
    ExpectShowsPicture(*shot, surface, depth, kWindowScale);
  }
}

TEST_F(RunInsideXvfbWindowDisplay, ArgumentsGiveTheWindowItsSizeAndFormat) {
  const char* arguments[] = {"show", "nosound", "640", "480", "RGB555"};
  std::unique_ptr<DisplayConsole> console = CreateWindowDisplay(5, arguments);
  ASSERT_TRUE(console->IsOpen());
  uint32_t* surface = console->CreateSurface();
  DrawTestPicture(surface);
  PresentAndSettle(*console);
  std::optional<Screenshot> shot = CaptureWindow(*console);
  ASSERT_TRUE(shot.has_value());
  // The window is 640x480 for the 320x240 surface, which makes the scale 2.
  ExpectShowsPicture(*shot, surface, DisplayDepth::kRgb555, 2);
}

// The Xvfb screen is 1280x1024: the picture 4x, 1280x960, black bars above and below.
TEST_F(RunInsideXvfbWindowDisplay, FullscreenFillsTheScreenByAWholeFactorWithoutThePointer) {
  constexpr int kScreenWidth = 1280, kScreenHeight = 1024, kScale = 4;
  // Worked: (1024 - 240*4) / 2 = 32 rows of black above the picture.
  constexpr int kTop = (kScreenHeight - kSurfaceHeight * kScale) / 2;
  // The setting applies to the window opened next. It is turned off again before the ASSERT, so a
  // failed open cannot leave it on for later tests.
  SetWindowFullscreen(true);
  std::unique_ptr<DisplayConsole> console = CreateWindowDisplay(0, nullptr);
  const bool opened = console->Open(kSurfaceWidth, kSurfaceHeight, kRequestTrueColor);
  SetWindowFullscreen(false);
  ASSERT_TRUE(opened);
  uint32_t* surface = console->CreateSurface();
  DrawTestPicture(surface);
  PresentAndSettle(*console);
  // A fullscreen window hides the pointer.
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  std::optional<Screenshot> shot = CaptureWindow(*console);
  ASSERT_TRUE(shot.has_value());
  ASSERT_EQ(shot->width, kScreenWidth);
  ASSERT_EQ(shot->height, kScreenHeight);
  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int sy = (y - kTop) / kScale;
      // Integer division truncates toward zero, so row 30 gives (30 - 32) / 4 = 0. The y >= kTop
      // test keeps such rows outside, while row 992 gives 240 and falls below the picture.
      const bool inside = y >= kTop && sy < kSurfaceHeight;
      const uint32_t expected =
          inside ? ShownPixel(surface[sy * kSurfaceWidth + x / kScale], x / kScale, sy, DisplayDepth::kTrueColor) : 0;
      if (shot->pixels[size_t(y) * kScreenWidth + x] != expected && ++wrong <= 5) {
        ADD_FAILURE() << "screen pixel " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(RunInsideXvfbWindowDisplay, KeyPressAndCloseRequestAreSeenNotTaken) {
  std::unique_ptr<DisplayConsole> console = CreateWindowDisplay(0, nullptr);
  ASSERT_TRUE(console->Open(kSurfaceWidth, kSurfaceHeight, kRequestHighColor));
  console->CreateSurface();
  PresentAndSettle(*console);
  // Nothing is waiting right after presenting.
  EXPECT_FALSE(KeyWaiting());

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  ASSERT_EQ(SDL_PushEvent(&motion), 1);
  // Mouse motion does not count as a key.
  EXPECT_FALSE(KeyWaiting());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_SPACE;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  EXPECT_TRUE(KeyWaiting());
  // Asking twice stays true: KeyWaiting only looks and does not take the event.
  EXPECT_TRUE(KeyWaiting());
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  EXPECT_FALSE(KeyWaiting());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // A close request counts as a waiting key.
  EXPECT_TRUE(KeyWaiting());
  // Empties the queue so the quit event does not outlast the test.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// What another client does to the window while the show presents frames on it:
// the window killed with its connection (as when the X server goes away), or only
// destroyed. Either ends the program with its own line and 255, not Xlib's exit 1.
TEST_F(RunInsideXvfbWindowDisplay, LosingTheWindowEndsWith255AndALineOfItsOwn) {
  // Each case names an action taken by a second X client on the window and the start of the line
  // the child must write to stderr.
  const struct {
    const char* name;
    void (*act)(::Display*, XID);
    const char* line;
  } cases[] = {
      {"client killed", [](::Display* display, XID window) { XKillClient(display, window); },
       "display: the connection to the X server was lost\n"},
      {"window destroyed", [](::Display* display, XID window) { XDestroyWindow(display, window); },
       "display: the X server refused a request on the window ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // idPipe carries the window id from child to parent; errorPipe carries the child's stderr.
    int idPipe[2], errorPipe[2];
    ASSERT_EQ(pipe(idPipe), 0);
    ASSERT_EQ(pipe(errorPipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(errorPipe[1], STDERR_FILENO);
      std::unique_ptr<DisplayConsole> console = CreateWindowDisplay(0, nullptr);
      // Exit 1 marks a failed setup, distinct from the expected 255.
      if (!console->Open(kSurfaceWidth, kSurfaceHeight, kRequestTrueColor)) _exit(1);
      DrawTestPicture(console->CreateSurface());
      console->Present();
      const uint64_t id = NativeWindowId(*console);
      if (write(idPipe[1], &id, sizeof id) != ssize_t(sizeof id)) _exit(1);
      // About a minute of frames at 1 ms each; if the child gets through them all, it exits 0 and
      // the status check fails.
      for (int frame = 0; frame < 60000; ++frame) {
        console->Present();
        usleep(1000);
      }
      _exit(0);
    }
    // The parent closes its copies of the write ends, so reads see end of file once the child
    // exits instead of blocking.
    close(idPipe[1]);
    close(errorPipe[1]);
    uint64_t id = 0;
    ASSERT_EQ(read(idPipe[0], &id, sizeof id), ssize_t(sizeof id));
    close(idPipe[0]);
    ASSERT_NE(id, 0u);
    ::Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    c.act(display, XID(id));
    // XSync makes sure the kill or destroy has reached the server before the connection closes.
    XSync(display, 0);
    XCloseDisplay(display);
    std::string said;
    char buffer[512];
    // Reads stderr until end of file, which comes when the child's last write end closes as it
    // exits.
    for (ssize_t got; (got = read(errorPipe[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(got));
    close(errorPipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 255) << said;
    // For a destroyed window, only the line up to its opening parenthesis is matched.
    EXPECT_NE(said.find(c.line), std::string::npos) << said;
  }
}

}  // namespace
