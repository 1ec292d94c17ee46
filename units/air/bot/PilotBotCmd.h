#pragma once
// Minimal: a command holds its plane, squadron, target and the flight setpoints it wants; the
// control part that flies the setpoints, the gun aim, the avoidance state and the think timer are
// not there yet, and the pilot does not run a command stack.
//
// A behaviour of a computer-flown plane: a command on its pilot's command stack, which runs a small
// state machine of states and hands the flight controller its setpoints.
#include "core/math/Vector3.h"

#include "world/entity/ClearingEntityLink.h"

#include <cstdint>

class MPlane;
class MPlaneSquadron;
class SEntity;

// What a command asks of the flight controller.
struct PilotSetpoints {
    // 1 holds a roll angle, 2 steers to a compass heading.
    int32_t lateralMode = 0;
    float roll = 0.0f;
    float heading = 0.0f;
    // 1 holds a pitch angle, 2 a climb ratio (height change over distance).
    int32_t verticalMode = 0;
    float pitch = 0.0f;
    float climb = 0.0f;
    // Speed hold at the speed, or power and air brake (each 0..1).
    bool speedHold = false;
    float speed = 0.0f;
    float power = 0.0f;
    float airBrake = 0.0f;
    // A signed thrust request: power = t and air brake = -t, each clamped to 0..1.
    void SetThrust(float t);
};

class PilotBotCmd {
public:
    PilotBotCmd(int32_t typeId, MPlane* plane, MPlaneSquadron* squadron, SEntity* target)
        : typeId(typeId), plane(plane), squadron(squadron), target(target) {}
    virtual ~PilotBotCmd() = default;
    PilotBotCmd(const PilotBotCmd&) = delete;
    PilotBotCmd& operator=(const PilotBotCmd&) = delete;

    virtual int32_t CommandType() const { return typeId; }
    virtual const char* GetClassName() const { return "PilotBotCmd"; }
    // 0 the command is over, 1 it goes on, 2 it has no squadron to ask.
    virtual int32_t IsOrderValid() const { return 1; }
    // The distance kept behind the leader while following, -1 otherwise.
    virtual float GetLeaderDistance() const { return -1.0f; }
    // 2 while the command fires, 0 otherwise.
    virtual int32_t GetFiring() const { return 0; }
    // The decision step (about once a second) and the per-frame update.
    virtual void Think() {}
    virtual void Update(float dt) {}
    virtual void Reset() {}

    MPlane* Plane() const { return plane; }
    MPlaneSquadron* Squadron() const { return squadron; }
    SEntity* Target() const { return target.Target(); }
    // The plane leads its squadron (a plane without one leads itself).
    bool IsSquadronLeader() const;

    PilotSetpoints setpoints;
    bool debug = false;

protected:
    int32_t typeId;
    MPlane* plane;
    MPlaneSquadron* squadron;
    cClearingEntityLink target;
};
