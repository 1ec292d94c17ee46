#include "units/traffic/TrafficGroup.h"

#include "core/DebugLog.h"
#include "core/math/BoundingBox.h"
#include "units/SceneObject.h"
#include "units/SceneObjectClass.h"
#include "units/VehicleModelClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/debris/Soldier.h"
#include "units/debris/SoldierClass.h"
#include "units/traffic/TrafficManager.h"
#include "units/traffic/TrafficView.h"
#include "world/entity/Entity.h"
#include "world/paths/PathBase.h"
#include "world/scene/Landscape.h"

#include <algorithm>
#include <cmath>

namespace {

// The remainder with the sign of x, moved into [0, length).
float WrapDistance(float x, float length) {
    float along = std::fmod(x, length);
    if (along < 0.0f) along += length;
    return along;
}

// HashSeeds of the pair {a, b} without building a list: the placement runs every frame for every
// slot and must not touch the heap.
uint32_t PairSeed(int32_t a, int32_t b) {
    return static_cast<uint32_t>(a) * 4241u + static_cast<uint32_t>(b);
}

} // namespace

TrafficGroup::TrafficGroup(TrafficItem* parent, const TrafficParams& record, TrafficManager* manager, const char* name)
    : TrafficItem(parent), manager(manager), name(name ? name : ""), params(record) {
    PathBase* path = params.path;
    SEntity* owner = path ? path->GetOwner() : nullptr;
    if (owner && owner->parent && owner->parent->IsType(EntityType::kLandscape))
        ground = static_cast<MLandscape*>(owner->parent);

    // The smallest key decides the group's kind; templates of the other kind are left out.
    if (!params.templates.empty()) soldiers = !TrafficEnumName(kLandVehicleEnum, params.templates.begin()->first);
    for (const auto& [id, weight] : params.templates) {
        MSceneObjectClass* cls = nullptr;
        const bool vehicle = TrafficEnumName(kLandVehicleEnum, id) != nullptr;
        if (soldiers && !vehicle) {
            if (const char* typeName = TrafficEnumName(kSoldierTypeEnum, id))
                cls = MSoldierClass::Get(cString(typeName));
        } else if (!soldiers && vehicle) {
            if (MVehicleClass* vehicleClass = GetVehicleClass(id, true)) {
                cls = vehicleClass->GetVehicleModelClass();
                halfWidth = std::max(
                    {halfWidth, vehicleClass->width * 0.5f, vehicleClass->height * 0.5f, vehicleClass->length * 0.5f});
            }
        }
        if (!cls) {
            DebugPrintf("TrafficGroup %s: template %d is not of the group's kind: skipped", this->name.CStr(),
                        static_cast<int>(id));
            continue;
        }
        classes.push_back(cls);
        templateWeights.push_back(weight);
    }
    NormalizeWeights(templateWeights);
    for (const auto& [animation, weight] : params.anims) {
        animNames.push_back(animation);
        animWeights.push_back(weight);
    }
    NormalizeWeights(animWeights);

    if (params.columns > 1) halfWidth += static_cast<float>(params.columns - 1) * params.columnGap * 0.5f;
    margin = {halfWidth, halfWidth, halfWidth};

    if (!path || !owner) {
        Invalidate("no path");
        return;
    }
    path->EnsureSegments();
    const int32_t points = path->GetPointCount();
    reversed = params.endPt < params.startPt;
    pathLength = params.cyclic ? path->GetTotalLength() : path->GetLastPointDistance();
    if (params.rowCount > 0) params.rowGap = pathLength / static_cast<float>(params.rowCount);

    const char* fault = nullptr;
    if (classes.empty())
        fault = "no template";
    else if (params.startPt < 0 || params.endPt < 0 || params.startPt >= points || params.endPt >= points)
        fault = "the ends lie outside the path";
    // A gap of 0 or less (also from rowCount on a path of length 0) would never end the rows.
    else if (!(params.rowGap > 0.0f) || !std::isfinite(params.rowGap) || !std::isfinite(pathLength))
        fault = "no row gap";
    else if (pathLength / params.rowGap > static_cast<float>(kMaxRows))
        fault = "too many rows";
    else if (params.columns < 1 || params.columns > kMaxColumns)
        fault = "no columns";
    else if (!std::isfinite(params.speed))
        fault = "no speed";
    if (fault) Invalidate(fault);
}

TrafficGroup::~TrafficGroup() {
    Despawn();
}

void TrafficGroup::Invalidate(const char* why) {
    valid = false;
    DebugPrintf("TrafficGroup %s: %s: no traffic", name.CStr(), why);
}

cMatrix4 TrafficGroup::RowFrame(const PathBase& path, float along, bool reversed) {
    cVector3 position;
    cVector3 direction;
    path.GetPointAt(along, position, direction);
    if (reversed) direction = direction * -1.0f;
    cMatrix4 frame;
    frame.SetAxis(2, direction);
    frame.SetAxis(1, {0.0f, 1.0f, 0.0f});
    frame.SetTranslation(position);
    MatrixOrthonormalizeUp(frame);
    return frame;
}

const cTrafficView& TrafficGroup::View() const {
    return manager->View();
}

void TrafficGroup::StepTimeFactor(float dt) {
    if (lastLossTime > TrafficNow() - kHurrySeconds)
        timeFactor = std::min(timeFactor + dt, kHurryFactor);
    else
        timeFactor = std::max(timeFactor - dt, 1.0f);
}

void TrafficGroup::Update(float dt) {
    frameTime = dt;
    StepTimeFactor(dt);
    progress += dt * timeFactor;
    if (valid && IsActive())
        PlaceRows();
    else
        Despawn();
}

MSceneObject* TrafficGroup::NextEntity(std::list<MSceneObject*>::iterator& next, int32_t templateIndex,
                                       int32_t animIndex) {
    if (next != entities.end()) return *next++;
    if (templateIndex < 0 || templateIndex >= static_cast<int32_t>(classes.size())) return nullptr;
    SEntity* made = classes[static_cast<size_t>(templateIndex)]->CreateEntity();
    auto* entity = dynamic_cast<MSceneObject*>(made);
    if (!entity) {
        delete made;
        return nullptr;
    }
    SEntity* owner = params.path->GetOwner();
    entity->AddToScene(owner->parent, owner->world, cMatrix4{});
    entities.push_back(entity);
    next = entities.end();
    entity->SetOwner(this);
    entity->Activate();
    if (soldiers && animIndex >= 0 && animIndex < static_cast<int32_t>(animNames.size()))
        if (auto* soldier = dynamic_cast<MSoldier*>(entity))
            soldier->PlayAnim(animNames[static_cast<size_t>(animIndex)], true, false);
    return entity;
}

void TrafficGroup::ShowAt(MSceneObject* entity, bool visible, const cMatrix4& matrix) {
    if (visible) {
        if (!entity->active) entity->Show();
        entity->localMatrix = matrix;
        entity->InvalidateWorldMatrix();
        entity->UpdateModel();
    } else if (entity->active) {
        entity->Hide();
    }
}

void TrafficGroup::FollowGround(cMatrix4& matrix) const {
    if (!ground) return;
    cVector3 t = matrix.Translation();
    t.y = ground->GetWorldHeightAt(t.x, t.z) - ground->localMatrix.Translation().y;
    matrix.SetTranslation(t);
    if (!soldiers) {
        cVector3 up;
        ground->GetNormalAt(up, t.x, t.z);
        matrix.SetAxis(1, up);
        MatrixOrthonormalizeUp(matrix);
    }
}

void TrafficGroup::PlaceRows() {
    PathBase& path = *params.path;
    path.EnsureSegments();
    const float rowGap = params.rowGap;
    const float rowTime = rowGap / params.speed;
    const float wobble = params.randomFactor * params.speed * timeFactor;
    const float dir = reversed ? -1.0f : 1.0f;
    const int32_t columns = params.columns;

    float rowPos = 0.0f;
    float limit = 0.0f;
    if (!params.cyclic) {
        // Retire the slots that have run off the end.
        const double rows = std::trunc(static_cast<double>(progress) / static_cast<double>(rowTime));
        const double passedSlots = std::isfinite(rows) ? rows * columns : 0.0;
        const int32_t passed = static_cast<int32_t>(std::clamp(passedSlots, -1e9, 1e9));
        while (firstSlot < passed) {
            while (!holes.empty() && holes.front() < firstSlot)
                holes.pop_front();
            if (!holes.empty() && holes.front() == firstSlot) {
                holes.pop_front();
            } else if (!entities.empty()) {
                RemoveTrafficEntity(entities.front());
                entities.pop_front();
            }
            ++firstSlot;
        }
        const float ratio = progress / rowTime;
        const float frac = std::isfinite(ratio) ? std::fmod(ratio, 1.0f) : 0.0f;
        rowPos = path.GetPointDistance(params.endPt) + (frac - 1.0f) * dir * rowGap;
        limit = path.GetPointDistance(params.startPt);
    } else {
        rowPos = pathLength + dir * params.speed * progress;
        limit = rowPos - (pathLength - 0.0001f) * dir;
    }

    auto next = entities.begin();
    auto hole = holes.begin();
    int32_t slot = firstSlot;
    for (int32_t row = 0; row <= kMaxRows && (dir > 0.0f ? rowPos >= limit : rowPos <= limit); ++row) {
        const int32_t rowSlot = slot;
        float along = rowPos + (SeedToUnit(PairSeed(rowSlot, 42)) - 0.5f) * params.rowDev;
        if (params.cyclic)
            along = WrapDistance(along, pathLength);
        else
            along = std::clamp(along, 0.0f, std::max(pathLength - 0.0001f, 0.0f));

        cVector3 worldPos;
        path.GetWorldPointAtDistance(along, worldPos, nullptr);
        const bool visible = View().IsBoxVisible(BoxAround(worldPos, margin));
        const cMatrix4 frame = visible ? RowFrame(path, along, reversed) : cMatrix4();
        for (int32_t c = 0; c < columns; ++c, ++slot) {
            if (hole != holes.end() && *hole == slot) {
                ++hole;
                continue;
            }
            cMatrix4 matrix = frame;
            if (visible) {
                if (columns > 1 || params.columnDev > 0.0f) {
                    const float offset =
                        (static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) * params.columnGap +
                        params.columnDev * (SeedToUnit(PairSeed(rowSlot, c)) - 0.5f);
                    matrix.SetTranslation(matrix.Translation() + matrix.Axis(0) * offset);
                }
                cVector3 t = matrix.Translation();
                const float s = static_cast<float>(slot);
                t.x += std::sin(rowPos * 0.12f + s * 42.0f) * wobble * std::sin(rowPos * 0.11f + s * 97.0f);
                t.z += std::sin(rowPos * 0.13f + s * 54.0f) * wobble * std::sin(rowPos * 0.14f + s * 83.0f);
                matrix.SetTranslation(t);
                FollowGround(matrix);
            }
            const int32_t pick = PickWeighted(static_cast<uint32_t>(slot), templateWeights);
            const int32_t anim = animNames.empty() ? -1 : PickWeighted(PairSeed(rowSlot, 84), animWeights);
            MSceneObject* entity = NextEntity(next, pick, anim);
            if (entity) ShowAt(entity, visible, matrix);
        }
        rowPos -= rowGap * dir;
    }
    ReportFigures();
}

void TrafficGroup::ReportFigures() {
    int32_t shown = 0;
    for (const MSceneObject* entity : entities)
        if (entity->active) ++shown;
    if (shown == reportedFigures) return;
    reportedFigures = shown;
    if (shown > 0) DebugPrintf("TrafficGroup %s: %d figures", name.CStr(), static_cast<int>(shown));
}

void TrafficGroup::Despawn() {
    for (MSceneObject* entity : entities)
        RemoveTrafficEntity(entity);
    entities.clear();
    reportedFigures = 0;
}

void TrafficGroup::OnMemberDestroyed(MSceneObject* member) {
    if (member) {
        lastLossTime = TrafficNow();
        member->SetOwner(nullptr);
    }
    while (!holes.empty() && holes.front() < firstSlot)
        holes.pop_front();
    int32_t slot = firstSlot;
    auto hole = holes.begin();
    for (auto it = entities.begin(); it != entities.end(); ++it, ++slot) {
        while (hole != holes.end() && *hole == slot) {
            ++hole;
            ++slot;
        }
        if (*it != member) continue;
        holes.insert(hole, slot);
        entities.erase(it);
        return;
    }
}
