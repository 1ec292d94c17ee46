#pragma once
// Gets a plane standing on a deck, a runway or the water into the air, and taxies a plane along a
// deck path to its spot. Pushed over the stack (a manoeuvre: it leaves only by ending itself or for
// a "stop" order) by the launch from a base slot, with the preparation, or by the pilot whenever
// its plane stands on a runway or the water, without. It ends once the plane flies clear of the
// ground: above its safe altitude or faster than its take-off speed.
//
// States: "takeoff/prepare" (brakes on, wings out, the stick circled until the base lets the plane
// go), "takeoff/SlowTakeoff" (the slow roll out of a shipyard), "takeoff/Takeoff" (line-up, ground
// roll and lift-off) and "takeoff/parking" (the taxi to the plane's spot).
#include "core/math/Vector3.h"
#include "units/air/bot/BotState.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/TakeoffContext.h"

#include <array>
#include <memory>

class TakeoffCmd : public PilotBotCmd {
public:
    static constexpr int32_t kStatePrepare = 0;
    static constexpr int32_t kStateTakeoff = 1;
    static constexpr int32_t kStateSlowTakeoff = 2;
    static constexpr int32_t kStateParking = 3;
    // The slow roll out of a shipyard ends this far (horizontally) from where it began.
    static constexpr float kSlowRollDistance = 60.0f;

    // prepared: the plane was put on a launch slot and gets ready there first.
    TakeoffCmd(MPilotBot* bot, bool prepared);
    ~TakeoffCmd() override;

    const char* GetClassName() const override { return "TakeoffCmd"; }
    const char* GetName() const override { return "takeoff"; }
    int32_t GetKind() const override { return 1; }
    bool IsManoeuvre() const override { return true; }
    // Its own run is the take-off: the pilot pushes no second one over it.
    bool AllowsTakeoff() const override { return false; }
    // A forced release is taken and dropped: nothing leaves a plane on its take-off run.
    bool DropOrdnance() override { return true; }
    // A wingman still taking off holds its leader's formation back (0, not ready); a leader or a
    // plane on its own has no formation value.
    float GetFormationReadiness() const override;
    std::string GetDebugText() const override;
    const char* GetStateName() const override;
    void Update(float dt) override;

    bool Prepared() const { return prepared; }
    // The index of the current state, -1 when none.
    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    const TakeoffContext& Context() const { return context; }
    TakeoffContext& Context() { return context; }

private:
    class PrepareState;
    class RollState;
    class SlowRollState;
    class ParkingState;

    // Finishes the command (true) once the plane flies clear; otherwise moves on from a finished
    // preparation or slow roll.
    bool SelectState();

    bool prepared;
    TakeoffContext context;
    std::array<std::unique_ptr<BotState>, 4> states;
    PrepareState* prepare = nullptr;
    SlowRollState* slowRoll = nullptr;
};
