#!/usr/bin/env bash
# Installs the Debian packages Sorvaly needs to build, run and test, skipping those already present.
# Idempotent: with everything installed it does nothing, not even an apt-get update.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont libflac-dev
  qt6-base-dev
  libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libx11-dev
  libgles-dev
  libpng-dev libjpeg62-turbo-dev zlib1g-dev
  fontconfig fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth xdotool openbox x11-utils
  xdg-utils
  wmctrl
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  desktop-file-utils appstream lintian dpkg-dev fakeroot groff-base
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo=(sudo)
  else
    echo "deps: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
    exit 1
  fi
fi

apt_opts=(-o DPkg::Lock::Timeout=600 -y --no-install-recommends)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
"${sudo[@]}" apt-get install "${apt_opts[@]}" -q "${missing[@]}"
