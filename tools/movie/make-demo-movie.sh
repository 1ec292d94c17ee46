#!/usr/bin/env bash
# Makes the demo's movies under data/movies (or <folder>/movies): the logo movie demo_logo.bik (two
# seconds of a colour sweep with a falling tone), the naval academy's lesson movies
# Tutorials/<lesson>.bik and the libraries' movies (jp_intro.bik ...), each a few seconds of its
# own generated picture with a tone. MPEG-4 video and 16-bit PCM sound in Matroska: the movie layer
# finds the format from the content, so the ".bik" names the game asks for serve. Debian's ffmpeg
# program makes them (tools/setup.sh installs it).
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)/data}"
mkdir -p "$root/movies/Tutorials"
ffmpeg=/usr/bin/ffmpeg
[ -x "$ffmpeg" ] || ffmpeg=ffmpeg

# make <out> <seconds> <video filter source> <audio expression>
make() {
    local out="$1" seconds="$2" video="$3" audio="$4"
    "$ffmpeg" -v error -y \
        -f lavfi -i "$video" \
        -f lavfi -i "aevalsrc='$audio':s=22050:d=$seconds" \
        -c:v mpeg4 -q:v 4 -pix_fmt yuv420p -c:a pcm_s16le -t "$seconds" -f matroska "$out.$$.part"
    mv "$out.$$.part" "$out"
}

make "$root/movies/demo_logo.bik" 2 \
    "color=c=black:s=320x240:r=25:d=2,format=rgb24,geq=r='255*T/2':g='255*(1-T/2)':b='128+127*sin(2*PI*(X/W+T))'" \
    "0.25*sin(2*PI*(660-120*t)*t)"

# The lessons: a sea-blue picture whose bands move at the lesson's own pace (the index n), over a
# quiet tone of the lesson's own pitch.
n=1
for lesson in camera units helm gunnery diving flying bombing orders; do
    make "$root/movies/Tutorials/$lesson.bik" 3 \
        "color=c=black:s=256x144:r=25:d=3,format=rgb24,geq=r='20+10*$n':g='60+60*sin(2*PI*(Y/H*4+T*$n/4))':b='150+80*sin(2*PI*(X/W+T/3))'" \
        "0.1*sin(2*PI*(220+40*$n)*t)"
    n=$((n + 1))
done

# The libraries' campaign movies: a slow dawn (intro) or dusk (outro) over the sea.
for movie in jp_intro us_intro; do
    make "$root/movies/$movie.bik" 4 \
        "color=c=black:s=320x180:r=25:d=4,format=rgb24,geq=r='if(lt(Y,H/2),60*T,20)':g='if(lt(Y,H/2),40*T,40+20*sin(2*PI*(X/W*3+T)))':b='if(lt(Y,H/2),80+30*T,120)'" \
        "0.12*sin(2*PI*330*t)*t/4"
done
for movie in jp_outro us_outro; do
    make "$root/movies/$movie.bik" 4 \
        "color=c=black:s=320x180:r=25:d=4,format=rgb24,geq=r='if(lt(Y,H/2),240-50*T,20)':g='if(lt(Y,H/2),160-35*T,40+20*sin(2*PI*(X/W*3+T)))':b='if(lt(Y,H/2),120-20*T,120)'" \
        "0.12*sin(2*PI*262*t)*(1-t/4)"
done
