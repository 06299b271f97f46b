/*
 * Runs a terminal set-up screen on which the arrow keys move between five lines (device, rate,
 * channels, sample size, interpolation) and change their values, and keeps the result as key=value
 * lines in the user's config folder. RunSetupScreen edits a copy and writes it back only on Enter.
 * LoadAudioChoice accepts a file only when every saved key is present and each value parses, so a
 * damaged file gives no choice at all. SaveAudioChoice writes the same keys in kSavedKeys order
 * through WriteWholeFile. AudioChoiceFrom and ApplyAudioChoice convert between a choice and a
 * MusicSetup.
 */
#include "platform/desktop/setup_screen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <set>
#include <string_view>

#include "base/whole_file_write.h"
#include "platform/desktop/setup_terminal.h"

namespace {

constexpr char kConfigFolder[] = "glion_show";
constexpr char kConfigFile[] = "audio.conf";
// Every line of a saved choice, in the order they are written.
constexpr const char* kSavedKeys[] = {"device", "rate", "stereo", "16bit", "interpolation"};
// The rates that left and right step through; a rate that is not in this list starts the stepping
// from index 3, 44100.
constexpr std::array<int32_t, 5> kRates = {11025, 22050, 32000, 44100, 48000};
// A rate read from the file may be any value within these bounds, not only one of kRates.
constexpr int32_t kLowestRate = 8000;
constexpr int32_t kHighestRate = 192000;
constexpr int kEscapeWaitMs = 50;  // an arrow key's bytes follow its Esc at once

constexpr char kEscape = 0x1b;
constexpr char kInterrupt = 0x03;  // Ctrl-C arrives as a byte while signals are off

enum class Key { kUp, kDown, kLeft, kRight, kEnter, kQuit, kOther };

// Esc followed by '[' or 'O' and then A to D within kEscapeWaitMs is an arrow key, in either
// cursor mode. A lone Esc, or Esc followed by any other byte, quits.
Key ReadKey(int fd) {
  const int byte = ReadSetupByte(fd, -1);
  if (byte < 0 || byte == kInterrupt) return Key::kQuit;
  if (byte == '\r' || byte == '\n') return Key::kEnter;
  if (byte != kEscape) return Key::kOther;
  const int introducer = ReadSetupByte(fd, kEscapeWaitMs);
  if (introducer != '[' && introducer != 'O') return Key::kQuit;
  switch (ReadSetupByte(fd, kEscapeWaitMs)) {
    case 'A': return Key::kUp;
    case 'B': return Key::kDown;
    case 'C': return Key::kRight;
    case 'D': return Key::kLeft;
    default: return Key::kOther;
  }
}

// The order is both the on-screen order and the index into kNames; kLineCount only counts the
// lines.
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
      // With 2 devices, count is 3: moving left from the default (0) gives (0 - 1 + 3) % 3 = 2,
      // the last device. A remembered device that is no longer listed leaves at at 0, so stepping
      // starts from the default.
      at = (at + direction + count) % count;
      choice.device = at == 0 ? std::string() : devices[size_t(at) - 1];
      return;
    }
    case kRate: {
      int at = 3;
      for (size_t i = 0; i < kRates.size(); ++i) {
        if (kRates[i] == choice.mixingRate) at = int(i);
      }
      // Clamped rather than wrapped: right on 48000 stays at 48000. An unlisted rate of 30000
      // starts at index 3, so left gives 32000.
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
  // The default row uses a blank AudioChoice, so it always reads "system default" whatever the
  // current device is.
  screen += std::string(choice.device.empty() ? "     (*) " : "     ( ) ") + ValueText(kDevice, AudioChoice{}) + "\r\n";
  for (const std::string& name : devices) screen += (name == choice.device ? "     (*) " : "     ( ) ") + name + "\r\n";
  screen += "\r\n";
  for (int line = 0; line < kLineCount; ++line) {
    std::string name = kNames[size_t(line)];
    // Padding the names to 16 characters lines the values up in one column.
    name.resize(16, ' ');
    screen += (line == selected ? " > " : "   ") + name + "< " + ValueText(Line(line), choice) + " >\r\n";
  }
  screen += "\r\n   up/down: choose a line   left/right: change it   Enter: play   Esc: quit\r\n";
  WriteSetupText(out, screen);
}

// Only the exact texts "0" and "1" are accepted, so "true" or " 1" is rejected; on failure the
// flag is left unchanged.
bool ParseFlag(const std::string& text, int32_t& flag) {
  if (text != "0" && text != "1") return false;
  flag = text == "1";
  return true;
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
  const std::filesystem::path folder = UserConfigFolder();
  if (folder.empty()) return {};
  return folder / kConfigFolder / kConfigFile;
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
    // A line without '=' spoils the whole file. Unknown keys with '=' are recorded in seen but
    // otherwise ignored.
    if (equals == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    bool good = true;
    if (key == "device") {
      // Everything after the first '=' is kept, so a device name containing '=' survives. When a
      // key appears twice, the later line wins.
      choice.device = value;
    } else if (key == "rate") {
      char* end = nullptr;
      const long rate = std::strtol(value.c_str(), &end, 10);
      // Checking *end rejects trailing text such as "44100Hz"; an out-of-range rate is rejected
      // even though it has already been parsed.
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
  // All five keys must appear, so a file cut short before its last line is refused.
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
  // The error from create_directories is ignored here and not reported.
  std::filesystem::create_directories(path.parent_path(), error);
  std::ostringstream text;
  // The flags are int32_t, so they are written as 0 or 1, the only texts ParseFlag accepts back.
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
  // raw's destructor undoes raw mode, so leaving by Enter or quit both restore the terminal.
  SetupRawMode raw(in);
  // Switches to the terminal's alternate screen; the matching sequence after the loop switches
  // back.
  WriteSetupText(out, "\x1b[?1049h");
  AudioChoice edited = choice;
  int selected = kDevice;
  bool confirmed = false;
  for (bool open = true; open;) {
    Draw(out, selected, devices, edited);
    switch (ReadKey(in)) {
      // Both directions wrap: up from the device line selects interpolation.
      case Key::kUp: selected = (selected + kLineCount - 1) % kLineCount; break;
      case Key::kDown: selected = (selected + 1) % kLineCount; break;
      case Key::kLeft: Change(Line(selected), -1, devices, edited); break;
      case Key::kRight: Change(Line(selected), +1, devices, edited); break;
      case Key::kEnter: confirmed = true; open = false; break;
      case Key::kQuit: open = false; break;
      case Key::kOther: break;
    }
  }
  WriteSetupText(out, "\x1b[?1049l");
  // On Esc, Ctrl-C or end of input the caller's choice is left exactly as it was passed in.
  if (confirmed) choice = edited;
  return confirmed;
}
