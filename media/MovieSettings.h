#pragma once
// The player-wide movie settings that the options write: the movie volume and whether subtitles
// show. Created on first use by GetMoviePlayer.
#include "core/Singleton.h"

class cMovieSettings : public cSingleton<cMovieSettings> {
public:
    cMovieSettings() = default;
    ~cMovieSettings() override = default;

    // The per-frame update and the focus notice (the window losing (true) or regaining (false)
    // focus; the lobby screens send it too): movies take no action on either.
    void Update() {}
    void OnFocusNotice(bool lost) {}

    // 0..1.
    float volume = 1.0f;
    bool subtitles = false;
};

cMovieSettings* GetMoviePlayer();
