#pragma once
// The traffic of one "traffic" item of a scene: a procession on an island path that runs only
// while the stretch of path it uses is in view, and whose soldiers and vehicles belong to the
// party holding the nearest command building. When the building changes hands the procession is
// rebuilt with the other party's types through the manager's party pairs.
#include "core/math/BoundingBox.h"
#include "units/traffic/TrafficGroup.h"
#include "world/entity/ClearingEntityLink.h"

#include <optional>

class SceneTrafficGroup : public TrafficGroup {
public:
    // Buildings farther than 1000 from every path point decide nothing (squared distance).
    static constexpr float kBuildingRangeSquared = 1000000.0f;
    // The party before the first activity test.
    static constexpr int32_t kNoParty = 3;

    SceneTrafficGroup(TrafficItem* parent, const TrafficParams& record, TrafficManager* manager, const char* name);

    // In view, and of the party its building (or, without one, the other side of the local player)
    // gives; the frame the party changes shows nothing. A building that has been deleted (the game's
    // start after the opening movie makes the scene's buildings anew) is chosen again.
    bool IsActive() override;
    // The templates named in a pair take the other name of the pair for the current party.
    void ApplyPartyPairs();

    const TrafficParams* Record() const { return record; }
    const cBoundingBox& Box() const { return box; }
    SEntity* Building() const { return building ? building->Target() : nullptr; }
    int32_t Party() const { return party; }

private:
    // The nearest command building among the ground's children within range of the path, or null.
    SEntity* ChooseBuilding() const;

    const TrafficParams* record;
    cBoundingBox box;
    std::optional<cClearingEntityLink> building;
    // A building was chosen: when the link has let go of it, the choice is made again.
    bool tied = false;
    int32_t party = kNoParty;
};
