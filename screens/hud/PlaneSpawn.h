#pragma once
// Minimal: the screen, its place on the plane-spawn layer, the plane it offers and the warnings
// panel's wait line while it is up; it lacks its layout and the choice and launch of the plane.
//
// The plane-spawn screen: shown while the player's plane cannot be flown yet; the unit panel shows
// the plane it offers in place of the selection.
#include "screens/Interface.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>

class GIWarnings;
class SEntity;

class GIPlaneSpawn : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it).
    static constexpr int32_t GIID_PLANESPAWN = 63;

    explicit GIPlaneSpawn(GIWarnings* warnings = nullptr) : GInterface(GIID_PLANESPAWN), warnings(warnings) {}
    ~GIPlaneSpawn() override;

    // The plane the screen offers (none when it went away).
    SEntity* OfferedPlane() const { return offered ? offered->Target() : nullptr; }
    void SetOfferedPlane(SEntity* plane);

protected:
    // The warnings panel says "wait" while the screen is up.
    void OnShow() override;
    void OnHide() override;

private:
    GIWarnings* warnings;
    std::unique_ptr<cClearingEntityLink> offered;
};
