// The show program's --timedemo table on a short stretch of the show.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "record_run.h"
#include "support/temp_dir.h"

namespace {

TEST(Timedemo, PrintsEveryTimelineRowWithFramesOnlyWhereTheRangeWas) {
  TempDir dir;
  // 5:0 to 5:16 lies in timeline row 2.
  const ShowRun run = RunShowProgram({"--timedemo", "--start", "5:0", "--end", "5:16"}, dir.Path());
  ASSERT_EQ(run.status, 0) << run.output;
  const size_t summary = run.output.find(" timedemo: ");
  ASSERT_NE(summary, std::string::npos) << run.output;
  const int total = std::stoi(run.output.substr(summary + 11));
  EXPECT_GT(total, 1);
  EXPECT_NE(run.output.find(" frames, 1/60 s of music each", summary), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" frames per second\n", summary), std::string::npos);

  std::istringstream lines(run.output.substr(run.output.find("\n row ")));
  std::string line;
  std::getline(lines, line);  // the blank line before the table
  std::getline(lines, line);
  std::istringstream header(line);
  std::vector<std::string> columns{std::istream_iterator<std::string>(header), {}};
  EXPECT_EQ(columns, (std::vector<std::string>{"row", "part", "frames", "mean", "median", "p99", "worst"}));
  for (int row = 1; row <= 16; ++row) {
    ASSERT_TRUE(std::getline(lines, line));
    std::istringstream fields(line);
    int number = 0, frames = -1;
    std::string part, mean, median, p99, worst;
    fields >> number >> part >> frames >> mean >> median >> p99 >> worst;
    SCOPED_TRACE(line);
    EXPECT_EQ(number, row);
    if (row == 2) {
      EXPECT_EQ(part, "WarpScenePart");
      EXPECT_EQ(frames, total);
      // The statistics of one set of times keep their order.
      EXPECT_LE(std::stod(median), std::stod(p99));
      EXPECT_LE(std::stod(p99), std::stod(worst));
      EXPECT_GT(std::stod(mean), 0.0);
    } else {
      EXPECT_EQ(frames, 0);
      EXPECT_EQ(worst, "-");
    }
  }
  EXPECT_TRUE(std::getline(lines, line));
  EXPECT_NE(line.find("microseconds"), std::string::npos) << line;
}

// A result that cannot be written is a failure: standard output closed, or a full
// disk behind it, ends with 255 and a line on standard error.
TEST(Timedemo, AResultThatCannotBeWrittenFails) {
  TempDir dir;
  const struct {
    std::vector<std::string> arguments;
    const char* result;
  } cases[] = {
      {{"--timedemo", "--start", "5:0", "--end", "5:4"}, "the timedemo table"},
      {{"--help"}, "the usage"},
      {{"--version"}, "the version"},
  };
  for (const auto& c : cases) {
    for (const char* output : {"/dev/full", ""}) {
      SCOPED_TRACE(c.arguments[0] + " > " + (*output ? output : "closed"));
      ShowRunSetting setting;
      setting.standardOutput = output;
      const ShowRun run = RunShowProgram(c.arguments, dir.Path(), std::nullopt, setting);
      EXPECT_EQ(run.status, 255);
      // Last on standard error, after the line of a fast-forward up to --start that took a while.
      const std::string message = std::string("show: could not write ") + c.result + " to standard output\n";
      EXPECT_TRUE(run.errors.ends_with(message)) << run.errors;
      EXPECT_EQ(run.errors.find("show: "), run.errors.size() - message.size()) << run.errors;
    }
  }
}

}  // namespace
