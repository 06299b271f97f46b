// The show program's --record and its refusals, on short stretches of the generated show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "base/asset_path.h"
#include "platform/module/music_times.h"
#include "platform/music_player.h"
#include "platform/music_test_module.h"
#include "program/timeline.h"
#include "record_run.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRate = 44100;
constexpr uint32_t kFps = 10;  // 4410 samples a frame, a whole number
constexpr size_t kWavHeader = 44;

uint32_t Le32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + size_t(i)]);
  return value;
}

std::vector<std::string> Range(const char* start, const char* end) {
  return {"--fps", std::to_string(kFps), "--start", start, "--end", end};
}

std::vector<std::string> Record(const fs::path& out, std::vector<std::string> range) {
  range.insert(range.begin(), {"--record", out.string()});
  return range;
}

std::vector<fs::path> FolderEntries(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path().filename());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Seconds of music from `start` to `end` of the generated module.
double RangeSeconds(MusicPosition start, MusicPosition end) {
  SetDataRoot(GeneratedData());
  MusicTimes times;
  EXPECT_TRUE(times.Load("data\\module.xm"));
  return times.SecondsAt(end.order, end.row).value_or(0) - times.SecondsAt(start.order, start.row).value_or(0);
}

class RecordTest : public ::testing::Test {
 protected:
  ShowRun Run(const std::vector<std::string>& arguments, std::optional<std::string> path = std::nullopt,
              const ShowRunSetting& setting = {}) {
    return RunShowProgram(arguments, dir_.Path(), std::move(path), setting);
  }
  TempDir dir_;
};

TEST_F(RecordTest, FolderGetsNumberedFramesAndTheirSoundAndTwoRecordingsAreTheSameBytes) {
  const fs::path first = dir_.Path() / "first", second = dir_.Path() / "new" / "second/";
  const ShowRun run = Run(Record(first, Range("5:0", "5:16")));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.errors.find("100.0%"), std::string::npos) << run.errors;
  ASSERT_EQ(Run(Record(second, Range("5:0", "5:16"))).status, 0);

  // The show is drawn at 60 frames a second, one frame per 1/60 s of music up to the
  // end position; the sound covers exactly those, and every sixth frame is written.
  const std::string wav = ReadText(first / "music.wav");
  ASSERT_GE(wav.size(), kWavHeader);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32(wav, 24), kRate);
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(wav.size(), kWavHeader + Le32(wav, 40));
  constexpr size_t kShowFrameBytes = kRate / kShowFrameRate * 4;  // 16-bit stereo
  ASSERT_EQ(Le32(wav, 40) % kShowFrameBytes, 0u);
  const size_t showFrames = Le32(wav, 40) / kShowFrameBytes;
  EXPECT_NEAR(double(showFrames), RangeSeconds({5, 0}, {5, 16}) * kShowFrameRate, 1.0);
  const size_t kFrames = (showFrames + kShowFrameRate / kFps - 1) / (kShowFrameRate / kFps);
  const std::vector<fs::path> entries = FolderEntries(first);
  ASSERT_EQ(entries.size(), kFrames + 1);
  for (size_t i = 0; i < kFrames; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%06zu.png", i);
    EXPECT_EQ(entries[i], name);
  }
  EXPECT_EQ(entries.back(), "music.wav");

  ASSERT_EQ(FolderEntries(second), entries);
  for (const fs::path& entry : entries) {
    EXPECT_TRUE(ReadText(first / entry) == ReadText(second / entry)) << entry;
  }
  // Not a black picture: the part really drew.
  EXPECT_NE(ReadText(first / entries[0]), ReadText(first / entries[kFrames - 1]));
}

// The music before --start is rendered and dropped, so the sound from there on is
// what a recording from earlier has at the same place, not a jump into the song.
TEST_F(RecordTest, StartPlaysTheMusicAsIfFromTheBeginning) {
  const fs::path early = dir_.Path() / "early", late = dir_.Path() / "late";
  ASSERT_EQ(Run(Record(early, Range("4:48", "5:8"))).status, 0);
  ASSERT_EQ(Run(Record(late, Range("5:0", "5:8"))).status, 0);
  const std::string all = ReadText(early / "music.wav").substr(kWavHeader);
  const std::string part = ReadText(late / "music.wav").substr(kWavHeader);
  ASSERT_GT(part.size(), 4096u);
  const size_t at = all.find(part.substr(0, 4096));
  ASSERT_NE(at, std::string::npos);
  // Both begin on a frame of the show, 1/60 s steps from the song's start.
  EXPECT_EQ(at % (kRate / kShowFrameRate * 4), 0u);
  EXPECT_EQ(all.substr(at), part);
  EXPECT_NEAR(double(at / 4), RangeSeconds({4, 48}, {5, 0}) * kRate, double(kRate / kShowFrameRate));
}

TEST_F(RecordTest, RefusalsEndWith255AndAMessage) {
  const fs::path full = dir_.Path() / "full";
  fs::create_directories(full);
  const std::string keep = dir_.Write("full/keep.txt", {'k'});
  const std::string file = dir_.Write("plain", {'p'});
  const std::vector<std::string> shortRange = Range("5:0", "5:4");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {"folder not empty", Record(full, shortRange), "the folder is not empty."},
      {"file as folder", Record(file, shortRange), "exists and is not a folder."},
      {"empty range", Record("out", Range("5:8", "5:8")), "--start must come before --end"},
      {"backwards range", Record("out", Range("6:0", "5:8")), "--start must come before --end"},
      {"after the show", Record("out", Range("5:0", "45:0")), "--end cannot be after 44:1"},
      {"not a position", Record("out", Range("5", "6:0")), "--start needs ORDER:ROW"},
      {"too large", Record("out", Range("5:0", "6:256")), "--end needs ORDER:ROW"},
      {"no such row", Record("out", Range("5:200", "6:0")), "show: --start 5:200: "},
      {"no fps", {"--record", "out", "--fps", "0"}, "--fps needs a whole number from 1 to 1000"},
      {"fps alone", {"--fps", "30"}, "--fps goes with --record"},
      {"no such row, in a window", {"--start", "5:200"}, "show: --start 5:200: "},
      {"an end with nothing before it", {"--end", "0:0"}, "--end 0:0 leaves nothing to show: the show begins there"},
      {"both", {"--record", "out", "--timedemo"}, "--record and --timedemo cannot be combined"},
      {"no name", {"--record"}, "--record needs a video file or a folder"},
      {"next option as the name", {"--record", "--fps", "30"}, "--record needs a video file or a folder"},
      {"next option as the folder", {"--data", "--timedemo"}, "--data needs a folder"},
      {"next option as the start", {"--start", "--end", "5:0"}, "--start needs ORDER:ROW"},
      {"start past the show", {"--start", "99:0"}, "--start 99:0 lies at or past the end of the show (44:1)"},
      {"overwrite alone", {"--overwrite"}, "--overwrite goes with --record"},
      {"no data folder named", {"--data", ""}, "--data needs a folder"},
      {"data folder missing", {"--data", "gone"}, " cannot read the show's files from [gone]: no such folder."},
      {"data folder a file", {"--data", file},
       " cannot read the show's files from [" + file + "]: it is not a folder."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShowRun run = Run(c.arguments);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_EQ(FolderEntries(full), std::vector<fs::path>{"keep.txt"});
  EXPECT_EQ(ReadText(keep), "k");
  EXPECT_FALSE(fs::exists(dir_.Path() / "out"));
  EXPECT_FALSE(fs::exists(dir_.Path() / "--fps"));
  // A position the module lacks is a mistake on the command line: said on standard
  // error, with the module file under the folder --data named.
  const ShowRun lacking = Run({"--end", "10:70"});
  EXPECT_EQ(lacking.status, 255);
  EXPECT_EQ(lacking.errors,
            "show: --end 10:70: " + (GeneratedData() / "module.xm").string() + " has no such position\n");
}

// A module that stops short of the timeline still plays, and the first timeline
// position it lacks is named with the module's file.
TEST_F(RecordTest, AModuleShorterThanTheTimelineIsNamedWithItsFirstMissingPosition) {
  const fs::path data = dir_.Path() / "short";
  fs::create_directories(data);
  fs::create_directory_symlink(GeneratedData() / "gfx", data / "gfx");
  fs::create_directory_symlink(GeneratedData() / "3ds", data / "3ds");
  const std::vector<uint8_t> module = music_test::BuildXm();  // orders 0 and 1, four rows each
  std::ofstream(data / "module.xm", std::ios::binary)
      .write(reinterpret_cast<const char*>(module.data()), std::streamsize(module.size()));
  const ShowRun run = Run({"--data", data.string(), "--timedemo"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.errors.find("show: [" + (data / "module.xm").string() + "] has no position 5:0, where the show's "
                            "timeline starts a part; the show plays it as far as it goes"),
            std::string::npos)
      << run.errors;

  const ShowRun whole = Run(Record(dir_.Path() / "frames", Range("5:0", "5:1")));
  EXPECT_EQ(whole.status, 0) << whole.output;
  EXPECT_EQ(whole.errors.find("has no position"), std::string::npos) << whole.errors;
}

// Display arguments the show cannot use are named on standard error, and the show
// goes on in its default mode.
TEST_F(RecordTest, DisplayArgumentsNotUnderstoodAreNamed) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"320", "240"}, "display: \"320 240\" is not WIDTH HEIGHT FORMAT"},
      {{"-h"}, "display: \"-h\" is not WIDTH HEIGHT FORMAT"},
      {{"8193", "240", "DIRECT"},
       "display: \"8193 240 DIRECT\" is not WIDTH HEIGHT FORMAT (WIDTH and HEIGHT from 1 to 8192)"},
      {{"320", "240", "DIRECT", "extra"}, "display: \"extra\" not understood, ignored"},
  };
  int folder = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> arguments = Record(dir_.Path() / std::to_string(folder++), Range("5:0", "5:1"));
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ShowRun run = Run(arguments);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
  }
}

// Polls until `check` holds, for a minute at most; nothing is timed.
bool WaitUntil(const std::function<bool()>& check) {
  for (int tries = 0; tries < 60000; ++tries) {
    if (check()) return true;
    usleep(1000);
  }
  return false;
}

void ExpectWholeWav(const fs::path& path) {
  const std::string wav = ReadText(path);
  ASSERT_GE(wav.size(), kWavHeader) << path;
  EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(Le32(wav, 40), wav.size() - kWavHeader);
}

std::string Bracketed(const fs::path& path) {
  std::string text = "[";
  text.append(path.string()).append("]");
  return text;
}

// A folder recording that cannot go on, stopped by a signal or by a write that fails
// (a file size limit stands for a full disk), leaves only whole files: music.wav's
// header counts the sound written so far, or music.wav is gone. The message says which.
TEST_F(RecordTest, AStoppedFolderRecordingLeavesOnlyWholeFiles) {
  const struct {
    int number;
    const char* name;
  } signals[] = {{SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"},
                 {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGTERM, "SIGTERM"},
                 {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}};
  for (const auto& stopSignal : signals) {
    SCOPED_TRACE(stopSignal.name);
    const fs::path folder = dir_.Path() / stopSignal.name;
    ShowRunSetting setting;
    setting.whileRunning = [&](pid_t child) {
      EXPECT_TRUE(WaitUntil([&] { return fs::exists(folder / "frame000003.png"); }));
      kill(child, stopSignal.number);
    };
    const ShowRun run = Run(Record(folder, Range("5:0", "30:0")), std::nullopt, setting);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.output.find(std::string(" recording stopped by ") + stopSignal.name + ": " + Bracketed(folder) +
                              " holds frames 0 to "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(Bracketed(folder / "music.wav") + " holds the sound written so far."),
              std::string::npos)
        << run.output;
    ExpectWholeWav(folder / "music.wav");
    EXPECT_GT(ReadText(folder / "music.wav").size(), kWavHeader);
  }

  const fs::path folder = dir_.Path() / "limited";
  ShowRunSetting setting;
  setting.fileSizeLimit = 100000;
  const ShowRun run = Run(Record(folder, Range("5:0", "30:0")), std::nullopt, setting);
  EXPECT_EQ(run.status, 255);
  EXPECT_NE(run.output.find(" could not write ["), std::string::npos) << run.output;
  const fs::path sound = folder / "music.wav";
  if (fs::exists(sound)) {
    ExpectWholeWav(sound);
    EXPECT_NE(run.output.find(Bracketed(sound) + " holds the sound written so far."), std::string::npos)
        << run.output;
  } else {
    EXPECT_NE(run.output.find(Bracketed(sound) + " was removed."), std::string::npos) << run.output;
  }
}

// A stand-in for ffmpeg on PATH that runs `body` with $out set to its output file.
std::string FakeFfmpeg(const fs::path& folder, const std::string& body) {
  fs::create_directories(folder);
  std::ofstream(folder / "ffmpeg") << "#!/bin/sh\nfor last; do :; done\nout=${last#file:}\n" << body << "\n";
  fs::permissions(folder / "ffmpeg", fs::perms::owner_all);
  return folder.string() + ":/usr/bin:/bin";
}

// Whatever else is in the folder but the video and the files the test made: the
// temporary file of an unfinished video is gone.
std::vector<fs::path> Leftovers(const fs::path& folder) {
  std::vector<fs::path> left;
  for (const fs::path& entry : FolderEntries(folder)) {
    if (entry.string().find(".part-") != std::string::npos) left.push_back(entry);
  }
  return left;
}

// A video is made under a temporary name and renamed when ffmpeg has finished it:
// one that fails or is stopped leaves nothing, and a file of the video's name is
// refused, or with --overwrite replaced only by a whole new video.
TEST_F(RecordTest, AVideoAppearsWholeOrNotAtAll) {
  const fs::path video = dir_.Path() / "show.mp4";
  const std::vector<std::string> shortRange = Range("5:0", "5:4");
  // Takes everything, then writes its "video".
  auto Writing = [&](const char* folder, const char* text) {
    return FakeFfmpeg(dir_.Path() / folder,
                      std::string("cat <&3 >/dev/null & cat >/dev/null; wait; printf ") + text + " > \"$out\"");
  };
  const std::string writes = Writing("writes", "new");
  {
    SCOPED_TRACE("ffmpeg fails after writing");
    const ShowRun run = Run(Record(video, shortRange),
                            FakeFfmpeg(dir_.Path() / "fails",
                                       "printf partial > \"$out\"; echo 'No room.' >&2; exit 1"));
    EXPECT_EQ(run.status, 255);
    // Whether ffmpeg is found gone while frames go in or at the end, the message says
    // why in ffmpeg's own words.
    EXPECT_NE(run.output.find(" could not make " + Bracketed(video) + ": "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ffmpeg ended with status 1 (No room.)"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(video));
  }
  {
    SCOPED_TRACE("made");
    const ShowRun run = Run(Record(video, shortRange), writes);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText(video), "new");
  }
  {
    SCOPED_TRACE("refused where it exists");
    std::vector<std::string> arguments = Record(video, shortRange);
    const ShowRun run = Run(arguments, writes);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.output.find(" cannot record to " + Bracketed(video) + ": the file exists (--overwrite replaces it)."),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("loading"), std::string::npos);
    EXPECT_EQ(ReadText(video), "new");
  }
  const fs::path mine = dir_.Path() / "mine.mp4";
  std::ofstream(mine) << "mine";
  {
    SCOPED_TRACE("replaced");
    std::vector<std::string> arguments = Record(video, shortRange);
    arguments.push_back("--overwrite");
    const ShowRun run = Run(arguments, Writing("again", "again"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadText(video), "again");
  }
  {
    SCOPED_TRACE("ffmpeg fails, an old video stays");
    std::vector<std::string> arguments = Record(mine, shortRange);
    arguments.push_back("--overwrite");
    const ShowRun run = Run(arguments, FakeFfmpeg(dir_.Path() / "failing", "printf partial > \"$out\"; exit 1"));
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(ReadText(mine), "mine");
  }
  const int stops[] = {SIGHUP, SIGTERM};
  for (int stop : stops) {
    SCOPED_TRACE("interrupted, an old video stays");
    ShowRunSetting setting;
    setting.whileRunning = [&](pid_t child) {
      EXPECT_TRUE(WaitUntil([&] {
        for (const fs::path& entry : Leftovers(dir_.Path())) {
          std::error_code error;
          if (fs::file_size(dir_.Path() / entry, error) > 0 && !error) return true;
        }
        return false;
      }));
      kill(child, stop);
    };
    const std::string path = FakeFfmpeg(dir_.Path() / "takes", "cat <&3 >/dev/null & exec cat > \"$out\"");
    std::vector<std::string> arguments = Record(mine, Range("5:0", "30:0"));
    arguments.push_back("--overwrite");
    const ShowRun run = Run(arguments, path, setting);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.output.find(std::string(" recording stopped by ") + (stop == SIGHUP ? "SIGHUP" : "SIGTERM") + ": " +
                              Bracketed(mine) + " was not made; the unfinished video was removed."),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadText(mine), "mine");
  }
  EXPECT_EQ(Leftovers(dir_.Path()), std::vector<fs::path>{});
}

// A folder that cannot take the video is named before anything loads.
TEST_F(RecordTest, AVideoFolderThatCannotTakeItIsRefusedBeforeLoading) {
  const std::string path = FakeFfmpeg(dir_.Path() / "bin", "printf new > \"$out\"");
  std::ofstream(dir_.Path() / "plain") << "p";
  fs::create_directories(dir_.Path() / "box.mp4");
  const struct {
    const char* video;
    const char* message;
  } cases[] = {
      {"missing/show.mp4", " cannot record [missing/show.mp4]: its folder does not exist."},
      {"plain/show.mp4", " cannot record [plain/show.mp4]: its folder is not a folder."},
      {"box.mp4", " cannot record to [box.mp4]: it is a folder."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.video);
    const ShowRun run = Run(Record(c.video, Range("5:0", "5:4")), path);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("loading"), std::string::npos) << run.output;
  }
}

TEST_F(RecordTest, VideoWithoutFfmpegIsRefusedBeforeAnythingIsDrawn) {
  const fs::path noFfmpeg = dir_.Path() / "bin";
  fs::create_directories(noFfmpeg);
  std::string padded = ":";
  padded.append(noFfmpeg.string()).append(":");  // empty entries are not the working directory
  for (const std::string& path : {std::string(), noFfmpeg.string(), padded}) {
    SCOPED_TRACE(path);
    const ShowRun run = Run(Record("show.mp4", Range("5:0", "5:4")), path);
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.output.find(" cannot record [show.mp4]: ffmpeg was not found on PATH."), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("loading"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_.Path() / "show.mp4"));
  }
}

// A name that ffmpeg would take for an option stays a file name.
TEST_F(RecordTest, VideoThroughFfmpegUnderAnOddName) {
  const char* ffmpeg = "/usr/bin/ffmpeg";
  if (access(ffmpeg, X_OK) != 0) GTEST_SKIP() << "no ffmpeg on this machine";
  const ShowRun run = Run(Record("-n.mp4", Range("5:0", "5:4")));
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string video = ReadText(dir_.Path() / "-n.mp4");
  ASSERT_GT(video.size(), 8u);
  EXPECT_EQ(video.substr(4, 4), "ftyp");
}

}  // namespace
