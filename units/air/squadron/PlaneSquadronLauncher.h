#pragma once
// The launch watcher of a squadron that waits inside its home base: a per-step item of the base
// that sends the squadron's planes out one at a time, at the base's ready moments and no closer
// together than the plane tuning's send interval, and ends when none waits.
#include "world/entity/ClearingEntityLink.h"

class MAirBase;
class MPlaneSquadron;

class MPlaneSquadronLauncher {
public:
    MPlaneSquadronLauncher(MAirBase* base, MPlaneSquadron* squadron);
    // Still linked (the base went first): the planes that never left are removed.
    ~MPlaneSquadronLauncher();
    MPlaneSquadronLauncher(const MPlaneSquadronLauncher&) = delete;
    MPlaneSquadronLauncher& operator=(const MPlaneSquadronLauncher&) = delete;

    // One step of the base; false once the watcher has ended.
    bool Step(float dt);
    MPlaneSquadron* Squadron() const;

private:
    MAirBase* base;
    float countdown = 0.0f;
    cClearingEntityLink squadron;
    bool linked = true;
};
