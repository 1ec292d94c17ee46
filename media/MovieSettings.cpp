#include "media/MovieSettings.h"

cMovieSettings* GetMoviePlayer() {
    return cMovieSettings::GetOrCreate();
}
