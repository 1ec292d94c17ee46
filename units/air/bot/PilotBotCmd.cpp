#include "units/air/bot/PilotBotCmd.h"

#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/GameUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/PilotBotState.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/PlaneClass.h"

#include <algorithm>
#include <cmath>

namespace {

// Orders aim at points; a command still serves one whose target stays this close to its own.
constexpr float kOrderTargetTolerance = 100.0f;

float FirstThinkTimer() {
    return -RandomFloat(1, 0.0f, 1.0f);
}

} // namespace

std::string AvoidanceDebugWords(int32_t activeBits) {
    std::string words;
    if (activeBits & PilotBotCmd::kAvoidGun) words += "AV_GUN ";
    if (activeBits & PilotBotCmd::kAvoidVehicle) words += "AV_VEH ";
    if (activeBits & PilotBotCmd::kAvoidTerrain) words += "AV_TERR";
    return words;
}

PilotBotCmd::PilotBotCmd(int32_t typeId, MPlane* plane, MPlaneSquadron* squadron, SEntity* target)
    : thinkTimer(FirstThinkTimer()), gunAvoidTimer(-RandomFloat(1, 0.0f, 1.0f)), typeId(typeId), plane(plane),
      target(target), givenSquadron(squadron) {}

PilotBotCmd::PilotBotCmd(MPilotBot* owner, int32_t typeId)
    : PilotBotCmd(typeId, owner ? owner->Plane() : nullptr, owner ? owner->Squadron() : nullptr, nullptr) {
    bot = owner;
    // Without the pilot's skill table the aim keeps its empty ranges: it searches nothing.
    const auto* pilotClass = owner ? dynamic_cast<const MPilotBotClass*>(owner->Class()) : nullptr;
    if (pilotClass) gunAim.Configure(pilotClass->Params(owner->level));
}

PilotBotCmd::PilotBotCmd(MPilotBot* owner, cPropertyVisitor& reader, int32_t typeId) : PilotBotCmd(owner, typeId) {
    reader.ReadOr("avoidFlags", cTypedRef::Int(&avoidFlags), cTypedValue::Int(255));
}

int32_t PilotBotCmd::MatchesOrder() const {
    UnitOrderType* mine = GetOrderType();
    MSquadronGameUnit* unit = Squadron() ? Squadron()->GameUnit() : nullptr;
    if (!unit || !mine) return 2;
    UnitOrderType* order = unit->GetCurrentOrder();
    const bool same = order == mine || (order == &g_orderKinds.attackmove && mine->IsAttack());
    if (!same) return 0;
    cVector3 at;
    if (!GetTargetPosition(at)) return 1;
    const cVector3 d = unit->GetCurrentTarget().GetPosition() - at;
    return d.x * d.x + d.y * d.y + d.z * d.z < kOrderTargetTolerance * kOrderTargetTolerance ? 1 : 0;
}

int32_t PilotBotCmd::MatchesAttackOrder(const UnitOrderType& order, std::initializer_list<const SEntity*> targets,
                                        bool untargetedMatches) const {
    MGameUnit* unit = Squadron() ? Squadron()->GameUnit() : nullptr;
    if (!unit) return 2;
    const UnitOrderType* current = unit->GetCurrentOrder();
    if (current != &order && current != &g_orderKinds.attackmove) return 0;
    const SEntity* orderTarget = unit->GetCurrentTarget().GetEntity();
    bool untargeted = true;
    for (const SEntity* target : targets) {
        if (!target) continue;
        untargeted = false;
        if (target == orderTarget) return 1;
    }
    return untargeted && untargetedMatches ? 1 : 0;
}

void PilotBotCmd::Save(cPropertySink& writer) const {
    writer.WriteField("avoidFlags", cTypedValue::Int(avoidFlags));
}

void PilotBotCmd::Step(float dt) {
    gunAim.ReleaseFire();
    if (MPilotBot::IsFlownByLocalPlayer(plane)) {
        // The player has the controls: the command only keeps its state current. Its think step,
        // guns, rockets and avoidance wait, or they would fly and fire the player's plane.
        avoidFlags = 0;
        Update(dt);
        return;
    }
    if (dt >= thinkTimer) {
        thinkTimer += thinkInterval - dt;
        RestoreNormalAttack();
        Think();
    } else {
        thinkTimer -= dt;
    }
    avoidFlags = 255;
    Update(dt);
    if (plane && plane->hasPilotGuns) gunAim.ComputeLead(dt);
    rocketAttack.Update(dt);
}

void PilotBotCmd::RestoreNormalAttack() {
    // A computer leader takes its squadron out of "keep formation" (left by a drop or by the end
    // of an attack run) at its next think step. An attack run goes on until it is ended.
    MPlaneSquadron* squadron = Squadron();
    if (!squadron || squadron->Leader() != plane || !CanBePopped()) return;
    if (squadron->AttackMode() != kAttackModeRun) squadron->SetAttackMode(kAttackModeNormal);
}

void PilotBotCmd::LeaveState() {
    // Left once: the command's destructor leaves again whatever is still current.
    BotState* state = currentState;
    currentState = nullptr;
    if (state) state->OnLeave();
}

void PilotBotCmd::SetState(BotState* state) {
    if (state == currentState) return;
    if (currentState) currentState->OnLeave();
    currentState = state;
    if (currentState) currentState->OnEnter();
}

void PilotBotCmd::Remove() {
    if (bot) bot->RemoveCommand(this);
}

MPlaneSquadron* PilotBotCmd::Squadron() const {
    if (plane)
        if (MPlaneSquadron* own = MPlaneSquadron::FromEntity(plane->Squadron())) return own;
    return givenSquadron;
}

float PilotBotCmd::TravelSpeed() const {
    const MPlaneSquadron* own = Squadron();
    if (own) {
        const float speed = own->travelSpeed.load(std::memory_order_relaxed);
        if (speed > 0.0f) return speed;
    }
    const MPlaneClass* cls = plane ? plane->Class() : nullptr;
    return cls ? cls->travelSpeed : 0.0f;
}

bool PilotBotCmd::IsSquadronLeader() const {
    return !Squadron() || Squadron()->Leader() == plane;
}

bool PilotBotCmd::CanAttack() const {
    // The player who commands the plane or its squadron decides its attacks.
    const SEntity* commanded = GetControlledEntity();
    if (!commanded) return true;
    return commanded != plane && !(plane && commanded == plane->Squadron());
}

bool PilotBotCmd::DropOrdnance() {
    if (!Squadron()) return false;
    if (plane && !plane->IsDead() && plane->flight.planestate == PlaneState::kFlying) plane->ForceRelease();
    return true;
}

bool PilotBotCmd::IsFollowing() const {
    const auto* state = dynamic_cast<const PilotBotState*>(currentState);
    return state && state->IsFollow();
}

int32_t PilotBotCmd::ReadSavedStateIndex(cPropertyVisitor& reader, const char* key, size_t count, bool noneAllowed) {
    if (!reader.HasField(key)) return -1;
    int32_t index = -1;
    reader.ReadOr(key, cTypedRef::Int(&index), cTypedValue::Int(-1));
    if (index >= 0 && index < static_cast<int32_t>(count)) return index;
    if (index == -1 && noneAllowed) return -1;
    DebugPrintLine("%s: saved \"%s\" %d is not one of its %d states; refused", GetClassName(), key, index,
                   static_cast<int32_t>(count));
    loadRefused = true;
    return -1;
}
