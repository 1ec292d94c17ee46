// The mission scripts' hold on the strategic AI: creating it, choosing the slots it plays, shaping
// and commanding its groups (a group is named by one of its member units) and tuning its target
// values. Calls about a missing unit, a unit without a group or a slot outside 0..7 do nothing.
#include "ai/AiCommand.h"
#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/AiUnitDesc.h"
#include "ai/strategy/VehicleVsTable.h"
#include "bindings/BindingFrame.h"
#include "bindings/ScriptFunctionTable.h"
#include "core/DebugLog.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cstring>

namespace {

AiGroup* GroupOf(cBindingFrame& f, int32_t n) {
    SEntity* unit = f.OptionalEntity(n);
    return unit ? unit->aiGroup : nullptr;
}

// A type name gives its code (-1 for none) with the class flag clear; anything else a class id.
void ReadRuleSide(cBindingFrame& f, int32_t n, int32_t& code, bool& isClass) {
    if (f.At(n).IsString()) {
        const char* name = f.Text(n);
        code = -1;
        for (int32_t i = 0; i < SEntity::kTypeCodeCount; ++i)
            if (std::strcmp(EntityTypeName(i), name) == 0) {
                code = i;
                break;
            }
        isClass = false;
    } else {
        code = f.Integer(n);
        isClass = true;
    }
}

} // namespace

SCRIPT_BINDING(AICreate) {
    CreateHighLvlAI();
    return 0;
}

SCRIPT_BINDING(AIEnable) {
    AiSlotSettings* settings = AiSlotSettings::ForSlot(f.Integer(0));
    if (!settings) return 0;
    const bool enabled = f.Bool(1);
    settings->enabled = enabled;
    if (enabled) DebugPrintf("HighLvlAI: slot %d enabled", f.Integer(0));
    if (enabled && f.Count() > 2) {
        const cScriptValue table = f.At(2);
        settings->attackRatio = table.IsTable() ? table.Field("attackRatio").ToFloatOr(0.5f) : 0.5f;
        settings->aggressiveRatio = table.IsTable() ? table.Field("aggressiveRatio").ToFloatOr(0.5f) : 0.5f;
    }
    return 0;
}

SCRIPT_BINDING(AIEnableGrouping) {
    if (AiGroup* group = GroupOf(f, 0)) group->autoGrouping = f.Bool(1);
    return 0;
}

SCRIPT_BINDING(AIMergeGroups) {
    AiGroup* a = GroupOf(f, 0);
    AiGroup* b = GroupOf(f, 1);
    // Two units of one group would make the group take its own members for ever.
    if (!a || !b || a == b) return 0;
    a->Merge(b);
    a->autoGrouping = false;
    return 0;
}

SCRIPT_BINDING(AIGetGroupInfo) {
    const cScriptValue table = f.NewTable();
    if (AiGroup* group = GroupOf(f, 0)) group->WriteInfo(table);
    return f.Results();
}

SCRIPT_BINDING(AISetCommand) {
    AiGroup* group = GroupOf(f, 0);
    if (!group || !f.At(1).IsTable()) return 0;
    group->SetCommand(AiCommand::Load(group, f.At(1)));
    return 0;
}

SCRIPT_BINDING(AISetHintWeight) {
    SEntity* unit = f.OptionalEntity(0);
    if (!unit) return 0;
    if (f.Count() == 2)
        SetHintWeight(unit, f.Number(1));
    else if (f.Count() == 3)
        SetPlayerHintWeight(unit, f.Integer(1), f.Number(2));
    return 0;
}

SCRIPT_BINDING(AISetDefendResourcePercent) {
    const int32_t index = HighLvlAI::GetParamSetIndex();
    HighLvlAIGlobalsStore* store = GetHighLvlAIGlobalsStore();
    if (!store || index < 0 || index >= static_cast<int32_t>(store->defendResourcePercent.size())) return 0;
    const float value = f.Number(0);
    // A NaN passes no comparison: it reads as 0.
    store->defendResourcePercent[static_cast<size_t>(index)] = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    return 0;
}

SCRIPT_BINDING(AISetQuickSpawnTargetPos) {
    AiSlotSettings* settings = AiSlotSettings::ForSlot(f.Integer(0));
    if (!settings) return 0;
    const bool set = f.Bool(1);
    if (set && !f.At(2).IsTable()) return 0;
    settings->quickSpawnTargetSet = set;
    if (set) settings->quickSpawnTargetPos = f.Vector(2);
    return 0;
}

SCRIPT_BINDING(AIGetTargetWeight) {
    const MVehicleClass* attacker = GetVehicleClass(f.Integer(0), true);
    const MVehicleClass* target = GetVehicleClass(f.Integer(1), true);
    if (!attacker || !target) {
        f.PushFloat(0.0f);
        return f.Results();
    }
    const int32_t n = f.Count() >= 3 ? f.Integer(2) : 0;
    const bool flag = f.Count() == 4 && f.Bool(3);
    f.PushFloat(BuildVehicleVsTable(attacker, n, target, flag ? 1 : 0));
    return f.Results();
}

SCRIPT_BINDING(AISetTargetWeight) {
    AiTargetWeightRule rule;
    ReadRuleSide(f, 0, rule.attacker, rule.attackerIsClass);
    ReadRuleSide(f, 1, rule.target, rule.targetIsClass);
    rule.flag = f.Bool(2);
    if (f.Count() < 5) {
        rule.weight = f.Number(3);
    } else {
        rule.extended = true;
        rule.extraA = f.Integer(3);
        rule.extraB = f.Integer(4);
        rule.extraFlag = f.Bool(5);
        rule.weight = f.Number(6);
    }
    AddTargetWeightRule(rule, true, -1);
    return 0;
}

SCRIPT_BINDING(AIReloadGlobals) {
    ReloadHighLvlAIGlobals();
    return 0;
}

SCRIPT_BINDING(AICreateGroup) {
    if (!f.At(0).IsTable()) return 0;
    std::vector<SEntity*> units;
    f.EntityList(0, units);
    std::erase(units, nullptr);
    if (units.empty()) return 0;
    for (SEntity* unit : units)
        if (unit->aiGroup) unit->aiGroup->RemoveMember(unit, true);
    auto* group = new AiGroup(units.front());
    for (size_t i = 1; i < units.size(); ++i)
        if (!group->HasMember(units[i])) group->AddMember(units[i]);
    group->autoGrouping = false;
    return 0;
}
