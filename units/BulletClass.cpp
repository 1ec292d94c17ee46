#include "units/BulletClass.h"

#include "script/GameScriptContext.h"
#include "core/DebugLog.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "script/ClassTableRelease.h"
#include "script/ScriptValue.h"
#include "units/BulletEntity.h"
#include "units/ClassRegistries.h"
#include "units/devices/BulletGenParam.h"
#include "units/naval/ShipGlobals.h"
#include "units/weapons/FlakBulletEntity.h"
#include "world/GameWorld.h"
#include "world/DecalManager.h"
#include "world/entity/WorldOperator.h"

#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

constexpr float kGravity = 9.81f;

constexpr const char* kTypeNames[ProjectileType::kCount] = {
    "NONE",      "BULLET",      "MACHINEGUN",  "AAMACHINEGUN",       "ARTILLERY",      "LIGHTARTILLERY", "MEDIUMARTILLERY",
    "HEAVYARTILLERY", "EXTRAPOLATED", "BOMB", "TORPEDO", "DEPTHCHARGE", "DUMMYTARGET", "DUMMYKAMIKAZEPLANE",
    "DUMMYSUBMARINE", "PARATROOPER", "FLAK",      "KAMIKAZE",    "ROCKET",         "WATERMINE"};

// The "Type" texts in the order they are tried, with the first type of their kind.
struct KindName {
    const char* text;
    int32_t type;
};
constexpr KindName kKinds[] = {{"Bullet", ProjectileType::kBullet},
                               {"Artillery", ProjectileType::kArtillery},
                               {"Kamikaze", ProjectileType::kKamikaze},
                               {"Bomb", ProjectileType::kBomb},
                               {"Torpedo", ProjectileType::kTorpedo},
                               {"DepthCharge", ProjectileType::kDepthCharge},
                               {"DummyTarget", ProjectileType::kDummyTarget},
                               {"DummyKamikazePlane", ProjectileType::kDummyKamikazePlane},
                               {"DummySubmarine", ProjectileType::kDummySubmarine},
                               {"Paratrooper", ProjectileType::kParatrooper},
                               {"Flak", ProjectileType::kFlak},
                               {"Rocket", ProjectileType::kRocket},
                               {"WaterMine", ProjectileType::kWaterMine}};

// Texts and booleans of the wrong Lua type read as their default.
void ReadText(const cScriptValue& entry, const char* key, cString& out) {
    const cScriptValue value = entry.Field(key);
    out = value.IsString() ? value.ToString() : "";
}

bool ReadBool(const cScriptValue& entry, const char* key) {
    const cScriptValue value = entry.Field(key);
    return value.IsBool() && value.ToBool();
}

float ReadFloatOr(const cScriptValue& entry, const char* key, float defaultValue) {
    const cScriptValue value = entry.Field(key);
    return value.IsNumber() ? value.ToFloat() : defaultValue;
}

} // namespace

int32_t GetProjectileTypeByName(const char* name) {
    if (!name) return ProjectileType::kNone;
    for (int32_t type = 0; type < ProjectileType::kCount; ++type)
        if (strcasecmp(name, kTypeNames[type]) == 0) return type;
    return ProjectileType::kNone;
}

const char* GetProjectileTypeName(int32_t type) {
    return type >= 0 && type < ProjectileType::kCount ? kTypeNames[type] : nullptr;
}

bool MBulletClass::TypeOfKindName(const char* text, int32_t& type) {
    if (!text) return false;
    for (const KindName& kindName : kKinds) {
        if (strcasecmp(text, kindName.text) == 0) {
            type = kindName.type;
            return true;
        }
    }
    return false;
}

MBulletClass::MBulletClass(int32_t tableIndex, const cString& name, int32_t type)
    : kind(type), tableIndex(tableIndex), initialType(type), name(name) {}

const char* MBulletClass::GetClassName() const {
    switch (initialType) {
    case ProjectileType::kArtillery:
        return "MArtilleryBullet";
    case ProjectileType::kKamikaze:
        return "MKamikazePlane";
    case ProjectileType::kFlak:
        return "MFlakBullet";
    case ProjectileType::kBomb:
        return "MBomb";
    case ProjectileType::kRocket:
        return "MRocket";
    case ProjectileType::kDepthCharge:
        return "MDepthCharge";
    case ProjectileType::kTorpedo:
        return "MTorpedo";
    case ProjectileType::kWaterMine:
        return "MWaterMine";
    case ProjectileType::kDummyTarget:
        return "MDummyTarget";
    case ProjectileType::kParatrooper:
        return "MParatrooper";
    case ProjectileType::kDummyKamikazePlane:
        return "MDummyKamikazePlane";
    case ProjectileType::kDummySubmarine:
        return "MDummySubmarine";
    default:
        return "MBullet";
    }
}

MBulletClass::~MBulletClass() {
    // Projectiles in flight hold a reference, so the last release comes after them; a class that
    // its sole owner destroys takes those still in the world with it, and none is left pointing
    // at it until its removal.
    if (!g_World || !g_World->worldObjects) return;
    for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld) {
        auto* projectile = dynamic_cast<MBullet*>(entity);
        if (!projectile || projectile->bulletClass != this) continue;
        projectile->ForgetBulletClass();
        if (!projectile->removalPending) projectile->Remove(KillReason::kNone);
    }
}

MAmmoModelClass* MBulletClass::GetAmmoModelClass() {
    return GetAmmoModelClassRegistry()->GetByDescriptor(this, "Bullets", tableIndex, name);
}

cEffectDef* MBulletClass::ReadEffect(const cScriptValue& entry, const char* key) {
    const cScriptValue value = entry.Field(key);
    if (!value.IsNumber()) return nullptr;
    const float id = value.ToFloat();
    // Ids are indices of the effect library; anything else names no effect.
    if (!(id >= 1.0f && id < 2147483520.0f)) return nullptr;
    cRefPtr<cEffectDef> effect;
    effect.Attach(GetEffectById(static_cast<int32_t>(id), false));
    if (!effect) return nullptr;
    cEffectDef* raw = effect.Get();
    heldEffects.push_back(std::move(effect));
    return raw;
}

void MBulletClass::Load(const cScriptValue& entry) {
    heldEffects.clear();
    ReadText(entry, "Name", name);
    ReadText(entry, "Comment", comment);
    ReadText(entry, "Mesh", mesh);
    impactEffects.water = ReadEffect(entry, "ExplWaterEfx");
    impactEffects.ground = ReadEffect(entry, "ExplGroundEfx");
    airEffect = ReadEffect(entry, "ExplAirEfx");
    impactEffects.armor = ReadEffect(entry, "ExplArmorEfx");
    impactEffects.lightArmor = ReadEffect(entry, "ExplLightArmorEfx");
    // The data builders read these lines (in their own language) to find classes missing an
    // impact effect; a missing effect only shows nothing.
    const char* shown = name.CStr() ? name.CStr() : "";
    if (!impactEffects.water) DebugPrintLine("A %s bulletclass-ban nincs beallitva az ExplWaterEfx!!!", shown);
    if (!impactEffects.ground) DebugPrintLine("A %s bulletclass-ban nincs beallitva az ExplGroundEfx!!!", shown);
    if (!impactEffects.armor && impactEffects.lightArmor)
        DebugPrintLine("A %s bulletclass-ban nincs beallitva az ExplArmorEfx!!!", shown);
    else if (impactEffects.armor && !impactEffects.lightArmor)
        DebugPrintLine("A %s bulletclass-ban nincs beallitva az ExplLightArmorEfx!!!", shown);
    else if (!impactEffects.armor && !impactEffects.lightArmor)
        DebugPrintLine("A %s bulletclass-ban nincs beallitva se a ExplArmorEfx, se a ExplLightArmorEfx!!!!", shown);
    // Either armour effect stands in for the other; the pair is settled before the under-water
    // effects fall back on it.
    if (!impactEffects.armor) impactEffects.armor = impactEffects.lightArmor;
    if (!impactEffects.lightArmor) impactEffects.lightArmor = impactEffects.armor;
    travelEffect = ReadEffect(entry, "TravelEfx");
    travelEffect2 = ReadEffect(entry, "TravelEfx2");
    waterTravelEffect = ReadEffect(entry, "WaterTravelEfx");
    impactEffects.underWaterArmor = ReadEffect(entry, "ExplUnderWaterArmorEfx");
    if (!impactEffects.underWaterArmor) impactEffects.underWaterArmor = impactEffects.armor;
    impactEffects.deepUnderWaterArmor = ReadEffect(entry, "ExplDeepUnderWaterArmorEfx");
    if (!impactEffects.deepUnderWaterArmor) impactEffects.deepUnderWaterArmor = impactEffects.underWaterArmor;
    explWaterHit = ReadBool(entry, "ExplWaterHit");
    noGravity = ReadBool(entry, "NoGravity");
    flyTime = ReadFloatOr(entry, "FlyTime", FLT_MAX);
    ReadText(entry, "SmallPayloadIcon", smallPayloadIcon);
    ReadText(entry, "BigPayloadIcon", bigPayloadIcon);
    damageMin = ReadFloatOr(entry, "DamageMin", 0.0f);
    damageMax = ReadFloatOr(entry, "DamageMax", damageMin);
    waterDamage = ReadFloatOr(entry, "WaterDamage", 0.0f);
    fireDamage = ReadFloatOr(entry, "FireDamage", 0.0f);
    fireChance = ReadFloatOr(entry, "FireChance", 0.0f) / 100.0f;
    mass = ReadFloatOr(entry, "Mass", 0.0f);
    v0 = ReadFloatOr(entry, "V0", 0.0f);
    range = ReadFloatOr(entry, "Range", 0.0f);
    minRange = ReadFloatOr(entry, "MinRange", 0.0f);
    const cScriptValue blast = entry.Field("Blast");
    hasBlast = blast.IsTable();
    if (hasBlast) {
        blastRange = ReadFloatOr(blast, "BlastRange", 0.0f);
        blastDamageMin = ReadFloatOr(blast, "BlastDamageMin", 0.0f);
        blastDamageMax = ReadFloatOr(blast, "BlastDamageMax", blastDamageMin);
    }
    const cScriptValue decals = entry.Field("Decals");
    if (decals.IsTable()) {
        ReadText(decals, "Landscape", landscapeDecal);
        ReadText(decals, "Other", otherDecal);
    }
    const cDecalManager* decalManager = cDecalManager::Instance();
    landscapeDecalClass = decalManager && decals.IsTable() ? decalManager->FindClass(landscapeDecal) : -1;
    otherDecalClass = decalManager && decals.IsTable() ? decalManager->FindClass(otherDecal) : -1;
    if (IsBombKind()) timeOutEffect = ReadEffect(entry, "TimeOutEfx");
}

bool MBulletClass::Prepare() {
    if (prepared) return !refused;
    prepared = true;
    const char* shown = name.CStr() ? name.CStr() : "";
    if (kind >= ProjectileType::kArtillery && kind <= ProjectileType::kHeavyArtillery) {
        // The shell flies at the speed whose 45-degree range is Range; its clock runs at the ratio.
        // Without a range there is no such speed and the ratio would divide by zero.
        if (!(range > 0.0f) || !std::isfinite(range) || !std::isfinite(v0)) {
            DebugPrintLine("Projectile class %s refused: a shell needs a positive Range", shown);
            refused = true;
            return false;
        }
        maxRange = range;
        const float speed = std::sqrt(range * kGravity);
        speedFactor = v0 / speed;
        v0 = speed;
    } else if (kind == ProjectileType::kBullet || kind == ProjectileType::kMachineGun ||
               kind == ProjectileType::kAAMachineGun || kind == ProjectileType::kFlak) {
        // A range without a muzzle speed would make the flight time infinite.
        if (range > 0.0f && !(v0 > 0.0f)) {
            DebugPrintLine("Projectile class %s refused: a Range needs a positive V0", shown);
            refused = true;
            return false;
        }
        if (range > 0.0f) flyTime = range / v0;
        maxRange = flyTime * v0;
    } else {
        maxRange = kind == ProjectileType::kDepthCharge ? 240.0f : 3000.0f;
    }
    if (kind == ProjectileType::kBullet)
        kind = std::strstr(name.CStr() ? name.CStr() : "", "AA") ? ProjectileType::kAAMachineGun
                                                                 : ProjectileType::kMachineGun;
    if (kind == ProjectileType::kArtillery) {
        if (damageMin < 75.0f && blastDamageMin < 75.0f)
            kind = ProjectileType::kLightArtillery;
        else if (damageMin < 150.0f && blastDamageMin < 150.0f)
            kind = ProjectileType::kMediumArtillery;
        else
            kind = ProjectileType::kHeavyArtillery;
    }
    return true;
}

MBulletBase* MBulletClass::CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                           const cVector3& direction, bool tracer, bool nearPlayer,
                                           const MBulletGenParam* genParam) {
    // The kamikaze charge is the plane itself; the bomb-type kinds make bodies of their own.
    if (kind == ProjectileType::kKamikaze || IsBombKind()) return nullptr;
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
    // Flak shells carry a proximity fuse set by their gun's flak parameter.
    if (kind == ProjectileType::kFlak)
        return &MFlakBulletEntity::Create(*this, world, water, party, position, direction, tracer, nearPlayer,
                                          dynamic_cast<const MFlakGenParam*>(genParam))
                    ->part;
    MBulletEntity* bullet = MBulletEntity::Create(*this, world, water, party, position, direction, tracer, nearPlayer);
    return &bullet->part;
}

bool MBulletClass::IsBombKind() const {
    switch (kind) {
    case ProjectileType::kBomb:
    case ProjectileType::kTorpedo:
    case ProjectileType::kDepthCharge:
    case ProjectileType::kDummyTarget:
    case ProjectileType::kDummyKamikazePlane:
    case ProjectileType::kDummySubmarine:
    case ProjectileType::kParatrooper:
    case ProjectileType::kRocket:
    case ProjectileType::kWaterMine:
        return true;
    default:
        return false;
    }
}

bool MBulletClass::IsKindOf(int32_t code) const {
    if (code == 41) return true;
    if (code == 42) return IsBombKind();
    switch (kind) {
    case ProjectileType::kRocket:
        return code == 51;
    case ProjectileType::kDepthCharge:
        return code == 44;
    case ProjectileType::kTorpedo:
        return code == 43;
    case ProjectileType::kWaterMine:
        return code == 52;
    case ProjectileType::kDummyTarget:
        return code == 46;
    case ProjectileType::kParatrooper:
        return code == 49;
    case ProjectileType::kDummyKamikazePlane:
        return code == 23 || code == 45 || code == 47;
    case ProjectileType::kDummySubmarine:
        return code == 8 || code == 48;
    default:
        return false;
    }
}

void ReleaseUnusedBulletClasses() {
    ReleaseUnbuiltEntries(GetGameScriptContext(), "Bullets");
}

int32_t MBulletClass::AccuracyClassOfKind(int32_t kind) {
    if ((kind >= 1 && kind <= 3) || kind == 16) return 1;
    if (kind >= 4 && kind <= 7) return 3;
    if (kind == 10) return 7;
    if (kind == 11 || kind == 19) return 8;
    return 0;
}

float MBulletClass::HitChance(float distance, float targetSize) const {
    // At the range itself the projectile no longer reaches.
    if (distance >= maxRange) return 0.0f;
    const int32_t accuracyClass = AccuracyClassOfKind(kind);
    const MShipGlobals* globals = GetShipGlobals();
    if (accuracyClass == 0 || !globals || maxRange <= 0.0f) return 1.0f;
    return globals->GetHitAccuracy(accuracyClass, targetSize, distance / maxRange);
}
