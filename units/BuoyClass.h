#pragma once
// The class of a buoy, built from its entry of the script table "BuoyClass".
#include "units/SceneObjectClass.h"

class MBuoyClass : public MSceneObjectClass {
public:
    // A new buoy of this class, not yet in the scene.
    SEntity* CreateEntity() override;
};
