// What the pilot answers the plane, the weapons and other threads: the dispersion of the ordnance
// it releases, lost targets, the entity its top command fights (published once per step), and the
// take-off the plane asks for.
#include "units/air/PilotBot.h"

#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/air/Plane.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/TakeoffCmd.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/GameEntity.h"
#include "world/update/WorldClock.h"

namespace {

// A level bomber releases by the level-bombing rule; every other plane dives.
constexpr int32_t kLevelBomberType = 16;

} // namespace

void MPilotBot::PushTakeoff() {
    PushCommand(std::make_unique<TakeoffCmd>(this, true));
}

float MPilotBot::GetThrowMul(const MBulletClass* projectile) const {
    const auto* pilotClass = dynamic_cast<const MPilotBotClass*>(Class());
    if (!projectile || !pilotClass) return 1.0f;
    const PilotBotParams& p = pilotClass->Params(level);
    switch (projectile->kind) {
    case ProjectileType::kTorpedo:
        return p.torpThrowMul;
    case ProjectileType::kDepthCharge:
        return p.depthChargeThrowMul;
    case ProjectileType::kRocket:
        return p.strikeThrowMul;
    default:
        return plane && plane->IsType(kLevelBomberType) ? p.levelBombThrowMul : p.diveBombThrowMul;
    }
}

bool MPilotBot::AnyTargetLost() const {
    for (const auto& command : commands)
        if (command->IsTargetLost()) return true;
    return false;
}

bool MPilotBot::OfferHit(const HitRecord& hit) {
    for (const auto& command : commands)
        if (command && command->OnHit(hit)) return true;
    return false;
}

bool MPilotBot::IsFlownByLocalPlayer(const SEntity* entity) {
    const SGameEntity* unit = entity ? entity->AsGameEntity() : nullptr;
    return unit && unit->IsOwnedByLocalPlayer(kPilotSeat);
}

SEntity* MPilotBot::GetEngagedEntity() const {
    const StepRecord& read = stepRecords[GetWorldClock().stateBufferIndex == 0 ? 1 : 0];
    return read.engaged ? read.engaged->Target() : nullptr;
}

float MPilotBot::PublishedClock() const {
    return stepRecords[GetWorldClock().stateBufferIndex == 0 ? 1 : 0].clock;
}

void MPilotBot::PublishStep(bool decided) {
    const int16_t write = GetWorldClock().stateBufferIndex == 0 ? 0 : 1;
    StepRecord& out = stepRecords[write];
    const StepRecord& in = stepRecords[1 - write];
    // Between decisions the record read in this step carries over.
    SEntity* engaged = in.engaged ? in.engaged->Target() : nullptr;
    float clock = in.clock;
    if (decided) {
        const PilotBotCmd* top = TopCommand();
        engaged = top ? top->GetEngagedEntity() : nullptr;
        clock = decisionClock;
    }
    if (!engaged)
        out.engaged.reset();
    else if (!out.engaged || out.engaged->Target() != engaged)
        out.engaged = std::make_unique<cClearingEntityLink>(engaged);
    out.clock = clock;
}
