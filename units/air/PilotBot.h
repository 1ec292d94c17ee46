#pragma once
// The computer pilot of a plane. It keeps a stack of commands: the one on top flies the plane, those
// below wait. About ten times a second it decides: it drops the commands that are done, builds one
// from the squadron's order when the stack is empty, runs the top one and hands the plane the
// control record its controls build, which the plane applies in its own step. While the stack is
// empty (no squadron, no order, or an order whose target lacks what its command needs) the pilot
// holds its wings level at its altitude and its class's travel speed. Sent home ("returntobase", or
// "land" without a base) it turns the order into the squadron's way home first.
#include "core/math/Vector3.h"
#include "units/Bot.h"

#include <cstdint>
#include <memory>
#include <vector>

class BotState;
class HitRecord;
class MBulletClass;
class MPlane;
class MPlaneAwareness;
class MPlaneSquadron;
class PilotBotCmd;
class PilotControls;
class UnitOrderType;
class SEntity;
class cClearingEntityLink;
struct PlaneNetControlRecord;
class cPropertySink;
class cPropertyVisitor;

class MPilotBot : public MBot {
public:
    // The largest bank the pilot flies in a turn (radians).
    static constexpr float kMaxBank = 0.7f;
    static constexpr float kFollowerExtraBank = 0.15f;

    // Step time gathered before a decision: with 0.05 s steps every second step decides.
    static constexpr float kDecisionInterval = 0.09f;
    // The decision clock's start.
    static constexpr float kInitialClock = 256.0f;
    // The seat of the plane's pilot among its host's roles.
    static constexpr int32_t kPilotSeat = 1;
    // Entries of a saved stack read at most (a save may list any number).
    static constexpr int32_t kMaxSavedCommands = 32;
    // While the local player flies the plane its top command runs this seldom.
    static constexpr float kPlayerCommandDelay = 3.0f;

    explicit MPilotBot(MPlane* plane);
    ~MPilotBot() override;

    // One world step: a decision once enough step time has gathered; with an empty stack the
    // plain flight writes its control record every step.
    void Update(float dt) override;
    // The dispersion multiplier of the plane's guns while the pilot flies: its level's
    // AimBulletThrowMul (1 without a class).
    float GetBulletThrowMul() const override;

    MPlane* Plane() const { return plane; }
    MPlaneSquadron* Squadron() const;

    // A script's hold on the controls, each 0 while the pilot decides: stick and throttle inputs
    // (clamped to [-1, 1] where used), bank and nose angles (radians), and the guns (1 fire, -1
    // hold fire). Each control step takes them over the commands' own wishes.
    struct ScriptControls {
        float yaw = 0.0f;
        float pitch = 0.0f;
        float roll = 0.0f;
        float power = 0.0f;
        float targetRoll = 0.0f;
        float targetPitch = 0.0f;
        int8_t gunfire = 0;
    };
    ScriptControls scriptControls;
    // The plane leads its squadron (a plane without one leads itself).
    bool IsLeader() const;

    // The command stack; index 0 is the top.
    // Puts the command on top, over the one that flies now.
    void PushCommand(std::unique_ptr<PilotBotCmd> command);
    // Puts the command at the bottom.
    void AppendCommand(std::unique_ptr<PilotBotCmd> command);
    // Moves the command off the stack, wherever it is, to be deleted at the next decision; a
    // command not on the stack is ignored.
    void RemoveCommand(PilotBotCmd* command);
    // Moves every command off the stack, the top first.
    void ClearCommands();
    // Leaves each removed command's state and deletes it, the first removed first.
    void DeleteFinished();
    // Takes the manoeuvres off the top of the stack.
    void PopManoeuvres();
    // Takes off the top the commands that no longer serve the order (see PilotBot.cpp), then
    // builds one from the order when the stack is empty.
    void PopFinished();
    // Appends the command that serves the squadron's current order, when there is one.
    void CreateCommandFromOrder();
    // The topmost command that serves an order (not a manoeuvre), or none.
    PilotBotCmd* FindCommandForOrder() const;
    // The next decision drops every command and rebuilds from the order.
    void RequestReplan() { replanRequested = true; }
    // Puts a take-off over the stack, with its preparation: the plane asks for it when a message
    // puts it on its base's runway.
    void PushTakeoff();

    // The dispersion multiplier of ordnance the plane releases: by the projectile's type the
    // level's torpedo, depth-charge or rocket value, else its level-bombing value for a level
    // bomber and its dive-bombing value for any other plane; 1 without a class.
    float GetThrowMul(const MBulletClass* projectile) const;
    // Some command, from the top down, lost its target.
    bool AnyTargetLost() const;
    // The plane was hit: the commands hear of it from the top down, until one takes it.
    bool OfferHit(const HitRecord& hit);
    // The entity the top command engaged at the last decision, as published for the step that
    // reads it (the copy no step writes now); null for none.
    SEntity* GetEngagedEntity() const;
    // The decision clock at the last decision, as published for readers.
    float PublishedClock() const;

    PilotBotCmd* TopCommand() const { return commands.empty() ? nullptr : commands.front().get(); }
    int32_t CommandCount() const { return static_cast<int32_t>(commands.size()); }
    PilotBotCmd* CommandAt(int32_t index) const;
    int32_t FinishedCount() const { return static_cast<int32_t>(finishedCommands.size()); }
    float DecisionClock() const { return decisionClock; }
    void SetDecisionClock(float clock) { decisionClock = clock; }

    // Writes the "_bot" group (the bot's level and target), then the saveable commands from the
    // top down as groups 1, 2, ... each holding its "commandName" and its own values.
    void SaveCommands(cPropertySink& writer) const;
    // Reads the "_bot" group, then appends the commands of the groups 1, 2, ... of the reader's
    // current group. An entry whose name no command carries, or whose command comes back unfit to
    // fly, is left out with a log line.
    void LoadCommands(cPropertyVisitor& reader);

    // The decision's control record of the controls: their view of the plane refreshed and reset
    // before the command states its wishes (Prepare), then the channels, the ramps and the limits
    // (Fly).
    void PrepareControls(PilotControls& controls) const;
    void FlyControls(PilotControls& controls, PlaneNetControlRecord& record, float dt) const;

    // The altitude and speed held while the stack is empty; the plane's altitude and its class's
    // TravelSpeed at the first update unless set.
    void SetTargetAltitude(float altitude) {
        targetAltitude = altitude;
        altitudeSet = true;
    }
    void SetTargetSpeed(float metresPerSecond) {
        targetSpeed = metresPerSecond;
        speedSet = true;
    }
    float TargetAltitude() const { return targetAltitude; }
    float TargetSpeed() const { return targetSpeed; }

    // The bank that turns a plane of this heading onto the bearing (left wing down positive).
    static float BankFor(float heading, float bearing);
    // The local player holds the pilot seat of the plane.
    static bool IsFlownByLocalPlayer(const SEntity* plane);

    // What the pilot knows of the units round its plane: its gun-target search and the friendly
    // line of fire. Counted on at every update of the pilot.
    MPlaneAwareness& Awareness() { return *awareness; }

private:
    // The decision: drops finished commands, runs the top one and writes its control record.
    // False when the stack is empty afterwards.
    bool Decide(float interval);
    // Asks the commands from the top down what they want of the bay doors and hands the plane
    // its door target.
    void SteerBayDoors();
    // The level flight without a command, once a step.
    void FlyPlain(float dt);
    // The command that serves the order, or none.
    std::unique_ptr<PilotBotCmd> BuildCommandForOrder();
    // The command of an attack order on the target (an attack move's chosen attack, too); none
    // for another order or a target the attack cannot take.
    std::unique_ptr<PilotBotCmd> BuildAttackCommand(const UnitOrderType* order, SEntity* target);

    MPlane* plane;
    float targetAltitude = 0.0f;
    float targetSpeed = 0.0f;
    bool altitudeSet = false;
    bool speedSet = false;
    // The controls of the level flight without a command.
    std::unique_ptr<PilotControls> plainControls;

    // Offers one of the plane's pending forced drops to the commands, from the top down.
    void OfferForcedDrop();
    // Writes "MPilotBot <plane>: <state name>" when the top command's state changed.
    void LogStateChange();
    // Writes the top command's engaged entity and the decision clock into this step's record;
    // between decisions the record of the last step is carried over.
    void PublishStep(bool decided);

    // One per world state buffer: a step writes one while others read the other.
    struct StepRecord {
        std::unique_ptr<cClearingEntityLink> engaged;
        float clock = kInitialClock;
    };
    StepRecord stepRecords[2];

    std::vector<std::unique_ptr<PilotBotCmd>> commands;
    std::vector<std::unique_ptr<PilotBotCmd>> finishedCommands;
    float decisionAccumulator = 0.0f;
    // Time left until the top command runs again; at or below 0 it runs at the next decision.
    float commandDelay = -1.0f;
    bool replanRequested = false;
    // The sum of all decision intervals.
    float decisionClock = kInitialClock;
    std::unique_ptr<MPlaneAwareness> awareness;
    // The command and state the debug log last named.
    const PilotBotCmd* loggedCommand = nullptr;
    const BotState* loggedState = nullptr;
};
