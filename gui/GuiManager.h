#pragma once
// Minimal: the pausing of movie elements, Init and the hiding of mouse pointers as flags; it lacks
// the element tree (so there is nothing to pause yet), layouts, drawing and input.
//
// The GUI manager, created on first use by GetGuiManager.
#include "core/Singleton.h"

class cGuiManager : public cSingleton<cGuiManager> {
public:
    cGuiManager() = default;
    ~cGuiManager() override = default;

    // Sets up the shared textures and the mouse-pointer elements.
    void Init() { initialised = true; }
    // Moves the mouse pointers to the mouse position and hides them.
    void HideMousePointers() { pointersHidden = true; }
    bool IsInitialised() const { return initialised; }
    bool ArePointersHidden() const { return pointersHidden; }

    // Passes the flag to every movie element of the tree (pause on true, resume on false).
    void PauseMovies(bool paused);
    bool AreMoviesPaused() const { return moviesPaused; }

private:
    bool moviesPaused = false;
    bool initialised = false;
    bool pointersHidden = false;
};

cGuiManager* GetGuiManager();
