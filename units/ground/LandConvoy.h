#pragma once
// A block of ground vehicles, rows along a path and columns across it, that drives along the
// path's lap. With "HP" above 0 it is one target whose health is its first member's.
#include "units/ground/LandConvoyLayout.h"
#include "units/Vehicle.h"
#include "world/update/PriorityList.h"

#include <cstdint>
#include <vector>

class MLandConvoyCreateMsg;
class PathBase;

class MLandConvoy : public MVehicle {
public:
    static constexpr int32_t kTypeCode = 26;
    // The text of the convoy's kind.
    static constexpr const char* kGuiNameKey = "units.landconvoy";

    explicit MLandConvoy(bool lowRange = true, int32_t wantedId = 0);

    // The convoy of the entity, or null when it is none.
    static MLandConvoy* FromEntity(SEntity* entity);
    // The vehicle's lists, then the world's list of its kind (the scripts find it there).
    void JoinWorldList() override;
    void LeaveWorldList() override;

    // The block's sides and gaps; its slots start empty.
    void SetLayout(const LandConvoyLayout& newLayout);
    const LandConvoyLayout& Layout() const { return layout; }
    // Appends the vehicle in the next slot (counted in the initial and actual sizes).
    void AddMember(SEntity* vehicle);
    // Puts the vehicle in the slot (0-based); a slot outside the block is ignored.
    void SetMember(int32_t slot, SEntity* vehicle);
    int32_t MemberCount() const { return static_cast<int32_t>(memberIds.size()); }
    // The live member in the place, or null for an emptied place or a member that is gone.
    SEntity* Member(int32_t place) const;
    // Empties the place; the places behind it keep their numbers.
    void ClearMember(int32_t place);
    // The first member in slot order that still drives (none when every place is empty or lost):
    // where the block is, as the convoy itself stays where the scene put it.
    SEntity* LeadingMember() const;
    // The convoy has no class: its own kind's text, unless a name was given it.
    const char* GetGuiName() const override;

    // The vehicle's activation; from a scene, the path entity "Path" names; then the counters
    // start and the members are placed.
    void Activate() override;
    cPriorityList* GetUpdateCallback() override { return &updateNode; }
    // The script table's "Members" (each slot's member table, nil for an empty one), "Class"
    // ("Type" "LandVehicle") and "Path" (the path owner's table when it is a game entity).
    void BuildScriptTables();
    // MT_LANDCONVOY_CREATE to a player that now observes the convoy.
    void AnnounceUnitTo(PlayerRecord* player) override;
    void FillCreate(MLandConvoyCreateMsg& message) const;

    // A convoy made from its creation message: the path of the object with the path id, the
    // block (the message's first side is the columns), gaps, hit points, reverse and speed, and
    // the members by their ids (an id naming nothing leaves its slot empty). The sizes count the
    // ids that are not 0; the offset, travel and stop state start afresh.
    void ApplyCreate(const MLandConvoyCreateMsg& message);

    // Takes the path as it is: the members are not placed again, and whether the path lies in
    // another frame stays as activation found it.
    void SetPath(const PathBase* newPath) { path = newPath; }
    // The path's owner hangs under another parent than the convoy's: its points are not in the
    // members' frame, so they are placed by world matrix, level, off the ground.
    bool PathInOtherFrame() const { return pathInOtherFrame; }
    // Runs again; the log notes the convoy and its members.
    void Start();
    void Stop() { stopped = true; }
    void SetSpeed(float value) { layout.speed = value; }
    // One world step: Predict, then Commit.
    void Move(float dt);
    // Places the block dt seconds on from the last committed offset (not while stopped, nor
    // without a path length). The world calls it for each step and again every frame for the
    // time left over, so it never moves the committed offset itself.
    void Predict(float dt);
    // Makes the predicted offset the committed one and counts the step's distance.
    void Commit();
    // Each row's frame on the path and each member across it, standing on the ground where there
    // is some (a path in another frame: level, at the path's height).
    void PlaceMembers();

    // A member's report of damage it was given: with "HP" above 0 the first living member takes
    // it for the whole convoy, and its end ends every member.
    void OnMemberDamaged(float damage);
    // The member's slot is emptied; the convoy goes with its last member.
    void OnMemberLost(SEntity* member);
    // Removes every member (reason 2 with soft, else 1) and empties the slots.
    void KillMembers(bool soft);
    // Its own, then every member's.
    void SetInvincible(float value) override;
    // The members stand under the convoy's parent, not under the convoy: each one leaves the
    // convoy and goes with the convoy's own reason, then the vehicle's handling.
    void OnRemoved() override;
    // "HP" above 0: the first living member's; otherwise the members' sum over the initial size.
    float GetHealth() override;
    // "InitialSize", "ActualSize", "CollectedDamage", "LastHit" (seconds since), "Reverse"; and
    // "Speed", "Offset", "DistanceTraveled" as whether they are not 0. Keys without case.
    void GetPropertyText(cString& out, const cString& key) override;

    bool IsForwardingDamage() const { return forwardingDamage; }
    int32_t InitialSize() const { return initialSize; }
    int32_t ActualSize() const { return actualSize; }
    float DistanceTraveled() const { return distanceTraveled; }
    float CollectedDamage() const { return collectedDamage; }
    bool IsStopped() const { return stopped; }

private:
    // Moves the convoy every world step.
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MLandConvoy& convoy) : cPriorityList(&convoy, 0), convoy(convoy) {}
        void Advance(float dt) override { convoy.Predict(dt); }
        void AfterAdvance() override { convoy.Commit(); }

    private:
        MLandConvoy& convoy;
    };

    float PathLength() const;

    LandConvoyLayout layout;
    const PathBase* path = nullptr;
    // The members' game ids in slot order; 0 marks an empty slot.
    std::vector<int32_t> memberIds;
    bool stopped = false;
    bool forwardingDamage = false;
    bool pathInOtherFrame = false;
    // The offset of the last committed step; predictions start from it.
    float previousOffset = 0.0f;
    // The distance of the step predicted last, counted when it is committed.
    float stepDistance = 0.0f;
    float distanceTraveled = 0.0f;
    int32_t initialSize = 0;
    int32_t actualSize = 0;
    float collectedDamage = 0.0f;
    float lastHit = -1e10f;
    UpdateNode updateNode{*this};
};
