#include "screens/map/Minimap.h"

#include "core/DebugLog.h"
#include "core/link/LinkRegistry.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiSection.h"
#include "mission/Objective.h"
#include "mission/Objectives.h"
#include "mission/PingList.h"
#include "screens/hud/Selector.h"
#include "screens/hud/TargetInfo.h"
#include "screens/map/MapGeometry.h"
#include "screens/views/InGameView.h"
#include "units/Formation.h"
#include "units/PartyRecon.h"
#include "units/PlayerUnit.h"
#include "units/ReconLevels.h"
#include "units/buildings/CommandBuilding.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kQuarterTurn = 1.5707963f;

cGuiElement* FindIn(cGuiElement* parent, const char* name) {
    return parent ? parent->FindChild(name) : nullptr;
}

void ReadColour(const cGuiElement* element, float (&out)[4]) {
    if (!element) return;
    const cVector4 c = element->GetColor();
    out[0] = c.x;
    out[1] = c.y;
    out[2] = c.z;
    out[3] = c.w;
}

cGuiElement* CloneUnder(cGuiElement* templ, cGuiElement* parent) {
    if (!templ) return nullptr;
    cGuiElement* copy = templ->Clone(parent ? parent : templ->GetParent());
    if (copy) copy->SetVisible(true);
    return copy;
}

} // namespace

MinimapItem::MinimapItem(cGuiElement* templ, cGuiElement* parent) : element(CloneUnder(templ, parent)) {}

MinimapItem::~MinimapItem() {
    delete element;
}

MinimapSideItem::MinimapSideItem(SEntity* unit, cGuiElement* templ, cGuiElement* parent, const float colour[4])
    : unit(unit), element(CloneUnder(templ, parent)) {
    if (element) element->SetColor(colour[0], colour[1], colour[2], colour[3]);
}

MinimapSideItem::~MinimapSideItem() {
    delete element;
}

GIMinimap::GIMinimap() : GInterface(GIID_MINIMAP) {}

GIMinimap::~GIMinimap() {
    OnHide();
    if (cGuiManager* gui = cGuiManager::Instance(); gui && root && gui->FindLayer(root->GetLayerName()) == root)
        gui->DeleteElement(root);
}

int32_t GIMinimap::PoolOf(const SEntity* entity) {
    if (!entity) return 0;
    if (entity->IsType(EntityType::kSubmarine)) return 1;
    if (entity->IsType(EntityType::kShip)) return 2;
    if (entity->IsType(EntityType::kPlane)) return 3;
    return 4;
}

float GIMinimap::GaugeSize(float elapsed, bool fading) {
    const float grown = std::min(4.0f * std::max(elapsed, 0.0f), 1.0f);
    return fading ? 1.0f - grown : grown;
}

void GIMinimap::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance()) root = gui->GetScreen("GUI_minimap", true, false);
    gaugeFading = false;
    islandMap = FindIn(root, "minimap_islandmap_Icon");
    islandDisc = ClassCast<cGuiSection>(FindIn(root, "minimap_islandmap_Section"));
    if (islandDisc && islandMap) islandMap->SetVisible(false);
    captureGroup = FindIn(root, "capture_icon_Group");
    if (captureGroup) captureGroup->SetVisible(false);
    bigItem = FindIn(captureGroup, "icon_big_item_Icon");
    bigItemHit = FindIn(captureGroup, "icon_big_item_hit_Icon");
    bigIcon = FindIn(captureGroup, "icon_big_Icon");
    blueSection = ClassCast<cGuiSection>(FindIn(captureGroup, "bluecapture_Section"));
    redSection = ClassCast<cGuiSection>(FindIn(captureGroup, "redcapture_Section"));
    backgroundSection = ClassCast<cGuiSection>(FindIn(captureGroup, "capturebg_Section"));
    const MSceneLoader* loader = GetSceneLoader();
    radarShot = map_geometry::RadarShotTexture(loader ? loader->ScenePath().CStr() : "",
                                               g_World ? g_World->GetGameMode() : kGameModeSingle);
    if (cGuiManager* gui = cGuiManager::Instance(); gui && (islandDisc || ClassCast<cGuiIcon>(islandMap))) {
        float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        float size[2] = {0.0f, 0.0f};
        radarTexture.Attach(gui->GetTexture(cString(radarShot.c_str()), rect, size, 1.0f));
    }
    DebugPrintf("GIMinimap: radar shot %s%s", radarShot.c_str(), radarTexture ? "" : " missing");
    if (const MGlobals* globals = GetGlobals()) {
        // The rim's range divides every position: one not above 0 counts as 1.
        range = globals->minimapRange > 0.0f ? globals->minimapRange : 1.0f;
        visibilityRange = globals->minimapVisibilityRange;
    }
    BuildGui();
    ApplyShownState();
}

void GIMinimap::BuildGui() {
    compass = FindIn(root, "minimap_compass_Icon");
    direction = FindIn(root, "minimap_dir_Icon");
    unitGroup = FindIn(root, "unit_marker_Group");
    cGuiElement* whiteGroup = FindIn(root, "minimap_units_white_Group");
    static constexpr const char* kTemplates[5] = {"item_marker_Icon", "item_sub_Icon", "item_ship_Icon",
                                                  "item_plane_Icon", "item_building_Icon"};
    for (size_t i = 0; i < templates.size(); ++i)
        templates[i] = FindIn(whiteGroup, kTemplates[i]);
    if (whiteGroup) whiteGroup->SetVisible(false);
    ReadColour(templates[2], white);
    ReadColour(FindIn(root, "minimap_units_red_Group"), red);
    ReadColour(FindIn(root, "minimap_units_blue_Group"), blue);
    ReadColour(FindIn(root, "minimap_units_grey_Group"), grey);
    ReadColour(FindIn(root, "minimap_units_yellow_Group"), yellow);
    ReadColour(FindIn(root, "minimap_units_silver_Group"), silver);
}

void GIMinimap::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIMinimap::OnShow() {
    BuildGui();
    ShowElements(true);
}

void GIMinimap::ShowElements(bool visible) {
    for (cGuiElement* element : {direction, unitGroup, static_cast<cGuiElement*>(root)})
        if (element) element->SetVisible(visible);
}

void GIMinimap::OnHide() {
    cLinkRegistry* registry = GetLinkRegistry();
    for (auto& [unit, item] : sideItems)
        if (registry->IsLinked(unit, this)) registry->Release(unit, this);
    sideItems.clear();
    used.fill(-1);
    for (auto& pool : pools)
        pool.clear();
}

const float* GIMinimap::SideColour(int32_t party) const {
    return party == 0 ? blue : party == 1 ? red : grey;
}

const MinimapSideItem* GIMinimap::SideItem(SEntity* unit) const {
    const auto found = sideItems.find(unit);
    return found == sideItems.end() ? nullptr : found->second.get();
}

MinimapItem* GIMinimap::GetItem(const SEntity* entity) {
    const size_t pool = static_cast<size_t>(PoolOf(entity));
    const size_t next = static_cast<size_t>(++used[pool]);
    if (next >= pools[pool].size()) pools[pool].push_back(std::make_unique<MinimapItem>(templates[pool], unitGroup));
    return pools[pool][next].get();
}

void GIMinimap::DeleteUnusedItems() {
    for (size_t pool = 0; pool < pools.size(); ++pool)
        pools[pool].resize(static_cast<size_t>(used[pool] + 1));
}

void GIMinimap::OnUnitGone(SEntity* unit) {
    sideItems.erase(unit);
}

void GIMinimap::OnSubjectDeleted(cLinkHandle* subject) {
    // Only units are linked.
    OnUnitGone(static_cast<SEntity*>(subject));
}

MCommandBuilding* GIMinimap::FindCaptureBuilding(SEntity* controlled) {
    if (!controlled || !controlled->IsType(EntityType::kShip) || !g_World || !g_World->worldObjects) return nullptr;
    const cVector3 at = controlled->GetWorldPosition();
    for (SEntity* entity : g_World->worldObjects->TypeList(MCommandBuilding::kTypeCode)) {
        auto* building = dynamic_cast<MCommandBuilding*>(entity);
        if (!building || building->party != 2) continue;
        const float range = building->GetRange(MCommandBuilding::kLandingRange);
        if ((building->GetWorldPosition() - at).LengthSquared() <= range * range) return building;
    }
    return nullptr;
}

void GIMinimap::ShowArc(cGuiSection* section, float value, float angle, float u1) {
    if (!section) return;
    section->SetValues(value, angle, 0.0f, u1);
    section->SetVisible(true);
}

void GIMinimap::UpdateGauge(float frameTime, float now, MCommandBuilding* building) {
    constexpr float kPi = 3.14159265f;
    const float g = 0.5f * std::sin(4.0f * now) + 0.5f;
    auto scaleIcons = [&](float k) {
        for (cGuiElement* icon : {bigItem, bigIcon, bigItemHit})
            if (icon) icon->SetScale(k, k);
    };
    if (building) {
        gaugeFading = false;
        if (captureGroup) captureGroup->SetVisible(true);
        gaugeElapsed += frameTime;
        if (bigItem) bigItem->SetColor(1.0f, 1.0f, 1.0f, g);
        const float e = building->GetCaptureFraction();
        const float grown = std::min(4.0f * gaugeElapsed, 1.0f);
        arcs = {true, grown * (1.0f + 0.1f * g), grown / 3.0f, 0.0f, 0.0f};
        scaleIcons(arcs.scale);
        ShowArc(backgroundSection, grown / 3.0f, (180.0f - 60.0f * grown) / 180.0f * kPi, 1.0f);
        for (cGuiSection* section : {redSection, blueSection})
            if (section) section->SetVisible(false);
        gaugeBlue = e > 0.0f ? e : 0.0f;
        gaugeRed = e < 0.0f ? -e : 0.0f;
        if (e > 0.0f) ShowArc(blueSection, e * 60.0f / 360.0f, kPi, e);
        if (e < 0.0f) ShowArc(redSection, -e * 60.0f / 360.0f, kPi, -e);
        arcs.blue = gaugeBlue * 60.0f / 360.0f;
        arcs.red = gaugeRed * 60.0f / 360.0f;
        return;
    }
    // No building near: a shown gauge shrinks away over a quarter second.
    if (!arcs.shown && (!captureGroup || !captureGroup->IsShown())) return;
    if (!gaugeFading) {
        gaugeElapsed = 0.0f;
        gaugeFading = true;
    }
    gaugeElapsed += frameTime;
    if (bigItem) bigItem->SetColor(1.0f, 1.0f, 1.0f, g);
    if (gaugeElapsed < 0.25f) {
        const float f = 1.0f - std::min(4.0f * gaugeElapsed, 1.0f);
        arcs = {true, f * (1.0f + 0.1f * g), f / 3.0f, f * gaugeBlue * 60.0f / 360.0f, f * gaugeRed * 60.0f / 360.0f};
        scaleIcons(arcs.scale);
        ShowArc(backgroundSection, f / 3.0f, (180.0f - 60.0f * f) / 180.0f * kPi, 1.0f);
        ShowArc(blueSection, arcs.blue, kPi, f * gaugeBlue);
        ShowArc(redSection, arcs.red, kPi, f * gaugeRed);
        return;
    }
    if (captureGroup) captureGroup->SetVisible(false);
    arcs = {};
    gaugeFading = false;
    gaugeElapsed = gaugeBlue = gaugeRed = 0.0f;
}

void GIMinimap::MarkObjectives(SEntity* target, float r, int32_t party) {
    if (!objectives) return;
    for (const std::unique_ptr<MObjective>& objective : objectives->Objectives()) {
        if (objective->state != MObjective::kActive || objective->type == MObjective::kHidden) continue;
        const bool primary = objective->type == MObjective::kPrimary;
        for (const MObjectivePosition& place : objective->positions) {
            SEntity* entity = place.entity;
            if (entity && GetReconLevel(party, entity) == ReconLevel::kUnknown) continue;
            // A target led by one of the player's own units needs no marker of its own.
            if (SEntity* leader = entity ? GetFormationLeader(entity) : nullptr;
                leader && IsUnitSelectableOrOwnSide(leader))
                continue;
            cGuiElement* element = GetItem(entity)->element;
            if (!element) continue;
            const cVector3 at = place.GetPoint();
            float x = 0.0f;
            float y = 0.0f;
            map_geometry::MinimapPosition(at, centre, range, r, x, y);
            element->SetPosition(x, y, primary ? -9.0f : -8.0f);
            const bool beyond = (at - centre).LengthSquared() > range * range;
            if (auto* icon = ClassCast<cGuiIcon>(element)) icon->ShowState(beyond ? 1 : 0, cGuiIcon::kWhole, 1.0f);
            const bool isTarget = entity && target && (entity == target || entity->GetTopUnit() == target);
            const float* colour = isTarget ? white : primary ? yellow : silver;
            element->SetColor(colour[0], colour[1], colour[2], colour[3]);
            element->SetRotate(entity ? kQuarterTurn - (entity->GetWorldHeading() + r) : 0.0f);
        }
    }
}

void GIMinimap::Update(float frameTime) {
    if (!IsShown()) return;
    const float now = g_World ? g_World->gameTime : 0.0f;
    UpdateGauge(frameTime, now, FindCaptureBuilding(GetControlledEntity()));
    SEntity* player = GetPlayerUnit();
    if (!player || !g_World || !g_World->HasLocalPlayerSlot()) return;
    const PlayerRecord* local = g_World->LocalPlayerRecord();
    const int32_t party = local ? local->party : 0;
    centre = player->GetWorldPosition();
    const float v2 = visibilityRange * visibilityRange;
    // The controlled unit's target is listed wherever it is (on the rim when far).
    SEntity* controlled = GetControlledEntity();
    SEntity* target = controlled ? GITargetInfo::GetLinkedEntity(controlled) : nullptr;
    auto isTarget = [&](SEntity* unit) { return target && (unit == target || unit->GetTopUnit() == target); };

    // Rotation with the camera.
    float r = 0.0f;
    if (g_InGameView) {
        cMatrix4 camera;
        cVector3 position;
        g_InGameView->GetCamera(camera, position);
        const cVector3 forward = camera.Axis(2);
        const float yaw = std::atan2(forward.x, forward.z);
        r = -yaw;
        if (compass) compass->SetRotate(yaw);
        if (islandMap) islandMap->SetRotate(yaw);
        // The disc turns the picture's lookup under it, as the square picture turns on screen.
        if (islandDisc) islandDisc->SetTextureAngle(yaw);
        if (direction) direction->SetRotate(player->GetWorldHeading() - r + kQuarterTurn);
    }

    // New icons for the detected vehicles within the listing range.
    if (const PartyRecon* recon = FindPartyRecon(party)) {
        for (const int32_t id : recon->allList) {
            SEntity* unit = EntityFromGameId(id);
            if (!unit || unit == player || !unit->CheckStateFlags() || !unit->IsType(EntityType::kVehicle)) continue;
            if (sideItems.count(unit) || (unit != target && (unit->GetWorldPosition() - centre).LengthSquared() > v2))
                continue;
            sideItems.emplace(unit,
                              std::make_unique<MinimapSideItem>(unit, templates[static_cast<size_t>(PoolOf(unit))],
                                                                unitGroup, SideColour(unit->party)));
            GetLinkRegistry()->Acquire(unit, this);
        }
    }
    cLinkRegistry* registry = GetLinkRegistry();
    for (auto it = sideItems.begin(); it != sideItems.end();) {
        SEntity* unit = it->first;
        const cVector3 at = unit->GetWorldPosition();
        const bool kept = unit->CheckStateFlags() && unit != player &&
                          GetReconLevel(party, unit) != ReconLevel::kUnknown &&
                          (unit == target || (at - centre).LengthSquared() <= v2);
        if (!kept) {
            if (registry->IsLinked(unit, this)) registry->Release(unit, this);
            it = sideItems.erase(it);
            continue;
        }
        if (cGuiElement* element = it->second->element) {
            float x = 0.0f;
            float y = 0.0f;
            map_geometry::MinimapPosition(at, centre, range, r, x, y);
            const bool targeted = isTarget(unit);
            element->SetPosition(x, y, targeted ? -2.0f : -1.0f);
            element->SetRotate(kQuarterTurn - (unit->GetWorldHeading() + r));
            // The target shows white; back in its side's colour once it is no longer the target.
            const float* colour = targeted && unit->party != party ? white : SideColour(unit->party);
            element->SetColor(colour[0], colour[1], colour[2], colour[3]);
        }
        ++it;
    }
    used.fill(-1);
    MarkObjectives(target, r, party);
    // Pings: a marker each, fading out over its last two seconds.
    if (pingList) {
        pingList->RemoveExpired();
        for (const MPingList::MapPing& ping : pingList->Pings()) {
            cGuiElement* element = GetItem(nullptr)->element;
            if (!element) continue;
            const cVector3 at{ping.x, centre.y, ping.z};
            float x = 0.0f;
            float y = 0.0f;
            map_geometry::MinimapPosition(at, centre, range, r, x, y);
            element->SetPosition(x, y, -10.0f);
            const bool beyond = (at - centre).LengthSquared() > range * range;
            if (auto* icon = ClassCast<cGuiIcon>(element))
                icon->ShowState(map_geometry::PingState(ping.kind, beyond), cGuiIcon::kWhole, 1.0f);
            element->SetColor(1.0f, 1.0f, 1.0f, map_geometry::PingAlpha(ping.expiry, now));
        }
    }
    DeleteUnusedItems();
    ShowRadarWindow();
}

void GIMinimap::ShowRadarWindow() {
    auto* icon = ClassCast<cGuiIcon>(islandMap);
    if ((!icon && !islandDisc) || !radarTexture) return;
    // The shot pictures its own square round the origin, the playfield drawn in it.
    const std::array<float, 4> window = map_geometry::RadarWindow(centre, range, map_geometry::kRadarShotBorder);
    if (islandDisc)
        islandDisc->SetTextureWindow(radarTexture.Get(), window.data());
    else
        icon->SetStateTexture(0, radarTexture.Get(), window.data());
}
