#include "units/weapons/DummyTargetVehicle.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/properties/PropertySink.h"
#include "core/properties/TypedValue.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "scene/3dNode.h"
#include "script/ScriptLock.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/naval/PlayOutEffect.h"
#include "units/net/NetEntity.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

// --- The class ---

MDummyTargetVehicleClass::MDummyTargetVehicleClass() : MVehicleClass(VehicleKind::DummyTargetVehicle) {}

MDummyTargetVehicleClass::~MDummyTargetVehicleClass() = default;

void MDummyTargetVehicleClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    const cScriptValue effect = entry.Field("ExplosionEfx");
    explosionEffect.Attach(effect.IsNumber() ? GetEffectById(effect.ToInt(), false) : nullptr);
    openTime = entry.Field("OpenTime").ToFloatOr(0.0f);
    slowingFactor = entry.Field("SlowingFactor").ToFloatOr(0.0f);
}

SEntity* MDummyTargetVehicleClass::CreateUnit() {
    auto* target = new MDummyTargetVehicle();
    target->SetVehicleClass(this);
    return target;
}

// --- The drogue ---

MDummyTargetVehicle::MDummyTargetVehicle(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

const MDummyTargetVehicleClass* MDummyTargetVehicle::TargetClass() const {
    return dynamic_cast<const MDummyTargetVehicleClass*>(VehicleClass());
}

const char* MDummyTargetVehicle::GetGuiName() const {
    if (name.Length() != 0) return name.CStr();
    const MVehicleClass* cls = VehicleClass();
    return cls ? cls->Name().CStr() : "";
}

float MDummyTargetVehicle::GetSpeed() {
    return std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
}

void MDummyTargetVehicle::JoinWorldList() {
    MVehicle::JoinWorldList();
    if (!world || inTargetList) return;
    world->JoinTypeList(kTypeCode, this);
    inTargetList = true;
}

void MDummyTargetVehicle::LeaveWorldList() {
    if (world && inTargetList) world->LeaveTypeList(kTypeCode, this);
    inTargetList = false;
    MVehicle::LeaveWorldList();
}

void MDummyTargetVehicle::Load() {
    MVehicle::Load();
    const SEntityPropertySource* source = PropertySource();
    if (const CPropTree* tree = source ? source->Tree() : nullptr)
        if (const CPropValue* v = tree->Find("Vel3D"); v && v->Type() == kPropVector) {
            const cVector3 start = v->GetVector();
            if (std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(start.z)) velocity = start;
        }
    // Always in sight: it exists to be shot at.
    if (MNetEntity* net = GetNetEntity())
        for (int32_t side = 0; side < MReconData::kPartyCount; ++side)
            net->GetReconState(side).ForceLevel(2);
    if (source && source->Kind() == SEntityPropertySource::kKindSaved)
        ReadSaveRecord(GetSaveTable().Field("_dummyTargetVehicle"));
}

void MDummyTargetVehicle::ReadSaveRecord(const cScriptValue& record) {
    if (!record.IsTable()) return;
    const cScriptValue state = record.Field("openState");
    openState = state.IsNumber() ? std::clamp(state.ToFloatOr(1.0f), 0.0f, 1.0f) : 1.0f;
    const cScriptValue saved = record.Field("velocity");
    if (saved.IsTable()) {
        const cVector3 v = saved.GetVector3();
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) velocity = v;
    }
}

void MDummyTargetVehicle::Save(cPropertySink& sink) const {
    MVehicle::Save(sink);
    sink.BeginTable("_dummyTargetVehicle");
    // A fully open parachute is what a missing value reads as.
    if (openState != 1.0f) sink.WriteField("openState", cTypedValue::Float(openState));
    sink.WriteField("velocity", cTypedValue::Pointer(kTypeVector3, &velocity));
    sink.EndTable();
}

bool MDummyTargetVehicle::HandleHit(HitRecord&) {
    if (removalPending) return false;
    {
        cLockGuard guard(GetScriptLock());
        const cScriptValue table = GetScriptTable();
        if (table.IsTable()) table.SetFieldBool("HitOnTheFly", true);
    }
    const cVector3 at = GetWorldPosition();
    if (const MDummyTargetVehicleClass* cls = TargetClass()) PlayOutEffectAt(cls->explosionEffect.Get(), at);
    DebugPrintf("MDummyTargetVehicle %u: hit on the fly at %.0f %.0f %.0f", static_cast<unsigned>(Id()), at.x, at.y,
                at.z);
    Remove(KillReason::kSoft);
    return false;
}

namespace {

// The length of the first animation of the model: that of the first node (depth first) that has
// an animator, 0 for a model without one.
float FirstAnimationLength(const c3dNode* node) {
    if (!node) return 0.0f;
    if (node->GetAnimator()) return node->GetAnimationGroupLength(0);
    for (const c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        if (const float length = FirstAnimationLength(child); length > 0.0f) return length;
    return 0.0f;
}

} // namespace

void MDummyTargetVehicle::Activate() {
    MVehicle::Activate();
    // The drogue comes closed: openState 0 poses the opening at its start.
    if (modelRoot) modelRoot->Animate(0, 0.0f, true);
}

void MDummyTargetVehicle::PoseOpening() {
    if (!modelRoot) return;
    modelRoot->Animate(0, openState * FirstAnimationLength(modelRoot), true);
}

void MDummyTargetVehicle::Step(float dt) {
    if (removalPending || dt <= 0.0f) return;
    const MDummyTargetVehicleClass* cls = TargetClass();
    const float openTime = cls ? cls->openTime : 0.0f;
    const float slowing = cls ? cls->slowingFactor : 0.0f;
    if (openState < 1.0f) openState = openTime > 0.0f ? std::min(openState + dt / openTime, 1.0f) : 1.0f;
    velocity.y -= kGravity * dt;
    // The drag grows as the parachute opens.
    const float e = std::min(dt * openState * slowing, 1.0f);
    velocity = velocity * (1.0f - e);
    if (localMatrix.Translation().y < 0.0f) {
        DebugPrintf("MDummyTargetVehicle %u: in the sea", static_cast<unsigned>(Id()));
        Remove(KillReason::kSoft);
        return;
    }
    cMatrix4 local = localMatrix;
    local.SetAxis(1, {0.0f, 1.0f, 0.0f});
    MatrixOrthonormalizeUp(local);
    local.SetTranslation(localMatrix.Translation() + velocity * dt);
    SetLocalMatrix(local);
    InvalidateWorldMatrix();
    UpdateDamageLevels(dt);
    if (openState < 1.0f) PoseOpening();
    if (modelRoot) {
        const float height = local.Translation().y;
        modelRoot->SetDissolve(
            height < kFadeHeight ? std::max(1.0f - (kFadeHeight - height) / kFadeHeight, 0.0f) : 1.0f, true);
    }
}
