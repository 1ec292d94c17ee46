#include "units/SoldierGlobals.h"

#include "core/LockGuard.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

void MSoldierGlobals::Load() {
    // Set first: a failed read is not repeated.
    if (loaded) return;
    loaded = true;
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(kInitFile, false);
    context.RunFileAll(kFileName, false);
    {
        const cScriptValue table = context.Globals().Field("SoldierGlobals");
        if (table.IsTable()) {
            // Lua's number of a missing value: 0.
            shadowClipDistance = table.Field("ShadowClipDistance").ToFloat();
            fireEfxClipDistance = table.Field("FireEfxClipDistance").ToFloat();
            clipDistance = table.Field("ClipDistance").ToFloat();
            maxParatrooperGradient = table.Field("MaxParatrooperGradient").ToFloat() * 3.1415927f / 180.0f;
            parachuteOpenAltitudeMin = table.Field("ParachuteOpenAltitudeMin").ToFloat();
            parachuteOpenAltitudeMax = table.Field("ParachuteOpenAltitudeMax").ToFloat();
        }
    }
    context.Close();
}

MSoldierGlobals* GetSoldierGlobals() {
    return MSoldierGlobals::GetOrCreate();
}

void DestroySoldierGlobals() {
    if (!MSoldierGlobals::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    delete MSoldierGlobals::Instance();
}
