#pragma once
// Minimal: lacks CreateEntity and the buoys it makes.
//
// The class of a buoy, built from its entry of the script table "BuoyClass".
#include "units/SceneObjectClass.h"

class MBuoyClass : public MSceneObjectClass {};
