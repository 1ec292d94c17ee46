#include "units/air/bot/AttackCmd.h"

#include "units/air/bot/PilotFollowState.h"
#include "units/air/bot/PilotMoveToState.h"

#include <cstring>

AttackCmd::AttackCmd(int32_t typeId, MPlane* plane, MPlaneSquadron* squadron, SEntity* target,
                     const StateNames& names)
    : PilotBotCmd(typeId, plane, squadron, target), names(names) {}

// The derived command has left its state already; the table goes after.
AttackCmd::~AttackCmd() = default;

void AttackCmd::SetUpStates(SEntity* approachTarget, float minAlt, float diffAlt, float refDist,
                            float followDistance, AttackStates own) {
    auto moveToState = std::make_unique<PilotMoveToState>(*this, approachTarget, minAlt, diffAlt, refDist);
    moveTo = moveToState.get();
    states[names.moveTo] = std::move(moveToState);
    auto followState = std::make_unique<PilotFollowState>(*this, followDistance);
    follow = followState.get();
    states[names.follow] = std::move(followState);
    states[names.prepare] = std::make_unique<PilotFollowState>(*this, followDistance);
    states[names.goTowards] = std::move(own.goTowards);
    states[names.aim] = std::move(own.aim);
    states[names.goAway] = std::move(own.goAway);
    states[names.attackRun] = std::move(own.attackRun);
}

float AttackCmd::GetFormationReadiness() const {
    return follow && currentState == follow ? follow->GetReadiness() : -1.0f;
}

int32_t AttackCmd::GetFiring() const {
    return InState(names.aim) ? 2 : 0;
}

void AttackCmd::SwitchState(const char* name) {
    auto found = states.find(name);
    if (found == states.end() || found->second.get() == currentState) return;
    currentName = found->first.c_str();
    SetState(found->second.get());
}

bool AttackCmd::IsAttackState() const {
    for (const char* name : {names.prepare, names.goTowards, names.aim, names.goAway, names.attackRun})
        if (InState(name)) return true;
    return false;
}

void AttackCmd::EnterStartState() {
    SwitchState(IsSquadronLeader() ? names.moveTo : names.follow);
}

bool AttackCmd::InState(const char* name) const {
    return std::strcmp(currentName, name) == 0;
}
