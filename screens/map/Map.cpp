#include "screens/map/Map.h"

#include "ai/map/ZoneGroup.h"
#include "core/DebugLog.h"
#include "core/link/LinkRegistry.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "media/SoundSystem.h"
#include "mission/HintSystem.h"
#include "mission/Objective.h"
#include "mission/Objectives.h"
#include "mission/PingList.h"
#include "mission/Scoring.h"
#include "net/MultiPlayer.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/shadow/ShadowBufferPass.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ResourceManager.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/resources/SceneGeometryResource.h"
#include "screens/HintSystem.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/SessionChecks.h"
#include "screens/hud/Selector.h"
#include "screens/hud/SupportManager.h"
#include "screens/hud/TargetInfo.h"
#include "screens/map/MapModelInstance.h"
#include "screens/map/MapOverlayShapes.h"
#include "screens/map/MapTypeCodes.h"
#include "screens/map/Minimap.h"
#include "screens/map/Objectives.h"
#include "screens/map/UnitIconIndex.h"
#include "screens/views/InGameView.h"
#include "units/DerivedConstants.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/PartyRecon.h"
#include "units/PlayerUnit.h"
#include "units/ReconLevels.h"
#include "units/Vehicle.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/naval/Ship.h"
#include "units/net/NetEntity.h"
#include "units/orders/OrderExecutor.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/TargetingRules.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

const char* const GIMap::kFilterTexts[kFilterCount] = {"ingame.filters_nofilter", "ingame.filters_health",
                                                       "ingame.filters_cbinfo", "ingame.filters_powerups",
                                                       "ingame.filters_failures"};

namespace {

// Input actions of the map.
constexpr int32_t kActionPanUp = 194;
constexpr int32_t kActionPanRight = 195;
constexpr int32_t kActionZoom = 196;
constexpr int32_t kActionCursorRight = 197;
constexpr int32_t kActionCursorUp = 198;
constexpr int32_t kActionSelect = 210;
constexpr int32_t kActionStickH = 286;
constexpr int32_t kActionStickV = 287;
constexpr int32_t kActionFilter = 288;
constexpr int32_t kActionPingHold = 265;
constexpr int32_t kActionPingAttack = 266;
constexpr int32_t kActionPingDefend = 267;
// The helm: the role the map releases while open, and its bit in a role mask.
constexpr int32_t kHelmRole = 1;
constexpr int32_t kHelmRoleMask = 1 << kHelmRole;

// Type codes the map tells apart beyond those of EntityType.
constexpr int32_t kLandVehicle = 25;
constexpr int32_t kConvoy = 26;
constexpr int32_t kMotherShip = 9;

int32_t LocalParty() {
    const PlayerRecord* local = g_World && g_World->HasLocalPlayerSlot() ? g_World->LocalPlayerRecord() : nullptr;
    return local ? local->party : 0;
}

bool Alive(const SEntity* unit) {
    return unit && unit->CheckStateFlags();
}

// The unit that commands another: the leader of the formation it follows.
SEntity* GetCommandingUnit(SEntity* unit) {
    return unit->IsType(EntityType::kVehicle) && IsFormationFollower(unit) ? GetFormationLeader(unit) : nullptr;
}

// The filter action: pressed, then repeating while held.
bool FilterActionTriggered() {
    if (cActionTriggerSource* source = cActionTriggerSource::Current()) return source->IsActionTriggered(kActionFilter);
    return InputIsActionDown(kActionFilter);
}

bool IsTorpedoOrMine(const SEntity* unit) {
    return unit->IsType(map_type_codes::kTorpedo) || unit->IsType(map_type_codes::kMine);
}

// The popup's frame border, in 0..1 screen units: its contents start this far inside.
constexpr float kFrameInsetX = 0.010416667f;
constexpr float kFrameInsetY = 0.013888889f;

void Place(cGuiElement* element, float x, float y, float z) {
    if (element) element->SetAbsolutePosition({x, y, z});
}

} // namespace

GIMap::GIMap() : GInterface(GIID_MAP) {}

GIMap::~GIMap() {
    // The world's terrain groups go home before the map's scene would take them down with it.
    terrain.ReturnWorldGroups(g_World ? g_World->scene.Get() : nullptr);
    terrain.Release();
    ReleaseWorldDamping();
    if (g_InGameView) g_InGameView->mapShown = false;
    for (auto it = markers.begin(); it != markers.end();)
        DeleteMarker(it++);
    ReleaseOverlays(false);
    objectiveMarkers.clear();
    // The order lines' elements hang under the map's layout: they go with it when the GUI has
    // already deleted it.
    cGuiManager* manager = cGuiManager::Instance();
    const bool rootAlive = mapRoot && manager && manager->FindLayer(mapRoot->GetLayerName()) == mapRoot;
    for (const std::unique_ptr<MapShapeLines>& shape : shapes)
        if (!rootAlive) shape->ForgetElements();
    for (cGuiElement*& element : filterWidgets)
        if (rootAlive)
            MapUnitMarker::DeleteOwned(element);
        else
            element = nullptr;
    shapes.clear();
    modelTables.Release();
    if (cGuiManager* gui = cGuiManager::Instance()) {
        if (mapRoot && gui->FindLayer(mapRoot->GetLayerName()) == mapRoot) gui->DeleteElement(mapRoot);
        if (classIconsRoot && gui->FindLayer(classIconsRoot->GetLayerName()) == classIconsRoot)
            gui->DeleteElement(classIconsRoot);
    }
}

GIMap* GIMap::Get() {
    if (!g_InGameView) return nullptr;
    if (!g_InGameView->map) g_InGameView->map = std::make_unique<GIMap>();
    return g_InGameView->map.get();
}

// --- Script rows ---

cVector3 GIMap::CursorPosition() const {
    if (cursorForced) return {forcedCursor.x, 0.0f, forcedCursor.z};
    return {cursorX, 0.0f, cursorZ};
}

void GIMap::ForceCursorPos(const cVector3& point) {
    cursorForced = true;
    forcedCursor = point;
}

void GIMap::SetUnitHighlight(SEntity* unit, bool on) {
    if (unit) highlights[unit->Id()] = on;
}

bool GIMap::IsHighlighted(const SEntity* unit) const {
    const auto found = unit ? highlights.find(unit->Id()) : highlights.end();
    return found != highlights.end() && found->second;
}

void GIMap::SetForcedArrows(SEntity* unit, bool on) {
    if (!unit) return;
    if (!on) {
        forcedArrowUnits.erase(unit->Id());
        return;
    }
    std::unique_ptr<cClearingEntityLink>& link = forcedArrowUnits[unit->Id()];
    if (!link || link->Target() != unit) link = std::make_unique<cClearingEntityLink>(unit);
}

bool GIMap::HasForcedArrows(const SEntity* unit) const {
    const auto found = unit ? forcedArrowUnits.find(unit->Id()) : forcedArrowUnits.end();
    return found != forcedArrowUnits.end() && found->second->Target() == unit;
}

std::vector<SEntity*> GIMap::ForcedArrowUnits() {
    std::vector<SEntity*> units;
    for (auto it = forcedArrowUnits.begin(); it != forcedArrowUnits.end();) {
        if (SEntity* unit = it->second->Target()) {
            units.push_back(unit);
            ++it;
        } else {
            it = forcedArrowUnits.erase(it);
        }
    }
    return units;
}

void GIMap::HideNodeByName(const char* name, bool visible) {
    terrain.HideNodeByName(name, visible);
}

bool GIMap::NodeVisible(const char* name) const {
    return terrain.NodeVisible(name);
}

// --- Building ---

float GIMap::IconScale(int32_t level) const {
    const size_t l = static_cast<size_t>(std::clamp(level, 0, 3));
    return MapZoomRatio[l];
}

float GIMap::Now() const {
    return g_World ? g_World->gameTime : 0.0f;
}

void GIMap::SetPlayfield(const sMapPlayfield& field) {
    playfield = field;
    zoomTable = map_geometry::ComputeZoomTable(field, {48000.0f, 18000.0f, 8000.0f, 3000.0f});
    // The map's widths are the process's zoom distances: the formation overlay reads them too.
    for (size_t level = 0; level < 3; ++level)
        MapZoomDistance[level] = zoomTable.widths[level];
    RecomputeMapZoomRatios();
    firstZoomLevel = zoomTable.firstLevel;
    zoomLevel = firstZoomLevel;
    SetZoomLevel(zoomLevel);
    smoothZoom = static_cast<float>(zoomLevel + 1);
    viewWidth = zoomTable.widths[static_cast<size_t>(zoomLevel)];
    viewHeight = 0.75f * viewWidth;
    centreX = cursorX = field.CentreX();
    centreZ = cursorZ = field.CentreZ();
    zoomRemaining = 0.0f;
    oldLevelWeight = 0.0f;
    newLevelWeight = 1.0f;
    startLevel = static_cast<float>(zoomLevel);
    unitIconScale = IconScale(zoomLevel) * globalScale;
    levelFactor = MapZoomFactor[static_cast<size_t>(zoomLevel)];
    markerSize = MarkerSizeForLevel();
    anim = {};
    anim.targetIconScale = anim.markerSize = unitIconScale;
}

void GIMap::Create() {
    GInterface::Create();
    pulse = 1.0f;
    pulseRising = false;
    if (const MGlobals* globals = GetGlobals()) {
        if (globals->mapZoomTime > 0.0f) zoomTime = globals->mapZoomTime;
        if (globals->mapGlobalScale > 0.0f) globalScale = globals->mapGlobalScale;
    }
    sMapPlayfield field;
    if (g_World) {
        const cVector3& nw = g_World->playfield.NorthWest();
        const cVector3& se = g_World->playfield.SouthEast();
        field = {std::min(nw.x, se.x), std::max(nw.x, se.x), std::max(nw.z, se.z), std::min(nw.z, se.z)};
    }
    SetPlayfield(field);
    if (cGuiManager* gui = cGuiManager::Instance()) {
        mapRoot = gui->GetScreen("GUI_map", true, false);
        classIconsRoot = gui->GetScreen("GUI_classicons", true, false);
    }
    filterIndex = 0;
    filterChangedAt = 0.0f;
    created = true;
    ApplyShownState();
}

void GIMap::BuildScene() {
    // Without a renderer (a test of the map's rules) the map has no scene to fill.
    if (!cRenderer::Instance()) return;
    Init();
    SetMapArea({playfield.minX, 0.0f, playfield.topZ}, {playfield.maxX, 0.0f, playfield.bottomZ});
    const float w = playfield.maxX - playfield.minX + kOceanMargin;
    const float d = playfield.topZ - playfield.bottomZ + kOceanMargin;
    // The sea reaches past every view: the centre stays on the playfield, so half the widest view
    // beyond each edge; a smaller sea left the clear colour showing beside the playfield.
    const float widest = zoomTable.widths[static_cast<size_t>(std::clamp(firstZoomLevel, 0, 3))];
    // A wide display shows the view's side strips too.
    float wide = 1.0f;
    float tall = 1.0f;
    GetGuiAspectFactors(wide, tall);
    const float seaWidth = w + widest * std::max(wide, 1.0f);
    const float seaDepth = d + 0.75f * widest;
    struct sPlane {
        int32_t kind;
        const char* shader;
        float colour[4];
        float height;
        int32_t priority;
    };
    // The overlay planes that tint the ranges drawn between them (their priorities interleave).
    static constexpr sPlane kPlanes[] = {
        {0, "map_texturednonormal_ocean.mshd", {1, 1, 1, 1}, -500.0f, 300},
        {12, "map_ocean_shadow.mshd", {1, 1, 1, 1}, 1.0f, 300},
        {1, "guialphastencildiff.mshd", {0, 0, 0, 0.3f}, 1000.0f, 2},
        {2, "guialphamul.mshd", {1, 1, 1, 0.06f}, 1010.0f, 3},
        {3, "guialphamul.mshd", {0, 0, 0, 0.2f}, 1020.0f, 5},
        {4, "guialphamul.mshd", {1, 1, 1, 0.06f}, 1030.0f, 7},
        {5, "guialphamul.mshd", {1, 1, 1, 0}, 1040.0f, 9},
        {6, "guialphamul.mshd", {0.392f, 0.921f, 0.509f, 0.16f}, 1050.0f, 11},
        {7, "guialphamul.mshd", {0.192f, 0.662f, 0.258f, 0.1f}, 1060.0f, 13},
        {13, "map_texturednonormal_bordergrid.mshd", {1, 1, 1, 1}, 1420.0f, 300},
        {14, "guialphamulborder.mshd", {1, 1, 1, 1}, 1400.0f, 0},
        {15, "guialphamuldarken.mshd", {1, 1, 1, 1}, 1410.0f, 0},
        {16, "guialphawrite.mshd", {1, 1, 1, 0.8f}, 2980.0f, 0},
        {17, "guialphawrite.mshd", {1, 1, 1, 1}, 2990.0f, 1},
    };
    modelTables.Load();
    for (const sPlane& plane : kPlanes) {
        sQuad quad;
        quad.kind = plane.kind;
        std::copy(std::begin(plane.colour), std::end(plane.colour), quad.colour);
        quad.materialName = plane.shader;
        quad.yOffset = plane.height;
        quad.width = plane.kind == 16 ? viewWidth : plane.kind == 0 ? seaWidth : w;
        quad.depth = plane.kind == 16 ? viewHeight : plane.kind == 0 ? seaDepth : d;
        quad.priority = plane.priority;
        AddQuad(quad);
    }
    // The islands: every landscape made from a model, as the world places it.
    terrain.Build(*this, MapTerrain::WorldPieces());
}

void GIMap::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(mapRoot);
    out.push_back(classIconsRoot);
}

namespace {

cGuiElement* FindIn(cGuiElement* parent, const char* name) {
    return parent ? parent->FindChild(name) : nullptr;
}

} // namespace

void GIMap::FindTemplates() {
    allGroup = FindIn(mapRoot, "All_Group");
    selectIcon = FindIn(allGroup, "select_Icon");
    targetIcon = FindIn(allGroup, "target_Icon");
    radioIcon = FindIn(allGroup, "radio_Icon");
    popupFrame = FindIn(allGroup, "popup_FrameBox");
    nameText = FindIn(allGroup, "unit_name_Text");
    pupTemplate = FindIn(allGroup, "PupTemplate_Icon");
    filterPanel = FindIn(allGroup, "filter_panel_Icon");
    filterText = FindIn(allGroup, "filter_Text");
    filterItemTemplate = FindIn(allGroup, "filter_item_Icon");
    filterTextPanel = FindIn(allGroup, "filter_panel2_Icon");
    missionHighlight = FindIn(allGroup, "mission_HL_Icon");
    for (cGuiElement* element : {filterItemTemplate, missionHighlight})
        if (element) element->SetVisible(false);
    classIcon = FindIn(classIconsRoot, "map_class_Icon");
    actunitIcon = FindIn(allGroup, "actunit_Icon");
    warningTemplate = FindIn(allGroup, "WarningTemplate_Icon");
    healthTemplate = FindIn(allGroup, "HealthTemplate_Icon");
    health2Template = FindIn(allGroup, "HealthTemplate2_Icon");
    japCapture = FindIn(allGroup, "JapCaptureTemplate_Icon");
    usCapture = FindIn(allGroup, "USCaptureTemplate_Icon");
    distanceA = FindIn(allGroup, "distance_A_Icon");
    distanceB = FindIn(allGroup, "distance_B_Icon");
    cornerIcon = FindIn(allGroup, "map_corner_Icon");
    playerNameTemplate = FindIn(allGroup, "PlayerNameTemplate_Text");
    playerTalkingTemplate = FindIn(allGroup, "PlayerTalkingTemplate_Icon");
    // Templates are copied, never drawn themselves.
    for (cGuiElement* element : {selectIcon, targetIcon, radioIcon, popupFrame, nameText, pupTemplate, classIcon,
                                 actunitIcon, warningTemplate, healthTemplate, health2Template, japCapture, usCapture,
                                 distanceA, distanceB, cornerIcon, playerNameTemplate, playerTalkingTemplate})
        if (element) element->SetVisible(false);
}

cGuiElement* GIMap::CloneTemplate(cGuiElement* templ) const {
    if (!templ) return nullptr;
    cGuiElement* copy = templ->Clone(templ->GetParent());
    if (copy) copy->SetVisible(true);
    return copy;
}

bool GIMap::IsControlled(const SEntity* unit) const {
    return unit && unit == GetControlledEntity();
}

void GIMap::OnShow() {
    if (!created) Create();
    // The world's sounds go down to half while the map is up.
    if (cSoundSystem* sound = cSoundSystem::Instance(); sound && !worldDamped) {
        sound->DuckForeground(true);
        worldDamped = true;
    }
    // The scene is built when the map first opens: a view that never shows the map holds none of the
    // renderer's objects (a view left to the process's end would release them after their pools).
    if (!GetScene()) BuildScene();
    if (g_InGameView && g_InGameView->minimap && GetPlayerUnit()) g_InGameView->minimap->ShowElements(false);
    FindTemplates();
    if (SEntity* unit = GetPlayerUnit()) {
        const cVector3 at = unit->GetWorldPosition();
        centreX = at.x;
        centreZ = at.z;
        ClampToPlayfield(centreX, centreZ);
    }
    cursorX = centreX;
    cursorZ = centreZ;
    if (cGuiManager* gui = cGuiManager::Instance()) gui->SetMousePointerPosition(0.5f, 0.5f);
    if (g_InGameView) g_InGameView->mapShown = true;
    hoveredUnit = lastHovered = pendingHover = followedUnit = lastTarget = nullptr;
    spinNormal = spinHighlighted = 0.0f;
    highlightedObjective = nullptr;
    lastControlled = nullptr;
    UpdateUnitMarkers();
    DebugPrintf("GIMap markers %d", static_cast<int32_t>(markers.size()));
    DebugPrintf("GIMap islands %d", static_cast<int32_t>(terrain.Instances().size()));
    // The counters in the right part of the screen give way to the map's panels.
    if (g_InGameView && g_InGameView->counters) g_InGameView->counters->Layout();
    // The map's hints: the first-use one once, then the permanent one; the hint on screen goes.
    if (MHintSystem* hints = MHintSystem::Instance()) {
        hints->ClearActiveHint();
        if (g_InGameView && g_InGameView->hintPanel) g_InGameView->hintPanel->HideHint();
        hints->ShowHint(hints->IsHintStored("MAP1STUSE") ? "MAPPERMANENT" : "MAP1STUSE", false);
    }
    // The world's terrain groups wait in the map's scene, their contents hidden, until it closes.
    if (g_World) terrain.BorrowWorldGroups(g_World->scene.Get(), GetScene());
    filterChangedAt = 0.0f;
    mapTimeTimer = 1.0f;
}

void GIMap::ReleaseWorldDamping() {
    if (!worldDamped) return;
    worldDamped = false;
    if (cSoundSystem* sound = cSoundSystem::Instance()) sound->DuckForeground(false);
}

void GIMap::OnHide() {
    ReleaseWorldDamping();
    terrain.ReturnWorldGroups(g_World ? g_World->scene.Get() : nullptr);
    if (g_InGameView && g_InGameView->minimap && GetPlayerUnit()) g_InGameView->minimap->ShowElements(true);
    pendingPing = nullptr;
    pendingPingTime = 0.0f;
    if (g_InGameView && g_InGameView->counters) g_InGameView->counters->RestoreHiddenCounters();
    for (auto it = markers.begin(); it != markers.end();) {
        if (!pendingPing && it->second->HasPingFlash()) {
            pendingPing = it->first;
            pendingPingTime = it->second->pingTime;
        }
        DeleteMarker(it++);
    }
    hoveredUnit = lastHovered = pendingHover = followedUnit = lastSnapped = lastTarget = nullptr;
    // The discs and sectors go with the map; the zone quads stay for the next opening.
    ReleaseOverlays(true);
    shapes.clear();
    lastShape = -1;
    ClearObjectiveMarkers();
    if (g_InGameView) g_InGameView->mapShown = false;
    // A client's host learns the map time on closing too.
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeClient) g_World->session.SendLocalScoring();
    if (g_InGameView && g_InGameView->hintPanel) g_InGameView->hintPanel->HideHint();
    for (cGuiElement*& element : filterWidgets)
        MapUnitMarker::DeleteOwned(element);
}

// --- Coordinates ---

bool GIMap::IsOutsidePlayfield(const cVector3& p, float margin) const {
    return p.x < playfield.minX - margin || p.x > playfield.maxX + margin || p.z > playfield.topZ + margin ||
           p.z < playfield.bottomZ - margin;
}

void GIMap::ClampToPlayfield(float& x, float& z) const {
    x = std::clamp(x, std::min(playfield.minX, playfield.maxX) - 500.0f,
                   std::max(playfield.minX, playfield.maxX) + 500.0f);
    z = std::clamp(z, std::min(playfield.topZ, playfield.bottomZ) - 500.0f,
                   std::max(playfield.topZ, playfield.bottomZ) + 500.0f);
}

// --- Markers ---

MapUnitMarker* GIMap::FindMarker(const SEntity* unit) const {
    const auto found = markers.find(const_cast<SEntity*>(unit));
    return found == markers.end() ? nullptr : found->second.get();
}

MapUnitMarker* GIMap::FindBaseMarkerOfOwner(const SEntity* entity) const {
    // Bases list the units they launch through their own lists; none of ours exposes a first live
    // attached unit yet, so no base owns a unit here.
    (void)entity;
    return nullptr;
}

void GIMap::RefreshMarkerTexture(SEntity* unit) {
    if (!IsShown()) return;
    if (MapUnitMarker* marker = FindMarker(unit)) {
        marker->sideIndex = MapUnitMarker::SideIndex(unit->party, GetReconLevel(LocalParty(), unit));
        marker->RefreshSideTexture();
    }
}

void GIMap::DeleteMarker(std::map<SEntity*, std::unique_ptr<MapUnitMarker>>::iterator it) {
    cLinkRegistry* registry = GetLinkRegistry();
    if (registry->IsLinked(it->first, this)) registry->Release(it->first, this);
    markers.erase(it);
}

void GIMap::OnMarkerSubjectGone(SEntity* unit) {
    markers.erase(unit);
    markerSetChanged = true;
    for (SEntity** slot :
         {&hoveredUnit, &lastHovered, &pendingHover, &followedUnit, &lastSnapped, &pendingPing, &lastTarget})
        if (*slot == unit) *slot = nullptr;
}

void GIMap::OnSubjectDeleted(cLinkHandle* subject) {
    // Only units are linked.
    OnMarkerSubjectGone(static_cast<SEntity*>(subject));
}

void GIMap::SetHighlight(SEntity*& unitSlot, SEntity*& previousSlot, int32_t kind) {
    SEntity* u = unitSlot;
    if (u && u->IsType(EntityType::kPlaneSquadron) && zoomLevel > 1) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(u);
        if (SEntity* leader = squadron ? squadron->Plane(0) : nullptr) {
            u = leader;
            unitSlot = u;
        }
    }
    MapUnitMarker* m = u ? FindMarker(u) : nullptr;
    if (kind != 0 && u && !m) m = FindBaseMarkerOfOwner(u);
    if (u != previousSlot || (m && m->popupState == 0)) {
        if (previousSlot && previousSlot != u) {
            MapUnitMarker* previous = FindMarker(previousSlot);
            if (previous && previous->popupState != 0) {
                MapUnitMarker::DeleteOwned(previous->highlightIcon);
                previous->StartRemoval(Now());
            }
        }
        if (u && m && m->popupState == 0) {
            if (!m->highlightIcon) {
                m->highlightIcon = CloneTemplate(kind == 0 ? selectIcon : targetIcon);
                m->highlightKind = kind;
            }
            m->popupState = 1;
            m->anchor = kind == 0 ? 0 : 1;
            m->endTime = Now();
        }
    }
    previousSlot = u;
}

void GIMap::ClearHighlight() {
    if (!pendingHover) return;
    if (MapUnitMarker* marker = FindMarker(pendingHover); marker && marker->popupState != 0) {
        MapUnitMarker::DeleteOwned(marker->highlightIcon);
        marker->StartRemoval(Now());
    }
    lastHovered = pendingHover;
    pendingHover = nullptr;
}

void GIMap::RadioPing(SEntity* unit, SEntity* fallback, bool longFlash) {
    if (!g_InGameView || !g_InGameView->mapShown) {
        pendingPing = unit ? unit : fallback;
        pendingPingTime = Now();
        return;
    }
    MapUnitMarker* m = FindMarker(unit ? unit : fallback);
    if (!m || m->HasPingFlash()) return;
    for (cGuiElement*& element : m->pingFlash)
        element = CloneTemplate(radioIcon);
    m->pingTime = Now() + (longFlash ? 1.0f : 0.0f);
}

void GIMap::PlacePopup(MapUnitMarker& marker) {
    cGuiElement* frame = marker.popupParts[0];
    if (!frame) return;
    const float z = marker.highlightKind != 0 ? -2.0f : -12.0f;
    float ax = marker.mapX;
    float ay = marker.mapY;
    if (marker.anchor == 0) {
        ax = WorldToMapX(cursorX);
        ay = WorldToMapY(cursorZ);
    }
    float dx = 0.0f;
    float dy = 0.0f;
    map_geometry::CornerOffset(marker.corner, frame->GetWidth(), frame->GetHeight(), dx, dy);
    frame->SetAbsolutePosition({ax + dx, ay + dy, z});
}

bool GIMap::FitPopup(MapUnitMarker& marker) {
    cGuiElement* frame = marker.popupParts[0];
    if (!frame) return true;
    const cVector3 p = frame->GetAbsolutePosition();
    const float qx = p.x + (marker.targetSize[0] + 60.0f) / map_geometry::kGuiWidth;
    const float qy = p.y + (marker.targetSize[1] + 60.0f) / map_geometry::kGuiHeight;
    if (map_geometry::IsInsideMapScreen(p.x, p.y, wideScreen) && map_geometry::IsInsideMapScreen(qx, qy, wideScreen)) {
        marker.corner = 0;
        return true;
    }
    marker.corner = marker.ChooseCorner(centreX, centreZ);
    return false;
}

void GIMap::GetEdgeArrow(const cVector3& worldPoint, cVector3& mapPoint, float& angle) const {
    map_geometry::EdgeArrow(WorldToMapX(worldPoint.x), WorldToMapY(worldPoint.z), wideScreen, mapPoint.x, mapPoint.y,
                            angle);
    mapPoint.z = 110.0f;
}

SEntity* GIMap::PickUnitNearCursor(bool skipControlledGroup) {
    hoveredUnit = nullptr;
    MapUnitMarker* best = nullptr;
    float bestDistance = 0.0009f;
    const float cx = WorldToMapX(cursorX);
    const float cy = WorldToMapY(cursorZ);
    SEntity* controlled = GetControlledEntity();
    for (const auto& [unit, marker] : markers) {
        if (!marker->seen || !unit->IsType(EntityType::kNetEntity)) continue;
        if (skipControlledGroup && controlled && GetCommandingUnit(unit) == controlled) continue;
        if (IsTorpedoOrMine(unit)) continue;
        const float dx = marker->mapX - cx;
        const float dy = marker->mapY - cy;
        const float d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = marker.get();
        }
    }
    if (!best) return nullptr;
    SEntity* unit = best->unit;
    hoveredUnit = unit;
    SEntity* commanding = GetCommandingUnit(unit);
    if (commanding && commanding != unit && commanding->IsType(EntityType::kNetEntity) && !unit->IsType(kLandVehicle))
        hoveredUnit = commanding;
    if (unit->IsType(EntityType::kVehicle)) return unit;
    if (unit->IsType(EntityType::kPlaneSquadron)) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit);
        return squadron ? squadron->Plane(0) : nullptr;
    }
    return nullptr;
}

void GIMap::SelectOnClick(bool clicked) {
    if (!clicked || !hoveredUnit || !IsUnitSelectable(hoveredUnit, false) || IsControlled(hoveredUnit) ||
        !g_InGameView || !g_InGameView->selector)
        return;
    g_InGameView->selector->SetSelectedUnit(hoveredUnit);
    if (g_InGameView->commandHandler) g_InGameView->commandHandler->ResetMapOrderCountdown();
}

void GIMap::SnapCursorByStick() {
    // The stick steps through the objectives while their overlay is open.
    if (ObjectivesOverlayOpen()) return;
    PickUnitNearCursor(false);
    int32_t c1 = 0;
    int32_t c2 = 0;
    if (!map_geometry::StickCodes(InputGetActionValue(kActionStickV), InputGetActionValue(kActionStickH), c1, c2))
        return;
    const float cx = WorldToMapX(cursorX);
    const float cy = WorldToMapY(cursorZ);
    MapUnitMarker* best = nullptr;
    float bestDistance = 1e10f;
    for (const auto& [unit, marker] : markers) {
        if (!marker->seen || unit == hoveredUnit || IsTorpedoOrMine(unit) || unit == lastSnapped) continue;
        const float dx = marker->mapX - cx;
        const float dy = marker->mapY - cy;
        const int32_t code = map_geometry::DirectionCode(dx, dy);
        if ((code == c1 || code == c2) && dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = marker.get();
        }
    }
    if (!best) return;
    const cVector3 at = best->unit->GetWorldPosition();
    cursorX = at.x;
    cursorZ = at.z;
    stickSnap = true;
    lastSnapped = best->unit;
}

bool GIMap::ShownAtZoomRule(const SEntity& unit, int32_t level, bool objective, bool formationFollower,
                            int32_t detection) {
    if (unit.IsType(EntityType::kCommandBuilding)) return true;
    if (objective && level > 0) return true;
    if (unit.IsType(kLandVehicle) || unit.IsType(EntityType::kLandFort) || unit.IsType(kConvoy) ||
        unit.IsType(EntityType::kPlane))
        return level > 1;
    if (unit.IsType(EntityType::kPlaneSquadron)) return level < 2;
    if (unit.IsType(EntityType::kShip) && formationFollower) return level > 0;
    if (!unit.IsType(map_type_codes::kTorpedo) && !unit.IsType(map_type_codes::kMine)) return true;
    return level > 1 && detection > 1;
}

bool GIMap::IsShownAtZoom(SEntity* unit) const {
    if (!unit) return false;
    const int32_t level = GetReconLevel(LocalParty(), unit);
    // Identified units count as detected more than once; an unknown one only as seen.
    const int32_t detection = level == ReconLevel::kUnknown ? 1 : 2;
    // The local player's objectives show from the second level on, whatever their kind.
    const bool objective = cTargetingRules::IsObjectiveEntity(unit, g_World ? g_World->localPlayer : -1);
    return ShownAtZoomRule(*unit, zoomLevel, objective, IsFormationFollower(unit), detection);
}

MapUnitMarker* GIMap::TouchMarker(SEntity* entity) {
    auto found = markers.find(entity);
    if (found == markers.end()) {
        cScene* scene = GetScene();
        found = markers
                    .emplace(entity, std::make_unique<MapUnitMarker>(entity, scene ? &modelTables : nullptr, scene,
                                                                     &shadowFade, LocalParty()))
                    .first;
        GetLinkRegistry()->Acquire(entity, this);
        markerSetChanged = true;
    }
    MapUnitMarker& marker = *found->second;
    marker.seen = true;
    UpdateMarker(marker);
    return &marker;
}

void GIMap::ReadUnitColours() {
    unitColoursRead = false;
    if (const MGlobals* globals = GetGlobals()) {
        for (size_t i = 0; i < unitColours.size(); ++i) {
            const MGlobals::sColour& c = globals->mapUnitColours[i];
            unitColours[i] = {c.r, c.g, c.b, c.a};
        }
        unitColoursRead = true;
    }
}

void GIMap::UpdateUnitMarkers() {
    ReadUnitColours();
    for (auto& [unit, marker] : markers)
        marker->seen = false;
    const PartyRecon* recon = FindPartyRecon(LocalParty());
    if (recon) {
        // The party's own units are always on the map; the others as recon and the zoom admit them.
        for (const int32_t id : recon->ownList)
            if (SEntity* unit = EntityFromGameId(id); Alive(unit) && unit->IsType(EntityType::kNetEntity))
                TouchMarker(unit);
        for (const std::vector<int32_t>* list : {&recon->enemyList, &recon->neutralList, &recon->unknownList})
            for (const int32_t id : *list) {
                SEntity* unit = EntityFromGameId(id);
                if (!Alive(unit) || !IsShownAtZoom(unit)) continue;
                if (unit->IsType(EntityType::kPlaneSquadron)) {
                    const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit);
                    if (!squadron || !Alive(squadron->Plane(0))) continue;
                }
                TouchMarker(unit);
            }
    }
    for (auto it = markers.begin(); it != markers.end();) {
        if (!it->second->seen && zoomRemaining <= 0.0f)
            DeleteMarker(it++);
        else if (!it->second->seen)
            UpdateMarker(*(it++)->second);
        else
            ++it;
    }
    // Overlays: the party's own units with their ranges, the others' command buildings' zones.
    BeginOverlays();
    if (recon) {
        for (const int32_t id : recon->ownList)
            if (SEntity* unit = EntityFromGameId(id); Alive(unit)) DrawUnitOverlay(unit, false);
        for (const std::vector<int32_t>* list : {&recon->enemyList, &recon->neutralList})
            for (const int32_t id : *list)
                if (SEntity* unit = EntityFromGameId(id); Alive(unit)) DrawUnitOverlay(unit, true);
    }
    EndOverlays();
    HideUnusedShapes();
    bool anySet = false;
    for (const auto& [id, on] : highlights)
        anySet = anySet || on;
    if (!anySet) highlights.clear();
    if (pendingPing) {
        if (Now() - pendingPingTime < 3.0f) RadioPing(pendingPing, nullptr, false);
        pendingPing = nullptr;
    }
}

void GIMap::UpdateMarker(MapUnitMarker& marker) {
    // A paused game holds the markers still, but a match that has not ended goes on.
    if (g_World && g_World->flow && g_World->flow->IsPaused()) {
        const MMultiPlayer& session = g_World->session;
        if (session.Mode() == MMultiPlayer::kModeNone || session.pendingTermination || session.terminateRequested)
            return;
    }
    SEntity* unit = marker.unit;
    const cVector3 p = unit->GetWorldPosition();
    const int32_t party = LocalParty();
    const int32_t recon = GetReconLevel(party, unit);
    marker.known = recon != ReconLevel::kUnknown;
    marker.mapX = WorldToMapX(p.x);
    marker.mapY = WorldToMapY(p.z);
    UpdatePlayerLabel(marker);
    const int32_t sideIndex = MapUnitMarker::SideIndex(unit->party, recon);
    if (sideIndex != marker.sideIndex) {
        marker.sideIndex = sideIndex;
        marker.RefreshSideTexture();
    }
    marker.worldX = p.x;
    marker.worldZ = p.z;
    marker.wasOnScreen = marker.onScreen;
    marker.onScreen = map_geometry::IsInsideMapScreen(marker.mapX, marker.mapY, wideScreen);

    // Dissolve: during a zoom, units entering fade in with the new level, leaving ones fade out.
    marker.dissolve = 1.0f;
    if (zoomRemaining > 0.0f && marker.seen != marker.presentAtZoomStart)
        marker.dissolve = marker.seen ? newLevelWeight : oldLevelWeight;

    // Colour, from the map's unit colours.
    sMarkerColourFacts facts;
    facts.controlled = IsControlled(unit);
    facts.alive = Alive(unit);
    facts.known = marker.known;
    facts.party = unit->party;
    facts.localParty = party;
    if (unit->IsType(EntityType::kCommandBuilding))
        if (const auto* building = dynamic_cast<const MCommandBuilding*>(unit)) {
            facts.capture = building->GetCaptureFraction();
            facts.capturingSide = building->leadingParty;
        }
    if (unit->IsType(EntityType::kAirfield) || unit->IsType(EntityType::kShipyard))
        if (const auto* base = dynamic_cast<const MVehicle*>(unit)) {
            bool failed = false;
            facts.baseFailed = base->GetInferiorFailureByName("InferiorFailure", failed) && failed;
        }
    const bool ownParty = facts.known && unit->party == party;
    facts.selectable = ownParty && IsUnitSelectable(unit, false);
    if (!unitColoursRead) ReadUnitColours();
    if (unitColoursRead) MarkerColour(facts, unitColours, pulse, marker.colour);
    PlaceModels(marker);

    // The radio flash: one ring every half second, each growing and fading.
    const float now = Now();
    for (size_t i = 0; i < marker.pingFlash.size(); ++i) {
        cGuiElement*& ring = marker.pingFlash[i];
        if (!ring) continue;
        if (now < marker.pingTime + 0.5f * static_cast<float>(i)) {
            ring->SetVisible(false);
            continue;
        }
        ring->SetVisible(true);
        ring->SetAbsolutePosition({marker.mapX, marker.mapY, -90.0f});
        ring->SetScale(ring->GetScaleX() * 1.01f, ring->GetScaleY() * 1.01f);
        const float alpha = ring->GetColor().w * 0.9f;
        ring->SetAlpha(alpha);
        if (alpha <= 0.01f) MapUnitMarker::DeleteOwned(ring);
    }

    UpdateRipples(marker, p, now);

    marker.lastLeader = marker.formationLeader;
    marker.formationLeader = GetCommandingUnit(unit);
    UpdateLeaderArrow(marker, p);
    UpdateFilterExtras(marker);

    if (cGuiElement* icon = marker.highlightIcon) {
        if (marker.onScreen) {
            const bool target = marker.highlightKind != 0;
            icon->SetAbsolutePosition({marker.mapX, marker.mapY, target ? -2.0f : -12.0f});
            icon->SetRotate(0.0f);
            icon->SetAlpha(0.75f);
        } else {
            cVector3 edge;
            float angle = 0.0f;
            GetEdgeArrow(p, edge, angle);
            icon->SetAbsolutePosition(edge);
            icon->SetRotate(angle);
            icon->SetAlpha(1.0f);
        }
    }
    if (marker.popupParts[0]) {
        marker.corner = 0;
        PlacePopup(marker);
        if (!FitPopup(marker)) PlacePopup(marker);
    }
    UpdatePopup(marker, now);
}

namespace {

// The unit whose controller table names the player of a marked unit: a squadron's leading plane,
// a plane only when it leads its squadron, any other game entity itself.
SEntity* ControllingUnit(SEntity* unit) {
    if (!Alive(unit)) return nullptr;
    if (unit->IsType(EntityType::kPlaneSquadron)) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit);
        return squadron ? squadron->Plane(0) : nullptr;
    }
    if (unit->IsType(EntityType::kPlane)) {
        const MPlane* plane = MPlane::FromEntity(unit);
        const MPlaneSquadron* squadron = plane ? MPlaneSquadron::FromEntity(plane->Squadron()) : nullptr;
        if (squadron && squadron->Plane(0) != unit) return nullptr;
    }
    return unit->IsType(EntityType::kGameEntity) ? unit : nullptr;
}

uint64_t OnlineIdOf(const PlayerRecord& player) {
    return (static_cast<uint64_t>(player.playerIdHigh) << 32) | player.playerIdLow;
}

} // namespace

int32_t GIMap::LabelledPlayer(SEntity* unit, bool known, int32_t localPlayer) {
    const SGameEntity* controlling = ControllingUnit(unit) ? ControllingUnit(unit)->AsGameEntity() : nullptr;
    if (!controlling || !known || !g_World) return -1;
    const int32_t slot = controlling->roleAvailable[0];
    // Nobody's (8) and anyone's (9) units carry no name, nor do the computer's or the player's own.
    if (slot < 0 || slot >= GameWorld::kSlots || slot == localPlayer) return -1;
    const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
    return record && !record->computer ? slot : -1;
}

std::array<float, 4> GIMap::LabelColour(int32_t controllingParty, bool localHasSlot, const ColourTable& colours) {
    enum { kUs = 0, kJap = 2 };
    if (!localHasSlot) return {1.0f, 1.0f, 1.0f, 1.0f};
    return colours[controllingParty != 0 ? kJap : kUs];
}

void GIMap::UpdatePlayerLabel(MapUnitMarker& marker) {
    if (!session_checks::InSession()) return;
    const int32_t localSlot = g_World->HasLocalPlayerSlot() ? g_World->localPlayer : -1;
    const int32_t slot = LabelledPlayer(marker.unit, marker.known, localSlot);
    if (slot < 0 || !playerNameTemplate) {
        MapUnitMarker::DeleteOwned(marker.playerLabel);
        MapUnitMarker::DeleteOwned(marker.talkingIcon);
        return;
    }
    PlayerRecord& player = *g_World->players[static_cast<size_t>(slot)];
    if (!marker.playerLabel) marker.playerLabel = CloneTemplate(playerNameTemplate);
    if (!marker.playerLabel) return;
    marker.playerLabel->SetVisible(true);
    if (auto* text = ClassCast<cGuiText>(marker.playerLabel)) {
        // A player who kept the default name shows it in the local language.
        const cString name(player.name);
        text->SetText(name, name.EqualsNoCaseStr(cString("globals.newplayer")));
    }
    marker.playerLabel->SetAbsolutePosition({marker.mapX + 0.01f, marker.mapY, 110.0f});
    if (!unitColoursRead) ReadUnitColours();
    const std::array<float, 4> colour = LabelColour(ControllingUnit(marker.unit)->party, localSlot >= 0, unitColours);
    marker.playerLabel->SetColor(colour[0], colour[1], colour[2], colour[3]);

    const PlayerRecord* local = localSlot >= 0 ? g_World->players[static_cast<size_t>(localSlot)] : nullptr;
    const bool talking = local && playerTalkingTemplate && player.team == local->team && player.voiceFlag != 0 &&
                         player.IsTalking() &&
                         !g_World->session.talkers.GetMute(OnlineIdOf(*local), OnlineIdOf(player));
    if (!talking) {
        MapUnitMarker::DeleteOwned(marker.talkingIcon);
        return;
    }
    if (!marker.talkingIcon) marker.talkingIcon = CloneTemplate(playerTalkingTemplate);
    if (!marker.talkingIcon) return;
    marker.talkingIcon->SetVisible(true);
    marker.talkingIcon->SetAbsolutePosition({marker.mapX + 0.01f, marker.mapY + 0.01f, 110.0f});
    marker.talkingIcon->SetScale(levelFactor * 0.5f, levelFactor * 0.5f);
}

void GIMap::MarkerColour(const sMarkerColourFacts& facts, const ColourTable& colours, float pulse, float out[4]) {
    enum { kUs, kUsAi, kJap, kJapAi, kNeutral, kSelected, kTarget, kUsTarget, kJapTarget, kDead };
    const auto copy = [out](const std::array<float, 4>& c) { std::copy(c.begin(), c.end(), out); };
    if (facts.controlled) return copy(colours[kSelected]);
    if (!facts.alive) return copy(colours[kDead]);
    const int32_t party = facts.known ? facts.party : 2;
    int32_t capture = -1;
    if (facts.capture != 0.0f) capture = facts.capturingSide == 0 ? kUs : facts.capturingSide == 1 ? kJap : kNeutral;
    // A unit no rule covers (a party above 1 is neutral) shows neutral.
    int32_t colour = kNeutral;
    if (!facts.baseFailed && (party == 0 || party == 1)) {
        if (party == facts.localParty)
            colour = party == 0 ? (facts.selectable ? kUs : kUsAi) : (facts.selectable ? kJap : kJapAi);
        else
            colour = party == 1 ? kJap : kUs;
    }
    copy(colours[static_cast<size_t>(colour)]);
    if (capture < 0 || !facts.known) return;
    // Blinks between its own colour (white while neutral) and the capturing side's.
    static constexpr std::array<float, 4> kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
    const std::array<float, 4>& base = party == 2 ? kWhite : colours[static_cast<size_t>(colour)];
    const std::array<float, 4>& towards = colours[static_cast<size_t>(capture)];
    for (size_t i = 0; i < 3; ++i)
        out[i] = base[i] + pulse * (towards[i] - base[i]);
    out[3] = 1.0f;
}

void GIMap::UpdateFilterExtras(MapUnitMarker& marker) {
    SEntity* unit = marker.unit;
    // Torpedoes and mines carry no extras, nor does a unit while its popup runs.
    const int32_t filter = filterIndex == 0 || marker.popupState != 0 || IsTorpedoOrMine(unit) ? -1 : filterIndex;
    const auto drop = [](std::vector<cGuiElement*>& list) {
        if (!list.empty()) MapUnitMarker::DeleteList(list);
    };
    if (filter != 1) drop(marker.healthBars);
    if (filter != 2) {
        drop(marker.captureIcons);
        drop(marker.contentIcons);
    }
    if (filter != 3) drop(marker.markerPowerUps);
    if (filter != 4) drop(marker.failureIcons);
    if (filter < 0) return;
    const float sx = marker.mapX;
    const float sy = marker.mapY;
    // A grid of icons to the right of and below the unit, cols wide.
    const auto layGrid = [&](std::vector<cGuiElement*>& icons) {
        int32_t cols = 1;
        int32_t rows = 1;
        GridSize(static_cast<int32_t>(icons.size()), cols, rows);
        for (size_t i = 0; i < icons.size(); ++i) {
            cGuiElement* icon = icons[i];
            const int32_t n = static_cast<int32_t>(i);
            Place(icon, sx + static_cast<float>(n % cols) * icon->GetWidth(),
                  sy + static_cast<float>(n / cols) * icon->GetHeight(), 110.0f + 0.005f * static_cast<float>(n));
            icon->SetVisible(true);
        }
    };
    switch (filter) {
    case 1: {
        if (!marker.known) {
            MapUnitMarker::DeleteList(marker.healthBars);
            return;
        }
        if (marker.healthBars.empty() && healthTemplate && health2Template)
            for (cGuiElement* templ : {healthTemplate, health2Template})
                if (cGuiElement* bar = CloneTemplate(templ)) {
                    bar->SetRotate(1.57f);
                    marker.healthBars.push_back(bar);
                }
        if (marker.healthBars.size() < 2) return;
        cGuiElement* bar = marker.healthBars[0];
        cGuiElement* back = marker.healthBars[1];
        const float t = 0.25f * bar->GetWidth();
        Place(bar, sx + 0.5f * t, sy + t, 110.0f);
        Place(back, sx + 0.5f * t, sy + t, 200.0f);
        bar->SetScale(GetMarkerHealth(unit) * 0.2f, 0.5f);
        back->SetScale(0.2f, 0.5f);
        {
            // The top of the health colour scale: the bar's length shows the health.
            const cVector4 colour = HealthColour(1.0f);
            bar->SetColor(colour.x, colour.y, colour.z, 0.75f);
        }
        return;
    }
    case 2: {
        if (!unit->IsType(EntityType::kCommandBuilding)) return;
        marker.EnsureCaptureIcon(pupTemplate);
        layGrid(marker.captureIcons);
        if (marker.contentIcons.empty()) marker.BuildContentIcons(classIcon, LocalParty());
        // The classes the building supplies, in a square grid to the left.
        const int32_t count = static_cast<int32_t>(marker.contentIcons.size());
        const int32_t m = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(count))));
        for (int32_t j = 0; j < count; ++j) {
            cGuiElement* icon = marker.contentIcons[static_cast<size_t>(j)];
            Place(icon, sx - static_cast<float>(j % m + 1) * icon->GetWidth(),
                  sy - static_cast<float>(j / m) * icon->GetHeight(), 110.0f + 0.005f * static_cast<float>(j));
            icon->SetVisible(true);
        }
        return;
    }
    case 3:
        if (!marker.known) {
            MapUnitMarker::DeleteList(marker.markerPowerUps);
            return;
        }
        PowerUpCount(marker, true, pupTemplate, Now());
        layGrid(marker.markerPowerUps);
        return;
    case 4: {
        if (!marker.known || !unit->IsType(EntityType::kShip)) {
            MapUnitMarker::DeleteList(marker.failureIcons);
            return;
        }
        const MapUnitMarker::sDamageFlags flags = marker.GetDamageFlags();
        if (flags.Any() && marker.failureIcons.empty() && warningTemplate)
            for (int32_t k = 0; k < 4; ++k)
                if (cGuiElement* icon = MakeHidden(warningTemplate)) marker.failureIcons.push_back(icon);
        const bool submarine = unit->IsType(EntityType::kSubmarine);
        int32_t before = 0;
        for (size_t k = 0; k < marker.failureIcons.size(); ++k) {
            cGuiElement* icon = marker.failureIcons[k];
            const int32_t kk = static_cast<int32_t>(k);
            const bool set = flags.Get(kk);
            if (auto* warning = ClassCast<cGuiIcon>(icon))
                warning->ShowState(MapUnitMarker::FailureFrame(kk, set, submarine), cGuiIcon::kWhole, 1.0f);
            // The lit ones packed from the left.
            Place(icon, sx + static_cast<float>(before) * icon->GetWidth(), sy,
                  110.0f + 0.005f * static_cast<float>(kk));
            icon->SetVisible(set);
            if (set) ++before;
        }
        return;
    }
    default:
        return;
    }
}

void GIMap::UpdateLeaderArrow(MapUnitMarker& marker, const cVector3& p) {
    SEntity* leader = marker.formationLeader;
    cVector3 at;
    float yaw = 0.0f;
    float length = 0.0f;
    // No arrow for an unknown unit, a leader of its own, or a leader on the follower's own point.
    if (!marker.known || !leader || leader == marker.unit ||
        !map_geometry::LeaderArrow(p, leader->GetWorldPosition(), at, yaw, length)) {
        marker.leaderArrow.reset();
        return;
    }
    // A new leader shows at once, wide and strong, then settles.
    const bool changed = leader != marker.lastLeader;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (const MGlobals* globals = GetGlobals()) {
        const MGlobals::sColour& c = globals->mapMarkerColours[0];
        colour[0] = c.r;
        colour[1] = c.g;
        colour[2] = c.b;
        colour[3] = c.a;
    }
    if (!marker.leaderArrow) {
        marker.leaderArrow =
            std::make_unique<MapModelInstance>(GetScene(), modelTables.leaderArrowModel.Get(), colour, false);
        marker.leaderArrowWidth = changed ? 200.0f : 50.0f;
        marker.leaderArrow->alpha = changed ? 1.0f : 0.2f;
    } else if (changed) {
        marker.leaderArrowWidth = 200.0f;
        marker.leaderArrow->alpha = 1.0f;
    }
    MapModelInstance& arrow = *marker.leaderArrow;
    if (arrow.root) {
        cMatrix4 turn;
        MatrixRotationY(turn, yaw);
        cMatrix4 placed;
        cMatrix4 scale;
        scale.m[0][0] = length;
        scale.m[2][2] = marker.leaderArrowWidth;
        scale.Multiply(turn, placed);
        placed.SetTranslation(at);
        arrow.root->SetWorldMatrix(placed);
        colour[3] *= arrow.alpha;
        SetMapMaterialColour(arrow.material, colour);
    }
    arrow.alpha += (0.2f - arrow.alpha) * 0.05f;
    marker.leaderArrowWidth += (50.0f - marker.leaderArrowWidth) * 0.2f;
}

void GIMap::UpdateRipples(MapUnitMarker& marker, const cVector3& p, float now) {
    const bool controlled = IsControlled(marker.unit);
    if (controlled && controlledChanged) {
        controlledChanged = false;
        marker.rippleStart = now;
        // On screen three rings spread from the unit; off screen they point at it from the edge.
        cVector3 edge;
        float angle = 0.0f;
        if (!marker.onScreen) GetEdgeArrow(p, edge, angle);
        float selected[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (const MGlobals* globals = GetGlobals()) {
            const MGlobals::sColour& c = globals->mapUnitColours[5];
            selected[0] = c.r;
            selected[1] = c.g;
            selected[2] = c.b;
            selected[3] = c.a;
        }
        for (cGuiElement*& ripple : marker.ripples) {
            MapUnitMarker::DeleteOwned(ripple);
            ripple = MakeHidden(marker.onScreen ? actunitIcon : targetIcon);
            if (!ripple) continue;
            ripple->SetColor(selected[0], selected[1], selected[2], selected[3]);
            if (!marker.onScreen) {
                ripple->SetAbsolutePosition(edge);
                ripple->SetRotate(angle);
                if (auto* icon = ClassCast<cGuiIcon>(ripple)) icon->ShowState(0, cGuiIcon::kWhole, 1.0f);
            }
        }
    }
    for (size_t i = 0; i < marker.ripples.size(); ++i) {
        cGuiElement*& ripple = marker.ripples[i];
        if (!ripple) continue;
        if (!controlled || (!marker.onScreen && marker.wasOnScreen)) {
            MapUnitMarker::DeleteOwned(ripple);
            continue;
        }
        if (now < marker.rippleStart + 0.3f * static_cast<float>(i)) continue;
        ripple->SetVisible(true);
        if (marker.onScreen) ripple->SetAbsolutePosition({marker.mapX, marker.mapY, -90.0f});
        ripple->SetScale(ripple->GetScaleX() * 1.02f, ripple->GetScaleY() * 1.02f);
        const float alpha = ripple->GetColor().w * 0.85f;
        ripple->SetAlpha(alpha);
        if (alpha <= 0.01f) MapUnitMarker::DeleteOwned(ripple);
    }
}

void GIMap::UpdateObjectiveMarkers(float dt) {
    highlightedObjective = nullptr;
    if (const cScreenTable* table = cScreenTable::Instance())
        if (auto* overlay = dynamic_cast<GIObjectives*>(table->Get(GIObjectives::GIID_OBJECTIVES));
            overlay && overlay->IsShown()) {
            const auto& entries = overlay->Entries();
            const int32_t index = overlay->SelectedIndex();
            if (index >= 0 && index < static_cast<int32_t>(entries.size()))
                highlightedObjective = entries[static_cast<size_t>(index)].objective;
        }
    ClearObjectiveMarkers();
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (const MGlobals* globals = GetGlobals()) {
        const MGlobals::sColour& c = globals->mapMarkerColours[0];
        colour[0] = c.r;
        colour[1] = c.g;
        colour[2] = c.b;
    }
    if (objectives)
        for (const std::unique_ptr<MObjective>& objective : objectives->Objectives()) {
            if (objective->state != MObjective::kActive || objective->type == MObjective::kHidden) continue;
            for (const MObjectivePosition& target : objective->positions) {
                if (target.entity && GetReconLevel(LocalParty(), target.entity) == ReconLevel::kUnknown) continue;
                sObjectiveMarker m;
                m.primary = objective->type == MObjective::kPrimary;
                cModelResource* model =
                    m.primary ? modelTables.primaryObjectiveModel.Get() : modelTables.secondaryObjectiveModel.Get();
                if (GetScene() && model) m.model = std::make_unique<MapModelInstance>(GetScene(), model, colour, false);
                m.unitMarker = target.entity ? FindMarker(target.entity) : nullptr;
                m.entity = m.unitMarker ? nullptr : target.entity;
                m.point = target.pos;
                m.highlighted = objective.get() == highlightedObjective;
                objectiveMarkers.push_back(std::move(m));
            }
        }
    constexpr float kTwoPi = 6.2831853f;
    const float a = 0.3925f * dt;
    const float b = 0.785f * dt;
    auto spin = [&](float& angle, float by) {
        angle += by;
        if (angle > kTwoPi) angle -= kTwoPi;
    };
    spin(spinNormal, a);
    spin(spinHighlighted, b);
    for (size_t i = 0; i < objectiveMarkers.size(); ++i) {
        sObjectiveMarker& m = objectiveMarkers[i];
        m.alpha = m.highlighted ? 1.0f : 0.4f;
        SEntity* unit = m.unitMarker ? m.unitMarker->unit : nullptr;
        if (!unit) {
            m.angle = m.highlighted ? spinHighlighted : spinNormal;
            m.placed = m.entity ? m.entity->GetWorldPosition() : m.point;
        } else if (Alive(unit)) {
            // A unit's marker keeps its own angle, so two objectives on one unit turn together.
            m.angle = m.unitMarker->spinAngle;
            spin(m.unitMarker->spinAngle, m.highlighted ? b : a);
            m.placed = unit->GetWorldPosition();
        } else {
            // A unit on its way out keeps the angle 0 and the objective's stored point.
            m.angle = 0.0f;
            m.placed = m.point;
        }
        if (!m.model || !m.model->root) continue;
        cMatrix4 turn;
        MatrixRotationY(turn, m.angle);
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 3; ++column)
                turn.m[row][column] *= markerSize;
        turn.SetTranslation({m.placed.x, 1300.0f + static_cast<float>(i) + m.placed.y, m.placed.z});
        m.model->root->SetWorldMatrix(turn);
        float shown[4] = {colour[0], colour[1], colour[2], m.alpha};
        SetMapMaterialColour(m.model->material, shown);
    }
}

int32_t GIMap::BowWaveFrame(float gameTime) {
    return static_cast<int32_t>(gameTime * 6.0f) % 3;
}

void GIMap::PlaceModels(MapUnitMarker& marker) {
    if (!marker.mainRoot) return;
    SEntity* unit = marker.unit;
    const cMatrix4& world = unit->GetWorldMatrix();
    const float s = markerSize;
    // The torpedo look is twice as wide as long would make it: a submarine stays a submarine's size.
    const float sx = marker.torpedoLook ? 2.0f * s : s;
    cMatrix4 main = world;
    for (int32_t column = 0; column < 3; ++column) {
        main.m[0][column] *= sx;
        main.m[1][column] *= s;
        main.m[2][column] *= s;
    }
    main.m[3][1] += 1500.0f;
    marker.mainRoot->SetWorldMatrix(main);
    const bool low = marker.lowRoot && startLevel < 1.5f;
    if (marker.lowRoot) {
        // Flat on the sea, pointing where the unit points.
        cVector3 forward{world.m[2][0], 0.0f, world.m[2][2]};
        const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
        forward =
            length < 0.0001f ? cVector3{0.0f, 0.0f, 1.0f} : cVector3{forward.x / length, 0.0f, forward.z / length};
        cMatrix4 flat;
        // Right = up x forward, with up straight up.
        const float rows[3][3] = {{forward.z, 0.0f, -forward.x}, {0.0f, 1.0f, 0.0f}, {forward.x, 0.0f, forward.z}};
        for (int32_t row = 0; row < 3; ++row)
            for (int32_t column = 0; column < 3; ++column)
                flat.m[row][column] = rows[row][column] * s;
        flat.m[3][0] = world.m[3][0];
        flat.m[3][1] = world.m[3][1] + 3000.0f;
        flat.m[3][2] = world.m[3][2];
        marker.lowRoot->SetWorldMatrix(flat);
    }
    const float f = marker.dissolve;
    marker.mainRoot->SetDissolve(low ? 0.0f : f, false);
    if (marker.lowRoot) marker.lowRoot->SetDissolve(low ? f : 0.0f, false);
    marker.SetModelColour(marker.colour);

    // The bow wave grows with the ship's speed.
    float wave = 0.0f;
    if (unit->IsType(EntityType::kShip))
        if (auto* ship = dynamic_cast<MShip*>(unit)) {
            const float reference = ship->WaveReferenceSpeed();
            wave = reference > 0.0f ? std::clamp(ship->GetForwardSpeed() / reference, 0.0f, 1.0f) : 0.0f;
        }
    if (marker.alphaMaterial) {
        marker.alphaMaterial->SetTexture(0, modelTables.BowWaveFrame(BowWaveFrame(Now())));
        marker.alpha = wave;
    }
}

cGuiElement* GIMap::MakeHidden(cGuiElement* templ) const {
    cGuiElement* copy = CloneTemplate(templ);
    if (copy) copy->SetVisible(false);
    return copy;
}

float GIMap::PupWidth() const {
    return pupTemplate ? pupTemplate->GetWidth() : 0.025f;
}

int32_t GIMap::PowerUpCount(MapUnitMarker& marker, bool forMarker, cGuiElement* templ, float now) {
    const int32_t localSide = LocalParty() > 1 ? 0 : LocalParty();
    return marker.BuildPowerUpIcons(templ, forMarker, now, localSide);
}

void GIMap::UpdatePopup(MapUnitMarker& marker, float now) {
    auto& parts = marker.popupParts;
    const bool building = marker.unit->IsType(EntityType::kCommandBuilding);
    switch (marker.popupState) {
    case 1: {
        if (now < marker.endTime) return;
        marker.popupState = 2;
        marker.endTime = now + 0.2f;
        marker.startTime = now;
        marker.targetSize[0] = 64.0f;
        marker.targetSize[1] = 10.0f;
        marker.currentSize[0] = marker.currentSize[1] = 0.0f;
        marker.startSize[0] = marker.startSize[1] = 0.0f;
        marker.corner = 0;
        if (!parts[2]) parts[2] = MakeHidden(nameText);
        float nameWidth = 0.0f;
        if (auto* text = ClassCast<cGuiText>(parts[2])) {
            text->SetText(GetReconDisplayName(LocalParty(), marker.unit), true);
            nameWidth = text->GetTextWidth();
        }
        // The frame is never narrower than 100 pixels, whatever the name.
        marker.targetSize[0] = std::max(100.0f, static_cast<float>(static_cast<int32_t>(nameWidth) / 2 * 2));
        marker.failureFlag = marker.unit->IsType(EntityType::kShip) && marker.GetDamageFlags().Any();
        if (marker.failureFlag) marker.targetSize[1] += 40.0f;
        if (marker.known) {
            const int32_t n = PowerUpCount(marker, false, nullptr, now);
            const int32_t c = map_geometry::PopupIconsPerRow(marker.targetSize[0], PupWidth());
            if (n > 0) marker.targetSize[1] += map_geometry::PopupIconRowsHeight(n, c);
        }
        return;
    }
    case 2:
        if (!parts[0]) parts[0] = MakeHidden(popupFrame);
        if (marker.AnimatePopupSize(false, now)) marker.popupState = 3;
        return;
    case 3: {
        if (marker.known) PowerUpCount(marker, false, pupTemplate, now);
        if (!parts[1]) parts[1] = MakeHidden(classIcon);
        marker.shownIconFrame = building || marker.known ? GetUnitIconIndex(marker.unit, nullptr) : 0;
        marker.iconKnown = marker.known;
        if (auto* icon = ClassCast<cGuiIcon>(parts[1])) icon->ShowState(marker.shownIconFrame, cGuiIcon::kWhole, 1.0f);
        if (marker.unit->IsType(EntityType::kShip) && marker.popupFailures.empty())
            for (int32_t k = 0; k < 4; ++k)
                if (cGuiElement* icon = MakeHidden(warningTemplate)) marker.popupFailures.push_back(icon);
        const std::pair<int32_t, cGuiElement*> made[] = {{6, health2Template}, {7, healthTemplate}, {8, japCapture},
                                                         {9, usCapture},       {10, cornerIcon},    {4, nameText},
                                                         {3, distanceA},       {5, distanceB}};
        for (const auto& [slot, templ] : made)
            if (!parts[static_cast<size_t>(slot)]) parts[static_cast<size_t>(slot)] = MakeHidden(templ);
        marker.popupState = 4;
        return;
    }
    case 4:
        FillPopup(marker, now);
        return;
    case 5:
        if (!parts[0] || marker.AnimatePopupSize(true, now)) marker.popupState = 6;
        return;
    case 6:
        marker.ClearElements(false);
        return;
    default:
        return;
    }
}

void GIMap::FillPopup(MapUnitMarker& marker, float now) {
    auto& parts = marker.popupParts;
    cGuiElement* frame = parts[0];
    if (!frame) return;
    marker.AnimatePopupSize(false, now);
    const bool on = marker.onScreen;
    const bool building = marker.unit->IsType(EntityType::kCommandBuilding);
    const cVector3 framePos = frame->GetAbsolutePosition();
    const float qx = framePos.x + kFrameInsetX;
    const float qy = framePos.y + kFrameInsetY;
    const float depth = framePos.z - (marker.highlightKind != 0 ? 1.0f : 10.0f);
    marker.targetSize[1] = 10.0f;

    // Class icon and name.
    if (cGuiElement* icon = parts[1]) {
        Place(icon, qx + 0.011f, qy + 0.016f, depth);
        if (marker.iconKnown != marker.known) {
            marker.iconKnown = marker.known;
            marker.shownIconFrame = building || marker.known ? GetUnitIconIndex(marker.unit, nullptr) : 0;
            if (auto* classIconElement = ClassCast<cGuiIcon>(icon))
                classIconElement->ShowState(marker.shownIconFrame, cGuiIcon::kWhole, 1.0f);
        }
        SetShown(icon, on);
    }
    if (cGuiElement* name = parts[2]) {
        Place(name, qx + 0.03f, qy - 0.002f, depth);
        if (auto* text = ClassCast<cGuiText>(name))
            text->SetText(marker.known || building ? GetReconDisplayName(LocalParty(), marker.unit)
                                                   : cString("globals.unknown"),
                          true);
        SetShown(name, on);
    }

    // Distance from the controlled unit, in tenths of a kilometre.
    SEntity* controlled = GetControlledEntity();
    if (parts[3] && parts[4] && parts[5] && controlled) {
        const cVector3 d = marker.unit->GetWorldPosition() - controlled->GetWorldPosition();
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const float aWidth = parts[3]->GetWidth();
        float textWidth = 0.0f;
        if (auto* text = ClassCast<cGuiText>(parts[4])) {
            text->SetTextC(map_geometry::DistanceText(distance, false).c_str(), true);
            textWidth = text->GetTextWidth();
        }
        Place(parts[3], qx, qy + 0.042f, depth);
        Place(parts[4], qx + aWidth, qy + 0.032f, depth);
        Place(parts[5], qx + aWidth + textWidth / map_geometry::kGuiWidth, qy + 0.042f, depth);
        for (int32_t i = 3; i <= 5; ++i)
            SetShown(parts[static_cast<size_t>(i)], on);
    }

    // Failures: four icons, lit for the flags that are set.
    float failureHeight = 0.0f;
    if (marker.unit->IsType(EntityType::kShip)) {
        const MapUnitMarker::sDamageFlags flags = marker.GetDamageFlags();
        marker.failureFlag = flags.Any();
        if (marker.failureFlag) marker.targetSize[1] += 40.0f;
        for (size_t k = 0; k < marker.popupFailures.size(); ++k) {
            cGuiElement* icon = marker.popupFailures[k];
            const int32_t kk = static_cast<int32_t>(k);
            if (auto* warning = ClassCast<cGuiIcon>(icon))
                warning->ShowState(
                    MapUnitMarker::FailureFrame(kk, flags.Get(kk), marker.unit->IsType(EntityType::kSubmarine)),
                    cGuiIcon::kWhole, 1.0f);
            Place(icon, qx + static_cast<float>(k) * icon->GetWidth(), qy + 0.06f, depth);
            SetShown(icon, on && marker.failureFlag);
            if (marker.failureFlag) failureHeight = icon->GetHeight();
        }
    }

    // Power-ups: rows of icons under the failures.
    const int32_t n = static_cast<int32_t>(marker.popupPowerUps.size());
    const float pw = PupWidth();
    const int32_t c = map_geometry::PopupIconsPerRow(marker.targetSize[0], pw);
    int32_t rows = 0;
    if (n > 0) {
        marker.targetSize[1] += map_geometry::PopupIconRowsHeight(n, c);
        rows = (n + c - 1) / c;
        const float gap = ((marker.targetSize[0] + 38.0f) - map_geometry::kGuiWidth * pw * static_cast<float>(c)) /
                          static_cast<float>(c) / map_geometry::kGuiWidth;
        for (int32_t i = 0; i < n; ++i) {
            cGuiElement* icon = marker.popupPowerUps[static_cast<size_t>(i)];
            Place(icon, qx + (gap + pw) * static_cast<float>(i % c),
                  qy + (static_cast<float>(i / c + 1) * 38.0f + 9.0f) / map_geometry::kGuiHeight + failureHeight,
                  depth + 0.005f * static_cast<float>(i));
            SetShown(icon, on);
        }
    }

    // Health, or a command building's capture progress on the same bar.
    if (cGuiElement* bar = parts[7]; bar && marker.known) {
        marker.targetSize[1] += 10.0f;
        const float y0 = failureHeight + 0.066f +
                         (n > 0 ? (static_cast<float>(rows) * 38.0f + 2.0f) / map_geometry::kGuiHeight : 0.0f);
        Place(parts[6], qx, qy + y0, depth + 1.0f);
        SetShown(parts[6], on);
        Place(bar, qx, qy + y0, depth);
        float v = 0.0f;
        if (const auto* cb = dynamic_cast<const MCommandBuilding*>(marker.unit)) v = cb->GetCaptureFraction();
        SetShown(parts[8], false);
        SetShown(parts[9], false);
        if (v == 0.0f) {
            bar->SetScale(GetMarkerHealth(marker.unit), 1.0f);
            // The top of the health colour scale: the bar's length shows the health.
            const cVector4 colour = HealthColour(1.0f);
            bar->SetColor(colour.x, colour.y, colour.z, 1.0f);
            SetShown(bar, on);
        } else {
            SetShown(bar, false);
            cGuiElement* capture = v > 0.0f ? parts[9] : parts[8];
            Place(capture, qx, qy + y0, depth);
            if (capture) capture->SetScale(std::fabs(v), 1.0f);
            SetShown(capture, on);
        }
    }

    // The corner that points at the unit.
    if (cGuiElement* corner = parts[10]) {
        static constexpr float kCornerTurn[4] = {0.0f, -1.57f, 1.57f, 3.14f};
        float x = framePos.x - kFrameInsetX;
        float y = framePos.y - kFrameInsetY;
        if (marker.corner == 1 || marker.corner == 3) x += frame->GetWidth();
        if (marker.corner == 2 || marker.corner == 3) y += frame->GetHeight();
        Place(corner, x, y, depth);
        corner->SetRotate(kCornerTurn[std::clamp(marker.corner, 0, 3)]);
        SetShown(corner, on);
    }
}

// --- Helpers ---

float GIMap::MarkerSizeForLevel() const {
    static constexpr float kFactors[4] = {0.8f, 0.7f, 0.6f, 0.5f};
    return unitIconScale * kFactors[std::clamp(zoomLevel, 0, 3)];
}

void GIMap::GridSize(int32_t n, int32_t& cols, int32_t& rows) {
    if (n <= 0) return;
    cols = rows = static_cast<int32_t>(std::sqrt(static_cast<double>(n)));
    if (cols * rows < n) ++cols;
    if (cols * rows < n) ++rows;
}

void GIMap::CycleFilter(float now) {
    filterIndex = (filterIndex + 1) % kFilterCount;
    filterChangedAt = now;
    if (auto* text = ClassCast<cGuiText>(filterText)) text->SetText(kFilterTexts[filterIndex], true);
    CentreFilterText();
}

void GIMap::CentreFilterText() {
    if (!filterText || !filterTextPanel) return;
    const cVector3 panel = filterTextPanel->GetAbsolutePosition();
    const auto* text = ClassCast<cGuiText>(filterText);
    const float width = text ? text->GetTextWidth() / map_geometry::kGuiWidth : filterText->GetWidth();
    const float height = text ? text->GetTextHeight() : filterText->GetHeight();
    filterText->SetAbsolutePosition({panel.x + (filterTextPanel->GetWidth() - width) / 2.0f,
                                     panel.y + (filterTextPanel->GetHeight() - height) / 2.0f, panel.z - 10.0f});
}

bool GIMap::ObjectivesOverlayOpen() {
    const cScreenTable* table = cScreenTable::Instance();
    auto* overlay = table ? dynamic_cast<GIObjectives*>(table->Get(GIObjectives::GIID_OBJECTIVES)) : nullptr;
    return overlay && overlay->IsShown() && overlay->IsExpanded();
}

void GIMap::UpdateFilterPanel(float now) {
    const bool visible = !ObjectivesOverlayOpen();
    if (filterPanel) filterPanel->SetVisible(visible);
    const cVector3 panel = filterPanel ? filterPanel->GetAbsolutePosition() : cVector3{};
    const float itemWidth = filterWidgets[0] ? filterWidgets[0]->GetWidth() : 0.0f;
    for (size_t i = 0; i < filterWidgets.size(); ++i) {
        cGuiElement*& element = filterWidgets[i];
        const bool frame = i == kFilterCount;
        if (!element) {
            // Made now, shown from the next frame; the frame takes the first item's size.
            element = CloneTemplate(frame ? missionHighlight : filterItemTemplate);
            if (element) element->SetVisible(false);
            if (element && frame && filterWidgets[0])
                element->SetSize(filterWidgets[0]->GetWidth(), filterWidgets[0]->GetHeight());
            continue;
        }
        element->SetVisible(visible);
        if (!visible) continue;
        const float k = static_cast<float>(frame ? filterIndex : static_cast<int32_t>(i));
        element->SetAbsolutePosition({panel.x + k * itemWidth * 1.1f + 0.014583333f, panel.y + 0.013888889f,
                                      panel.z + (frame ? -1.0f : -10.0f)});
        if (!frame)
            if (auto* icon = ClassCast<cGuiIcon>(element))
                icon->ShowState(static_cast<int32_t>(i), cGuiIcon::kWhole, 1.0f);
    }
    const float alpha = map_geometry::FilterTextAlpha(now, filterChangedAt, visible);
    for (cGuiElement* element : {filterTextPanel, filterText})
        if (element) {
            element->SetVisible(visible);
            element->SetAlpha(alpha);
        }
    CentreFilterText();
}

void GIMap::Zoom(bool in) {
    if (in ? zoomLevel > 2 : zoomLevel <= firstZoomLevel) return;
    anim.iconScale = IconScale(zoomLevel) * globalScale;
    anim.levelFactor = MapZoomFactor[static_cast<size_t>(zoomLevel)];
    startLevel = static_cast<float>(zoomLevel);
    anim.startWidth = viewWidth;
    anim.startHeight = viewHeight;
    oldLevelWeight = 1.0f;
    newLevelWeight = 0.0f;
    zoomLevel += in ? 1 : -1;
    SetZoomLevel(zoomLevel);
    zoomingIn = in;
    zoomingOut = !in;
    anim.targetIconScale = IconScale(zoomLevel) * globalScale;
    anim.targetLevelFactor = MapZoomFactor[static_cast<size_t>(zoomLevel)];
    static constexpr float kFactors[4] = {0.8f, 0.7f, 0.6f, 0.5f};
    anim.targetMarkerSize = anim.targetIconScale * kFactors[zoomLevel];
    zoomRemaining = zoomTime;
    anim.targetWidth = zoomTable.widths[static_cast<size_t>(zoomLevel)];
    anim.targetHeight = 0.75f * anim.targetWidth;
    for (auto& [unit, marker] : markers)
        marker->presentAtZoomStart = true;
    map_geometry::ZoomCentre(in, viewWidth, anim.targetWidth, viewHeight, centreX, centreZ, cursorX, cursorZ,
                             anim.targetX, anim.targetZ);
    ClampToPlayfield(anim.targetX, anim.targetZ);
}

void GIMap::StepZoomAnimation(float dt) {
    if (zoomRemaining <= 0.0f) return;
    if (dt >= zoomRemaining) {
        viewWidth = anim.targetWidth;
        viewHeight = anim.targetHeight;
        centreX = anim.targetX;
        centreZ = anim.targetZ;
        anim.iconScale = anim.targetIconScale;
        anim.levelFactor = anim.targetLevelFactor;
        anim.markerSize = anim.targetMarkerSize;
        oldLevelWeight = 0.0f;
        newLevelWeight = 1.0f;
        startLevel = static_cast<float>(zoomLevel);
        zoomRemaining = 0.0f;
        return;
    }
    const float u = dt / zoomRemaining;
    const auto toward = [u](float& v, float target) { v += u * (target - v); };
    toward(viewWidth, anim.targetWidth);
    toward(viewHeight, anim.targetHeight);
    toward(centreX, anim.targetX);
    toward(centreZ, anim.targetZ);
    toward(anim.iconScale, anim.targetIconScale);
    toward(anim.levelFactor, anim.targetLevelFactor);
    toward(anim.markerSize, anim.targetMarkerSize);
    toward(startLevel, static_cast<float>(zoomLevel));
    oldLevelWeight -= u;
    newLevelWeight += u;
    zoomRemaining -= dt;
}

void GIMap::ApplyCursorLimits(bool centreMoved) {
    const float left = wideScreen ? -0.1f : 0.05f;
    const float right = wideScreen ? 1.1f : 0.95f;
    // Edge scrolling: a cursor pushed past the band takes the centre along.
    float u = 0.5f + (cursorX - centreX) / viewWidth;
    float w = 0.5f + (centreZ - cursorZ) / viewHeight;
    const float cu = std::clamp(u, left, right);
    const float cw = std::clamp(w, 0.05f, 0.95f);
    centreX += (u - cu) * viewWidth;
    centreZ -= (w - cw) * viewHeight;
    if (followedUnit) {
        if (Alive(followedUnit)) {
            const cVector3 at = followedUnit->GetWorldPosition();
            centreX = cursorX = at.x;
            centreZ = cursorZ = at.z;
        } else {
            followedUnit = nullptr;
        }
    }
    ClampToPlayfield(centreX, centreZ);
    u = std::clamp(0.5f + (cursorX - centreX) / viewWidth, left, right);
    w = std::clamp(0.5f + (centreZ - cursorZ) / viewHeight, 0.05f, 0.95f);
    cursorX = centreX + (u - 0.5f) * viewWidth;
    cursorZ = centreZ - (w - 0.5f) * viewHeight;
    if (centreMoved) {
        cursorX = centreX;
        cursorZ = centreZ;
    }
    if (cursorForced) {
        cursorX = centreX = forcedCursor.x;
        cursorZ = centreZ = forcedCursor.z;
    }
}

void GIMap::UpdateHighlights() {
    pendingHover = hoveredUnit;
    SEntity* hovered = hoveredUnit;
    // The controlled unit's target, unless it is one of its own side; hovering it shows its target
    // popup alone.
    SEntity* controlled = GetControlledEntity();
    SEntity* target = controlled ? GITargetInfo::GetLinkedEntity(controlled) : nullptr;
    if (target && target->party == controlled->party) target = nullptr;
    if (hovered && hovered == target) hovered = nullptr;
    SetHighlight(hovered, lastHovered, 0);
    SetHighlight(target, lastTarget, 1);
}

void GIMap::Update(float dt) {
    if (!IsShown()) return;
    PulseStep(dt);
    if (MHintSystem* hints = MHintSystem::Instance(); hints && hints->GetActiveHintId().Length() == 0)
        hints->ShowHint("MAPPERMANENT", false);
    // The map gives up the controlled unit's helm while it is open (roles are messages only in a
    // session: single play has nobody to ask, and its unit view does not claim the helm again).
    if (SEntity* unit = GetPlayerUnit();
        unit && session_checks::InSession() && !MNetEntity::IsSlotFreeOrFlagged(*unit, kHelmRole))
        MNetEntity::SendRoleOwner(unit, kHelmRoleMask, 0);
    // A new controlled unit ripples once its marker next updates.
    SEntity* controlled = GetControlledEntity();
    if (controlled != lastControlled && !controlledChanged) controlledChanged = true;
    lastControlled = controlled;
    const bool paused = g_World && g_World->flow && g_World->flow->IsPaused();
    float mx = 0.5f;
    float my = 0.5f;
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && !paused) gui->GetMousePointerPosition(mx, my);
    cursorX = (mx - 0.5f) * viewWidth + centreX;
    cursorZ = (0.5f - my) * viewHeight + centreZ;

    StepZoomAnimation(dt);
    const bool running = zoomRemaining > 0.0f;
    unitIconScale = running ? anim.iconScale : IconScale(zoomLevel) * globalScale;
    levelFactor = running ? anim.levelFactor : MapZoomFactor[static_cast<size_t>(zoomLevel)];
    markerSize = running ? anim.markerSize : MarkerSizeForLevel();

    const float now = Now();
    UpdateFilterPanel(now);

    const float stickV = InputGetActionValue(kActionStickV);
    const float stickH = InputGetActionValue(kActionStickH);
    if (stickSnap) {
        if (std::fabs(stickV) < 0.1f && std::fabs(stickH) < 0.1f) stickSnap = false;
    } else if (std::max(std::fabs(stickV), std::fabs(stickH)) > 0.5f) {
        SnapCursorByStick();
        if (stickSnap) followedUnit = lastSnapped;
    }

    PickUnitNearCursor(false);
    SelectOnClick(InputWasActionReleased(kActionSelect));

    // The filter action repeats while held; not while the support manager is up.
    const bool supportUp =
        g_InGameView && g_InGameView->supportManager && g_InGameView->supportManager->ShouldBeVisible();
    if ((!filterPanel || filterPanel->IsShown()) && !supportUp && FilterActionTriggered()) CycleFilter(now);

    // The zoom axis reads negative for in (the wheel turned up): an action counts as active only with
    // a positive value, so the axis's value itself decides, in either direction.
    const float zoomValue = InputGetActionValue(kActionZoom);
    if (zoomValue < 0.0f) Zoom(true);
    if (zoomValue > 0.0f) Zoom(false);

    bool centreMoved = false;
    const bool objectivesOpen = ObjectivesOverlayOpen();
    if (zoomValue == 0.0f && !objectivesOpen) {
        const float speed = viewWidth * 0.4f * dt;
        const float panX = speed * InputGetActionValue(kActionPanRight);
        const float panZ = -speed * InputGetActionValue(kActionPanUp);
        if (!stickSnap) {
            cursorX += speed * InputGetActionValue(kActionCursorRight);
            cursorZ -= speed * InputGetActionValue(kActionCursorUp);
        }
        if (panX != 0.0f || panZ != 0.0f) {
            centreX += panX;
            centreZ += panZ;
            cursorX += panX;
            cursorZ += panZ;
            centreMoved = true;
            followedUnit = nullptr;
        }
    }
    ApplyCursorLimits(centreMoved);
    if (const cScreenTable* table = cScreenTable::Instance(); gui && table) {
        if (PointerFollowsCursor(table->LowestVisibleLayer(), table->TopLayer(), cursorForced && objectivesOpen,
                                 supportUp, false, paused))
            gui->SetMousePointerPosition(WorldToMapX(cursorX), WorldToMapY(cursorZ));
    }

    UpdateHighlights();
    UpdateUnitMarkers();
    if (g_InGameView) {
        g_InGameView->mapPoint = {cursorX, 0.0f, cursorZ};
        g_InGameView->mapPointValid = true;
    }
    UpdateObjectiveMarkers(dt);

    const bool session = g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
    if (session) UpdateMapTime(dt);
    const int32_t ping = PingKind(session, InputIsActionActive(kActionPingHold), InputIsActionDown(kActionPingAttack),
                                  InputIsActionDown(kActionPingDefend));
    if (ping != 0 && pingList) pingList->SendMapPing(ping, cursorX, cursorZ);

    const float level = static_cast<float>(zoomLevel + 1);
    if (zoomingIn && running) smoothZoom = level - zoomRemaining / zoomTime;
    if (zoomingOut && running) smoothZoom = zoomRemaining / zoomTime + level;
    if (running) zoomPulse = std::pow(std::fabs(2.0f * zoomRemaining / zoomTime - 1.0f), 3.0f);
    if (!running) smoothZoom = level;
    shadowFade = 1.0f - std::clamp(smoothZoom - 2.0f, 0.0f, 1.0f);
    zoomWeight = 1.0f - std::pow(1.0f - (smoothZoom - 1.0f) * 0.5f, 3.0f);

    cursorShape = CursorShape(hoveredUnit != nullptr, CursorInShipAvoidZone());
    if (gui) gui->SetMousePointerState(cursorShape);
}

bool GIMap::CursorInShipAvoidZone() const {
    SEntity* unit = GetPlayerUnit();
    const auto* ship = unit && unit->IsType(EntityType::kShip) ? dynamic_cast<const MShip*>(unit) : nullptr;
    const MShipClass* shipClass = ship ? ship->ShipClass() : nullptr;
    const ZoneGroup* zones = shipClass ? shipClass->GetAiMapLayer(0) : nullptr;
    return zones && zones->FindZoneContaining({cursorX, cursorZ}) != nullptr;
}

int32_t GIMap::CursorShape(bool hovered, bool inAvoidZone) {
    return hovered ? 1 : inAvoidZone ? 2 : 0;
}

bool GIMap::MapTimeReportDue(float& timer, float dt) {
    if (timer >= 0.0f) timer -= dt;
    if (timer >= 0.0f) return false;
    timer = 1.0f;
    return true;
}

void GIMap::UpdateMapTime(float dt) {
    if (MScoring* scoring = g_World ? dynamic_cast<MScoring*>(g_World->Scoring()) : nullptr)
        scoring->GetActiveRecord().mapUsage += dt;
    // A client reports its map time to the host about once a second.
    if (MapTimeReportDue(mapTimeTimer, dt) && g_World && g_World->session.Mode() == MMultiPlayer::kModeClient)
        g_World->session.SendLocalScoring();
}

int32_t GIMap::PingKind(bool session, bool hold, bool attack, bool defend) {
    if (!session || hold) return 0;
    return defend ? 2 : attack ? 1 : 0;
}

bool GIMap::PointerFollowsCursor(int32_t lowestLayer, int32_t topLayer, bool forcedCursorOverlay, bool supportVisible,
                                 bool powerupVisible, bool paused) {
    if (paused || lowestLayer != 2) return false;
    return topLayer == 2 || (topLayer == 3 && (forcedCursorOverlay || supportVisible || powerupVisible));
}

void GIMap::RenderScene() {
    cCamera* camera = GetCamera();
    if (!GetScene() || !camera) return;
    // Straight down, north up, and no perspective: the map's scale is the same everywhere.
    cMatrix4 view;
    MatrixLookAt(view, {centreX, 10000.0f, centreZ}, {centreX, 0.0f, centreZ}, {0.0f, 0.0f, 1.0f});
    camera->SetViewMatrix(view);
    // The view is the GUI's 4:3 picture: on a wider display it reaches into the side strips as the
    // GUI does, so a world point stands where the layout's markers and lines put it and a circle
    // stays round.
    float wide = 1.0f;
    float tall = 1.0f;
    GetGuiAspectFactors(wide, tall);
    cMatrix4 projection;
    MatrixOrthoOffCenter(projection, -viewWidth * 0.5f * wide, viewWidth * 0.5f * wide, -viewHeight * 0.5f * tall,
                         viewHeight * 0.5f * tall, 1.0f, 15000.0f);
    camera->SetProjectionMatrix(projection);
    if (cShadowBufferPass* shadow = GetLight() ? GetLight()->GetShadowPass() : nullptr)
        shadow->QueueBoxShadow(camera, {centreX - viewWidth * wide, 0.0f, centreZ - viewHeight * tall},
                               {centreX + viewWidth * wide, 4500.0f, centreZ + viewHeight * tall});
    AddRenderBatch();
}

// --- Range and zone overlays ---

namespace {

cMatrix4 Mul(const cMatrix4& a, const cMatrix4& b) {
    cMatrix4 out;
    a.Multiply(b, out);
    return out;
}

cMatrix4 Scaling(float x, float y, float z) {
    cMatrix4 m;
    m.m[0][0] = x;
    m.m[1][1] = y;
    m.m[2][2] = z;
    return m;
}

cMatrix4 Translation(float x, float y, float z) {
    cMatrix4 m;
    m.SetTranslation({x, y, z});
    return m;
}

cMatrix4 RotationY(float angle) {
    cMatrix4 m;
    MatrixRotationY(m, angle);
    return m;
}

cMaterial* FirstMaterial(c3dObject* object) {
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    cMeshSubset* subset = mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
    return subset ? subset->GetMaterial() : nullptr;
}

void SetPriority(c3dObject* object, int32_t priority) {
    if (cMaterial* material = FirstMaterial(object)) material->SetPriority(priority);
}

} // namespace

void GIMap::RangeTint(int32_t priority, float (&colour)[4]) {
    // The tint planes between the shapes of one priority draw nothing here (they would colour the
    // band between a range's outer and inner shape through the stencil), so each shape carries its
    // range's colour itself: the outer shape stays clear and the inner one draws the range's rim,
    // anti-aircraft pale blue, torpedoes and capture ranges white, artillery green.
    static constexpr struct {
        int32_t priority;
        float colour[4];
    } kTints[] = {
        {5, {0.62f, 0.78f, 1.0f, 0.45f}},
        {9, {1.0f, 1.0f, 1.0f, 0.4f}},
        {13, {0.39f, 0.92f, 0.51f, 0.6f}},
    };
    for (float& c : colour)
        c = 0.0f;
    for (const auto& tint : kTints)
        if (tint.priority == priority) std::copy(std::begin(tint.colour), std::end(tint.colour), colour);
}

namespace {

void SetRangeTint(c3dObject* object, int32_t priority) {
    if (cMaterial* material = FirstMaterial(object)) GIMap::RangeTint(priority, material->GetColorBlock()->diffuse);
}

const MVehicle* RangeVehicle(SEntity& unit) {
    if (unit.IsType(EntityType::kPlaneSquadron)) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(&unit);
        return squadron ? dynamic_cast<const MVehicle*>(squadron->Plane(0)) : nullptr;
    }
    return dynamic_cast<const MVehicle*>(&unit);
}

} // namespace

bool GIMap::GetRangeRow(SEntity& unit, std::vector<sRangeEntry>& row) {
    row.clear();
    const MVehicle* vehicle = RangeVehicle(unit);
    if (!vehicle || !vehicle->VehicleClass()) return false;
    if (const auto* building = dynamic_cast<const MCommandBuilding*>(vehicle)) {
        row.push_back({0, false, building->GetRange(MCommandBuilding::kCaptureRange), 0.0f});
        return true;
    }
    // The torpedoes' reach, the anti-aircraft guns' and the artillery's, as the tints interleave.
    constexpr int32_t kTorpedoFunction = 7;
    if (vehicle->gunRange[kTorpedoFunction] > MVehicle::kMinGunRange)
        row.push_back({0, false, vehicle->gunRange[kTorpedoFunction], 0.0f});
    if (vehicle->antiAirRangeSquared > 0.0f) row.push_back({1, false, std::sqrt(vehicle->antiAirRangeSquared), 0.0f});
    if (vehicle->artilleryRange > MVehicle::kMinGunRange) row.push_back({2, false, vehicle->artilleryRange, 0.0f});
    return true;
}

float GIMap::OverlayHeading(SEntity& unit) {
    const cMatrix4& world = unit.GetWorldMatrix();
    return std::atan2(-world.m[2][0], world.m[2][2]);
}

void GIMap::EnsureScene() {
    if (!created) Create();
    if (!GetScene()) BuildScene();
}

c3dObject* GIMap::NextPooled(std::vector<c3dObject*>& pool, int32_t& used, bool cone) {
    cScene* scene = GetScene();
    if (!scene) return nullptr;
    if (used >= static_cast<int32_t>(pool.size())) {
        c3dObject* object = nullptr;
        if (pool.empty()) {
            object = cone ? CreateConeObject(5000.0f, coneAngle) : CreateCircleObject(5000.0f);
        } else if (c3dNode* copy = pool.front()->Clone(6, nullptr)) {
            object = ClassCast<c3dObject>(copy);
            if (!object) ReleaseRef(copy);
        }
        if (!object) return nullptr;
        pool.push_back(object);
    }
    c3dObject* object = pool[static_cast<size_t>(used++)];
    // The scene's tree holds the pooled object's reference.
    if (object->GetScene() != scene) object->SetScene(scene);
    return object;
}

void GIMap::AddRangeCircle(const cMatrix4& placement, float scale, int32_t priority) {
    c3dObject* disc = NextPooled(circles, circlesUsed, false);
    if (!disc) return;
    disc->SetWorldMatrix(Mul(Mul(Scaling(scale, 1.0f, scale), placement),
                             Translation(0.0f, 3000.0f + 10.0f * static_cast<float>(priority), 0.0f)));
    SetPriority(disc, priority);
    SetRangeTint(disc, priority);
}

void GIMap::AddRangeCone(const cMatrix4& placement, float heading, float scale, float border, float borderBase,
                         float theta, int32_t priority) {
    // Every sector is a copy of the first: all keep the first request's opening.
    if (cones.empty()) coneAngle = theta;
    c3dObject* sector = NextPooled(cones, conesUsed, true);
    if (!sector) return;
    const cMatrix4 turned = Mul(Mul(Scaling(scale, 1.0f, scale), RotationY(-heading)), placement);
    if (priority != 11) {
        sector->SetWorldMatrix(Mul(turned, Translation(0.0f, 3000.0f + 10.0f * static_cast<float>(priority), 0.0f)));
    } else {
        // The border sector: widened by k about the point g along its axis, then scaled and turned.
        const float g = borderBase * 250000.0f;
        const float k = 6.0f * border + 1.0f;
        const cMatrix4 widened = Mul(Mul(Translation(0.0f, 0.0f, -g), Scaling(k, 1.0f, k)), Translation(0.0f, 0.0f, g));
        sector->SetWorldMatrix(Mul(Mul(widened, turned), Translation(0.0f, 3110.0f, 0.0f)));
    }
    SetPriority(sector, priority);
    SetRangeTint(sector, priority);
}

void GIMap::AddZoneQuad(float scale, float x, float z, float height, float b, float c, float w) {
    cScene* scene = GetScene();
    if (!scene) return;
    if (zoneQuadsUsed >= static_cast<int32_t>(zoneQuads.size())) {
        c3dObject* object = nullptr;
        if (zoneQuads.empty()) {
            object = CreateZoneQuadObject();
        } else if (c3dNode* copy = zoneQuads.front()->object->Clone(6, nullptr)) {
            object = ClassCast<c3dObject>(copy);
            if (!object) ReleaseRef(copy);
        }
        if (!object) return;
        auto record = std::make_unique<sZoneQuad>();
        record->object = object;
        if (cMaterial* material = FirstMaterial(object)) {
            material->SetConstantVec2("cCirclePosition", record->position);
            material->SetConstantFloat("cLandRadSquared", &record->landRadiusSquared);
            material->SetConstantFloat("cLandRadOutSquared", &record->landOuterRadiusSquared);
            material->SetConstantFloat("cCapRadSquared", &record->captureRadiusSquared);
            material->SetConstantFloat("cCapRadOutSquared", &record->captureOuterRadiusSquared);
        }
        zoneQuads.push_back(std::move(record));
    }
    sZoneQuad& quad = *zoneQuads[static_cast<size_t>(zoneQuadsUsed++)];
    quad.landRadiusSquared = b * b;
    quad.landOuterRadiusSquared = (b + w) * (b + w);
    quad.captureRadiusSquared = c * c;
    quad.captureOuterRadiusSquared = (c + w) * (c + w);
    quad.position[0] = x;
    quad.position[1] = z;
    quad.object->SetWorldMatrix(Mul(Scaling(scale, 1.0f, scale), Translation(x, height, z)));
    if (quad.object->GetScene() != scene) quad.object->SetScene(scene);
}

void GIMap::DrawUnitOverlay(SEntity* unit, bool zonesOnly) {
    if (!unit) return;
    // The type tests first: the cast is the pass's dearest step.
    auto* building = unit->IsType(EntityType::kCommandBuilding) ? dynamic_cast<MCommandBuilding*>(unit) : nullptr;
    if (!building && zonesOnly) return;
    if (!building && !unit->IsType(EntityType::kVehicle) && !unit->IsType(EntityType::kPlaneSquadron)) return;
    const float w = map_geometry::ZoomLerp(0.02f, 0.01f, 0.005f, 0.0025f, smoothZoom);
    const float b = map_geometry::ZoomLerp(0.02f, 0.02f, 0.02f, 0.02f, smoothZoom);
    std::vector<sRangeEntry>& row = rangeRowScratch;
    if (!GetRangeRow(*unit, row)) return;
    const cVector3 at = unit->GetWorldPosition();
    const cMatrix4 placement = Translation(at.x, 0.0f, at.z);
    for (const sRangeEntry& entry : row) {
        if (building) {
            float px = 0.5f;
            float py = 0.5f;
            if (cGuiManager* gui = cGuiManager::Instance()) gui->GetMousePointerPosition(px, py);
            cursorX = (px - 0.5f) * viewWidth + centreX;
            cursorZ = (0.5f - py) * viewHeight + centreZ;
            const float landing = building->GetRange(MCommandBuilding::kLandingRange);
            const float dx = cursorX - at.x;
            const float dz = cursorZ - at.z;
            if (std::sqrt(dx * dx + dz * dz) < landing + 300.0f)
                AddZoneQuad(landing / 500.0f, at.x, at.z, 1070.0f, landing,
                            building->GetRange(MCommandBuilding::kCaptureRange), w * 5000.0f);
        }
        if (zonesOnly) continue;
        float r = rangeMultiplier * entry.range;
        switch (entry.kind) {
        case 0:
            AddRangeCircle(placement, w + r / 5000.0f, 7);
            AddRangeCircle(placement, r / 5000.0f, 9);
            break;
        case 1:
            AddRangeCircle(placement, w + r / 5000.0f, 3);
            AddRangeCircle(placement, r / 5000.0f, 5);
            break;
        default:
            r *= arcRangeMultiplier;
            if (entry.arc) {
                const float heading = OverlayHeading(*unit);
                AddRangeCone(placement, heading, w + r / 5000.0f, w, b, entry.arcAngle, 11);
                AddRangeCone(placement, heading, r / 5000.0f, 0.0f, 0.0f, entry.arcAngle, 13);
            } else {
                AddRangeCircle(placement, w + r / 5000.0f, 11);
                AddRangeCircle(placement, r / 5000.0f, 13);
            }
            break;
        }
    }
    if (!zonesOnly) DrawOrderLines(unit);
}

// --- Order lines ---

MapShapeLines* GIMap::NextShape() {
    ++lastShape;
    if (lastShape >= static_cast<int32_t>(shapes.size())) shapes.push_back(std::make_unique<MapShapeLines>(mapRoot));
    return shapes[static_cast<size_t>(lastShape)].get();
}

void GIMap::HideUnusedShapes() {
    for (size_t i = static_cast<size_t>(lastShape + 1); i < shapes.size(); ++i)
        shapes[i]->HideAll();
    lastShape = -1;
}

int32_t GIMap::OrderLineStyle(bool forced, bool baseLike, bool follower, int32_t ownerSlot, int32_t secondOwnerSlot,
                              bool session, bool localParty, bool commandedByPlayer, int32_t localSlot) {
    const bool drawn = forced || ((baseLike || !follower) && ownerSlot != 8) || (session && localParty);
    if (!drawn) return -1;
    if (commandedByPlayer) return 2;
    if (forced || secondOwnerSlot == 9 || secondOwnerSlot == localSlot) return 1;
    return 0;
}

void GIMap::DrawOrderLines(SEntity* unit) {
    const bool base = unit->IsType(EntityType::kAirfield) || unit->IsType(EntityType::kShipyard);
    const bool baseLike = base || unit->IsType(kMotherShip);
    const bool follower = IsFormationFollower(unit);
    const int32_t localSlot = g_World ? g_World->LocalPosition() : -1;
    const bool session = g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
    SEntity* controlled = GetControlledEntity();
    const int32_t style =
        OrderLineStyle(HasForcedArrows(unit), baseLike, follower, MNetEntity::RoleOwnerSlot(*unit, base ? 0 : 1),
                       MNetEntity::RoleOwnerSlot(*unit, 1), session, unit->party == LocalParty(),
                       controlled && GetCommandingUnit(unit) == controlled, localSlot);
    MGameUnit* orders = GetCommandComponent(unit);
    if (style < 0 || !orders) return;
    const cVector3 at = unit->GetWorldPosition();
    // The recon level of a target entity for the unit's side: 0 (own) for anything but a unit.
    auto levelOf = [&](SEntity* target) {
        return target->IsType(EntityType::kNetEntity) ? GetReconLevel(unit->party, target) : ReconLevel::kOwn;
    };
    if (baseLike) {
        SEntity* launch = orders->GetCurrentTarget().GetEntity();
        if (Alive(launch) && GetReconLevel(unit->party, launch) != ReconLevel::kOwn)
            NextShape()->DrawSegment(*this, at, launch->GetWorldPosition(), MapShapeLines::kRed, style);
    }
    if (follower) return;
    SEntity* attack = orders->GetAttackTarget().GetEntity();
    if (attack)
        NextShape()->DrawSegment(*this, at, attack->GetWorldPosition(),
                                 levelOf(attack) != ReconLevel::kOwn ? MapShapeLines::kRed : MapShapeLines::kGreen,
                                 style);
    cVector3 p = at;
    for (int32_t i = 0; i < MGameUnit::kQueueSize; ++i) {
        OrderEntry& entry = orders->orders[static_cast<size_t>(i)];
        if (!entry.type) continue;
        SEntity* target = entry.target.GetEntity();
        if (target && !entry.target.IsPlace()) {
            // A path: the arrows from where the unit stands along the points still ahead.
            MOrderExecutor* executor = orders->GetPathExecutor(i);
            if (!executor) continue;
            const PathCursor& cursor = executor->pathCursor;
            const int32_t last = cursor.GetLastIndex();
            const int32_t index = cursor.Index();
            if (last < 0 || index < 0 || index > last) continue;
            pathScratch.clear();
            for (int32_t k = 0; k <= last; ++k) {
                cVector3 point;
                cursor.GetPoint(point, k);
                pathScratch.push_back(point);
            }
            NextShape()->DrawPath(*this, p, pathScratch, index, MapShapeLines::kBlue, style);
            p = pathScratch.back();
        } else if (target) {
            const float* colour = levelOf(target) == ReconLevel::kOwn ? MapShapeLines::kGreen
                                  : target == attack                  ? MapShapeLines::kRed
                                                                      : MapShapeLines::kBlue;
            const cVector3 to = entry.target.GetPosition();
            NextShape()->DrawSegment(*this, p, to, colour, style);
            p = to;
        } else if (entry.target.IsPlace()) {
            const cVector3 to = entry.target.GetPosition();
            NextShape()->DrawSegment(*this, p, to, MapShapeLines::kBlue, style);
            p = to;
        }
        // An order with neither (cruising on, stopping) goes nowhere: no arrow.
    }
}

void GIMap::BeginOverlays() {
    circlesUsed = conesUsed = zoneQuadsUsed = 0;
}

void GIMap::EndOverlays() {
    for (size_t i = 0; i < circles.size(); ++i)
        circles[i]->SetDissolve(static_cast<int32_t>(i) < circlesUsed ? 1.0f : 0.0f, false);
    for (size_t i = 0; i < cones.size(); ++i)
        cones[i]->SetDissolve(static_cast<int32_t>(i) < conesUsed ? 1.0f : 0.0f, false);
    for (size_t i = 0; i < zoneQuads.size(); ++i)
        zoneQuads[i]->object->SetDissolve(static_cast<int32_t>(i) < zoneQuadsUsed ? 1.0f : 0.0f, false);
}

void GIMap::ReleaseOverlays(bool keepZoneQuads) {
    for (std::vector<c3dObject*>* pool : {&circles, &cones}) {
        for (c3dObject* object : *pool)
            if (object->GetScene())
                object->Detach();
            else
                ReleaseRef(object);
        pool->clear();
    }
    circlesUsed = conesUsed = 0;
    if (keepZoneQuads) return;
    for (const std::unique_ptr<sZoneQuad>& quad : zoneQuads)
        if (quad->object->GetScene())
            quad->object->Detach();
        else
            ReleaseRef(quad->object);
    zoneQuads.clear();
    zoneQuadsUsed = 0;
}
