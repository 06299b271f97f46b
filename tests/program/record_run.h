// record_run.h - runs the show program as a person would, for the offline tests.
//
//   ShowRun run = RunShowProgram({"--record", "out", "--fps", "10"}, dir.Path());
//   EXPECT_EQ(run.status, 0) << run.output;
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// The show program with the generated data, in `workDir`; `path` replaces PATH.
inline ShowRun RunShowProgram(const std::vector<std::string>& arguments, const std::filesystem::path& workDir,
                              std::optional<std::string> path = std::nullopt) {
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
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  ShowRun run;
  pid_t child;
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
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
