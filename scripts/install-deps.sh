#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Used by the README, by CI and by people setting up a new machine.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang clang-format
  # the fuzz build (scripts/fuzz.sh): libFuzzer and clang's sanitizer runtimes, only recommended by clang
  libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev
  libbullet-dev libbox2d-dev librecast-dev libpolyclipping-dev
  # render_gl: SDL2 window, OpenGL through glvnd, EGL with Mesa's software renderer for offscreen drawing,
  # stb_truetype for text, zlib for PNG screenshots, a font, and a virtual display for the window tests
  libsdl2-dev libgl-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libstb-dev zlib1g-dev fonts-dejavu-core
  xvfb xauth
  # scripts/reliability: Python for the runs, util-linux and mount for the data-folder faults (unshare,
  # nsenter, read-only and tmpfs mounts)
  python3 util-linux mount
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "install-deps: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
