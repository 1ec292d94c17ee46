#include "units/debris/PlaneDebrisEmitter.h"

#include "core/helpers/Interpolation.h"
#include "core/link/LinkRegistry.h"
#include "core/random/RandomThreads.h"
#include "core/view/ScreenProjection.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "units/air/PlaneBreakUpRules.h"
#include "units/debris/PlanePart.h"
#include "units/debris/PlanePartClass.h"
#include "units/debris/SeededRandom.h"
#include "units/naval/PlayOutEffect.h"
#include "world/GameWorld.h"
#include "units/traffic/TrafficManager.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float>;
// Level bombers and large reconnaissance planes break up as large planes.
constexpr int32_t kLevelBomberType = 16;
constexpr int32_t kLargeReconType = 22;
// The parts fade out over their last seconds.
constexpr float kFadeTime = 2.0f;

cVector3 Row(const cMatrix4& m, int r) {
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

} // namespace

PlaneDebrisEmitter::PlaneDebrisEmitter(TrafficItem* parent, SEntity* plane, const cDebrisSurface& surface)
    : TrafficItem(parent), plane(plane), surface(surface) {
    kind = kPlaneDebris;
    if (plane) GetLinkRegistry()->Acquire(plane, this);
    const PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
    shedTimer = RandomFloat(0, 0.0f, rules.singlePartBornTime[1] - rules.singlePartBornTime[0]);
}

PlaneDebrisEmitter::~PlaneDebrisEmitter() {
    if (started) activePlaneDebrisCount.fetch_sub(1);
    for (DebrisPiece& piece : pieces)
        RemoveEntity(piece);
    // The link to the plane goes with the observer.
    plane = nullptr;
}

bool PlaneDebrisEmitter::IsLargePlane(const SEntity& plane) {
    return plane.IsType(kLevelBomberType) || plane.IsType(kLargeReconType);
}

uint32_t PlaneDebrisEmitter::Seed() const {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(this)) + 13u;
}

void PlaneDebrisEmitter::OnMemberDestroyed(MSceneObject* member) {
    TrafficItem::OnMemberDestroyed(member);
    // Deleted under the emitter (the world taken down): the piece shows nothing from now on.
    for (DebrisPiece& piece : pieces)
        if (piece.entity && static_cast<MSceneObject*>(piece.entity) == member) piece.entity = nullptr;
}

void PlaneDebrisEmitter::OnSubjectDeleted(cLinkHandle* subject) {
    if (plane && static_cast<cLinkHandle*>(plane) == subject) plane = nullptr;
}

void PlaneDebrisEmitter::RemoveEntity(DebrisPiece& piece) {
    if (!piece.entity) return;
    piece.entity->SetOwner(nullptr);
    piece.entity->Remove(KillReason::kSoft);
    piece.entity = nullptr;
}

void PlaneDebrisEmitter::AddPiece(int32_t classIndex, float radius, const cVector3& planeVelocity) {
    const PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
    DebrisPiece piece;
    piece.partClass = rules.classes[static_cast<size_t>(classIndex)];
    piece.classIndex = classIndex;
    const cMatrix4& frame = plane->GetWorldMatrix();
    const cVector3 r0 = Row(frame, 0), r1 = Row(frame, 1), r2 = Row(frame, 2), r3 = Row(frame, 3);
    const float distance = RandomFloat(0, 0.0f, radius);
    cVector3 unit;
    RandomUnitVector(unit);
    cVector3 offset = unit * distance;
    // The cloud of parts is flat along the plane's up axis.
    offset.y *= 0.1f;
    piece.position = r0 * offset.x + r1 * offset.y + r2 * offset.z + r3;
    piece.angles.x = RandomFloat(0, -kHalfTurn, kHalfTurn);
    piece.angles.y = RandomFloat(0, -kHalfTurn, kHalfTurn);
    piece.angles.z = RandomFloat(0, -kHalfTurn, kHalfTurn);
    const MPlanePartClass* cls = piece.partClass;
    if (cls) {
        piece.timeToLive = DrawDebrisRange(cls->timeToLive);
        DrawDebrisTumble(piece, cls->rotationSpeed, cls->rotationDecline);
        piece.drag = DrawDebrisRange(cls->airDrag);
    }
    const float speed = cls ? DrawDebrisRange(cls->startVelocityAdd) : 0.0f;
    const float cone = cls ? DrawDebrisRange(cls->startVelocityDirAdd) : 0.0f;
    const float azimuth = RandomFloat(0, -kHalfTurn, kHalfTurn);
    // Within the cone of that half-angle around the nose.
    const cVector3 direction = (r0 * std::sin(azimuth) + r1 * std::cos(azimuth)) * std::sin(cone) + r2 * std::cos(cone);
    piece.velocity = direction * speed + planeVelocity;
    pieces.push_back(piece);
}

void PlaneDebrisEmitter::Burst() {
    if (started) return;
    started = true;
    activePlaneDebrisCount.fetch_add(1);
    if (!plane) return;
    const PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
    const int32_t classes = static_cast<int32_t>(rules.classes.size());
    if (classes == 0) return;
    plane->UpdateWorldMatrix();
    cVector3 velocity;
    plane->GetVelocity(velocity);
    const bool large = IsLargePlane(*plane);
    const int32_t* range = large ? rules.largePartCount : rules.smallPartCount;
    const int32_t count =
        static_cast<int32_t>(RandomFloat(0, static_cast<float>(range[0]), static_cast<float>(range[1]) + 1.0f));
    const WeightList& weights = large ? rules.weightsLarge : rules.weightsSmall;
    const float radius = rules.bornRange[large ? 1 : 0];
    std::vector<int32_t> counts(static_cast<size_t>(classes), 0);
    for (int32_t n = 0; n < count; ++n) {
        int32_t index = std::clamp(PickWeighted(Seed(), weights), 0, classes - 1);
        // A class at its limit hands on to the next; with every class full the burst ends there.
        int32_t tried = 0;
        for (; tried < classes; ++tried) {
            const int32_t limit = rules.MaxPieces(static_cast<size_t>(index), large);
            if (limit < 0 || counts[static_cast<size_t>(index)] < limit) break;
            index = (index + 1) % classes;
        }
        if (tried == classes) break;
        ++counts[static_cast<size_t>(index)];
        AddPiece(index, radius, velocity);
    }
}

void PlaneDebrisEmitter::ShowPiece(DebrisPiece& piece) {
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!piece.partClass || !world) return;
    auto* part = static_cast<MPlanePart*>(piece.partClass->CreateEntity());
    if (!part) return;
    part->Insert(nullptr, world, cMatrix4::Identity());
    part->SetOwner(this);
    piece.entity = part;
    if (cEffectDef* smoke = piece.partClass->smokeEffect.Get())
        part->SetAttachedEffect(CreateEffectAt(smoke, piece.position));
}

void PlaneDebrisEmitter::Update(float dt) {
    if (!started && !plane) {
        // The plane went without a burst.
        started = true;
        activePlaneDebrisCount.fetch_add(1);
    }
    bool keep = firstUpdate || !started;
    shedTimer -= dt;
    const PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
    const int32_t classes = static_cast<int32_t>(rules.classes.size());
    if (plane && !started && shedTimer < 0.0f) {
        shedTimer = RandomFloat(0, rules.singlePartBornTime[0], rules.singlePartBornTime[1]);
        if (classes > 0) {
            plane->UpdateWorldMatrix();
            cVector3 velocity;
            plane->GetVelocity(velocity);
            const int32_t index = std::clamp(PickWeighted(Seed(), rules.weightsSingle), 0, classes - 1);
            AddPiece(index, rules.bornRange[IsLargePlane(*plane) ? 1 : 0], velocity);
        }
    }
    for (DebrisPiece& piece : pieces) {
        if (!piece.alive) continue;
        piece.timeToLive -= dt;
        if (piece.timeToLive < 0.0f) {
            piece.alive = false;
            RemoveEntity(piece);
            continue;
        }
        keep = true;
        const MPlanePartClass* cls = piece.partClass;
        piece.Fly(dt, cls ? cls->gravityMul : 1.0f);
        const float water = surface.WaterHeight(piece.position.x, piece.position.z);
        const float ground = surface.GroundHeight(piece.position);
        if (piece.position.y < water || piece.position.y < ground) {
            // A part landing on a ship's deck makes no splash.
            if (cls && cls->waterSplashEffect && water >= ground &&
                !surface.IsShipAtPoint(piece.position.x, water, piece.position.z))
                PlayOutEffectAt(cls->waterSplashEffect.Get(), {piece.position.x, water, piece.position.z});
            piece.timeToLive = 0.0f;
        }
        piece.Tumble(dt);
        if (!piece.entity) ShowPiece(piece);
        if (!piece.entity) continue;
        if (cEffect* smoke = piece.entity->AttachedEffect()) smoke->SetPosition(piece.position);
        piece.entity->localMatrix = piece.Matrix();
        piece.entity->opacity = LerpClamped(0.0f, 0.0f, kFadeTime, 1.0f, piece.timeToLive);
        piece.entity->UpdateModel();
    }
    firstUpdate = false;
    if (!keep) delete this;
}

PlaneDebrisEmitter* FindPlaneDebris(const TrafficManager& traffic, const SEntity* plane) {
    if (!plane) return nullptr;
    for (TrafficItem* item : traffic.GetRootItem()->Children())
        if (item->Kind() == TrafficItem::kPlaneDebris) {
            auto* emitter = static_cast<PlaneDebrisEmitter*>(item);
            if (emitter->Plane() == plane) return emitter;
        }
    return nullptr;
}

PlaneDebrisEmitter* CreatePlaneDebris(TrafficManager& traffic, SEntity* plane) {
    if (PlaneDebrisEmitter* existing = FindPlaneDebris(traffic, plane)) return existing;
    return new PlaneDebrisEmitter(traffic.GetRootItem(), plane);
}
