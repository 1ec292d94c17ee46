#include "app/GameHintTriggers.h"

#include "app/Game.h"
#include "screens/Messages.h"
#include "screens/hud/SupportManager.h"
#include "screens/views/InGameView.h"
#include "units/PlayerUnit.h"
#include "units/naval/Ship.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/Submarine.h"
#include "world/GameModes.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

namespace {

const MShip* ShipOf(const SEntity* entity) {
    return dynamic_cast<const MShip*>(entity);
}

} // namespace

bool cGameHintTriggers::LocalPlayerWaiting() const {
    const PlayerRecord* local = game.LocalPlayerRecord();
    return local && local->suspended;
}

SEntity* cGameHintTriggers::ControlledUnit() const {
    return GetControlledEntity();
}

int32_t cGameHintTriggers::UnitCategory(const SEntity* unit) const {
    const auto* entity = dynamic_cast<const SGameEntity*>(unit);
    return entity ? entity->GetCategory() : -1;
}

bool cGameHintTriggers::EngineMovie() const {
    return game.GetGameMode() == kGameModeEngineMovie;
}

bool cGameHintTriggers::MessageShowing() const {
    const GIMessages* messages = g_InGameView ? g_InGameView->messages.get() : nullptr;
    return messages && (messages->WarningOnScreen() || messages->DialogueOnScreen());
}

bool cGameHintTriggers::ShipRepairs(const SEntity* ship) const {
    const MShip* s = ShipOf(ship);
    return s && s->VehicleClass() && s->VehicleClass()->repairable;
}

float cGameHintTriggers::ShipLeak(const SEntity* ship) const {
    const MShip* s = ShipOf(ship);
    return s ? s->damageControl.GetLeak() : 0.0f;
}

float cGameHintTriggers::ShipFire(const SEntity* ship) const {
    const MShip* s = ShipOf(ship);
    return s ? s->damageControl.GetFire() : 0.0f;
}

int32_t cGameHintTriggers::DepthState(const SEntity* ship) const {
    const auto* submarine = dynamic_cast<const MSubmarine*>(ship);
    return submarine ? submarine->GetDepthLevel() : 0;
}

bool cGameHintTriggers::EngineDamaged(const SEntity* ship) const {
    const MShip* s = ShipOf(ship);
    return s && s->damageControl.GetEngineJamTime() > 0.0f;
}

std::vector<cHintTriggerView::CommandBuilding> cGameHintTriggers::CommandBuildings() const {
    std::vector<CommandBuilding> buildings;
    const WorldOperator* worldOps = game.world.worldObjects.get();
    if (!worldOps) return buildings;
    for (SEntity* entity : worldOps->TypeList(MCommandBuilding::kTypeCode)) {
        auto* building = dynamic_cast<MCommandBuilding*>(entity);
        if (!building) continue;
        buildings.push_back({building->party, building->GetWorldPosition(),
                             static_cast<int32_t>(building->GetRange(MCommandBuilding::kLandingRange)), 0});
    }
    return buildings;
}

bool cGameHintTriggers::SupportAvailable() const {
    const int32_t mode = game.GetGameMode();
    return mode >= kGameModeIslandCapture1v1 && mode < kGameModeSingle;
}

bool cGameHintTriggers::SupportStateFlag() const {
    const GISupportManager* screen = g_InGameView ? g_InGameView->supportManager.get() : nullptr;
    return screen && screen->State() != 0;
}
