// child_process.h - runs a piece of the program in a forked child, so that its exit,
// its globals and its standard output stay out of the test's own process.
//
//   ChildOutcome outcome = RunInChild([&] { SetDataRoot(data); return RunProgram(2, arguments, platform); });
//   EXPECT_EQ(outcome.status, 255);   // outcome.output holds what it printed
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

struct ChildOutcome {
  int status = -1;     // the exit status, or -1 when the child did not exit
  std::string output;  // standard output
};

// `body` returns the exit status; a fatal error inside it exits the child by itself.
inline ChildOutcome RunInChild(const std::function<int()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    dup2(pipeEnds[1], STDOUT_FILENO);
    const int status = body();
    std::fflush(stdout);
    _exit(status);
  }
  close(pipeEnds[1]);
  ChildOutcome outcome;
  char buffer[4096];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) outcome.output.append(buffer, size_t(got));
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}
