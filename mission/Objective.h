#pragma once
// One mission objective of a player slot: its ID, text key, type, state and the units and fixed
// points it names, as the objective lists, the screens and the objective messages hold it.
#include "core/String.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class SEntity;

// A place of an objective: a unit, or a fixed point when there is no unit.
struct MObjectivePosition {
    SEntity* entity = nullptr;
    cVector3 pos;

    // The unit's current position, else the fixed point.
    cVector3 GetPoint() const;
    // A fixed point always; a unit when the local player's party has it at recon level 2 or more
    // (the forced level when one is set).
    bool IsVisibleToLocalPlayer() const;
};

class MObjective {
public:
    // Types, as ObjectiveTypeFromName reads their names.
    static constexpr int32_t kPrimary = 0;
    static constexpr int32_t kSecondary = 1;
    static constexpr int32_t kHidden = 2;
    static constexpr int32_t kMarker1 = 3;
    static constexpr int32_t kMarker2 = 4;
    static constexpr int32_t kMarker3 = 5;
    static constexpr int32_t kOther = 6;
    // States: "active", "completed", "failed".
    static constexpr int32_t kActive = 0;
    static constexpr int32_t kCompleted = 1;
    static constexpr int32_t kFailed = 2;

    MObjective() = default;
    MObjective(const cString& id, const cString& text, int32_t type, bool quiet)
        : id(id), text(text), quiet(quiet), type(type) {}
    virtual ~MObjective() = default;

    bool IsActive() const { return state == kActive; }
    // A hidden objective shows only once it is completed; every other type always shows.
    bool IsVisible() const { return type != kHidden || state == kCompleted; }
    // Scripts and messages address objectives by IDs of the same length, without case.
    bool HasId(const cString& other) const;

    cString id;
    cString text;
    bool quiet = false;
    int32_t type = kPrimary;
    int32_t state = kActive;
    std::vector<MObjectivePosition> positions;
};

// "primary" 0, "secondary" 1, "hidden" 2, "marker1" to "marker3" 3 to 5, without case; any other
// name 6.
int32_t ObjectiveTypeFromName(const char* name);
