#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing. Safe to run again.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache lld
    liblua5.1-0-dev zlib1g-dev
    libsdl2-dev libgl-dev libgl1-mesa-dri libegl-mesa0
    libopenal-dev libopus-dev libavformat-dev libavcodec-dev libswresample-dev libswscale-dev libavutil-dev sox ffmpeg
    libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev libfftw3-dev
    glslang-dev spirv-tools libspirv-cross-c-shared-dev libpng-dev
    python3 zip imagemagick
    # The fuzz build and the clang check (tools/fuzz-all.sh, tools/check-clang.sh): clang 16 with
    # its sanitizer and libFuzzer runtimes.
    clang-16 libclang-rt-16-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
