// record_run.h - runs the show program as a person would, for the offline tests.
//
//   ShowRun run = RunShowProgram({"--record", "out", "--fps", "10"}, dir.Path());
//   EXPECT_EQ(run.status, 0) << run.output;
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "show_data.h"

extern char** environ;

struct ShowRun {
  int status = -1;
  std::string output;  // standard output, then standard error
  std::string errors;  // standard error alone
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What a test may change about the run: where standard output goes (a file of the
// run's own by default), something to do to the running program, a file size limit.
struct ShowRunSetting {
  std::optional<std::string> standardOutput;  // a path such as "/dev/full"; empty: closed
  std::function<void(pid_t)> whileRunning;
  rlim_t fileSizeLimit = RLIM_INFINITY;  // beyond it a write fails (SIGXFSZ ignored)
};

// The show program with the generated data, in `workDir`; `path` replaces PATH.
inline ShowRun RunShowProgram(const std::vector<std::string>& arguments, const std::filesystem::path& workDir,
                              std::optional<std::string> path = std::nullopt, const ShowRunSetting& setting = {}) {
  std::vector<std::string> all = {std::string(SHOW_BIN_DIR) + "/show", "--data", GeneratedData().string()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    if (!path || std::string(*entry).rfind("PATH=", 0) != 0) environment.emplace_back(*entry);
  }
  if (path) environment.push_back("PATH=" + *path);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const std::filesystem::path out = workDir / ".stdout", err = workDir / ".stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  const std::string standardOutput = setting.standardOutput.value_or(out.string());
  if (standardOutput.empty()) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  ShowRun run;
  pid_t child;
  // The child inherits the limit and the ignored signal; the test's own are put back.
  rlimit ownLimit{};
  getrlimit(RLIMIT_FSIZE, &ownLimit);
  const rlimit childLimit{setting.fileSizeLimit, ownLimit.rlim_max};
  setrlimit(RLIMIT_FSIZE, &childLimit);
  const sighandler_t ownAction = signal(SIGXFSZ, setting.fileSizeLimit == RLIM_INFINITY ? SIG_DFL : SIG_IGN);
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  setrlimit(RLIMIT_FSIZE, &ownLimit);
  signal(SIGXFSZ, ownAction);
  if (spawned == 0) {
    if (setting.whileRunning) setting.whileRunning(child);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.errors = ReadText(err);
  run.output = ReadText(out) + run.errors;
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}
