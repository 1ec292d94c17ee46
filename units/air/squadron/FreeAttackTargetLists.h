#pragma once
// The kinds of unit each weapon of a squadron prefers when the squadron picks its own targets: one
// list of entity type codes per attack kind, first preferred first. Read once from the table
// "AttackLists" of "Scripts\datatables\SquadronFreeAttackTargets.lua" (in a private script state,
// after "Scripts\global\luaQK_init.lua") when GetFreeAttackTargetLists makes it, and never changed.
#include "core/Singleton.h"

#include <array>
#include <cstdint>
#include <vector>

class SEntity;
class cScriptValue;

class FreeAttackTargetLists : public cSingleton<FreeAttackTargetLists> {
public:
    static constexpr const char* kInitFile = "Scripts\\global\\luaQK_init.lua";
    static constexpr const char* kFileName = "Scripts\\datatables\\SquadronFreeAttackTargets.lua";
    // Entries sit under the text keys "0" .. "23"; anything else in a list is not read.
    static constexpr int32_t kMaxEntries = 24;
    // A name that is not an entity type: no entity is of this type.
    static constexpr int32_t kUnknownType = -1;

    enum Kind : int32_t {
        kDepthCharge = 0,
        kDiveBomb,
        kLevelBomb,
        kTorpedoBomb,
        kFighterGun,
        kNonFighterGun,
        kKamikaze,
        kStrike,
        kKindCount
    };

    // The shared instance loads the data file; a private one (loadFile false) starts empty for
    // LoadFrom.
    explicit FreeAttackTargetLists(bool loadFile = true) {
        if (loadFile) LoadSquadronFreeAttackTargets();
    }

    // Runs the data file and fills the lists; a second call reads nothing.
    void LoadSquadronFreeAttackTargets();
    // Fills the lists from an "AttackLists" table (a missing list, or a value that is not a table,
    // leaves that list empty).
    void LoadFrom(const cScriptValue& attackLists);

    // With n entries in the kind's list, the first entry the target is of gives n minus its
    // position (the first of five is worth 5, the last 1); no match, no target or a kind outside
    // the lists gives 0.
    int32_t Priority(int32_t kind, const SEntity* target) const;
    const std::vector<int32_t>& List(int32_t kind) const;

    // The type code of an entity type name, matched exactly (case counts); kUnknownType when no
    // type has the name.
    static int32_t TypeCodeOfName(const char* name);
    // The key of the kind in "AttackLists" ("DepthCharge" ...); empty outside the kinds.
    static const char* KindKey(int32_t kind);

private:
    std::array<std::vector<int32_t>, kKindCount> lists;
    bool loaded = false;
};

// The lists, made and loaded on first use.
FreeAttackTargetLists* GetFreeAttackTargetLists();
