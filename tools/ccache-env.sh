# Sourced by test.sh and run.sh: compiler-cache settings under which a clone of the same commit in
# another folder hits the cache. Paths below the checkout are hashed relative to it, the working
# folder is not hashed, and the cache holds the sanitizer and release builds of the whole project.
checkout_root=$(pwd -P)
export CCACHE_BASEDIR="$checkout_root"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
