# Sourced by test.sh and run.sh: compiler-cache settings under which a clone of the same commit in
# another folder hits the cache. Paths below the checkout are hashed relative to it, the working
# folder is not hashed, and the cache holds the sanitizer and release builds of the whole project.
checkout_root=$(pwd -P)
export CCACHE_BASEDIR="$checkout_root"
export CCACHE_NOHASHDIR=true
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
# The test program's precompiled header: the cache may use it when the header's defines and time
# macros are taken as they stand, and the header is written by the same build that uses it.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
