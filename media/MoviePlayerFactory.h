#pragma once
// The movie factory (the movie sound output), created by the application's Init and deleted by its
// Deinit. It makes the movies and, once, points the movie layer at the application clock (frames
// fall due on the game's time, so fixed-step runs play movies frame for frame alike) and at the
// sound system's library for the movies' sound tracks.
#include "core/RegisteredSingleton.h"

class cMoviePlayer;

class cMoviePlayerFactory : public cRegisteredSingleton<cMoviePlayerFactory> {
public:
    cMoviePlayerFactory();
    ~cMoviePlayerFactory() override;

    // A new closed movie, owned by the caller. The full-screen flag is the element's; every movie
    // decodes into its own texture whatever its size, so it changes nothing.
    cMoviePlayer* CreateMovie(bool fullScreen = false);
    // The same for the movie element's use (cMovieSoundOutput::CreatePlayer).
    cMoviePlayer* CreatePlayer(bool fullScreen) { return CreateMovie(fullScreen); }
};

// The factory's movie, or a movie made without one (tests, tools): movies need no factory beyond
// the clock and sound hookup it makes.
cMoviePlayer* CreateMovieAnyway(bool fullScreen = false);
