#include "units/classes/ShipClass.h"

#include "ai/map/AiMap.h"
#include "units/naval/CargoShip.h"
#include "units/naval/LandingShip.h"
#include "units/naval/Mothership.h"
#include "units/naval/Submarine.h"

#include "core/DebugLog.h"
#include "core/math/Vector3.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptValue.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/CruiserClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/weapons/TorpedoBoatEntity.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

constexpr int32_t kMaxCamoIndex = 255;

EffectRef EffectOf(int32_t id, bool force = false) {
    EffectRef effect;
    if (id > 0) effect.Attach(GetEffectById(id, force));
    return effect;
}

// An effect id key, looked up only when it holds an integer.
EffectRef EffectKey(const cScriptValue& entry, const char* key, bool definedOnly = false) {
    const cScriptValue value = entry.Field(key);
    if (!value.IsInteger()) return {};
    const int32_t id = value.ToInt();
    EffectRef effect = EffectOf(id, !definedOnly);
    if (!definedOnly && !effect && id > 0) DebugPrintf("VehicleClass: %s %d names no effect", key, id);
    return effect;
}

std::vector<cVector3> SortedByZ(std::vector<cVector3> points) {
    std::stable_sort(points.begin(), points.end(), [](const cVector3& a, const cVector3& b) { return a.z < b.z; });
    return points;
}

cVector3 CrossOf(const cVector3& a, const cVector3& b) {
    cVector3 r;
    cVector3::Cross(r, a, b);
    return r;
}

// A frame with the translation p0, the up row `up` and the forward row `forward`, first row
// (1, 0, 0), re-orthonormalised keeping the forward row's direction.
cMatrix4 FrameFrom(const cVector3& p0, const cVector3& up, const cVector3& forward) {
    cMatrix4 m;
    m.SetAxis(1, up);
    m.SetAxis(2, forward);
    m.SetTranslation(p0);
    MatrixOrthonormalizeForward(m);
    return m;
}

} // namespace

float ProfileHeightAt(const std::vector<cVector3>& sorted, float z) {
    if (sorted.empty()) return 0.0f;
    if (sorted.front().z > z) return sorted.front().y;
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const cVector3& a = sorted[i];
        const cVector3& b = sorted[i + 1];
        if (z < b.z) {
            if (b.z == a.z) continue;
            const float t = (z - a.z) / (b.z - a.z);
            return (1.0f - t) * a.y + t * b.y;
        }
    }
    return sorted.back().y;
}

MShipClass::MShipClass(VehicleKind kind) : MVehicleClass(kind) {}

MShipClass::~MShipClass() {
    ReleaseRef(landingShipClass);
}

void MShipClass::Refuse(const char* reason) {
    if (usable) DebugPrintf("VehicleClass %d (%s): refused: %s", ClassIndex(), name.CStr(), reason);
    usable = false;
}

void MShipClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    maxRotAngle = entry.Field("MaxRotAngle").ToFloatOr(0.0f);
    maxRotAngleChangeRatio = entry.Field("MaxRotAngleChangeRatio").ToFloatOr(0.0f);
    maxSpeed = entry.Field("MaxSpeed").ToFloatOr(0.0f);
    maxAccel = entry.Field("MaxAccel").ToFloatOr(0.0f);
    retardation = entry.Field("Retardation").ToFloatOr(0.0f);
    collisionMaxSpeedDamage = entry.Field("CollisionMaxSpeedDamage").ToFloatOr(0.0f);
    kamikazeDamage = entry.Field("KamikazeDamage").ToFloatOr(0.0f);
    kamikazeBlastDamage = entry.Field("KamikazeBlastDamage").ToFloatOr(0.0f);
    kamikazeBlastRange = entry.Field("KamikazeBlastRange").ToFloatOr(0.0f);
    rotorSpdTurnDiff = entry.Field("RotorSpdTurnDiff").ToFloatOr(0.0f);
    rotorSpd = entry.Field("RotorSpd").ToFloatOr(15.0f);
    deathEffect = EffectKey(entry, "DeathEfx");
    explosionEffect = EffectKey(entry, "ExplosionEfx");
    underwaterArmour = entry.Field("UnderwaterArmour").ToFloatOr(0.0f);
    damageThreshold = entry.Field("DamageThreshold").ToFloatOr(100.0f);

    captainCameraHeight = entry.Field("CaptainCameraHeight").ToFloatOr(10.0f);
    cameraDistanceFront = entry.Field("CameraDistanceFront").ToFloatOr(length);
    cameraDistanceSide = entry.Field("CameraDistanceSide").ToFloatOr(cameraDistanceFront);
    cameraDistanceVertical = entry.Field("CameraDistanceVertical").ToFloatOr(cameraDistanceFront);
    cameraMinHeight = entry.Field("CameraMinHeight").ToFloatOr(captainCameraHeight);

    damageToDeath = entry.Field("DamageToDeath").ToFloatOr(-1.0f);
    timeToDeath = entry.Field("TimeToDeath").ToFloatOr(-1.0f);
    pumpTimeToEmpty = entry.Field("PumpTimeToEmpty").ToFloatOr(-1.0f);
    waterForceMultiplier = entry.Field("WaterForceMultiplier").ToFloatOr(1.0f);

    ReadEffects(entry);
    ReadLists(entry);
    ReadDeckTraffic(entry);

    const cScriptValue hull = entry.Field("Hull");
    if (hull.IsTable()) {
        waterLineRatio = hull.Field("WaterLineRatio").ToFloatOr(0.0f);
        hullSegments = hull.Field("Segments").ToIntOr(0);
    }

    ReadCamos(entry);
    ReadLandingShips(entry);

    const MShipGlobals* tuning = GetShipGlobals();
    const cScriptValue fire = entry.Field("Fire");
    fireDamagePerFireTick = fire.IsTable()
                                ? fire.Field("FireDamagePerFireTick").ToFloatOr(tuning->fireDamagePerFireTick)
                                : tuning->fireDamagePerFireTick;
    maxTorpedoStock = entry.Field("MaxTorpedoStock").ToIntOr(0);

    const cScriptValue removal = entry.Field("DamagedGFXRemove");
    if (!removal.IsNil() && removal.IsValid()) {
        cScriptValue key, value;
        const cScriptValue slots = removal.Field("Slots");
        for (bool more = slots.First(key, value); more; more = slots.Next(key, value))
            damagedSlots.push_back(value.ToIntOr(0));
        const cScriptValue funnels = removal.Field("Funnels");
        for (bool more = funnels.First(key, value); more; more = funnels.Next(key, value))
            damagedFunnels.push_back(value.ToIntOr(0) - 1);
        const cScriptValue flags = removal.Field("Flags");
        for (bool more = flags.First(key, value); more; more = flags.Next(key, value))
            damagedFlags.push_back(value.ToIntOr(0) - 1);
    }
    cScriptValue key, value;
    const cScriptValue inner = entry.Field("InnerExplosionEfx");
    for (bool more = inner.First(key, value); more; more = inner.Next(key, value)) {
        innerExplosionIds.push_back(value.ToIntOr(0));
        innerExplosionEffects.push_back(EffectOf(value.ToIntOr(0)));
    }
    const cScriptValue structural = entry.Field("StructuralDamageEfx");
    for (bool more = structural.First(key, value); more; more = structural.Next(key, value))
        structuralDamageEffects.push_back(EffectOf(value.ToIntOr(0)));

    hackShipRotationAdd = entry.Field("HackShipRotationAdd").ToFloatOr(tuning->hackRotationAdd);
    hackShipHeightAdd = entry.Field("HackShipHeightAdd").ToFloatOr(tuning->hackHeightAdd);
    capturePower = static_cast<float>(entry.Field("CapturePower").ToIntOr(10));
}

void MShipClass::ReadEffects(const cScriptValue& entry) {
    bowParticle = EffectKey(entry, "BowParticle");
    bowWave = EffectKey(entry, "BowWave");
    waveStern = EffectKey(entry, "WaveStern");
    rotorParticle = EffectKey(entry, "RotorParticle", true);

    damageSmokeEffects.clear();
    damageSmokeMaxNumber = 0;
    const cScriptValue smoke = entry.Field("DamageSmoke");
    if (smoke.IsTable()) {
        damageSmokeMaxNumber = smoke.Field("MaxNumber").ToIntOr(0);
        const cScriptValue ids = smoke.Field("Effect");
        for (int32_t i = 1; ids.Index(i).IsInteger(); ++i) {
            EffectRef effect = EffectOf(ids.Index(i).ToInt());
            if (!effect)
                damageSmokeMaxNumber = 0;
            else
                damageSmokeEffects.push_back(effect);
        }
    }
}

void MShipClass::ReadLists(const cScriptValue& entry) {
    const cScriptValue states = entry.Field("HoD");
    if (states.IsTable()) {
        for (int32_t i = 0; i < kDamageStates; ++i) {
            const cScriptValue state = states.Index(i);
            if (!state.IsTable()) continue;
            ShipDamageState& target = damageStates[static_cast<size_t>(i)];
            const std::pair<const char*, std::vector<int32_t>*> lists[] = {
                {"Flag", &target.flag}, {"Smoke", &target.smoke}, {"Idle", &target.idle}};
            for (const auto& [listName, list] : lists) {
                const cScriptValue table = state.Field(listName);
                if (!table.IsTable()) continue;
                cScriptValue key, value;
                for (bool more = table.First(key, value); more; more = table.Next(key, value))
                    list->push_back(value.ToIntOr(0));
            }
        }
    }
    const cScriptValue types = entry.Field("ExplosionTypes");
    if (types.IsTable()) {
        for (int32_t i = 1; i <= 23; ++i) {
            const cScriptValue type = types.Index(i);
            if (type.IsInteger()) explosionTypes.push_back(type.ToInt());
        }
    }
    smokeEffect = EffectOf(entry.Field("Smoke").ToIntOr(0));
    washEffect = EffectOf(61);
    bubbleEffect = EffectOf(74);
}

void MShipClass::ReadDeckTraffic(const cScriptValue& entry) {
    deckTraffic.clear();
    idleCrew.clear();
    const cScriptValue traffic = entry.Field("Traffic");
    if (traffic.IsTable())
        for (int32_t i = 1;; ++i) {
            const cScriptValue record = traffic.Index(i);
            if (!record.IsTable()) break;
            DeckTraffic& added = deckTraffic.emplace_back();
            added.params.ReadScript(record);
            const cScriptValue pathId = record.Field("pathID");
            added.pathIndex = (pathId.IsInteger() ? pathId.ToInt() : 1) - 1;
        }
    const cScriptValue idle = entry.Field("Idle");
    if (idle.IsTable())
        for (int32_t i = 1;; ++i) {
            const cScriptValue position = idle.Index(i);
            if (!position.IsTable()) break;
            idleCrew.emplace_back().ReadScript(position);
        }
}

void MShipClass::ReadCamos(const cScriptValue& entry) {
    const cScriptValue table = entry.Field("Camos");
    if (!table.IsTable()) return;
    cScriptValue key, value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        int32_t k = 0;
        if (!key.GetWholeNumber(k) || k < 0 || k > kMaxCamoIndex) {
            DebugPrintf("VehicleClass %d: Camos: skipped the entry %s: camouflage indices run from 0 to %d",
                        ClassIndex(), key.ToDisplayText().CStr(), kMaxCamoIndex);
            continue;
        }
        camos.resize(static_cast<size_t>(k) + 1);
        auto camo = std::make_unique<ShipCamo>();
        const cScriptValue remaps = value.Field("TextureRemaps");
        for (int32_t i = 1; remaps.Index(i).IsTable(); ++i) {
            const cScriptValue pair = remaps.Index(i);
            cString from, to;
            pair.Index(1).ToStringOr(from, "");
            pair.Index(2).ToStringOr(to, "");
            camo->textureRemaps.emplace_back(from, to);
        }
        const cScriptValue gun = value.Field("GunColor");
        if (!gun.IsNil() && gun.IsValid()) {
            camo->hasGunColor = true;
            for (int32_t c = 0; c < 4; ++c)
                camo->gunColor[static_cast<size_t>(c)] = gun.Index(c + 1).ToFloatOr(0.0f);
        }
        camos[static_cast<size_t>(k)] = std::move(camo);
    }
}

void MShipClass::ReadLandingShips(const cScriptValue& entry) {
    const cScriptValue classId = entry.Field("LSClassId");
    if (!classId.IsNil() && classId.IsValid()) {
        lsClassId = classId.ToIntOr(0);
        const cScriptValue points = entry.Field("LSPoints");
        for (int32_t i = 0; i < 8; ++i) {
            const cScriptValue p = points.Index(i + 1);
            lsPoints[static_cast<size_t>(i)] =
                cVector3{p.Index(1).ToFloatOr(0.0f), p.Index(2).ToFloatOr(0.0f), p.Index(3).ToFloatOr(0.0f)};
        }
        const float reload = entry.Field("LSReload").ToFloatOr(0.0f);
        if (reload > 0.0f && std::isfinite(reload))
            lsReloadRate = 1.0f / reload;
        else
            Refuse("LSReload must be a positive time");
    }
    ReleaseRef(landingShipClass);
    landingShipClass = nullptr;
    const int32_t landing = entry.Field("LandingShip").ToIntOr(0);
    if (landing != 0) {
        MVehicleClass* other = GetVehicleClass(landing, true);
        if (other && other->IsKindOf(12)) {
            other->AddRef();
            landingShipClass = other;
        }
    }
    landingShipAmount = entry.Field("LandingShipAmount").ToIntOr(0);
    landingShipCoolDown = entry.Field("LandingShipCoolDown").ToIntOr(60);
}

bool MShipClass::Validate() {
    if (maxRotAngleChangeRatio <= 0.0f || maxRotAngle <= 0.0f) {
        Refuse("MaxRotAngle and MaxRotAngleChangeRatio must be above 0");
        return false;
    }
    turnTime = maxRotAngle / maxRotAngleChangeRatio * 0.5f;
    turnDistance = maxSpeed / maxRotAngle;
    return usable && MVehicleClass::Validate();
}

float MShipClass::GetTurnMultiplier(float x) const {
    const auto& nav = GetShipGlobals()->navigator;
    const FloatPair& lo = x <= nav.turnMultiplierMedSpeed[0] ? nav.turnMultiplierMinSpeed : nav.turnMultiplierMedSpeed;
    const FloatPair& hi = x <= nav.turnMultiplierMedSpeed[0] ? nav.turnMultiplierMedSpeed : nav.turnMultiplierMaxSpeed;
    if (lo[0] == hi[0]) return lo[1];
    const float t = (x - lo[0]) / (hi[0] - lo[0]);
    const float value = lo[1] + (hi[1] - lo[1]) * t;
    return std::clamp(value, std::min(lo[1], hi[1]), std::max(lo[1], hi[1]));
}

float MShipClass::GetTurnRate(float rudder, float speed, float factor) const {
    if (maxSpeed == 0.0f) return 0.0f;
    const float s = speed / maxSpeed;
    const float multiplier = GetTurnMultiplier(std::fabs(s));
    if (multiplier == 0.0f) return 0.0f;
    return maxRotAngle / multiplier * s * rudder * factor;
}

float MShipClass::GetTurnRadius() const {
    if (IsKindOf(14)) return turnDistance;
    return turnDistance * GetShipGlobals()->navigator.turnMultiplierMaxSpeed[1];
}

float MShipClass::GetTurnRadiusAt(float x) const {
    return turnDistance * GetTurnMultiplier(x);
}

bool MShipClass::IsSmallCraft() const {
    if (IsKindOf(14)) return true;
    if (const auto* landing = dynamic_cast<const MLandingShipClass*>(this)) return !landing->bigLandingShip;
    return false;
}

void MShipClass::BuildBuoyancyPoints(std::vector<cVector3> deck, std::vector<cVector3> keel, float ratio) {
    deck = SortedByZ(std::move(deck));
    keel = SortedByZ(std::move(keel));
    const int32_t n = hullSegments;
    for (int32_t i = 0; i < n; ++i) {
        const float z = n < 2 ? 0.0f : static_cast<float>(i) * length / static_cast<float>(n - 1) - length / 2.0f;
        ShipBuoyancyPoint p;
        p.deck = ProfileHeightAt(deck, z);
        p.keel = ProfileHeightAt(keel, z);
        p.waterline = p.keel * ratio + p.deck * (1.0f - ratio);
        p.depth = p.deck - p.keel;
        p.draught = p.waterline - p.keel;
        p.weight = p.draught > 0.0f ? mass * 10.0f * 0.5f / p.draught / static_cast<float>(n) : 0.0f;
        p.x = width / 2.0f;
        p.y = p.deck;
        p.z = z;
        buoyancyPoints.push_back(p);
        p.x = -width / 2.0f;
        buoyancyPoints.push_back(p);
    }
}

void MShipClass::CollectModelObjects() {
    const cSceneGeometryResource* model = Model();
    if (!model) return;
    for (const cSceneResource* object : model->Objects())
        if (object) modelObjects.push_back(object);
}

void MShipClass::InitModelPoints() {
    MVehicleClass::InitModelPoints();
    CollectModelObjects();
    const cSceneGeometryResource* model = Model();
    if (!model) {
        Refuse("the class has no model to float on");
        return;
    }
    auto points = [&](const char* objectName, int32_t number) -> const std::vector<cVector3>* {
        const MAux* aux = model->GetAux(cString(objectName), number);
        return aux ? &aux->points : nullptr;
    };

    const std::vector<cVector3>* deck = points("deckline", 0);
    const std::vector<cVector3>* keel = points("bottomline", 0);
    if (!deck || deck->empty() || !keel || keel->empty()) {
        Refuse("the model's \"deckline\" or \"bottomline\" has no points");
    } else if (hullSegments <= 0) {
        Refuse("Hull.Segments must be above 0");
    } else {
        BuildBuoyancyPoints(*deck, *keel, waterLineRatio);
        for (const ShipBuoyancyPoint& p : buoyancyPoints)
            if (!(p.draught > 0.0f)) {
                Refuse("the draught must be above 0 along the whole hull");
                buoyancyPoints.clear();
                break;
            }
    }

    if (const std::vector<cVector3>* debark = points("debarkation", 0)) {
        debarkationPoints = *debark;
    } else {
        const float w = width / 2.0f, h = height / 2.0f, l = length / 2.0f;
        debarkationPoints = {{-w, -h, -l}, {w, -h, -l}, {-w, h, -l}, {w, h, -l}, {-w, -h, l}, {w, -h, l},
                             {-w, h, l},   {w, h, l},   {-w, -h, 0}, {w, -h, 0}, {-w, h, 0},  {w, h, 0}};
    }

    for (int32_t i = 0; i < 2; ++i) {
        bowWaveFrames[static_cast<size_t>(i)] = cMatrix4();
        const std::vector<cVector3>* bow = points("orrhullam", i + 1);
        if (!bow) continue;
        if (bow->size() < 3) {
            Refuse("an \"orrhullam\" object has fewer than three points");
            continue;
        }
        const cVector3& p0 = (*bow)[0];
        const cVector3 e = (*bow)[2] - p0;
        bowWaveOrigins[static_cast<size_t>(i)] = p0;
        bowWaveEdges[static_cast<size_t>(i)] = e;
        bowWaveFrames[static_cast<size_t>(i)] = FrameFrom(p0, e, CrossOf(e, (*bow)[1] - p0));
    }

    const std::vector<cVector3>* wave = points("wave", 0);
    if (!wave || wave->size() < 2)
        Refuse("the model has no \"wave\" object of two points");
    else
        wavePoints = {(*wave)[0], (*wave)[1]};
    const std::vector<cVector3>* center = points("shipcenter", 0);
    shipCenter = center && !center->empty() ? (*center)[0] : cVector3();
    const std::vector<cVector3>* stern = points("wave_stern", 0);
    if (stern && stern->size() >= 2) sternWavePoints = {(*stern)[0], (*stern)[1]};

    for (int32_t n = 1;; ++n) {
        const std::vector<cVector3>* funnel = points("kemeny", n);
        if (!funnel || funnel->empty()) break;
        funnelPoints.push_back({(*funnel)[0], n});
    }
    for (int32_t n = 1;; ++n) {
        const std::vector<cVector3>* wash = points("farviz", n);
        if (!wash || wash->empty()) break;
        if (static_cast<int32_t>(washPoints.size()) < kMaxWashPoints) washPoints.push_back((*wash)[0]);
    }
    for (int32_t n = 1;; ++n) {
        const std::vector<cVector3>* explosion = points("explosion", n);
        if (!explosion || explosion->empty()) break;
        explosionPoints.push_back((*explosion)[0]);
    }
    for (int32_t n = 1;; ++n) {
        const std::vector<cVector3>* path = points("path", n);
        if (!path || path->size() < 2) break;
        deckPaths.push_back(*path);
    }
    for (int32_t n = 1;; ++n) {
        const std::vector<cVector3>* idle = points("idle", n);
        if (!idle || idle->size() < 3) break;
        const cVector3& p0 = (*idle)[0];
        const cVector3 e = (*idle)[2] - p0;
        deckIdleFrames.push_back(FrameFrom(p0, CrossOf(e, (*idle)[1] - p0), e));
    }
}

MShip* MShipClass::MakeShip(int32_t wantedId) {
    return new MShip(GetTypeId(), true, wantedId);
}

SEntity* MShipClass::CreateUnit() {
    // A hull without buoyancy points could not float.
    if (!usable || buoyancyPoints.empty()) {
        DebugPrintf("VehicleClass %d (%s): no hull points to float on; no unit made", ClassIndex(), name.CStr());
        return nullptr;
    }
    MShip* ship = MakeShip(0);
    ship->SetVehicleClass(this);
    return ship;
}

std::unique_ptr<SEntity> MShipClass::CreateInstance(uint16_t netId) {
    if (!usable) return nullptr;
    std::unique_ptr<MShip> ship(MakeShip(static_cast<int32_t>(netId)));
    ship->SetVehicleClass(this);
    return ship;
}

ZoneGroup* MShipClass::GetAiMapLayer(int32_t i) const {
    const int32_t index = std::clamp(i, 0, 4);
    const int32_t depth = index == 0 ? avoidZoneGeneral : avoidZoneLevels[static_cast<size_t>(index - 1)];
    return GetAiMap()->FindGroup(depth);
}

void MShipClass::TakeAvoidZoneRow(int32_t row) {
    const auto& block = GetShipGlobals()->GetAvoidZoneDepths();
    avoidZoneGeneral = block[static_cast<size_t>(row)];
    avoidZoneLevels.fill(block[static_cast<size_t>(row) + 1]);
}

void MDestroyer::LoadClass(const cScriptValue& entry) {
    MShipClass::LoadClass(entry);
    TakeAvoidZoneRow(MShipGlobals::kRowDestroyer);
}

MShip* MDestroyer::MakeShip(int32_t wantedId) {
    return new MDestroyerShip(true, wantedId);
}

void MCargo::LoadClass(const cScriptValue& entry) {
    MShipClass::LoadClass(entry);
    const cScriptValue subType = entry.Field("SubType");
    const char* text = subType.IsString() ? subType.ToString() : nullptr;
    junk = text && strcasecmp(text, "Junk") == 0;
    troopTransport = text && strcasecmp(text, "TroopTransport") == 0;
    TakeAvoidZoneRow(MShipGlobals::kRowCargoShip);
}

MShip* MCargo::MakeShip(int32_t wantedId) {
    return new MCargoShip(true, wantedId);
}

void MBattleship::LoadClass(const cScriptValue& entry) {
    MShipClass::LoadClass(entry);
    battlecruiser = entry.Field("Battlecruiser").ToBoolOr(false);
    TakeAvoidZoneRow(MShipGlobals::kRowBattleShip);
}

void MTorpedoBoat::LoadClass(const cScriptValue& entry) {
    MShipClass::LoadClass(entry);
    turboTime = entry.Field("TurboTime").ToFloatOr(kDefaultTurboTime);
    turboStrength = entry.Field("TurboStrength").ToFloatOr(kDefaultTurboStrength);
    turboRechargeTime = entry.Field("TurboRechargingTime").ToFloatOr(kDefaultTurboRechargeTime);
    TakeAvoidZoneRow(MShipGlobals::kRowTBoat);
}

MShip* MTorpedoBoat::MakeShip(int32_t wantedId) {
    return new MTorpedoBoatEntity(true, wantedId);
}

void MSubmarineClass::LoadClass(const cScriptValue& entry) {
    MShipClass::LoadClass(entry);
    const auto& block = GetShipGlobals()->GetAvoidZoneDepths();
    avoidZoneGeneral = block[MShipGlobals::kRowSubmarine];
    for (size_t i = 0; i < 4; ++i)
        avoidZoneLevels[i] = block[MShipGlobals::kRowSubmarine + 1 + i];
    periscopeWave = entry.Field("PeriscopeWave").ToIntOr(-1);
    periscopeDepth = entry.Field("PeriscopeDepth").ToFloatOr(-1.0f);
    if (periscopeDepth < 0.0f) periscopeDepth = entry.Field("SwimDepth1").ToFloatOr(-1.0f);
    swimDepth2 = entry.Field("SwimDepth2").ToFloatOr(-1.0f);
    swimDepth3 = entry.Field("SwimDepth3").ToFloatOr(-1.0f);
    periscopeMoveRange = entry.Field("PeriscopeMoveRange").ToFloatOr(10.0f);
    upDownStopTime = entry.Field("UpDownStopTime").ToFloatOr(5.0f);
    upSpeed = entry.Field("UpSpeed").ToFloatOr(1.2f);
    downSpeed = entry.Field("DownSpeed").ToFloatOr(1.2f);
    upDownAccel = entry.Field("UpDownAccel").ToFloatOr(0.25f);
    upDownRotation = entry.Field("UpDownRotation").ToFloatOr(0.034906585f);
    airRunOutTime = entry.Field("AirRunOutTime").ToFloatOr(120.0f);
    airReloadTime = entry.Field("AirReloadTime").ToFloatOr(5.0f);
}

MShip* MSubmarineClass::MakeShip(int32_t wantedId) {
    return new MSubmarine(true, wantedId);
}

void MMothershipClass::LoadClass(const cScriptValue& entry) {
    MShipClass::LoadClass(entry);
    TakeAvoidZoneRow(MShipGlobals::kRowMotherShip);
    runwayWidth = entry.Field("RunwayWidth").ToFloatOr(0.0f);
    runwayLength = entry.Field("RunwayLength").ToFloatOr(0.0f);
    carrierEscort = entry.Field("CarrierEscort").ToBoolOr(false);
    maxLandingPlanesOnBoard = entry.Field("MaxLandingPlanesOnBoard").ToIntOr(4);
    deckCamera = cMatrix4{};
    const cScriptValue camera = entry.Field("DeckCamera");
    if (camera.IsTable()) {
        cMatrix4 pitch;
        cMatrix4 turn;
        MatrixRotationX(pitch, -camera.Field("VertAngle").ToFloatOr(0.0f));
        MatrixRotationY(turn, -camera.Field("HorzAngle").ToFloatOr(0.0f));
        pitch.Multiply(turn, deckCamera);
        deckCamera.SetTranslation(camera.Field("Position").GetVector3Or(cVector3{}));
    }
}

void MMothershipClass::InitModelPoints() {
    MShipClass::InitModelPoints();
    const cSceneGeometryResource* model = Model();
    auto first = [&](const char* name) -> const cVector3* {
        const MAux* aux = model ? model->GetAux(cString(name), 0) : nullptr;
        return aux && !aux->points.empty() ? &aux->points.front() : nullptr;
    };
    if (const cVector3* centre = first("runwaycenter")) runwayCenter = *centre;
    if (const cVector3* exit = first("liftexitpoint")) liftExitPoint = *exit;
    // Planes leave the elevator on the deck, whatever height the point was modelled at.
    liftExitPoint.y = runwayCenter.y;
}

MShip* MMothershipClass::MakeShip(int32_t wantedId) {
    return new MMothership(true, wantedId);
}

void MLandingShipClass::LoadClass(const cScriptValue& entry) {
    MShipClass::LoadClass(entry);
    bigLandingShip = entry.Field("BigLandingShip").ToBoolOr(false);
    landedDamage = entry.Field("LandedDamage").ToIntOr(0);
    landedCapturePower = entry.Field("LandedCapturePower").ToIntOr(0);
    landingTroopType = entry.Field("LandingTroopType").ToIntOr(1);
    rocketer = entry.Field("Rocketer").ToBoolOr(false);
    TakeAvoidZoneRow(bigLandingShip ? MShipGlobals::kRowLargeLandingShip : MShipGlobals::kRowSmallLandingShip);
    const cScriptValue subType = entry.Field("SubType");
    const char* text = subType.IsString() ? subType.ToString() : nullptr;
    isLcvp = text && std::strcmp(text, "LCVP") == 0;
    isLsm = text && std::strcmp(text, "LSM") == 0;
    isOtherSubType = !isLcvp && !isLsm;
}

MShip* MLandingShipClass::MakeShip(int32_t wantedId) {
    return new MLandingShip(true, wantedId);
}

MShipClass* CreateShipClassOfKind(VehicleKind kind) {
    switch (kind) {
    case VehicleKind::Destroyer:
        return new MDestroyer();
    case VehicleKind::Cruiser:
        return new MCruiserClass();
    case VehicleKind::Cargo:
        return new MCargo();
    case VehicleKind::BattleShip:
        return new MBattleship();
    case VehicleKind::TorpedoBoat:
        return new MTorpedoBoat();
    case VehicleKind::Submarine:
        return new MSubmarineClass();
    case VehicleKind::MotherShip:
        return new MMothershipClass();
    case VehicleKind::LandingShip:
        return new MLandingShipClass();
    default:
        return new MShipClass(kind);
    }
}
