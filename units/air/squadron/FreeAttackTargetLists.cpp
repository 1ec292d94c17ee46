#include "units/air/squadron/FreeAttackTargetLists.h"

#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"
#include "world/entity/Entity.h"

#include <cstdio>
#include <cstring>

namespace {

// The order the lists are read in; the kinds themselves are numbered as the enum.
constexpr FreeAttackTargetLists::Kind kReadOrder[] = {
    FreeAttackTargetLists::kDepthCharge, FreeAttackTargetLists::kStrike,      FreeAttackTargetLists::kDiveBomb,
    FreeAttackTargetLists::kLevelBomb,   FreeAttackTargetLists::kTorpedoBomb, FreeAttackTargetLists::kNonFighterGun,
    FreeAttackTargetLists::kFighterGun,  FreeAttackTargetLists::kKamikaze,
};

constexpr const char* kKeys[FreeAttackTargetLists::kKindCount] = {
    "DepthCharge", "DiveBomb", "LevelBomb", "TorpedoBomb", "FighterGun", "NonFighterGun", "Kamikaze", "Strike",
};

const std::vector<int32_t> kEmpty;

} // namespace

const char* FreeAttackTargetLists::KindKey(int32_t kind) {
    return kind >= 0 && kind < kKindCount ? kKeys[kind] : "";
}

int32_t FreeAttackTargetLists::TypeCodeOfName(const char* name) {
    if (!name) return kUnknownType;
    for (int32_t code = 0; code < EntityType::kCount; ++code)
        if (std::strcmp(EntityTypeName(code), name) == 0) return code;
    return kUnknownType;
}

void FreeAttackTargetLists::LoadSquadronFreeAttackTargets() {
    // Set first: a failed read is not repeated.
    if (loaded) return;
    loaded = true;
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(kInitFile, false);
    context.RunFileAll(kFileName, false);
    {
        const cScriptValue attackLists = context.Globals().Field("AttackLists");
        LoadFrom(attackLists);
    }
    context.Close();
}

void FreeAttackTargetLists::LoadFrom(const cScriptValue& attackLists) {
    for (auto& list : lists)
        list.clear();
    if (!attackLists.IsTable()) return;
    for (Kind kind : kReadOrder) {
        const cScriptValue table = attackLists.Field(kKeys[kind]);
        if (!table.IsTable()) continue;
        std::vector<int32_t>& list = lists[static_cast<size_t>(kind)];
        for (int32_t i = 0; i < kMaxEntries; ++i) {
            // Text keys, not Lua's numeric indices: a list written as {a, b, c} reads as empty.
            char key[12];
            std::snprintf(key, sizeof key, "%d", i);
            const cScriptValue entry = table.Field(key);
            if (entry.IsNil() || entry.GetType() < 0) continue;
            list.push_back(entry.IsString() ? TypeCodeOfName(entry.ToString()) : entry.ToInt());
        }
    }
}

const std::vector<int32_t>& FreeAttackTargetLists::List(int32_t kind) const {
    return kind >= 0 && kind < kKindCount ? lists[static_cast<size_t>(kind)] : kEmpty;
}

int32_t FreeAttackTargetLists::Priority(int32_t kind, const SEntity* target) const {
    if (!target) return 0;
    const std::vector<int32_t>& list = List(kind);
    const int32_t n = static_cast<int32_t>(list.size());
    for (int32_t position = 0; position < n; ++position)
        if (target->IsType(list[static_cast<size_t>(position)])) return n - position;
    return 0;
}

FreeAttackTargetLists* GetFreeAttackTargetLists() {
    return FreeAttackTargetLists::GetOrCreate();
}
