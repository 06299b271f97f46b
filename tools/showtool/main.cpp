// showtool - looks at the show's assets the way the show sees them.
//
//   showtool info FILE.pcx            kind, width, height, bytes per line
//   showtool info FILE.3ds            frames, camera, objects and their tracks
//   showtool topng FILE.pcx OUT.png   what the loader decoded, as a PNG
//   showtool sheet DATA_DIR OUT.png   every picture and scene of a data folder on one PNG
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/standard_output.h"
#include "bitmap/bitmap.h"
#include "bitmap/pcx.h"
#include "platform/png_writer.h"
#include "scenefile/scene.h"
#include "scenefile/scene_summary.h"
#include "tools/showtool/contact_sheet.h"

namespace {

constexpr int kUsageStatus = 255;

constexpr const char* kUsage =
    "usage: showtool COMMAND ARGS...\n"
    "\n"
    "Looks at the show's assets the way the show itself reads them.\n"
    "\n"
    "commands:\n"
    "  info FILE.pcx            print the picture's kind (256-colour or true-colour),\n"
    "                           width, height and bytes per line\n"
    "  info FILE.3ds            print the scene's keyframer frames, its camera and, per\n"
    "                           object, vertex and face counts, pivot and track keys\n"
    "  topng FILE.pcx OUT.png   decode the picture with the show's loader and write\n"
    "                           what it decoded as a PNG\n"
    "  sheet DATA_DIR OUT.png   draw a contact sheet of the data folder DATA_DIR (the\n"
    "                           folder holding gfx/ and 3ds/): every picture scaled,\n"
    "                           every scene drawn by the renderer (see below)\n"
    "  --help                   this text (also: showtool COMMAND --help)\n"
    "\n"
    "A file the show could not read ends showtool with the show's own message and\n"
    "exit status 255.\n"
    "\n"
    "contact sheet:\n";

bool WantsHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  }
  return false;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "showtool: %s\n\n%s%s", problem, kUsage, kSheetLayout);
  return kUsageStatus;
}

const char* KindName(const PcxHeader& header) {
  return header.planes == 1 ? "256-colour" : "true-colour";
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i]) return false;
  }
  return true;
}

int SceneInfo(const char* path) {
  const Scene scene(path);  // a file the show cannot read ends here, with its message
  std::printf("%s\n%s", path, DescribeScene(scene).c_str());
  return 0;
}

int Info(const char* path) {
  if (EndsWith(path, ".3ds")) return SceneInfo(path);
  const Bitmap bitmap(path);  // a file the show cannot read ends here, with its message
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes(kPcxHeaderSize);
  file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  PcxHeader header;
  ParsePcxHeader(bytes.data(), size_t(file.gcount()), header);
  std::printf("%s\n  kind          %s\n  width         %d\n  height        %d\n  BytesPerLine  %u\n", path,
              KindName(header), bitmap.width, bitmap.height, unsigned(header.bytesPerLine));
  return 0;
}

int ToPng(const char* path, const char* out) {
  const Bitmap bitmap(path);
  if (!WritePng(out, bitmap.pixels.data(), bitmap.width, bitmap.height)) {
    std::printf("[%s]: could not write the PNG\n", out);
    return kUsageStatus;
  }
  return 0;
}

int Sheet(const char* dataDir, const char* out) {
  if (!WriteContactSheet(dataDir, out)) {
    std::printf("[%s]: could not write the PNG\n", out);
    return kUsageStatus;
  }
  return 0;
}

// What was printed must have reached standard output for the command to succeed.
int ResultStatus(int status) {
  if (status != 0 || StandardOutputWritten()) return status;
  std::fprintf(stderr, "showtool: could not write to standard output\n");
  return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  GuardStandardStreams();
  if (WantsHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    std::fputs(kSheetLayout, stdout);
    return ResultStatus(0);
  }
  if (argc < 2) return Usage("no command given");
  const std::string command = argv[1];
  if (command == "info") {
    if (argc != 3) return Usage("info takes one picture or scene");
    return ResultStatus(Info(argv[2]));
  }
  if (command == "topng") {
    if (argc != 4) return Usage("topng takes a picture and the PNG to write");
    return ToPng(argv[2], argv[3]);
  }
  if (command == "sheet") {
    if (argc != 4) return Usage("sheet takes a data folder and the PNG to write");
    return Sheet(argv[2], argv[3]);
  }
  return Usage(("unknown command '" + command + "'").c_str());
}
