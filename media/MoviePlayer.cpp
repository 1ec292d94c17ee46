#include "media/MoviePlayer.h"

cMoviePlayer* GetMoviePlayer() {
    return cMoviePlayer::GetOrCreate();
}
