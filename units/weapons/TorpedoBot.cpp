#include "units/weapons/TorpedoBot.h"

#include "ai/map/AiMap.h"
#include "ai/map/PlanarGeometry.h"
#include "ai/map/ZoneGroup.h"
#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/BulletGenParam.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/TurningGun.h"
#include "units/naval/Submarine.h"
#include "units/weapons/LeadPrediction.h"
#include "units/weapons/TorpedoClass.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

namespace {

// The torpedo accuracy group of the ship tuning's accuracy tables.
constexpr int32_t kTorpedoAccuracyGroup = 7;

float Horizontal(const cVector3& a, const cVector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

const TorpedoBotParams& MTorpedoBot::Params() const {
    static const TorpedoBotParams none{};
    const auto* cls = dynamic_cast<const MTorpedoBotClass*>(botClass);
    return cls ? cls->Params(level) : none;
}

float MTorpedoBot::GetAccuracy() const {
    return Params().fireTargetAccuracy;
}

float MTorpedoBot::GetBulletThrowMul() const {
    return Params().bulletThrowMul;
}

void MTorpedoBot::AttachToGun(MGun* host) {
    AttachToHost(host);
    gun = host;
    thinkTimeLeft = 0.0f;
    // The launcher of a submarine waits for shallow water.
    MVehicle* owner = host ? host->Owner() : nullptr;
    submarineHost = owner && owner->IsType(EntityType::kSubmarine) ? owner : nullptr;
}

void MTorpedoBot::ClearTarget() {
    MBot::ClearTarget();
    if (gun && IsSeatComputerControlled(kGunSeat)) gun->SetContinuousFire(false);
    isFireTarget = false;
}

void MTorpedoBot::SetTargetEntity(SEntity* entity) {
    const bool changed = entity != GetTargetEntity();
    if (!entity)
        ClearTarget();
    else
        MBot::SetTargetEntity(entity);
    if (changed) UpdateFireDistance();
}

void MTorpedoBot::SetIsFireTarget(bool value) {
    if (value == isFireTarget) return;
    isFireTarget = value;
    UpdateFireDistance();
}

bool MTorpedoBot::CanTarget(SEntity* entity) {
    if (!entity || !entity->IsType(EntityType::kShip)) return false;
    const auto* ship = dynamic_cast<const MShip*>(entity);
    if (ship && ship->ShipClass() && ship->ShipClass()->IsFastSmallCraft()) return false;
    if (entity->deadMeat) return false;
    return gun && gun->CanFireAt(entity);
}

void MTorpedoBot::UpdateFireDistance() {
    float size = kDefaultSize;
    if (const auto* vehicle = dynamic_cast<const MVehicle*>(GetTargetEntity()))
        if (const MVehicleClass* cls = vehicle->VehicleClass()) size = cls->length;
    fireDistance = GetFireDistance(size, isFireTarget);
}

float MTorpedoBot::GetFireDistance(float size, bool fireTarget) const {
    const TorpedoBotParams& params = Params();
    const float accuracy = fireTarget ? params.fireTargetAccuracy : params.anyTargetAccuracy;
    const MDeviceClass* deviceClass = gun ? gun->DeviceClass() : nullptr;
    const float maxRange = deviceClass ? deviceClass->GetDefaultBulletMaxRange() : 0.0f;
    const MShipGlobals* globals = GetShipGlobals();
    return globals ? globals->GetAccuracyRange(kTorpedoAccuracyGroup, size, maxRange, accuracy) : maxRange;
}

bool MTorpedoBot::SolveInterceptTime(const cVector3& G, const cVector3& T, float s, const cVector3& v, float& t) {
    const cVector3 D = G - T;
    const float a = v.x * v.x + v.y * v.y + v.z * v.z - s * s;
    const float b = v.x * D.x + v.y * D.y + v.z * D.z;
    const float c = D.x * D.x + D.y * D.y + D.z * D.z;
    if (std::fabs(a) < 0.0001f) {
        if (std::fabs(b) < 0.0001f) return false;
        t = std::max(c / b, 0.0f);
        return true;
    }
    const float disc = b * b - 4.0f * a * c;
    if (disc < 0.0f) return false;
    const float r = std::sqrt(disc);
    const float t1 = a > 0.0f ? (b + r) / (2.0f * a) : (b - r) / (2.0f * a);
    const float t2 = a > 0.0f ? (b - r) / (2.0f * a) : (b + r) / (2.0f * a);
    if (t1 < 0.0f) return false;
    t = t2 >= 0.0f ? t2 : t1;
    return true;
}

bool MTorpedoBot::SolveTorpedoIntercept(const cVector3& G, const cVector3& T, float s, const cVector3& v,
                                        cVector3& point) {
    float t = 0.0f;
    if (!SolveInterceptTime(G, T, s, v, t)) return false;
    point = {T.x + v.x * t, T.y + v.y * t, T.z + v.z * t};
    return true;
}

bool MTorpedoBot::ShipBlocksTrack(const cVector3& G, const cVector3& u, float s, const cVector3& S, const cVector3& f,
                                  const cVector3& velocity) {
    const cVector2 g{G.x, G.z};
    const cVector2 trackEnd{G.x + kTrackLength * u.x, G.z + kTrackLength * u.z};
    const cVector2 bow{S.x + kTrackLength * f.x, S.z + kTrackLength * f.z};
    const cVector2 stern{S.x - kTrackLength * f.x, S.z - kTrackLength * f.z};
    cVector2 X;
    if (!SegmentsIntersect2(g, trackEnd, stern, bow, X)) return false;
    const float dS = std::hypot(X.x - g.x, X.y - g.y);
    const float ta = s > 0.0f ? dS / s : 0.0f;
    const float sx = S.x + velocity.x * ta - X.x, sz = S.z + velocity.z * ta - X.y;
    return std::sqrt(sx * sx + sz * sz) < kClearanceBase + kClearanceShare * dS;
}

bool MTorpedoBot::OwnShipInTheWay(MVehicle* owner, const cVector3& G, const cVector3& u, float s) const {
    // Minimal (issue 41c, recon): the ships of the owner's party come from the world's ship list
    // (units without recon data have no party record to list them).
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return false;
    for (SEntity* e : world->TypeList(EntityType::kShip)) {
        if (e == owner || e->party != owner->party || !e->IsType(EntityType::kShip)) continue;
        const cVector3 S = e->GetWorldPosition();
        const cVector3 d = G - S;
        if (d.x * d.x + d.y * d.y + d.z * d.z > kOwnShipRadius2) continue;
        const cMatrix4& m = e->GetWorldMatrix();
        cVector3 f{m.m[2][0], 0.0f, m.m[2][2]};
        cVector3 velocity;
        e->GetVelocity(velocity);
        if (ShipBlocksTrack(G, u, s, S, f, velocity)) return true;
    }
    return false;
}

void MTorpedoBot::Update(float dt) {
    SEntity* entity = GetTargetEntity();
    if (entity && !IsGunnerTargetValid(gun, entity)) {
        SetTargetEntity(nullptr);
        entity = nullptr;
    }
    UpdateIdleTime(dt, gun);
    MVehicle* owner = gun ? gun->Owner() : nullptr;
    // Surface units launch only at surfaced submarines.
    if (entity && entity->IsType(EntityType::kSubmarine) && owner && !owner->IsType(EntityType::kSubmarine))
        if (auto* submarine = dynamic_cast<MSubmarine*>(entity); submarine && !submarine->IsOnSurface()) {
            SetTargetEntity(nullptr);
            entity = nullptr;
        }
    if (!IsSeatComputerControlled(kGunSeat) || !owner || !gun || !entity) return;
    thinkTimeLeft -= dt;
    if (thinkTimeLeft > 0.0f) return;
    thinkTimeLeft = kThinkPeriod;
    if (auto* submarine = dynamic_cast<MSubmarine*>(submarineHost); submarine && !submarine->IsShallow()) return;
    Decide();
}

void MTorpedoBot::Decide() {
    auto off = [this] { gun->SetContinuousFire(false); };
    SEntity* entity = GetTargetEntity();
    MVehicle* K = gun->Owner();
    const cVector3 G = gun->GetWorldPosition();
    const cVector3 T = entity->GetWorldPosition();
    const float R = K->gunRange[DeviceFunction::kTorpedo];
    if ((G - T).Length() > std::min(1.5f * R, fireDistance + 100.0f)) return off();

    cVector3 v;
    entity->GetVelocity(v);
    v.y = 0.0f;
    const MDeviceClass* deviceClass = gun->DeviceClass();
    const MFireMode* mode = deviceClass ? deviceClass->GetDefaultFireMode() : nullptr;
    const MTorpedo* torpedo = mode ? AsTorpedoClass(mode->bulletClass) : nullptr;
    const float s = torpedo ? torpedo->waterTravelSpeed : 0.0f;
    cVector3 P;
    if (!SolveTorpedoIntercept(G, T, s, v, P)) return off();
    const cMatrix4& targetFrame = entity->GetWorldMatrix();
    P.x += K->torpedoDeviation * targetFrame.m[2][0];
    P.z += K->torpedoDeviation * targetFrame.m[2][2];
    P.y = G.y;
    if (Horizontal(G, P) > std::min(R, fireDistance)) return off();

    // The tube's heading towards the aim point in the owner's frame.
    auto* tube = dynamic_cast<MTurningGun*>(gun);
    if (!tube) return off();
    cMatrix4 inverse;
    MatrixInverse(inverse, K->GetWorldMatrix());
    float pitch = 0.0f, h = 0.0f;
    AimAnglesInFrame(P, G, inverse, pitch, h);
    targetAngle = tube->GetNearestFireAngle(h, kMaxTubeTurn);
    if (targetAngle == FLT_MAX) return off();
    tube->SetTarget(targetAngle, 0.0f);
    if (std::fabs(AngleDiff(targetAngle, gun->horizontalAngle)) >= kTubeSettle) return off();
    if (!gun->CanFire(true)) return off();

    // The torpedo leaves the tube's end: two units ahead per degree the tube stands off the aim.
    const float e = std::fabs(AngleDiff(targetAngle, h)) * 180.0f / kPi;
    const cMatrix4& gunFrame = gun->GetWorldMatrix();
    const cVector3 L{G.x + 2.0f * e * gunFrame.m[2][0], G.y, G.z + 2.0f * e * gunFrame.m[2][2]};
    cVector3 u{P.x - L.x, 0.0f, P.z - L.z};
    const float length = std::sqrt(u.x * u.x + u.z * u.z);
    if (length > 0.0f) u = {u.x / length, 0.0f, u.z / length};
    float psi = std::atan2(u.x, u.z);
    if (OwnShipInTheWay(K, G, u, s)) return off();

    const TorpedoBotParams& params = Params();
    const float sign = (RandomUInt(1) & 1u) ? 1.0f : -1.0f;
    psi += sign * RandomFloat(1, params.angleErrMin, params.angleErrMax) * kPi / 180.0f;
    if (K->IsWeaponHeld(MVehicle::kHoldTorpedoes)) return off();
    if (AiMap* map = GetAiMap())
        if (const ZoneGroup* group = map->FindGroup(kTrackDepth);
            group && !group->IsSegmentClear({G.x, G.z}, {P.x, P.z}))
            return off();

    auto param = std::make_unique<MTorpedoGenParam>();
    param->heading = psi;
    param->swimDepth = gun->GetTorpedoSwimDepth();
    gun->SetGenParam(std::move(param));
    // A single turning tube fires at its next opportunity; any other mount fires now if it can.
    if (auto* single = dynamic_cast<MSTGunEntity*>(gun))
        single->RequestFire();
    else
        gun->FireIfReady();
    lastLaunchHeading = psi;
    K->AdvanceTorpedoDeviation();
}

void MTorpedoBot::Save(cPropertySink& writer) const {
    writer.BeginTable("_bot");
    SaveBase(writer);
    writer.WriteField("thinkTimeLeft", cTypedValue::Float(thinkTimeLeft));
    writer.WriteField("targetAngle", cTypedValue::Float(targetAngle));
    writer.EndTable();
}

void MTorpedoBot::Load(cPropertyVisitor& reader) {
    reader.EnterTable("_bot");
    LoadBase(reader);
    reader.ReadOr("thinkTimeLeft", cTypedRef::Float(&thinkTimeLeft), cTypedValue::Float(0.0f));
    reader.ReadOr("targetAngle", cTypedRef::Float(&targetAngle), cTypedValue::Float(0.0f));
    reader.LeaveTable();
    gun = dynamic_cast<MGun*>(hostEntity);
}
