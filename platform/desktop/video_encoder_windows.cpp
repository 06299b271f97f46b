/*
 * Encodes the show's frames and sound into a video through a child ffmpeg.exe. The constructor
 * makes the empty partial file, the log, both pipes and the process. AddFrame and AddSound queue
 * bytes in a Stream, and Pump writes what the pipes take. Finish drains the video, closes it,
 * drains the sound, and then Wait closes the rest and collects the exit status. Publish renames
 * the partial file to the output, while Broken and Abandon end a failed or cancelled run and
 * remove the partial file.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/fatal.h"
#include "base/path_text.h"
#include "base/whole_file_write.h"
#include "platform/display_format.h"
#include "platform/video_encoder.h"

// The Windows form: ffmpeg.exe started with CreateProcess (an argument line quoted
// the way the C runtime splits it, never a shell), frames into an anonymous pipe on
// its standard input, sound into a named pipe it opens as a file. Both pipes are in
// no-wait mode, so a write takes what fits and the show never waits on one while
// ffmpeg waits on the other. The process handle stands in the child's number, as the
// C runtime's own spawn functions do.
namespace {

// How much of the log's end is searched for ffmpeg's last line.
constexpr DWORD kLogTailBytes = 1024;
constexpr const char* kOutputSize = "1280x960";
// flags=neighbor copies pixels without blending them while scaling to the size kOutputSize names.
constexpr const char* kScale = "scale=1280:960:flags=neighbor";
constexpr const char* kPreset = "veryfast";
constexpr const char* kQuality = "18";
constexpr const char* kSoundBitrate = "192k";
// The buffer size asked for each pipe, and also the most that one WriteFile call is handed.
constexpr DWORD kPipeBytes = 1 << 20;
constexpr DWORD kRetryMs = 1;  // between two rounds of writes neither pipe took
constexpr size_t kFrameBytes = size_t(kSurfaceWidth) * kSurfaceHeight * sizeof(uint32_t);
// Up to 32 frames of video may wait unwritten before AddFrame holds the show in Pump.
constexpr size_t kVideoAhead = 32 * kFrameBytes;
// A tiny probe size and duration make ffmpeg start on each input at its first data instead of
// reading ahead in it.
constexpr const char* kProbeBytes = "32";
constexpr const char* kProbeMicroseconds = "1";
constexpr const char* kPixelFormat = "bgr0";  // 0x00RRGGBB, little-endian
constexpr const char* kSampleFormat = "s16le";

// A negative descriptor maps to INVALID_HANDLE_VALUE instead of reaching _get_osfhandle.
HANDLE HandleOf(int fd) { return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
// child_ holds the process handle's value; this turns it back into the handle.
HANDLE ProcessOf(pid_t child) { return reinterpret_cast<HANDLE>(intptr_t(child)); }

std::string Lowercase(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::filesystem::path MakePartial(const std::filesystem::path& output) {
  std::filesystem::path partial = CreatePartialFile(output);
  if (partial.empty()) {
    Fatal(" could not make a file beside [" + PathText(output) + "] for the video: " + std::strerror(errno) + ".");
  }
  return partial;
}

// A file for ffmpeg's standard error that goes when closed; -1 when none can be made.
int MakeLog() {
  wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
  // With 0 as the unique number, GetTempFileNameW creates the empty file, which CreateFileW then
  // opens again with CREATE_ALWAYS.
  if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"ffm", 0, name)) return -1;
  // Inheritable, so the child can take it as its standard error.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  // Delete-on-close removes the file once the last handle closes, the child's included; the share
  // flags let both processes use it meanwhile.
  const HANDLE log = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (log == INVALID_HANDLE_VALUE) return -1;
  // From here the descriptor owns the handle, so closing log_ closes it too.
  return _open_osfhandle(intptr_t(log), _O_RDWR | _O_BINARY);
}

// One argument as the C runtime's command-line splitter reads it back.
std::wstring Quoted(const std::wstring& argument) {
  // An argument that is not empty and holds no blank, tab, newline, vertical tab or quote passes
  // as it is; an empty one becomes a pair of quotes.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    // Backslashes are counted rather than copied, because their meaning depends on what follows
    // them.
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, each backslash is doubled and one more escapes the quote; before anything
    // else they stay as they are. For example, a, one backslash, a quote and b become a, three
    // backslashes, the quote and b.
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

std::wstring Wide(const std::string& text) { return PathFromText(text).wstring(); }

// A pipe end that takes what fits and returns at once.
void NoWait(HANDLE pipe) {
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr);
}

// A C descriptor owning `handle`.
int Descriptor(HANDLE handle) { return _open_osfhandle(intptr_t(handle), _O_WRONLY | _O_BINARY); }

}  // namespace

const char* const kNoVideoEncoder = "ffmpeg.exe was not found on PATH";

std::optional<std::filesystem::path> FindFfmpeg() {
  // Each semicolon-separated PATH entry is tried in order, skipping empty ones; the first folder
  // with a regular ffmpeg.exe wins, and no PATH gives nullopt.
  const wchar_t* path = _wgetenv(L"PATH");
  std::wstring_view folders = path ? path : L"";
  while (!folders.empty()) {
    const size_t separator = folders.find(L';');
    const std::wstring_view folder = folders.substr(0, separator);
    folders = separator == std::wstring_view::npos ? std::wstring_view() : folders.substr(separator + 1);
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / L"ffmpeg.exe";
    std::error_code error;
    // The error_code form makes an unreadable folder count as not holding the program instead of
    // throwing.
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

bool IsVideoName(const std::filesystem::path& path) {
  const std::string extension = Lowercase(PathText(path.extension()));
  return extension == ".mp4" || extension == ".mkv";
}

VideoEncoder::VideoEncoder(const std::filesystem::path& ffmpeg, const std::filesystem::path& output,
                           int framesPerSecond, int sampleRate, int channels)
    : output_(output), partial_(MakePartial(output)), log_(MakeLog()) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE videoRead = nullptr, videoWrite = nullptr;
  // Both ends start inheritable; the write end is then made private, so only the read end goes to
  // ffmpeg.
  if (!CreatePipe(&videoRead, &videoWrite, &inherited, kPipeBytes)) Fatal(" could not make pipes for ffmpeg.");
  SetHandleInformation(videoWrite, HANDLE_FLAG_INHERIT, 0);
  // The process id and tick count keep the name apart from other runs, and
  // FILE_FLAG_FIRST_PIPE_INSTANCE makes creation fail if the name is taken.
  const std::wstring soundPipe = L"\\\\.\\pipe\\show-sound-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(GetTickCount64());
  // One instance, outbound only, with no remote clients; ffmpeg becomes its client by opening the
  // name as a file.
  const HANDLE soundWrite = CreateNamedPipeW(soundPipe.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                             PIPE_TYPE_BYTE | PIPE_NOWAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBytes,
                                             0, 0, nullptr);
  if (soundWrite == INVALID_HANDLE_VALUE) Fatal(" could not make pipes for ffmpeg.");
  // This gives the anonymous pipe the same no-wait mode that the named pipe was created with.
  NoWait(videoWrite);

  const std::string fps = std::to_string(framesPerSecond);
  const std::string rate = std::to_string(sampleRate);
  const std::string channelCount = std::to_string(channels);
  const std::string frameSize = std::to_string(kSurfaceWidth) + "x" + std::to_string(kSurfaceHeight);
  const bool mp4 = Lowercase(PathText(output.extension())) == ".mp4";
  // The program's own path leads the line, as the first argument CreateProcessW hands over.
  std::vector<std::wstring> arguments = {ffmpeg.wstring(), L"-hide_banner", L"-nostdin", L"-loglevel", L"error",
                                         L"-y"};
  const std::vector<std::string> frames = {"-probesize", kProbeBytes, "-analyzeduration", kProbeMicroseconds,
                                           "-f", "rawvideo", "-pixel_format", kPixelFormat,
                                           "-video_size", frameSize, "-framerate", fps, "-i", "pipe:0"};
  // The sound input's -i is added separately below, since its pipe name is already wide.
  const std::vector<std::string> samples = {"-probesize", kProbeBytes, "-analyzeduration", kProbeMicroseconds,
                                            "-f", kSampleFormat, "-ar", rate, "-ac", channelCount};
  const std::vector<std::string> encoding = {"-map", "0:v", "-map", "1:a",
                                             "-vf", kScale, "-s", kOutputSize,
                                             "-c:v", "libx264", "-preset", kPreset, "-crf", kQuality,
                                             "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", kSoundBitrate};
  for (const std::string& argument : frames) arguments.push_back(Wide(argument));
  for (const std::string& argument : samples) arguments.push_back(Wide(argument));
  arguments.insert(arguments.end(), {L"-i", L"file:" + soundPipe});
  for (const std::string& argument : encoding) arguments.push_back(Wide(argument));
  if (mp4) {
    arguments.insert(arguments.end(), {L"-movflags", L"+faststart", L"-f", L"mp4"});
  } else {
    arguments.insert(arguments.end(), {L"-f", L"matroska"});
  }
  // "file:" keeps any name a plain file name.
  arguments.push_back(L"file:" + partial_.wstring());
  std::wstring commandLine;
  // Each argument is quoted on its own, and the arguments are joined by single spaces.
  for (const std::wstring& argument : arguments) commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(argument);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = videoRead;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  // Without a log, ffmpeg's errors go to the show's own standard error.
  startup.hStdError = log_ >= 0 ? HandleOf(log_) : GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  // In a process group of its own, a Ctrl-C in the console reaches the show only,
  // which then stops ffmpeg itself and removes the unfinished video.
  const BOOL started = CreateProcessW(ffmpeg.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process);
  // The parent's copy of the read end is closed whether or not the start worked, so that video
  // writes fail once ffmpeg ends.
  CloseHandle(videoRead);
  // video_ and sound_ own the write ends from here, before the start is checked.
  video_.fd = Descriptor(videoWrite);
  sound_.fd = Descriptor(soundWrite);
  if (!started) {
    RemovePartial();
    Fatal(" could not start " + PathText(ffmpeg) + ".");
  }
  // Only the process handle is kept.
  CloseHandle(process.hThread);
  // The handle's value stands as the child's number, and stays positive while ffmpeg may be
  // running.
  child_ = pid_t(intptr_t(process.hProcess));
}

VideoEncoder::~VideoEncoder() {
  // Closing the inputs first gives ffmpeg the end of its input, so that it can exit and the wait
  // below can finish.
  if (video_.fd >= 0) _close(video_.fd);
  if (sound_.fd >= 0) _close(sound_.fd);
  if (child_ > 0) {
    WaitForSingleObject(ProcessOf(child_), INFINITE);
    CloseHandle(ProcessOf(child_));
  }
  RemovePartial();
  if (log_ >= 0) _close(log_);
}

void VideoEncoder::AddSound(std::span<const int16_t> samples) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
  sound_.Append(bytes, samples.size_bytes());
  // With SIZE_MAX, Pump returns after one round of writes, so sound never holds the show here.
  Pump(SIZE_MAX, false);
}

void VideoEncoder::AddFrame(const uint32_t* pixels) {
  video_.Append(reinterpret_cast<const uint8_t*>(pixels), kFrameBytes);
  // Pump loops only while more than kVideoAhead is unwritten: with 33 frames waiting it writes
  // until 32 or fewer remain.
  Pump(kVideoAhead, false);
}

void VideoEncoder::Stream::Append(const uint8_t* bytes, size_t size) {
  // The written prefix is dropped when everything went out, which costs nothing, or once it
  // reaches kCompactBytes, so pending does not grow for good while ffmpeg keeps taking.
  if (start == pending.size() || start >= kCompactBytes) {
    pending.erase(pending.begin(), pending.begin() + ptrdiff_t(start));
    start = 0;
  }
  pending.insert(pending.end(), bytes, bytes + size);
}

bool VideoEncoder::Stream::WriteSome() {
  const HANDLE pipe = HandleOf(fd);
  while (Left() > 0) {
    DWORD written = 0;
    // Capped at kPipeBytes, which also keeps the size within a DWORD.
    const DWORD size = DWORD(std::min<size_t>(Left(), kPipeBytes));
    if (!WriteFile(pipe, pending.data() + start, size, &written, nullptr)) {
      // Not yet opened by ffmpeg: nothing taken, nothing broken.
      return GetLastError() == ERROR_PIPE_LISTENING;
    }
    if (written == 0) return true;  // full for now
    start += written;
  }
  return true;
}

void VideoEncoder::Pump(size_t videoLeft, bool drainSound) {
  for (;;) {
    // Any write failure, other than a pipe ffmpeg has not opened yet, ends the run.
    if (!video_.WriteSome() || !sound_.WriteSome()) Broken();
    // Returns once at most videoLeft bytes of video remain and, when draining, no sound is left.
    if (video_.Left() <= videoLeft && (!drainSound || sound_.Left() == 0)) return;
    // Waiting kRetryMs on the process both spaces out the retries and notices an ffmpeg that
    // exited with input still queued.
    if (child_ <= 0 || WaitForSingleObject(ProcessOf(child_), kRetryMs) == WAIT_OBJECT_0) Broken();
  }
}

void VideoEncoder::Broken() {
  // Set before Finish, so that Finish skips draining and goes straight to Wait, and a pipe that
  // breaks again cannot come back here.
  finishing_ = true;
  const std::string failure = Finish();
  RemovePartial();
  Fatal(" could not make [" + PathText(output_) + "]: ffmpeg stopped taking the video: " +
        (failure.empty() ? std::string("it ended early") : failure) + "; the unfinished video was removed.");
}

void VideoEncoder::Abandon() {
  // Killed first, so that Wait cannot hang on an encoder that is still reading; its exit code is
  // 1.
  if (child_ > 0) TerminateProcess(ProcessOf(child_), 1);
  finishing_ = true;
  Wait();
  RemovePartial();
}

void VideoEncoder::RemovePartial() {
  if (partial_.empty()) return;
  std::error_code error;
  std::filesystem::remove(partial_, error);
  partial_.clear();
}

std::string VideoEncoder::LastLogLine() {
  if (log_ < 0) return {};
  const HANDLE log = HandleOf(log_);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(log, &size) || size.QuadPart <= 0) return {};
  // Reads at most the last kLogTailBytes: a 3000-byte log is read from byte 1976, and a 500-byte
  // log from byte 0.
  const LONGLONG from = size.QuadPart > kLogTailBytes ? size.QuadPart - kLogTailBytes : 0;
  std::string tail(size_t(size.QuadPart - from), '\0');
  LARGE_INTEGER at{};
  at.QuadPart = from;
  DWORD got = 0;
  // The position is set explicitly before reading; a failed move or read leaves an empty tail.
  if (!SetFilePointerEx(log, at, nullptr, FILE_BEGIN) || !ReadFile(log, tail.data(), DWORD(tail.size()), &got, nullptr))
    got = 0;
  tail.resize(got);
  while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back()))) tail.pop_back();
  // Trailing white space is already gone, so the last line is the text after the final CR or LF,
  // or the whole tail when there is none.
  const size_t lineStart = tail.find_last_of("\r\n");
  return lineStart == std::string::npos ? tail : tail.substr(lineStart + 1);
}

std::string VideoEncoder::Wait() {
  if (video_.fd >= 0) _close(video_.fd);
  if (sound_.fd >= 0) {
    // Flushing waits until ffmpeg has read everything in the sound pipe before the pipe is closed.
    FlushFileBuffers(HandleOf(sound_.fd));
    _close(sound_.fd);
  }
  video_.fd = sound_.fd = -1;
  // Without a child there is nothing to wait for, and the run counts as failed.
  if (child_ <= 0) return "ffmpeg was not running";
  const HANDLE process = ProcessOf(child_);
  child_ = -1;
  DWORD status = 1;
  // status starts at 1, so a query that fails never reads as success.
  const bool waited = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &status);
  CloseHandle(process);
  if (!waited) return "ffmpeg could not be waited for";
  if (status == 0) return "";
  return "ffmpeg ended with status " + std::to_string(status);
}

std::string VideoEncoder::Finish() {
  // Draining happens once, only while the video is open and nothing has started finishing.
  if (video_.fd >= 0 && !finishing_) {
    finishing_ = true;
    // All queued video goes in first, with sound written only as far as the pipes take it.
    Pump(0, false);
    // ffmpeg takes sound only up to the time of the frames it has, until the frames
    // end: the video pipe closes before the rest of the sound goes in.
    _close(video_.fd);
    video_.fd = -1;
    // Then the remaining sound drains until its queue is empty.
    Pump(0, true);
  }
  const std::string failure = Wait();
  // On success the partial file stays for Publish; on failure it is removed and the log's last
  // line is added to the reason.
  if (failure.empty()) return failure;
  RemovePartial();
  const std::string said = LastLogLine();
  return said.empty() ? failure : failure + " (" + said + ")";
}

std::string VideoEncoder::Publish(bool replace) {
  // An empty partial_ means a failed run already removed the file, or it was already published.
  if (partial_.empty()) return "the video was not made";
  // Without the replacing flag, Windows refuses to rename over an existing file.
  const DWORD flags = replace ? MOVEFILE_REPLACE_EXISTING : 0;
  if (!MoveFileExW(partial_.c_str(), output_.c_str(), flags)) {
    const DWORD error = GetLastError();
    // Both error codes are read as a file that appeared under the output's name after the run
    // began.
    const std::string reason = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                                   ? "a file of that name appeared meanwhile"
                                   : "Windows error " + std::to_string(error);
    const std::string kept = PathText(partial_);
    // Cleared even on failure, so that the destructor keeps the finished video under its partial
    // name.
    partial_.clear();
    return reason + "; the new video is [" + kept + "]";
  }
  partial_.clear();
  return "";
}
