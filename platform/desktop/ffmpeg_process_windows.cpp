#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/path_text.h"
#include "platform/desktop/ffmpeg_process.h"
#include "platform/video_encoder.h"

// The Windows form: ffmpeg.exe started with CreateProcess (an argument line quoted
// the way the C runtime splits it, never a shell), frames into an anonymous pipe on
// its standard input, sound into a named pipe it opens as a file. Both pipes are in
// no-wait mode, so a write takes what fits and the show never waits on one while
// ffmpeg waits on the other.

namespace {

constexpr DWORD kPipeBytes = 1 << 20;
constexpr DWORD kRetryMs = 1;  // between two rounds of writes neither pipe took

HANDLE HandleOf(int fd) { return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }
HANDLE ProcessOf(pid_t child) { return reinterpret_cast<HANDLE>(intptr_t(child)); }

// One argument as the C runtime's command-line splitter reads it back.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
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
  const wchar_t* path = _wgetenv(L"PATH");
  std::wstring_view folders = path ? path : L"";
  while (!folders.empty()) {
    const size_t separator = folders.find(L';');
    const std::wstring_view folder = folders.substr(0, separator);
    folders = separator == std::wstring_view::npos ? std::wstring_view() : folders.substr(separator + 1);
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / L"ffmpeg.exe";
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

bool MakeFfmpegPipes(FfmpegPipes& pipes) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE videoRead = nullptr, videoWrite = nullptr;
  if (!CreatePipe(&videoRead, &videoWrite, &inherited, kPipeBytes)) return false;
  SetHandleInformation(videoWrite, HANDLE_FLAG_INHERIT, 0);
  const std::string soundPipe =
      "\\\\.\\pipe\\show-sound-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
  const std::wstring soundName = Wide(soundPipe);
  const HANDLE soundWrite = CreateNamedPipeW(soundName.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                             PIPE_TYPE_BYTE | PIPE_NOWAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBytes,
                                             0, 0, nullptr);
  pipes.videoReader = intptr_t(videoRead);
  pipes.video = Descriptor(videoWrite);
  if (soundWrite == INVALID_HANDLE_VALUE) return false;
  NoWait(videoWrite);
  pipes.sound = Descriptor(soundWrite);
  pipes.soundInput = "file:" + soundPipe;
  return true;
}

pid_t StartFfmpeg(const std::filesystem::path& ffmpeg, const std::vector<std::string>& arguments,
                  const std::filesystem::path& output, FfmpegPipes& pipes, int log) {
  std::wstring commandLine = Quoted(ffmpeg.wstring());
  for (const std::string& argument : arguments) commandLine += L" " + Quoted(Wide(argument));
  // "file:" keeps any name a plain file name.
  commandLine += L" " + Quoted(L"file:" + output.wstring());

  const HANDLE videoRead = reinterpret_cast<HANDLE>(pipes.videoReader);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = videoRead;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = log >= 0 ? HandleOf(log) : GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(ffmpeg.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup, &process);
  CloseHandle(videoRead);
  pipes.videoReader = -1;
  if (!started) return -1;
  CloseHandle(process.hThread);
  return pid_t(intptr_t(process.hProcess));
}

ptrdiff_t WriteToPipe(int fd, const uint8_t* bytes, size_t size) {
  DWORD written = 0;
  if (!WriteFile(HandleOf(fd), bytes, DWORD(std::min<size_t>(size, kPipeBytes)), &written, nullptr)) {
    // Not yet opened by ffmpeg: nothing taken, nothing broken.
    return GetLastError() == ERROR_PIPE_LISTENING ? 0 : -1;
  }
  return ptrdiff_t(written);
}

// A no-wait pipe tells nothing about room, so the show waits a moment and tries
// again, as long as ffmpeg runs.
bool WaitForPipes(pid_t child, int, bool, int, bool) {
  return child > 0 && WaitForSingleObject(ProcessOf(child), kRetryMs) != WAIT_OBJECT_0;
}

void CloseDescriptor(int fd) { _close(fd); }

void CloseFfmpegInputs(int video, int sound) {
  if (video >= 0) _close(video);
  if (sound < 0) return;
  FlushFileBuffers(HandleOf(sound));
  _close(sound);
}

std::string WaitForFfmpeg(pid_t child) {
  const HANDLE process = ProcessOf(child);
  DWORD status = 1;
  const bool waited = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 && GetExitCodeProcess(process, &status);
  CloseHandle(process);
  if (!waited) return "ffmpeg could not be waited for";
  if (status == 0) return "";
  return "ffmpeg ended with status " + std::to_string(status);
}

void AwaitFfmpeg(pid_t child) {
  WaitForSingleObject(ProcessOf(child), INFINITE);
  CloseHandle(ProcessOf(child));
}

void KillFfmpeg(pid_t child) { TerminateProcess(ProcessOf(child), 1); }

int MakeFfmpegLog() {
  wchar_t folder[MAX_PATH + 1], name[MAX_PATH + 1];
  if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"ffm", 0, name)) return -1;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE log = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (log == INVALID_HANDLE_VALUE) return -1;
  return _open_osfhandle(intptr_t(log), _O_RDWR | _O_BINARY);
}

std::string LogTail(int log, size_t bytes) {
  const HANDLE file = HandleOf(log);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart <= 0) return {};
  const LONGLONG from = size.QuadPart > LONGLONG(bytes) ? size.QuadPart - LONGLONG(bytes) : 0;
  std::string tail(size_t(size.QuadPart - from), '\0');
  LARGE_INTEGER at{};
  at.QuadPart = from;
  DWORD got = 0;
  if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) || !ReadFile(file, tail.data(), DWORD(tail.size()), &got, nullptr))
    got = 0;
  tail.resize(got);
  return tail;
}
