#include "units/weapons/BombPlatformEntity.h"

#include "core/DebugLog.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "net/MultiPlayer.h"
#include "net/messages/WeaponMsgs.h"
#include "script/ScriptValue.h"
#include "units/BulletClass.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/air/PilotBot.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceKinds.h"
#include "units/net/NetEntity.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/Paratrooper.h"
#include "units/weapons/RocketClass.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/WarningManager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kRocketType = 51;
constexpr float kHalfTurn = 3.14159265f;

bool IsAliveUnit(const SEntity* unit) {
    return unit && unit->active && !unit->deadMeat;
}

} // namespace

MBombPlatformEntity::MBombPlatformEntity(int32_t typeCode, bool lowRange, int32_t wantedId)
    : MGun(typeCode, lowRange, wantedId) {}

bool MBombPlatformEntity::IsType(int32_t code) const {
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 30:
    case 32:
    case kTypeCode:
        return true;
    default:
        return code == type;
    }
}

const MBombPlatform* MBombPlatformEntity::PlatformClass() const {
    return dynamic_cast<const MBombPlatform*>(DeviceClass());
}

MBulletClass* MBombPlatformEntity::BulletClass() const {
    return DeviceClass() ? DeviceClass()->GetDefaultBulletClass() : nullptr;
}

int32_t MBombPlatformEntity::SessionMode() const {
    if (sessionOverride >= 0) return sessionOverride;
    return g_World ? g_World->session.Mode() : MMultiPlayer::kModeNone;
}

float MBombPlatformEntity::Now() const {
    return g_World ? g_World->WorldTime() : 0.0f;
}

// --- Operations ---

void MBombPlatformEntity::SetAmmo(int32_t n) {
    ammo = orgAmmo = n;
}

void MBombPlatformEntity::SetRepeatTime(float t) {
    reloadPeriod = reloadCountdown = std::max(t, kMinReloadPeriod);
}

MBombEntity* MBombPlatformEntity::HangingBomb() const {
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (MBombEntity* bomb = MBombEntity::FromEntity(child))
            if (!bomb->IsPlaceholder()) return bomb;
    return nullptr;
}

int32_t MBombPlatformEntity::CountHanging() const {
    int32_t n = 0;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (const MBombEntity* bomb = MBombEntity::FromEntity(child))
            if (!bomb->IsPlaceholder()) ++n;
    return n;
}

bool MBombPlatformEntity::CanFire(bool checkReload) const {
    return MGun::CanFire(checkReload) && HangingBomb() != nullptr;
}

bool MBombPlatformEntity::IsUnguided(const MBulletClass* cls) {
    const auto* rocket = dynamic_cast<const MRocketClass*>(cls);
    return !rocket || !(rocket->guidance > 0.0f);
}

bool MBombPlatformEntity::IsUnguidedProjectile(const SEntity* projectile) {
    const auto* bullet = dynamic_cast<const MBullet*>(projectile);
    return IsUnguided(bullet ? bullet->bulletClass : nullptr);
}

MBombEntity* MBombPlatformEntity::MakeBomb(const cMatrix4& local, int32_t slot) {
    MBulletClass* cls = BulletClass();
    SEntity* unit = parent;
    // A class that makes no bomb (none, or a kind without a body) leaves the platform empty.
    MBulletBase* made = cls ? cls->CreateProjectile(0, unit ? unit->party : party, cVector3{},
                                                    cVector3{0.0f, 0.0f, 1.0f}, false, false, nullptr)
                            : nullptr;
    MBombEntity* bomb = made ? MBombEntity::FromEntity(&made->Entity()) : nullptr;
    if (!bomb) {
        if (made) made->Entity().Remove(KillReason::kNone);
        return nullptr;
    }
    if (unit) {
        bomb->race = unit->race;
        bomb->party = unit->party;
    }
    bomb->SetParent(this);
    bomb->SetLocalMatrix(local);
    bomb->storedMatrix = bomb->GetWorldMatrix();
    if (unit) bomb->part.SetOwner(unit);
    bomb->part.lastPosition = bomb->part.previousPosition = bomb->GetWorldPosition();
    bomb->slotIndex = slot;
    // Only the host hangs bombs: one hung as the scene loads is announced once it has loaded.
    if (MNetEntity* net = bomb->GetNetEntity(); net && !MNetEntity::announce) net->announceFromScene = true;
    const MBombPlatform* platformClass = PlatformClass();
    if ((platformClass && platformClass->hideAmmo) || bomb->IsType(Paratrooper::kTypeCode)) bomb->SetVisible(false);
    return bomb;
}

void MBombPlatformEntity::GenerateBomb() {
    // Nothing left in stock hangs nothing: the stock never goes below 0 (an empty platform must
    // count as empty to reload). Rockets stay in the stock until the plane launches them.
    if (deadMeat || ammo < 1 || RocketClass()) return;
    // A class that hangs no body here (none, or a kind without one) keeps its stock; a client
    // takes one for the bomb the host hangs and announces.
    if (SessionMode() != MMultiPlayer::kModeClient && !MakeBomb(cMatrix4{}, -1)) return;
    --ammo;
}

bool MBombPlatformEntity::CarriesKind(int32_t code) const {
    if (HasAmmoOfKind(code, false)) return true;
    // The stock answers by the platform's class (rockets, and kinds that hang no body).
    const MBulletClass* cls = BulletClass();
    return cls && ammo > 0 && cls->IsKindOf(code);
}

MRocketClass* MBombPlatformEntity::RocketClass() const {
    return dynamic_cast<MRocketClass*>(BulletClass());
}

float MBombPlatformEntity::Guidance() const {
    const MRocketClass* rockets = RocketClass();
    return rockets ? rockets->guidance : 0.0f;
}

bool MBombPlatformEntity::AimsAtAir() const {
    const MRocketClass* rockets = RocketClass();
    return rockets && rockets->antiAir;
}

bool MBombPlatformEntity::TakeRocket() {
    if (!RocketClass() || ammo < 1) return false;
    --ammo;
    ++drops;
    reloadCountdown = reloadPeriod;
    return true;
}

void MBombPlatformEntity::AimNext(SEntity* target, const cVector3& offset, float strength) {
    // A link is bound to its entity for life: a new target takes a new one.
    if (!target) {
        nextTarget.reset();
    } else if (!nextTarget || nextTarget->Target() != target) {
        nextTarget = std::make_unique<cClearingEntityLink>(target);
    }
    nextOffset = offset;
    nextStrength = strength;
}

bool MBombPlatformEntity::InBombBay() const {
    const MVehicle* unit = Owner();
    const MVehicleClass* unitClass = unit ? unit->VehicleClass() : nullptr;
    const MPlatformDef* mount = unitClass ? unitClass->GetPlatform(platformIndex) : nullptr;
    return mount && mount->usesBayDoor;
}

void MBombPlatformEntity::DropBombs(float t) {
    dropBombs = true;
    toRepeatTime += t;
}

void MBombPlatformEntity::SetFireTarget(const cVector3& point, const cVector3& step) {
    fireTargetSet = true;
    fireTargetPoint = point;
    fireTargetStep = step;
}

// A computer pilot spreads what its plane releases by its skill; a player's drop keeps the
// mount's own spread.
static float PilotThrowMul(SEntity* unit, const MBulletClass* projectile) {
    const MPlane* plane = MPlane::FromEntity(unit);
    const MPilotBot* pilot = plane ? plane->PilotBot() : nullptr;
    if (!pilot || !pilot->IsSeatComputerControlled(MPilotBot::kPilotSeat)) return 1.0f;
    return pilot->GetThrowMul(projectile);
}

void MBombPlatformEntity::DropBomb(bool explicitSpread, float angle, float tilt) {
    MBombEntity* bomb = HangingBomb();
    if (bomb) {
        if (!explicitSpread) {
            const float s = mountSpread * PilotThrowMul(parent, bomb->part.Class());
            angle = RandomFloat(1, 0.0f, kHalfTurn);
            tilt = std::tan(RandomFloat(1, 0.0f, s));
        }
        spreadAngle = angle;
        spreadTilt = tilt;
        cVector3 spread{std::cos(angle) * tilt, -std::sin(angle) * tilt, 1.0f};
        cVector3 u;
        if (parent) parent->GetVelocity(u);
        const float speed = IsFinite(u) ? u.Length() : 0.0f;
        u = speed > 0.0f ? u * (1.0f / speed) : cVector3{};
        const float d = mountDrift;
        const cVector3 side{u.z, 0.0f, -u.x};
        cVector3 drift = side * RandomFloat(1, -d, d) + u * RandomFloat(1, -0.5f * d, 0.3f * d);
        if (bomb->IsType(kRocketType) && IsUnguidedProjectile(bomb)) {
            spread = cVector3{1.0f, 1.0f, 1.0f};
            drift = cVector3{};
        }
        const float now = Now();
        if (now - lastReleaseTime > kReleaseCueGap)
            lastReleaseTime = now;
        else
            bomb->part.releaseCue = false;
        bomb->part.Release(spread, drift);
        const MBombPlatform* platformClass = PlatformClass();
        if (platformClass && platformClass->launchSpeed != 0.0f)
            bomb->part.velocity = bomb->part.velocity + GetWorldMatrix().Axis(1) * platformClass->launchSpeed;
        bomb->SetVisible(true);
        lastBombId = bomb->Id();
        lastBombSlot = bomb->slotIndex;
        lastBombMatrix = bomb->GetWorldMatrix();
        lastBombVelocity = bomb->part.velocity;
        lastBombDrift = drift;
        if (fireTargetSet && bomb->IsType(Paratrooper::kTypeCode)) {
            // Each paratrooper of the stick lands near the aim point, which then moves on.
            if (Paratrooper* trooper = Paratrooper::FromEntity(bomb))
                trooper->SetLandingPoint(fireTargetPoint + cVector3{RandomFloat(1, -kLandingScatter, kLandingScatter),
                                                                    0.0f,
                                                                    RandomFloat(1, -kLandingScatter, kLandingScatter)});
            fireTargetPoint = fireTargetPoint + fireTargetStep * toRepeatTime;
        }
        if (parent) bomb->part.playerIndex = MNetEntity::RoleOwnerSlot(*parent, 0);
        ++drops;
        if (ammo < 1)
            fireTargetSet = false;
        else
            GenerateBomb();
    }
    // The mission hears of each drop request a plane's platform carries out, bomb or none.
    SEntity* top = parent;
    while (top && top->parent)
        top = top->parent;
    if (top && top->IsType(EntityType::kPlane))
        if (const auto* plane = dynamic_cast<const MPlane*>(top))
            if (const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(plane->Squadron()))
                GetWarningManager()->OnAmmoType(squadron, squadron->ArmamentNumber());
    reloadCountdown = reloadPeriod;
}

bool MBombPlatformEntity::Fire() {
    if (!CanFire(true)) return false;
    DropBomb(false, 0.0f, 0.0f);
    if (SessionMode() == MMultiPlayer::kModeClient) return true;
    MBombPlatformFireMsg message;
    message.entityId = Id();
    message.targetId = lastBombId;
    message.vectors[0] = lastBombMatrix.Translation();
    MatrixToAngles(lastBombMatrix, message.vectors[1]);
    message.vectors[2] = lastBombVelocity;
    message.vectors[3] = lastBombDrift;
    if (SessionMode() == MMultiPlayer::kModeHost)
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
    StartSlotReload(lastBombSlot);
    const MBullet* bomb = MBullet::FromEntity(GetObjectById(lastBombId));
    const char* name =
        bomb && bomb->bulletClass && bomb->bulletClass->Name().CStr() ? bomb->bulletClass->Name().CStr() : "unnamed";
    DebugPrintf("MBombPlatform::Fire: fire msg sent, (%s)", name);
    return true;
}

void MBombPlatformEntity::OnFireMessage(const MBombPlatformFireMsg& message) {
    DebugPrintf("MBombPlatform - fire msg received");
    DropBomb(false, 0.0f, 0.0f);
    MBombEntity* bomb = MBombEntity::FromEntity(message.targetId ? GetObjectById(message.targetId) : nullptr);
    if (!bomb) {
        DebugPrintf("MBombPlatform - fire msg received, BUT bomb NOT founded!!!");
        return;
    }
    DebugPrintf("MBombPlatform - fire msg received: bomb founded: %s", bomb->GetName() ? bomb->GetName() : "");
    // The host's numbers are taken only when they are numbers.
    if (!IsFinite(message.vectors[0]) || !IsFinite(message.vectors[1]) || !IsFinite(message.vectors[2]) ||
        !IsFinite(message.vectors[3]))
        return;
    cMatrix4 frame;
    MatrixFromAngles(frame, message.vectors[0], message.vectors[1], cVector3{1.0f, 1.0f, 1.0f});
    bomb->storedMatrix = frame;
    bomb->SetLocalMatrix(frame);
    bomb->part.velocity = message.vectors[2];
    bomb->part.releaseError = message.vectors[3];
    const int32_t current = g_World ? g_World->WorldStepCount() : 0;
    const int32_t steps = MBombEntity::TickSteps(message.tick, current, bomb->bulletClass);
    if (steps < 0) bomb->CatchUp(static_cast<float>(-steps) * MBullet::kStep);
}

void MBombPlatformEntity::ReloadStep(float dt) {
    if (!IsEmpty()) return;
    const float multiplier = g_World ? g_World->reloadTimeMultiplier : 1.0f;
    reloadCountdown -= dt * multiplier;
    if (reloadCountdown >= 0.0f) return;
    if (SessionMode() != MMultiPlayer::kModeClient) {
        MBombPlatformReloadMsg message(-1);
        message.entityId = Id();
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverLocal);
        reloadCountdown = reloadPeriod;
    } else {
        reloadCountdown = 0.0f;
    }
}

void MBombPlatformEntity::Reload() {
    reloadCountdown = reloadPeriod;
    if (HangingBomb()) {
        ammo = orgAmmo - 1;
    } else {
        ammo = orgAmmo;
        GenerateBomb();
    }
}

bool MBombPlatformEntity::HasAmmoOfKind(int32_t code, bool includeStock) const {
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (child->IsType(code)) return true;
    const MBulletClass* cls = BulletClass();
    return includeStock && CanReloadDevice() && cls && cls->IsKindOf(code);
}

MBulletClass* MBombPlatformEntity::GetAmmoClass(bool includeStock) const {
    if (const MBombEntity* bomb = HangingBomb()) return bomb->bulletClass;
    MBulletClass* cls = BulletClass();
    if (includeStock && CanReloadDevice() && cls && cls->IsKindOf(EntityType::kBomb)) return cls;
    return nullptr;
}

float MBombPlatformEntity::GetAmmoFraction() const {
    if (orgAmmo == 0) return 0.0f;
    return static_cast<float>(CountHanging() + ammo) / static_cast<float>(orgAmmo);
}

float MBombPlatformEntity::GetReloadCountdown() const {
    return reloadCountdown;
}

bool MBombPlatformEntity::IsEmpty() const {
    return ammo + CountHanging() == 0;
}

float MBombPlatformEntity::GetRemainingDropTime() const {
    const MBombPlatform* platformClass = PlatformClass();
    const float repeat = platformClass ? platformClass->repeatTime : MBombPlatform::kDefaultRepeatTime;
    return static_cast<float>(std::max(CountHanging() + ammo - 1, 0)) * repeat;
}

// --- Entity ---

void MBombPlatformEntity::StepInWorld(float dt) {
    Step(dt);
    StepPlatform(dt);
}

void MBombPlatformEntity::StepPlatform(float dt) {
    MVehicle* unit = Owner();
    if (!unit || !IsAliveUnit(unit)) return;
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (child->IsType(Paratrooper::kTypeCode))
            if (MBombEntity* trooper = MBombEntity::FromEntity(child)) trooper->SetVisible(false);
    if (toRepeatTime > -1.0f) toRepeatTime -= dt;
    if (CanReloadDevice()) ReloadStep(dt);
    if (!(dropBombs && dt > 0.0f && toRepeatTime < 0.0f)) return;
    if (CanFire(true)) {
        // A plane drops a whole stick, each bomb once the bay over its mount stands open; any
        // other unit one bomb a request.
        if (unit->IsType(EntityType::kPlane)) {
            const auto* plane = dynamic_cast<const MPlane*>(unit);
            if (plane && !plane->BombBayAllowsDrop(platformIndex)) return;
        } else {
            dropBombs = false;
        }
        MGunFireMsg message;
        message.entityId = Id();
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverLocal);
        const MBombPlatform* platformClass = PlatformClass();
        toRepeatTime = platformClass ? platformClass->repeatTime : MBombPlatform::kDefaultRepeatTime;
    } else if (deadMeat || ammo < 1) {
        dropBombs = false;
    }
}

bool MBombPlatformEntity::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_BOMBPLATFORM_FIRE:
        if (const auto* fire = dynamic_cast<const MBombPlatformFireMsg*>(&message)) OnFireMessage(*fire);
        return true;
    case MT_BOMBPLATFORM_RELOAD:
        Reload();
        return true;
    default:
        return MGun::HandleMessage(message);
    }
}

void MBombPlatformEntity::Activate() {
    MGun::Activate();
    // A plane's equipment gives the load and reload time of the mount it names.
    const auto* plane = dynamic_cast<const MPlane*>(Owner());
    const MVehicleClass* planeClass = plane ? plane->VehicleClass() : nullptr;
    if (const MEquipment* equipment = planeClass ? planeClass->GetEquipment(plane->originalEquipmentIndex) : nullptr)
        for (const MEquipmentItem& item : *equipment)
            if (item.ammunition > 0 && item.platform == platformIndex) {
                SetAmmo(item.ammunition);
                SetRepeatTime(item.reloadTime);
            }
    if (!GetSaveTable().IsTable()) GenerateBomb();
}

void MBombPlatformEntity::Save(cPropertySink& visitor) const {
    MGun::Save(visitor);
    visitor.BeginTable("_bombPlatform");
    visitor.WriteField("ammo", cTypedValue::Int(ammo));
    visitor.WriteField("orgAmmo", cTypedValue::Int(orgAmmo));
    visitor.WriteField("toRepeatTime", cTypedValue::Float(toRepeatTime));
    visitor.WriteField("dropBombs", cTypedValue::Bool(dropBombs));
    visitor.EndTable();
}

void MBombPlatformEntity::Load() {
    MGun::Load();
    const cScriptValue saved = GetSaveTable();
    if (!saved.IsTable()) return;
    ReadPlatformSection(saved.Field("_bombPlatform"));
    if (parent)
        for (SEntity* child = firstChild; child; child = child->nextSibling)
            child->race = parent->race;
}

void MBombPlatformEntity::ReadPlatformSection(const cScriptValue& section) {
    if (!section.IsTable()) return;
    int32_t n = 0;
    if (section.Field("ammo").GetWholeNumber(n)) ammo = n;
    if (section.Field("orgAmmo").GetWholeNumber(n)) orgAmmo = n;
    const cScriptValue repeat = section.Field("toRepeatTime");
    if (repeat.IsNumber() && std::isfinite(repeat.ToFloat())) toRepeatTime = repeat.ToFloat();
    const cScriptValue drop = section.Field("dropBombs");
    if (drop.IsBool()) dropBombs = drop.ToBool();
}

// --- The multiple platform ---

MMultipleBombPlatformEntity::MMultipleBombPlatformEntity(int32_t typeCode, bool lowRange, int32_t wantedId)
    : MBombPlatformEntity(typeCode, lowRange, wantedId) {}

bool MMultipleBombPlatformEntity::IsType(int32_t code) const {
    return code == kTypeCode || MBombPlatformEntity::IsType(code);
}

int32_t MMultipleBombPlatformEntity::SlotCount() const {
    const MBombPlatform* platformClass = PlatformClass();
    const int32_t n = platformClass ? static_cast<int32_t>(platformClass->platforms.size()) : 0;
    return std::min(n, kSlots);
}

int32_t MMultipleBombPlatformEntity::PlaceholderCount() const {
    int32_t n = 0;
    for (const Slot& slot : slots)
        if (slot.Placeholder()) ++n;
    return n;
}

bool MMultipleBombPlatformEntity::IsReloading() const {
    for (const Slot& slot : slots)
        if (slot.timer >= 0.0f) return true;
    return false;
}

void MMultipleBombPlatformEntity::SetAmmo(int32_t n) {
    MBombPlatformEntity::SetAmmo(n);
    pendingCount = n;
}

void MMultipleBombPlatformEntity::StartSlotReload(int32_t slot) {
    if (slot == -1) {
        for (int32_t i = 0; i < kSlots; ++i)
            if (slots[static_cast<size_t>(i)].timer < 0.0f) {
                slot = i;
                break;
            }
    }
    if (slot < 0 || slot >= kSlots) return;
    slots[static_cast<size_t>(slot)].flag = false;
    slots[static_cast<size_t>(slot)].timer = reloadPeriod;
}

void MMultipleBombPlatformEntity::RemovePlaceholder(int32_t slot, int32_t reason) {
    Slot& entry = slots[static_cast<size_t>(slot)];
    if (SEntity* placeholder = entry.Placeholder())
        if (!placeholder->removalPending) placeholder->Remove(reason);
    entry.placeholder.reset();
}

void MMultipleBombPlatformEntity::GenerateBomb() {
    if (deadMeat) return;
    const MBombPlatform* platformClass = PlatformClass();
    MBulletClass* cls = BulletClass();
    const MVehicle* unit = Owner();
    const MVehicleClass* unitClass = unit ? unit->VehicleClass() : nullptr;
    const int32_t count = SlotCount();
    for (int32_t i = 0; i < count && ammo > 0; ++i) {
        Slot& slot = slots[static_cast<size_t>(i)];
        if (slot.Placeholder() || slot.flag) continue;
        // The placeholder is a body of the bomb's kind that only shows where the next bomb hangs.
        MBulletBase* made = cls ? cls->CreateProjectile(0, unit ? unit->party : party, cVector3{},
                                                        cVector3{0.0f, 0.0f, 1.0f}, false, false, nullptr)
                                : nullptr;
        SEntity* placeholder = made ? &made->Entity() : nullptr;
        if (!placeholder) break;
        const MPlatformDef* mount = unitClass && platformClass
                                        ? unitClass->GetPlatform(platformClass->platforms[static_cast<size_t>(i)])
                                        : nullptr;
        placeholder->SetParent(this);
        placeholder->SetLocalMatrix(mount ? mount->mountMatrix : cMatrix4{});
        if (unit) {
            placeholder->party = unit->party;
            placeholder->race = unit->race;
        }
        // A placeholder neither flies nor counts as a hanging bomb.
        if (MBombEntity* body = MBombEntity::FromEntity(placeholder)) body->slotIndex = MBombEntity::kPlaceholderSlot;
        slot.placeholder = std::make_unique<cClearingEntityLink>(placeholder);
        --ammo;
    }
    generationTimer = 0.5f;
}

void MMultipleBombPlatformEntity::GenerateRealAmmo(int32_t slot) {
    DebugPrintf("  MultiBomb  GenerateRealAmmo: %d", slot);
    // A slot from a peer outside the 40 names nothing.
    if (slot < 0 || slot >= kSlots) return;
    if (!active || deadMeat) return;
    const MBombPlatform* platformClass = PlatformClass();
    const MVehicle* unit = Owner();
    const MVehicleClass* unitClass = unit ? unit->VehicleClass() : nullptr;
    if (SessionMode() != MMultiPlayer::kModeClient) {
        const MPlatformDef* mount =
            unitClass && platformClass && slot < static_cast<int32_t>(platformClass->platforms.size())
                ? unitClass->GetPlatform(platformClass->platforms[static_cast<size_t>(slot)])
                : nullptr;
        MakeBomb(mount ? mount->mountMatrix : cMatrix4{}, slot);
    }
    RemovePlaceholder(slot, KillReason::kNone);
    Slot& entry = slots[static_cast<size_t>(slot)];
    generationTimer = 1.2f;
    entry.flag = true;
    entry.timer = kIdle;
}

void MMultipleBombPlatformEntity::ReloadStep(float dt) {
    const float multiplier = g_World ? g_World->reloadTimeMultiplier : 1.0f;
    for (int32_t i = 0; i < kSlots; ++i) {
        Slot& slot = slots[static_cast<size_t>(i)];
        if (slot.timer < 0.0f) continue;
        slot.timer -= dt * multiplier;
        if (slot.timer >= 0.0f) continue;
        slot.timer = kIdle;
        ++pendingCount;
        if (SessionMode() != MMultiPlayer::kModeClient) {
            MBombPlatformReloadMsg message(i);
            message.entityId = Id();
            MNetEntity::PostMessage(this, message, MNetEntity::kDeliverLocal);
            return;
        }
        slot.flag = true;
    }
}

void MMultipleBombPlatformEntity::Reload() {
    for (int32_t i = 0; i < std::min(orgAmmo, kSlots); ++i) {
        const Slot& slot = slots[static_cast<size_t>(i)];
        if (slot.flag || slot.Placeholder()) continue;
        MMultiBombPlatformGenerateMsg message;
        message.entityId = Id();
        message.value = i;
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToServer | MNetEntity::kDeliverLocal);
    }
}

bool MMultipleBombPlatformEntity::HasAmmoOfKind(int32_t code, bool includeStock) const {
    if (MBombPlatformEntity::HasAmmoOfKind(code, includeStock)) return true;
    for (const Slot& slot : slots)
        if (SEntity* placeholder = slot.Placeholder()) return placeholder->IsType(code);
    return false;
}

MBulletClass* MMultipleBombPlatformEntity::GetAmmoClass(bool includeStock) const {
    if (MBulletClass* cls = MBombPlatformEntity::GetAmmoClass(includeStock)) return cls;
    for (const Slot& slot : slots)
        if (const MBullet* placeholder = MBullet::FromEntity(slot.Placeholder())) return placeholder->bulletClass;
    return nullptr;
}

float MMultipleBombPlatformEntity::GetAmmoFraction() const {
    if (orgAmmo == 0) return 0.0f;
    return static_cast<float>(CountHanging()) / static_cast<float>(orgAmmo);
}

float MMultipleBombPlatformEntity::GetReloadCountdown() const {
    float best = 0.0f;
    for (const Slot& slot : slots)
        if (slot.timer > 0.0f && (best == 0.0f || slot.timer < best)) best = slot.timer;
    return best;
}

bool MMultipleBombPlatformEntity::IsEmpty() const {
    return IsReloading();
}

bool MMultipleBombPlatformEntity::Fire() {
    return MBombPlatformEntity::Fire();
}

void MMultipleBombPlatformEntity::OnFireMessage(const MBombPlatformFireMsg& message) {
    if (PlaceholderCount() > 0) --pendingCount;
    ReconcilePlaceholders();
    const MBombEntity* bomb = MBombEntity::FromEntity(message.targetId ? GetObjectById(message.targetId) : nullptr);
    StartSlotReload(bomb ? bomb->slotIndex : -1);
    MBombPlatformEntity::OnFireMessage(message);
}

void MMultipleBombPlatformEntity::ReconcilePlaceholders() {
    const int32_t hanging = CountHanging();
    while (PlaceholderCount() > 0 && std::max(pendingCount - hanging, 0) < PlaceholderCount()) {
        for (int32_t i = 0; i < kSlots; ++i)
            if (slots[static_cast<size_t>(i)].Placeholder()) {
                RemovePlaceholder(i, KillReason::kNone);
                break;
            }
    }
    int32_t accounted = 0;
    for (const Slot& slot : slots)
        if (slot.Placeholder() || slot.flag || slot.timer > 0.0f) ++accounted;
    const int32_t wanted = hanging + PlaceholderCount();
    for (int32_t i = 0; i < kSlots && accounted < wanted; ++i) {
        Slot& slot = slots[static_cast<size_t>(i)];
        if (slot.Placeholder() || slot.flag || slot.timer > 0.0f) continue;
        slot.flag = true;
        ++accounted;
    }
}

void MMultipleBombPlatformEntity::StepInWorld(float dt) {
    if (SessionMode() == MMultiPlayer::kModeClient) {
        ReconcilePlaceholders();
    } else if (generationTimer < 100.0f) {
        generationTimer -= dt;
        if (generationTimer < 0.0f) {
            int32_t first = -1;
            for (int32_t i = 0; i < kSlots && first < 0; ++i)
                if (slots[static_cast<size_t>(i)].Placeholder()) first = i;
            if (first >= 0) {
                MMultiBombPlatformGenerateMsg message;
                message.entityId = Id();
                message.value = first;
                MNetEntity::PostMessage(this, message, MNetEntity::kDeliverLocal);
            } else {
                generationTimer = 999.0f;
            }
        }
    }
    toRepeatTime = -1.0f;
    MBombPlatformEntity::StepInWorld(dt);
    // Each request of the multiple platform drops one bomb at most.
    dropBombs = false;
}

bool MMultipleBombPlatformEntity::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_MULTIBOMBPLATFORM_GENERATE:
        if (const auto* generate = dynamic_cast<const MMultiBombPlatformGenerateMsg*>(&message)) {
            DebugPrintf("  MultiBomb: GenerateMsg: %d", generate->value);
            GenerateRealAmmo(generate->value);
        }
        return true;
    case MT_BOMBPLATFORM_RELOAD:
        if (const auto* reload = dynamic_cast<const MBombPlatformReloadMsg*>(&message)) GenerateRealAmmo(reload->value);
        return true;
    case MT_GUN_FIRE:
        if (PlaceholderCount() > 0 && CountHanging() <= 3) generationTimer = -1.0f;
        return MBombPlatformEntity::HandleMessage(message);
    default:
        return MBombPlatformEntity::HandleMessage(message);
    }
}
