// ffmpeg_process.h - the system calls behind VideoEncoder: finding and starting
// ffmpeg, the pipes into it, its log, waiting for it and stopping it. The encoder
// keeps the queues and the order of things; each system does these its own way.
//
// Pipe ends and the log are C descriptors on every system; the child is a pid_t (on
// Windows its process handle, as the C runtime's own spawn functions give it).
//
//   FfmpegPipes pipes;
//   if (!MakeFfmpegPipes(pipes)) Fatal(...);
//   arguments: ... "-i", pipes.soundInput ...
//   const pid_t child = StartFfmpeg(ffmpeg, arguments, partial, pipes, log);
//   WriteToPipe(pipes.video, bytes, size);  ...  WaitForPipes(...);
//   const std::string failure = WaitForFfmpeg(child);      // empty when it ended well
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The pipes into ffmpeg: the show writes `video` and `sound`; ffmpeg reads the frames
// on its standard input and the sound from `soundInput`, the name given after -i.
struct FfmpegPipes {
  int video = -1;
  int sound = -1;
  std::string soundInput;
  // ffmpeg's ends, handed to it when it starts and closed in the show then.
  intptr_t videoReader = -1;
  intptr_t soundReader = -1;
};

// Makes both pipes; false when the system gives none.
bool MakeFfmpegPipes(FfmpegPipes& pipes);

// Starts `ffmpeg` with `arguments` after its own name and the video file `output`
// (as "file:NAME") last, its standard error into `log` (its own when -1), in a
// process group of its own so that a Ctrl-C reaches the show only. Closes ffmpeg's
// pipe ends in the show and leaves the show's in no-wait mode. -1 when it could not
// start.
pid_t StartFfmpeg(const std::filesystem::path& ffmpeg, const std::vector<std::string>& arguments,
                  const std::filesystem::path& output, FfmpegPipes& pipes, int log);

// Writes what the pipe takes now of `size` bytes: how many it took (0 when it is full
// or ffmpeg has not opened it yet), -1 when it is broken.
ptrdiff_t WriteToPipe(int fd, const uint8_t* bytes, size_t size);

// Waits until a pipe whose flag is set may take more (a pipe of -1 is skipped);
// false when ffmpeg has gone away.
bool WaitForPipes(pid_t child, int video, bool videoWaiting, int sound, bool soundWaiting);

// Closes a pipe end or the log.
void CloseDescriptor(int fd);
// Closes both pipes once ffmpeg is to have had everything written into them.
void CloseFfmpegInputs(int video, int sound);

// Waits for ffmpeg to end: empty when it ended well, otherwise how it ended.
std::string WaitForFfmpeg(pid_t child);
// Waits for ffmpeg to end, whatever its end.
void AwaitFfmpeg(pid_t child);
// Stops ffmpeg at once.
void KillFfmpeg(pid_t child);

// A file for ffmpeg's standard error that goes when closed; -1 when none can be made.
int MakeFfmpegLog();
// The last `bytes` bytes of the log (all of it when shorter).
std::string LogTail(int log, size_t bytes);
