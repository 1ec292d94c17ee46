#include "units/weapons/ParatrooperClass.h"

#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/debris/SoldierClass.h"
#include "units/weapons/Paratrooper.h"
#include "world/GameWorld.h"

namespace {

float Number(const cScriptValue& entry, const char* key) {
    return entry.Field(key).ToFloatOr(0.0f);
}

} // namespace

void MParatrooper::Load(const cScriptValue& entry) {
    MBulletClass::Load(entry);
    slowFactorClosed = Number(entry, "SlowFactorClosed");
    slowFactorOpened = Number(entry, "SlowFactorOpened");
    openDuration = Number(entry, "OpenDuration");
    closeDuration = Number(entry, "CloseDuration");
    captureDuration = Number(entry, "CaptureDuration");
    cString soldierName;
    entry.Field("SoldierClass").ToStringOr(soldierName, "");
    // A name the soldier table lacks gives no figure rather than an empty class.
    cScriptContext* context = GetGameScriptContext();
    const bool known = soldierName.Length() != 0 && context &&
                       context->Globals().Field(MSoldierClass::kTableName).Field(soldierName.CStr()).IsTable();
    soldierClass = known ? MSoldierClass::Get(soldierName) : nullptr;
    entry.Field("SoldierAnim").ToStringOr(soldierAnim, "");
    damage = Number(entry, "Damage");
    capturePower = Number(entry, "CapturePower");
}

MBulletBase* MParatrooper::CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                            const cVector3& direction, bool, bool, const MBulletGenParam*) {
    auto* trooper = new Paratrooper(netId);
    trooper->Place(*this, party, position, direction, g_World ? g_World->worldObjects.get() : nullptr);
    trooper->KeepUpright();
    return &trooper->part;
}
