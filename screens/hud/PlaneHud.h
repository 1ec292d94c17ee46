#pragma once
// Minimal: the screen, its place on the plane's layer and its ordnance-mode flag, which the unit
// panel's weapon text reads; it lacks its layout, instruments and controls.
//
// The plane HUD: shown while the player flies a plane; in its ordnance mode the weapon text names
// the ordnance the plane carries instead of its guns.
#include "screens/Interface.h"

#include <cstdint>

class GIPlaneHud : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_PLANEHUD = 62;

    GIPlaneHud() : GInterface(GIID_PLANEHUD) {}

    // Whether the weapon text shows the ordnance (only while the HUD is shown).
    bool InOrdnanceMode() const { return isShown && ordnanceMode; }

    bool ordnanceMode = false;
};
