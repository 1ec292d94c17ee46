#include "units/traffic/LandingShipTrafficGroup.h"

#include "core/DebugLog.h"
#include "core/math/BoundingBox.h"
#include "units/SceneObject.h"
#include "units/debris/SeededRandom.h"
#include "units/naval/LandingShip.h"
#include "units/traffic/TrafficView.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"
#include "world/scene/Landscape.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <cmath>

namespace {

// Ground heights at or below this mean no terrain there.
constexpr float kNoGround = -1000.0f;

MLandscape* GroundUnder(WorldOperator* world, const cVector3& point) {
    for (SEntity* entity = world ? world->FirstEntity() : nullptr; entity; entity = entity->nextInWorld)
        if (entity->IsType(EntityType::kLandscape)) {
            auto* land = static_cast<MLandscape*>(entity);
            if (land->GetWorldHeightAt(point.x, point.z) > kNoGround) return land;
        }
    return nullptr;
}

} // namespace

LandingShipTrafficGroup::LandingShipTrafficGroup(TrafficItem* parent, MShip* ship, const TrafficParams& record,
                                                 TrafficManager* manager)
    : ShipTrafficGroup(parent, ship, record, manager) {
    PathBase* path = params.path;
    deckLength = path && path->GetPointCount() > 0 ? path->GetPointDistance(path->GetPointCount() - 1) : 0.0f;
    // A gap of 0 or less builds no rows.
    const float rows = params.rowGap > 0.0f ? std::trunc(deckLength / params.rowGap * 0.5f) : 0.0f;
    params.rowCount = std::isfinite(rows) ? static_cast<int32_t>(std::clamp(rows, 0.0f, float(kMaxRows))) : 0;
    beachStart = deckLength + kBeachGap;
    progress = 0.0f;
    end = beachStart + kBeachWalk;
    landRowGap = params.rowGap * 3.0f;
    landColumnGap = params.columnGap * 5.0f;
}

LandingShipTrafficGroup::~LandingShipTrafficGroup() {
    Despawn();
    if (beachPath) beachPath->Remove(KillReason::kSoft);
}

bool LandingShipTrafficGroup::IsActive() {
    if (disembarking) return View().IsBoxVisible(landBox);
    return ship && ShipBoxVisible();
}

void LandingShipTrafficGroup::Update(float dt) {
    frameTime = dt;
    auto* landing = dynamic_cast<MLandingShip*>(ship);
    if (!disembarking) {
        if (landing && landing->IsOpen()) StartDisembark();
        if (!disembarking) timeFactor = 0.0f;
    }
    if (disembarking) {
        StepTimeFactor(dt);
        progress += dt * timeFactor;
    }
    const float head = std::min(deckLength * 0.5f + progress, end);
    if (head == end) {
        // The ship may have reported its landing itself already: it is told once.
        if (!finished && landing && !landing->partraszalltunk) landing->FinishLanding();
        finished = true;
        return;
    }
    if (valid && IsActive())
        PlaceLandingRows(head, false);
    else
        Despawn();
}

void LandingShipTrafficGroup::StartDisembark() {
    auto* landing = dynamic_cast<MLandingShip*>(ship);
    if (!landing || !params.path) return;
    const cVector3 p = landing->horgonyPont;
    MLandscape* land = GroundUnder(ship->world, p);
    // The beach path hangs under the ground: without one the troops keep waiting on deck.
    if (!land) return;
    disembarking = true;
    ground = land;
    PathBase& deck = *params.path;
    auto* entity = new GamePath();
    entity->AddToScene(land, land->world, cMatrix4{});
    beachPath = entity;
    PathBase& beach = entity->path;
    for (int32_t i = 0; i < deck.GetPointCount(); ++i)
        beach.AddWorldPoint(deck.GetWorldPoint(i));
    const cVector3 forward = ship->GetWorldMatrix().Axis(2);
    for (const float ahead : {beachStart - deckLength, end - beachStart + 1.0f}) {
        cVector3 point = p + forward * ahead;
        point.y = land->GetWorldHeightAt(point.x, point.z);
        beach.AddWorldPoint(point);
    }
    beach.EnsureSegments();
    params.endPt += 2;
    params.path = &beach;
    end = beach.GetPointDistance(beach.GetPointCount() - 1) - 1.0f;

    const int32_t last = beach.GetPointCount() - 1;
    const int32_t from = std::clamp(std::min(params.startPt, params.endPt), 0, last);
    const int32_t to = std::clamp(std::max(params.startPt, params.endPt), 0, last);
    landBox = cBoundingBox{};
    for (int32_t i = from; i <= to; ++i)
        landBox.AddPoint(beach.GetWorldPoint(i));
    const float spread = ((end - beachStart) * spreadRate + 1.0f) * params.columnGap;
    const cVector3 widen = margin + cVector3{spread, spread, spread};
    landBox.min = landBox.min - widen;
    landBox.max = landBox.max + widen;
    Despawn();
    DebugPrintf("LandingShipTrafficGroup %s: troops walk onto the beach, %.0f m", ship->GetName(),
                static_cast<double>(end - beachStart));
}

void LandingShipTrafficGroup::PlaceLandingRows(float head, bool force) {
    PathBase& path = *params.path;
    path.EnsureSegments();
    const float span = end - beachStart;
    const float h = span > 0.0f ? std::max((head - beachStart) / span, 0.0f) : 0.0f;
    const float rowGapNow = h * landRowGap + (1.0f - h) * params.rowGap;
    const float columnGapNow = h * landColumnGap + (1.0f - h) * params.columnGap;
    const float wobble = h * params.randomFactor * params.speed * timeFactor;
    const int32_t columns = params.columns;
    const cVector3 rowHalf = margin + cVector3{columnGapNow, columnGapNow, columnGapNow};

    auto next = entities.begin();
    auto hole = holes.begin();
    int32_t slot = 0;
    float x = head;
    for (int32_t row = 0; row < params.rowCount; ++row) {
        cVector3 worldPos;
        path.GetWorldPointAtDistance(x, worldPos, nullptr);
        const bool visible = force || View().IsBoxVisible(BoxAround(worldPos, rowHalf));
        const cMatrix4 frame = visible ? RowFrame(path, x, false) : cMatrix4();
        for (int32_t c = 0; c < columns; ++c, ++slot) {
            if (hole != holes.end() && *hole == slot) {
                ++hole;
                continue;
            }
            cMatrix4 matrix = frame;
            if (visible) {
                if (columns > 1) {
                    const float offset =
                        (static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) * columnGapNow;
                    matrix.SetTranslation(matrix.Translation() + matrix.Axis(0) * offset);
                }
                if (ground && x > beachStart) {
                    cVector3 t = matrix.Translation();
                    const float s = static_cast<float>(slot);
                    t.x += std::sin(x * 0.27f + s * 42.45f) * wobble * std::sin(x * 0.32f + s * 97.76f);
                    t.z += std::sin(x * 0.29f + s * 54.23f) * wobble * std::sin(x * 0.34f + s * 83.87f);
                    matrix.SetTranslation(t);
                    FollowGround(matrix);
                }
                if (soldiers) {
                    const float shift = static_cast<float>(slot % 2) * 0.3f - 0.15f;
                    cVector3 t = matrix.Translation();
                    t.x += shift;
                    t.z += shift;
                    matrix.SetTranslation(t);
                }
            }
            const auto seed = static_cast<uint32_t>(slot);
            const int32_t anim = animNames.empty() ? -1 : PickWeighted(seed, animWeights);
            MSceneObject* entity = NextEntity(next, PickWeighted(seed, templateWeights), anim);
            if (entity) ShowAt(entity, visible, matrix);
        }
        x -= rowGapNow;
    }
    ReportFigures();
}
