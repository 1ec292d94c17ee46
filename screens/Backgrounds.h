#pragma once
// Minimal: remembers the loaded background set and the selection; it lacks the textures and the
// layout.
//
// The front end's backgrounds screen (screen 12): the picture, frame and title frame behind the
// menus.
#include "core/Singleton.h"
#include "core/String.h"
#include "screens/Interface.h"

class GIBackgrounds : public cSingleton<GIBackgrounds>, public GInterface {
public:
    GIBackgrounds() : GInterface(GIID_BACKGROUNDS) {}
    ~GIBackgrounds() override = default;

    // Loads the textures of one background set, releasing the others when asked.
    void LoadSet(int32_t set, bool releaseOthers) { loadedSet = set; }
    // What the screen shows; -1 selects none.
    void Select(int32_t newBackground, int32_t newFrame, int32_t newTitleFrame, const cString& newTitle);

    int32_t LoadedSet() const { return loadedSet; }
    int32_t Background() const { return background; }

private:
    cString title;
    int32_t loadedSet = -1;
    int32_t background = -1;
    int32_t frame = -1;
    int32_t titleFrame = -1;
};

GIBackgrounds* GetBackgroundsScreen();
// Deletes the backgrounds screen (the game object's destruction); a later GetBackgroundsScreen makes
// a new one.
void DestroyBackgroundsScreen();
