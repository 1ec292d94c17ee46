#pragma once
// The traffic of one "traffic" item of a scene: a procession on an island path that runs only
// while the stretch of path it uses is in view, and whose soldiers and vehicles belong to the
// party holding the nearest command building. When the building changes hands the procession is
// rebuilt with the other party's types through the manager's party pairs.
#include "core/math/BoundingBox.h"
#include "units/traffic/TrafficGroup.h"

class SceneTrafficGroup : public TrafficGroup {
public:
    // Buildings farther than 1000 from every path point decide nothing (squared distance).
    static constexpr float kBuildingRangeSquared = 1000000.0f;
    // The party before the first activity test.
    static constexpr int32_t kNoParty = 3;

    SceneTrafficGroup(TrafficItem* parent, const TrafficParams& record, TrafficManager* manager, const char* name);

    // In view, and of the party its building (or, without one, the other side of the local player)
    // gives; the frame the party changes shows nothing.
    bool IsActive() override;
    // The templates named in a pair take the other name of the pair for the current party.
    void ApplyPartyPairs();

    const TrafficParams* Record() const { return record; }
    const cBoundingBox& Box() const { return box; }
    SEntity* Building() const { return building; }
    int32_t Party() const { return party; }

private:
    const TrafficParams* record;
    cBoundingBox box;
    SEntity* building = nullptr;
    int32_t party = kNoParty;
};
