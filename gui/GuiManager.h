#pragma once
// Minimal: the pausing of movie elements, Init, the hiding of mouse pointers, the request to lay
// the screens out again, the per-frame update and drawing and the mouse pointer, as flags and
// counts; it lacks the element tree (so there is nothing to pause, lay out, update or draw yet)
// and input, and its textures are empty handles.
//
// The GUI manager, created on first use by GetGuiManager.
#include "core/Singleton.h"
#include "gui/GuiTexture.h"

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

    // The GUI texture of a name (an atlas item, else the texture file) at the given scale. Gives
    // an empty handle while the GUI has no textures.
    cRefPtr<cGuiTexture> GetTexture(const cString& name, float scale = 1.0f);

    // The per-frame update of every element; restricted: only the elements that may take input
    // while a dialog, the please-wait box or the online overlay holds the screen.
    void Update(float time, bool restricted = false);
    // Draws the element tree.
    void Render() { ++renders; }
    // Enables or disables the mouse pointer; disabling hides the pointer element.
    void SetMousePointerEnabled(bool enabled);
    bool IsMousePointerEnabled() const { return pointerEnabled; }
    // The visibility of the pointer element.
    bool pointerVisible = false;
    int32_t Updates() const { return updates; }
    int32_t Renders() const { return renders; }
    float LastUpdateTime() const { return lastUpdateTime; }
    bool WasLastUpdateRestricted() const { return lastUpdateRestricted; }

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
    bool pointerEnabled = false;
    bool lastUpdateRestricted = false;
    float lastUpdateTime = 0.0f;
    int32_t updates = 0;
    int32_t renders = 0;
    int32_t layouts = 0;
};

cGuiManager* GetGuiManager();
