#pragma once
// Units that sail together: one leads, the others keep station relative to its course.
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>

class MFormationSetMsg;
class MVehicle;
class SEntity;
class cPropertySink;
class cPropertyVisitor;

// Where the navigator steers a member: the target position and course direction (x and z) and the
// member's offsets from the leader's course.
struct FormationSlotPose {
    float x = 0.0f;
    float z = 0.0f;
    float dirX = 0.0f;
    float dirZ = 0.0f;
    float lateral = 0.0f;
    float longitudinal = 0.0f;
};

class MFormation : public cLinkObserver {
public:
    // The kinds of formation, by the type code of their units.
    static constexpr int32_t kShipFormation = 6;
    static constexpr int32_t kSquadronFormation = 24;
    static constexpr int32_t kMaxSlots = 24;
    static constexpr int32_t kLayouts = 4;

    // One member's station: its lateral (x) and longitudinal (z) offset from the leader in each of
    // the four layouts.
    struct sSlot {
        int32_t unitId = 0;
        // The member's position in the leader's frame when it joined, at most the ship tuning's
        // "FollowerMaxDist" long.
        cVector3 relativePosition;
        float x[4] = {};
        float z[4] = {};
        float dist = 999.0f;
    };

    // A new formation whose only member is the leader, in slot 0; a squadron leads a squadron
    // formation, anything else a ship formation.
    static MFormation* Create(MVehicle* leader);

    // Reads a saved formation; null when no saved member resolves.
    static MFormation* CreateFromSave(cPropertyVisitor& visitor);

    // Joins the unit in the next free slot, its layout-0 station where it stands now (in the
    // leader's frame, at most the ship tuning's follower distance away); a unit with a slot changes
    // nothing, and a 25th member is refused (false).
    bool AddUnit(MVehicle* unit);
    // The unit leaves its slot (the slots behind it move up). A leaving leader hands the lead to
    // the live member furthest astern in layout 0 (the layout in use becomes 0), else to the first
    // other member; the formation deletes itself when its last member leaves.
    void RemoveUnit(MVehicle* unit);
    // The leader to keep or take when excluded leaves: the current one unless it is excluded,
    // else (none for a squadron formation) the live member with the smallest layout-0 z before the
    // leader's slot; null for none.
    MVehicle* ChooseLeader(const MVehicle* excluded);
    // Makes newLeader the leader; when the old leader is given and both are ships, the new one
    // takes over the old one's course first. Nothing when they are the same.
    void SetLeader(MVehicle* newLeader, MVehicle* oldLeader);
    // Members of the same class swap slots when each stands nearer the other's station; nothing
    // for a squadron formation or while one member is the unit the player controls.
    void OptimiseSlots();
    // The navigator's target for the unit.
    void GetSlotPose(const MVehicle* unit, FormationSlotPose& out, float lateralScale, float longitudinalScale) const;
    void SetSlotDist(const MVehicle* unit, float value);
    float GetMinSlotDist();
    void Save(cPropertySink& sink) const;
    // Replaces the members with the saved ones; members that do not resolve are skipped, a shape
    // outside 0..3 reads as 0 and at most 24 slots are read.
    void Load(cPropertyVisitor& visitor);
    // Rewrites layout 0 from shape table 1, 2 or 3 (other tables change nothing): the leader's
    // station is the origin, every other member in slot order takes the table's next entry, its x
    // times d and its z times 1.5 d, d being the ship tuning's formation distance.
    void LayoutSlots(int32_t shapeTable);
    // Takes the layout a peer sent: for each of the first slotCount slots (at most the members)
    // four x and four z values, in slot order.
    void SetSlotValues(int32_t slotCount, const float* x, const float* z);

    // False when the leader is no ship; else whether every other member is within the radius of
    // its station in the layout in use, the station placed by the leader's pose.
    bool IsInPosition(float radius) const;

    // How far the stations of the layout in use reach to the right (positive x) and to the left:
    // at least 1 (each station's reach taken up to 1200), then held within 5..400.
    float GetRightExtent() const;
    float GetLeftExtent() const;

    // The formation's speed limit: the lowest maximum speed of its members (a ship's class
    // "MaxSpeed", a squadron's plane class "MaxSpd"), 9999999 with none known. Updated as members
    // join and leave.
    float GetMaxSpeed() const { return maxSpeed; }
    void UpdateMaxSpeed();
    // The room the followers need to turn: the largest turn radius of the member ships other than
    // the leader, at least 100.
    float GetMaxClearance() const;
    // The deepest medium of the member ships (their recon kind: 1 on the surface, up to 5 for a
    // submarine deep down), 0 without ships that carry recon data.
    int32_t GetMaxMemberValue() const;

    // A member removed from the scene leaves the formation (being killed alone does not).
    void OnSubjectDeleted(cLinkHandle* subject) override;

    MVehicle* Leader() const;
    int32_t Count() const { return count; }
    const sSlot& Slot(int32_t i) const { return slots[static_cast<size_t>(i)]; }
    // The live member in the slot, or null.
    MVehicle* Unit(int32_t i) const;

    // The layout in use (0..3).
    int32_t shape = 0;
    // kShipFormation or kSquadronFormation.
    int32_t type = kShipFormation;

    // The station of the shape table (1..3) for station number 0..24 (entry 0 is the origin).
    static void ShapeEntry(int32_t shapeTable, int32_t station, float& x, float& z);

private:
    MFormation() = default;
    // The point of the leader's course at the longitudinal distance (positive ahead) and the
    // horizontal course direction there: a ship's track, else a straight line along the heading.
    static void CoursePoint(MVehicle& leader, float longitudinal, cVector3& point, cVector3& dir);
    // The extent of the layout in use along x times sign.
    float Extent(float sign) const;
    int32_t SlotOf(const MVehicle* unit) const;

    // Fills the slot's relative position and its stations.
    void ComputeSlotOffsets(int32_t i);

    int32_t leaderId = 0;
    float maxSpeed = 0.0f;
    std::array<sSlot, kMaxSlots> slots{};
    int32_t count = 0;
};

// The unit is in a formation and leads it, or is in one and does not.
bool IsFormationLeader(SEntity* unit);
bool IsFormationFollower(SEntity* unit);
// The leader of the unit's formation, or null when it is in none.
MVehicle* GetFormationLeader(SEntity* unit);

// The formation's layout as its network message carries it: the layout in use (0..3) and each
// slot's four x and four z values, in slot order.
void FillFormationSetMsg(const MFormation& formation, MFormationSetMsg& message);
