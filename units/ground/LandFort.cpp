#include "units/ground/LandFort.h"

#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "net/MultiPlayer.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "physics/PhysicsScene.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/OrderPrototypeList.h"
#include "units/ReconLevels.h"
#include "units/Stationary.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/classes/LandFortClass.h"
#include "units/naval/Submarine.h"
#include "units/naval/WeaponGameUnit.h"
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/EntityModel.h"
#include "world/scene/PropRead.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr int32_t kGunType = 32;

int32_t Mode() {
    return g_World ? g_World->session.Mode() : MMultiPlayer::kModeNone;
}

bool IsClient() {
    return Mode() == MMultiPlayer::kModeClient;
}

// Stops the effect, leaves it to play out and lets the fort's reference go.
void Drop(cEffect*& effect) {
    if (!effect) return;
    effect->StopAndRelease();
    effect->Release();
    effect = nullptr;
}

bool IsInstallation(const SEntity* entity) {
    return entity && (entity->IsType(UnitType::kAirfield) || entity->IsType(UnitType::kShipyard));
}

} // namespace

MLandFort::MLandFort(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(kTypeCode);
}

MLandFort::~MLandFort() {
    StopFire();
    if (body && g_World && g_World->physicsScene) g_World->physicsScene->RemoveBody(body);
    body = nullptr;
    StopSmoke();
    helperBot.reset();
    gameUnit.reset();
}

const MLandFortClass* MLandFort::FortClass() const {
    return dynamic_cast<const MLandFortClass*>(VehicleClass());
}

bool MLandFort::IsFortress() const {
    const MLandFortClass* fortClass = FortClass();
    return fortClass && fortClass->fortress;
}

cCommandObject* MLandFort::GetCommandObject() {
    return gameUnit.get();
}

void MLandFort::OnChildDestroyed() {
    if (deadMeat) return;
    if (commandBuilding) {
        // An installation of a command building fails and stays in the game.
        SetInferiorFailureByName("InferiorFailure");
        return;
    }
    if (!firstChild) return;
    for (const SEntity* child = firstChild; child; child = child->nextSibling)
        if (!child->deadMeat) return;
    SetDamagedGFXLevel(HighestDamageLevel());
    // The mounts were lost in combat: the fort dies of them.
    if (killReason == KillReason::kNone) killReason = KillReason::kHarm;
    Kill(false);
}

// --- Initialisation ---

void MLandFort::CreateWeaponDirector() {
    if (helperBot) return;
    helperBot = std::make_unique<MUnitHelperBot>(this);
    helperBot->SetSkillLevel(skillLevel);
}

void MLandFort::Activate() {
    // The command part, on the fort's own update list.
    if (!gameUnit) gameUnit = std::make_unique<MWeaponGameUnit>(this, true, GetUpdateCallback());
    MVehicle::Activate();
    const SEntityPropertySource* source = PropertySource();
    const int32_t kind = source ? source->Kind() : 0;
    if (kind == SEntityPropertySource::kKindTree) {
        const CPropTree* tree = source->Tree();
        // Every machine mounts a scene fort's weapons alike (the same ids everywhere).
        if (const MVehicleClass* cls = VehicleClass()) {
            const int32_t number =
                tree && PropRead::IsType(*tree, "Equipment", kPropInt) ? PropRead::Int(*tree, "Equipment") : -1;
            const MEquipment* equipment = cls->GetEquipment(number);
            CreatePlatforms(equipment ? *equipment : MEquipment{}, true, nullptr);
        }
        ApplySceneDamageLevel(tree ? PropRead::Int(*tree, "DamageLevel") : 0);
        if (firstChild && !IsClient()) CreateWeaponDirector();
    }
    CreateBody();
}

void MLandFort::ApplySceneDamageLevel(int32_t level) {
    // A fort that starts damaged starts dead; every machine applies it itself.
    if (level > 0) Kill(true);
    if (MEntityModel* entityModel = EntityModel()) entityModel->SelectVariant(level);
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (child->IsType(kGunType))
            if (auto* mount = dynamic_cast<MFragile*>(child)) mount->ApplyDamagedGFXLevel(level);
}

void MLandFort::SetShadowFactor(c3dNode* node, float value) {
    if (!node) return;
    if (const c3dObject* object = ClassCast<c3dObject>(node); object && object->HasMesh()) {
        const cMesh* mesh = object->GetMesh();
        const float factor[4] = {value, value, value, value};
        for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i)
            if (cMaterial* material = mesh->GetSubset(i)->GetMaterial())
                material->SetOwnConstantVec4("cShadowFactor", factor);
    }
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        SetShadowFactor(child, value);
}

void MLandFort::CreateBody() {
    Dyn::Scene* scene = g_World ? g_World->physicsScene : nullptr;
    const MEntityModel* entityModel = EntityModel();
    if (!scene || body || !entityModel || !entityModel->Resource()) return;
    body = MStationary::CreateCollisionBody(*scene, *entityModel->Resource(), GetWorldMatrix(), this);
}

void MLandFort::Load() {
    MVehicle::Load();
    const SEntityPropertySource* source = PropertySource();
    const int32_t kind = source ? source->Kind() : 0;
    if (kind == SEntityPropertySource::kKindSaved) {
        const cScriptValue saved = GetSaveTable().Field("_landFort");
        if (saved.IsTable()) {
            const cScriptValue gazdi = saved.Field("gazdi");
            if (gazdi.IsTable()) {
                void* entity = nullptr;
                gazdi.Field("ID").ReadInto(cTypedRef::Entity(&entity));
                auto* installation = static_cast<SEntity*>(entity);
                // Only an airfield or a shipyard has damage sections.
                groupId = IsInstallation(installation) ? static_cast<uint16_t>(installation->Id()) : 0;
                const int32_t section = gazdi.Field("section").ToIntOr(-1);
                groupPosition = groupId && section >= 0 ? section : -1;
            }
            const cScriptValue unitTable = saved.Field("gameUnit");
            if (unitTable.IsTable() && gameUnit) {
                cScriptTableReader reader(unitTable);
                gameUnit->LoadState(reader);
            }
        }
    }
    if (kind == SEntityPropertySource::kKindTree && source->Tree()) repairZone.Init(this, *source->Tree());
}

void MLandFort::Save(cPropertySink& visitor) const {
    MVehicle::Save(visitor);
    visitor.BeginTable("_landFort");
    if (MVehicle* installation = Group()) {
        visitor.BeginTable("gazdi");
        visitor.WriteField("ID", cTypedValue::Entity(installation));
        visitor.WriteField("section", cTypedValue::Int(groupPosition));
        visitor.EndTable();
    }
    visitor.BeginTable("gameUnit");
    if (gameUnit) gameUnit->SaveState(visitor);
    visitor.EndTable();
    visitor.EndTable();
}

void MLandFort::SetSkillLevel(int32_t level) {
    MVehicle::SetSkillLevel(level);
    if (!deadMeat && helperBot) helperBot->SetSkillLevel(level);
}

// --- Group ---

MVehicle* MLandFort::Group() const {
    return groupId ? dynamic_cast<MVehicle*>(GetObjectById(groupId)) : nullptr;
}

void MLandFort::SetGroup(MVehicle* installation, int32_t position) {
    groupId = installation ? static_cast<uint16_t>(installation->Id()) : 0;
    groupPosition = installation ? position : -1;
    if (!installation) return;
    if (party >= 2 && (installation->party == 0 || installation->party == 1))
        SetPartyAndRace(installation->party, installation->race, nullptr);
    installation->maxHP = maxHP;
    installation->SetHP(hp);
}

SEntity* MLandFort::GetMainUnit() {
    if (MVehicle* installation = Group()) return installation;
    return this;
}

bool MLandFort::IsSectionOf(int32_t code) const {
    const MVehicle* installation = Group();
    return installation && installation->IsType(code);
}

// --- Damage and effects ---

float MLandFort::FireChance(float maxHp, float hp, float amount, float mul) {
    if (!(maxHp > 0.0f)) return 0.0f;
    return (maxHp - hp) / maxHp * (amount / maxHp * mul * 10.0f);
}

float MLandFort::SecondaryExplosionChance(float maxHp, float hp, float mul) {
    if (!(maxHp > 0.0f)) return 0.0f;
    return std::min(1.0f, (maxHp - hp) / maxHp) * mul * 0.01f;
}

int32_t MLandFort::ExplosionPointIndex(float draw, int32_t count) {
    if (count <= 0) return 0;
    // A draw of exactly count would name no point.
    return std::clamp(static_cast<int32_t>(draw), 0, count - 1);
}

void MLandFort::TakeDamage(float amount) {
    const MLandFortClass* cls = FortClass();
    if (cls && cls->smokeFireChanceMul > 0.0f) {
        const float chance = FireChance(maxHP, hp, amount, cls->smokeFireChanceMul);
        if (RandomFloat(1, 0.0f, 1.0f) < chance) StartFire();
    }
    MVehicle::TakeDamage(amount);
    if (MVehicle* installation = Group()) installation->TakeDamage(amount);
}

float MLandFort::RandomDuration() const {
    const MLandFortClass* cls = FortClass();
    return cls ? RandomFloat(1, cls->smokeFireDurationMin, cls->smokeFireDurationMax) : 0.0f;
}

cEffect* MLandFort::StartAtFirePoint(cEffectDef* def) {
    const MLandFortClass* cls = FortClass();
    return StartAtLocalPoint(def, cls ? cls->FirePoint() : cVector3{});
}

cEffect* MLandFort::StartAtLocalPoint(cEffectDef* def, const cVector3& point) {
    if (!def) return nullptr;
    if (c3dNode* node = GetSceneNode()) return AttachEffectAt(node, def, point, true, false, 0);
    // A fort without a model places its effects in the world, where its frame carries the point.
    cVector3 world;
    TransformPoint(world, point, GetWorldMatrix());
    return AttachEffectAt(nullptr, def, world, false, false, 0);
}

void MLandFort::StopFire() {
    Drop(fireEffect);
}

void MLandFort::StopSmoke() {
    Drop(smokeEffect);
}

void MLandFort::StartFire() {
    StopSmoke();
    if (fireEffect) {
        // A new roll only ever lengthens the fire.
        effectTimeLeft = std::max(effectTimeLeft, RandomDuration());
        return;
    }
    const MLandFortClass* cls = FortClass();
    if (!cls || cls->fireEffects.empty()) return;
    const int32_t kind = static_cast<int32_t>(RandomUInt(1) % cls->fireEffects.size());
    fireEffect = StartAtFirePoint(cls->fireEffects[static_cast<size_t>(kind)].Get());
    effectTimeLeft = RandomDuration();
    if (fireEffect) PostEffect(true, kind, effectTimeLeft, 0);
}

void MLandFort::StartSmoke() {
    StopFire();
    if (smokeEffect) {
        effectTimeLeft = std::max(effectTimeLeft, RandomDuration());
        return;
    }
    const MLandFortClass* cls = FortClass();
    if (!cls || !cls->smokeFireEffect) return;
    smokeEffect = StartAtFirePoint(cls->smokeFireEffect.Get());
    effectTimeLeft = RandomDuration();
    if (smokeEffect) PostEffect(true, kSmokeKind, effectTimeLeft, 0);
}

void MLandFort::PostEffect(bool hasValue, int32_t kind, float value, int32_t small) {
    MLandFortEffectMsg message;
    message.entityId = Id();
    message.hasValue = hasValue;
    message.effect = static_cast<uint32_t>(kind) & 7u;
    message.value = value;
    message.small = static_cast<uint32_t>(small) & 7u;
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
}

void MLandFort::PlaySecondary(cEffectDef* def, int32_t a, bool atPoint) {
    if (!def) return;
    const MLandFortClass* cls = FortClass();
    const auto& points = cls ? cls->ExplosionPoints() : std::vector<cVector3>{};
    const bool valid = atPoint && a >= 0 && a < static_cast<int32_t>(points.size());
    cEffect* effect = StartAtLocalPoint(def, valid ? points[static_cast<size_t>(a)] : cVector3{});
    if (!effect) return;
    effect->autoRelease = true;
    effect->Release();
}

void MLandFort::Update(float dt) {
    UpdateDamageLevels(dt);
    repairZone.Update();
    if (helperBot) helperBot->Update(dt);
    const MLandFortClass* cls = FortClass();
    if (fireEffect) {
        effectTimeLeft -= dt;
        burnTime += dt;
        if (effectTimeLeft <= 0.0f) StopFire();
        if (!deadMeat && cls && cls->secondaryExplosionChanceMul > 0.0f && burnTime > 0.0f && !IsClient() &&
            !cls->secondaryExplosionEffects.empty()) {
            const float chance = SecondaryExplosionChance(maxHP, hp, cls->secondaryExplosionChanceMul);
            if (RandomFloat(1, 0.0f, 1.0f) < chance) {
                const size_t count = cls->secondaryExplosionEffects.size();
                const int32_t m = static_cast<int32_t>(RandomUInt(1) % count);
                const int32_t pointCount = static_cast<int32_t>(cls->ExplosionPoints().size());
                const int32_t a = ExplosionPointIndex(RandomFloat(1, 0.0f, static_cast<float>(pointCount)), pointCount);
                PlaySecondary(cls->secondaryExplosionEffects[static_cast<size_t>(m)].Get(), a, true);
                burnTime = BurnTimeAfterExplosion(burnTime, RandomFloat(1, 5.0f, 15.0f));
                PostEffect(false, m, 0.0f, a);
            }
        }
    }
    if (smokeEffect) {
        effectTimeLeft -= dt;
        burnTime += dt;
        if (effectTimeLeft <= 0.0f) StopSmoke();
    }
}

void MLandFort::ApplyTimedEffect(int32_t kind, float duration) {
    const MLandFortClass* cls = FortClass();
    if (kind == kSmokeKind) {
        StopFire();
        if (smokeEffect || !cls || !cls->smokeFireEffect) return;
        smokeEffect = StartAtFirePoint(cls->smokeFireEffect.Get());
        effectTimeLeft = duration;
        return;
    }
    // A kind that names no fire entry is ignored.
    if (!cls || kind < 0 || kind >= static_cast<int32_t>(cls->fireEffects.size())) return;
    StopSmoke();
    if (fireEffect) return;
    fireEffect = StartAtFirePoint(cls->fireEffects[static_cast<size_t>(kind)].Get());
    effectTimeLeft = duration;
}

void MLandFort::PlayExplosionAt(int32_t m, int32_t a) {
    const MLandFortClass* cls = FortClass();
    // Indices from the network name no entry when out of range: ignored.
    if (!cls || m < 0 || m >= static_cast<int32_t>(cls->secondaryExplosionEffects.size())) return;
    const int32_t pointCount = static_cast<int32_t>(cls->ExplosionPoints().size());
    if (a < 0 || (a != 0 && a >= pointCount)) return;
    PlaySecondary(cls->secondaryExplosionEffects[static_cast<size_t>(m)].Get(), a, a != 0);
}

void MLandFort::OnDeath() {
    const float worldTime = g_World ? g_World->WorldTime() : 0.0f;
    if (killReason == KillReason::kHarm && worldTime > 1.0f) {
        SetDamagedGFXLevel(HighestDamageLevel());
        if (MVehicle* installation = Group()) {
            installation->TakeDamage(kGroupDeathDamage);
            if (installation->CheckStateFlags() && !installation->deadMeat) installation->OnChildDestroyed();
        }
        const MLandFortClass* cls = FortClass();
        if (cls && cls->explosionEffect) {
            if (cEffect* effect = StartAtFirePoint(cls->explosionEffect.Get())) {
                effect->autoRelease = true;
                effect->Release();
            }
        }
        if (cls && cls->smokeFireChanceMul > 0.0f) StartSmoke();
        for (SEntity* child = firstChild; child; child = child->nextSibling)
            if (auto* part = dynamic_cast<MVehicle*>(child)) part->SetDamagedGFXLevel(part->HighestDamageLevel());
    }
    MVehicle::OnDeath();
}

// --- Orders and messages ---

bool MLandFort::AcceptsOrderName(const char* orderName) {
    if (!orderName) return false;
    for (const char* name : {"settarget", "clearorders", "cleartarget"})
        if (strcasecmp(orderName, name) == 0) return true;
    return false;
}

bool MLandFort::AcceptsOrderOn(const char* orderName, const SEntity* target) const {
    if (!AcceptsOrderName(orderName)) return false;
    if (!target) {
        const UnitOrderType* prototype = FindOrderPrototype(orderName);
        return prototype && !prototype->NeedsTarget();
    }
    if (!target->IsType(5) && !target->IsType(24) && !target->IsType(26)) return false;
    if (target->deadMeat) return false;
    if (GetPartyRelation(party, target->party) == PartyRelation::kSame) return false;
    if (target->IsType(UnitType::kSubmarine))
        if (auto* submarine = dynamic_cast<MSubmarine*>(const_cast<SEntity*>(target))) return submarine->IsOnSurface();
    return true;
}

void MLandFort::ExecuteOrder(const char* orderName, SEntity* target) {
    if (!orderName || !gameUnit) return;
    if (strcasecmp(orderName, "settarget") == 0)
        gameUnit->SetFireTarget(target, true);
    else if (strcasecmp(orderName, "clearorders") == 0 || strcasecmp(orderName, "cleartarget") == 0)
        gameUnit->SetFireTarget(nullptr, true);
}

bool MLandFort::HandleMessage(const MNetEntMsg& message) {
    if (message.type == MT_ROLEOWNER) {
        MVehicle::HandleMessage(message);
        return true;
    }
    if (const auto* effect = dynamic_cast<const MLandFortEffectMsg*>(&message)) {
        ApplyEffectMessage(*effect);
        return true;
    }
    return MVehicle::HandleMessage(message);
}

void MLandFort::ApplyEffectMessage(const MLandFortEffectMsg& message) {
    const auto kind = static_cast<int32_t>(message.effect);
    if (message.hasValue)
        ApplyTimedEffect(kind, message.value);
    else
        PlayExplosionAt(kind, static_cast<int32_t>(message.small));
}

void MLandFort::AnnounceUnitTo(PlayerRecord* player) {
    MLandFortCreateMsg create;
    const MVehicleClass* cls = VehicleClass();
    MNetEntityFactory::FillFrom(create, cls ? cls->ClassIndex() : 0, this, true);
    FillCreateMessage(create);
    MNetEntity::SendToPlayer(this, player, create);
}

void MLandFort::FillCreateMessage(MLandFortCreateMsg& message) const {
    const MVehicle* installation = Group();
    message.extra.hasEntity = installation != nullptr;
    message.extra.entityId = installation ? static_cast<uint16_t>(installation->Id()) : 0;
}

void MLandFort::ApplyCreateMessage(const MLandFortCreateMsg& message) {
    SEntity* owner = message.extra.hasEntity ? GetObjectById(message.extra.entityId) : nullptr;
    // Only an airfield or a shipyard can take a fort as its body.
    auto* installation = IsInstallation(owner) ? dynamic_cast<MVehicle*>(owner) : nullptr;
    groupId = installation ? static_cast<uint16_t>(installation->Id()) : 0;
    groupPosition = -1;
    damagedGFXLevel = 0;
    if (MEntityModel* entityModel = EntityModel()) entityModel->SelectVariant(0);
}

void MLandFort::JoinWorldList() {
    MVehicle::JoinWorldList();
    if (world) world->JoinTypeList(kTypeCode, this);
}

void MLandFort::LeaveWorldList() {
    MVehicle::LeaveWorldList();
    if (world) world->LeaveTypeList(kTypeCode, this);
}
