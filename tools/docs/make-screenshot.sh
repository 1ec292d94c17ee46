#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture, from a frame the game itself saves: the demo
# mission plays with SDL's offscreen driver (no display needed) in a temporary folder of links to
# data/, a scripted F11 switches the frame capture on for one frame and off again, and ImageMagick
# scales the saved back buffer to fit 960 x 540 (the offscreen window's 4:3 frame becomes 720 x 540,
# about 110 KB in 256 colours). The captures never land in the checkout. On the software renderer
# the run takes a few minutes (eight on a loaded machine).
#
#   tools/docs/make-screenshot.sh [BUILD_FOLDER] [FRAME]   (default build/release, frame 900)
#
# At 50 ms a frame (fixfps), frame 900 is 45 s into the mission: after the opening cut-scene and
# the movie camera's shot, on the escort's bridge. Look at the picture before committing it, and
# commit it only when it shows something new: each version stays in the history.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd -P)
build=${1:-$root/build/release}
frame=${2:-900}
game="$build/vardeck"
[ -x "$game" ] || { echo "no game program $game (build it: cmake --build $build --target vardeck)" >&2; exit 2; }
command -v convert >/dev/null || { echo "ImageMagick's convert is needed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/play" "$work/home"
for entry in "$root"/data/*; do ln -s "$entry" "$work/play/"; done
# Z (44) held from the start starts the loaded mission; F11 (87) down for one frame starts the
# capture, down again two frames later stops it.
printf '1 keyboard 44 1\n%d keyboard 87 1\n%d keyboard 87 0\n%d keyboard 87 1\n%d keyboard 87 0\n' \
    "$frame" $((frame + 1)) $((frame + 2)) $((frame + 3)) > "$work/input.txt"
(
    cd "$work/play"
    env -u DISPLAY -u WAYLAND_DISPLAY -u VARDECK_HEADLESS -u SDL_VIDEODRIVER \
        HOME="$work/home" XDG_CONFIG_HOME="$work/home" XDG_RUNTIME_DIR="$work/home" XDG_DOCUMENTS_DIR="$work/home" \
        VARDECK_SOUND=null VARDECK_INPUT_SCRIPT="$work/input.txt" \
        VARDECK_CMDLINE="fixfps demo01.scn frames $((frame + 20)) quit" "$game" 2> "$work/log.txt"
) || { tail -20 "$work/log.txt" >&2; exit 1; }
shot=$(ls "$work"/play/0000/scr*.png 2>/dev/null | head -1)
[ -n "$shot" ] || { echo "the game saved no frame" >&2; exit 1; }
# The capture is a Windows bitmap whatever its name; 256 colours keep the file small.
convert "BMP:$shot" -resize 960x540 -colors 256 -strip "PNG8:$root/docs/screenshot.png"
ls -l "$root/docs/screenshot.png"
