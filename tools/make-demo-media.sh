#!/usr/bin/env bash
# Makes the demo's generated sounds and movies when any of them is missing, and its class archives:
# they are not tracked (.gitignore), so a clean checkout has none, and the game and the tests that
# play the front end need them. Both run.sh and test.sh call this before they start anything.
set -euo pipefail
cd "$(dirname "$0")/.."
data=data
have_all() {
    for file in "$@"; do [ -f "$data/$file" ] || return 1; done
}
# The sample banks, the event project, the music and the radio voices.
have_all sound/gui/error.fsb sound/gui/back.fsb sound/music/patrol.wav sound/effects/thunder.fsb \
    sound/effects/airraid.fsb sound/messages/english/english/demo01_intro.fsb sound/ships/ships.fev \
    sound/planes/planes.fev \
    sound/environment/sm_open.fsb sound/environment/environment_warning_shallowwater.fsb ||
    python3 tools/sound/make-sound-banks.py
# The logo, the lessons and the libraries' movies: every one the movie tool makes is checked.
movies=(movies/demo_logo.bik movies/jp_intro.bik movies/us_intro.bik movies/jp_outro.bik movies/us_outro.bik)
for lesson in camera units helm gunnery diving flying bombing orders; do
    movies+=("movies/Tutorials/$lesson.bik")
done
have_all "${movies[@]}" || tools/movie/make-demo-movie.sh
# The unit library's class archives, from the models as they are now: cheap, so made every time
# (an archive is rewritten only when its models changed).
python3 tools/pak/make-class-archives.py
