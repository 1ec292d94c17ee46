// The plane's ordnance queries, its release sequence and the control limit while loaded.
#include "units/air/Plane.h"

#include "core/helpers/Interpolation.h"
#include "core/math/Vector3Checks.h"
#include "core/random/RandomThreads.h"
#include "net/messages/PlaneMsgs.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PartAnims.h"
#include "units/air/PlaneSession.h"
#include "units/classes/PlaneClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/BombPlatformEntity.h"
#include "units/weapons/Rocket.h"
#include "units/weapons/RocketClass.h"
#include "world/GameWorld.h"
#include "world/ScoringEvents.h"
#include "world/update/WorldClock.h"

#include <cmath>
#include <mutex>

namespace {

// The ordnance codes the queries ask the platforms for.
constexpr int32_t kAnyDropped = 42;
constexpr int32_t kTorpedoKind = 43;
constexpr int32_t kDepthChargeKind = 44;
constexpr int32_t kDummyKamikazeKind = 45;
constexpr int32_t kParatrooperKind = 49;
constexpr int32_t kRocketKind = 51;

} // namespace

bool MPlane::IsArmed(int32_t) const {
    if (IsType(kKamikazeTypeCode)) return true;
    for (const MBombPlatformEntity* platform : PlatformEntities())
        if (platform->CarriesKind(kAnyDropped)) return true;
    return false;
}

bool MPlane::HasOrdnanceKind(int32_t kind) const {
    for (const MBombPlatformEntity* platform : PlatformEntities())
        if (platform->CarriesKind(kind)) return true;
    return false;
}

bool MPlane::HasPlainBombs() const {
    for (const MBombPlatformEntity* platform : PlatformEntities()) {
        if (!platform->CarriesKind(kAnyDropped)) continue;
        bool special = false;
        for (const int32_t kind : {kDepthChargeKind, kParatrooperKind, kTorpedoKind, kRocketKind, kDummyKamikazeKind})
            special = special || platform->CarriesKind(kind);
        if (!special) return true;
    }
    return false;
}

int32_t MPlane::ArmamentNumber() const {
    if (HasTorpedoes()) return 2;
    if (HasDepthCharges()) return 3;
    if (HasRockets()) return 4;
    if (HasParatroopers()) return 5;
    if (HasKamikazeOrdnance()) return 6;
    return HasPlainBombs() ? 1 : 0;
}

bool MPlane::HasGuidedRockets() const {
    for (const MBombPlatformEntity* platform : PlatformEntities())
        if (platform->CarriesKind(kRocketKind) && platform->Guidance() > 0.0f) return true;
    return false;
}

bool MPlane::HasUnguidedRockets() const {
    for (const MBombPlatformEntity* platform : PlatformEntities())
        if (platform->CarriesKind(kRocketKind) && platform->Guidance() <= 0.0f) return true;
    return false;
}

int32_t MPlane::GetTotalAmmo() const {
    int32_t total = 0;
    for (const MBombPlatformEntity* platform : PlatformEntities())
        total += platform->GetTotalAmmo();
    return total;
}

int32_t MPlane::GetDropAmmo() const {
    int32_t total = 0;
    for (const MBombPlatformEntity* platform : PlatformEntities())
        if (platform->CarriesKind(kAnyDropped)) total += platform->GetTotalAmmo();
    return total;
}

float MPlane::GetAmmoFraction() const {
    int32_t ammo = 0;
    int32_t capacity = 0;
    for (const MBombPlatformEntity* platform : PlatformEntities()) {
        ammo += platform->GetTotalAmmo();
        capacity += platform->GetOrgAmmo();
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

bool RocketMatches(const MBombPlatformEntity& platform, bool unguided, bool airTarget) {
    if (!platform.CarriesKind(kRocketKind)) return false;
    if ((platform.Guidance() <= 0.0f) != unguided) return false;
    const bool merged = g_World && g_World->rocketTypesAnyTarget;
    return merged || platform.AimsAtAir() == airTarget;
}

} // namespace

MBombPlatformEntity* MPlane::FindRocket(bool unguided, bool airTarget) const {
    for (MBombPlatformEntity* platform : PlatformEntities())
        if (RocketMatches(*platform, unguided, airTarget)) return platform;
    return nullptr;
}

int32_t MPlane::CountRockets(bool unguided, bool airTarget) const {
    int32_t count = 0;
    for (const MBombPlatformEntity* platform : PlatformEntities())
        if (RocketMatches(*platform, unguided, airTarget)) count += platform->GetTotalAmmo();
    return count;
}

int32_t MPlane::GetRocketCount() const {
    int32_t count = 0;
    for (const MBombPlatformEntity* platform : PlatformEntities())
        if (platform->CarriesKind(kRocketKind)) count += platform->GetTotalAmmo();
    return count;
}

void MPlane::ForceRelease() {
    ApplyForceRelease();
    // Every copy of the plane drops the same load in its own bombing step.
    const int32_t mode = PlaneSessionMode();
    if (mode == 0) return;
    MPlaneBombTriggerMsg message;
    message.entityId = Id();
    // The host is the server: a message "to the server" would come back to this copy, which has
    // counted its release already.
    const int32_t flags = mode == MMultiPlayer::kModeHost
                              ? MNetEntity::kDeliverToObservers
                              : MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;
    MNetEntity::PostMessage(this, message, flags);
}

void MPlane::ApplyForceRelease() {
    // A shut bay would hold the load back for the whole opening time.
    if (!AreBayDoorsReady()) partAnims->bayDoor.Jump(1);
    ++numBombsTriggered;
}

void MPlane::ReleaseRocket(MBombPlatformEntity& platform) {
    MRocketClass* rocketClass = platform.RocketClass();
    if (!rocketClass || !world || !platform.TakeRocket()) return;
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
    for (const MBombPlatformEntity* platform : PlatformEntities()) {
        if (!platform->RocketClass()) continue;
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
    for (const MBombPlatformEntity* platform : PlatformEntities()) {
        if (!platform->CarriesKind(kAnyDropped)) continue;
        a = LerpClamped(0.0f, 1.0f, 0.8f, planeClass ? planeClass->bombControlLimit : 1.0f,
                        platform->GetAmmoFraction());
        break;
    }
    const float turbo = planeClass ? planeClass->turboControlLimit : 1.0f;
    return turboActive ? a * turbo : a;
}

bool MPlane::DropAll() {
    float delay = 0.0f;
    bool fired = false;
    bool rocket = false;
    for (MBombPlatformEntity* platform : PlatformEntities()) {
        if (!platform->CarriesKind(kAnyDropped) || platform->IsEmpty()) continue;
        rocket = platform->CarriesKind(kRocketKind);
        // Rockets do not hang on the platform: the plane launches them from its stock.
        if (rocket)
            ReleaseRocket(*platform);
        else
            platform->DropBombs(delay);
        fired = true;
        // One weapon a release, but a level bomber empties every platform in a stick.
        if (!IsType(16) || rocket || platform->CarriesKind(kTorpedoKind) || platform->CarriesKind(kDepthChargeKind))
            break;
        delay += RandomFloat(1, 0.9f, 1.1f) * (planeClass ? planeClass->bombDelay : 0.0f);
        if (platform->CarriesKind(kParatrooperKind)) {
            cVector3 velocity;
            GetVelocity(velocity);
            platform->SetFireTarget(EstimateImpactPoint(), velocity);
        }
    }
    if (!fired) return false;
    bombing = true;
    ReportCommandTime(GetWorldClock().worldTime);
    // The squadron's release rules count dropped loads; a rocket is not one.
    if (!rocket)
        if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(Squadron())) squadron->OnPlaneReleased(this);
    return true;
}

void MPlane::ReportCommandTime(float now) {
    if (commandTime <= 0.0f || squadronIndex != 0 || playerControl) return;
    if (MNetEntity::IsPlayerSlot(MNetEntity::RoleOwnerSlot(*this, MNetEntity::kRoleControllerBase + static_cast<int32_t>(kPilotSeatRole)))) return;
    const float held = now - commandTime;
    const int32_t player = commandId;
    commandTime = 0.0f;
    commandId = -1;
    cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr;
    if (!scoring) return;
    // Leaders release in their own steps on the worker pool; the scoring's lists are one.
    static std::mutex scoringLock;
    const std::lock_guard<std::mutex> hold(scoringLock);
    scoring->AddCommandTime(player, static_cast<uint16_t>(Id()), held);
}

void MPlane::ReloadAll() {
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
        for (const MBombPlatformEntity* platform : PlatformEntities())
            reloading = reloading || platform->IsEmpty();
        if (!reloading) bombing = false;
    }
}
