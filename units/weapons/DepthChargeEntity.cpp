#include "units/weapons/DepthChargeEntity.h"

#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "environment/WaterEnvironment.h"
#include "net/MultiPlayer.h"
#include "net/messages/CreateMsgs.h"
#include "script/ScriptValue.h"
#include "units/classes/VehicleClass.h"
#include "units/Vehicle.h"
#include "units/weapons/AreaBlast.h"
#include "units/weapons/DepthChargeClass.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr int32_t kSubmarineList = 8;

bool IsClient() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
}

const cWaterEnvironment* Water() {
    return g_World ? g_World->waterEnvironment.Get() : nullptr;
}

void ReadFinite(const cScriptValue& section, const char* key, float& out) {
    const cScriptValue value = section.Field(key);
    if (!value.IsNumber()) return;
    const float read = value.ToFloat();
    if (std::isfinite(read)) out = read;
}

} // namespace

cVector3 ProjectileSurfaceCrossing(const cWaterEnvironment* water, const cVector3& a, const cVector3& b) {
    cVector3 out;
    if (water && water->GetOcean()) return *water->FindSurfaceCrossing(&out, a, b);
    // The same bisection over a flat sea at level 0.
    cVector3 above = a;
    cVector3 below = b;
    const auto mid = [](const cVector3& p, const cVector3& q) { return (p + q) * 0.5f; };
    cVector3 m = mid(above, below);
    float length = (below - above).Length();
    if (std::fabs(below.y - above.y) <= 0.01f || length <= 1.0f || !std::isfinite(length)) return m;
    bool lastAbove = false;
    while (length > 1.0f) {
        lastAbove = 0.0f < m.y;
        if (lastAbove)
            above = m;
        else
            below = m;
        m = mid(above, below);
        length *= 0.5f;
    }
    return lastAbove ? below : m;
}

MBulletBase* MDepthCharge::CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                     const cVector3& direction, bool, bool, const MBulletGenParam*) {
    auto* made = new MDepthChargeEntity(netId);
    made->Place(*this, party, position, direction, g_World ? g_World->worldObjects.get() : nullptr);
    return &made->part;
}

const MDepthCharge* MDepthChargeEntity::ChargeClass() const {
    return dynamic_cast<const MDepthCharge*>(bulletClass);
}

void MDepthChargeEntity::ActivateKind() {
    const MDepthCharge* cls = ChargeClass();
    if (!part.IsUnderWater()) part.SetHitDamageMul(kAirHitDamageMul);
    const bool client = IsClient();
    // A client's charge has the host's values from the creation message.
    if (cls && !(client && fromMessage)) {
        if (!client) {
            const float f = cls->v0RandomFactor;
            part.velocity = part.velocity * RandomFloat(1, 1.0f - f, 1.0f + f);
        }
        dragvert = DiveDrag(cls->diveSpeed);
        if (!client) dragvert *= RandomFloat(1, 0.9f, 1.1f);
        dragside = dragvert;
        if (!client) divedepth = RandomFloat(1, cls->diveMinDepth, cls->diveMaxDepth);
    }
    const cScriptValue saved = GetSaveTable();
    if (saved.IsTable()) ReadChargeRecord(saved.Field("_depthCharge"));
}

void MDepthChargeEntity::Save(cPropertySink& sink) const {
    MBombEntity::Save(sink);
    sink.BeginTable("_depthCharge");
    sink.WriteField("dragvert", cTypedValue::Float(dragvert));
    sink.WriteField("dragside", cTypedValue::Float(dragside));
    sink.WriteField("divedepth", cTypedValue::Float(divedepth));
    sink.EndTable();
}

void MDepthChargeEntity::ReadChargeRecord(const cScriptValue& section) {
    if (!section.IsTable()) return;
    ReadFinite(section, "dragvert", dragvert);
    ReadFinite(section, "dragside", dragside);
    ReadFinite(section, "divedepth", divedepth);
}

std::unique_ptr<MBombCreateMsg> MDepthChargeEntity::MakeCreateMessage() const {
    auto message = std::make_unique<MDepthChargeCreateMsg>();
    FillCreateMessage(*message);
    return message;
}

void MDepthChargeEntity::FillCreateMessage(MBombCreateMsg& out) const {
    MBombEntity::FillCreateMessage(out);
    if (auto* charge = dynamic_cast<MDepthChargeCreateMsg*>(&out)) {
        charge->firstParameter = dragvert;
        charge->secondParameter = divedepth;
    }
}

void MDepthChargeEntity::ApplyCreateMessage(const MBombCreateMsg& message) {
    MBombEntity::ApplyCreateMessage(message);
    const auto* charge = dynamic_cast<const MDepthChargeCreateMsg*>(&message);
    if (!charge) return;
    fromMessage = true;
    // A peer's numbers are taken only when they are numbers.
    if (std::isfinite(charge->firstParameter)) dragvert = dragside = charge->firstParameter;
    if (std::isfinite(charge->secondParameter)) divedepth = charge->secondParameter;
}

void MDepthChargeEntity::OnEnterWater() {
    part.SetHitDamageMul(1.0f);
    const MDepthCharge* cls = ChargeClass();
    if (!cls) return;
    const cVector3 at = GetWorldPosition();
    if (cls->BreaksOnWater(part.velocity)) {
        if (cls->impactEffects.water) {
            const cVector3 surface = ProjectileSurfaceCrossing(Water(), part.lastPosition, at);
            if (IsFinite(surface)) {
                cMatrix4 frame = localMatrix;
                frame.SetTranslation(surface);
                SetLocalMatrix(frame);
            }
            SpawnImpactEffect(cls->impactEffects.water, GetWorldPosition(), GetWorldMatrix().Axis(2));
        }
        // A client's charge runs on under the water until the host's removal reaches it.
        if (!IsClient()) {
            ended = true;
            Remove(KillReason::kHarm);
        }
        return;
    }
    if (cls->waterSplashEffect) SpawnImpactEffect(cls->waterSplashEffect, at, GetWorldMatrix().Axis(2));
}

void MDepthChargeEntity::MoveUnderWater(float t) {
    const cVector3 to = storedMatrix.Translation() + part.velocity * t;
    if (!IsFinite(to)) return;
    cMatrix4 frame = localMatrix;
    frame.SetTranslation(to);
    SetLocalMatrix(frame);
}

void MDepthChargeEntity::StepUnderWater(float t) {
    static const std::vector<SEntity*> kNone;
    const std::vector<SEntity*>& submarines = world ? world->TypeArray(kSubmarineList) : kNone;
    SinkStep(t, submarines, IsClient());
}

bool MDepthChargeEntity::SinkStep(float t, const std::vector<SEntity*>& submarines, bool client) {
    part.velocity = MDepthCharge::SinkVelocity(part.velocity, dragvert, t);
    if (client || ended || removalPending) return false;
    const cVector3 at = GetWorldPosition();
    if (!(at.y < MDepthCharge::kTestDepth)) return false;
    bool burst = false;
    for (SEntity* submarine : submarines) {
        if (!submarine || submarine->removalPending) continue;
        const cVector3 centre = submarine->GetWorldPosition();
        if ((centre - at).LengthSquared() > MDepthCharge::kProximityRangeSq) continue;
        const auto* vehicle = dynamic_cast<MVehicle*>(submarine);
        const MVehicleClass* cls = vehicle ? vehicle->VehicleClass() : nullptr;
        if (!cls) continue;
        cVector3 local;
        TransformPoint(local, at, submarine->GetInverseWorldMatrix());
        if (MDepthCharge::WithinReach(local, cls->width, cls->height, cls->length)) {
            burst = true;
            break;
        }
    }
    if (!burst && !(at.y < -std::fabs(divedepth))) return false;
    Detonate();
    return true;
}

void MDepthChargeEntity::Detonate() {
    if (ended || removalPending) return;
    const cVector3 at = GetWorldPosition();
    if (bulletClass && world) ProjectileClassBlast(world, bulletClass, at, this, part.Owner());
    // The search between two points under the water ends on the last step's path near its start:
    // the charge keeps its depth.
    const cVector3 kept = ProjectileSurfaceCrossing(Water(), part.lastPosition, at);
    if (IsFinite(kept)) {
        cMatrix4 frame = localMatrix;
        frame.SetTranslation(kept);
        SetLocalMatrix(frame);
    }
    ended = true;
    // Gone: the rest of this step tests no hit after the blast.
    hitTestDelay = FLT_MAX;
    Remove(KillReason::kHarm);
}

void MDepthChargeEntity::OnRemoved() {
    const MDepthCharge* cls = ChargeClass();
    if (killReason == KillReason::kHarm && cls && cls->airEffect) {
        const cMatrix4& frame = GetWorldMatrix();
        if (frame.Translation().y < -std::fabs(divedepth))
            SpawnImpactEffect(cls->airEffect, frame.Translation(), frame.Axis(2));
    }
    MBombEntity::OnRemoved();
}

void MDepthChargeEntity::JoinWorldList() {
    MBombEntity::JoinWorldList();
    if (!world || inChargeList) return;
    world->JoinTypeList(kTypeCode, this);
    inChargeList = true;
}

void MDepthChargeEntity::LeaveWorldList() {
    MBombEntity::LeaveWorldList();
    if (!world || !inChargeList) return;
    world->LeaveTypeList(kTypeCode, this);
    inChargeList = false;
}
