#include "ai/map/AiMap.h"

#include "ai/map/AiPolygon.h"
#include "core/DebugLog.h"
#include "physics/PhysicsScene.h"
#include "physics/shapes/ConvexHull.h"
#include "units/naval/ShipGlobals.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

const std::array<AiMap::ClassBit, 9> AiMap::kClassBits = {{
    {MShipGlobals::kRowBattleShip, 0x10},
    {MShipGlobals::kRowMotherShip, 0x20},
    {MShipGlobals::kRowDestroyer, 0x40},
    {MShipGlobals::kRowTBoat, 0x80},
    {MShipGlobals::kRowLargeLandingShip, 0x200},
    {MShipGlobals::kRowCargoShip, 0x400},
    {MShipGlobals::kRowLightCruiser, 0x800},
    {MShipGlobals::kRowHeavyCruiser, 0x1000},
    {MShipGlobals::kRowSubmarine, 0x2000},
}};

namespace {

// One degree: corners that bend back by less still count as convex.
constexpr float kPieceTolerance = 0.017453292f;
// The barriers reach this far below and above the water.
constexpr float kBarrierHalfHeight = 500.0f;

} // namespace

AiMap::AiMap() {
    SetShoreLayers(this);
}

AiMap::~AiMap() {
    // A map made beside the shared one hands the landing points back to it.
    if (GetShoreLayers() == this) SetShoreLayers(Instance() != this ? Instance() : nullptr);
    // At process end the physics scene may be gone already; its bodies went with it.
    if (!g_World || g_World->physicsScene != bodyScene) {
        bodies.clear();
        bodyScene = nullptr;
    }
    Reset();
}

bool AiMap::DepthFromName(const char* name, int32_t& depth) {
    if (!name || std::strncmp(name, "AvoidZone", 9) != 0) return false;
    depth = 0;
    if (std::strncmp(name, "AvoidZoneG", 10) == 0) {
        int serial = 0;
        int read = 0;
        // A word that names nothing, the depth, a serial number read and not used. A name that
        // stops early keeps whatever was read by then.
        if (std::sscanf(name, "AvoidZoneG %*s %d #%03d", &read, &serial) >= 1) depth = read;
    }
    return true;
}

void AiMap::Build() {
    SEntity* first = g_World && g_World->worldObjects ? g_World->worldObjects->FirstEntity() : nullptr;
    BuildFrom(first, ZoneGroup::SceneBorder(), GetShipGlobals()->GetAvoidZoneDepths(),
              g_World ? g_World->physicsScene : nullptr);
    if (!HasDebugLogSink()) return;
    std::string depths;
    int32_t outlines = 0;
    for (const auto& group : groups) {
        depths += (depths.empty() ? "" : " ") + std::to_string(group->GetDepth());
        outlines += group->GetOutlineCount();
    }
    DebugPrintf("AiMap::Build: %d groups (depths %s), %d outlines, %d bodies", GetGroupCount(), depths.c_str(),
                outlines, static_cast<int>(bodies.size()));
}

void AiMap::BuildFrom(SEntity* firstEntity, const cBox2& border, const std::array<int32_t, 28>& classDepths,
                      Dyn::Scene* scene) {
    Reset();
    bodyScene = scene;
    for (SEntity* entity = firstEntity; entity; entity = entity->nextInWorld) {
        const char* name = entity->GetName();
        int32_t depth = 0;
        if (DepthFromName(name ? name : "<null name>", depth))
            GetOrCreateGroup(depth)->AddZoneFromEntity(entity, border);
    }
    GetOrCreateGroup(0);
    // Each distinct depth once, in order of first appearance, with the bits of its classes.
    std::vector<std::pair<int32_t, uint32_t>> depthBits;
    for (const ClassBit& entry : kClassBits) {
        const int32_t depth = classDepths[static_cast<size_t>(entry.row)];
        auto found =
            std::find_if(depthBits.begin(), depthBits.end(), [depth](const auto& e) { return e.first == depth; });
        if (found != depthBits.end())
            found->second |= entry.bit;
        else
            depthBits.emplace_back(depth, entry.bit);
    }
    for (const auto& [depth, bits] : depthBits)
        BuildPieces(depth, bits);
}

void AiMap::BuildPieces(int32_t depth, uint32_t classBits) {
    const ZoneGroup* group = FindGroup(depth);
    if (!group || group->GetDepth() != depth || !bodyScene) return;
    for (int32_t o = 0; o < group->GetOutlineCount(); ++o) {
        const ZoneOutline* outline = group->GetOutline(o);
        if (outline->GetCount() <= 2) continue;
        std::vector<cVector2> points;
        for (int32_t i = 0; i < outline->GetCount(); ++i)
            points.push_back(outline->GetVertex(i)->Position());
        const AiPolygon polygon(points, kPieceTolerance);
        for (int32_t p = 0; p < polygon.GetPieceCount(); ++p) {
            const std::vector<int32_t> piece = polygon.GetPiece(p);
            if (piece.size() < 3) continue;
            cVector2 centre{0.0f, 0.0f};
            for (const int32_t index : piece)
                centre = Add2(centre, points[static_cast<size_t>(index)]);
            centre = Scale2(centre, 1.0f / static_cast<float>(piece.size()));
            std::vector<Dyn::Vec3> prism;
            for (const int32_t index : piece) {
                const cVector2& v = points[static_cast<size_t>(index)];
                prism.push_back({v.x - centre.x, -kBarrierHalfHeight, v.y - centre.y});
                prism.push_back({v.x - centre.x, kBarrierHalfHeight, v.y - centre.y});
            }
            auto mesh = std::make_unique<Dyn::ConvexMeshHolder>();
            if (!mesh->Rebuild(static_cast<int32_t>(prism.size()), prism.data()) || !mesh->hull ||
                mesh->hull->VertexCount() < 4) {
                mesh->DeleteHull();
                continue;
            }
            Dyn::ShapeDesc shape;
            shape.kind = Dyn::kShapeConvexMesh;
            shape.hull = mesh.get();
            shape.groupBits = classBits;
            shape.maskBits = 0;
            shape.restitution = 0.0f;
            shape.friction = 0.0f;
            const Dyn::ShapeDesc* shapes[1] = {&shape};
            Dyn::BodyDesc desc;
            desc.transform.translation = {centre.x, 0.0f, centre.y};
            desc.flags = Dyn::kBodyStatic;
            desc.shapes = shapes;
            desc.shapeCount = 1;
            Dyn::Body* body = bodyScene->CreateBody(desc);
            meshes.push_back(std::move(mesh));
            if (body) bodies.push_back(body);
        }
    }
}

void AiMap::Reset() {
    groups.clear();
    ClearBodies();
}

void AiMap::ClearBodies() {
    if (bodyScene)
        for (Dyn::Body* body : bodies)
            bodyScene->RemoveBody(body);
    bodies.clear();
    // The scene frees the bodies at its next step. Until then rays pass over bodies queued for
    // removal and, static with mask 0, they touch nothing, so their hulls can go now.
    for (auto& mesh : meshes)
        mesh->DeleteHull();
    meshes.clear();
}

ZoneGroup* AiMap::GetOrCreateGroup(int32_t depth) {
    auto at = std::lower_bound(groups.begin(), groups.end(), depth,
                               [](const std::unique_ptr<ZoneGroup>& g, int32_t d) { return g->GetDepth() < d; });
    if (at != groups.end() && (*at)->GetDepth() == depth) return at->get();
    return groups.insert(at, std::make_unique<ZoneGroup>(depth))->get();
}

const ZoneGroup* AiMap::LayerAtOrBelow(int32_t key) const {
    const ZoneGroup* group = FindGroup(key);
    return group && group->GetDepth() <= key ? group : nullptr;
}

bool AiMap::FindLayer(int32_t key) const {
    return LayerAtOrBelow(key) != nullptr;
}

bool AiMap::AreaEdgeHit(int32_t key, const cVector2& from, const cVector2& to, cVector2& hit, bool& inside) const {
    inside = false;
    const ZoneGroup* group = LayerAtOrBelow(key);
    ZoneOutline* area = group ? group->FindZoneContaining(from) : nullptr;
    if (!area) return false;
    inside = true;
    int32_t edge = -1;
    return area->ClipSegment(from, to, hit, edge);
}

bool AiMap::EdgeHit(int32_t key, const cVector2& from, const cVector2& to, cVector2& hit) const {
    const ZoneGroup* group = LayerAtOrBelow(key);
    return group && group->SegmentHit(from, to, hit);
}

ZoneGroup* AiMap::FindGroup(int32_t depth) const {
    if (groups.empty()) return nullptr;
    ZoneGroup* found = groups.front().get();
    for (const auto& group : groups) {
        if (group->GetDepth() == depth) return group.get();
        if (group->GetDepth() < depth) found = group.get();
    }
    return found;
}

int32_t AiMap::GetShallowerDepth(int32_t depth) const {
    int32_t found = GetShallowestDepth();
    for (const auto& group : groups)
        if (group->GetDepth() < depth) found = group->GetDepth();
    return found;
}

int32_t AiMap::GetDeeperDepth(int32_t depth) const {
    for (const auto& group : groups)
        if (group->GetDepth() > depth) return group->GetDepth();
    return GetDeepestDepth();
}

int32_t AiMap::GetShallowestDepth() const {
    return groups.empty() ? 0 : groups.front()->GetDepth();
}

int32_t AiMap::GetDeepestDepth() const {
    return groups.empty() ? 0 : groups.back()->GetDepth();
}

ZoneOutline* AiMap::ZoneAt(const cVector2& p, int32_t depth) const {
    const ZoneGroup* group = FindGroup(depth);
    return group ? group->FindZoneContaining(p) : nullptr;
}

bool AiMap::SegmentHitZone(int32_t depth, const cVector2& from, const cVector2& to, ZoneOutline** zone,
                           int32_t* edge) const {
    const ZoneGroup* group = FindGroup(depth);
    cVector2 hit;
    return group && group->SegmentHit(from, to, hit, zone, edge);
}

bool AiMap::SegmentHitPoint(int32_t depth, const cVector2& from, const cVector2& to, cVector2& hit) const {
    const ZoneGroup* group = FindGroup(depth);
    return group && group->SegmentHit(from, to, hit);
}

cVector2 AiMap::PushOut(const cVector2& p, float margin, int32_t depth) const {
    const ZoneGroup* group = FindGroup(depth);
    return group ? group->PushOut(p, margin, true) : p;
}

AiMap* GetAiMap() {
    return AiMap::GetOrCreate();
}
