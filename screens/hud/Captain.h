#pragma once
// The captain screen (39): shown with every unit interface, it holds the local player's command
// role (role 0) on the controlled unit in a multiplayer session: claimed while the screen is wanted, released
// when it is not, when the player moves to another unit, or when there is no unit to command.
#include "screens/Interface.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>

class SEntity;

class GICaptain : public GInterface {
public:
    static constexpr int32_t GIID_CAPTAIN = 39;
    // The command role as a mask (role 0).
    static constexpr int32_t kCommandRoleMask = 1;
    // A role owner slot that nobody holds.
    static constexpr int32_t kOpenSlot = 9;

    // How a claim (1) or release (0) of the unit's roles reaches the session; the units' network
    // part by default.
    using RoleSender = void (*)(SEntity* unit, int32_t roles, int32_t value);

    GICaptain() : GInterface(GIID_CAPTAIN) {}
    ~GICaptain() override = default;

    void Update(float time) override;

    SEntity* TrackedUnit() const { return tracked ? tracked->Target() : nullptr; }
    void SetRoleSender(RoleSender sender) { send = sender; }

private:
    void Track(SEntity* unit);

    // Dropped when the unit goes away.
    std::unique_ptr<cClearingEntityLink> tracked;
    RoleSender send = nullptr;
};
