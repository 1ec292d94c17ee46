#pragma once
// Minimal (issue 41d, weapon mounts): the set of mounts, the shared effect and the controller
// value; the group's firing control is not there yet.
//
// The mounts of a unit that fire together and share one firing effect under one controller.
#include <set>

class SEntity;
class cEffect;

struct MFiringController {
    // The controller value the anti-aircraft aimer is asked with.
    float aimValue = 0.0f;
};

class MFiringGroup {
public:
    void Add(SEntity* mount) { mounts.insert(mount); }
    void Remove(SEntity* mount) { mounts.erase(mount); }
    bool Contains(SEntity* mount) const { return mounts.count(mount) != 0; }

    std::set<SEntity*> mounts;
    cEffect* sharedEffect = nullptr;
    // Null while no controller runs the group: its mounts cannot fire then.
    MFiringController* controller = nullptr;
};
