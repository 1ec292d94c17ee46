#pragma once
// Minimal: the pausing of movie elements, Init, the hiding of mouse pointers and the request to lay
// the screens out again, as flags and counts; it lacks the element tree (so there is nothing to
// pause or lay out yet), drawing and input.
//
// The GUI manager, created on first use by GetGuiManager.
#include "core/Singleton.h"

#include <cstdint>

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
    // Lays the screens out again for a changed video mode.
    void LayoutScreens() { ++layouts; }
    int32_t LayoutCount() const { return layouts; }

private:
    bool moviesPaused = false;
    bool initialised = false;
    bool pointersHidden = false;
    int32_t layouts = 0;
};

cGuiManager* GetGuiManager();
