#!/usr/bin/env bash
# The Windows program's tests (after tools/windows_build.sh), under Wine with a private
# prefix in build-win/wine/: the zip unpacked and run from another folder, so that
# show.exe finds the data beside itself.
#   - a stretch with a keyframed scene and the zoom echo recorded at 2 fps: every PNG
#     and music.wav byte for byte the Linux build's (build/bin/show)
#   - the timedemo over the same stretch, its rate printed beside the Linux one's
#   - the window under Xvfb, drawing the show, ended by a key
#   - a damaged data file and a missing data folder: a message naming them, status 255
#   - a video through a stand-in ffmpeg.exe (stand_in_ffmpeg.c): every frame and the
#     sound reach it through the pipes, the video appears under its name and a kept
#     file stays; its failure ends the show with its last line and leaves no file
# Sound on a real device and the console's set-up screen are not tried: Wine here has
# no sound card and no console window.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$(pwd)
out=$root/build-win
work=$out/test
zip=$out/show-windows.zip
linux=$root/build/bin/show
stretch=(--start 35:32 --end 37:32)
window_seconds=20  # at most, for loading and the first pictures
passed=0
failed=0

export WINEPREFIX=$out/wine WINEDEBUG=-all WINEARCH=win64
# No .NET or HTML engines (their installers would ask), no desktop integration.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe="

pass() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
# A path as the Windows program reads it: the Unix file system is drive Z:.
windows_path() { echo "Z:$1"; }

for tool in wine unzip Xvfb xdotool import cmp x86_64-w64-mingw32-gcc-posix; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (tools/build.sh test installs it)" >&2; exit 1; }
done
[[ -f $zip ]] || { echo "no $zip: run tools/windows_build.sh first" >&2; exit 1; }
[[ -x $linux ]] || { echo "no $linux: build the Linux version first" >&2; exit 1; }

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "making the Wine prefix (once per build folder)"
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi

rm -rf "$work"
mkdir -p "$work/elsewhere"
unzip -q "$zip" -d "$work"
exe=$work/show/show.exe
cd "$work/elsewhere"  # no data/ here: the program must find the one beside it

# 1. The recording, against the Linux build's.
"$linux" --data "$root/build/bin/data" --record "$work/linux" --fps 2 "${stretch[@]}" >/dev/null 2>&1
if wine "$exe" --record "$(windows_path "$work/windows")" --fps 2 "${stretch[@]}" >"$work/record.log" 2>&1; then
  count=$(find "$work/linux" -name '*.png' | wc -l)
  differing=()
  for file in "$work"/linux/*; do
    cmp -s "$file" "$work/windows/$(basename "$file")" || differing+=("$(basename "$file")")
  done
  windows_count=$(find "$work/windows" -name '*.png' | wc -l)
  if ((${#differing[@]} == 0 && count > 0 && windows_count == count)); then
    pass "recording ${stretch[*]} at 2 fps: $count PNG frames and music.wav byte-identical to the Linux build's"
  else
    fail "recording: $windows_count frames against $count; differing: ${differing[*]:-none}"
  fi
else
  fail "recording under Wine: $(tail -n 3 "$work/record.log")"
fi

# 2. The timedemo over the same stretch.
rate() { sed -n 's/.*: \([0-9.]*\) frames per second.*/\1/p'; }
linux_rate=$("$linux" --data "$root/build/bin/data" --timedemo "${stretch[@]}" 2>/dev/null | rate)
if wine "$exe" --timedemo "${stretch[@]}" >"$work/timedemo.log" 2>&1 && grep -q 'frames per second' "$work/timedemo.log"; then
  pass "timedemo ${stretch[*]}: $(rate <"$work/timedemo.log") frames per second under Wine, $linux_rate on Linux"
else
  fail "timedemo under Wine: $(tail -n 3 "$work/timedemo.log")"
fi

# 3. The window: drawn under Xvfb, then a key ends the show.
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
wine "$exe" nosound >"$work/window.log" 2>&1 &
show=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --name '^glion$' 2>/dev/null | head -n 1 || true)
  [[ -n $window ]] && break
  sleep 0.1
done
if [[ -z $window ]]; then
  kill "$show" 2>/dev/null || true
  wait "$show" 2>/dev/null || true
  fail "the window did not open: $(tail -n 3 "$work/window.log")"
else
  # The show's own pictures, once loading is over: many colours, where the loading
  # screen has a handful.
  colours=0
  for _ in $(seq $((window_seconds * 4))); do
    sleep 0.25
    import -window "$window" "$work/window.png" 2>/dev/null || continue
    colours=$(convert "$work/window.png" -format '%k' info: 2>/dev/null || echo 0)
    ((colours >= 16)) && break
  done
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --window "$window" space 2>/dev/null || true
  xdotool key space 2>/dev/null || true
  status=timeout
  for _ in $(seq 100); do
    if ! kill -0 "$show" 2>/dev/null; then
      status=0
      wait "$show" || status=$?
      break
    fi
    sleep 0.1
  done
  if [[ $status == timeout ]]; then
    kill "$show" 2>/dev/null || true
    wait "$show" 2>/dev/null || true
    fail "the window did not end on a key"
  elif [[ $status != 0 ]]; then
    fail "the window ended with status $status: $(tail -n 3 "$work/window.log")"
  elif ((colours < 16)); then
    fail "the window showed no more than $colours colours in ${window_seconds}s (window.png)"
  else
    pass "the window drew the show ($colours colours in window.png) and ended on a key"
  fi
fi
kill "$xvfb" 2>/dev/null || true
trap - EXIT
unset DISPLAY

# 4. Bad data: a damaged picture and a missing folder end the program with a message
# naming them and status 255.
cp -a "$work/show/data" "$work/bad"
picture=$(find "$work/bad/gfx" -iname '*.pcx' | sort | head -n 1)
head -c 100 "$picture" >"$picture.cut" && mv "$picture.cut" "$picture"
expect_refusal() {
  local what=$1 named=$2
  shift 2
  local status=0
  wine "$exe" "$@" >"$work/bad.log" 2>&1 || status=$?
  if [[ $status == 255 ]] && grep -qiF "$named" "$work/bad.log"; then
    pass "$what: status 255, \"$(grep -iF "$named" "$work/bad.log" | head -n 1 | tr -d '\r')\""
  else
    fail "$what: status $status, said: $(tail -n 2 "$work/bad.log")"
  fi
}
expect_refusal "a damaged picture" "$(basename "$picture")" --data "$(windows_path "$work/bad")" --timedemo
expect_refusal "a missing data folder" "nowhere" --data "$(windows_path "$work/nowhere")" --timedemo

# 5. A video: the pipes, the wait and the renames, through a stand-in ffmpeg.exe.
mkdir -p "$work/ffmpeg" "$work/video"
x86_64-w64-mingw32-gcc-posix -municode -O1 -static -o "$work/ffmpeg/ffmpeg.exe" "$root/tests/windows/stand_in_ffmpeg.c"
frame_bytes=$((320 * 240 * 4))
frames=$(find "$work/linux" -name '*.png' | wc -l)
record_video() {
  WINEPATH="$(windows_path "$work/ffmpeg")" wine "$exe" --record "$(windows_path "$work/video/$1")" --fps 2 \
    "${stretch[@]}" "${@:2}" >"$work/video.log" 2>&1
}
video_status=0
record_video "a b.mp4" || video_status=$?
if [[ $video_status == 0 ]] && grep -q "^video $((frames * frame_bytes)) sound [1-9]" "$work/video/a b.mp4"; then
  pass "a video through the stand-in ffmpeg.exe: $(cat "$work/video/a b.mp4")"
else
  fail "a video: status $video_status, $(cat "$work/video/a b.mp4" 2>/dev/null), said: $(tail -n 2 "$work/video.log")"
fi
echo kept >"$work/video/kept.mkv"
record_video kept.mkv || true
echo old >"$work/video/replaced.mkv"
record_video replaced.mkv --overwrite || true
if [[ $(cat "$work/video/kept.mkv") == kept ]] && grep -q "^video" "$work/video/replaced.mkv"; then
  pass "an existing video is kept without --overwrite and replaced with it"
else
  fail "kept.mkv holds $(cat "$work/video/kept.mkv"), replaced.mkv $(cat "$work/video/replaced.mkv")"
fi
video_status=0
STAND_IN_FAIL=1 record_video failed.mp4 || video_status=$?
leftovers=$(find "$work/video" -name '.*' | wc -l)
if [[ $video_status == 255 && ! -e $work/video/failed.mp4 && $leftovers == 0 ]] &&
  grep -q "status 7 (the stand-in refuses)" "$work/video.log"; then
  pass "a failing ffmpeg.exe: status 255, its last line in the message, no file left"
else
  fail "a failing ffmpeg.exe: status $video_status, $leftovers hidden files, said: $(tail -n 2 "$work/video.log")"
fi

wineserver -k 2>/dev/null || true
echo "$passed passed, $failed failed"
((failed == 0))
