#pragma once
// What the plane benchmarks share: the demo's flight tuning read into the plane globals, and a
// fighter class with the demo fighter's flight values.
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/air/PlaneGlobals.h"
#include "units/classes/PlaneClass.h"

// The demo's flight tuning.
inline constexpr const char* kBenchFlightTuning = R"(PlaneGlobals = { Dynamics = {
    Ceiling = 3000, CeilingForce = 0.05, DragFuncPower = 1.5, MaxDragSpdMul = 0.6, MinDragSpdMul = 0.2,
    MaxDragPitch = 0.9, AccelCheatMul = 1, AccelCheatMulMul = 1, AccelCheatFallMul = 1.4,
    AccelCheatFallPitchRange = { 0.1, 1.0 },
    DeadMeat = { RotationMin = 0.6, LostDragTime = 6, ExtraGravityMul = 1.5 },
    RotationFactors = { A = 0.5, B = 1, C = 0.3 },
    SpdMultipliers = { StallRangeMin = 0.9, StallRangeMax = 1.1, StallOffPitch = -0.5, StallOnPitch = 0.3,
        ControlRangeMin = 0.5, ControlRangeMax = 1.0, DragRangeMin = 0.5, DragRangeMax = 1.2, LevelFlight = 1.5,
        TurboMultiplier = 1.3 } } })";

inline void ReadBenchFlightTuning() {
    cScriptContext context;
    if (context.Open(cScriptContext::kMaskBase) && context.DoString(kBenchFlightTuning) == 0) {
        const cScriptValue table = context.Globals().Field("PlaneGlobals");
        GetPlaneGlobals()->ReadTable(table);
    }
}

// A fighter class with the demo fighter's flight values, not yet validated (callers add their own
// values first).
inline MPlaneClass* MakeBenchFighterClass() {
    auto* c = new MPlaneClass(VehicleKind::Fighter);
    c->numEngines = 1;
    c->accel = 15.0f;
    c->stallSpd = 40.0f;
    c->maxSpd = 160.0f;
    c->travelSpeed = 120.0f;
    c->stallRotAccel = 1.2f;
    c->rollSpd = 2.2f;
    c->pitchSpd = 1.0f;
    c->yawSpd = 0.5f;
    c->turnRollSpd = 0.6f;
    c->slideRatio = 0.1f;
    c->yawRollRatio = 0.3f;
    c->negativePitchRatio = 0.7f;
    c->glideRate = 0.6f;
    c->bombControlLimit = 0.8f;
    c->dropAngle = 0.5f;
    c->kamikazeBulletClass = 1;
    return c;
}
