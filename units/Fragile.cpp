#include "units/Fragile.h"

#include "core/DebugLog.h"
#include "core/math/FloatToInt.h"
#include "core/properties/PropertySink.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "net/NetEntity.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/NetEntMsg.h"
#include "scene/3dNode.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptArg.h"
#include "script/ScriptHost.h"
#include "script/ScriptValue.h"
#include "script/ScriptValueArray.h"
#include "units/Bullet.h"
#include "units/BulletClass.h"
#include "units/FragileClass.h"
#include "units/PlayerUnit.h"
#include "units/debris/SoldierClass.h"
#include "units/net/NetEntity.h"
#include "units/traffic/TrafficManager.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/PowerupManager.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/EntityModel.h"

#include <cmath>
#include <limits>

namespace {

// The power-up kind that strengthens armour.
constexpr int32_t kArmourPowerup = 2;
// The type code of guns, whose armour power-up is their unit's.
constexpr int32_t kGunType = 32;
// The mesh category of parts below the waterline.
constexpr int32_t kUnderwaterCategory = 4;

int32_t SessionMode() {
    return g_World ? g_World->session.Mode() : MMultiPlayer::kModeNone;
}

bool IsClientInSession() {
    return SessionMode() == MMultiPlayer::kModeClient;
}

} // namespace

namespace {

// A unit's network part: what replicates the unit is the unit class's.
class cUnitNetPart final : public MNetEntity {
public:
    explicit cUnitNetPart(MFragile* unit) : MNetEntity(unit), unit(unit) {}
    int32_t GetSyncSlot() const override { return unit->UnitSyncSlot(); }
    void ComputeSync(MNetObserver& observer) override { unit->ComputeUnitSync(observer); }
    void SendSync(MNetObserver& observer, int32_t segment) override { unit->SendUnitSync(observer, segment); }
    void AnnounceTo(PlayerRecord* player) override { unit->AnnounceUnitTo(player); }

private:
    MFragile* unit;
};

} // namespace

MFragile::MFragile(bool lowRange, int32_t wantedId)
    : SGameEntity(lowRange, wantedId), netPart(std::make_unique<cUnitNetPart>(this)) {
    SetTypeCode(EntityType::kFragile);
}

MFragile::~MFragile() {
    DeleteOwnCrewFigures();
    // The base's destructor reaches only its own list.
    if (inDamageableLists && world) LeaveWorldList();
    // The part tells the observers of the removal while the entity's fields still hold.
    netPart.reset();
}

void MFragile::Kill(bool propagate) {
    const bool first = !killed;
    if (first) MNetEntity::AnnounceKill(this, propagate ? 1 : 0);
    SGameEntity::Kill(propagate);
    if (first)
        if (WarningManager* warnings = WarningManager::Instance())
            warnings->OnEntityKilled(this, KillReasonName(killReason));
}

void MFragile::OnKilled() {
    netPart->OnKilled();
    SGameEntity::OnKilled();
}

void MFragile::OnRemoved() {
    netPart->OnRemovedFromWorld();
    SGameEntity::OnRemoved();
}

void MFragile::JoinWorldList() {
    SGameEntity::JoinWorldList();
    if (!world || inDamageableLists) return;
    world->JoinTypeList(EntityType::kFragile, this);
    world->JoinTypeList(EntityType::kNetEntity, this);
    inDamageableLists = true;
}

void MFragile::LeaveWorldList() {
    SGameEntity::LeaveWorldList();
    if (!world || !inDamageableLists) return;
    world->LeaveTypeList(EntityType::kFragile, this);
    world->LeaveTypeList(EntityType::kNetEntity, this);
    inDamageableLists = false;
}

void MFragile::InitFromClass(const MFragileClass& source) {
    fragileClass = &source;
    armour = source.Armour();
    maxHP = source.HitPoints();
    hp = maxHP;
    sectionPtrs.clear();
    for (const MFragileSection& section : source.Sections())
        sectionPtrs.push_back(&section);
}

const MFragileSection* MFragile::FindSection(int32_t category, int32_t index) const {
    for (const MFragileSection* section : sectionPtrs)
        if (section->category == category && section->index == index) return section;
    return nullptr;
}

void MFragile::OnHPChanged() {
    if (hp <= 0.0f) Die(true);
}

void MFragile::TakeDamage(float amount) {
    const int32_t mode = SessionMode();
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    if (mode != MMultiPlayer::kModeNone || (local && party == local->party)) {
        const MGlobals* globals = GetGlobals();
        float factor = globals ? MGlobals::ForDifficulty(globals->hpDivisors, GetDifficultyIndex()) : 1.0f;
        // An entry of 0 in the table has no reciprocal: no scaling rather than infinite damage.
        if (!std::isfinite(factor)) factor = 1.0f;
        amount *= factor;
    }
    AddDamage(amount);
}

void MFragile::AddDamage(float amount) {
    if (IsClientInSession() || frozen) return;
    if (amount > 0.0f) {
        if (hp <= 0.0f) return;
        if (invincible > 0.0f) {
            // Written as the floor is meant to come out in float arithmetic.
            const float floor = (1.0f - (1.0f - invincible)) * maxHP;
            if (floor >= hp) return;
            if (amount > hp - floor) amount = hp - floor;
        }
    }
    const float old = hp;
    SetHP(hp - amount);
    if (hp == old) return;
    if (WarningManager* warnings = WarningManager::Instance()) {
        const float oldFraction = maxHP > 0.0f ? old / maxHP : 0.0f;
        const char* reason = old > hp ? "damage" : "repair";
        const uint16_t scriptId = static_cast<uint16_t>(Id());
        warnings->OnHpEvent(this, scriptId, reason, oldFraction, GetHPRatio());
    }
}

uint32_t MFragile::HPByteOf(float fraction) {
    return FloatToInt<uint32_t>(fraction * 256.0f, 0, 255);
}

void MFragile::SetHP(float value) {
    if (value == hp) return;
    // NaN clamps to 0 rather than passing both comparisons.
    hp = value > 0.0f ? (value > maxHP ? maxHP : value) : 0.0f;
    // Back at (nearly) full strength, nobody earns the credit for the earlier damage.
    if (hp > maxHP - 1.0f)
        if (MNetEntity* net = GetNetEntity()) net->ResetLastAttacker();
    const int32_t mode = SessionMode();
    // A client waits for the host's word on a death.
    if (mode == MMultiPlayer::kModeClient) return;
    OnHPChanged();
    if (mode != MMultiPlayer::kModeHost) return;
    const uint32_t byte = HPByteOf(GetHpFraction());
    if (static_cast<int32_t>(byte) == lastSentHPByte) return;
    lastSentHPByte = static_cast<int32_t>(byte);
    // A client's hit points follow these bytes a delivery later: the log shows what it is owed.
    DebugPrintf("MFragile: %s hit-point byte %u at tick %d", GetName(), byte, MNetEntity::GetCurrentTick());
    MFragileSetHPMsg message;
    message.entityId = Id();
    message.hitPoints = byte;
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
}

void MFragile::SetHPFromByte(uint32_t byte) {
    if (byte > 255) byte = 255;
    SetHP(maxHP * (static_cast<float>(byte) / 255.0f));
}

void MFragile::SetDamagedGFXLevel(int32_t level) {
    if (level == damagedGFXLevel) return;
    ApplyDamagedGFXLevel(level);
    if (SessionMode() != MMultiPlayer::kModeHost) return;
    MDamagedGfxLevelMsg message;
    message.entityId = Id();
    // Two bits travel: levels above 3 reach the clients cut to those bits.
    message.level = static_cast<uint32_t>(level) & 3u;
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
}

void MFragile::ApplyDamagedGFXLevel(int32_t level) {
    if (level > damagedGFXLevel && g_World && fragileClass && fragileClass->ExplosionType() >= 0)
        SpawnAmbientItem(GetWorldPosition(), cVector3(), fragileClass->ExplosionType());
    damagedGFXLevel = level;
    if (model) model->SelectVariant(level);
}

void MFragile::SpawnAmbientItem(const cVector3& position, const cVector3& velocity, int32_t item) {
    if (item < 0) return;
    ++spawnedAmbientItems;
    if (TrafficManager* traffic = GetTrafficManager()) traffic->SpawnItem(position, velocity, item);
}

void MFragile::FireFakeExplosion(const MFakeExplosionEffect& element, const cVector3& position) {
    if (element.trafficItem >= 0) {
        // The debris flies off with the entity's own motion.
        cVector3 velocity;
        GetVelocity(velocity);
        SpawnAmbientItem(position, velocity, element.trafficItem);
    }
    if (element.effectId == 0 || !model || !model->Resource()) return;
    cEffectDef* effect = GetEffectById(element.effectId, false);
    if (!effect) return;
    if (c3dNode* node = model->Resource()->GetRootNode()) {
        // The effect plays out by itself.
        if (cEffect* started = AttachEffectAt(node, effect, position, false, false, 0)) {
            started->autoRelease = true;
            started->Release();
        }
    }
    ReleaseRef(effect);
}

void MFragile::Load() {
    SGameEntity::Load();
    // The parties' recon levels of the unit as the scripts read them: filled as they change.
    if (const cScriptValue table = GetScriptTable(); table.IsTable()) table.SetFieldNewTable("reconlevel");
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindSaved) {
        netPart->LoadSaved(GetSaveTable());
        int32_t level = 0;
        if (GetSaveTable().Field("_fragile").Field("damagedGFXLevel").GetWholeNumber(level) && level != 0)
            ApplyDamagedGFXLevel(level);
    }
    CreateCrewFigures();
}

void MFragile::CreateCrewFigures() {
    DeleteOwnCrewFigures();
    if (!fragileClass || IsType(EntityType::kSubmarine)) return;
    if (parent && parent->IsType(EntityType::kSubmarine)) return;
    c3dNode* unitRoot = model && model->Resource() ? model->Resource()->GetRootNode() : nullptr;
    if (!unitRoot) return;
    for (const auto& [number, figure] : fragileClass->CrewFigures()) {
        // A figure whose soldier class names no readable model has nothing to show.
        cSceneGeometryResource* mesh = MSoldierClass::Get(figure.soldierClass)->Mesh();
        if (!mesh) continue;
        sCrewFigure crew;
        crew.instance.Attach(mesh->BuildInstance(0, 1.0f));
        if (!crew.instance || !crew.instance->GetRootNode()) continue;
        crew.root = cRefPtr<c3dNode>(crew.instance->GetRootNode());
        crew.root->SetParent(unitRoot);
        crew.root->SetLocalMatrix(figure.localMatrix);
        crewNodes.push_back(std::move(crew));
    }
}

c3dNode* MFragile::CrewFigureNode(int32_t index) const {
    if (index < 0 || index >= CrewFigureCount()) return nullptr;
    return crewNodes[static_cast<size_t>(index)].root.Get();
}

void MFragile::ShowCrewFigures(bool show) {
    for (const sCrewFigure& crew : crewNodes)
        if (!crew.root->IsReleased()) crew.root->SetDissolve(show ? 1.0f : 0.0f, false);
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (auto* fragile = dynamic_cast<MFragile*>(child)) fragile->ShowCrewFigures(show);
}

void MFragile::DeleteCrewFigures() {
    DeleteOwnCrewFigures();
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (auto* fragile = dynamic_cast<MFragile*>(child)) fragile->DeleteCrewFigures();
}

void MFragile::DeleteOwnCrewFigures() {
    // A figure whose unit tree was released already went with it; the reference held its node.
    for (sCrewFigure& crew : crewNodes)
        if (!crew.root->IsReleased()) crew.root->Detach();
    crewNodes.clear();
}

void MFragile::OnDeactivated(bool viaParent) {
    ShowCrewFigures(false);
    SGameEntity::OnDeactivated(viaParent);
}

void* MFragile::GetGridItem() {
    return model ? static_cast<cSpatialGridItem*>(model.get()) : nullptr;
}

void MFragile::SetEntityModel(std::unique_ptr<MEntityModel> newModel) {
    // The crew figures hang under the model's root: they go before it does.
    if (newModel.get() != model.get()) DeleteOwnCrewFigures();
    model = std::move(newModel);
}

void MFragile::SetHullNumber(int32_t number) {
    if (number == hullNumber) return;
    hullNumber = number;
    if (model && (IsType(EntityType::kShip) || IsType(EntityType::kLandFort))) model->SetNumber(number);
}

void MFragile::PlayAnimation(const char* animation, int32_t) {
    lastAnimation = animation ? animation : "";
}

namespace {

constexpr int32_t kUnitTypeCode = 2;
constexpr int32_t kDeviceTypeCode = 30;
constexpr int32_t kKamikazeTypeCode = 23;

// The mission's "hit" event of a struck entity, about the unit it belongs to.
void RaiseHitEvent(SEntity* struck, const HitRecord& hit) {
    WarningManager* warnings = WarningManager::Instance();
    if (!warnings) return;
    SEntity* parent = struck->parent;
    SEntity* victim =
        struck->IsType(kUnitTypeCode) ? struck : (parent && parent->IsType(kUnitTypeCode) ? parent : nullptr);
    if (!victim) return;
    HitReport report;
    report.hitEntity = struck;
    report.hittingObject = hit.sourceEntity;
    report.victim = victim;
    report.targetDevice = struck->IsType(kDeviceTypeCode) && victim != struck ? struck : nullptr;
    SEntity* source = hit.sourceEntity;
    if (source && source->IsType(kKamikazeTypeCode)) {
        // A kamikaze strikes as its own weapon.
        report.attacker = source;
        report.weaponType = ProjectileType::kKamikaze;
    } else if (const MBullet* projectile = MBullet::FromEntity(source)) {
        report.weaponType = projectile->bulletClass ? projectile->bulletClass->InitialType() : 0;
        SEntity* shooter = hit.GetShooter();
        report.attacker = shooter && shooter->IsType(kUnitTypeCode) ? shooter : nullptr;
    }
    // The shot's player slot is not carried by the projectile yet: the player's own unit stands for
    // the local player.
    if (report.attacker && IsPlayerUnit(const_cast<SEntity*>(report.attacker)) && g_World)
        report.attackerPlayerIndex = g_World->LocalPosition();
    report.damageCaused = hit.damageDealt;
    report.struckSection = hit.value != -1;
    warnings->OnHit(report);
}

} // namespace

bool MFragile::HandleHit(HitRecord& hit) {
    const SEntity* powerupHolder = this;
    if (IsType(kGunType) && parent) powerupHolder = parent;
    const float m = MPowerupManager::GetMultiplierChecked(kArmourPowerup, powerupHolder);
    const float underwater = fragileClass ? fragileClass->GetArmour() : armour;
    // A unit whose hit points are spent takes no more damage: a later hit of the same pass is
    // no blow of its own (the killing one keeps the credit).
    if (hp <= 0.0f) {
        RaiseHitEvent(this, hit);
        return true;
    }
    if (hit.value != -1) {
        const bool below = IsType(EntityType::kShip) && hit.hitPoint.y < 0.0f;
        const float d = hit.GetDamageMargin(m * (below ? underwater : armour));
        if (d > 0.0f) {
            hit.damageDealt = d;
            TakeDamage(d);
        }
    }
    float best = -std::numeric_limits<float>::max();
    bool found = false;
    for (int32_t i = 0; i < static_cast<int32_t>(hit.parts.size()); ++i) {
        const HitPart& part = hit.parts[static_cast<size_t>(i)];
        if (part.value == -1) continue;
        const float b = hit.GetPartDamage(m * (part.zone == kUnderwaterCategory ? underwater : armour), i);
        if (b > best) {
            best = b;
            found = true;
        }
    }
    if (found && best > 0.0f) {
        hit.damageDealt = best;
        TakeDamage(best);
    }
    RaiseHitEvent(this, hit);
    return true;
}

bool MFragile::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_ROLEOWNER:
    case MT_ROLEAVAILABLE:
        return true;
    case MT_FRAGILE_SETHP:
        // Only the host decides hit points: a byte reaching a host or single play from a peer is
        // dropped.
        if (const auto* set = dynamic_cast<const MFragileSetHPMsg*>(&message); set && IsClientInSession())
            SetHPFromByte(set->hitPoints);
        return true;
    case MT_DAMAGEDGFXLEVEL:
        if (const auto* set = dynamic_cast<const MDamagedGfxLevelMsg*>(&message); set && IsClientInSession())
            SetDamagedGFXLevel(static_cast<int32_t>(set->level & 3u));
        return true;
    default:
        return false;
    }
}

void MFragile::Save(cPropertySink& visitor) const {
    SGameEntity::Save(visitor);
    netPart->Save(visitor);
    visitor.BeginTable("_fragile");
    if (damagedGFXLevel != 0) visitor.WriteField("damagedGFXLevel", cTypedValue::Int(damagedGFXLevel));
    visitor.BeginTable("damage");
    visitor.EndTable();
    visitor.EndTable();
}
