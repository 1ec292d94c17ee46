#pragma once
// A group of units of one owner slot and one party that the strategic AI steers as one, under one
// AI command. Every ship and squadron of the fighting parties and every fixed installation is put
// into a group once it is active; groups of one slot merge while their commands allow it, ships and
// aircraft stay apart, members that die, change owner or party leave, and a group left empty is
// deleted at the start of the next maintenance. Coordinators and attack commands hold links to a
// group (it is a link subject) and hear when it goes; the group holds a link to each member.
#include "core/link/LinkHandle.h"
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"
#include "world/OrderTarget.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

class AiCommand;
class AiCoordinator;
class SEntity;
class UnitOrderType;
class cScriptValue;

class AiGroup : public cLinkHandle, public cLinkObserver {
public:
    static constexpr int32_t kMaxId = 999;

    // A group led by the unit: owner slot and party from it, NONCONTROL unless the AI plays the
    // slot (then IDLE), the next id.
    explicit AiGroup(SEntity* leader);
    // A group without members or owner (it is deleted at the next maintenance once queued).
    AiGroup();
    // Tells its observers, leaves the lists and deletes its command; the units are not touched.
    ~AiGroup() override;
    AiGroup(const AiGroup&) = delete;
    AiGroup& operator=(const AiGroup&) = delete;

    // --- Link notifications ---
    void OnSubjectDeleted(cLinkHandle* subject) override;
    void OnSubjectFinished(cLinkHandle* subject) override { OnSubjectDeleted(subject); }
    // Event 6 (party changed) to another party drops the member.
    void OnNotify(cLinkHandle* subject, int32_t event, int32_t value) override;

    // --- Membership ---
    // Inserts the unit before the first member of strictly smaller sort weight.
    void AddMember(SEntity* unit);
    void RemoveMember(SEntity* unit, bool queueWhenEmpty);
    bool HasMember(const SEntity* unit) const;
    const std::vector<SEntity*>& Members() const { return members; }
    int32_t MemberCount() const { return static_cast<int32_t>(members.size()); }
    bool IsEmpty() const { return members.empty(); }
    SEntity* GetLeader() const { return members.empty() ? nullptr : members.front(); }
    // The leader's world position; the world zero point for an empty group.
    cVector3 GetLeaderPosition() const;
    // The first group in creation order with the id.
    static AiGroup* FindById(int32_t id);

    // Takes every member of the other group (attacks aimed at it turn to this one).
    void Merge(AiGroup* other);
    bool CanMerge(const AiGroup* other) const;
    // Moves the capture units (or the air units) into a new group when some but not all are.
    AiGroup* SplitOffCaptureUnits();
    AiGroup* SplitOffAirUnits();
    // Removes the members that left play, changed owner or changed party.
    void DropIneligibleMembers();

    // --- Commands ---
    // Installs the command (owned) and deletes the previous one; logs a change of kind.
    void SetCommand(AiCommand* next);
    void CopyCommandFrom(const AiGroup& other);
    AiCommand* Command() const { return command; }
    void MoveTo(const cVector3& point, float ratio);
    void Attack(AiGroup* target, float ratio);
    void PatrolTo(const cVector3& point);
    void DefendPosition();
    // A member that is not a formation follower was given an order.
    void OnMemberOrder(UnitOrderType* order, const OrderTarget& target);
    // The members' current orders to the command, and its decision step when due.
    void UpdateCommand();

    // --- Queries ---
    bool IsBusy() const;
    bool IsAttacking(const AiGroup* target) const;
    bool IsSelling() const;
    bool IsMovingTo(const cVector3& point) const;
    bool IsRegroupingTo(const cVector3& point) const;
    bool IsPatrollingTo(const cVector3& point) const;
    bool HasCaptureUnit() const;
    bool HasFixedUnit() const;
    bool HasAirUnit() const;
    bool HasShip() const;
    bool HasObjectiveMember(int32_t party) const;
    // Whether the unit is one of the party's objectives (kept by the party's first slot).
    static bool IsPartyObjective(const SEntity* unit, int32_t party);
    void CollectDefendedObjects(int32_t party, std::vector<SEntity*>& out) const;
    float GetStrength() const;
    float GetCost() const;
    float GetReconRatio() const;
    // A long way through ground the enemy holds: beyond "CautionMove_Dist" with the enemy ahead
    // at the midpoint.
    bool NeedsCaution(const cVector3& point) const;
    void CountUnitTypes(std::map<int32_t, int32_t>& counts) const;
    // The group's script view ("leader", "members", ... "command"); nothing for an empty group.
    void WriteInfo(const cScriptValue& table) const;

    // --- The process-wide lists and the maintenance ---
    // Deferred deletions, member checks and splits, automatic grouping, merging per slot (and of
    // party 2 in island capture), then every AI slot's command steps.
    static void UpdateAll();
    static const std::list<AiGroup*>& All();
    static const std::list<AiGroup*>& OfSlot(int32_t slot);
    static const std::list<AiGroup*>& OfParty(int32_t party);
    // Deletes every group (the last high-level AI object goes with its scene).
    static void DeleteAll();
    // DeleteAll, and the ids restart (tests).
    static void DeleteAllForTests();

    int32_t playerIndex = -1;
    int32_t party = 0;
    bool autoGrouping = true;
    float nextCommandTime = 0.0f;
    AiCoordinator* coordinator = nullptr;
    int32_t id = 0;
    // The group's units are kept out of the units' own choice of targets.
    bool excludedFromAttack = false;
    // The last order a member was given, and how many were given (debug views).
    UnitOrderType* lastOrder = nullptr;
    OrderTarget lastTarget;
    int32_t memberOrders = 0;

private:
    void Register();
    // Whether the group still holds its link to the unit; the unit is not touched, since an
    // entity deleted without notice has taken its links with it.
    bool IsLinkedTo(const SEntity* unit) const;
    void DropVanishedMembers();
    void QueueForDeletion();
    void TakeOut(size_t index);
    template <class Test> AiGroup* SplitOff(Test test);

    std::vector<SEntity*> members;
    AiCommand* command = nullptr;
    bool queued = false;
};
