// Script functions of command buildings (level, owner, capture), of the landings that take them
// and of their spawn points, and the invulnerability a mission gives a unit.
#include "bindings/BindingFrame.h"
#include "net/messages/GroundMsgs.h"
#include "units/naval/Ship.h"
#include "units/buildings/CommandBuilding.h"
#include "units/naval/LandingShip.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"
#include "world/scene/SceneMarkers.h"

#include <cmath>

namespace {

MCommandBuilding* BuildingOf(SEntity* entity) {
    return entity && entity->IsType(MCommandBuilding::kTypeCode) ? dynamic_cast<MCommandBuilding*>(entity) : nullptr;
}

} // namespace

SCRIPT_BINDING(SetInvincible) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    const cScriptValue value = f.At(1);
    float fraction = value.IsBool() ? (f.Bool(1) ? 1.0f : 0.0f) : f.Number(1);
    if (!std::isfinite(fraction)) fraction = 0.0f;
    entity->SetInvincible(fraction);
    return 0;
}

SCRIPT_BINDING(SetCommandBuildingOwnerPlayer) {
    MCommandBuilding* building = BuildingOf(f.Entity(0));
    const int32_t player = f.Integer(1);
    // The message carries 0..9; anything else would be cut to another player.
    if (building && player >= 0 && player <= MCommandBuilding::kExhaustedPlayer) building->PostSetOwner(player, true);
    return 0;
}

SCRIPT_BINDING(SetCommandBuildingLevel) {
    MCommandBuilding* building = BuildingOf(f.Entity(0));
    const int32_t level = f.Integer(1);
    const int32_t unlockKey = f.Count() == 3 ? f.Integer(2) : 0;
    // Levels above the unlock request (and keys beyond the 4-bit field) would arrive as others.
    if (building && level >= 0 && level <= MCommandBuilding::kUnlockLevel && unlockKey >= 0 && unlockKey < 16)
        building->PostSetLevel(level, unlockKey);
    return 0;
}

SCRIPT_BINDING(GetCommandBuildingLevel) {
    MCommandBuilding* building = BuildingOf(f.Entity(0));
    if (!building) return 0;
    f.PushInt(building->level);
    return f.Results();
}

SCRIPT_BINDING(SetCaptureValue) {
    if (MCommandBuilding* building = BuildingOf(f.Entity(0))) building->captureValue = f.Integer(1);
    return 0;
}

SCRIPT_BINDING(GetCapturePercentage) {
    MCommandBuilding* building = BuildingOf(f.Entity(0));
    if (!building) return 0;
    f.PushFloat(std::fabs(building->GetCaptureFraction()));
    return f.Results();
}

SCRIPT_BINDING(StartLanding2) {
    auto* ship = dynamic_cast<MShip*>(f.Entity(0));
    if (!ship) return 0;
    if (auto* landingShip = dynamic_cast<MLandingShip*>(ship))
        f.PushInt(landingShip->StartLanding());
    else
        f.PushInt(ship->LaunchLandingShips());
    return f.Results();
}

namespace {

// Given only the spawn point: its own flag. Given a player slot too: that player's flag, on every
// machine.
int32_t SetSpawnPointActive(cBindingFrame& f, bool active) {
    SEntity* entity = f.Entity(0);
    auto* spawn = entity && entity->IsType(SpawnPoint::kTypeCode) ? dynamic_cast<SpawnPoint*>(entity) : nullptr;
    if (!spawn) return 0;
    if (f.Count() < 2) {
        spawn->SetActive(active);
        return 0;
    }
    MPlayerSpawnPointSetActiveMsg message(f.Integer(1), active);
    message.entityId = spawn->Id();
    MNetEntity::PostMessage(spawn, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    return 0;
}

} // namespace

SCRIPT_BINDING(ActivateSpawnpoint) {
    return SetSpawnPointActive(f, true);
}

SCRIPT_BINDING(DeactivateSpawnpoint) {
    return SetSpawnPointActive(f, false);
}

// Takes its two arguments and does nothing.
SCRIPT_BINDING(SetBeachFight) {
    f.OptionalEntity(0);
    f.Integer(1);
    return 0;
}

// Troops of a landing fight at one of the building's landing points. False for anything but a
// command building.
SCRIPT_BINDING(IsLandingTrafficActive) {
    const MCommandBuilding* building = BuildingOf(f.Entity(0));
    const bool active = building && building->IsLandingTrafficActive();
    f.PushBool(active);
    return f.Results();
}
