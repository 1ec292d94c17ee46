#include "units/naval/HullSections.h"

#include "core/math/BoundingBox.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "net/messages/ShipMsgs.h"
#include "scene/3dNode.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/PlayOutEffect.h"
#include "units/naval/ShipNetDelivery.h"
#include "units/net/NetEntity.h"
#include "units/traffic/TrafficManager.h"
#include "world/GameWorld.h"
#include "world/scene/DebrisManager.h"
#include "world/scene/EntityModel.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/SceneGeometryInstance.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using ShipNetDelivery::kPostEverywhere;

void Shift(c3dNode* node, float offset) {
    cMatrix4 m = node->GetLocalMatrix();
    const cVector3 t = m.Translation();
    m.SetTranslation({t.x + offset, t.y + offset, t.z + offset});
    node->SetLocalMatrix(m);
}

bool Contains(const c3dNode* node, const char* text) {
    return node->GetName().Length() > 0 && std::strstr(node->GetName().CStr(), text) != nullptr;
}

cVector3 Normalised(const cVector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.0f ? v * (1.0f / length) : cVector3{};
}

cVector3 WorldCentre(c3dNode* node) {
    const cVector4& sphere = node->GetWorldBoundingSphere();
    return {sphere.x, sphere.y, sphere.z};
}

// The world box of a node's local box: the centre transformed, the half extents through the
// absolute rotation rows.
void WorldBox(c3dNode* node, cVector3& outMin, cVector3& outMax) {
    const cBoundingBox box = node->GetLocalBoundingBox();
    const cMatrix4& m = node->GetWorldMatrix();
    if (box.min.x > box.max.x) {
        outMin = outMax = m.Translation();
        return;
    }
    const cVector3 centre = (box.min + box.max) * 0.5f;
    const cVector3 half = (box.max - box.min) * 0.5f;
    cVector3 c;
    TransformPoint(c, centre, m);
    cVector3 e;
    e.x = std::fabs(m.m[0][0]) * half.x + std::fabs(m.m[1][0]) * half.y + std::fabs(m.m[2][0]) * half.z;
    e.y = std::fabs(m.m[0][1]) * half.x + std::fabs(m.m[1][1]) * half.y + std::fabs(m.m[2][1]) * half.z;
    e.z = std::fabs(m.m[0][2]) * half.x + std::fabs(m.m[1][2]) * half.y + std::fabs(m.m[2][2]) * half.z;
    outMin = c - e;
    outMax = c + e;
}

// The node's entry: whether the ship's model attaches a collision hull to it, and where that hull
// lies (a piece thrown off turns about it).
HullPieceNode PieceNode(const MShip* ship, c3dNode* node) {
    HullPieceNode entry{node, false, {}};
    const MEntityModel* model = ship ? ship->EntityModel() : nullptr;
    const cSceneGeometryInstance* instance = model ? model->Resource() : nullptr;
    if (!instance) return entry;
    for (const auto& pair : instance->ConvexObjects())
        if (pair.node == node && pair.object && pair.object->hull.hull) {
            entry.hasShape = true;
            entry.shapePosition = pair.object->centre;
            break;
        }
    return entry;
}

} // namespace

void HideHullNode(c3dNode* node) {
    if (!node) return;
    node->SetDissolve(0.0f, false);
    Shift(node, MHullSections::kHideOffset);
}

void ShowHullNode(c3dNode* node) {
    if (!node) return;
    node->SetDissolve(1.0f, false);
    Shift(node, -MHullSections::kHideOffset);
}

void MHullSections::Build(MShip* owner, c3dNode* root, float hitPoints) {
    ship = owner;
    sectionHP.fill(0.0f);
    pieceIndex.fill(-1);
    exploded.fill(false);
    if (!root) return;
    root->CollectByName(ropeNodes, cString("rope"));
    int32_t pieces = 0;
    for (int32_t nn = 0; nn < kSections; ++nn) {
        char text[24];
        std::snprintf(text, sizeof(text), "fizika_%02d", nn);
        std::vector<c3dNode*> found;
        root->CollectByName(found, cString(text));
        if (found.empty()) continue;
        pieceIndex[static_cast<size_t>(nn)] = static_cast<int8_t>(pieces++);
        sectionHP.fill(hitPoints / static_cast<float>(pieces));
        std::vector<HullPieceNode> physics, intact, wreck;
        for (c3dNode* node : found) {
            const HullPieceNode entry = PieceNode(owner, node);
            if (Contains(node, "ep_fizika")) {
                intact.push_back(entry);
            } else if (Contains(node, "roncs_fizika")) {
                HideHullNode(node);
                wreck.push_back(entry);
            } else {
                node->SetDissolve(0.0f, false);
                physics.push_back(entry);
            }
        }
        pieceCollision.push_back(std::move(physics));
        pieceIntact.push_back(std::move(intact));
        pieceWreck.push_back(std::move(wreck));
    }
    frontNode = root->FindChild(cString("front"), true);
    backNode = root->FindChild(cString("back"), true);
    root->CollectByName(interiorNodes, cString("hajobelso"));
    for (c3dNode* node : interiorNodes)
        HideHullNode(node);
}

float MHullSections::SectionHP(int32_t section) const {
    return section >= 0 && section < kSections ? sectionHP[static_cast<size_t>(section)] : kExploded;
}

int32_t MHullSections::PieceIndex(int32_t section) const {
    return section >= 0 && section < kSections ? pieceIndex[static_cast<size_t>(section)] : -1;
}

bool MHullSections::WasExploded(int32_t section) const {
    return section >= 0 && section < kSections && exploded[static_cast<size_t>(section)];
}

void MHullSections::DamageSection(int32_t section, float damage) {
    if (section < 0 || section >= kSections || !std::isfinite(damage)) return;
    float& hp = sectionHP[static_cast<size_t>(section)];
    if (pieceIndex[static_cast<size_t>(section)] < 0 || !(hp > kExploded)) return;
    hp -= damage;
    if (hp > 0.0f) return;
    hp = kExploded;
    if (!ship) return;
    MShipExplodeOnePartMsg message;
    message.entityId = ship->Id();
    message.partIndex = static_cast<uint32_t>(section);
    MNetEntity::PostMessage(ship, message, kPostEverywhere);
}

void MHullSections::ExplodeAllParts() {
    for (int32_t i = 0; i < kSections; ++i) {
        float& hp = sectionHP[static_cast<size_t>(i)];
        if (!(hp > 0.0f)) continue;
        hp = kExploded;
        ExplodePart(i, cVector3{});
    }
}

void MHullSections::HandToDebrisManager(const HullDebrisThrow& thrown) const {
    MDebrisManager* debris = g_World ? g_World->timedEntities.get() : nullptr;
    if (!debris || !thrown.node) return;
    // The piece flies as a copy of the node, where the node stands now and shown; the manager
    // keeps the copy for the piece's life.
    c3dNode* clone = new c3dNode(thrown.node->GetName());
    thrown.node->CopyTo(clone, 6, nullptr);
    clone->SetLocalMatrix(thrown.node->GetWorldMatrix());
    clone->SetDissolve(1.0f, false);
    if (g_World && g_World->scene) clone->SetScene(g_World->scene.Get());
    MDebrisPieceDesc desc;
    desc.node = clone;
    desc.lifetime = 15.0f;
    desc.linearVelocity = thrown.velocity;
    desc.angularVelocity = thrown.spin;
    desc.centreOffset = thrown.centreOffset;
    desc.user = ship;
    desc.buoyancyDivisor = 3.0f;
    desc.ownsNode = true;
    if (const MShipGlobals* globals = GetShipGlobals())
        debris->SetSplashTuning(globals->debris.splashSpeed, globals->debris.splashFxId);
    debris->AddPiece(desc, true);
}

void MHullSections::ExplodePart(int32_t section, const cVector3& direction) {
    // The network field has room for more sections than a hull has; a late second request for a
    // section finds its nodes already changed.
    if (section < 0 || section >= kSections || exploded[static_cast<size_t>(section)]) return;
    exploded[static_cast<size_t>(section)] = true;
    lastThrows.clear();
    HullSectionAttachments& attached = attachments[static_cast<size_t>(section)];
    for (c3dNode* node : attached.nodes)
        if (node) node->Detach();
    attached.nodes.clear();
    if (ship)
        for (int32_t index : attached.smokeIndexes)
            if (index >= 0 && index < static_cast<int32_t>(ship->smokeStacks.size())) {
                cRefPtr<cEffect>& smoke = ship->smokeStacks[static_cast<size_t>(index)];
                if (smoke) {
                    smoke->Stop();
                    smoke->autoRelease = true;
                    smoke.Reset();
                }
            }
    attached.smokeIndexes.clear();
    const int32_t p = pieceIndex[static_cast<size_t>(section)];
    if (p < 0) return;
    for (HullPieceNode& wreck : pieceWreck[static_cast<size_t>(p)])
        ShowHullNode(wreck.node);

    std::vector<HullPieceNode>& loose = pieceCollision[static_cast<size_t>(p)];
    if (!loose.empty()) {
        cVector3 c;
        float yMin = 1e10f;
        for (HullPieceNode& entry : loose) {
            const cVector3 centre = WorldCentre(entry.node);
            c = c + centre;
            yMin = std::min(yMin, centre.y);
        }
        c = c * (1.0f / static_cast<float>(loose.size()));
        // The blast that throws them: the class's own death effect, else the common one.
        const MShipClass* cls = ship ? ship->ShipClass() : nullptr;
        const MShipGlobals* globals = GetShipGlobals();
        PlayOutEffectAt(cls && cls->deathEffect ? cls->deathEffect.Get() : (globals ? globals->effect154 : nullptr), c);
        const cVector3 origin{c.x, yMin - 2.0f, c.z};
        cVector3 shipVelocity;
        if (ship) ship->GetVelocity(shipVelocity);
        const cVector3 flat = Normalised({direction.x, 0.0f, direction.z});
        for (HullPieceNode& entry : loose) {
            HullDebrisThrow thrown;
            thrown.node = entry.node;
            thrown.velocity = flat * RandomFloat(1, 4.0f, 5.0f) +
                              Normalised(WorldCentre(entry.node) - origin) * RandomFloat(1, 25.0f, 26.0f) +
                              shipVelocity;
            thrown.spin = Normalised({thrown.velocity.z, 0.0f, -thrown.velocity.x}) * RandomFloat(1, 1.0f, 3.0f);
            thrown.centreOffset = entry.shapePosition;
            lastThrows.push_back(thrown);
            HandToDebrisManager(thrown);
        }
    }

    cVector3 boxMin{1e10f, 1e10f, 1e10f};
    cVector3 boxMax{-1e10f, -1e10f, -1e10f};
    for (HullPieceNode& entry : pieceIntact[static_cast<size_t>(p)]) {
        cVector3 lo, hi;
        WorldBox(entry.node, lo, hi);
        boxMin = {std::min(boxMin.x, lo.x), std::min(boxMin.y, lo.y), std::min(boxMin.z, lo.z)};
        boxMax = {std::max(boxMax.x, hi.x), std::max(boxMax.y, hi.y), std::max(boxMax.z, hi.z)};
        HideHullNode(entry.node);
    }
    // The deck crew standing where the section was goes with it.
    if (TrafficManager* traffic = ship ? GetTrafficManager() : nullptr)
        traffic->KillShipCrewInBox(ship, boxMin, boxMax);
    for (c3dNode* rope : ropeNodes) {
        if (!rope || !(rope->GetDissolve() > 0.0f)) continue;
        cVector3 lo, hi;
        WorldBox(rope, lo, hi);
        if (BoxesOverlap(lo, hi, boxMin, boxMax)) HideHullNode(rope);
    }
    if (ship) ship->partsExploded = true;
}
