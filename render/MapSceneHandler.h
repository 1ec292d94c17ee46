#pragma once
// Minimal: the three marks that the game's input repeat sets; it lacks the small 3-D scene, its
// per-frame update and the GUI callback.
//
// The 3-D scene handler of the map and briefing views, made on first use (GetSceneHandler) and
// deleted by the game object's destruction (DestroySceneHandler).
#include "core/Singleton.h"

class cMapSceneHandler : public cSingleton<cMapSceneHandler> {
public:
    cMapSceneHandler() = default;
    ~cMapSceneHandler() override = default;

    bool marks[3] = {};
};

cMapSceneHandler* GetSceneHandler();
// Deletes the scene handler when it exists; the next GetSceneHandler makes a new one.
void DestroySceneHandler();
