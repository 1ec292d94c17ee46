#pragma once
// The order part of a plane squadron: the order queue that command screens and scripts fill, read
// by the pilots of the squadron's planes. Beyond the base's rules it keeps a hold: an idle
// squadron is given an order on itself, which its start turns into a point above its position at
// cruising height. Each step (single play and the host) it ends reached orders when more are
// queued, moves on to a queued order whose target is already near, and sends a squadron home when
// its last order is done and its ordnance is spent (or it cannot reload at all).
#include "units/GameUnit.h"

#include <memory>

class FreeAttackController;
class MPlaneSquadron;

class MSquadronGameUnit : public MGameUnit {
public:
    // Joins the given list (the squadron's own update node). The stance switches start from the
    // squadron: both set for "Behaviour" 0, else the free switch alone for a fighter class and the
    // chase switch alone for any other.
    MSquadronGameUnit(MPlaneSquadron* squadron, cPriorityList* host);
    ~MSquadronGameUnit() override;

    // Stance 1 (free) sets the free switch and clears the chase switch; stance 0 the reverse.
    void SetStanceMode(int32_t stance);
    // The free attack, then the per-step decisions (the base runs this only off a session client).
    void StepKind() override;
    // The stance attributes set the squadron's switches too.
    void ApplyAttribute(int32_t id, int32_t value) override;
    // The base's start, then: an order on the squadron itself becomes a hold (a point at cruising
    // height plus up to 100 m over the leader, or a stop for a lone plane drifting on the water),
    // reached at once; a landing or retreat, off a client, holds fire and takes the leader back
    // from a player who ordered it.
    bool StartCommand(bool primary) override;
    // An order on the squadron itself (a hold) only into an empty queue.
    bool RejectsFurtherOrder(UnitOrderType* type, const OrderTarget& target) override;
    // An order given without replacing the queue goes behind the last one only as that allows:
    // nothing behind a way home (land, returntobase, retreat); behind a move to a unit an attack,
    // a move or a path; behind an attack another attack; behind anything else anything.
    bool HasRoom(UnitOrderType* type) const override;
    // The base's rule (an attack replaces a last attack), then: a new attack or move to a unit
    // replaces a last move to a unit.
    bool ReplaceLastAttackOrder(UnitOrderType* type, const OrderTarget& target) override;
    // The per-step decisions (single play and the host): holds, reached orders, catching up with
    // the queue, the return home and the idle hold.
    void Think();
    // The squadron's return (its home base's order) or, when it has none to give, false.
    bool TryReturn();
    // The script's stance value of the switches: 1 + chase when free, else 3 when chasing, else 0.
    int32_t FireStanceValue() const;
    // The switches a script's stance value sets: free for 1 and 2, chase for 0, 2 and 3 (so 0 reads
    // back as 3).
    static bool StanceFreeFor(int32_t stance) { return stance == 1 || stance == 2; }
    static bool StanceChaseFor(int32_t stance) { return stance == 0 || stance == 2 || stance == 3; }
    bool StanceAllowsFire(int32_t stance) const override { return StanceFreeFor(stance); }
    bool StanceAllowsAttack(int32_t stance) const override { return StanceChaseFor(stance); }
    FreeAttackController& FreeAttack() { return *freeAttack; }
    // freeFire and unrestricted of the free attack.
    bool fireStanceFree = false;
    bool fireStanceChase = true;
    // The game id of the base the leader landed in, 0 for none.
    int32_t landedBaseId = 0;
    // Switches scripts set for the squadron's gunners, its pilots' retreat and a player's takeoff.
    bool forcedGunnerMode = false;
    bool aiRetreatDisabled = false;
    bool playerTakeoffAllowed = true;
    // The squadron's own return issued the orders it has.
    bool aiReturnIssued = false;
    // A squadron that is no fighter had ordnance, has none left and cannot reload in the air.
    bool ordnanceSpent = false;
    bool hadOrdnance = false;
    // Squared horizontal distances: a held point counts as reached within 150 m.
    static constexpr float kHoldReachedSquared = 22500.0f;

private:
    MPlaneSquadron* squadron;
    std::unique_ptr<FreeAttackController> freeAttack;
};
