#!/usr/bin/env bash
# Makes the demo's logo movie, data/movies/demo_logo.bik (or <folder>/movies/demo_logo.bik): two
# seconds of a colour sweep at 25 frames a second with a falling tone, MPEG-4 video and 16-bit PCM
# sound in Matroska. The movie layer finds the format from the content, so the ".bik" name the
# game asks for serves. Debian's ffmpeg program makes it (tools/setup.sh installs it).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)/data}"
mkdir -p "$root/movies"
out="$root/movies/demo_logo.bik"
ffmpeg=/usr/bin/ffmpeg
[ -x "$ffmpeg" ] || ffmpeg=ffmpeg
"$ffmpeg" -v error -y \
    -f lavfi -i "color=c=black:s=320x240:r=25:d=2,format=rgb24,geq=r='255*T/2':g='255*(1-T/2)':b='128+127*sin(2*PI*(X/W+T))'" \
    -f lavfi -i "aevalsrc='0.25*sin(2*PI*(660-120*t)*t)':s=22050:d=2" \
    -c:v mpeg4 -q:v 4 -pix_fmt yuv420p -c:a pcm_s16le -f matroska "$out.$$.part"
mv "$out.$$.part" "$out"
