#include "units/ground/LandVehicle.h"

#include "core/properties/PropertySink.h"
#include "core/properties/TypedValue.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "net/MultiPlayer.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "script/ScriptValue.h"
#include "units/ground/LandConvoy.h"
#include "units/classes/LandVehicleClass.h"
#include "units/debris/WreckClass.h"
#include "units/naval/PlayOutEffect.h"
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <limits>

MLandVehicle::MLandVehicle(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

MLandVehicle::~MLandVehicle() {
    StopSmoke();
    helperBot.reset();
}

void MLandVehicle::StopSmoke() {
    for (cEffect* effect : smoke) {
        effect->StopAndRelease();
        effect->Release();
    }
    smoke.clear();
}

void MLandVehicle::CreateWeaponDirector() {
    if (helperBot) return;
    helperBot = std::make_unique<MUnitHelperBot>(this);
    helperBot->SetSkillLevel(skillLevel);
}

void MLandVehicle::Activate() {
    MVehicle::Activate();
    const SEntityPropertySource* source = PropertySource();
    const bool client = g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
    if (source && source->Kind() == SEntityPropertySource::kKindTree && firstChild && !client) CreateWeaponDirector();
    const auto* landClass = dynamic_cast<const MLandVehicleClass*>(VehicleClass());
    if (!landClass || !landClass->smokeEffect || !smoke.empty()) return;
    for (const cVector3& point : landClass->chimneyPoints) {
        cMatrix4 at;
        at.SetTranslation(point);
        if (cEffect* effect = AttachEffect(GetSceneNode(), landClass->smokeEffect.Get(), at, true, false, 0))
            smoke.push_back(effect);
    }
}

void MLandVehicle::SetConvoy(MLandConvoy* convoy, int32_t slot) {
    convoyId = convoy ? convoy->Id() : 0;
    convoyPosition = convoy ? slot : -1;
}

MLandConvoy* MLandVehicle::Convoy() const {
    return convoyId != 0 ? MLandConvoy::FromEntity(EntityFromGameId(convoyId)) : nullptr;
}

void MLandVehicle::TakeDamage(float amount) {
    MLandConvoy* convoy = Convoy();
    const bool handedOn = convoy && convoy->IsForwardingDamage();
    if (!convoy || handedOn || !(convoy->Layout().hp > 0.0f)) MVehicle::TakeDamage(amount);
    if (convoy && !handedOn) convoy->OnMemberDamaged(amount);
}

void MLandVehicle::OnDeath() {
    if (killReason == KillReason::kHarm) {
        const auto* landClass = dynamic_cast<const MLandVehicleClass*>(VehicleClass());
        UpdateWorldMatrix();
        if (landClass) PlayOutEffectAt(landClass->explosionEffect.Get(), GetWorldPosition());
        if (MWreckClass* wreck = landClass ? landClass->WreckClass() : nullptr) wreck->CreateEntity(this);
    }
    MVehicle::OnDeath();
    StopSmoke();
    if (MLandConvoy* convoy = Convoy()) convoy->OnMemberLost(this);
    convoyId = 0;
    Remove(killReason);
}

void MLandVehicle::Load() {
    MVehicle::Load();
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindSaved)
        ReadSaveRecord(GetSaveTable().Field("_landVehicle"));
}

void MLandVehicle::Save(cPropertySink& sink) const {
    MVehicle::Save(sink);
    sink.BeginTable("_landVehicle");
    sink.WriteField("convoyID", cTypedValue::Int(convoyId));
    sink.WriteField("convoyPosition", cTypedValue::Int(convoyPosition));
    sink.EndTable();
}

void MLandVehicle::ReadSaveRecord(const cScriptValue& record) {
    if (!record.IsTable()) return;
    const int32_t id = record.Field("convoyID").ToIntOr(0);
    MLandConvoy* convoy = id != 0 ? MLandConvoy::FromEntity(EntityFromGameId(id)) : nullptr;
    // A saved id naming another kind would make that entity take convoy calls.
    if (!convoy) {
        SetConvoy(nullptr, -1);
        return;
    }
    const int32_t slot = record.Field("convoyPosition").ToIntOr(-1);
    SetConvoy(convoy, slot >= 0 && slot < convoy->MemberCount() ? slot : -1);
}

int32_t MLandVehicle::SyncSteps(uint16_t messageTick, int32_t currentTick) {
    const auto difference = static_cast<int16_t>(static_cast<uint16_t>(currentTick) - messageTick);
    return std::clamp<int32_t>(difference, 0, kMaxSyncSteps);
}

void MLandVehicle::UpdateUnitFrame(float frameTime) {
    if (helperBot && !deadMeat) helperBot->Update(frameTime);
}

void MLandVehicle::AnnounceUnitTo(PlayerRecord* player) {
    MGrndVehicleCreateMsg create;
    const MVehicleClass* cls = VehicleClass();
    MNetEntityFactory::FillFrom(create, cls ? cls->ClassIndex() : 0, this, true);
    MNetEntity::SendToPlayer(this, player, create);
}

void MLandVehicle::ComputeUnitSync(MNetObserver& observer) {
    static constexpr MNetEntity::SyncStep kTable[] = {
        {0.0f, 1}, {200.0f, 3}, {500.0f, 5}, {1000.0f, 12}, {2000.0f, 20}, {std::numeric_limits<float>::max(), 100}};
    MNetEntity* net = GetNetEntity();
    if (!net) return;
    const int32_t slot = MNetEntity::PlayerIndexOf(observer.player);
    const bool controlled = HasRoleOwner(slot);
    MNetEntity::ComputeSyncLevel(*net, observer, controlled, kTable, static_cast<int32_t>(std::size(kTable)));
}

void MLandVehicle::SendUnitSync(MNetObserver& observer, int32_t) {
    MGrndVehicleSyncMsg sync;
    MNetEntity::SendToPlayer(this, observer.player, sync);
    observer.lastSyncTick = MNetEntity::GetCurrentTick();
}

bool MLandVehicle::HandleMessage(const MNetEntMsg& message) {
    if (const auto* sync = dynamic_cast<const MGrndVehicleSyncMsg*>(&message)) {
        // The vehicle's motion is its convoy's: re-timing it leaves nothing of its own to advance.
        lastSyncSteps = SyncSteps(static_cast<uint16_t>(sync->tick), MNetEntity::GetCurrentTick());
        return true;
    }
    return MVehicle::HandleMessage(message);
}

void MLandVehicle::JoinWorldList() {
    MVehicle::JoinWorldList();
    if (world) world->JoinTypeList(kTypeCode, this);
}

void MLandVehicle::LeaveWorldList() {
    MVehicle::LeaveWorldList();
    if (world) world->LeaveTypeList(kTypeCode, this);
}
