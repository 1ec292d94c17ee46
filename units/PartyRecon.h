#pragma once
// Minimal: only the result lists of identified units and a count of refreshes; the per-type
// sorting, the detection, the recon levels and the script table "recon" are not there yet, so the
// lists hold what was put in.
//
// What one party (0, 1 or 2) knows of the world: its own units and the units it has identified.
#include <cstdint>
#include <vector>

class SEntity;

class PartyRecon {
public:
    explicit PartyRecon(int32_t party) : party(party) {}

    int32_t Party() const { return party; }
    // Recomputes the party's recon levels now; only counted until the levels exist.
    void Refresh() { ++refreshes; }
    int32_t Refreshes() const { return refreshes; }

    // The result lists, as game ids: own units, identified enemies, identified neutrals.
    std::vector<int32_t> ownList;
    std::vector<int32_t> enemyList;
    std::vector<int32_t> neutralList;

private:
    int32_t party;
    int32_t refreshes = 0;
};

// The record of party 0, 1 or 2, created on first use; another party reads party 2's record.
PartyRecon& GetPartyRecon(int32_t party);
// Deletes the three records (the end of a scene).
void DeleteAllPartyRecon();
