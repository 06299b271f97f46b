#!/usr/bin/env bash
# Runs the built show: in a window where there is a display, otherwise rendered to
# show.mp4 in the working directory (which it says). Arguments go to the show.
#   tools/run_show.sh [nosound] [WIDTH HEIGHT FORMAT]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
show="$here/build/bin/show"

# A display is an X or Wayland session, or a video driver the user picked for SDL.
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || -n "${SDL_VIDEODRIVER:-}" ]]; then
  exec "$show" "$@"
fi
echo "No display on this machine: rendering the show to show.mp4 instead of opening a window."
exec "$show" --record show.mp4 "$@"
