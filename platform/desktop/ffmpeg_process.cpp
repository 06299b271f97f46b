/*
 * Runs ffmpeg as a child process on POSIX systems and feeds it through two pipes. MakeFfmpegPipes
 * comes first. StartFfmpeg gives ffmpeg the read ends as its standard input and descriptor 3,
 * closes them in the show, and makes the show's write ends non-blocking. WriteToPipe reports a
 * full pipe as 0 bytes, and WaitForPipes blocks until one has room. CloseFfmpegInputs ends the
 * input, and WaitForFfmpeg reaps the child, as AwaitFfmpeg does after KillFfmpeg.
 */
#include "platform/desktop/ffmpeg_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/video_encoder.h"

extern char** environ;

namespace {

constexpr int kSoundFd = 3;          // ffmpeg reads sound from pipe:3
// With every pipe end at 10 or above, no dup2 in the child onto 0, 2 or 3 can overwrite an end
// still waiting to be copied.
constexpr int kFirstPrivateFd = 10;  // pipe ends live above the ones the child gets
// Where to look when PATH is not set at all, as the C library does.
constexpr const char* kFallbackPath = "/usr/local/bin:/usr/bin:/bin";

bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code form keeps an unreadable folder from throwing, and access adds the
  // execute-permission test.
  return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

// A close-on-exec copy of `fd` numbered at least kFirstPrivateFd, the original closed.
int MovedAbove(int fd) {
  // On failure this is -1, and the original is closed anyway.
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, kFirstPrivateFd);
  close(fd);
  return moved;
}

bool MakePipe(int& reader, int& writer) {
  int ends[2];
  // Close-on-exec keeps the show's ends out of ffmpeg; the dup2 copies made for the child do not
  // carry the flag.
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  reader = MovedAbove(ends[0]);
  writer = MovedAbove(ends[1]);
  return reader >= 0 && writer >= 0;
}

// A full pipe then makes write fail with EAGAIN instead of blocking.
void SetNoWait(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

std::string StatusText(int status) {
  if (WIFEXITED(status)) return "ffmpeg ended with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "ffmpeg was stopped by signal " + std::to_string(WTERMSIG(status));
  return "ffmpeg ended abnormally";
}

}  // namespace

const char* const kNoVideoEncoder = "ffmpeg was not found on PATH";

std::optional<std::filesystem::path> FindFfmpeg() {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : kFallbackPath;
  while (!folders.empty()) {
    const size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // Splits on colons: "/a::/b" gives "/a", an empty folder that is skipped, and "/b".
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / "ffmpeg";
    if (IsExecutableFile(candidate)) return candidate;
  }
  return std::nullopt;
}

bool MakeFfmpegPipes(FfmpegPipes& pipes) {
  int videoReader = -1, soundReader = -1;
  const bool made = MakePipe(videoReader, pipes.video) && MakePipe(soundReader, pipes.sound);
  pipes.videoReader = videoReader;
  pipes.soundReader = soundReader;
  pipes.soundInput = "pipe:" + std::to_string(kSoundFd);
  return made;
}

pid_t StartFfmpeg(const std::filesystem::path& ffmpeg, const std::vector<std::string>& arguments,
                  const std::filesystem::path& output, FfmpegPipes& pipes, int log) {
  std::vector<std::string> line = {ffmpeg.string()};
  line.insert(line.end(), arguments.begin(), arguments.end());
  line.push_back("file:" + output.string());
  std::vector<char*> argv;
  for (std::string& argument : line) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, int(pipes.videoReader), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, int(pipes.soundReader), kSoundFd);
  if (log >= 0) posix_spawn_file_actions_adddup2(&actions, log, STDERR_FILENO);
  // The show ignores SIGPIPE while it records; ffmpeg gets the usual behaviour.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  // A write after ffmpeg has gone then fails with EPIPE, which WriteToPipe returns as -1, instead
  // of ending the show.
  signal(SIGPIPE, SIG_IGN);
  pid_t child = -1;
  // posix_spawn does no PATH search, so argv[0] must be a full path; it returns an error number
  // rather than setting errno.
  const int failed = posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  // With the show holding no read ends, a pipe whose reader has exited reports an error instead of
  // just filling.
  close(int(pipes.videoReader));
  close(int(pipes.soundReader));
  pipes.videoReader = pipes.soundReader = -1;
  if (failed != 0) return -1;
  SetNoWait(pipes.video);
  SetNoWait(pipes.sound);
  return child;
}

ptrdiff_t WriteToPipe(int fd, const uint8_t* bytes, size_t size) {
  const ssize_t written = write(fd, bytes, size);
  if (written >= 0) return written;
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}

bool WaitForPipes(pid_t, int video, bool videoWaiting, int sound, bool soundWaiting) {
  // A closed pipe has fd -1, which poll skips.
  pollfd waiting[2] = {{video, short(videoWaiting ? POLLOUT : 0), 0}, {sound, short(soundWaiting ? POLLOUT : 0), 0}};
  // An interrupted poll counts as woken.
  if (poll(waiting, 2, -1) < 0 && errno != EINTR) return false;
  for (const pollfd& p : waiting) {
    // A write end reports POLLERR once every read end is closed, which happens when ffmpeg exits.
    if (p.revents & (POLLERR | POLLHUP)) return false;
  }
  return true;
}

void CloseDescriptor(int fd) { close(fd); }

void CloseFfmpegInputs(int video, int sound) {
  if (video >= 0) close(video);
  if (sound >= 0) close(sound);
}

std::string WaitForFfmpeg(pid_t child) {
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) return "ffmpeg could not be waited for";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  return StatusText(status);
}

void AwaitFfmpeg(pid_t child) { waitpid(child, nullptr, 0); }

// SIGKILL cannot be caught, and the child must still be reaped, for example with AwaitFfmpeg.
void KillFfmpeg(pid_t child) { kill(child, SIGKILL); }

// Vanishes when closed, its descriptor above the ones the child gets.
int MakeFfmpegLog() {
  std::FILE* file = std::tmpfile();
  if (!file) return -1;
  // This copy keeps the file open after fclose, and it reaches the child only through the dup2
  // onto standard error.
  const int fd = fcntl(fileno(file), F_DUPFD_CLOEXEC, kFirstPrivateFd);
  std::fclose(file);
  return fd;
}

std::string LogTail(int log, size_t bytes) {
  // The size comes from seeking to the end; pread then reads without moving the offset shared with
  // ffmpeg's standard error.
  const off_t size = lseek(log, 0, SEEK_END);
  if (size <= 0) return {};
  // With 5000 bytes logged and bytes 4096, reading starts at 904; with 100 bytes logged, it starts
  // at 0.
  const off_t from = size_t(size) > bytes ? size - off_t(bytes) : 0;
  std::string tail(size_t(size - from), '\0');
  const ssize_t got = pread(log, tail.data(), tail.size(), from);
  tail.resize(got > 0 ? size_t(got) : 0);
  return tail;
}
