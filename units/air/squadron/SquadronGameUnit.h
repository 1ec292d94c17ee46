#pragma once
// Minimal: the squadron's queue rules of the base order part, its two fire-stance switches and the
// self order to cruising altitude; no return to base, hold point or idle orbit yet.
//
// The order part of a plane squadron: the order queue that command screens and scripts fill, read
// by the pilots of the squadron's planes.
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
    // Moves a moveonpath order's cursor on once the leader is within the class's turn circle of
    // the point.
    // The free attack first (the base runs this only off a session client).
    void StepKind() override;
    // The stance attributes set the squadron's switches too.
    void ApplyAttribute(int32_t id, int32_t value) override;
    // The script's stance value of the switches: 1 + chase when free, else 3 when chasing, else 0.
    int32_t FireStanceValue() const;
    // The switches a script's stance value sets: free for 1 and 2, chase for 0, 2 and 3 (so 0 reads
    // back as 3).
    static bool StanceFreeFor(int32_t stance) { return stance == 1 || stance == 2; }
    static bool StanceChaseFor(int32_t stance) { return stance == 0 || stance == 2 || stance == 3; }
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

private:
    MPlaneSquadron* squadron;
    std::unique_ptr<FreeAttackController> freeAttack;
};
