#pragma once
// Minimal: the focus notice, the volume and the subtitle flag; it lacks movie decoding and playback.
//
// The movie player, created on first use by GetMoviePlayer.
#include "core/Singleton.h"

class cMoviePlayer : public cSingleton<cMoviePlayer> {
public:
    cMoviePlayer() = default;
    ~cMoviePlayer() override = default;

    // Told when the window loses (true) or regains (false) focus; playback takes no action on it.
    void OnFocusNotice(bool lost) {}

    // 0..1.
    float volume = 1.0f;
    bool subtitles = false;
};

cMoviePlayer* GetMoviePlayer();
