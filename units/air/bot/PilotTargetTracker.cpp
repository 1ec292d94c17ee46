#include "units/air/bot/PilotTargetTracker.h"

#include "core/LockGuard.h"
#include "core/link/LinkRegistry.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "world/entity/AimPointSource.h"
#include "world/entity/Entity.h"

namespace {

float NewRecheckTimer() {
    return RandomFloat(1, 0.0f, PilotTargetTracker::kRecheckTime);
}

cVector3 ToWorld(SEntity& entity, const cVector3& local) {
    cVector3 out;
    TransformPoint(out, local, entity.GetWorldMatrix());
    return out;
}

} // namespace

PilotTargetTracker::PilotTargetTracker(SEntity* entity) {
    Defaults();
    if (!entity) return;
    if (entity->IsType(EntityType::kVehicle)) vehicle = entity;
    hasTarget = true;
    aimPoint = entity->GetWorldPosition();
    if (entity->IsType(EntityType::kNetEntity)) {
        SetTarget(entity);
        Update(0.0f);
    }
}

PilotTargetTracker::~PilotTargetTracker() {
    StopObserving();
}

void PilotTargetTracker::Defaults() {
    StopObserving();
    projectionTime = 0.0f;
    vehicle = nullptr;
    target = nullptr;
    repick = true;
    precision = {0.9f, 0.5f, 0.9f};
    aimPoint = offset = error = bulletHint = cVector3{};
    hasTarget = false;
    repickTimer = NewRecheckTimer();
    selector = -1.0f;
    weights[0] = weights[1] = weights[2] = 1.0f;
}

void PilotTargetTracker::Save(cPropertySink& writer) const {
    writer.WriteField("precision", cTypedValue::Pointer(kTypeVector3, &precision));
    writer.WriteField("bullpos", cTypedValue::Pointer(kTypeVector3, &bulletHint));
    writer.WriteField("error", cTypedValue::Pointer(kTypeVector3, &error));
    writer.WriteField("projtime", cTypedValue::Float(projectionTime));
    writer.WriteField("vehicle", cTypedValue::Entity(vehicle));
}

void PilotTargetTracker::Load(cPropertyVisitor& reader) {
    Defaults();
    reader.ReadOr("precision", cTypedRef::Vector3(&precision), cTypedValue::Pointer(kTypeVector3, &precision));
    reader.ReadOr("bullpos", cTypedRef::Vector3(&bulletHint), cTypedValue::Pointer(kTypeVector3, &bulletHint));
    reader.ReadOr("error", cTypedRef::Vector3(&error), cTypedValue::Pointer(kTypeVector3, &error));
    reader.ReadOr("projtime", cTypedRef::Float(&projectionTime), cTypedValue::Float(0.0f));
    void* saved = nullptr;
    reader.ReadOr("vehicle", cTypedRef::Entity(&saved), cTypedValue::Entity(nullptr));
    if (auto* entity = static_cast<SEntity*>(saved)) {
        vehicle = entity->IsType(EntityType::kVehicle) ? entity : nullptr;
        SetTarget(entity);
        Update(0.0f);
    }
    selector = -1.0f;
    weights[0] = weights[1] = weights[2] = 1.0f;
    repickTimer = NewRecheckTimer();
}

void PilotTargetTracker::SetTarget(SEntity* entity) {
    if (!entity) {
        StopObserving();
        hasTarget = false;
        target = nullptr;
        vehicle = nullptr;
        return;
    }
    hasTarget = true;
    repickTimer = NewRecheckTimer();
    target = entity;
    vehicle = entity->IsType(EntityType::kVehicle) ? entity : nullptr;
    PickPoint();
    Observe(entity);
}

void PilotTargetTracker::ChangeTarget(SEntity* entity) {
    if (entity == target) return;
    StopObserving();
    SetTarget(entity);
}

void PilotTargetTracker::PickPoint() {
    if (target) {
        cVector3 picked{};
        if (auto* source = dynamic_cast<cAimPointSource*>(target))
            picked = source->PickAimPoint(precision, bulletHint, selector, weights[0], weights[1], weights[2]);
        offset = picked + error;
    }
    repick = false;
}

void PilotTargetTracker::ResetOffset() {
    offset = cVector3{};
    repick = true;
}

void PilotTargetTracker::SetError(const cVector3& value) {
    error = value;
    repick = true;
}

void PilotTargetTracker::Update(float dt) {
    if (target && vehicle && vehicle->deadMeat) Freeze();
    if (!target) return;
    repickTimer += dt;
    if (repickTimer > kRecheckTime) {
        repickTimer = RandomFloat(1, -0.5f, 0.5f);
        auto* source = dynamic_cast<cAimPointSource*>(target);
        if (source && !source->IsAimPointValid(offset - error)) PickPoint();
    }
    if (repick) PickPoint();
    aimPoint = ToWorld(*target, offset);
    if (projectionTime > 0.0f) {
        cVector3 ahead;
        target->PredictPosition(ahead, projectionTime);
        aimPoint = aimPoint + (ahead - target->GetWorldPosition());
    }
}

void PilotTargetTracker::Freeze() {
    StopObserving();
    aimPoint = ToWorld(*target, offset);
    vehicle = nullptr;
    target = nullptr;
    repick = false;
}

void PilotTargetTracker::OnSubjectDeleted(cLinkHandle* subject) {
    if (!target || subject != static_cast<cLinkHandle*>(target)) return;
    Freeze();
    hasTarget = false;
}

void PilotTargetTracker::Observe(SEntity* entity) {
    if (observed == entity) return;
    StopObserving();
    observed = entity;
    GetLinkRegistry()->Acquire(observed, this);
}

void PilotTargetTracker::StopObserving() {
    if (!observed) return;
    cLinkRegistry* registry = GetLinkRegistry();
    cLockGuard guard(registry->Lock());
    // Only a link still in this observer's own list says the entity is alive.
    const cLinkArray& links = Links();
    for (int32_t i = 0; i < links.Count(); ++i) {
        if (links[i]->Subject() == static_cast<cLinkHandle*>(observed)) {
            registry->Release(observed, this);
            break;
        }
    }
    observed = nullptr;
}
