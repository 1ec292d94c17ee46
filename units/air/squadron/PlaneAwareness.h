#pragma once
// Minimal: ships report no nearest hull point yet (their centre stands in) and the plane does not
// make the component on its own yet.
//
// What a computer-flown plane knows of the units round it: three neighbour lists (near ships and
// planes, enemy planes, friendly planes) refreshed every 3 s from the world's ship and plane lists,
// and the questions its pilot asks many times a second without scanning the world again.
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class MPlane;
struct PilotAvoidance;
class MPlaneSquadron;
class SEntity;
class WorldOperator;

class MPlaneAwareness {
public:
    static constexpr float kListPeriod = 3.0f;
    static constexpr float kTargetPeriod = 2.0f;
    static constexpr float kLineOfFirePeriod = 1.0f;
    // (list period + 3 s) at 180 m/s.
    static constexpr float kNearRadius = 1080.0f;
    static constexpr float kFriendlyRadius = 1080.0f;
    static constexpr float kEnemyRadius = 1200.0f;
    static constexpr float kLineOfFireRadiusSquared = 400.0f;

    // The timers start at the given fractions of their spans ([3, 6), [2, 4), [1, 2)) so that
    // planes do not all refresh in the same step.
    explicit MPlaneAwareness(MPlane* plane, float phase = 0.0f);

    // Counts the timers on; refreshes the lists once the list timer reaches its period.
    void Update(float dt);
    // The refresh itself, over the world's plane and ship lists.
    void RefreshLists();
    // True when a friendly plane lies in the line of fire (checked at most once a second).
    bool IsFriendAhead();
    // The best enemy plane in the cone, re-chosen at most every 2 s; null for none.
    SEntity* ChooseTarget(float coneTangent, float innerValue, float range, float preferredDistance, float minScore,
                          const MPlaneSquadron* squadron, float noise);
    // The target score of a candidate enemy plane.
    float ScoreTarget(SEntity* candidate, float coneTangent, float innerValue, float range,
                      float preferredDistance) const;
    // True when a near unit is close enough to collide with the plane.
    bool IsNearUnitInTheWay(float extraRadius, MPlane* plane) const;
    // True when a near ship lies across the line from the point to the plane.
    bool IsShipAcrossPath(const SEntity* exclude, const cVector3& point) const;

    // Blocks the pilot's steering directions that lead into a near ship or a closing plane (the
    // pilot's current target excepted), and asks for less power when one is about to be hit.
    void AvoidNearUnits(PilotAvoidance& pilot, const SEntity* currentTarget) const;

    // The live members of the lists.
    std::vector<SEntity*> NearUnits() const { return Live(nearUnits); }
    std::vector<SEntity*> EnemyPlanes() const { return Live(enemyPlanes); }
    std::vector<SEntity*> FriendlyPlanes() const { return Live(friendlyPlanes); }
    SEntity* CurrentTarget() const;
    // Forgets the chosen target; the next ChooseTarget chooses afresh.
    void DropTarget() { target = {}; }

    float listTimer = 0.0f;
    float targetTimer = 0.0f;
    float lineOfFireTimer = 0.0f;

private:
    // A member by pointer and game id: a member that was deleted no longer answers its id.
    struct Member {
        SEntity* entity = nullptr;
        int32_t id = 0;
    };
    using MemberList = std::vector<Member>;

    static bool IsLive(const Member& member);
    static std::vector<SEntity*> Live(const MemberList& list);

    MPlane* plane;
    MemberList nearUnits;
    MemberList enemyPlanes;
    MemberList friendlyPlanes;
    Member target;
    bool friendAhead = false;
    // The members the refresh keeps, to skip them in the walk.
    std::vector<const SEntity*> kept;
};

// A unit's collision radius: half the larger of its class's width and length.
float CollisionRadiusOf(const SEntity* unit);
