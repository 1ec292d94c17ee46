#pragma once
// Minimal: no gun aim and no avoidance step yet.
//
// A behaviour of a computer-flown plane: a command on its pilot's command stack, which runs a small
// state machine of states and states its wishes to its controls (PilotControls). The pilot runs
// the command on top of its stack at each decision (Step): a think step once per think interval,
// then the command's per-decision work (Update).
#include "core/math/Vector3.h"
#include "units/air/bot/PilotControls.h"

#include "world/entity/ClearingEntityLink.h"

#include <cstdint>

class BotState;
class MPilotBot;
class MPlane;
class MPlaneSquadron;
class PilotBotCmdFactory;
class SEntity;
class UnitOrderType;
class cPropertySink;
class cPropertyVisitor;

class PilotBotCmd {
public:
    // Kinds the commands answer (GetKind).
    static constexpr int32_t kKindFigure = 10;
    static constexpr int32_t kKindStop = 11;
    // Avoidance bits: terrain, vehicles, guns.
    static constexpr int32_t kAvoidGun = 4;

    PilotBotCmd(int32_t typeId, MPlane* plane, MPlaneSquadron* squadron, SEntity* target);
    // A command for the bot's plane and squadron, without a target.
    PilotBotCmd(MPilotBot* bot, int32_t typeId);
    // The same, then the base's saved values ("avoidFlags") from the reader's current group.
    PilotBotCmd(MPilotBot* bot, cPropertyVisitor& reader, int32_t typeId);
    virtual ~PilotBotCmd() = default;
    PilotBotCmd(const PilotBotCmd&) = delete;
    PilotBotCmd& operator=(const PilotBotCmd&) = delete;

    virtual int32_t CommandType() const { return typeId; }
    virtual const char* GetClassName() const { return "PilotBotCmd"; }
    virtual const char* GetName() const { return "not defined"; }
    virtual int32_t GetKind() const { return 0; }
    // 0 the command is over, 1 it goes on, 2 it has no squadron to ask.
    virtual int32_t IsOrderValid() const { return 1; }
    // The distance kept behind the leader while following, -1 otherwise.
    virtual float GetLeaderDistance() const { return -1.0f; }
    // 2 while the command fires, 0 otherwise.
    virtual int32_t GetFiring() const { return 0; }
    // The think step (once per think interval) and the per-decision update.
    virtual void Think() {}
    virtual void Update(float dt) {}
    virtual void Reset() {}

    // A short figure pushed over the command that serves the order: it leaves the stack only by
    // removing itself or for a "stop" order.
    virtual bool IsManoeuvre() const { return false; }
    virtual bool CanBePopped() const { return true; }
    virtual bool AllowsTakeoff() const { return true; }
    // What the command wants of the bomb-bay doors: 0 shut, 1 no preference, 2 open.
    virtual int32_t GetBayDoorRequest() const { return 1; }
    // The order prototype the command serves; none for the manoeuvres.
    virtual UnitOrderType* GetOrderType() const { return nullptr; }
    // The point the command flies at, when it has one.
    virtual bool GetTargetPosition(cVector3& out) const { return false; }
    // 1 the command still serves the squadron's current order, 0 it no longer does, 2 there is no
    // squadron or no order type.
    virtual int32_t MatchesOrder() const;
    // How well the plane keeps its formation slot (0..1) while the command's follow state flies
    // it; -1 otherwise.
    virtual float GetFormationReadiness() const { return -1.0f; }
    // Called when the command becomes the top of the stack.
    virtual void OnActivate() {}
    // Leaves the current state before the command is deleted.
    virtual void LeaveState();
    // The node the command is saved under; none for commands that are not saved.
    virtual const PilotBotCmdFactory* GetFactory() const { return nullptr; }
    // The base writes "avoidFlags"; commands add their own values.
    virtual void Save(cPropertySink& writer) const;
    // The current state's name for the debug log, e.g. "follow (moveto)"; null when the command
    // names none.
    virtual const char* GetStateName() const { return nullptr; }
    // False when a loaded command came back unfit to fly (its values not finite, its end
    // condition missing): the pilot then leaves it out.
    virtual bool IsLoadedSound() const { return true; }

    // The run at a decision, with the time since the last one: the think step when its timer runs
    // out (the overshoot carries into the next interval), every avoidance allowed, then Update.
    void Step(float dt);
    // Takes the command off its pilot's stack; it is deleted at the pilot's next decision.
    void Remove();

    // The avoidance step of a decision, after the command stated its wishes: the gun, vehicle
    // and terrain avoidances allowed by avoidFlags and the squadron's mask forbid control ranges.
    void Avoid(float dt);
    // Turns away from the line of fire of shooting planes of other squadrons.
    void AvoidGuns();
    // Keeps a take-off run clear of obstacles and the flight clear of the squadron's terrain.
    void AvoidTerrain();
    bool ForbidRange(const ForbidRequest& request) { return controls.ForbidRange(request); }
    // Leaves the current state and enters the given one; nothing when it is current already.
    void SetState(BotState* state);
    BotState* CurrentState() const { return currentState; }

    MPilotBot* Bot() const { return bot; }
    void SetBot(MPilotBot* owner) { bot = owner; }
    MPlane* Plane() const { return plane; }
    // The plane's squadron as it is now (a loaded plane finds its squadron once that is loaded too;
    // a plane that changed squadron serves the new one); the one given at construction for a
    // plane without.
    MPlaneSquadron* Squadron() const;
    SEntity* Target() const { return target.Target(); }
    // The plane leads its squadron (a plane without one leads itself).
    bool IsSquadronLeader() const;
    // The squadron's travel speed, else the plane class's; 0 without either.
    float TravelSpeed() const;

    // The wishes of this decision and the ramps that turn them into the plane's controls.
    PilotControls controls;
    bool debug = false;
    // The avoidances allowed this decision (bits kAvoid*); a command clears those it must not use.
    int32_t avoidFlags = 255;
    float thinkInterval = 1.0f;
    // Starts at minus a random part of a second: the first think step comes at the first decision
    // and the commands of many planes spread over the second after.
    float thinkTimer = 0.0f;
    // The gun avoidance's clock: above 0 the plane avoids, below gunAvoidFloor it looks again.
    float gunAvoidTimer = 0.0f;
    float gunAvoidFloor = -1.0f;
    // The side the next take-off probe looks to (+30 degrees when set).
    bool terrainCheckArmed = true;

protected:
    int32_t typeId;
    MPlane* plane;
    cClearingEntityLink target;
    MPilotBot* bot = nullptr;
    // The state that flies the plane; the states belong to the derived command.
    BotState* currentState = nullptr;
    // The index of the current state in the command's table, -1 when none is current.
    template <class Table> int32_t IndexOfCurrentState(const Table& states) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].get() == currentState) return static_cast<int32_t>(i);
        return -1;
    }

private:
    MPlaneSquadron* givenSquadron;
};
