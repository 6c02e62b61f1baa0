#!/usr/bin/env bash
# Builds the game (optimised) and runs it. Usage: scripts/run.sh [tidepool options]  (see --help)
# With a display the game opens its window and the mouse is the finger. Without one, and with no options
# given, the bots play ten levels headless on the virtual clock.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tidepool
game=build/release/app/tidepool/tidepool
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  set -- --headless --autoplay --levels 10
fi
exec "$game" "$@"
