#include "units/devices/Device.h"

#include "world/GameWorld.h"
#include "core/properties/PropertySink.h"
#include "core/view/ScreenProjection.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/NetEntMsg.h"
#include "scene/3dNode.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "units/ground/LandFort.h"
#include "world/DecalManager.h"
#include "world/Globals.h"
#include "units/devices/DeviceClass.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"
#include "script/GameScriptContext.h"

#include <cmath>

MDevice::MDevice(bool lowRange, int32_t wantedId) : MFragile(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

MDevice::~MDevice() {
    ReleaseRef(deviceClass);
}

void MDevice::SetDeviceClass(MDeviceClass* newClass) {
    SetRef(deviceClass, newClass);
}

void MDevice::OnDeath() {
    if (killReason == KillReason::kHarm) {
        PlayAnimation("destroyed", 0);
        // A fort may fall with its last mount, unless its class makes it a fortress.
        if (parent && parent->IsType(EntityType::kLandFort))
            if (auto* fort = dynamic_cast<MLandFort*>(parent); fort && !fort->IsFortress()) fort->OnChildDestroyed();
        if (parent && parent->CheckStateFlags() && deviceClass && deviceClass->HasExplosionEffect()) {
            const cVector3 local = modelPoints.empty() ? cVector3{} : modelPoints.front();
            cVector3 world;
            ProjectPoint(world, local, GetWorldMatrix());
            cVector3 point = world;
            if (modelNode) ProjectPoint(point, world, modelNode->GetInvWorldMatrix());
            // The explosion follows the model and plays out by itself.
            if (cEffect* explosion = AttachEffectAt(modelNode, deviceClass->ExplosionEffect(), point, true, false, 0)) {
                explosion->autoRelease = true;
                explosion->Release();
            }
        }
    }
    MFragile::OnDeath();
}

void MDevice::ReadProperties() {
    MFragile::ReadProperties();
    const SEntityPropertySource* source = PropertySource();
    if (!source || source->Kind() != SEntityPropertySource::kKindSaved) return;
    cScriptTableVisitor visitor(GetSaveTable());
    visitor.EnterTable("_device");
    visitor.ReadOr("platform", cTypedRef::Int(&platformIndex), cTypedValue::Int(platformIndex));
    visitor.LeaveTable();
}

void MDevice::Activate() {
    MFragile::Activate();
    if (cDecalManager* decals = cDecalManager::Instance())
        if (!DecalList()) SetDecalList(decals->CreateList());
}

void MDevice::Load() {
    MFragile::Load();
    cScriptContext* context = GetGameScriptContext();
    const cScriptValue table = GetScriptTable();
    if (!context || !deviceClass || !table.IsTable()) return;
    const cScriptValue entry = context->Globals().Field("DeviceClass").Index(deviceClass->RegistryIndex());
    table.SetFieldValue("Class", entry);
}

void MDevice::Save(cPropertySink& visitor) const {
    MFragile::Save(visitor);
    visitor.WriteField("deviceclass", cTypedValue::Int(deviceClass ? deviceClass->RegistryIndex() : -1));
    visitor.BeginTable("_device");
    visitor.WriteField("platform", cTypedValue::Int(platformIndex));
    visitor.EndTable();
}

void MDevice::UpdateFrame(float) {
    if (!modelNode || !modelNode->GetAnimator()) return;
    const float length = modelNode->GetAnimationGroupLength(0);
    if (!(length > 0.0f)) return;
    const float time = g_World ? g_World->WorldTime() : 0.0f;
    modelNode->Animate(0, std::fmod(time, length), true);
}

bool MDevice::HandleHit(HitRecord& hit) {
    if (hit.sourceEntity && hit.sourceEntity->IsType(44)) {
        if (parent && !parent->IsType(EntityType::kSubmarine)) return false;
    }
    if (parent && parent->IsType(EntityType::kShip) && hit.value != -1) parent->HandleHit(hit);
    return MFragile::HandleHit(hit);
}

bool MDevice::HandleMessage(const MNetEntMsg& message) {
    if (message.type == MT_ROLEOWNER || message.type == MT_ROLEAVAILABLE) return true;
    return MFragile::HandleMessage(message);
}

void MDevice::TakeDamage(float amount) {
    const bool singlePlay = !g_World || g_World->session.Mode() == MMultiPlayer::kModeNone;
    const auto* owner = dynamic_cast<const SGameEntity*>(parent);
    if (singlePlay && parent && parent->IsType(EntityType::kVehicle) && owner && owner->IsOwnedByLocalPlayer(0))
        amount *= MGlobals::ForDifficulty(GetGlobals()->playerDamageDivisors, GetDifficultyIndex());
    MFragile::TakeDamage(amount);
}

void MDevice::OnHPChanged() {
    if (hp <= 0.0f) Kill(true);
}
