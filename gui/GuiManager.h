#pragma once
// Minimal: only the pausing of movie elements; it lacks the element tree (so there is nothing to
// pause yet), layouts, drawing and input.
//
// The GUI manager, created on first use by GetGuiManager.
#include "core/Singleton.h"

class cGuiManager : public cSingleton<cGuiManager> {
public:
    cGuiManager() = default;
    ~cGuiManager() override = default;

    // Passes the flag to every movie element of the tree (pause on true, resume on false).
    void PauseMovies(bool paused);
    bool AreMoviesPaused() const { return moviesPaused; }

private:
    bool moviesPaused = false;
};

cGuiManager* GetGuiManager();
