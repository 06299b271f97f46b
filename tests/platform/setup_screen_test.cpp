/*
 * Tests the terminal setup screen that picks the audio device, mixing rate, stereo, sample width
 * and interpolation, and also how that choice is saved, loaded and located. RunWithKeys drives the
 * screen over pipes: it writes the keys and closes the write end first, so the screen reaches end
 * of input after them, while a thread drains the drawing. The terminal fixture uses a
 * pseudo-terminal to check that line mode and echo come back after Enter, Esc or a SIGTERM. Forked
 * children run the real player's Init with the pty as their controlling terminal.
 */
#include "platform/desktop/setup_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/music_player.h"
#include "support/temp_dir.h"

namespace {

// With the default empty device in front, Left and Right cycle through three entries: default,
// Speakers, Headphones.
const std::vector<std::string> kDevices = {"Speakers", "Headphones"};

// Runs the screen on a pipe holding `keys`; returns its result and what it drew.
bool RunWithKeys(const std::string& keys, AudioChoice& choice, std::string* drawn = nullptr) {
  int input[2], output[2];
  EXPECT_EQ(pipe(input), 0);
  EXPECT_EQ(pipe(output), 0);
  // The short key strings fit in the pipe buffer, so writing them before the screen runs cannot
  // block.
  EXPECT_EQ(write(input[1], keys.data(), keys.size()), ssize_t(keys.size()));
  close(input[1]);
  std::string screen;
  // Drains the drawing while the screen runs; without it, output larger than the pipe buffer would
  // block RunSetupScreen forever.
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) screen.append(buffer, size_t(got));
  });
  const bool confirmed = RunSetupScreen(kDevices, choice, input[0], output[1]);
  // Closing the write end lets the reader see end of file, so the join can finish.
  close(output[1]);
  reader.join();
  close(input[0]);
  close(output[0]);
  if (drawn) *drawn = screen;
  return confirmed;
}

// Cursor keys as a terminal sends them: Esc, '[', then a letter.
constexpr char kUp[] = "\x1b[A", kDown[] = "\x1b[B", kRight[] = "\x1b[C", kLeft[] = "\x1b[D";

TEST(SetupScreen, KeysChangeTheChoiceAndEnterConfirmsIt) {
  const AudioChoice start;  // default device, 44100 Hz, stereo, 16 bit, interpolated
  // Each case starts from the default choice. Down steps through the fields rate, stereo, 16 bit
  // and interpolation, Up from the device field wraps to interpolation, and Right stops at 48000.
  // Esc, Ctrl-C, end of input, or changes without Enter all return false and leave the choice as
  // it was. A lone Esc before end of input cancels rather than waiting for the rest of an arrow
  // sequence.
  struct Case {
    std::string keys;
    bool confirmed;
    std::string device;
    int32_t rate, stereo, sixteenBit, interpolation;
  } cases[] = {
      {"\r", true, "", 44100, 1, 1, 1},
      {"\n", true, "", 44100, 1, 1, 1},
      {std::string(kRight) + "\r", true, "Speakers", 44100, 1, 1, 1},
      {std::string(kLeft) + "\r", true, "Headphones", 44100, 1, 1, 1},  // wraps round
      {std::string(kRight) + kRight + kRight + "\r", true, "", 44100, 1, 1, 1},
      {std::string(kDown) + kLeft + kLeft + "\r", true, "", 22050, 1, 1, 1},
      {std::string(kDown) + kRight + kRight + "\r", true, "", 48000, 1, 1, 1},  // stops at the top
      {std::string(kDown) + kDown + kRight + kDown + kLeft + kDown + kRight + "\r", true, "", 44100, 0, 0, 0},
      {std::string(kUp) + kRight + "x\r", true, "", 44100, 1, 1, 0},
      {"\x1b", false, "", 44100, 1, 1, 1},                        // Esc alone
      {std::string(kRight) + kDown + kRight + "\x1b", false, "", 44100, 1, 1, 1},  // changes dropped
      {"\x03", false, "", 44100, 1, 1, 1},                        // Ctrl-C
      {"", false, "", 44100, 1, 1, 1},                            // end of input
      {std::string(kRight), false, "", 44100, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    AudioChoice choice = start;
    EXPECT_EQ(RunWithKeys(c.keys, choice), c.confirmed);
    EXPECT_EQ(choice.device, c.device);
    EXPECT_EQ(choice.mixingRate, c.rate);
    EXPECT_EQ(choice.stereo, c.stereo);
    EXPECT_EQ(choice.sixteenBit, c.sixteenBit);
    EXPECT_EQ(choice.interpolation, c.interpolation);
  }
}

TEST(SetupScreen, DrawsOnTheAlternateScreenAndLeavesIt) {
  AudioChoice choice;
  std::string drawn;
  RunWithKeys(std::string(kRight) + "\r", choice, &drawn);
  // The drawing must start by switching to the alternate screen, and its last 8 bytes must switch
  // back, so the user's terminal contents return.
  EXPECT_EQ(drawn.find("\x1b[?1049h"), 0u);
  EXPECT_EQ(drawn.rfind("\x1b[?1049l"), drawn.size() - 8);
  for (const std::string& name : kDevices) EXPECT_NE(drawn.find(name), std::string::npos) << name;
  EXPECT_NE(drawn.find("44100 Hz"), std::string::npos);
}

TEST(SetupScreen, RemembersTheChoice) {
  TempDir dir;
  const std::filesystem::path path = dir.Path() / "nested" / "audio.conf";
  // Nothing is saved yet and the nested directory does not exist, so no choice is found.
  EXPECT_FALSE(LoadAudioChoice(path));
  // A device name with spaces and an '=' must survive the round trip, and saving must create the
  // missing nested directory.
  const AudioChoice choice{"USB Audio = front", 22050, 0, 0, 1};
  ASSERT_TRUE(SaveAudioChoice(choice, path));
  EXPECT_EQ(LoadAudioChoice(path), choice);

  // A damaged or partial file counts as no choice: the screen comes back.
  for (const char* text : {"rate=abc\n", "rate=100\n", "stereo=2\n", "16bit=\n", "no equals sign\n", "",
                           "device=\nrate=44100\nstereo=1\n16bit=1\n"}) {
    SCOPED_TRACE(text);
    // The temporary stream rewrites the file whole and closes at the end of the statement, before
    // the load reads it.
    std::ofstream(path) << text;
    EXPECT_FALSE(LoadAudioChoice(path));
  }
  // So do a folder in its place and a file that cannot be read.
  std::filesystem::remove(path);
  std::filesystem::create_directories(path);
  // A directory where the file should be can be neither loaded nor saved.
  EXPECT_FALSE(LoadAudioChoice(path));
  EXPECT_FALSE(SaveAudioChoice(choice, path));
  const std::filesystem::path plain = dir.Path() / "plain";
  std::ofstream(plain) << "x";
  // Saving fails when a path's parent is a regular file, since no directory can be made there.
  EXPECT_FALSE(SaveAudioChoice(choice, plain / "below a file"));
  // A FIFO in its place is neither read nor written: either would wait for a peer
  // that never comes.
  std::filesystem::remove(path);
  // Opening a FIFO would block without a peer, so both calls must return false and leave the FIFO
  // in place.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(LoadAudioChoice(path));
  EXPECT_FALSE(SaveAudioChoice(choice, path));
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

TEST(SetupScreen, ChoiceLivesUnderTheConfigHome) {
  // The caller's XDG_CONFIG_HOME is kept and put back at the end. HOME is only filled in when
  // missing, so the fallback path below is known.
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string config = savedConfig ? savedConfig : "";
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/someone", 1);
  const std::filesystem::path home = std::getenv("HOME");
  setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
  EXPECT_EQ(AudioChoicePath(), "/tmp/config/glion_show/audio.conf");
  // A relative config home is treated as unset, so the path falls back to .config under HOME.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(AudioChoicePath(), home / ".config/glion_show/audio.conf");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(AudioChoicePath(), home / ".config/glion_show/audio.conf");
  if (savedConfig) setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

// On a real terminal the screen switches off line mode and echo, and puts them back
// however it ends: a key, or a signal that ends the process.
class SetupScreenTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test writes keys to the master side, and the screen uses the slave side as its terminal.
    // The slave must start in canonical mode with echo, or a change could not be seen.
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(tcgetattr(slave_, &cooked_), 0);
    ASSERT_TRUE(cooked_.c_lflag & ICANON);
    ASSERT_TRUE(cooked_.c_lflag & ECHO);
  }
  void TearDown() override {
    close(master_);
    close(slave_);
  }
  // Compares the whole local mode word, so any flag the screen changed and did not restore fails
  // the check, not just ICANON and ECHO.
  void ExpectCooked() {
    termios now;
    ASSERT_EQ(tcgetattr(slave_, &now), 0);
    EXPECT_EQ(now.c_lflag, cooked_.c_lflag);
  }
  // Raw means only that canonical mode is off; a failing tcgetattr counts as not raw.
  bool IsRaw() {
    termios now;
    return tcgetattr(slave_, &now) == 0 && !(now.c_lflag & ICANON);
  }

  int master_ = -1, slave_ = -1;
  termios cooked_{};
};

TEST_F(SetupScreenTerminal, ModesComeBackAfterEnterAndEsc) {
  for (const char* keys : {"\r", "\x1b"}) {
    SCOPED_TRACE(keys[0]);
    // The key is queued on the master before the screen starts, so it is the first thing the
    // screen reads.
    ASSERT_EQ(write(master_, keys, 1), 1);
    AudioChoice choice;
    // Drawing goes to /dev/null; only the terminal modes are checked here.
    const int devnull = open("/dev/null", O_WRONLY);
    EXPECT_EQ(RunSetupScreen(kDevices, choice, slave_, devnull), keys[0] == '\r');
    close(devnull);
    ExpectCooked();
  }
}

TEST_F(SetupScreenTerminal, ModesComeBackWhenTheProcessIsKilled) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AudioChoice choice;
    const int devnull = open("/dev/null", O_WRONLY);
    // No key is queued, so the screen blocks reading until the signal arrives.
    RunSetupScreen(kDevices, choice, slave_, devnull);
    _exit(0);
  }
  // Waits for the screen to take the terminal; nothing is timed.
  for (int tries = 0; tries < 20000 && !IsRaw(); ++tries) usleep(1000);
  EXPECT_TRUE(IsRaw());
  kill(child, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Death by SIGTERM rather than _exit(0) shows the screen did not swallow the signal, yet the
  // modes must still be restored.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  ExpectCooked();
}

}  // namespace

namespace {

// The show's real-time player on a terminal: whether it asks, and what Esc does.
TEST_F(SetupScreenTerminal, PlayerAsksTheFirstTimeAndWhenToldTo) {
  TempDir dir;
  // With IMSSETUP set the screen is shown even when a choice is saved or setupScreen is 0, and Esc
  // there makes Init fail. Without IMSSETUP, a saved choice or setupScreen 0 skips the screen, so
  // Esc is never read.
  struct Case {
    const char* name;
    bool remembered;  // a confirmed choice from an earlier run
    bool imssetup;
    int32_t setupScreen;
    const char* keys;
    bool initialised;
    // Init must still succeed when the config home is a plain file, but it reports on stderr that
    // the choice cannot be remembered.
    bool unwritable = false;  // the config home is a plain file
  } cases[] = {
      {"first run, Esc", false, false, 1, "\x1b", false},
      {"first run, Enter", false, false, 1, "\r", true},
      {"remembered", true, false, 1, "\x1b", true},  // Esc would fail it if it asked
      {"remembered, IMSSETUP", true, true, 1, "\x1b", false},
      {"screen switched off", false, false, 0, "\x1b", true},
      {"screen switched off, IMSSETUP", false, true, 0, "\x1b", false},
      {"nowhere to remember it", false, false, 1, "\r", true, true},
  };
  const std::filesystem::path remembered = dir.Path() / "glion_show" / "audio.conf";
  const std::filesystem::path plainFile = dir.Path() / "plain";
  std::ofstream(plainFile) << "x";
  const std::filesystem::path errors = dir.Path() / "errors.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with no saved choice unless it writes a default one.
    std::filesystem::remove(remembered);
    if (c.remembered) {
      ASSERT_TRUE(SaveAudioChoice(AudioChoice{}, remembered));
    }
    // Discards any key an earlier case left unread, so the child sees only this case's key.
    tcflush(master_, TCIOFLUSH);
    ASSERT_EQ(write(master_, c.keys, 1), 1);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The pty becomes the child's terminal, so the screen never reaches the one the
      // tests were started from.
      setsid();
      // TIOCSCTTY only works for a session leader with no controlling terminal, which setsid has
      // just made the child.
      ioctl(slave_, TIOCSCTTY, 0);
      const int devnull = open("/dev/null", O_WRONLY);
      const int errorFile = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      // Init takes no descriptors, so the pty is handed over as standard input. Stderr goes to a
      // file the parent reads after the child ends.
      dup2(slave_, STDIN_FILENO);
      dup2(devnull, STDOUT_FILENO);
      dup2(errorFile, STDERR_FILENO);
      setenv("XDG_CONFIG_HOME", c.unwritable ? plainFile.c_str() : dir.Path().c_str(), 1);
      // The disk driver writing to /dev/null lets a device open without audio hardware.
      setenv("SDL_AUDIODRIVER", "disk", 1);
      setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
      if (c.imssetup) {
        setenv("IMSSETUP", "1", 1);
      } else {
        unsetenv("IMSSETUP");
      }
      MusicSetup setup;
      setup.setupScreen = c.setupScreen;
      auto player = MakeMusicPlayer();
      const bool initialised = player->Init(setup);
      player->Close();
      // The exit status carries Init's result; _exit skips the atexit handlers inherited from the
      // test process.
      _exit(initialised ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status) == 0, c.initialised);
    // A choice is saved only when Enter confirms it and the config home is writable; a remembered
    // one stays in any case.
    EXPECT_EQ(std::filesystem::exists(remembered), c.remembered || (c.keys[0] == '\r' && !c.unwritable));
    std::ifstream errorText(errors);
    const std::string said((std::istreambuf_iterator<char>(errorText)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said.find("the choice cannot be remembered in " + plainFile.string()) != std::string::npos,
              c.unwritable)
        << said;
    // Whatever the child did, the pty must be left in the modes it started with.
    ExpectCooked();
  }
}

}  // namespace
