// Script functions that steer the mission's end: the movie that closes it, the game over, and the
// clearing of wrecks from the scene.
#include "world/GameWorld.h"
#include "media/InputActionMap.h"
#include "world/WarningManager.h"
#include "bindings/BindingFrame.h"
#include "units/PartyRecon.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"

#include <vector>

namespace {

constexpr int32_t kWreckType = 59;
// The input requester of the game over and the level below which no action reacts any more.
constexpr int32_t kGameOverRequester = 30;
constexpr int32_t kGameOverInputLevel = 5;

} // namespace

SCRIPT_BINDING(PlayBinkMovie) {
    cString path("movies/");
    path.Append(f.String(0));
    // The flag is the third argument; the second is never read.
    const bool endScene = f.Count() >= 3 && f.Bool(2);
    if (!GetGameFlow()) return 0;
    GetGameFlow()->SetPostMissionMovie(path, endScene);
    if (endScene) GetGameFlow()->EndScene(false);
    return 0;
}

SCRIPT_BINDING(RemoveWrecks) {
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return 0;
    // Removal only queues, but the walk keeps its own copy so that no list can change under it.
    const std::vector<SEntity*> wrecks(world->TypeList(kWreckType).begin(), world->TypeList(kWreckType).end());
    for (SEntity* wreck : wrecks)
        wreck->Remove(KillReason::kHarm);
    return 0;
}

SCRIPT_BINDING(GameOver) {
    if (cInputActionMap* input = GetInputManager()) input->SetLayerLevel(kGameOverRequester, kGameOverInputLevel);
    WarningManager* warnings = GetWarningManager();
    warnings->disabled = true;
    warnings->disableAll = true;
    warnings->ClearQueue();
    const PartyRecon& recon = *GetPartyRecon(0);
    for (const std::vector<int32_t>* list : {&recon.ownList, &recon.enemyList, &recon.neutralList})
        for (int32_t id : *list)
            if (SEntity* unit = EntityFromGameId(id); unit && !unit->deadMeat) unit->SetInvincible(1.0f);
    return 0;
}
