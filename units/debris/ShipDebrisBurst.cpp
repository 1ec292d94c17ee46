#include "units/debris/ShipDebrisBurst.h"

#include "core/DebugLog.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "units/debris/PlanePart.h"
#include "units/debris/ShipExplosion.h"
#include "units/debris/ShipPartClass.h"
#include "units/naval/PlayOutEffect.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kBurstHalfTurn = std::numbers::pi_v<float>;
// A piece is first shown where this much more flight would bring it.
constexpr float kShowAhead = 0.4f;

} // namespace

ShipDebrisBurst::ShipDebrisBurst(TrafficItem* parent, const cVector3& position, const cVector3& velocity, int32_t index,
                                 const cDebrisSurface& surface)
    : TrafficItem(parent), index(index), surface(surface) {
    kind = kShipDebris;
    const MShipExplosion* entry = MShipExplosion::Get(index, true);
    if (!entry) return;
    const float drawn =
        RandomFloat(0, static_cast<float>(entry->partCount[0]), static_cast<float>(entry->partCount[1]));
    // A draw below 0 (a reversed or negative pair) throws nothing.
    const int32_t count = drawn > 0.0f ? static_cast<int32_t>(drawn) : 0;
    if (count == 0) return;
    pieces.reserve(static_cast<size_t>(count));
    for (int32_t n = 0; n < count; ++n) {
        const MShipExplosionPart* part = entry->PickPart();
        if (!part || !part->shipPartClass) continue;
        Piece piece;
        const MShipPartClass& cls = *part->shipPartClass;
        piece.shipPartClass = part->shipPartClass;
        piece.drag = DrawDebrisRange(cls.airDrag);
        piece.position = position;
        piece.angles.x = RandomFloat(0, -kBurstHalfTurn, kBurstHalfTurn);
        piece.angles.y = RandomFloat(0, -kBurstHalfTurn, kBurstHalfTurn);
        piece.angles.z = RandomFloat(0, -kBurstHalfTurn, kBurstHalfTurn);
        DrawDebrisTumble(piece, cls.rotationSpeed, cls.rotationDecline);
        const float heading = RandomFloat(0, -kBurstHalfTurn, kBurstHalfTurn);
        const float elevation = DrawDebrisRange(cls.startVelocityAngle);
        const float speed = DrawDebrisRange(cls.startVelocity);
        const float flat = std::cos(elevation) * speed;
        piece.velocity =
            cVector3{flat * std::sin(heading), std::sin(elevation) * speed, flat * std::cos(heading)} + velocity;
        pieces.push_back(piece);
    }
    DebugPrintf("ShipDebrisBurst %d: %d pieces", index, static_cast<int32_t>(pieces.size()));
}

ShipDebrisBurst::~ShipDebrisBurst() {
    if (!pieces.empty())
        DebugPrintf("ShipDebrisBurst %d: %d in the sea, %d on the ground", index, inTheSea, onTheGround);
    for (Piece& piece : pieces) {
        RemoveTrafficEntity(piece.entity);
        piece.entity = nullptr;
    }
}

void ShipDebrisBurst::OnMemberDestroyed(MSceneObject* member) {
    TrafficItem::OnMemberDestroyed(member);
    for (Piece& piece : pieces)
        if (piece.entity && static_cast<MSceneObject*>(piece.entity) == member) piece.entity = nullptr;
}

void ShipDebrisBurst::ShowPiece(Piece& piece) {
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return;
    auto* part = static_cast<MShipPart*>(piece.shipPartClass->CreateEntity());
    if (!part) return;
    part->AddToScene(nullptr, world, cMatrix4::Identity());
    part->SetOwner(this);
    part->Activate();
    piece.entity = part;
    if (cEffectDef* smoke = piece.shipPartClass->smokeEffect.Get())
        part->SetAttachedEffect(CreateEffectAt(smoke, piece.position));
}

void ShipDebrisBurst::Update(float dt) {
    bool anyAlive = false;
    for (Piece& piece : pieces) {
        if (!piece.alive) {
            RemoveTrafficEntity(piece.entity);
            piece.entity = nullptr;
            continue;
        }
        anyAlive = true;
        const MShipPartClass& cls = *piece.shipPartClass;
        piece.Fly(dt, cls.gravityMul);
        const float water = surface.WaterHeight(piece.position.x, piece.position.z);
        const float ground = surface.GroundHeight(piece.position);
        if (piece.position.y < water || piece.position.y < ground) {
            const bool sea = water >= ground;
            ++(sea ? inTheSea : onTheGround);
            if (cls.waterSplashEffect && sea)
                PlayOutEffectAt(cls.waterSplashEffect.Get(), {piece.position.x, water, piece.position.z});
            // Still drawn this frame; removed at the next step.
            piece.alive = false;
        }
        piece.Tumble(dt);
        if (!piece.shown) {
            piece.shown = true;
            piece.position = piece.position + piece.velocity * kShowAhead;
            ShowPiece(piece);
        }
        if (!piece.entity) continue;
        if (cEffect* smoke = piece.entity->AttachedEffect()) smoke->SetPosition(piece.position);
        piece.entity->localMatrix = piece.Matrix();
        piece.entity->opacity = 1.0f;
        piece.entity->UpdateModel();
    }
    if (!anyAlive) delete this;
}
