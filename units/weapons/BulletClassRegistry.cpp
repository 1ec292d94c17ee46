#include "units/weapons/BulletClassRegistry.h"

#include "script/GameScriptContext.h"
#include "core/String.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/BulletClass.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/DepthChargeClass.h"
#include "units/weapons/DummyObject.h"
#include "units/weapons/ParatrooperClass.h"
#include "units/weapons/RocketClass.h"
#include "units/weapons/TorpedoClass.h"
#include "units/weapons/WaterMineClass.h"

MBulletClassRegistry::~MBulletClassRegistry() = default;

MBulletClass* MBulletClassRegistry::Get(int32_t index) {
    if (index < 0) return nullptr;
    if (auto found = classes.find(index); found != classes.end()) return found->second.Get();
    cScriptContext* context = GetGameScriptContext();
    if (!context) return nullptr;
    const cScriptValue entry = context->Globals().Field("Bullets").Index(index);
    if (!entry.IsTable()) return nullptr;
    const cScriptValue typeText = entry.Field("Type");
    // Marked before the kind is known, so that an entry of an unknown kind stays in the table too.
    entry.SetFieldBool("Got", true);
    int32_t type = ProjectileType::kNone;
    if (!typeText.IsString() || !MBulletClass::TypeOfKindName(typeText.ToString(), type)) return nullptr;
    std::unique_ptr<MBulletClass> built;
    if (type == ProjectileType::kRocket)
        built = std::make_unique<MRocketClass>(index, cString(""));
    else if (type == ProjectileType::kTorpedo)
        built = std::make_unique<MTorpedo>(index, cString(""));
    else if (type == ProjectileType::kArtillery)
        built = std::make_unique<MArtilleryBullet>(index, cString(""));
    else if (type == ProjectileType::kBomb)
        built = std::make_unique<MBomb>(index, cString(""));
    else if (type == ProjectileType::kDummyKamikazePlane)
        built = std::make_unique<MDummyKamikazePlane>(index, cString(""));
    else if (type == ProjectileType::kDummySubmarine)
        built = std::make_unique<MDummySubmarine>(index, cString(""));
    else if (type == ProjectileType::kDummyTarget)
        built = std::make_unique<MDummyTarget>(index, cString(""));
    else if (type == ProjectileType::kKamikaze)
        built = std::make_unique<MKamikazePlane>(index, cString(""));
    else if (type == ProjectileType::kDepthCharge)
        built = std::make_unique<MDepthCharge>(index, cString(""));
    else if (type == ProjectileType::kParatrooper)
        built = std::make_unique<MParatrooper>(index, cString(""));
    else if (type == ProjectileType::kWaterMine)
        built = std::make_unique<MWaterMine>(index, cString(""));
    else
        built = std::make_unique<MBulletClass>(index, cString(""), type);
    built->Load(entry);
    // The registry's reference is the one the class was made with.
    cRefPtr<MBulletClass>& slot = classes[index];
    slot.Attach(built.release());
    return slot.Get();
}

MBulletClass* MBulletClassRegistry::GetPrepared(int32_t index) {
    MBulletClass* bulletClass = Get(index);
    if (bulletClass && !bulletClass->Prepare()) return nullptr;
    return bulletClass;
}

MBulletClass* GetBulletClass(int32_t index) {
    return MBulletClassRegistry::GetOrCreate()->Get(index);
}

MBulletClass* GetPreparedBulletClass(int32_t index) {
    return MBulletClassRegistry::GetOrCreate()->GetPrepared(index);
}

void ClearBulletClasses() {
    if (MBulletClassRegistry* registry = MBulletClassRegistry::Instance()) registry->Clear();
}
