#pragma once
// Minimal: the three unit lists only, filled by whoever adds units; it lacks the recon levels the
// record carries and the unit framework that keeps the lists as units appear and disappear.
//
// The record of one party (0, 1 or 2) for the running mission: its units in three lists. The
// first holds the party's own units; the second and third the units the party's player deals with
// (the game object builds its party lists from them). Entries let go of a deleted unit, so a list
// may hold empty entries; readers skip them.
#include "world/entity/ClearingEntityLink.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SEntity;

class MPartyRecord {
public:
    static constexpr int32_t kListCount = 3;

    void AddUnit(int32_t list, SEntity* unit);
    // The units of list 0, 1 or 2 that still exist, in their order.
    std::vector<SEntity*> Units(int32_t list) const;
    void Clear();

private:
    std::array<std::vector<std::unique_ptr<cClearingEntityLink>>, kListCount> lists;
};

// The record of party 0, 1 or 2; null for any other party.
MPartyRecord* GetPartyRecord(int32_t party);
// Empties the records of all three parties.
void ClearPartyRecords();
