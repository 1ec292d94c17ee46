#include "units/weapons/TorpedoEntity.h"

#include "core/math/Matrix4.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "net/messages/CreateMsgs.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"
#include "world/ObjectIds.h"

#include <cmath>

MTorpedoEntity::MTorpedoEntity(int32_t wantedId) : MBullet(EntityType::kTorpedo, true, wantedId) {
    randomFactor = RandomFloat(1, -1.0f, 0.0f);
}

void MTorpedoEntity::Save(cPropertySink& visitor) const {
    MBullet::Save(visitor);
    visitor.BeginTable("_torpedo");
    visitor.WriteField("heading", cTypedValue::Float(heading));
    visitor.WriteField("swimdepth", cTypedValue::Float(swimdepth));
    visitor.WriteField("accel", cTypedValue::Float(accel));
    visitor.WriteField("dragfront", cTypedValue::Float(dragfront));
    visitor.WriteField("dragside", cTypedValue::Float(dragside));
    visitor.WriteField("depthsmoothrate", cTypedValue::Float(depthsmoothrate));
    visitor.WriteField("waverate", cTypedValue::Float(waverate));
    visitor.EndTable();
}

void MTorpedoEntity::ReadSaveRecord(const cScriptValue& record) {
    heading = record.Field("heading").ToFloatOr(heading);
    swimdepth = record.Field("swimdepth").ToFloatOr(swimdepth);
    accel = record.Field("accel").ToFloatOr(accel);
    dragfront = record.Field("dragfront").ToFloatOr(dragfront);
    dragside = record.Field("dragside").ToFloatOr(dragside);
    depthsmoothrate = record.Field("depthsmoothrate").ToFloatOr(depthsmoothrate);
    waverate = record.Field("waverate").ToFloatOr(waverate);
}

void MTorpedoEntity::FillCreateMessage(MTorpedoCreateMsg& out) const {
    out.entityId = static_cast<uint16_t>(Id());
    out.value = heading;
    out.secondValue = swimdepth;
    out.targetId = GetTarget() ? targetNetId : 0;
}

void MTorpedoEntity::ApplyCreateMessage(const MTorpedoCreateMsg& message) {
    // A peer's numbers are taken only when they are numbers.
    if (std::isfinite(message.value)) heading = message.value;
    if (std::isfinite(message.secondValue)) swimdepth = message.secondValue;
    targetNetId = message.targetId;
}

SEntity* MTorpedoEntity::GetTarget() const {
    return targetNetId == 0 ? nullptr : GetObjectById(targetNetId);
}

int32_t MTorpedoEntity::ImpactSurface() const {
    if (localMatrix.Translation().y < 2.0f * swimdepth) return 2;
    return MBullet::ImpactSurface();
}

void MTorpedoEntity::ShowTrail(bool on) {
    trailShown = on;
    if (trailNode) trailNode->SetDissolve(on ? 1.0f : 0.0f, true);
}

void MTorpedoEntity::TurnPropeller(float dt) {
    propellerAngle = std::fmod(propellerAngle + kPropellerRate * dt, 6.2831853f);
    if (!propellerNode) return;
    const cMatrix4 current = propellerNode->GetLocalMatrix();
    cMatrix4 turned = current;
    MatrixRotateAboutAxis(turned, current, current.Axis(2), kPropellerRate * dt);
    propellerNode->SetLocalMatrix(turned);
}

bool MTorpedoEntity::InsideCube(const cVector3& point, float v) {
    return std::fabs(point.x) < v && std::fabs(point.y) < v && std::fabs(point.z) < v;
}
