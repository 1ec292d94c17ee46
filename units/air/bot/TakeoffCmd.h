#pragma once
// Minimal: no preparation, parking, deck taxiing or slow shipyard launch yet: the plane runs at
// full power with its wings level, lifts its nose once it has its lift-off speed and ends the
// command once it flies clear of its start height.
//
// Gets a plane standing on a deck, a runway or the water into the air. Pushed over the stack (a
// manoeuvre: it leaves only by ending itself or for a "stop" order).
#include "units/air/bot/PilotBotCmd.h"

class TakeoffCmd : public PilotBotCmd {
public:
    // The height above its start at which the plane counts as clear of the ground.
    static constexpr float kClearHeight = 30.0f;
    // The climb angle held from the lift-off speed on (radians).
    static constexpr float kClimbAngle = 0.15f;

    // prepared: the plane asked for it through the pilot (PushTakeoff), rather than the pilot
    // pushing it on its own.
    TakeoffCmd(MPilotBot* bot, bool prepared);

    const char* GetClassName() const override { return "TakeoffCmd"; }
    const char* GetName() const override { return "takeoff"; }
    int32_t GetKind() const override { return 1; }
    bool IsManoeuvre() const override { return true; }
    // Its own run is the take-off: the pilot pushes no second one over it.
    bool AllowsTakeoff() const override { return false; }
    void Update(float dt) override;

    bool Prepared() const { return prepared; }

private:
    bool prepared;
    float startHeight;
};
