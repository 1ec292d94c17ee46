#pragma once
// Minimal: the squadron's queue rules of the base order part, its two fire-stance switches and the
// self order to cruising altitude; no return to base, hold point or idle orbit yet.
//
// The order part of a plane squadron: the order queue that command screens and scripts fill, read
// by the pilots of the squadron's planes.
#include "units/GameUnit.h"

class MPlaneSquadron;

class MSquadronGameUnit : public MGameUnit {
public:
    // Joins the given list (the squadron's own update node).
    MSquadronGameUnit(MPlaneSquadron* squadron, cPriorityList* host);

    // Stance 1 (free) sets the free switch and clears the chase switch; stance 0 the reverse.
    void SetStanceMode(int32_t stance);
    // Moves a moveonpath order's cursor on once the leader is within the class's turn circle of
    // the point.
    void StepKind() override;
    bool fireStanceFree = false;
    bool fireStanceChase = true;

private:
    MPlaneSquadron* squadron;
};
