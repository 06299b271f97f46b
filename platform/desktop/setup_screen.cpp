#include "platform/desktop/setup_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <set>
#include <string_view>

#include "base/whole_file_write.h"

namespace {

constexpr char kConfigFolder[] = "glion_show";
constexpr char kConfigFile[] = "audio.conf";
// Every line of a saved choice, in the order they are written.
constexpr const char* kSavedKeys[] = {"device", "rate", "stereo", "16bit", "interpolation"};
constexpr std::array<int32_t, 5> kRates = {11025, 22050, 32000, 44100, 48000};
constexpr int32_t kLowestRate = 8000;
constexpr int32_t kHighestRate = 192000;
constexpr int kEscapeWaitMs = 50;  // an arrow key's bytes follow its Esc at once

constexpr char kEscape = 0x1b;
constexpr char kInterrupt = 0x03;  // Ctrl-C arrives as a byte while signals are off

// The terminal as it was before the screen, restored however the process ends.
struct SavedTerminal {
  int fd = -1;
  termios mode{};
};
SavedTerminal savedTerminal;

void RestoreTerminal() {
  if (savedTerminal.fd >= 0) tcsetattr(savedTerminal.fd, TCSANOW, &savedTerminal.mode);
  savedTerminal.fd = -1;
}

void RestoreAndReraise(int signal) {
  RestoreTerminal();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

class RawTerminal {
 public:
  explicit RawTerminal(int fd) {
    if (!isatty(fd) || tcgetattr(fd, &savedTerminal.mode) != 0) return;
    static bool exitHookInstalled = false;
    if (!exitHookInstalled) std::atexit(RestoreTerminal);
    exitHookInstalled = true;
    savedTerminal.fd = fd;
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) previous_[Index(signal)] = std::signal(signal, RestoreAndReraise);
    termios raw = savedTerminal.mode;
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &raw);
    active_ = true;
  }
  ~RawTerminal() {
    if (!active_) return;
    RestoreTerminal();
    for (int signal : {SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, previous_[Index(signal)]);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  static int Index(int signal) { return signal == SIGTERM ? 0 : signal == SIGHUP ? 1 : 2; }
  bool active_ = false;
  std::array<void (*)(int), 3> previous_{};
};

enum class Key { kUp, kDown, kLeft, kRight, kEnter, kQuit, kOther };

// -1 at end of input or after waiting `timeoutMs` (negative: forever) for nothing.
int ReadByte(int fd, int timeoutMs) {
  pollfd ready{fd, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return -1;
  unsigned char byte;
  return read(fd, &byte, 1) == 1 ? byte : -1;
}

Key ReadKey(int fd) {
  const int byte = ReadByte(fd, -1);
  if (byte < 0 || byte == kInterrupt) return Key::kQuit;
  if (byte == '\r' || byte == '\n') return Key::kEnter;
  if (byte != kEscape) return Key::kOther;
  const int introducer = ReadByte(fd, kEscapeWaitMs);
  if (introducer != '[' && introducer != 'O') return Key::kQuit;
  switch (ReadByte(fd, kEscapeWaitMs)) {
    case 'A': return Key::kUp;
    case 'B': return Key::kDown;
    case 'C': return Key::kRight;
    case 'D': return Key::kLeft;
    default: return Key::kOther;
  }
}

enum Line { kDevice, kRate, kChannels, kSampleSize, kInterpolation, kLineCount };

std::string ValueText(Line line, const AudioChoice& choice) {
  switch (line) {
    case kDevice: return choice.device.empty() ? "system default" : choice.device;
    case kRate: return std::to_string(choice.mixingRate) + " Hz";
    case kChannels: return choice.stereo ? "stereo" : "mono";
    case kSampleSize: return choice.sixteenBit ? "16 bit" : "8 bit";
    default: return choice.interpolation ? "on" : "off";
  }
}

void Change(Line line, int direction, const std::vector<std::string>& devices, AudioChoice& choice) {
  switch (line) {
    case kDevice: {
      // Position 0 is the default device, then the devices in the system's order.
      int at = 0;
      for (size_t i = 0; i < devices.size(); ++i) {
        if (devices[i] == choice.device) at = int(i) + 1;
      }
      const int count = int(devices.size()) + 1;
      at = (at + direction + count) % count;
      choice.device = at == 0 ? std::string() : devices[size_t(at) - 1];
      return;
    }
    case kRate: {
      int at = 3;
      for (size_t i = 0; i < kRates.size(); ++i) {
        if (kRates[i] == choice.mixingRate) at = int(i);
      }
      at = std::clamp(at + direction, 0, int(kRates.size()) - 1);
      choice.mixingRate = kRates[size_t(at)];
      return;
    }
    case kChannels: choice.stereo = !choice.stereo; return;
    case kSampleSize: choice.sixteenBit = !choice.sixteenBit; return;
    default: choice.interpolation = !choice.interpolation; return;
  }
}

void Draw(int out, int selected, const std::vector<std::string>& devices, const AudioChoice& choice) {
  static constexpr std::array<const char*, kLineCount> kNames = {"output device", "mixing rate", "channels",
                                                                 "sample size", "interpolation"};
  std::string screen = "\x1b[H\x1b[2J music set-up\r\n\r\n";
  screen += "   output devices found: " + std::to_string(devices.size()) + "\r\n";
  screen += std::string(choice.device.empty() ? "     (*) " : "     ( ) ") + ValueText(kDevice, AudioChoice{}) + "\r\n";
  for (const std::string& name : devices) screen += (name == choice.device ? "     (*) " : "     ( ) ") + name + "\r\n";
  screen += "\r\n";
  for (int line = 0; line < kLineCount; ++line) {
    std::string name = kNames[size_t(line)];
    name.resize(16, ' ');
    screen += (line == selected ? " > " : "   ") + name + "< " + ValueText(Line(line), choice) + " >\r\n";
  }
  screen += "\r\n   up/down: choose a line   left/right: change it   Enter: play   Esc: quit\r\n";
  for (size_t done = 0; done < screen.size();) {
    const ssize_t wrote = write(out, screen.data() + done, screen.size() - done);
    if (wrote <= 0) return;
    done += size_t(wrote);
  }
}

void WriteText(int out, std::string_view text) {
  if (write(out, text.data(), text.size()) < 0) return;
}

bool ParseFlag(const std::string& text, int32_t& flag) {
  if (text != "0" && text != "1") return false;
  flag = text == "1";
  return true;
}

// The whole of a regular file, never waiting on one that is not (a FIFO with no
// writer would hold the show at its start for good).
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> text;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    text.emplace();
    char block[4096];
    ssize_t got;
    while ((got = read(fd, block, sizeof block)) > 0) text->append(block, size_t(got));
    if (got < 0) text.reset();
  }
  close(fd);
  return text;
}

}  // namespace

AudioChoice AudioChoiceFrom(const MusicSetup& setup) {
  AudioChoice choice;
  choice.mixingRate = setup.mixingRate;
  choice.stereo = setup.stereo != 0;
  choice.sixteenBit = setup.sixteenBit != 0;
  choice.interpolation = setup.interpolation != 0;
  return choice;
}

void ApplyAudioChoice(const AudioChoice& choice, MusicSetup& setup) {
  setup.mixingRate = choice.mixingRate;
  setup.stereo = choice.stereo;
  setup.sixteenBit = choice.sixteenBit;
  setup.interpolation = choice.interpolation;
}

std::filesystem::path AudioChoicePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && *config == '/') return std::filesystem::path(config) / kConfigFolder / kConfigFile;
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".config" / kConfigFolder / kConfigFile;
  return {};
}

std::optional<AudioChoice> LoadAudioChoice(const std::filesystem::path& path) {
  // Only a whole file as SaveAudioChoice writes it is a choice: an empty file, a
  // folder or one cut short by a full disk would otherwise hide the screen for good.
  if (path.empty()) return std::nullopt;
  const std::optional<std::string> text = ReadRegularFile(path);
  if (!text) return std::nullopt;
  std::istringstream file(*text);
  AudioChoice choice;
  std::set<std::string> seen;
  std::string line;
  while (std::getline(file, line)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    bool good = true;
    if (key == "device") {
      choice.device = value;
    } else if (key == "rate") {
      char* end = nullptr;
      const long rate = std::strtol(value.c_str(), &end, 10);
      good = !value.empty() && *end == 0 && rate >= kLowestRate && rate <= kHighestRate;
      choice.mixingRate = int32_t(rate);
    } else if (key == "stereo") {
      good = ParseFlag(value, choice.stereo);
    } else if (key == "16bit") {
      good = ParseFlag(value, choice.sixteenBit);
    } else if (key == "interpolation") {
      good = ParseFlag(value, choice.interpolation);
    }
    if (!good) return std::nullopt;
    seen.insert(key);
  }
  for (const char* key : kSavedKeys) {
    if (!seen.contains(key)) return std::nullopt;
  }
  return choice;
}

bool SaveAudioChoice(const AudioChoice& choice, const std::filesystem::path& path) {
  if (path.empty()) return false;
  std::error_code error;
  // Anything but a regular file in its place (a FIFO, a device, a folder) is not
  // the choice's to replace, nor to wait on.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ostringstream text;
  text << kSavedKeys[0] << "=" << choice.device << "\n" << kSavedKeys[1] << "=" << choice.mixingRate << "\n"
       << kSavedKeys[2] << "=" << choice.stereo << "\n" << kSavedKeys[3] << "=" << choice.sixteenBit << "\n"
       << kSavedKeys[4] << "=" << choice.interpolation << "\n";
  const std::string bytes = text.str();
  // Through a new file renamed into place: a full disk leaves the old choice whole.
  return WriteWholeFile(path, [&](std::FILE* file) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  });
}

bool RunSetupScreen(const std::vector<std::string>& devices, AudioChoice& choice, int in, int out) {
  // The show's own line is still in the stdio buffer; the screen writes beside it on
  // the alternate screen, so that line is intact when the screen closes.
  std::fflush(stdout);
  RawTerminal raw(in);
  WriteText(out, "\x1b[?1049h");
  AudioChoice edited = choice;
  int selected = kDevice;
  bool confirmed = false;
  for (bool open = true; open;) {
    Draw(out, selected, devices, edited);
    switch (ReadKey(in)) {
      case Key::kUp: selected = (selected + kLineCount - 1) % kLineCount; break;
      case Key::kDown: selected = (selected + 1) % kLineCount; break;
      case Key::kLeft: Change(Line(selected), -1, devices, edited); break;
      case Key::kRight: Change(Line(selected), +1, devices, edited); break;
      case Key::kEnter: confirmed = true; open = false; break;
      case Key::kQuit: open = false; break;
      case Key::kOther: break;
    }
  }
  WriteText(out, "\x1b[?1049l");
  if (confirmed) choice = edited;
  return confirmed;
}
