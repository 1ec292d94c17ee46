#pragma once
// A behaviour of a computer-flown plane: a command on its pilot's command stack, which runs a small
// state machine of states and states its wishes to its controls (PilotControls). The pilot runs
// the command on top of its stack at each decision (Step): a think step once per think interval,
// then the command's per-decision work (Update).
#include "core/math/Vector3.h"
#include "units/air/bot/PilotControls.h"

#include "units/air/bot/PilotGunAim.h"
#include "units/air/bot/PilotRocketAttack.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <initializer_list>
#include <string>

class BotState;
class HitRecord;
class MPilotBot;
class MPlane;
class MPlaneSquadron;
class PilotBotCmdFactory;
class SEntity;
class UnitOrderType;
class cPropertySink;
class cPropertyVisitor;

// The number of each command class (PilotBotCmd::CommandType); every manoeuvre shares one.
namespace PilotCmdType {
constexpr int32_t kCloseToShip = 0;
constexpr int32_t kDepthCharge = 1;
constexpr int32_t kDogfight = 2;
constexpr int32_t kLand = 3;
constexpr int32_t kLevelBomb = 4;
constexpr int32_t kDropKamikaze = 5;
constexpr int32_t kMoveOnPath = 6;
constexpr int32_t kMoveTo = 7;
constexpr int32_t kDiveBomb = 8;
constexpr int32_t kRetreat = 9;
constexpr int32_t kStrafe = 10;
constexpr int32_t kRocket = 11;
constexpr int32_t kKamikaze = 12;
constexpr int32_t kTakeoff = 13;
constexpr int32_t kTorpedo = 14;
constexpr int32_t kManoeuvre = 15;
} // namespace PilotCmdType

// The words GetDebugText gives for the avoidances that steered (bits kAvoid*): "AV_GUN ",
// "AV_VEH ", "AV_TERR" in this order; empty for none.
std::string AvoidanceDebugWords(int32_t activeBits);

class PilotBotCmd {
public:
    // Kinds the commands answer (GetKind).
    static constexpr int32_t kKindFigure = 10;
    static constexpr int32_t kKindStop = 11;
    // Avoidance bits: terrain, vehicles, guns.
    static constexpr int32_t kAvoidTerrain = 1;
    static constexpr int32_t kAvoidVehicle = 2;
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
    // The attack commands' answer: 2 without a squadron's command part; 0 when its current order
    // is neither `order` nor an attack move; 1 when that order's target is one of `targets` or,
    // with `untargetedMatches`, when none of them is set; else 0.
    int32_t MatchesAttackOrder(const UnitOrderType& order, std::initializer_list<const SEntity*> targets,
                               bool untargetedMatches = true) const;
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
    virtual bool IsLoadedSound() const { return !loadRefused; }

    // Draws the command's geometry with the debug drawing; nothing by default.
    virtual void DebugDraw() {}
    // The entity the command flies at (the pilot answers its own target with the top command's);
    // the base answers the target it was given.
    virtual SEntity* GetTargetEntity() const { return Target(); }
    // The avoidance words, then (in the commands) the name of the current state.
    virtual std::string GetDebugText() const { return AvoidanceDebugWords(controls.activeAvoidance); }
    // Whether the command may attack now: not while the player commands this plane or its
    // squadron through the HUD.
    virtual bool CanAttack() const;
    // False only for a command whose attack can no longer be carried out; the squadron asks it
    // before an attack order completes.
    virtual bool IsValid() const { return true; }
    // Whether the squadron's finished order may complete now as far as this plane goes: the attacks
    // hold it while they still carry ordnance or have not yet got clear of the target.
    virtual bool CanEnd() const { return true; }
    // A forced release of the ordnance: for a flying plane of a squadron the plane releases and
    // the answer is true; false without a squadron.
    virtual bool DropOrdnance();
    virtual bool IsTargetLost() const { return false; }
    // A hit on the plane; true when the command handled it.
    virtual bool OnHit(const HitRecord& hit) { return false; }
    virtual bool IsTemporary() const { return false; }
    // The entity the command is fighting, when it fights one.
    virtual SEntity* GetEngagedEntity() const { return nullptr; }

    // The current state is the formation-keeping one.
    bool IsFollowing() const;

    // The run at a decision, with the time since the last one: the think step when its timer runs
    // out (the overshoot carries into the next interval), every avoidance allowed, then Update,
    // then the gun aim when the plane has pilot guns. While the local player flies the plane only
    // Update runs, with every avoidance off.
    void Step(float dt);
    // The squadron's attack modes: 0 keep formation, 1 normal attack, 2 attack run.
    static constexpr int32_t kAttackModeNormal = 1;
    static constexpr int32_t kAttackModeRun = 2;
    // Takes the command off its pilot's stack; it is deleted at the pilot's next decision.
    void Remove();

    // The avoidance step of a decision, after the command stated its wishes: the gun, vehicle
    // and terrain avoidances allowed by avoidFlags and the squadron's mask forbid control ranges.
    void Avoid(float dt);
    // Turns away from the line of fire of shooting planes of other squadrons.
    void AvoidGuns();
    // Keeps clear of the near ships and closing planes the pilot's awareness knows (the ignored
    // vehicle excepted): their directions become forbidden yaw and pitch ranges, and one about to
    // be hit lowers the power limit.
    void AvoidVehicles();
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
    // The command's gun aim: set up from the pilot's skill record, run after each update while
    // the plane has guns that its pilot fires.
    PilotGunAim gunAim{this};
    // The command's rockets: run after the gun aim at each decision; they fire only at a target
    // the command gave them.
    PilotRocketAttack rocketAttack{this};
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
    // Reads the saved state index under the key; an index outside the command's count states (the
    // -1 of a command saved without a state aside, when noneAllowed) refuses the load: it is
    // logged and the command comes back unsound instead of indexing past its table. Answers the
    // index, -1 for none or a refused one.
    int32_t ReadSavedStateIndex(cPropertyVisitor& reader, const char* key, size_t count, bool noneAllowed);
    // A saved value made the loaded command unfit to fly.
    bool loadRefused = false;
    // The index of the current state in the command's table, -1 when none is current.
    template <class Table> int32_t IndexOfCurrentState(const Table& states) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].get() == currentState) return static_cast<int32_t>(i);
        return -1;
    }

private:
    // The think step's part of the base: a computer leader's squadron back to normal attack.
    void RestoreNormalAttack();

    MPlaneSquadron* givenSquadron;
};
