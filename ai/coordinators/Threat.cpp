#include "ai/coordinators/Threat.h"

#include "ai/AiCommand.h"
#include "ai/AiGroup.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/coordinators/CaptureGain.h"
#include "ai/strategy/CaptureWeight.h"
#include "ai/strategy/UnitCollection.h"
#include "core/math/Vector3Checks.h"
#include "units/air/PlaneSquadron.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>

namespace {

constexpr int32_t kTorpedoBoat = 14;

// Own units whose group is off attacking or moving elsewhere do not stand by.
bool StandsBy(const SEntity* unit) {
    const AiCommand* command = unit->aiGroup ? unit->aiGroup->Command() : nullptr;
    return command && !command->IsType(AiCommandType::kAttack) && !command->IsType(AiCommandType::kMove);
}

// Torpedo boats, and squadrons whose attack mode is not an attack on ships, press no point.
bool IsDiscounted(SEntity* unit) {
    if (unit->TypeCode() == kTorpedoBoat) return true;
    if (unit->TypeCode() != EntityType::kPlaneSquadron) return false;
    const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit);
    const int32_t mode = squadron ? squadron->AttackMode() : 0;
    return mode == 0 || mode == 2 || mode == 3;
}

} // namespace

float ComputeThreat(int32_t party, SEntity* object, Threat* out) {
    Threat record;
    const int32_t other = OtherSide(party);
    const AiParamBlock& p = HighLvlAI::GetParams();
    const float range = p.defendCollectEnemiesDist;
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (world && object) {
        const cVector3 at = object->GetWorldPosition();
        for (SEntity* unit : world->TypeList(EntityType::kNetEntity)) {
            if (unit->IsType(EntityType::kCommandBuilding)) continue;
            const float strength = CaptureWeight(unit);
            if (!(strength > 0.0f)) continue;
            const bool near = FlatDistanceSquared(unit->GetWorldPosition(), at) < range * range;
            if (!near) continue;
            if (unit->party == party) {
                if (StandsBy(unit)) record.ownDefence += strength;
            } else if (unit->party == other) {
                record.enemyStrength += strength;
                if (IsDiscounted(unit)) record.discounted += strength;
                if (out) record.attackers.push_back(MakeAiUnitDesc(unit, 1));
            }
        }
    }
    record.threat = record.enemyStrength - record.discounted - record.ownDefence;
    record.importance = 1.0f + GetStrategicGain(object);
    record.weight = record.importance * record.threat;
    record.resourceRequired =
        std::max(p.defendAgainstEnemyResourceMul * p.captureCapturePointResourceValue * record.enemyStrength,
                 p.defendMinimalResource);
    const float threat = record.threat;
    if (out) *out = std::move(record);
    return threat;
}
