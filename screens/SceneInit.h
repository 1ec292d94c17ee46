#pragma once
// Minimal: only the screen's place and visibility; it lacks its layout and texts.
//
// The scene-start screen, shown while a loaded scene waits for the start.
#include "screens/Interface.h"

class GISceneInit : public GInterface {
public:
    GISceneInit() : GInterface(kNoId) {}
    ~GISceneInit() override = default;

    // Reports to the automation, which starts the scene in an unattended run.
    void Update(float time) override;
};
