#pragma once
// The decorative battle on one lane of a landing point: once a landing ship has reached it,
// attackers leave the deck in rows, run up the lane, stop, fire and fall under fake explosions;
// defenders run down the enemy path, fire back, fall and come back again. None of the figures is a
// unit: they are scene objects owned by this group, stepped by its own state machine, and they
// neither take nor deal real damage (only blasts and gunfire near them kill them, see the traffic
// manager's soldier hits). The troop types and the group's tuning come from the landing ship's
// entry of the script table "LandingTroopClass".
#include "core/link/LinkObserver.h"
#include "core/math/BoundingBox.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "units/SceneObject.h"
#include "units/traffic/LandingTroopType.h"
#include "units/traffic/TrafficItem.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

class MLandscape;
class PathBase;
class SEntity;
class TrafficManager;
struct LandingLane;

class LandingTroops : public TrafficItem, public cLinkObserver {
public:
    // Member states.
    static constexpr int32_t kAboard = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kFiring = 2;
    static constexpr int32_t kDying = 3;
    static constexpr int32_t kArriving = 4;
    static constexpr int32_t kInPosition = 5;
    static constexpr int32_t kLeaving = 6;
    static constexpr float kMargin = 10.0f;
    // Fake explosions closer than this can kill.
    static constexpr float kKillingRadius = 8.0f;

    struct Member {
        LandingTroopType* type = nullptr;
        MSceneObject* entity = nullptr;
        float deflection = 0.0f;
        float distance = 0.0f;
        std::unique_ptr<PathBase> path;
        float column = 0.0f;
        float row = 0.0f;
        cVector3 endDirection;
        int32_t state = kAboard;
        float timer = 0.0f;
        float explosionTimer = 0.0f;
        // Time before leaving the ship; after the ship has gone, the countdown to a stray death.
        float outingDelay = 0.0f;
        // 1.1 (no fading) until set below 1; then it falls by a third per second.
        float fade = 1.1f;
    };
    using MemberList = std::list<Member>;

    // Reads the tuning and the troop types of the ship's landing-troop class (its index 0 when
    // there is no ship) and takes the box of the lane's paths, widened by the margin. The ship and
    // the building are watched: the group forgets each when the world deletes it.
    LandingTroops(TrafficItem* parent, LandingLane& lane, SEntity* building, SEntity* ship, TrafficManager* manager);
    // Removes the member entities and lets go of the ship and the building.
    ~LandingTroops() override;

    // The wave step, the members' entities, the fake explosions and the members' states; then,
    // while the lane's box is in view, every member placed on its path (else hidden). A finished
    // group without members asks the manager to delete it.
    void Update(float dt) override;
    void OnMemberDestroyed(MSceneObject* member) override;
    void OnSubjectDeleted(cLinkHandle* subject) override;
    // The ship is let go and every member fades out within three seconds.
    void Abandon();

    void SpawnWave();
    void CreateMemberEntities();
    void UpdateFakeExplosions(float dt);
    void UpdateMembers(float dt);

    // Kills the member (blast, gunfire or a close fake explosion): dying for timer seconds, with a
    // random death animation for a soldier. Whether the ship takes the type's damage is the
    // caller's choice.
    void KillMember(Member& member, float timer);

    // A lane whose path has no points cannot seed the box: such a group shows nothing.
    bool Valid() const { return valid; }
    bool Finished() const { return finished; }
    void SetFinished() { finished = true; }
    LandingLane& Lane() const { return lane; }
    SEntity* Ship() const { return ship; }
    void SetShip(SEntity* newShip);
    SEntity* Target() const { return target; }
    int32_t ClassIndex() const { return classIndex; }
    const std::vector<std::unique_ptr<LandingTroopType>>& Types() const { return types; }
    MemberList& Members(int32_t list) { return members[size_t(list)]; }
    const MemberList& Members(int32_t list) const { return members[size_t(list)]; }
    int32_t MemberCount() const;
    const cBoundingBox& Bounds() const { return bounds; }
    float Speed() const { return speed; }
    float MaxDeflection() const { return maxDeflection; }
    // The view of the fake explosions and the members' visibility: the game's unless a test pins
    // one.
    void PinView(const sSceneObjectView& pinned) { pinnedView = pinned; }

    // The landing-troop class index of a landing ship (0 without one).
    static int32_t ShipTroopClass(const SEntity* ship);

private:
    sSceneObjectView CurrentView() const;
    // The position and direction at the distance along the path in the frame of its owner's
    // parent (the landscape the troops stand on).
    static void PointInParent(const PathBase& path, float distance, cVector3& position, cVector3& direction);
    // The member's matrix at its distance (upright on deck, on the ground ashore).
    cMatrix4 Placement(const Member& member) const;
    void FollowGround(cMatrix4& m, bool vehicle) const;
    void RemoveMember(MemberList& list, MemberList::iterator at);
    void PlayRandom(Member& member, const std::vector<cString>& names, bool loop, bool force);
    // Whether the group's command building reports a landing under way on any lane.
    bool BuildingUnderLanding() const;
    void Watch(SEntity*& slot, SEntity* subject);

    TrafficManager* manager;
    LandingLane& lane;
    bool valid = false;
    bool finished = false;
    float speed = 0.0f;
    float maxDeflection = 0.0f;
    float configuredDistance = 0.0f;
    float runMinTime = 0.0f;
    float runMaxTime = 0.0f;
    float fireMinTime = 0.0f;
    float fireMaxTime = 0.0f;
    float dieChance = 0.0f;
    int32_t classIndex = 0;
    std::vector<std::unique_ptr<LandingTroopType>> types;
    MLandscape* landscape = nullptr;
    SEntity* landscapeEntity = nullptr;
    cMatrix4 landscapeMatrix;
    cBoundingBox bounds;
    std::array<MemberList, 3> members;
    SEntity* ship = nullptr;
    SEntity* target = nullptr;
    std::optional<sSceneObjectView> pinnedView;
};
