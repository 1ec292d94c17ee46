#include "units/traffic/LandingTroops.h"

#include "core/link/LinkRegistry.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "scene/3dNode.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/SceneObjectClass.h"
#include "units/naval/Ship.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/debris/Soldier.h"
#include "units/naval/LandingShip.h"
#include "units/traffic/TrafficManager.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"
#include "world/scene/Landscape.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <cmath>

namespace {

// Ground heights at or below this mean no terrain there.
constexpr float kNoGroundHeight = -1000.0f;

float ReadNumber(const cScriptValue& table, const char* key) {
    const cScriptValue value = table.Field(key);
    return value.IsNumber() ? value.ToFloat() : 0.0f;
}

cVector3 Normalized(const cVector3& v) {
    const float length = v.Length();
    return length > 0.0f ? v * (1.0f / length) : cVector3{};
}

void AddPathBounds(cBoundingBox& box, SEntity* entity) {
    PathBase* path = entity ? GetEntityPath(entity) : nullptr;
    if (!path) return;
    for (int32_t i = 0; i < path->GetPointCount(); ++i)
        box.AddPoint(path->GetWorldPoint(i));
}

// An upright frame at the point facing along the direction.
cMatrix4 UprightFrame(const cVector3& position, const cVector3& forward) {
    cMatrix4 m;
    m.SetAxis(2, forward);
    m.SetAxis(1, {0.0f, 1.0f, 0.0f});
    m.SetTranslation(position);
    MatrixOrthonormalizeUp(m);
    return m;
}

float PathLength(const PathBase& path) {
    return path.GetLastPointDistance();
}

void SetOpacity(MSceneObject* entity, float value, bool subtree) {
    if (c3dNode* root = entity ? entity->GetSceneNode() : nullptr)
        root->SetDissolve(std::clamp(value, 0.0f, 1.0f), subtree);
}

} // namespace

int32_t LandingTroops::ShipTroopClass(const SEntity* ship) {
    const auto* landing = dynamic_cast<const MLandingShip*>(ship);
    const MLandingShipClass* cls = landing ? landing->LandingClass() : nullptr;
    return cls ? cls->landingTroopType : 0;
}

LandingTroops::LandingTroops(TrafficItem* parent, LandingLane& lane, SEntity* building, SEntity* shipEntity,
                             TrafficManager* manager)
    : TrafficItem(parent), manager(manager), lane(lane) {
    Watch(ship, shipEntity);
    Watch(target, building);
    classIndex = ShipTroopClass(shipEntity);
    cScriptContext* context = GetGameScriptContext();
    const cScriptValue entry =
        context && context->State() ? context->Globals().Field("LandingTroopClass").Index(classIndex) : cScriptValue();
    if (entry.IsTable()) {
        speed = ReadNumber(entry, "Speed");
        maxDeflection = ReadNumber(entry, "MaxDeflection");
        configuredDistance = ReadNumber(entry, "Distance");
        runMinTime = ReadNumber(entry, "RunMinTime");
        runMaxTime = ReadNumber(entry, "RunMaxTime");
        fireMinTime = ReadNumber(entry, "FireMinTime");
        fireMaxTime = ReadNumber(entry, "FireMaxTime");
        dieChance = ReadNumber(entry, "DieChance");
        const cScriptValue classes = entry.Field("Classes");
        if (classes.IsTable()) {
            cScriptValue key, value;
            for (bool more = classes.First(key, value); more; more = classes.Next(key, value))
                if (auto type = ReadLandingTroopType(value)) types.push_back(std::move(type));
        }
    }
    PathBase* path = lane.path ? GetEntityPath(lane.path) : nullptr;
    // Without a point on the lane's path the box has no seed: the group shows nothing.
    if (!path || path->GetPointCount() == 0) return;
    landscapeEntity = lane.path->parent;
    landscape = dynamic_cast<MLandscape*>(landscapeEntity);
    if (landscapeEntity) landscapeMatrix = landscapeEntity->GetWorldMatrix();
    bounds = cBoundingBox{};
    bounds.AddPoint(path->GetWorldPoint(0));
    for (SEntity* entity : {lane.path, lane.endZone, lane.enemy, lane.enemyEndZone})
        AddPathBounds(bounds, entity);
    const cVector3 margin{kMargin, kMargin, kMargin};
    bounds.min = bounds.min - margin;
    bounds.max = bounds.max + margin;
    valid = true;
}

LandingTroops::~LandingTroops() {
    if (manager) manager->ForgetLanding(this);
    for (MemberList& list : members)
        for (Member& member : list) {
            RemoveTrafficEntity(member.entity);
            member.entity = nullptr;
        }
    // The links go with the observer.
    ship = nullptr;
    target = nullptr;
}

void LandingTroops::Watch(SEntity*& slot, SEntity* subject) {
    if (slot == subject) return;
    if (slot) GetLinkRegistry()->ReleaseIfLinked(slot, this);
    slot = subject;
    if (slot) GetLinkRegistry()->Acquire(slot, this);
}

void LandingTroops::SetShip(SEntity* newShip) {
    // A ship that is also the target stays linked for the target.
    if (ship && ship != target) GetLinkRegistry()->ReleaseIfLinked(ship, this);
    ship = newShip;
    if (ship) GetLinkRegistry()->Acquire(ship, this);
}

void LandingTroops::OnSubjectDeleted(cLinkHandle* subject) {
    if (ship && static_cast<cLinkHandle*>(ship) == subject) ship = nullptr;
    if (target && static_cast<cLinkHandle*>(target) == subject) target = nullptr;
}

int32_t LandingTroops::MemberCount() const {
    return static_cast<int32_t>(members[0].size() + members[1].size() + members[2].size());
}

sSceneObjectView LandingTroops::CurrentView() const {
    return pinnedView ? *pinnedView : sSceneObjectView::Current();
}

void LandingTroops::PointInParent(const PathBase& path, float distance, cVector3& position, cVector3& direction) {
    cVector3 local;
    cVector3 along;
    path.GetPointAtDistance(distance, local, &along);
    const SEntity* owner = path.GetOwner();
    if (!owner) {
        position = local;
        direction = along;
        return;
    }
    const cMatrix4& frame = owner->localMatrix;
    TransformPoint(position, local, frame);
    direction = Normalized(frame.Axis(0) * along.x + frame.Axis(1) * along.y + frame.Axis(2) * along.z);
}

void LandingTroops::FollowGround(cMatrix4& m, bool vehicle) const {
    if (!landscape) return;
    cVector3 at = m.Translation();
    cVector3 world;
    TransformPoint(world, at, landscapeMatrix);
    const float height = landscape->GetWorldHeightAt(world.x, world.z);
    if (height > kNoGroundHeight) at.y = height - landscapeMatrix.Translation().y;
    m.SetTranslation(at);
    if (!vehicle) return;
    cVector3 normal;
    landscape->GetNormalAt(normal, world.x, world.z);
    if (normal.LengthSquared() <= 0.0f) return;
    m.SetAxis(1, normal);
    MatrixOrthonormalizeUp(m);
}

cMatrix4 LandingTroops::Placement(const Member& member) const {
    cMatrix4 m;
    cVector3 position, direction;
    PointInParent(*member.path, member.distance, position, direction);
    m.SetAxis(2, direction);
    m.SetTranslation(position);
    cVector3 up{0.0f, 1.0f, 0.0f};
    auto* landingShip = dynamic_cast<MShip*>(ship);
    if (member.state == kAboard && landingShip) {
        const MShipClass* cls = landingShip->ShipClass();
        if (cls && !cls->debarkationPoints.empty()) {
            cVector3 first;
            TransformPoint(first, cls->debarkationPoints.front(), landingShip->GetWorldMatrix());
            up = {0.0f, first.y, 0.0f};
        }
    }
    m.SetAxis(1, up);
    MatrixOrthonormalizeUp(m);
    FollowGround(m, !member.type->isSoldier);
    return m;
}

void LandingTroops::PlayRandom(Member& member, const std::vector<cString>& names, bool loop, bool force) {
    if (names.empty() || !member.type->isSoldier) return;
    const cString& name = names[RandomUInt(0) % names.size()];
    if (auto* soldier = dynamic_cast<MSoldier*>(member.entity)) soldier->PlayAnim(name, loop, force);
}

void LandingTroops::KillMember(Member& member, float timer) {
    member.state = kDying;
    member.timer = timer;
    if (member.type->isSoldier) {
        // Unlooped, from the start.
        PlayRandom(member, static_cast<SoldierTroopType*>(member.type)->animDie, false, false);
    }
}

void LandingTroops::Update(float dt) {
    if (!valid) return;
    const sSceneObjectView view = CurrentView();
    const bool areaVisible = manager && manager->View().IsBoxVisible(bounds);
    SpawnWave();
    CreateMemberEntities();
    UpdateFakeExplosions(dt);
    UpdateMembers(dt);
    for (MemberList& list : members)
        for (Member& member : list) {
            MSceneObject* entity = member.entity;
            if (!entity) continue;
            if (!areaVisible) {
                if (entity->active) entity->Hide();
                continue;
            }
            cMatrix4 m = member.state == kInPosition ? entity->localMatrix : Placement(member);
            cVector3 world;
            TransformPoint(world, m.Translation(), landscapeMatrix);
            if (!entity->UpdateVisibility(world, view)) continue;
            if (member.state != kInPosition) FollowGround(m, !member.type->isSoldier);
            entity->localMatrix = m;
            entity->InvalidateWorldMatrix();
            entity->UpdateModel();
        }
    if (MemberCount() == 0 && finished && manager) manager->EndLanding(this, true);
}

void LandingTroops::CreateMemberEntities() {
    SEntity* owner = lane.path;
    WorldOperator* world = owner ? owner->world : nullptr;
    if (!world) return;
    for (MemberList& list : members)
        for (Member& member : list) {
            if (member.entity || !member.type->classRecord) continue;
            SEntity* made = member.type->classRecord->CreateEntity();
            auto* entity = dynamic_cast<MSceneObject*>(made);
            if (!entity) {
                delete made;
                continue;
            }
            entity->AddToScene(owner->parent, world, cMatrix4{});
            entity->SetOwner(this);
            entity->Activate();
            member.entity = entity;
            if (member.type->isSoldier) {
                const auto& run = static_cast<SoldierTroopType*>(member.type)->animRun;
                if (!run.empty())
                    if (auto* soldier = dynamic_cast<MSoldier*>(entity)) soldier->PlayAnim(run.front(), true, true);
            }
        }
}

void LandingTroops::OnMemberDestroyed(MSceneObject* entity) {
    if (!entity) return;
    TrafficItem::OnMemberDestroyed(entity);
    for (MemberList& list : members)
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->entity == entity) {
                list.erase(it);
                return;
            }
}

void LandingTroops::Abandon() {
    SetShip(nullptr);
    for (MemberList& list : members)
        for (Member& member : list) {
            member.fade = 0.98f;
            member.timer = RandomFloat(0, 3.0f, 10.0f);
        }
}

void LandingTroops::RemoveMember(MemberList& list, MemberList::iterator at) {
    RemoveTrafficEntity(at->entity);
    list.erase(at);
}

bool LandingTroops::BuildingUnderLanding() const {
    auto* building = dynamic_cast<MCommandBuilding*>(target);
    if (!building || !manager) return false;
    for (LandingPoint* point : building->LandingPoints())
        for (const LandingLane& other : point->landingPaths)
            if (manager->IsLandingActive(TrafficManager::LaneKey(other))) return true;
    return false;
}

void LandingTroops::UpdateFakeExplosions(float dt) {
    const sSceneObjectView view = CurrentView();
    for (MemberList& list : members)
        for (Member& member : list) {
            member.explosionTimer -= dt;
            const auto& effects = member.type->fakeEffects;
            if (!(member.explosionTimer < 0.0f) || effects.empty() || member.state == kAboard) continue;
            float total = 0.0f;
            for (const auto& e : effects)
                total += e->weight;
            float x = RandomFloat(0, 0.0f, total);
            const FakeExplosion* picked = effects.back().get();
            for (const auto& e : effects) {
                x -= e->weight;
                if (x <= 0.0f) {
                    picked = e.get();
                    break;
                }
            }
            member.explosionTimer = RandomFloat(0, picked->minTime, picked->maxTime);
            if (!view.hasCamera || !member.entity) continue;
            const float distance = (member.entity->GetWorldPosition() - view.eye).Length();
            if (!(view.fireClipDistance > distance * view.sinFov)) continue;
            const float u = RandomFloat(0, -picked->radius, picked->radius);
            const float v = RandomFloat(0, -picked->radius, picked->radius);
            cMatrix4 local;
            local.SetTranslation({v, 0.0f, u});
            if (picked->effect)
                if (cEffect* shown =
                        AttachEffect(member.entity->GetSceneNode(), picked->effect.Get(), local, true, false, 0)) {
                    shown->autoRelease = true;
                    shown->Release();
                }
            if (picked->radius < kKillingRadius) {
                const float cycle = member.path ? member.path->GetTotalLength() : 0.0f;
                const float chance = cycle > 0.0f ? dt / cycle * speed * dieChance : 0.0f;
                if (RandomFloat(0, 0.0f, 1.0f) < chance) KillMember(member, 20.0f);
            }
        }
}

namespace {

// Where the k-th member of an area end zone stands: rows from the reference corner along the
// longer of its two edges, spaced by the mean of the type's distances, the rows stacked along the
// shorter edge and started again at the first when the zone is full. Bilinear in the quadrilateral.
cVector3 AreaPlace(const cVector3 (&corners)[4], int32_t reference, int32_t k, float spacing) {
    const cVector3& r = corners[reference];
    const cVector3& next = corners[(reference + 1) % 4];
    const cVector3& prev = corners[(reference + 3) % 4];
    const cVector3& far = corners[(reference + 2) % 4];
    const bool nextLonger = (next - r).LengthSquared() >= (prev - r).LengthSquared();
    const cVector3& longEnd = nextLonger ? next : prev;
    const cVector3& shortEnd = nextLonger ? prev : next;
    const float longLength = (longEnd - r).Length();
    const float shortLength = (shortEnd - r).Length();
    const float step = spacing > 0.0f ? spacing : 1.0f;
    const int32_t perRow = std::max(1, static_cast<int32_t>(std::min(longLength / step, 1e6f)));
    const int32_t rows = std::max(1, static_cast<int32_t>(std::min(shortLength / step, 1e6f)));
    const int32_t row = (k / perRow) % rows;
    const int32_t column = k % perRow;
    const float u = longLength > 0.0f ? std::min(step * (float(column) + 0.5f) / longLength, 1.0f) : 0.5f;
    const float v = shortLength > 0.0f ? std::min(step * (float(row) + 0.5f) / shortLength, 1.0f) : 0.5f;
    // r -> longEnd along u, shortEnd -> far along u; then between the two along v.
    const cVector3 nearSide = r + (longEnd - r) * u;
    const cVector3 farSide = shortEnd + (far - shortEnd) * u;
    return nearSide + (farSide - nearSide) * v;
}

} // namespace

void LandingTroops::SpawnWave() {
    auto* landingShip = dynamic_cast<MShip*>(ship);
    if (!landingShip || finished) return;
    int32_t budget[3] = {0, 0, 0};
    int32_t total = 0;
    const auto alive = [this](int32_t c) { return !members[size_t(c)].empty(); };
    for (const auto& type : types) {
        const float share = static_cast<float>(type->maxEntity) * type->weight;
        const int32_t c = type->Category();
        bool add = false;
        if (type->isSoldier) {
            add = (!alive(0) && lane.pendingAttackerWaves > 0) || (!alive(1) && lane.pendingDefenderWaves > 0);
        } else {
            add = !alive(2) && lane.pendingAttackerWaves > 0;
            if (!alive(0) && lane.pendingAttackerWaves == 1) lane.pendingAttackerWaves = 2;
        }
        if (!add) continue;
        total = static_cast<int32_t>(static_cast<float>(total) + share);
        budget[c] = static_cast<int32_t>(static_cast<float>(budget[c]) + share);
    }
    if (total <= 0) {
        if (lane.pendingAttackerWaves <= 0) return;
        // A wave is owed with the side still out: the attackers leave and the wave starts now.
        for (Member& member : members[0]) {
            member.timer = 10.0f;
            member.state = kLeaving;
        }
        for (const auto& type : types)
            if (type->isSoldier && !type->defence)
                budget[0] = static_cast<int32_t>(static_cast<float>(type->maxEntity) * type->weight);
    }
    float weightSum[3] = {0.0f, 0.0f, 0.0f};
    for (const auto& type : types)
        weightSum[type->Category()] += type->weight;
    float draw[3];
    for (int32_t c = 0; c < 3; ++c)
        draw[c] = RandomFloat(0, 0.0f, weightSum[c]);

    const MShipClass* shipClass = landingShip->ShipClass();
    cVector3 deckA, deckB;
    if (shipClass && shipClass->debarkationPoints.size() >= 2) {
        deckA = shipClass->debarkationPoints[0];
        deckB = shipClass->debarkationPoints[1];
    }
    const cMatrix4& shipMatrix = landingShip->GetWorldMatrix();

    for (const auto& typePtr : types) {
        LandingTroopType& T = *typePtr;
        const int32_t c = T.Category();
        if (budget[c] <= 0) continue;
        if (T.defence ? lane.pendingDefenderWaves < 1 : lane.pendingAttackerWaves < 1) continue;
        draw[c] -= T.weight;
        if (!(draw[c] < 0.0f)) continue;
        int32_t& pending = T.defence ? lane.pendingDefenderWaves : lane.pendingAttackerWaves;
        pending = std::max(0, pending - 1);
        // Rows and columns divide by these: such a type makes no members.
        if (T.maxInRow < 1 || T.maxEntity < 1) continue;
        SEntity* startEntity = T.defence ? lane.enemy : lane.path;
        SEntity* endEntity = T.defence ? (lane.enemyEndZone ? lane.enemyEndZone : lane.endZone) : lane.endZone;
        PathBase* startPath = startEntity ? GetEntityPath(startEntity) : nullptr;
        PathBase* endPath = endEntity ? GetEntityPath(endEntity) : nullptr;
        if (!startPath || !endPath || startPath->GetPointCount() == 0 || endPath->GetPointCount() < 2) continue;
        startPath->EnsureSegments();
        endPath->EnsureSegments();
        const int32_t endCount = endPath->GetPointCount();
        const bool area =
            endCount == 4 && (endPath->GetWorldPoint(0) - endPath->GetWorldPoint(3)).LengthSquared() < 100.0f;

        std::vector<cMatrix4> laneFrames;
        const float startLength = PathLength(*startPath);
        for (int32_t j = 0; j < startPath->GetPointCount(); ++j) {
            float dist = startPath->GetPointDistance(j);
            if (!(dist < startLength)) dist = startLength - 0.01f;
            cVector3 position, direction;
            PointInParent(*startPath, dist, position, direction);
            cMatrix4 frame;
            frame.SetAxis(2, direction);
            frame.SetTranslation(position);
            laneFrames.push_back(frame);
        }

        cVector3 endDirection;
        float W = 0.0f;
        cVector3 corners[4];
        int32_t reference = 0;
        if (!area) {
            endDirection = Normalized(endPath->GetWorldPoint(endCount - 1) - endPath->GetWorldPoint(endCount - 2));
            W = endPath->GetPointDistance(endCount - 2) / static_cast<float>(T.maxEntity + 1);
        } else {
            const cVector3 startEnd = startPath->GetWorldPoint(startPath->GetPointCount() - 1);
            float nearest = 0.0f;
            for (int32_t k = 0; k < 4; ++k) {
                corners[k] = endPath->GetWorldPoint(k);
                const float d = (corners[k] - startEnd).LengthSquared();
                if (k == 0 || d < nearest) {
                    nearest = d;
                    reference = k;
                }
            }
        }

        const float colStep = (deckB.x - deckA.x) / static_cast<float>(T.maxInRow);
        const int32_t meanRow = std::max(1, (T.minInRow + T.maxInRow) / 2);
        const float rowsOnDeck = T.weight != 0.0f ? (static_cast<float>(budget[c]) / T.weight) / float(meanRow) : 0.0f;
        const float rowStep = rowsOnDeck != 0.0f && std::isfinite(rowsOnDeck) ? (deckB.z - deckA.z) / rowsOnDeck : 0.0f;
        const float startX = deckA.x + colStep / 2.0f;
        const float startZ = deckA.z + rowStep / 2.0f;
        int32_t column = 0;
        int32_t row = 0;
        int32_t rowLeft = T.maxInRow;
        // Rows of up to MaxinRow + 1, or MininRow when that is more, and grown should one be longer.
        std::vector<int32_t> delays(size_t(std::max(T.maxInRow, T.minInRow) + 1), 0);
        MemberList& list = members[size_t(c)];
        const float spacing = (T.minDistance + T.maxDistance) / 2.0f;
        for (int32_t made = 0; made < T.maxEntity && budget[c] > 0; ++made) {
            Member member;
            member.type = &T;
            member.deflection =
                column < T.maxInRow / 2 ? RandomFloat(0, -maxDeflection, 0.0f) : RandomFloat(0, 0.0f, maxDeflection);
            member.timer = RandomFloat(0, runMinTime, runMaxTime);
            member.column = static_cast<float>(column);
            member.row = static_cast<float>(row);
            member.path = std::make_unique<PathBase>(startPath->GetOwner());
            PathBase& path = *member.path;
            for (int32_t j = 0; j < static_cast<int32_t>(laneFrames.size()); ++j) {
                if (j == 0 && !T.defence) {
                    const float x = startX + static_cast<float>(column) * colStep;
                    const float z = startZ + static_cast<float>(row) * rowStep;
                    cVector3 world;
                    TransformPoint(world, {x, 0.0f, z}, shipMatrix);
                    path.AddWorldPoint(world);
                    TransformPoint(world, {x, 0.0f, z + std::fabs(static_cast<float>(row) * rowStep) + 3.0f},
                                   shipMatrix);
                    path.AddWorldPoint(world);
                    continue;
                }
                cMatrix4 m = laneFrames[size_t(j)];
                m.SetAxis(1, {0.0f, 1.0f, 0.0f});
                MatrixOrthonormalizeUp(m);
                cVector3 world;
                if (j == 0) {
                    const cVector3 back = startPath->GetPointCount() > 1
                                              ? Normalized(startPath->GetWorldPoint(1) - startPath->GetWorldPoint(0))
                                              : cVector3{};
                    TransformPoint(world, m.Translation() - back * 2.0f, landscapeMatrix);
                    path.AddWorldPoint(world);
                    TransformPoint(world, m.Translation(), landscapeMatrix);
                    path.AddWorldPoint(world);
                    continue;
                }
                const float spread = 0.9f + RandomFloat(0, 0.0f, 0.2f);
                TransformPoint(world, m.Translation() + m.Axis(0) * (spread * member.deflection), landscapeMatrix);
                path.AddWorldPoint(world);
            }
            if (area) path.AddWorldPoint(AreaPlace(corners, reference, made, spacing));
            path.RebuildSegments();
            if (!T.fakeEffects.empty()) {
                const FakeExplosion& e = *T.fakeEffects[RandomUInt(0) % T.fakeEffects.size()];
                member.explosionTimer = RandomFloat(0, e.minTime, e.maxTime);
            }
            if (size_t(column) >= delays.size()) delays.resize(size_t(column) + 1, 0);
            member.outingDelay =
                row == 0 ? RandomFloat(0, 0.0f, T.outingDelay)
                         : RandomFloat(0, 0.25f, T.outingDelay) + static_cast<float>(delays[size_t(column)]);
            delays[size_t(column)] = static_cast<int32_t>(member.outingDelay);
            list.push_back(std::move(member));
            ++column;
            if (--rowLeft <= 0) {
                const float next = RandomFloat(0, static_cast<float>(T.minInRow), static_cast<float>(T.maxInRow + 1));
                // A row of 0 would never end: every row holds at least one.
                rowLeft = std::max(1, static_cast<int32_t>(next));
                ++row;
                column = 0;
            }
            budget[c] = static_cast<int32_t>(static_cast<float>(budget[c]) - T.weight);
        }
        if (area) continue;
        list.sort([](const Member& a, const Member& b) { return a.deflection > b.deflection; });
        const float endLength = PathLength(*endPath);
        int32_t n = 0;
        for (Member& member : list) {
            if (member.state != kAboard) continue;
            const float r = RandomFloat(0, 0.0f, W);
            float d = static_cast<float>(n) * W + r;
            if (!(endLength > d)) d = endLength - r;
            ++n;
            cVector3 position, direction;
            endPath->GetWorldPointAtDistance(d, position, &direction);
            const cMatrix4 m = UprightFrame({}, direction);
            position = position + m.Axis(0) * RandomFloat(0, 0.0f, W);
            if (!member.type->isSoldier) position = position + endDirection * 2.0f;
            member.path->AddWorldPoint(position + endDirection * 2.0f);
            member.path->AddWorldPoint(position);
            member.endDirection = m.Axis(2);
            member.path->EnsureSegments();
        }
    }
}

void LandingTroops::UpdateMembers(float dt) {
    const bool onlyDefendersLeft = members[0].empty() && members[2].empty();
    for (int32_t l = 0; l < 3; ++l) {
        MemberList& list = members[size_t(l)];
        for (auto it = list.begin(); it != list.end();) {
            Member& m = *it;
            auto here = it++;
            const LandingTroopType& type = *m.type;
            m.timer -= dt;
            // After the ship has gone the attackers fall one by one.
            if (m.state != kAboard && m.state != kDying && m.state != kLeaving && !ship && !type.defence) {
                if (m.outingDelay <= 0.2f)
                    m.outingDelay = RandomFloat(0, 3.0f, 15.0f);
                else if (m.outingDelay < 1.0f)
                    KillMember(m, RandomFloat(0, 8.0f, 14.0f));
                else
                    m.outingDelay -= dt;
            }
            if (m.fade > 0.0f && m.fade < 1.0f) {
                m.fade -= dt / 3.0f;
                if (m.entity) m.entity->ownFade = true;
                if (m.fade > 0.0f) {
                    SetOpacity(m.entity, m.fade, true);
                } else {
                    SetOpacity(m.entity, 0.0f, true);
                    m.state = kLeaving;
                    m.timer = -1.0f;
                }
            }
            const float length = m.path ? PathLength(*m.path) : 0.0f;
            const auto* soldierType = type.isSoldier ? static_cast<const SoldierTroopType*>(&type) : nullptr;
            switch (m.state) {
            case kAboard:
                if (m.outingDelay > 0.0f) {
                    m.distance = 0.0f;
                    m.outingDelay -= dt;
                } else if (m.outingDelay < 0.0f) {
                    m.state = kRunning;
                    m.outingDelay = 0.0f;
                    if (soldierType) PlayRandom(m, soldierType->animRun, true, false);
                } else {
                    m.distance += dt * speed;
                }
                break;
            case kRunning:
                m.distance += dt * speed;
                if (m.distance > length) {
                    m.state = kArriving;
                    m.distance = length - 0.01f;
                }
                break;
            case kFiring:
                if (m.entity && !m.entity->IsType(MSoldier::kTypeCode) &&
                    RandomFloat(0, 0.0f, 1.0f) < dt * type.fireChance)
                    m.entity->StartFireEffect(0);
                if (m.timer <= 0.0f) {
                    m.timer = RandomFloat(0, runMinTime, runMaxTime);
                    if (cEffect* flash = m.entity ? m.entity->FireEffect() : nullptr) flash->StopAndRelease();
                    if (length - m.distance < 5.0f) {
                        if (soldierType && !soldierType->animIdle.empty())
                            if (auto* soldier = dynamic_cast<MSoldier*>(m.entity))
                                soldier->PlayAnim(soldierType->animIdle.front(), true, false);
                        m.state = kInPosition;
                    } else {
                        if (soldierType) PlayRandom(m, soldierType->animRun, true, false);
                        m.state = kRunning;
                    }
                }
                break;
            case kDying:
                if (m.timer > 1.0f && m.timer < 6.0f) {
                    SetOpacity(m.entity, (m.timer - 1.0f) / 6.0f, true);
                    if (m.entity) m.entity->ownFade = true;
                } else if (m.timer < 1.0f) {
                    SetOpacity(m.entity, 0.0f, false);
                }
                if (m.timer <= 0.0f) {
                    if (l == LandingTroopType::kDefenders) {
                        // Defenders come back.
                        m.state = kAboard;
                        m.distance = 0.0f;
                        m.outingDelay = RandomFloat(0, 0.0f, type.outingDelay);
                        SetOpacity(m.entity, 1.0f, false);
                        if (m.entity) m.entity->ownFade = false;
                    } else {
                        RemoveMember(list, here);
                        continue;
                    }
                }
                break;
            case kArriving:
                if (m.entity) {
                    m.entity->localMatrix = Placement(m);
                    m.entity->InvalidateWorldMatrix();
                }
                m.state = kInPosition;
                break;
            case kInPosition:
                if (soldierType) {
                    if (l == LandingTroopType::kDefenders && onlyDefendersLeft && !ship && target &&
                        !BuildingUnderLanding()) {
                        m.state = kLeaving;
                        m.timer = RandomFloat(0, 10.0f, 20.0f);
                    } else if (m.timer <= 0.0f && fireMaxTime > 0.0f) {
                        m.state = kFiring;
                        m.timer = RandomFloat(0, fireMinTime, fireMaxTime);
                        int32_t kind = 1;
                        if (!soldierType->animFire.empty()) {
                            const uint32_t index = RandomUInt(0) % soldierType->animFire.size();
                            if (auto* soldier = dynamic_cast<MSoldier*>(m.entity))
                                soldier->PlayAnim(soldierType->animFire[index], true, false);
                            kind = static_cast<int32_t>(index) + 1;
                        }
                        if (m.entity) m.entity->StartFireEffect(kind);
                    }
                } else if (m.entity && RandomFloat(0, 0.0f, 1.0f) < dt * type.fireChance) {
                    m.entity->StartFireEffect(0);
                }
                break;
            case kLeaving:
                if (m.timer > 1.0f) {
                    SetOpacity(m.entity, (m.timer - 2.0f) / 10.0f, true);
                    if (m.entity) m.entity->ownFade = true;
                } else if (m.timer < 0.5f) {
                    SetOpacity(m.entity, 0.0f, false);
                }
                if (m.timer <= 0.0f) {
                    RemoveMember(list, here);
                    continue;
                }
                break;
            default:
                break;
            }
        }
    }
}
