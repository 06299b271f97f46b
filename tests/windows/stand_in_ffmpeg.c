/* A stand-in ffmpeg.exe for the Windows tests, which have no real one: it opens the
   sound pipe named after the second -i the way ffmpeg does (as a file), reads the
   frames on its standard input and the sound to their ends, and writes how many bytes
   of each came into the "file:" output named last. With STAND_IN_FAIL set it complains
   on its standard error and ends with status 7 instead. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

static long long ReadToEnd(HANDLE input) {
  char buffer[65536];
  DWORD got = 0;
  long long total = 0;
  while (ReadFile(input, buffer, sizeof buffer, &got, NULL) && got > 0) total += got;
  return total;
}

int wmain(int argc, wchar_t** argv) {
  const wchar_t* sound = NULL;
  int inputs = 0;
  for (int i = 1; i + 1 < argc; ++i) {
    if (wcscmp(argv[i], L"-i") == 0 && ++inputs == 2) sound = argv[i + 1];
  }
  const wchar_t* output = argv[argc - 1];
  if (!sound || wcsncmp(sound, L"file:", 5) != 0 || wcsncmp(output, L"file:", 5) != 0) {
    fprintf(stderr, "unexpected arguments\n");
    return 3;
  }
  HANDLE soundPipe = CreateFileW(sound + 5, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
  if (soundPipe == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "cannot open the sound pipe: Windows error %lu\n", GetLastError());
    return 4;
  }
  const long long video = ReadToEnd(GetStdHandle(STD_INPUT_HANDLE));
  const long long samples = ReadToEnd(soundPipe);
  if (_wgetenv(L"STAND_IN_FAIL")) {
    fprintf(stderr, "an earlier line\nthe stand-in refuses\n");
    return 7;
  }
  FILE* file = _wfopen(output + 5, L"wb");
  if (!file) return 5;
  fprintf(file, "video %lld sound %lld\n", video, samples);
  return fclose(file) == 0 ? 0 : 5;
}
