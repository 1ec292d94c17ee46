#include "units/weapons/CargoElevator.h"

#include "core/properties/PropertySink.h"
#include "core/properties/TypedValue.h"
#include "environment/Effect.h"
#include "script/ScriptValue.h"
#include "units/GameUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneDynamics.h"
#include "units/classes/PlaneClass.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/EntityScriptIds.h"

#include <algorithm>
#include <cmath>
#include <utility>

MCargoElevator::MCargoElevator() = default;

MCargoElevator::~MCargoElevator() {
    if (sound) sound->Release();
}

void MCargoElevator::Init(const cVector3& base, float travelSpeed, float travelDepth, cEffect* runningSound) {
    basePosition = base;
    speed = travelSpeed;
    depth = travelDepth;
    if (runningSound) runningSound->AddRef();
    if (sound) sound->Release();
    sound = runningSound;
    overshoot = 0.1f * depth;
    height = -overshoot;
    state = kIdle;
    SetSound(0.0f);
}

void MCargoElevator::SetHeightListener(HeightListener listener) {
    heightListener = std::move(listener);
}

void MCargoElevator::SetSound(float value) {
    soundParameter = value;
    if (sound) sound->SetLevel(value);
}

// --- The cargo ---

MPlane* MCargoElevator::Cargo() const {
    return cargo ? dynamic_cast<MPlane*>(cargo->Target()) : nullptr;
}

void MCargoElevator::SetCargo(MPlane* plane) {
    cargo = plane ? std::make_unique<cClearingEntityLink>(plane) : nullptr;
}

float MCargoElevator::PlatformHeight() const {
    return std::clamp(height, 0.0f, std::max(depth, 0.0f));
}

void MCargoElevator::PlaceCargo() {
    MPlane* plane = Cargo();
    if (!plane) return;
    const float h = PlatformHeight();
    plane->Dynamics().Reset();
    cMatrix4 local = plane->localMatrix;
    local.SetTranslation(basePosition + cargoRelPos - cVector3{0.0f, h, 0.0f});
    plane->SetLocalMatrix(local);
    plane->InvalidateWorldMatrix();
    plane->ApplyTransformToModel();
    plane->SetVisible(true);
}

void MCargoElevator::HideCargo() {
    if (MPlane* plane = Cargo()) plane->SetVisible(false);
}

MPlane* MCargoElevator::ReleaseCargo() {
    MPlane* plane = Cargo();
    if (!plane) return nullptr;
    PlaceCargo();
    // Parked below the hangar floor: the plane stays out of sight in the hangar.
    if (state == kIdle && height > depth) plane->SetVisible(false);
    cargo.reset();
    return plane;
}

// --- Orders ---

void MCargoElevator::LowerEmpty() {
    state = kIdle;
    height = -overshoot;
    ReleaseCargo();
    state = kLowering;
    SetSound(1.0f);
}

void MCargoElevator::RaiseEmpty() {
    height = depth + overshoot;
    PlaceCargo();
    HideCargo();
    cargo.reset();
    state = kRising;
    SetSound(1.0f);
}

void MCargoElevator::LowerWithCargo(MPlane* plane) {
    if (!plane || plane == Cargo()) return;
    height = -overshoot;
    state = kIdle;
    ReleaseCargo();
    SetCargo(plane);
    cargoRelPos = plane->localMatrix.Translation() - basePosition;
    // The plane is locked to the platform on every machine; the host (or single play) decides.
    plane->RequestLock();
    SetSound(1.0f);
    state = kLowering;
}

void MCargoElevator::RaiseWithCargo(MPlane* plane) {
    if (!plane || plane == Cargo()) return;
    height = depth + overshoot;
    state = kIdle;
    PlaceCargo();
    HideCargo();
    cargo.reset();
    SetCargo(plane);
    const MPlaneClass* cls = plane->Class();
    const float wheelHeight = cls ? cls->wheelHeight : 0.0f;
    const float lengthCentre = cls ? 0.5f * (cls->boxMin.z + cls->boxMax.z) : 0.0f;
    cargoRelPos = {0.0f, wheelHeight, -lengthCentre};
    SetSound(1.0f);
    PlaceCargo();
    state = kRising;
}

// --- Movement ---

void MCargoElevator::Update(float dt) {
    const int32_t previous = state;
    if (MPlane* plane = Cargo(); plane && plane->deadMeat) cargo.reset();
    if (state == kRising) {
        height -= dt * speed * speedMul;
        if (height <= 0.0f) {
            if (height < -overshoot) {
                height = -overshoot;
                state = kIdle;
            }
            SetSound(0.0f);
        }
    } else if (state == kLowering) {
        height += dt * speed * speedMul;
        if (height >= depth) {
            if (height >= depth + overshoot) {
                height = depth + overshoot;
                state = kIdle;
            }
            SetSound(0.0f);
        }
    }
    if (Cargo()) PlaceCargo();
    if (previous != kIdle) {
        if (heightListener) heightListener(PlatformHeight());
        return;
    }
    speedMul = 1.0f;
    // A client lets go of a plane that has begun its take-off run: the host moves it from here on.
    if (IsSessionClient())
        if (MPlane* plane = Cargo();
            plane && (plane->State() == PlaneState::kRunway || plane->State() == PlaneState::kRunwayOnPath))
            cargo.reset();
}

float MCargoElevator::TravelTime() const {
    return speed > 0.0f ? (depth + 2.0f * overshoot) / speed : 0.0f;
}

void MCargoElevator::SyncClientSpeed(bool raising, float elapsed) {
    // A lift that does not move (speed 0 in the tuning) has no travel time to share.
    if (!(speed > 0.0f)) {
        speedMul = 1.0f;
        return;
    }
    const float full = TravelTime();
    const float remaining = std::max(full - std::max(elapsed, 0.0f), 0.4f * full);
    const float distance = std::max(raising ? overshoot + height : overshoot + depth - height, 0.0f);
    speedMul = remaining > 0.0f ? std::max(distance / remaining / speed, 0.01f) : 1.0f;
}

// --- Saved state ---

void MCargoElevator::Save(cPropertySink& sink) const {
    sink.WriteField("cargoEntity", cTypedValue::Entity(Cargo()));
    sink.WriteField("cargoRelPos", cTypedValue::Pointer(kTypeVector3, &cargoRelPos));
    sink.WriteField("curFloor", cTypedValue::Float(height));
    sink.WriteField("state", cTypedValue::Int(state));
}

void MCargoElevator::Load(const cScriptValue& table) {
    int32_t id = 0;
    SEntity* entity = table.Field("cargoEntity").GetWholeNumber(id) ? EntityFromGameId(id) : nullptr;
    SetCargo(entity && entity->IsType(EntityType::kPlane) ? dynamic_cast<MPlane*>(entity) : nullptr);
    const cScriptValue relPos = table.Field("cargoRelPos");
    if (relPos.IsTable()) cargoRelPos = relPos.GetVector3();
    const cScriptValue floor = table.Field("curFloor");
    if (floor.IsNumber() && std::isfinite(floor.ToFloatOr(0.0f)))
        height = std::clamp(floor.ToFloatOr(0.0f), -overshoot, depth + overshoot);
    int32_t saved = kIdle;
    state = table.Field("state").GetWholeNumber(saved) && saved >= kIdle && saved <= kLowering ? saved : kIdle;
}
