#pragma once
// The free attack of a squadron: each step its command part asks which fire stance holds (from the
// stance switches, the weapons and the head order), lets an active stance pick the best enemy the
// party knows and orders the attack that fits it; it also ends or fails attack orders whose target
// or ordnance is gone.
//
// Stances: "HoldFire" picks nothing; "FreeFire" ranks targets by the squadron's weapon lists and
// distance; "FreeFire_Patrol" does the same with the guns only, for targets within the guard
// distance of where the head order leads.
#include "ai/ship/FireStance.h"
#include "ai/ship/UnitHelper.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>

class FreeAttackController;
class MPlaneSquadron;
class MSquadronGameUnit;
class UnitOrderType;
struct cVector3;

// The stance that never picks.
class HoldFireStance : public FireStance {
public:
    bool IsActive() const override { return false; }
    bool PrefersAttack() const override { return false; }
};

// A stance that ranks targets by the free-attack lists of the squadron's weapons.
class ListFireStance : public FireStance {
public:
    explicit ListFireStance(FreeAttackController& controller) : controller(controller) {}

    bool IsActive() const override { return true; }
    // A vehicle, or a squadron through its leader, that the stance accepts and the squadron's
    // leader sees: its list priority + 0.5 / max(1, distance); 0 otherwise.
    float Score(SEntity* target) const override;
    // The list priority of the target for the attack the squadron would fly at it.
    int32_t Priority(SEntity* target, bool preferAttack) const;
    virtual float TargetDistance(SEntity* target) const = 0;

protected:
    FreeAttackController& controller;
};

class FreeFireStance : public ListFireStance {
public:
    using ListFireStance::ListFireStance;
    bool PrefersAttack() const override { return true; }
    // From the squadron, in three dimensions.
    float TargetDistance(SEntity* target) const override;
};

class PatrolFireStance : public ListFireStance {
public:
    using ListFireStance::ListFireStance;
    bool PrefersAttack() const override { return false; }
    // Strictly within the guard distance (horizontally) of the order point; anything acceptable
    // without one.
    bool Accept(SEntity* target) const override;
    // The distance from the squadron plus half the one from the target to the order point (to the
    // squadron without one).
    float TargetDistance(SEntity* target) const override;
};

class FreeAttackController : public UnitHelper {
public:
    // A new target must beat the picked one by more than this.
    static constexpr float kKeepMargin = 0.05f;

    // What the stance choice reads of the squadron.
    struct StanceInputs {
        // The first plane is a kamikaze without guns its pilot aims.
        bool gunlessKamikaze = false;
        // The head of the queue: none is an empty queue.
        const UnitOrderType* headOrder = nullptr;
        // The internal order drives the squadron (the head order decides all the same).
        bool internalOrderDrives = false;
        // The leader has pilot-aimed guns or a plane carries ordnance.
        bool armed = false;
        bool freeFire = false;
        bool unrestricted = false;
    };
    enum Stance : int32_t { kFreeFire = 0, kHoldFire = 1, kPatrol = 2 };

    FreeAttackController(MSquadronGameUnit* commandPart, MPlaneSquadron* squadron);

    void Update(float dt) override;
    // Clears finishWhenEnded, orderFailed and sameTargetOrdered.
    void Reset();

    // "FreeFire", "HoldFire" or "FreeFire_Patrol" for the controller's own stances, "Impossible"
    // for anything else.
    const char* FireStanceName(const FireStance* stance) const;
    static Stance ChooseStance(const StanceInputs& inputs);
    // Sets the current stance from the squadron as it is now.
    FireStance& UpdateStance();
    FireStance& StanceObject(Stance stance);
    FireStance* CurrentStance() const { return current; }
    // Picks the best target of the current stance (nothing while it is inactive); a picked target
    // stays unless the new best beats it by more than kKeepMargin.
    SEntity* PickTarget();
    // The best candidate's score takes the pick from the kept one's.
    static bool Replaces(float bestScore, float keptScore) { return bestScore > keptScore + kKeepMargin; }
    SEntity* PickedTarget() const { return picked ? picked->Target() : nullptr; }
    // Whether the walk over the party's known units skips the unit before scoring it.
    bool SkipsCandidate(SEntity* unit) const;
    // The list an attack order selects: the gun lists by the leader's kind (fighterLike: a fighter,
    // or a kamikaze with pilot-aimed guns); -1 for an order that has none.
    static int32_t ListForOrder(const UnitOrderType* order, bool fighterLike);
    static bool IsOrdnanceOrder(const UnitOrderType* order);
    // Where the head order leads; false when it has no target.
    bool OrderPoint(cVector3& out) const;

    MSquadronGameUnit* Owner() const { return owner; }
    MPlaneSquadron* Squadron() const { return squadron; }
    bool FreeFireFlag() const;
    bool UnrestrictedFlag() const;

    bool hadRockets = false;
    bool finishWhenEnded = false;
    bool orderFailed = false;
    bool sameTargetOrdered = false;

private:
    void CheckOrder();
    void CheckRockets();
    void IssueFreeAttack();
    // Every plane's current command answers CanEnd (askEnd) or IsValid; planes without one agree.
    bool EveryCommandConsents(bool askEnd) const;
    bool AnyPlaneCarriesOrdnance() const;
    bool OrdnanceReloads() const;
    // The squadron's class is of the fighter kind.
    bool FighterClass() const;

    MSquadronGameUnit* owner;
    MPlaneSquadron* squadron;
    FreeFireStance freeFire{*this};
    HoldFireStance holdFire;
    PatrolFireStance patrol{*this};
    FireStance* current = &holdFire;
    void SetPicked(SEntity* target);

    std::unique_ptr<cClearingEntityLink> picked;
    float pickedScore = 0.0f;
};
