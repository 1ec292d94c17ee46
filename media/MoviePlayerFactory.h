#pragma once
// Minimal: exists only; it lacks movie players and the movie sound output.
//
// The movie-player factory (the movie sound output), created by the application's Init and deleted
// by its Deinit.
#include "core/RegisteredSingleton.h"

class cMoviePlayerFactory : public cRegisteredSingleton<cMoviePlayerFactory> {
public:
    cMoviePlayerFactory() = default;
    ~cMoviePlayerFactory() override = default;
};
