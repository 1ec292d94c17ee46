#include "units/buildings/CommandBuildingGlobals.h"

#include "core/LockGuard.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

void MCommandBuildingGlobals::Load() {
    // Set first: a failed read is not repeated.
    if (loaded) return;
    loaded = true;
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(kInitFile, false);
    context.RunFileAll(kFileName, false);
    {
        const cScriptValue table = context.Globals().Field("CommandBuildingGlobals");
        if (table.IsTable()) {
            static constexpr const char* kHp[kLevels] = {"HPBasic", "HPMedium", "HPAdvanced", "HPExpert"};
            static constexpr const char* kArmour[kLevels] = {"ArmorBasic", "ArmorMedium", "ArmorAdvanced",
                                                             "ArmorExpert"};
            static constexpr const char* kRepair[kLevels] = {"RepairBasic", "RepairMedium", "RepairAdvanced",
                                                             "RepairExpert"};
            // Lua's number of a missing value: 0.
            for (size_t i = 0; i < kLevels; ++i)
                hpFactor[i] = table.Field(kHp[i]).ToFloat() / 100.0f;
            for (size_t i = 0; i < kLevels; ++i)
                armourFactor[i] = table.Field(kArmour[i]).ToFloat() / 100.0f;
            for (size_t i = 0; i < kLevels; ++i)
                repairFactor[i] = table.Field(kRepair[i]).ToFloat() / 100.0f;
            multiInvincibleTime = table.Field("MultiInvincibleTime").ToFloat();
            singleInvincibleTime = table.Field("SingleInvincibleTime").ToFloat();
            gunRepairTime = table.Field("GunRepairTime").ToFloat();
        }
    }
    context.Close();
}

MCommandBuildingGlobals* GetCommandBuildingGlobals() {
    return MCommandBuildingGlobals::GetOrCreate();
}

void DestroyCommandBuildingGlobals() {
    if (!MCommandBuildingGlobals::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete MCommandBuildingGlobals::Instance();
}
