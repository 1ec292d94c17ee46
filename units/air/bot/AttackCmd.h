#pragma once
// What the attack commands share: a table of named states (the leader's approach, the wingmen's
// formation, a prepare state that holds the formation until the attack run is on, and the
// command's own four: go towards, aim, go away and attack run), the switch between them and the
// formation readiness of the follow state.
//
// The states read the derived command's fields, so the derived destructor must leave the current
// state itself (PilotBotCmd::LeaveState) before those fields go.
#include "units/air/bot/BotState.h"
#include "units/air/bot/PilotBotCmd.h"

#include <map>
#include <memory>
#include <string>

class PilotFollowState;
class PilotMoveToState;

class AttackCmd : public PilotBotCmd {
public:
    // The state names of one command kind ("moveto (Rocket)", "Rocket/aim" ...).
    struct StateNames {
        const char* moveTo;
        const char* follow;
        const char* prepare;
        const char* goTowards;
        const char* aim;
        const char* goAway;
        const char* attackRun;
    };
    // The command's own attack states.
    struct AttackStates {
        std::unique_ptr<BotState> goTowards;
        std::unique_ptr<BotState> aim;
        std::unique_ptr<BotState> goAway;
        std::unique_ptr<BotState> attackRun;
    };

    AttackCmd(int32_t typeId, MPlane* plane, MPlaneSquadron* squadron, SEntity* target, const StateNames& names);
    ~AttackCmd() override;

    // The follow state's readiness while it flies the plane, -1 otherwise.
    float GetFormationReadiness() const override;
    // 2 while aiming (the guns or rockets fire), 0 otherwise.
    int32_t GetFiring() const override;

    // Leaves the current state and enters the named one; nothing for a name the table does not
    // hold or for the current state.
    void SwitchState(const char* name);
    // One of prepare, go towards, aim, go away and attack run flies the plane.
    bool IsAttackState() const;
    // The approach for the squadron's leader, the formation for the others.
    void EnterStartState();
    const char* CurrentStateName() const { return currentName; }
    const char* GetStateName() const override { return currentState ? currentName : nullptr; }
    PilotMoveToState& MoveToState() const { return *moveTo; }
    PilotFollowState& FollowState() const { return *follow; }

protected:
    // Fills the table: the approach to the target at the altitudes (lowest, above the target and
    // the distance from which the altitude grows), the formation and prepare states at the follow
    // distance, and the command's own states.
    void SetUpStates(SEntity* approachTarget, float minAlt, float diffAlt, float refDist, float followDistance,
                     AttackStates own);
    bool InState(const char* name) const;

    StateNames names;
    std::map<std::string, std::unique_ptr<BotState>> states;
    const char* currentName = "";
    PilotMoveToState* moveTo = nullptr;
    PilotFollowState* follow = nullptr;
};
