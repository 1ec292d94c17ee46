#include "screens/hud/SceneView.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "scene/Camera.h"
#include "units/ReconLevels.h"
#include "units/PlayerUnit.h"
#include "world/GameWorld.h"
#include "world/PlayerRecord.h"
#include "world/entity/Entity.h"
#include "world/entity/TargetingRules.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>

namespace {

constexpr int32_t kUnitType = 2;
constexpr const char* kTemplateNames[GISceneView::kLookCount] = {"mark_own_Icon", "mark_enemy_Icon",
                                                                 "mark_objective_Icon", "mark_unknown_Icon"};

} // namespace

GISceneView::~GISceneView() {
    // The clones hang under the layout's root and go with it.
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GISceneView::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen("GUI_sceneview", true, false);
    if (!root) return;
    for (int32_t look = 0; look < kLookCount; ++look) {
        cGuiElement* found = root->FindChild(kTemplateNames[look]);
        templates[static_cast<size_t>(look)] = found;
        if (found) found->SetVisible(false);
    }
    root->SetVisible(false);
}

void GISceneView::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

bool GISceneView::Project(const cMatrix4& viewProjection, const cVector3& point, float& x, float& y) {
    const auto& m = viewProjection.m;
    const float cx = point.x * m[0][0] + point.y * m[1][0] + point.z * m[2][0] + m[3][0];
    const float cy = point.x * m[0][1] + point.y * m[1][1] + point.z * m[2][1] + m[3][1];
    const float cw = point.x * m[0][3] + point.y * m[1][3] + point.z * m[2][3] + m[3][3];
    if (cw <= 0.0f) return false;
    x = (cx / cw + 1.0f) * 0.5f;
    y = (1.0f - cy / cw) * 0.5f;
    return x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f;
}

int32_t GISceneView::LookOf(SEntity* unit, int32_t party, int32_t playerSlot) {
    if (!unit) return -1;
    if (unit->party == party) return kOwn;
    // Only what the player's side has found is marked.
    if (!GetVisibleForParty(party, unit)) return -1;
    switch (GetReconLevel(party, unit)) {
    case ReconLevel::kUnknown:
        return kUnknown;
    case ReconLevel::kOwn:
        return kOwn;
    case ReconLevel::kEnemy:
        return cTargetingRules::IsObjectiveEntity(unit, playerSlot) ? kObjective : kEnemy;
    default:
        return -1;
    }
}

std::vector<GISceneView::sMark> GISceneView::Gather(const cMatrix4& viewProjection, const cVector3& camera,
                                                    SEntity* controlled, int32_t party, int32_t playerSlot) {
    std::vector<sMark> out;
    if (!g_World || !g_World->worldObjects) return out;
    for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld) {
        // A unit's mounts and parts are units too: only the one on top is marked.
        if (entity == controlled || !entity->IsType(kUnitType) || !entity->active || entity->deadMeat) continue;
        if (entity->parent && entity->parent->IsType(kUnitType)) continue;
        const int32_t look = LookOf(entity, party, playerSlot);
        if (look < 0) continue;
        const cVector3 at = entity->GetWorldPosition();
        const float distance = (at - camera).Length();
        if (distance > kMaxDistance) continue;
        sMark mark;
        if (!Project(viewProjection, at + cVector3(0.0f, kMarkHeight, 0.0f), mark.x, mark.y)) continue;
        mark.unit = entity;
        mark.look = look;
        mark.distance = distance;
        out.push_back(mark);
    }
    std::stable_sort(out.begin(), out.end(), [](const sMark& a, const sMark& b) { return a.distance < b.distance; });
    if (out.size() > static_cast<size_t>(kMaxMarkers)) out.resize(static_cast<size_t>(kMaxMarkers));
    return out;
}

void GISceneView::ShowMarks(const std::vector<sMark>& list) {
    marks = list;
    std::array<size_t, kLookCount> used{};
    for (const sMark& mark : list) {
        const auto look = static_cast<size_t>(mark.look);
        cGuiElement* element = templates[look];
        if (!element) continue;
        std::vector<cGuiElement*>& pool = pools[look];
        if (used[look] == pool.size()) pool.push_back(element->Clone(element->GetParent()));
        cGuiElement* clone = pool[used[look]++];
        // The square's middle over the unit.
        clone->SetPosition(mark.x - clone->GetWidth() * 0.5f, mark.y - clone->GetHeight() * 0.5f, -5.0f);
        clone->SetVisible(true);
    }
    for (size_t look = 0; look < pools.size(); ++look)
        for (size_t i = used[look]; i < pools[look].size(); ++i)
            pools[look][i]->SetVisible(false);
}

int32_t GISceneView::ShownCount(int32_t look) const {
    if (look < 0 || look >= kLookCount) return 0;
    int32_t count = 0;
    for (const cGuiElement* element : pools[static_cast<size_t>(look)])
        if (element->IsShown()) ++count;
    return count;
}

void GISceneView::OnHide() {
    ShowMarks({});
}

void GISceneView::Update(float /*time*/) {
    if (!isShown || !g_World || !g_World->camera) return;
    cCamera& camera = *g_World->camera;
    const int32_t slot = g_World->localPlayer;
    SEntity* controlled = GetControlledEntity();
    const int32_t party = controlled ? controlled->party
                                     : (slot >= 0 && slot < static_cast<int32_t>(g_World->players.size()) &&
                                                g_World->players[static_cast<size_t>(slot)]
                                            ? g_World->players[static_cast<size_t>(slot)]->party
                                            : 0);
    ShowMarks(Gather(camera.GetViewProjMatrix(), camera.WorldMatrix().Translation(), controlled, party, slot));
}
