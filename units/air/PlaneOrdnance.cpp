// The plane's ordnance queries, its release sequence and the control limit while loaded.
#include "units/Plane.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "net/messages/PlaneMsgs.h"
#include "units/PlaneSquadron.h"
#include "units/air/PartAnims.h"
#include "units/air/PlaneSession.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/BombPlatform.h"
#include "units/weapons/BombPlatformEntity.h"
#include "units/weapons/Rocket.h"
#include "units/weapons/RocketClass.h"
#include "world/GameWorld.h"

#include <cmath>

namespace {

// Ordnance codes the record has no constant for: paratroopers and the dummy kamikaze.
constexpr int32_t kParatrooperKind = 49;
constexpr int32_t kDummyKamikazeKind = 45;

} // namespace

void MPlane::AddWeaponPlatform(std::unique_ptr<MBombPlatform> platform) {
    // The plane keeps at most 8 platforms; an equipment with more keeps the first ones.
    if (!platform || weaponPlatforms.size() >= kMaxPlatforms) return;
    weaponPlatforms.push_back(std::move(platform));
}

bool MPlane::IsArmed(int32_t) const {
    if (IsType(kKamikazeTypeCode)) return true;
    for (const auto& platform : weaponPlatforms)
        if (platform->HasKind(MBombPlatform::kAnyDropped)) return true;
    return false;
}

bool MPlane::HasOrdnanceKind(int32_t kind) const {
    for (const auto& platform : weaponPlatforms)
        if (platform->HasKind(kind)) return true;
    return false;
}

bool MPlane::HasPlainBombs() const {
    for (const auto& platform : weaponPlatforms) {
        if (!platform->HasKind(MBombPlatform::kAnyDropped)) continue;
        switch (platform->Kind()) {
        case MBombPlatform::kDepthCharge:
        case kParatrooperKind:
        case MBombPlatform::kTorpedo:
        case MBombPlatform::kRocket:
        case kDummyKamikazeKind:
            break;
        default:
            return true;
        }
    }
    return false;
}

bool MPlane::HasGuidedRockets() const {
    for (const auto& platform : weaponPlatforms)
        if (platform->HasKind(MBombPlatform::kRocket) && platform->Guidance() > 0.0f) return true;
    return false;
}

bool MPlane::HasUnguidedRockets() const {
    for (const auto& platform : weaponPlatforms)
        if (platform->HasKind(MBombPlatform::kRocket) && platform->Guidance() <= 0.0f) return true;
    return false;
}

int32_t MPlane::GetTotalAmmo() const {
    int32_t total = 0;
    for (const auto& platform : weaponPlatforms)
        total += platform->Ammo();
    return total;
}

int32_t MPlane::GetDropAmmo() const {
    int32_t total = 0;
    for (const auto& platform : weaponPlatforms)
        if (platform->HasKind(MBombPlatform::kAnyDropped)) total += platform->Ammo();
    return total;
}

float MPlane::GetAmmoFraction() const {
    int32_t ammo = 0;
    int32_t capacity = 0;
    for (const auto& platform : weaponPlatforms) {
        ammo += platform->Ammo();
        capacity += platform->Capacity();
    }
    if (capacity <= 1) return static_cast<float>(ammo);
    return static_cast<float>(ammo) / static_cast<float>(capacity);
}

cVector3 MPlane::EstimateImpactPoint() const {
    const cMatrix4& m = flight.matrix;
    const cVector3 p = m.Translation();
    cVector3 point = p + m.Axis(2) * (p.y / 2.8f);
    const float ground = GetSurfaceHeightAt(point.x, point.z);
    point.y = ground > -1000.0f ? ground : 0.0f;
    return point;
}

namespace {

bool RocketMatches(const MBombPlatform& platform, bool unguided, bool airTarget) {
    if (!platform.HasKind(MBombPlatform::kRocket)) return false;
    if ((platform.Guidance() <= 0.0f) != unguided) return false;
    const bool merged = g_World && g_World->rocketTypesAnyTarget;
    return merged || platform.AimsAtAir() == airTarget;
}

} // namespace

MBombPlatform* MPlane::FindRocket(bool unguided, bool airTarget) const {
    for (const auto& platform : weaponPlatforms)
        if (RocketMatches(*platform, unguided, airTarget)) return platform.get();
    return nullptr;
}

int32_t MPlane::CountRockets(bool unguided, bool airTarget) const {
    int32_t count = 0;
    for (const auto& platform : weaponPlatforms)
        if (RocketMatches(*platform, unguided, airTarget)) count += platform->Ammo();
    return count;
}

int32_t MPlane::GetRocketCount() const {
    int32_t count = 0;
    for (const auto& platform : weaponPlatforms)
        if (platform->Kind() == MBombPlatform::kRocket) count += platform->Ammo();
    return count;
}

void MPlane::ForceRelease() {
    ApplyForceRelease();
    // Every copy of the plane drops the same load in its own bombing step.
    if (PlaneSessionMode() == 0) return;
    MPlaneBombTriggerMsg message;
    message.entityId = Id();
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
}

void MPlane::ApplyForceRelease() {
    // A shut bay would hold the load back for the whole opening time.
    if (!AreBayDoorsReady()) partAnims->bayDoor.Jump(1);
    ++numBombsTriggered;
}

void MPlane::ReleaseRocket(MBombPlatform& platform) {
    MRocketClass* rocketClass = platform.RocketClass();
    if (!rocketClass || !world) return;
    const cMatrix4& frame = GetWorldMatrix();
    cVector3 forward = frame.Axis(2);
    const float length = forward.Length();
    if (!(length > 0.0f) || !IsFinite(frame.Translation())) return;
    forward = forward * (1.0f / length);
    std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(party, frame.Translation(), forward);
    cVector3 carrier;
    GetVelocity(carrier);
    if (IsFinite(carrier)) rocket->part.velocity = rocket->part.velocity + carrier;
    rocket->part.SetOwner(this);
    rocket->race = race;
    rocket->SetTarget(platform.NextTarget(), platform.NextOffset(), platform.NextStrength());
    const cMatrix4 start = rocket->localMatrix;
    // The world owns its roots and deletes them once they are removed.
    MRocket* flying = rocket.release();
    flying->AddToScene(nullptr, world, start);
    flying->Activate();
}

float MPlane::GetBombFallTime(float height) const {
    if (height <= 0.0f) return 0.0f;
    // The bomb leaves with 3 m/s downwards.
    const float a = dynamics->V.y - 3.0f;
    return (a + std::sqrt(a * a + 2.0f * 9.81f * height)) / 9.81f;
}

float MPlane::GetRocketReach() const {
    for (const auto& platform : weaponPlatforms) {
        if (platform->Kind() != MBombPlatform::kRocket) continue;
        const float v = platform->Guidance();
        const float reach = 9.81f * v * v;
        return std::isfinite(reach) ? reach : 0.0f;
    }
    return 0.0f;
}

void MPlane::SetForcedDrop(int32_t n) {
    forcedDrop = (n > 0 && active && IsArmed(0)) ? n : 0;
}

float MPlane::GetControlLimit() const {
    float a = 1.0f;
    for (const auto& platform : weaponPlatforms) {
        if (!platform->HasKind(MBombPlatform::kAnyDropped)) continue;
        a = LerpClamped(0.0f, 1.0f, 0.8f, planeClass ? planeClass->bombControlLimit : 1.0f, platform->Load());
        break;
    }
    const float turbo = planeClass ? planeClass->turboControlLimit : 1.0f;
    return turboActive ? a * turbo : a;
}

bool MPlane::DropAll() {
    float delay = 0.0f;
    int32_t kind = 0;
    bool fired = false;
    for (const auto& platform : weaponPlatforms) {
        if (!platform->HasKind(MBombPlatform::kAnyDropped) || platform->IsReloading()) continue;
        kind = platform->Kind();
        platform->Fire(delay);
        if (kind == MBombPlatform::kRocket) ReleaseRocket(*platform);
        fired = true;
        // One weapon a release, but a level bomber empties every platform in a stick.
        if (!IsType(16) || kind == MBombPlatform::kTorpedo || kind == MBombPlatform::kDepthCharge ||
            kind == MBombPlatform::kRocket)
            break;
        delay += RandomFloat(1, 0.9f, 1.1f) * (planeClass ? planeClass->bombDelay : 0.0f);
    }
    if (!fired) return false;
    bombing = true;
    // The squadron's release rules count dropped loads; a rocket is not one.
    if (kind != MBombPlatform::kRocket)
        if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(Squadron())) squadron->OnPlaneReleased(this);
    return true;
}

void MPlane::ReloadAll() {
    for (const auto& platform : weaponPlatforms)
        platform->Reload();
    for (MBombPlatformEntity* platform : PlatformEntities())
        platform->Reload();
}

void MPlane::BombingStep(float dt) {
    bombDelay -= dt;
    if (bombDelay >= 0.0f) return;
    if (numBombsTriggered > 0) {
        --numBombsTriggered;
        DropAll();
        bombDelay = RandomFloat(1, 0.9f, 1.1f) * (planeClass ? planeClass->bombDelay : 0.0f);
    } else if (bombing && bombDelay < -1.2f) {
        bombDelay = -0.5f;
        bool reloading = false;
        for (const auto& platform : weaponPlatforms)
            reloading = reloading || platform->IsReloading();
        if (!reloading) bombing = false;
    }
}
