#include "screens/hud/SupportManager.h"

#include "ai/HighLvlAI.h"
#include "ai/SupportManager.h"
#include "core/DebugLog.h"
#include "core/classes/Root.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "render/Texture.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiSection.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "mission/HintSystem.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "screens/ScreenHelpers.h"
#include "screens/SessionChecks.h"
#include "screens/hud/ClassIconFrame.h"
#include "screens/hud/Selector.h"
#include "screens/hud/SupportInfoBars.h"
#include "screens/hud/SupportWheel.h"
#include "screens/map/Map.h"
#include "screens/map/MapGeometry.h"
#include "screens/map/PowerUps.h"
#include "screens/views/InGameView.h"
#include "script/proptree/PropValue.h"
#include "units/bases/AirBase.h"
#include "units/GameUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/buildings/SpawnPointStock.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/naval/Shipyard.h"
#include "units/net/NetEntity.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/ScoringEvents.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"

#include <algorithm>

const char* const GISupportManager::kSoundFiles[kSoundCount] = {
    "environment/environment_unavailable.fsb",
    "environment/sm_sp_to_unit.fsb",
    "environment/sm_change_weap.fsb",
    "environment/sm_unit_to_unit.fsb",
    "environment/sm_launch_unit.fsb",
    "environment/sm_left_right.fsb",
    "environment/sm_open.fsb",
    "environment/sm_close.fsb",
};

namespace {

constexpr int32_t kCarrierType = 9;
constexpr int32_t kFighterType = 19;
constexpr int32_t kBomberType = 16;
constexpr int32_t kKamikazeType = 23;
constexpr const char* kSpawnTag = "[supportmanager]";

// Clones live under their template's parent; deleting one unlinks it there.
void DeleteClone(cGuiElement*& element) {
    delete element;
    element = nullptr;
}

bool IsAirBase(const SEntity* base) {
    return base && (base->IsType(kCarrierType) || base->IsType(EntityType::kAirfield));
}

bool IsPlaneClass(const MVehicleClass* c) {
    return c && c->IsKindOf(EntityType::kPlane);
}

bool IsKamikaze(const MVehicleClass* c) {
    return c && c->IsKindOf(kKamikazeType);
}

bool IsBomber(const MVehicleClass* c) {
    return c && c->IsKindOf(kBomberType);
}

MVehicleClass* ClassOf(SEntity* entity) {
    auto* vehicle = dynamic_cast<MVehicle*>(entity);
    return vehicle ? vehicle->VehicleClass() : nullptr;
}

// The class a reinforcement counts as: a squadron carries none of its own, its planes do.
const MVehicleClass* ReinforcementClassOf(SEntity* unit) {
    if (const MVehicleClass* c = ClassOf(unit)) return c;
    auto* squadron = dynamic_cast<MPlaneSquadron*>(unit);
    MPlane* leader = squadron ? squadron->Leader() : nullptr;
    return leader ? ClassOf(leader) : nullptr;
}

// A squadron whose current order is the landing.
bool IsLandingSquadron(SEntity* unit) {
    if (!unit || !unit->IsType(EntityType::kPlaneSquadron)) return false;
    const MGameUnit* command = GetCommandComponent(unit);
    return command && command->GetCurrentOrder() == &g_orderKinds.land;
}

bool HasInferiorFailure(SEntity* base) {
    auto* vehicle = dynamic_cast<MVehicle*>(base);
    bool failed = false;
    return vehicle && vehicle->GetInferiorFailureByName("InferiorFailure", failed) && failed;
}

} // namespace

GISupportManager::GISupportManager() : GInterface(GIID_SUPPORTMANAGER) {
    cSupportScreenLink::Register(this);
}

GISupportManager::~GISupportManager() {
    cSupportScreenLink::Unregister(this);
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    // The layouts may have gone with the GUI manager's layers already.
    if (infoRoot && gui->FindLayer(infoRoot->GetLayerName()) == infoRoot) gui->DeleteElement(infoRoot);
    if (root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

cGuiElement* GISupportManager::Find(const char* name) const {
    cGuiElement* found = FindBelow(root, name);
    return found ? found : FindBelow(infoRoot, name);
}

void GISupportManager::ShowFrame(cGuiElement* icon, int32_t frame) {
    if (auto* shown = ClassCast<cGuiIcon>(icon)) shown->ShowState(frame, 0, 1.0f);
}

int32_t GISupportManager::LocalSlot() const {
    return g_World && g_World->HasLocalPlayerSlot() ? g_World->LocalPosition() : 0;
}

int32_t GISupportManager::LocalParty() const {
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    return local ? local->party : Party::kAllied;
}

int32_t GISupportManager::GameMode() const {
    return g_World ? g_World->GetGameMode() : kGameModeSingle;
}

float GISupportManager::FreePoints() const {
    const MSupportManager* support = MSupportManager::Instance();
    return support ? support->GetFreeResource(LocalSlot()) : 0.0f;
}

float GISupportManager::Capacity() const {
    const MSupportManager* support = MSupportManager::Instance();
    return support ? support->GetPlayerResourceShare(LocalSlot()) : 0.0f;
}

void GISupportManager::Create() {
    closedWithoutUnit = false;
    GInterface::Create();
    unitSubLevel = 0;
    overlayClosed = false;
    keepShown = false;
    if (cGuiManager* gui = cGuiManager::Instance()) {
        root = gui->GetScreen("GUI_support_full", true, false);
        infoRoot = gui->GetScreen("GUI_support_infopanel", true, false);
    }
    BuildGui();
    SetShown(tipFrame, false);
    SetShown(unitName, false);
    if (nameFrame) {
        savedFrameWidth = nameFrame->GetWidth();
        savedFrameHeight = nameFrame->GetHeight();
    }
    if (lightBar) barWidth = lightBar->GetWidth();
    lastGroupCount = 0;
    maxLaunchSquadron = 3;
    openAnimating = false;
    openProgress = 0.0f;
    noUnit = false;
    level = returnLevel = kSpawnPointLevel;
    ringChangeRunning = false;
    sourceIndex = sourceSlot = itemIndex = itemSlot = 0;
    if (cSoundContainer* container = cSoundContainer::Instance())
        for (int32_t i = 0; i < kSoundCount; ++i)
            sounds[static_cast<size_t>(i)] = container->Find(kSoundFiles[i]);

    // The radar shot of the scene and mode, cut to the scene's map area.
    const MSceneLoader* loader = GetSceneLoader();
    const std::string picture = map_geometry::RadarShotTexture(loader ? loader->ScenePath().CStr() : "", GameMode());
    if (g_World) {
        const cVector3& nw = g_World->playfield.NorthWest();
        const cVector3& se = g_World->playfield.SouthEast();
        mapCorners = {std::min(nw.x, se.x), std::max(nw.z, se.z), std::max(nw.x, se.x), std::min(nw.z, se.z)};
    }
    if (auto* icon = ClassCast<cGuiIcon>(minimapPicture)) {
        const GSupportMinimap::Fit fit = GSupportMinimap::FitArea(mapCorners);
        // Loaded here and given with the window: a state texture set by name keeps the texture's
        // own rectangle (the whole shot), not the window asked for.
        cGuiManager* gui = cGuiManager::Instance();
        if (gui && icon->GetStateCount() > 0) {
            float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            float size[2] = {0.0f, 0.0f};
            cRefPtr<cTexture> shot;
            shot.Attach(gui->GetTexture(cString(picture.c_str()), rect, size, 1.0f));
            if (shot) icon->SetStateTexture(0, shot.Get(), fit.uv.data());
        }
        icon->SetSize(icon->GetWidth() * fit.width, icon->GetHeight() * fit.height);
    }
    SetShown(markerTemplate, false);
    ShowFrame(markerTemplate, 1);
    shouldBeVisible = false;
    suppressed = banned = false;
    equipmentByBase.clear();
    firstVisibleSlot = unitSlot = stockFirst = stockPosition = equipment = 0;
    targetId = 0;
    unitCount = 0;
    RefreshSpawnGroups();
    availableCached = false;
    availableKey = -1;
    SetShown(root, false);
    SetShown(infoRoot, false);
}

void GISupportManager::BuildGui() {
    circleFull = Find("circle_full_Section");
    circleLeft = Find("circle_left_Section");
    circleRight = Find("circle_right_Section");
    cGuiElement* centre = Find("center_Group");
    bigPicture = FindBelow(centre, "nagykep_Icon");
    withoutPayload = FindBelow(centre, "without_pload_Group");
    payloadGroup = FindBelow(centre, "pload_Group");
    payloadIcon = FindBelow(payloadGroup, "icon_L_Icon");
    itemTemplate = FindBelow(root, "circle_large_Group");
    if (itemTemplate) itemTemplate->SetScaleRecursive(1.0001f, 1.0001f);
    BuildWheelItems();
    unitName = ClassCast<cGuiText>(FindBelow(infoRoot, "unit_name_Text"));
    resourceText = ClassCast<cGuiText>(FindBelow(infoRoot, "resource_Text"));
    redBar = FindBelow(infoRoot, "piros_Icon");
    lightBar = FindBelow(infoRoot, "vilagos_Icon");
    darkBar = FindBelow(infoRoot, "sotet_Icon");
    nameFrame = FindBelow(infoRoot, "keret_FrameBox");
    supportIcon = FindBelow(infoRoot, "support_Icon");
    mapGroup = FindBelow(root, "map_Group");
    minimapPicture = FindBelow(mapGroup, "minimap_map_Icon");
    markerTemplate = FindBelow(minimapPicture, "SpawnThing_Icon");
    unitMarker = FindBelow(minimapPicture, "Unit_Icon");
    minimapFrame = FindBelow(mapGroup, "minimap_FrameBox");
    tipFrame = FindBelow(mapGroup, "powerup_tip_FrameBox");
}

void GISupportManager::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
    if (infoRoot) out.push_back(infoRoot);
}

void GISupportManager::BuildWheelItems() {
    FinishSourceWheelScroll();
    FinishUnitWheelScroll();
    FinishUnitWheelGap();
    // The equipment circles are clones inside the source items.
    ClearEquipmentItems();
    for (auto* items : {&sourceItems, &unitItemElements})
        for (cGuiElement*& item : *items)
            DeleteClone(item);
    if (!itemTemplate) return;
    itemTemplate->SetVisible(true);
    const float b = GSupportWheel::kBaseAngle;
    for (int32_t k = 0; k < GSupportWheel::kPositions; ++k) {
        const auto i = static_cast<size_t>(k);
        const float m = static_cast<float>(k + 1) * GSupportWheel::kStepAngle;
        cGuiElement* source = itemTemplate->Clone(itemTemplate->GetParent());
        sourceItems[i] = source;
        sourceIcons[i] = FindBelow(source, "icon_L_Icon");
        sourceHighlights[i] = FindBelow(source, "circle_HL_Icon");
        sourceNumbers[i] = FindBelow(sourceIcons[i], "number_Text");
        SetShown(sourceHighlights[i], false);
        SetShown(FindBelow(source, "circle_small_01_Group"), false);
        SetShown(FindBelow(source, "circle_small_02_Group"), false);
        SetShown(sourceNumbers[i], false);
        source->SetRotate(b - m);
        if (sourceIcons[i]) sourceIcons[i]->SetRotate(m - b);

        cGuiElement* unit = itemTemplate->Clone(itemTemplate->GetParent());
        unitItemElements[i] = unit;
        SetShown(FindBelow(unit, "circle_small_01_Group"), false);
        SetShown(FindBelow(unit, "circle_small_02_Group"), false);
        unitIcons[i] = FindBelow(unit, "icon_L_Icon");
        SetShown(FindBelow(unitIcons[i], "number_Text"), false);
        ShowFrame(unitIcons[i], 3);
        unitHighlights[i] = FindBelow(unit, "circle_HL_Icon");
        SetShown(unitHighlights[i], false);
        unit->SetRotate(b + m);
        if (unitIcons[i]) unitIcons[i]->SetRotate(-b - m);
        for (cGuiElement* item : {source, unit})
            for (const char* name :
                 {"circle_full_0_Section", "circle_full_1_Section", "circle_full_2_Section", "circle_full_3_Section"})
                SetShown(FindBelow(item, name), false);
    }
    itemTemplate->SetVisible(false);
}

void GISupportManager::ReleaseRing() {
    FinishSourceWheelScroll();
    FinishUnitWheelScroll();
    FinishUnitWheelGap();
    ClearEquipmentItems();
    for (Ring* ring : {&sourceItems, &sourceIcons, &sourceHighlights, &sourceNumbers, &unitItemElements, &unitIcons,
                       &unitHighlights})
        ring->fill(nullptr);
}

// --- Sources and lists ---

SEntity* GISupportManager::CurrentBase() const {
    if (bases.empty()) return nullptr;
    const auto i = static_cast<size_t>(std::clamp(sourceIndex, 0, static_cast<int32_t>(bases.size()) - 1));
    return GetObjectById(bases[i]);
}

void GISupportManager::EnableBase(SEntity* base) {
    if (base) std::erase(disabledBases, base->Id());
}

void GISupportManager::DisableBase(SEntity* base) {
    if (base) disabledBases.push_back(base->Id());
}

void GISupportManager::RebuildBaseList() {
    bases.clear();
    for (auto& [id, marker] : baseMarkers)
        DeleteClone(marker);
    baseMarkers.clear();
    if (g_World && g_World->worldObjects) {
        const int32_t party = LocalParty();
        for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kNetEntity)) {
            if (!entity || entity->party != party || entity->deadMeat) continue;
            bool qualifies = false;
            if (auto* shipyard = dynamic_cast<MShipyard*>(entity)) {
                qualifies = !shipyard->stock.empty();
            } else if (IsAirBase(entity)) {
                const MAirBase* air = MAirBase::FromEntity(entity);
                qualifies = air && !air->Stock().empty();
            }
            if (!qualifies) continue;
            const uint16_t id = entity->Id();
            if (std::find(disabledBases.begin(), disabledBases.end(), id) == disabledBases.end()) bases.push_back(id);
            if (!baseMarkers.count(id) && markerTemplate)
                baseMarkers[id] = markerTemplate->Clone(markerTemplate->GetParent());
        }
    }
    SelectCurrentSpawnSource();
    const SEntity* current = CurrentBase();
    for (auto& [id, marker] : baseMarkers) {
        SEntity* base = GetObjectById(id);
        if (!marker || !base) continue;
        ShowFrame(marker, base == current ? 0 : 1);
        marker->SetVisible(true);
        float u = 0.0f, v = 0.0f;
        const cVector3 at = base->GetWorldPosition();
        WorldToMinimap(at.x, at.y, at.z, u, v);
        marker->SetPosXY(u, v);
    }
}

void GISupportManager::SelectCurrentSpawnSource() {
    if (!bases.empty())
        sourceIndex = ((sourceIndex % static_cast<int32_t>(bases.size())) + static_cast<int32_t>(bases.size())) %
                      static_cast<int32_t>(bases.size());
    if (!ownSpawnGroups.empty()) {
        const auto n = static_cast<int32_t>(ownSpawnGroups.size());
        sourceIndex = ((sourceIndex % n) + n) % n;
        for (size_t i = 0; i < ownSpawnGroups.size(); ++i) {
            cGuiElement* marker = ownSpawnGroups[i].marker;
            SetShown(marker, true);
            if (marker && static_cast<int32_t>(i) == sourceIndex) {
                ShowFrame(marker, 0);
                marker->SetPosZ(markerDepth);
            }
        }
    }
}

void GISupportManager::CachePicture(MVehicleClass* vehicleClass) {
    auto* icon = ClassCast<cGuiIcon>(bigPicture);
    if (!vehicleClass || !icon || pictureStates.count(vehicleClass->ClassIndex())) return;
    static constexpr float kWhole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    pictureStates[vehicleClass->ClassIndex()] = icon->AddStateTexture(vehicleClass->icon.Get(), kWhole);
}

void GISupportManager::ShowClassPicture(MVehicleClass* vehicleClass) {
    const auto found = vehicleClass ? pictureStates.find(vehicleClass->ClassIndex()) : pictureStates.end();
    ShowFrame(bigPicture, found == pictureStates.end() ? 0 : found->second);
}

void GISupportManager::CollectSpawnPointClasses() {
    offered.clear();
    currentMemory = {};
    if (ownSpawnGroups.empty()) return;
    const int32_t party = LocalParty();
    const auto n = static_cast<int32_t>(ownSpawnGroups.size());
    for (SpawnPoint* point : ownSpawnGroups[static_cast<size_t>(((sourceIndex % n) + n) % n)].group.points) {
        if (!point) continue;
        SEntity* owner = point->GetCommandBuilding();
        if (point->party != party && !(owner && owner->party == party)) continue;
        if (const auto memory = spawnPointMemories.find(point->Id()); memory != spawnPointMemories.end())
            currentMemory = memory->second;
        SEntity* base = point->parent;
        if (base && (base->IsType(EntityType::kAirfield) || base->IsType(EntityType::kShipyard)) &&
            HasInferiorFailure(base))
            continue;
        for (const SpawnPoint::sStock& stock : MSpawnPointStock::GetAvailableStock(*point, party == Party::kAxis, true))
            offered.push_back({stock, point->Id()});
    }
}

bool GISupportManager::RebuildClassLists() {
    classList.clear();
    stockClassList.clear();
    const auto wasIn = [](const std::vector<MVehicleClass*>& list, MVehicleClass* c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    SEntity* base = CurrentBase();
    if (!ownSpawnGroups.empty()) {
        CollectSpawnPointClasses();
        for (const Offered& entry : offered)
            if (MVehicleClass* c = GetVehicleClass(entry.stock.type, true)) {
                classList.push_back(c);
                CachePicture(c);
            }
    } else if (auto* shipyard = dynamic_cast<MShipyard*>(base)) {
        for (const ShipyardStockEntry& entry : shipyard->stock)
            if (entry.vehicleClass &&
                (entry.count != 0 || (keepShown && wasIn(previousClassList, entry.vehicleClass)))) {
                classList.push_back(entry.vehicleClass);
                CachePicture(entry.vehicleClass);
            }
        if (!shipyard->stock.empty()) previousClassList = classList;
    } else if (MAirBase* air = MAirBase::FromEntity(base)) {
        for (const AirBaseStockEntry& entry : air->Stock())
            if (entry.planeClass &&
                (entry.count != 0 || (keepShown && wasIn(previousStockClassList, entry.planeClass)))) {
                stockClassList.push_back(entry.planeClass);
                CachePicture(entry.planeClass);
            }
        previousStockClassList = stockClassList;
    }
    return !classList.empty() || !stockClassList.empty();
}

void GISupportManager::RebuildUnitList() {
    unitItems.clear();
    presentUnits.clear();
    const int32_t local = LocalSlot();
    uint16_t lastSquadron = 0;
    if (g_World && g_World->worldObjects)
        for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kNetEntity)) {
            if (!entity || entity->deadMeat || entity->IsType(kCarrierType)) continue;
            if (HighLvlAI::GetUnitOwnerPlayer(entity) != local) continue;
            if (entity->IsType(EntityType::kShip)) {
                presentUnits.push_back(entity->Id());
                unitItems.push_back({ClassOf(entity), -1, true, entity->Id()});
            } else if (entity->IsType(EntityType::kPlane)) {
                SEntity* squadron = entity->GetTopUnit();
                const uint16_t id = squadron ? squadron->Id() : 0;
                if (id == lastSquadron) continue;
                lastSquadron = id;
                presentUnits.push_back(id);
                unitItems.insert(unitItems.begin(), {ClassOf(entity), 0, true, id});
            }
        }
    size_t pending = 0;
    if (const MSupportManager* support = MSupportManager::Instance())
        for (const auto& request : support->Queue()) {
            if (!request || request->Player() != local || request->Members().empty()) continue;
            const SpawnMember& member = request->Members().front();
            MVehicleClass* c = member.Class();
            const CPropValue* chosen = member.Properties().Find("Equipment");
            unitItems.push_back({c, IsPlaneClass(c) ? (chosen ? chosen->GetInt() : 0) : -1, false, 0});
            ++pending;
        }
    // A new reinforcement or unit sends the wheel back to its first entry: it turns back one
    // position for each entry that it stood past the first (the duel-like modes show one entry).
    if ((!keepShown && pending > lastPendingCount) || unitItems.size() > lastItemCount) {
        const auto n = static_cast<int32_t>(unitItems.size());
        const int32_t mode = GameMode();
        const bool duelLike = mode >= kGameModeDuel && mode <= kGameModeCompetitive;
        returnCount = duelLike ? 0 : unitIndex < unitSlot ? n + unitIndex - unitSlot : unitIndex - unitSlot + 1;
        unitSlot = unitIndex = 0;
    }
    lastPendingCount = pending;
    lastItemCount = unitItems.size();
}

int32_t GISupportManager::GetSelectedClassStock() {
    SEntity* base = CurrentBase();
    if (MAirBase* air = IsAirBase(base) ? MAirBase::FromEntity(base) : nullptr) {
        for (const AirBaseStockEntry& entry : air->Stock())
            if (entry.planeClass == selectedPlaneClass) return entry.count;
    } else if (auto* shipyard = dynamic_cast<MShipyard*>(base)) {
        for (const ShipyardStockEntry& entry : shipyard->stock)
            if (entry.vehicleClass == selectedClass) return entry.count;
    }
    return -1;
}

MVehicleClass* GISupportManager::GetClassAt() const {
    return itemIndex >= 0 && itemIndex < static_cast<int32_t>(classList.size())
               ? classList[static_cast<size_t>(itemIndex)]
               : nullptr;
}

MVehicleClass* GISupportManager::GetStockClassAt() const {
    return itemIndex >= 0 && itemIndex < static_cast<int32_t>(stockClassList.size())
               ? stockClassList[static_cast<size_t>(itemIndex)]
               : nullptr;
}

int32_t GISupportManager::GetBaseIconFrame(const SEntity* base) {
    if (!base) return -1;
    if (base->IsType(EntityType::kAirfield)) return 0;
    if (base->IsType(kCarrierType)) return 1;
    if (base->IsType(EntityType::kShipyard)) return 2;
    return -1;
}

float GISupportManager::GetFocusHealth() {
    if (SEntity* base = CurrentBase(); base && !base->deadMeat) return base->GetHpFraction();
    if (!ownSpawnGroups.empty()) {
        const auto n = static_cast<int32_t>(ownSpawnGroups.size());
        if (SEntity* group = ownSpawnGroups[static_cast<size_t>(((sourceIndex % n) + n) % n)].group.group)
            return group->GetHpFraction();
    }
    if (SEntity* controlled = GetControlledEntity(); controlled && !controlled->deadMeat)
        return controlled->GetHpFraction();
    return 1.0f;
}

void GISupportManager::SelectFirstLaunchableSlot() {
    for (cGuiElement* highlight : sourceHighlights)
        SetShown(highlight, false);
    SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], false);
    SEntity* base = CurrentBase();
    if (!ownSpawnGroups.empty()) {
        firstVisibleSlot = 0;
    } else if (MAirBase* air = IsAirBase(base) ? MAirBase::FromEntity(base) : nullptr) {
        const int32_t n = air->SlotCount();
        for (int32_t i = 0; i < n; ++i) {
            AirBaseSlot* slot = air->Slot(i);
            if (!slot) continue;
            const bool airborne = slot->IsAirborne();
            if (!airborne && slot->state != kSlotQueued && slot->state != kSlotKilled) continue;
            const GSupportWheel::Position at = GSupportWheel::SlotPosition(i);
            unitSlot = at.slot;
            firstVisibleSlot = at.first;
            selectedUnitId = slot->Squadron() ? slot->Squadron()->Id() : 0;
            break;
        }
    } else if (auto* shipyard = dynamic_cast<MShipyard*>(base)) {
        for (const ShipyardSlot& slot : shipyard->slots)
            if (slot.state != ShipyardSlotState::Empty) selectedUnitId = slot.entity;
    }
    SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], true);
}

// --- Spawn groups ---

void GISupportManager::DeleteMarkers() {
    for (MarkedGroup& entry : allSpawnGroups)
        DeleteClone(entry.marker);
    allSpawnGroups.clear();
    ownSpawnGroups.clear();
}

void GISupportManager::RefreshSpawnGroups() {
    DeleteMarkers();
    markerDepth = -12.0f;
    std::vector<SpawnGroup> all;
    CollectSpawnGroups(all);
    for (SpawnGroup& group : all) {
        cGuiElement* marker = markerTemplate ? markerTemplate->Clone(markerTemplate->GetParent()) : nullptr;
        if (marker) {
            marker->SetPosZ(markerDepth);
            markerDepth -= 1.0f;
        }
        allSpawnGroups.push_back({std::move(group), marker});
    }
    const int32_t party = LocalParty();
    const int32_t slot = LocalSlot();
    for (const MarkedGroup& entry : allSpawnGroups) {
        std::vector<SpawnGroup> kept;
        FilterSpawnGroups(party, {entry.group}, kept, slot);
        if (kept.empty()) continue;
        ownSpawnGroups.push_back(entry);
        if (entry.marker && !entry.group.points.empty() && entry.group.points.front()) {
            const cVector3 at = entry.group.points.front()->GetWorldPosition();
            float u = 0.0f, v = 0.0f;
            WorldToMinimap(at.x, at.y, at.z, u, v);
            entry.marker->SetPosXY(u, v);
        }
    }
}

void GISupportManager::RefreshSourceWheel() {
    SelectCurrentSpawnSource();
    for (size_t k = 0; k < 4; ++k) {
        ShowFrame(sourceIcons[k], 3);
        SetShown(sourceIcons[k], true);
        SetShown(sourceNumbers[k], false);
        SetShown(sourceHighlights[k], false);
    }
    if (!bases.empty()) FillSourceWheelWithBases();
    if (!ownSpawnGroups.empty()) {
        RefreshSpawnGroups();
        const auto count = static_cast<int32_t>(ownSpawnGroups.size());
        if (count != lastGroupCount && !skipRingAnimation) {
            sourceIndex = 0;
            ringChangeRunning = true;
            ringChangeTimer = 1.0f;
        }
        skipRingAnimation = false;
        lastGroupCount = count;
        SelectCurrentSpawnSource();
        const int32_t first = ((sourceIndex - sourceSlot) % count + count) % count;
        for (int32_t k = 0; k < 4; ++k) {
            const auto i = static_cast<size_t>(k);
            const bool filled = count >= 5 || k < count;
            SetShown(sourceIcons[i], filled);
            if (!filled) continue;
            ShowFrame(sourceIcons[i], 0);
            const MarkedGroup& entry = ownSpawnGroups[static_cast<size_t>((first + k) % count)];
            const SEntity* named = entry.group.group;
            if (!named && !entry.group.points.empty() && entry.group.points.front()) {
                const SEntity* base = entry.group.points.front()->parent;
                named = base && !base->IsType(kCarrierType) ? base : entry.group.points.front();
                if (base && base->IsType(kCarrierType)) named = nullptr;
            }
            const cString label = named ? SpawnGroupLabel(named->GetGuiName()) : cString();
            if (auto* text = ClassCast<cGuiText>(sourceNumbers[i]); text && label.Length()) {
                text->SetTextC(label.CStr(), false);
                text->SetVisible(true);
            }
        }
    }
    SelectCurrentSpawnSource();
    if (SEntity* base = CurrentBase()) {
        if (base->IsType(EntityType::kShipyard) || !base->IsType(kCarrierType)) {
            ShowFrame(bigPicture, base->IsType(EntityType::kShipyard) ? 0 : 2);
        } else {
            MVehicleClass* carrierClass = ClassOf(base);
            CachePicture(carrierClass);
            ShowClassPicture(carrierClass);
        }
        for (auto& [id, marker] : baseMarkers) {
            SEntity* at = GetObjectById(id);
            if (!marker || !at) continue;
            ShowFrame(marker, at == base ? 0 : 1);
            marker->SetVisible(true);
            float u = 0.0f, v = 0.0f;
            const cVector3 p = at->GetWorldPosition();
            WorldToMinimap(p.x, p.y, p.z, u, v);
            marker->SetPosXY(u, v);
        }
    }
    if (const SpawnGroup* group = ownSpawnGroups.empty() ? nullptr : CurrentGroup()) {
        // The big picture names the kinds of base the group's stocked points stand on; a failed
        // yard or airfield shows its lost health as a sector over it.
        const int32_t party = LocalParty();
        bool yard = false, yardFailed = false, airfield = false, airfieldFailed = false;
        float yardHp = 1.0f, airfieldHp = 1.0f;
        int32_t carrierState = -1;
        for (SpawnPoint* point : group->points) {
            SEntity* base = point ? point->parent : nullptr;
            if (!base || (party == Party::kAxis ? point->japanStocks : point->alliedStocks).empty()) continue;
            if (base->IsType(EntityType::kShipyard)) {
                yard = true;
                if (HasInferiorFailure(base)) {
                    yardFailed = true;
                    yardHp = base->GetHpFraction();
                }
            } else if (base->IsType(EntityType::kAirfield)) {
                airfield = true;
                if (HasInferiorFailure(base)) {
                    airfieldFailed = true;
                    airfieldHp = base->GetHpFraction();
                }
            } else if (base->IsType(kCarrierType) && base->party == party) {
                MVehicleClass* carrierClass = ClassOf(base);
                CachePicture(carrierClass);
                const auto found = carrierClass ? pictureStates.find(carrierClass->ClassIndex()) : pictureStates.end();
                carrierState = found == pictureStates.end() ? 0 : found->second;
            }
        }
        SetShown(circleFull, false);
        SetShown(circleLeft, false);
        SetShown(circleRight, false);
        const auto sector = [](cGuiElement* element, float fraction, float start) {
            auto* section = ClassCast<cGuiSection>(element);
            if (!section) return;
            section->SetValues(fraction, start, 0.0f, 1.0f);
            section->SetAlpha(0.4f);
            section->SetVisible(true);
        };
        if (airfield && yard) {
            ShowFrame(bigPicture, 3);
            if (yardFailed) sector(circleRight, (1.0f - yardHp) * 0.5f, 0.7853f);
            if (airfieldFailed) sector(circleLeft, (1.0f - airfieldHp) * 0.5f, 3.9268f);
        } else if (yard) {
            ShowFrame(bigPicture, 0);
            if (yardFailed) sector(circleFull, 1.0f - yardHp, 0.0f);
        } else if (carrierState >= 0) {
            ShowFrame(bigPicture, carrierState == 0 ? 1 : carrierState);
        } else if (airfield) {
            ShowFrame(bigPicture, 2);
            if (airfieldFailed) sector(circleFull, 1.0f - airfieldHp, 0.0f);
        }
        for (const MarkedGroup& entry : allSpawnGroups)
            SetShown(entry.marker, false);
        for (size_t i = 0; i < ownSpawnGroups.size(); ++i) {
            cGuiElement* marker = ownSpawnGroups[i].marker;
            if (!marker) continue;
            ShowFrame(marker, static_cast<int32_t>(i) == sourceIndex ? 0 : 1);
            marker->SetVisible(true);
            if (static_cast<int32_t>(i) == sourceIndex) marker->SetPosZ(markerDepth);
        }
    }
    SetShown(sourceHighlights[static_cast<size_t>(std::clamp(sourceSlot, 0, 3))], true);
}

void GISupportManager::AnimateRingChange(float dt) {
    ringChangeTimer = std::max(0.0f, ringChangeTimer - dt);
    if (ringChangeTimer <= 0.5f) {
        RefreshSourceWheel();
        sourceSlot = 0;
    }
    for (cGuiElement* item : sourceItems)
        SetItemAlpha(item, GSupportWheel::RingChangeAlpha(ringChangeTimer));
    if (ringChangeTimer <= 0.0f) {
        skipRingAnimation = true;
        ringChangeRunning = false;
    }
}

// --- Choices and the target ---

void GISupportManager::RecallEquipmentForClass(MVehicleClass* c) {
    const auto found = c ? currentMemory.equipment.find(c) : currentMemory.equipment.end();
    if (found != currentMemory.equipment.end())
        equipment = found->second;
    else
        equipment = c ? c->defaultEquipment : 0;
}

MVehicleClass* GISupportManager::ChooseRememberedClass(const std::vector<MVehicleClass*>& list,
                                                      const ClassMemory& memory, int32_t& index, int32_t& slot) {
    if (!memory.equipment.empty()) {
        const auto at = std::find(list.begin(), list.end(), memory.lastClass);
        if (at != list.end()) {
            index = static_cast<int32_t>(at - list.begin());
            slot = std::min(index, 3);
            return *at;
        }
    }
    return list.empty() ? nullptr : list.front();
}

void GISupportManager::SelectRememberedClass() {
    if (level == kUnitLevel) return;
    selectedClass = ChooseRememberedClass(classList, currentMemory, itemIndex, itemSlot);
    RecallEquipmentForClass(selectedClass);
}

void GISupportManager::RecallBasePosition() {
    SEntity* base = CurrentBase();
    const auto found = base ? rememberedPositions.find(base->Id()) : rememberedPositions.end();
    if (found == rememberedPositions.end()) {
        selectedPlaneClass = stockClassList.empty() ? nullptr : stockClassList.front();
        return;
    }
    // The list may have shrunk since the position was stored.
    const GSupportWheel::Position at =
        GSupportWheel::RecallPosition(found->second, static_cast<int32_t>(stockClassList.size()));
    stockFirst = at.first;
    stockPosition = at.slot;
    selectedPlaneClass = stockClassList.empty() ? nullptr : stockClassList[static_cast<size_t>(at.index)];
}

void GISupportManager::RecallBaseEquipment() {
    SEntity* base = CurrentBase();
    if (base) {
        const auto memory = equipmentByBase.find(base->Id());
        if (memory != equipmentByBase.end())
            if (const auto found = memory->second.find(selectedPlaneClass); found != memory->second.end()) {
                equipment = found->second;
                return;
            }
    }
    equipment = selectedPlaneClass ? selectedPlaneClass->defaultEquipment : 0;
}

void GISupportManager::SetTarget(SEntity* entity) {
    SEntity* unit = entity && entity->IsType(EntityType::kNetEntity) ? entity->GetTopUnit() : nullptr;
    targetId = unit ? unit->Id() : 0;
}

SEntity* GISupportManager::Target() const {
    return targetId ? GetObjectById(targetId) : nullptr;
}

GISupportManager::FirstOrder GISupportManager::FirstOrderFor(int32_t targetParty, int32_t targetType, int32_t unitParty,
                                                             bool unitIsFighter) {
    if (targetParty == unitParty) return targetType == EntityType::kShip ? FirstOrder::kMoveTo : FirstOrder::kNone;
    if (targetType == EntityType::kSubmarine) return FirstOrder::kNone;
    if (targetType == EntityType::kPlane) return unitIsFighter ? FirstOrder::kAttackMove : FirstOrder::kNone;
    return FirstOrder::kAttackMove;
}

void GISupportManager::Close() {
    if (!shouldBeVisible) return;
    if (g_InGameView && g_InGameView->supportManager.get() == this) {
        g_InGameView->ToggleSupportManager(nullptr);
    } else {
        Hide();
    }
}

void GISupportManager::RequestClose() {
    if (!shouldBeVisible) return;
    if (noUnit) closedWithoutUnit = true;
    Hide();
}

void GISupportManager::OnUnitsSpawned(const std::vector<SEntity*>& units) {
    SEntity* target = Target();
    if (target) {
        const int32_t type = target->IsType(EntityType::kSubmarine) ? EntityType::kSubmarine
                             : target->IsType(EntityType::kPlane) || target->IsType(EntityType::kPlaneSquadron)
                                 ? EntityType::kPlane
                             : target->IsType(EntityType::kShip) ? EntityType::kShip
                                                                 : EntityType::kNetEntity;
        for (SEntity* unit : units) {
            if (!unit) continue;
            const MVehicleClass* c = ReinforcementClassOf(unit);
            const FirstOrder order = FirstOrderFor(target->party, type, unit->party, c && c->IsKindOf(kFighterType));
            if (order == FirstOrder::kNone) continue;
            OrderTarget at;
            at.SetEntity(target);
            MNetEntity::PostCommand(
                unit, order == FirstOrder::kMoveTo ? &g_orderKinds.moveto : &g_orderKinds.attackmove, at, 1);
        }
    }
    targetId = 0;
}

// --- Wheels and the minimap ---

void GISupportManager::FillSourceWheelWithBases() {
    const std::array<int32_t, 4> at =
        GSupportWheel::FillSources(static_cast<int32_t>(bases.size()), sourceIndex, sourceSlot);
    for (size_t k = 0; k < 4; ++k) {
        SetShown(sourceIcons[k], false);
        if (at[k] < 0) continue;
        SetShown(sourceIcons[k], true);
        ShowFrame(sourceIcons[k], GetBaseIconFrame(GetObjectById(bases[static_cast<size_t>(at[k])])));
        SetShown(sourceNumbers[k], true);
    }
}

void GISupportManager::FillSourceWheelWithClasses() {
    for (size_t k = 0; k < 4; ++k) {
        SetShown(sourceIcons[k], false);
        SetShown(sourceNumbers[k], false);
        SetShown(sourceHighlights[k], false);
    }
    SetShown(sourceHighlights[static_cast<size_t>(std::clamp(itemSlot, 0, 3))], true);
    const std::vector<MVehicleClass*>& list = stockClassList.empty() ? classList : stockClassList;
    const std::array<int32_t, 4> at =
        GSupportWheel::FillSources(static_cast<int32_t>(list.size()), itemIndex, itemSlot);
    for (size_t k = 0; k < 4; ++k) {
        if (at[k] < 0) continue;
        SetShown(sourceIcons[k], true);
        ShowFrame(sourceIcons[k], GetClassIconFrame(list[static_cast<size_t>(at[k])]));
    }
}

void GISupportManager::RefreshUnitWheel() {
    SetShown(unitMarker, level == kUnitLevel);
    // While a gap closes the items keep what they show; the frame that opened it fills them once,
    // and the entering item stays transparent.
    const bool gapOpened = gapClosing && gapCloseFirst;
    if (gapClosing) {
        if (!gapCloseFirst) return;
        gapCloseFirst = false;
    }
    const int32_t mode = GameMode();
    const bool duelLike = mode >= kGameModeDuel && mode <= kGameModeCompetitive;
    const auto placeMarker = [this](SEntity* unit) {
        if (!unit || !unitMarker) {
            SetShown(unitMarker, false);
            return;
        }
        const cVector3 p = unit->GetWorldPosition();
        float u = 0.0f, v = 0.0f;
        WorldToMinimap(p.x, p.y, p.z, u, v);
        unitMarker->SetPosXY(u, v);
        unitMarker->SetVisible(level == kUnitLevel);
    };
    SEntity* base = CurrentBase();
    if (!ownSpawnGroups.empty() || !base) {
        visibleUnitIds.fill(0);
        landingFlags.fill(false);
        unitCount = static_cast<int32_t>(unitItems.size());
        if (unitItems.empty()) {
            // The duel-like modes use the first position alone.
            for (size_t k = 0; k < (duelLike ? 1u : 4u); ++k)
                SetShown(unitIcons[k], false);
            return;
        }
        unitIndex = std::clamp(unitIndex, 0, unitCount - 1);
        const std::array<int32_t, 4> at =
            duelLike ? std::array<int32_t, 4>{0, -1, -1, -1} : GSupportWheel::FillUnits(unitCount, unitIndex, unitSlot);
        for (size_t k = 0; k < 4; ++k) {
            SetShown(unitIcons[k], at[k] >= 0);
            if (at[k] < 0) continue;
            const UnitItem& item = unitItems[static_cast<size_t>(at[k])];
            SEntity* unit = item.isUnit ? GetObjectById(item.entityId) : nullptr;
            landingFlags[k] = IsLandingSquadron(unit);
            ShowFrame(unitIcons[k], GetUnitItemIconFrame(item.vehicleClass, item.isUnit, landingFlags[k], blinkPhase));
            if (!duelLike) visibleUnitIds[k] = item.isUnit ? item.entityId : -1;
            const float alpha = landingFlags[k] ? scrollBlink : duelLike || visibleUnitIds[k] < 1 ? 0.6f : 1.0f;
            if (unitIcons[k]) unitIcons[k]->SetAlpha(alpha);
            if (static_cast<int32_t>(k) == unitSlot) placeMarker(unit);
        }
        if (gapOpened) ApplyUnitWheelGap();
        return;
    }
    unitCount = 0;
    if (auto* shipyard = dynamic_cast<MShipyard*>(base)) {
        for (size_t k = 0; k < 4; ++k) {
            SetShown(unitIcons[k], k < shipyard->slots.size());
            if (k >= shipyard->slots.size()) continue;
            const ShipyardSlot& slot = shipyard->slots[k];
            if (level == kUnitLevel && static_cast<int32_t>(k) == unitSlot) placeMarker(GetObjectById(slot.entity));
            if (slot.state == ShipyardSlotState::Empty) {
                SetShown(unitIcons[k], false);
                continue;
            }
            ShowFrame(unitIcons[k], GetBuildSlotIconFrame(static_cast<int32_t>(slot.state), slot.vehicleClass));
            const bool waiting = slot.state == ShipyardSlotState::Chosen || slot.state == ShipyardSlotState::Ordered;
            if (unitIcons[k]) unitIcons[k]->SetAlpha(waiting ? 0.5f : 1.0f);
            ++unitCount;
        }
    } else if (MAirBase* air = MAirBase::FromEntity(base)) {
        const int32_t n = std::min(air->SlotCount(), 4);
        for (int32_t i = 0; i < 4; ++i) {
            const auto k = static_cast<size_t>(i);
            AirBaseSlot* slot = i < n ? air->Slot(i) : nullptr;
            if (!slot || slot->state == kSlotInHangar) {
                SetShown(unitIcons[k], false);
                continue;
            }
            const bool airborne = slot->IsAirborne();
            if (level == kUnitLevel && i == unitSlot &&
                (airborne || slot->state == kSlotQueued || slot->state == kSlotKilled))
                placeMarker(slot->Squadron());
            SetShown(unitIcons[k], true);
            const bool landing = airborne && IsLandingSquadron(slot->Squadron());
            ShowFrame(unitIcons[k], GetSlotIconFrame(slot->state, landing, slot->planeClass, blinkPhase, unitCount));
            const float alpha = slot->state == kSlotQueued              ? 0.35f
                                : slot->state == kSlotKilled || landing ? scrollBlink
                                                                        : 1.0f;
            if (unitIcons[k]) unitIcons[k]->SetAlpha(alpha);
        }
    }
}

void GISupportManager::BeginSourceWheelScroll(bool direction) {
    if (sourceScrolling || !itemTemplate) return;
    sourceScrolling = true;
    scrollDirection = direction;
    SetShown(Find("up_2_Icon"), true);
    SetShown(Find("up_3_Icon"), true);
    // The equipment circles hang in the highlighted item: they come back once the wheel rests.
    ClearEquipmentItems();
    const size_t leaving = direction ? 3 : 0;
    leavingSource = sourceItems[leaving];
    leavingSourceIcon = sourceIcons[leaving];
    SetShown(sourceHighlights[leaving], false);
    if (direction) {
        for (size_t k = 3; k > 0; --k) {
            sourceItems[k] = sourceItems[k - 1];
            sourceIcons[k] = sourceIcons[k - 1];
            sourceHighlights[k] = sourceHighlights[k - 1];
            sourceNumbers[k] = sourceNumbers[k - 1];
        }
    } else {
        for (size_t k = 0; k < 3; ++k) {
            sourceItems[k] = sourceItems[k + 1];
            sourceIcons[k] = sourceIcons[k + 1];
            sourceHighlights[k] = sourceHighlights[k + 1];
            sourceNumbers[k] = sourceNumbers[k + 1];
        }
    }
    const size_t entering = direction ? 0 : 3;
    itemTemplate->SetVisible(true);
    cGuiElement* item = itemTemplate->Clone(itemTemplate->GetParent());
    itemTemplate->SetVisible(false);
    sourceItems[entering] = item;
    sourceIcons[entering] = FindBelow(item, "icon_L_Icon");
    ShowFrame(sourceIcons[entering], 3);
    sourceHighlights[entering] = FindBelow(item, "circle_HL_Icon");
    SetShown(sourceHighlights[entering], false);
    sourceNumbers[entering] = FindBelow(sourceIcons[entering], "number_Text");
    SetShown(sourceNumbers[entering], false);
    SetShown(FindBelow(item, "circle_small_01_Group"), false);
    SetShown(FindBelow(item, "circle_small_02_Group"), false);
    for (const char* name :
         {"circle_full_0_Section", "circle_full_1_Section", "circle_full_2_Section", "circle_full_3_Section"})
        SetShown(FindBelow(item, name), false);
    // Where the scroll's first step puts it: one position beyond either end.
    const float angle = GSupportWheel::SourceScroll(1.0f, direction).positions[entering];
    item->SetRotate(angle);
    if (sourceIcons[entering]) sourceIcons[entering]->SetRotate(-angle);
    SetItemAlpha(item, 0.0f);
    sourceScrollProgress = 1.0f;
}

void GISupportManager::StepSourceWheelScroll(float dt) {
    if (!sourceScrolling) return;
    sourceScrollProgress = std::max(0.0f, sourceScrollProgress - 4.0f * dt);
    const float p = sourceScrollProgress;
    const GSupportWheel::ScrollAngles angles = GSupportWheel::SourceScroll(p, scrollDirection);
    if (leavingSource) leavingSource->SetRotate(angles.leaving);
    if (leavingSourceIcon) leavingSourceIcon->SetRotate(-angles.leaving);
    SetItemAlpha(leavingSource, p);
    for (size_t k = 0; k < 4; ++k) {
        if (sourceItems[k]) sourceItems[k]->SetRotate(angles.positions[k]);
        if (sourceIcons[k]) sourceIcons[k]->SetRotate(-angles.positions[k]);
    }
    SetItemAlpha(sourceItems[scrollDirection ? 0 : 3], 1.0f - p);
    if (p > 0.0f) return;
    FinishSourceWheelScroll();
    if (level != kItemLevel) return;
    SEntity* base = CurrentBase();
    MVehicleClass* shown = ownSpawnGroups.empty() && IsAirBase(base) ? selectedPlaneClass : selectedClass;
    BuildEquipmentItems(shown);
    if (!equipmentCircles.empty()) HighlightEquipment(shown);
}

void GISupportManager::FinishSourceWheelScroll() {
    if (!sourceScrolling) return;
    DeleteClone(leavingSource);
    leavingSourceIcon = nullptr;
    sourceScrolling = false;
    sourceScrollProgress = 0.0f;
    // The wheel rests: every position at its own angle and fully shown.
    for (int32_t k = 0; k < 4; ++k) {
        const auto i = static_cast<size_t>(k);
        if (sourceItems[i]) sourceItems[i]->SetRotate(GSupportWheel::SourceAngle(k));
        if (sourceIcons[i]) sourceIcons[i]->SetRotate(-GSupportWheel::SourceAngle(k));
        SetItemAlpha(sourceItems[i], 1.0f);
    }
    SetShown(Find("up_2_Icon"), true);
    SetShown(Find("up_3_Icon"), true);
}

void GISupportManager::BeginUnitWheelScroll(bool direction) {
    if (unitScrolling || gapClosing || !itemTemplate) return;
    unitScrolling = true;
    unitScrollDirection = direction;
    SetShown(Find("up_1_Icon"), false);
    SetShown(Find("up_4_Icon"), false);
    const size_t leaving = direction ? 0 : 3;
    leavingUnit = unitItemElements[leaving];
    leavingUnitIcon = unitIcons[leaving];
    SetShown(unitHighlights[direction ? 3 : 0], false);
    if (direction) {
        for (size_t k = 0; k < 3; ++k) {
            unitItemElements[k] = unitItemElements[k + 1];
            unitIcons[k] = unitIcons[k + 1];
            unitHighlights[k] = unitHighlights[k + 1];
        }
    } else {
        for (size_t k = 3; k > 0; --k) {
            unitItemElements[k] = unitItemElements[k - 1];
            unitIcons[k] = unitIcons[k - 1];
            unitHighlights[k] = unitHighlights[k - 1];
        }
    }
    const size_t entering = direction ? 3 : 0;
    EnterUnitItem(entering, GSupportWheel::UnitScroll(1.0f, direction).positions[entering]);
    unitScrollProgress = 1.0f;
}

void GISupportManager::EnterUnitItem(size_t position, float angle) {
    itemTemplate->SetVisible(true);
    cGuiElement* item = itemTemplate->Clone(itemTemplate->GetParent());
    itemTemplate->SetVisible(false);
    unitItemElements[position] = item;
    unitIcons[position] = FindBelow(item, "icon_L_Icon");
    ShowFrame(unitIcons[position], 3);
    SetShown(FindBelow(unitIcons[position], "number_Text"), false);
    SetShown(FindBelow(item, "circle_small_01_Group"), false);
    SetShown(FindBelow(item, "circle_small_02_Group"), false);
    for (const char* name :
         {"circle_full_0_Section", "circle_full_1_Section", "circle_full_2_Section", "circle_full_3_Section"})
        SetShown(FindBelow(item, name), false);
    unitHighlights[position] = FindBelow(item, "circle_HL_Icon");
    SetShown(unitHighlights[position], false);
    item->SetRotate(angle);
    if (unitIcons[position]) unitIcons[position]->SetRotate(-angle);
    SetItemAlpha(item, 0.0f);
}

void GISupportManager::CheckUnitWheelRemovals() {
    if (ownSpawnGroups.empty() && CurrentBase()) return;
    std::array<int32_t, 4> kept{};
    size_t keptCount = 0;
    int32_t removed = -1;
    for (size_t k = 0; k < 4; ++k) {
        const int32_t id = visibleUnitIds[k];
        const bool gone =
            removed < 0 && id > 0 &&
            std::find(presentUnits.begin(), presentUnits.end(), static_cast<uint16_t>(id)) == presentUnits.end();
        if (!gone) {
            kept[keptCount++] = id;
            continue;
        }
        // While a gap closes a further gone unit opens none: its id is dropped.
        if (gapClosing) continue;
        removed = static_cast<int32_t>(k);
    }
    visibleUnitIds = kept;
    if (removed < 0 || !itemTemplate) return;

    // A turn still running ends first: the gap moves the same items.
    FinishUnitWheelScroll();
    const auto r = static_cast<size_t>(removed);
    DeleteClone(unitItemElements[r]);
    for (size_t k = r; k < 3; ++k) {
        unitItemElements[k] = unitItemElements[k + 1];
        unitIcons[k] = unitIcons[k + 1];
        unitHighlights[k] = unitHighlights[k + 1];
    }
    removedPosition = removed;
    gapClosing = gapCloseFirst = true;
    gapProgress = 1.0f;
    if (level == kUnitLevel) {
        const auto last = static_cast<int32_t>(unitItems.size()) - 1;
        if (last < 0) {
            level = kSpawnPointLevel;
            unitIndex = unitSlot = 0;
        } else {
            // The highlight stays on its unit; when that unit went it takes the one before, or at
            // position 0 the one after, which the closing-up moved there. unitIndex names the
            // rebuilt list, from which the gone unit has already left.
            int32_t slot = unitSlot;
            int32_t index = unitIndex;
            const bool onRemoved = removed == unitSlot;
            if (removed < unitSlot || (onRemoved && removed > 0)) {
                --slot;
                index = index > 0 ? index - 1 : last;
            } else if (onRemoved && index > last) {
                index = 0;
            }
            // A wheel that wraps round its list's end shows earlier entries after later ones:
            // the unit at the new position is found by its id.
            const int32_t shown = visibleUnitIds[static_cast<size_t>(slot)];
            for (size_t i = 0; shown > 0 && i < unitItems.size(); ++i)
                if (unitItems[i].isUnit && unitItems[i].entityId == shown) index = static_cast<int32_t>(i);
            unitSlot = slot;
            unitIndex = std::clamp(index, 0, last);
            if (onRemoved) {
                cGuiElement* highlight = unitHighlights[static_cast<size_t>(unitSlot)];
                SetShown(highlight, true);
                if (highlight) highlight->SetAlpha(0.0f);
            }
        }
    }
    EnterUnitItem(3, GSupportWheel::UnitGapAngle(3, 1.0f));
    SetShown(Find("up_4_Icon"), false);
}

void GISupportManager::ApplyUnitWheelGap() {
    const float g = gapProgress;
    for (int32_t k = std::clamp(removedPosition, 0, 3); k < 4; ++k) {
        const float angle = GSupportWheel::UnitGapAngle(k, g);
        const auto i = static_cast<size_t>(k);
        if (unitItemElements[i]) unitItemElements[i]->SetRotate(angle);
        if (unitIcons[i]) unitIcons[i]->SetRotate(-angle);
    }
    SetItemAlpha(unitItemElements[3], 1.0f - g);
    cGuiElement* highlight = unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))];
    if (highlight && highlight->GetColor().w != 1.0f) highlight->SetAlpha(1.0f - g);
    if (g > 0.0f) return;
    unitScrolling = gapClosing = gapCloseFirst = false;
    SetShown(Find("up_4_Icon"), true);
    if (highlight) highlight->SetAlpha(1.0f);
}

void GISupportManager::FinishUnitWheelGap() {
    if (!gapClosing) return;
    gapProgress = 0.0f;
    ApplyUnitWheelGap();
}

void GISupportManager::StepUnitWheelGap(float dt) {
    if (gapProgress == 0.0f) return;
    gapProgress = std::max(0.0f, gapProgress - dt);
    ApplyUnitWheelGap();
}

void GISupportManager::StepUnitWheelScroll(float dt) {
    if (!unitScrolling) return;
    unitScrollProgress = std::max(0.0f, unitScrollProgress - 4.0f * dt);
    const float p = unitScrollProgress;
    const GSupportWheel::ScrollAngles angles = GSupportWheel::UnitScroll(p, unitScrollDirection);
    if (leavingUnit) leavingUnit->SetRotate(angles.leaving);
    if (leavingUnitIcon) leavingUnitIcon->SetRotate(-angles.leaving);
    SetItemAlpha(leavingUnit, p);
    for (size_t k = 0; k < 4; ++k) {
        if (unitItemElements[k]) unitItemElements[k]->SetRotate(angles.positions[k]);
        if (unitIcons[k]) unitIcons[k]->SetRotate(-angles.positions[k]);
    }
    const size_t entering = unitScrollDirection ? 3 : 0;
    SetItemAlpha(unitItemElements[entering], 1.0f - p);
    // A reinforcement still to come shows dimmed.
    const bool pending = unitIndex >= 0 && unitIndex < static_cast<int32_t>(unitItems.size()) &&
                         !unitItems[static_cast<size_t>(unitIndex)].isUnit;
    if (pending && 1.0f - p > 0.6f && unitIcons[entering]) unitIcons[entering]->SetAlpha(0.6f);
    if (p <= 0.0f) FinishUnitWheelScroll();
}

void GISupportManager::FinishUnitWheelScroll() {
    if (!unitScrolling) return;
    DeleteClone(leavingUnit);
    leavingUnitIcon = nullptr;
    unitScrolling = false;
    unitScrollProgress = 0.0f;
    for (int32_t k = 0; k < 4; ++k) {
        const auto i = static_cast<size_t>(k);
        if (unitItemElements[i]) unitItemElements[i]->SetRotate(GSupportWheel::UnitAngle(k));
        if (unitIcons[i]) unitIcons[i]->SetRotate(-GSupportWheel::UnitAngle(k));
    }
    SetItemAlpha(unitItemElements[unitScrollDirection ? 3 : 0], 1.0f);
    SetShown(Find("up_1_Icon"), true);
    SetShown(Find("up_4_Icon"), true);
}

void GISupportManager::SetItemAlpha(cGuiElement* item, float alpha) {
    if (!item) return;
    for (const char* name : {"icon_L_Icon", "circle_HL_Icon", "circle_L_Icon"})
        if (cGuiElement* part = FindBelow(item, name)) part->SetAlpha(alpha);
}

void GISupportManager::ClearEquipmentItems() {
    for (cGuiElement*& circle : equipmentCircles)
        DeleteClone(circle);
    equipmentCircles.clear();
    equipmentAlphas.clear();
}

namespace {

void SetCircleAlpha(cGuiElement* circle, float alpha) {
    for (const char* name : {"circle_HL_Icon", "circle_s_Icon", "icon_s_Icon"})
        if (cGuiElement* part = FindBelow(circle, name)) part->SetAlpha(alpha);
}

} // namespace

void GISupportManager::FadeInEquipmentItems(float dt) {
    if (!equipmentFadeIn) return;
    size_t i = 0;
    for (; i < equipmentCircles.size(); ++i) {
        if (i > 0 && equipmentAlphas[i - 1] < 0.5f) break;
        float& alpha = equipmentAlphas[i];
        if (alpha != 1.0f) {
            alpha = std::min(1.0f, alpha + 4.0f * dt);
            SetCircleAlpha(equipmentCircles[i], alpha);
        }
    }
    if (i == equipmentCircles.size() && (equipmentAlphas.empty() || equipmentAlphas.back() == 1.0f))
        equipmentFadeIn = false;
}

void GISupportManager::BuildEquipmentItems(MVehicleClass* c) {
    ClearEquipmentItems();
    // A turning wheel carries no circles: the scroll's end builds them on the resting item.
    if (sourceScrolling) return;
    if (!IsPlaneClass(c) || c->GetEquipmentCount() < 1) return;
    cGuiElement* host = sourceItems[static_cast<size_t>(std::clamp(itemSlot, 0, 3))];
    cGuiElement* first = FindBelow(host, "circle_small_01_Group");
    cGuiElement* further = FindBelow(host, "circle_small_02_Group");
    if (!first || !further) return;
    static constexpr float kOffsets[4][2] = {{0.0275f, 0.05f}, {0.045f, 0.019f}, {0.045f, -0.019f}, {0.0275f, -0.05f}};
    const float* offset = kOffsets[std::clamp(itemSlot, 0, 3)];
    const cVector3 anchor = first->GetAbsolutePosition();
    const bool bomber = IsBomber(c);
    const auto add = [&](cGuiElement* templ, int32_t number, bool lit) {
        cGuiElement* circle = templ->Clone(templ->GetParent());
        equipmentCircles.push_back(circle);
        if (number > 0)
            circle->SetAbsolutePosition({anchor.x + static_cast<float>(number) * offset[0],
                                         anchor.y + static_cast<float>(number) * offset[1], anchor.z});
        SetShown(FindBelow(circle, "circle_HL_Icon"), lit);
        circle->SetVisible(true);
        SetCircleAlpha(circle, 0.0f);
        equipmentAlphas.push_back(0.0f);
    };
    equipmentFadeIn = true;
    if (!bomber) add(first, 0, equipment == 0);
    for (int32_t e = 1; e <= c->GetEquipmentCount(); ++e) {
        if (bomber && e == 1)
            add(first, 0, equipment == 1);
        else
            add(further, bomber ? e - 2 : e - 1, equipment == e);
    }
}

void GISupportManager::HighlightEquipment(MVehicleClass* c) {
    if (sourceScrolling) return;
    if (equipmentCircles.empty()) {
        PlaySound(kUnavailable);
        return;
    }
    const bool bomber = IsBomber(c);
    for (size_t i = 0; i < equipmentCircles.size(); ++i) {
        const auto n = static_cast<int32_t>(i);
        if (bomber && c && n >= c->GetEquipmentCount()) break;
        SetShown(FindBelow(equipmentCircles[i], "circle_HL_Icon"), equipment == (bomber ? n + 1 : n));
    }
}

void GISupportManager::WorldToMinimap(float x, float, float z, float& u, float& v) const {
    const float w = minimapPicture ? minimapPicture->GetWidth() : 0.0f;
    const float h = minimapPicture ? minimapPicture->GetHeight() : 0.0f;
    GSupportMinimap::WorldToMinimap(mapCorners, w, h, x, z, u, v);
}

void GISupportManager::PlaceMinimapFrame() {
    SetShown(minimapPicture, true);
    if (!minimapPicture || !minimapFrame) return;
    const float w = minimapPicture->GetWidth(), h = minimapPicture->GetHeight();
    const cVector3 at = minimapPicture->GetPosition();
    const float left = at.x - minimapPicture->GetPivotX() * w;
    const float top = at.y - minimapPicture->GetPivotY() * h;
    // The frame's own border is a fixed share of its size in this layout.
    constexpr float kBorder = 0.01f;
    // Behind the picture: a nearer element has a smaller depth here, and the frame box fills its
    // middle, so one laid in front hid the sea and the island under its dark fill.
    minimapFrame->SetPosition(left - 0.6f * kBorder, top - 0.6f * kBorder, at.z + 1.0f);
    minimapFrame->SetSize(w + 1.2f * kBorder, h + 1.2f * kBorder);
}

// --- Levels ---

cString GISupportManager::SourceName() const {
    if (SEntity* base = CurrentBase()) return cString(base->GetGuiName());
    if (ownSpawnGroups.empty()) return cString("-");
    const auto n = static_cast<int32_t>(ownSpawnGroups.size());
    const SpawnGroup& group = ownSpawnGroups[static_cast<size_t>(((sourceIndex % n) + n) % n)].group;
    if (group.group) return cString(group.group->GetGuiName());
    SpawnPoint* point = group.points.empty() ? nullptr : group.points.front();
    if (point && point->parent && point->parent->IsType(kCarrierType)) return cString(point->parent->GetGuiName());
    if (point && point->GetGuiName()[0]) return cString(point->GetGuiName());
    return cString("globals.unitclass_spawnpoint");
}

void GISupportManager::SetName(const char* text, bool translate) {
    if (!unitName) return;
    unitName->SetTextC(text, translate);
    LayoutInfoPanel();
}

void GISupportManager::SetSourceName() {
    SetName(SourceName().CStr(), true);
}

void GISupportManager::ShowFreePointsBar() {
    if (darkBar) {
        darkBar->SetSize(GSupportInfoBars::FreeWidth(FreePoints(), Capacity(), barWidth), darkBar->GetHeight());
        darkBar->SetVisible(true);
    }
    SetShown(redBar, false);
    SetShown(lightBar, false);
}

void GISupportManager::SetResourceText(const cString& text) {
    if (resourceText) resourceText->SetText(text, true);
}

int32_t GISupportManager::FreeSlots() {
    SEntity* base = CurrentBase();
    if (auto* shipyard = dynamic_cast<MShipyard*>(base)) return shipyard->CountEmptySlots();
    MAirBase* air = IsAirBase(base) ? MAirBase::FromEntity(base) : nullptr;
    if (!air) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < air->SlotCount(); ++i)
        if (AirBaseSlot* slot = air->Slot(i); slot && (slot->state == kSlotInHangar || slot->state == kSlotKilled)) ++n;
    return n;
}

void GISupportManager::ShowPayloadGroup(bool payload) {
    SetShown(withoutPayload, !payload);
    SetShown(payloadGroup, payload);
}

void GISupportManager::EnterItemLevel() {
    SetShown(resourceText, true);
    equipment = 0;
    SEntity* base = CurrentBase();
    if (ownSpawnGroups.empty() && IsAirBase(base)) {
        SetShown(sourceHighlights[3], false);
        if (!RebuildClassLists()) return;
        for (cGuiElement* icon : sourceIcons)
            ShowFrame(icon, 3);
        level = kItemLevel;
        RecallBasePosition();
        itemIndex = stockFirst + stockPosition;
        itemSlot = stockPosition;
        FillSourceWheelWithClasses();
        selectedPlaneClass = GetStockClassAt();
        if (IsBomber(selectedPlaneClass)) equipment = 1;
        if (IsKamikaze(selectedPlaneClass)) {
            ShowFrame(payloadIcon, 1);
            ShowPayloadGroup(true);
        } else if (!IsPlaneClass(selectedPlaneClass)) {
            ShowPayloadGroup(false);
        } else {
            RecallBaseEquipment();
            BuildEquipmentItems(selectedPlaneClass);
            HighlightEquipment(selectedPlaneClass);
            ShowFrame(payloadIcon, 0);
            ShowPayloadGroup(true);
        }
        return;
    }
    if (ownSpawnGroups.empty() && !base) return;
    if (!RebuildClassLists() || classList.empty()) return;
    for (cGuiElement* icon : sourceIcons)
        ShowFrame(icon, 3);
    SelectRememberedClass();
    level = kItemLevel;
    BuildEquipmentItems(selectedClass);
    FillSourceWheelWithClasses();
    UpdateInfoPanel();
    if (IsBomber(selectedClass)) equipment = 1;
    if (IsPlaneClass(selectedClass)) {
        HighlightEquipment(selectedClass);
        ShowFrame(payloadIcon, IsKamikaze(selectedClass) ? 1 : 0);
        ShowPayloadGroup(true);
    } else {
        ShowPayloadGroup(false);
    }
}

void GISupportManager::EnterSpawnPointLevel() {
    RefreshSourceWheel();
    SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], false);
    SetSourceName();
    level = kSpawnPointLevel;
    ShowPayloadGroup(false);
    if (GameMode() == kGameModeSingle && !bases.empty())
        SetResourceText(GSupportInfoBars::SlotsText(FreeSlots()));
    else
        SetResourceText(GSupportInfoBars::PointsText(FreePoints()));
}

void GISupportManager::OnShow() {
    if (GICounters* counters = g_InGameView ? g_InGameView->counters.get() : nullptr) counters->Layout();
    closedWithoutUnit = false;
    SetShown(tipFrame, false);
    SetShown(minimapFrame, true);
    keepShown = false;
    const int32_t mode = GameMode();
    purchaseLockTimer = mode >= kGameModeDuel && mode <= kGameModeCompetitive ? 2.0f : 0.0f;
    noUnit = GetControlledEntity() == nullptr;
    noPurchaseYet = true;
    skipRingAnimation = true;
    PlaceMinimapFrame();
    BuildWheelItems();
    if (MHintSystem* hints = GetHintSystem(); hints && !hints->IsHintStored("SM1STUSE"))
        hints->ShowHint("SM1STUSE", false);
    if (SEntity* controlled = GetControlledEntity(); controlled && !Target()) SetTarget(controlled);
    openAnimating = true;
    openProgress = 0.0f;
    SetShown(root, true);
    SetShown(infoRoot, true);
    SetShown(mapGroup, true);
    // The power-up indicator goes while this screen is up.
    if (g_InGameView && g_InGameView->powerUps) g_InGameView->powerUps->UpdateInfoPanel();
    SetShown(supportIcon, false);
    level = kSpawnPointLevel;
    RefreshSpawnGroups();
    scrollBlink = 0.35f;
    blinkPhase = blinkFalling = true;
    selectedClass = selectedPlaneClass = nullptr;
    sourceIndex = sourceSlot = itemIndex = itemSlot = unitIndex = unitSlot = stockPosition = equipment = 0;
    ShowFrame(payloadIcon, 0);
    if (ownSpawnGroups.empty()) RebuildBaseList();
    SelectCurrentSpawnSource();
    groupCopyPoint = FirstPointId(CurrentGroup());

    SEntity* base = CurrentBase();
    if (base && !base->deadMeat) {
        if (bases.size() == 1 && RebuildClassLists()) {
            level = kItemLevel;
            SetShown(circleFull, false);
            SetShown(circleLeft, false);
            SetShown(circleRight, false);
        } else {
            ShowPayloadGroup(false);
        }
        SetSourceName();
        ShowFrame(bigPicture, base->IsType(EntityType::kShipyard) ? 0 : base->IsType(kCarrierType) ? 1 : 2);
    } else if (ownSpawnGroups.size() == 1) {
        if (RebuildClassLists()) {
            level = kItemLevel;
            SetShown(circleFull, false);
            SetShown(circleLeft, false);
            SetShown(circleRight, false);
            selectedClass = classList.empty() ? nullptr : classList.front();
            ShowPayloadGroup(IsPlaneClass(selectedClass));
        } else {
            ShowPayloadGroup(false);
        }
    } else {
        SetSourceName();
        ShowFrame(bigPicture, 1);
    }
    if (ownSpawnGroups.size() == 1 || bases.size() == 1) {
        EnterItemLevel();
    } else {
        if (mode != kGameModeSingle) RebuildUnitList();
        RefreshSourceWheel();
        if (mode == kGameModeSingle && !bases.empty())
            SetResourceText(GSupportInfoBars::SlotsText(FreeSlots()));
        else
            SetResourceText(GSupportInfoBars::PointsText(FreePoints()));
        ShowPayloadGroup(false);
    }
    SetShown(infoRoot, true);
    PlaySound(kOpen);
    // The panels cover the counters at the left.
    if (GICounters* counters = g_InGameView ? g_InGameView->counters.get() : nullptr)
        counters->HideCoveredCounters(true);
    DebugPrintf("GISupportManager open level %d sources %d", level,
                static_cast<int>(ownSpawnGroups.empty() ? bases.size() : ownSpawnGroups.size()));
}

void GISupportManager::OnHide() {
    lastTextWidth = 0.0f;
    FinishSourceWheelScroll();
    FinishUnitWheelScroll();
    FinishUnitWheelGap();
    if (g_InGameView && g_InGameView->warnings) g_InGameView->warnings->SetWarningText(cString());
    if (g_InGameView && g_InGameView->hintPanel) g_InGameView->hintPanel->HideHint();
    SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], false);
    stockClassList.clear();
    ClearEquipmentItems();
    if (nameFrame) nameFrame->SetSize(savedFrameWidth, savedFrameHeight);
    SetShown(supportIcon, true);
    SetShown(unitName, false);
    for (cGuiElement* highlight : sourceHighlights)
        SetShown(highlight, false);
    SetShown(mapGroup, false);
    SetShown(root, false);
    PlaySound(kClose);
    if (GICounters* counters = g_InGameView ? g_InGameView->counters.get() : nullptr) {
        counters->RestoreHidden();
        counters->Layout();
    }
}

void GISupportManager::LayoutInfoPanel() {
    if (!unitName || !nameFrame) return;
    const float w = unitName->GetTextWidth() / 960.0f;
    if (w >= lastTextWidth) {
        nameFrame->SetSize(w + 0.21f, savedFrameHeight);
        lastTextWidth = w;
    }
    unitName->SetVisible(true);
}

// --- Purchase ---

void GISupportManager::Purchase() {
    if (!ownSpawnGroups.empty()) {
        PurchaseAtSpawnGroup();
        return;
    }
    SEntity* base = CurrentBase();
    if (!base) return;
    if (base->IsType(EntityType::kShipyard))
        LaunchAtShipyard(base);
    else if (IsAirBase(base))
        LaunchAtAirBase(base);
}

void GISupportManager::PurchaseAtSpawnGroup() {
    noPurchaseYet = false;
    const int32_t mode = GameMode();
    const bool duelLike = mode >= kGameModeDuel && mode <= kGameModeCompetitive;
    if (!selectedClass) return;
    if (!duelLike && FreePoints() < static_cast<float>(selectedClass->cost)) {
        PlaySound(kUnavailable);
        return;
    }
    const int32_t party = LocalParty();
    const auto n = static_cast<int32_t>(ownSpawnGroups.size());
    SpawnPoint* provider = nullptr;
    int32_t stockLevel = 3;
    int32_t wings = -1;
    for (SpawnPoint* point : ownSpawnGroups[static_cast<size_t>(((sourceIndex % n) + n) % n)].group.points) {
        if (!point) continue;
        for (const SpawnPoint::sStock& stock : MSpawnPointStock::GetAvailableStock(*point, party == Party::kAxis, true))
            if (stock.type == selectedClass->ClassIndex()) {
                provider = point;
                stockLevel = stock.squadSize;
                wings = stock.squadSize;
            }
    }
    if (!provider) return;
    if (IsPlaneClass(selectedClass)) {
        ClassMemory& memory = spawnPointMemories[provider->Id()];
        memory.equipment[selectedClass] = equipment;
        memory.lastClass = selectedClass;
        currentMemory = memory;
    }
    if (MSupportManager* support = MSupportManager::Instance())
        support->PurchaseOne(LocalSlot(), selectedClass, provider, stockLevel, equipment,
                             IsPlaneClass(selectedClass) ? wings : -1, Target(), cString(kSpawnTag));
    DebugPrintf("GISupportManager purchase %s %s", selectedClass->Name().CStr(), provider->GetName());
    PlaySound(kLaunchUnit);
    closedWithoutUnit = false;
}

namespace {

// Shipyard slot indices travel in 2 bits and air-base slot indices in 6: one beyond is never sent.
template <class Message> bool PostShipyardSlot(SEntity* shipyard, int32_t slot) {
    if (slot < 0 || slot > 3) return false;
    Message message;
    message.slot = static_cast<uint32_t>(slot);
    message.flag = 1;
    MNetEntity::PostMessage(shipyard, message, 0);
    return true;
}

} // namespace

bool GISupportManager::PostSlotStatus(SEntity* base, int32_t slot, int32_t status, SEntity* target, int32_t player) {
    if (slot < 0 || slot > MAirBase::kMaxSlots || status < 0 || status > 7 || player < 0 || player > 15) return false;
    MAirbaseChangeSlotStatusMsg message;
    message.slotIndex = static_cast<uint32_t>(slot);
    message.status = static_cast<uint32_t>(status);
    message.squadronId = target ? target->Id() : 0;
    message.value = static_cast<uint32_t>(player);
    MNetEntity::PostMessage(base, message, 0);
    return true;
}

void GISupportManager::LaunchAtShipyard(SEntity* base) {
    auto* shipyard = dynamic_cast<MShipyard*>(base);
    if (!shipyard || !selectedClass) return;
    rememberedPositions[base->Id()] = stockFirst + stockPosition;
    int32_t free = -1;
    for (size_t i = 0; i < shipyard->slots.size(); ++i)
        if (shipyard->slots[i].state == ShipyardSlotState::Empty) {
            free = static_cast<int32_t>(i);
            break;
        }
    if (free < 0 || free > 3) return;
    for (const ShipyardStockEntry& entry : shipyard->stock) {
        PostShipyardSlot<MShipyardChangeSlotClassMsg>(base, free);
        if (!entry.vehicleClass || entry.vehicleClass->ClassIndex() != selectedClass->ClassIndex()) continue;
        if (entry.count == 0) return;
        if (IsPlaneClass(selectedClass))
            for (int32_t e = 1; e < equipment; ++e)
                PostShipyardSlot<MShipyardChangeSlotEquipmentMsg>(base, free);
        PostShipyardSlot<MShipyardLaunchSlotMsg>(base, free);
        DebugPrintf("GISupportManager purchase %s %s", selectedClass->Name().CStr(), base->GetName());
        PlaySound(kLaunchUnit);
        CountSupportCall(IsPlaneClass(selectedClass));
        return;
    }
}

void GISupportManager::CountSupportCall(bool plane) const {
    // A match counts its calls where the reinforcement spawns; single play counts the launch.
    if (session_checks::InSession()) return;
    if (cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr)
        scoring->OnSupportDelivered(LocalSlot(), plane ? kPlaneSupportCall : kShipSupportCall);
}

void GISupportManager::LaunchAtAirBase(SEntity* base) {
    MAirBase* air = MAirBase::FromEntity(base);
    if (!air || !selectedPlaneClass) return;
    rememberedPositions[base->Id()] = stockFirst + stockPosition;
    const int32_t n = air->SlotCount();
    for (int32_t i = 0; i < n; ++i) {
        AirBaseSlot* slot = air->Slot(i);
        if (!slot || (slot->state != kSlotInHangar && slot->state != kSlotKilled)) continue;
        const int32_t available = air->GetStockTotal(selectedPlaneClass);
        if (available <= 0) return;
        air->SetSlot(i, selectedPlaneClass, std::min(available, maxLaunchSquadron));
        slot->equipment = equipment;
        SEntity* target = Target();
        if (target && target->CheckStateFlags()) {
            slot->SetTarget(target);
            PostSlotStatus(base, i, kSlotSent, target, LocalSlot());
        } else {
            PostSlotStatus(base, i, kSlotInHangar, base, LocalSlot());
        }
        PlaySound(kLaunchUnit);
        CountSupportCall(true);
        equipmentByBase[base->Id()][selectedPlaneClass] = equipment;
        DebugPrintf("GISupportManager purchase %s %s", selectedPlaneClass->Name().CStr(), base->GetName());
        return;
    }
}

// --- Info panel and availability ---

void GISupportManager::UpdateInfoPanel() {
    const int32_t mode = GameMode();
    const bool pointsMode = IsIslandCaptureMode(mode) || mode == kGameModeSingle;
    SEntity* base = CurrentBase();
    if (level == kUnitLevel) {
        unitSubLevel = 0;
        return;
    }
    if (level == kSpawnPointLevel) {
        if (!ownSpawnGroups.empty()) {
            const auto n = static_cast<int32_t>(ownSpawnGroups.size());
            const SpawnGroup& group = ownSpawnGroups[static_cast<size_t>(((sourceIndex % n) + n) % n)].group;
            const SpawnPoint* point = group.points.empty() ? nullptr : group.points.front();
            const bool onCarrier = point && point->parent && point->parent->IsType(kCarrierType);
            ShowFrame(bigPicture, group.group || !onCarrier ? 1 : 0);
        }
        return;
    }
    if (!ownSpawnGroups.empty()) {
        SelectCurrentSpawnSource();
        selectedClass = GetClassAt();
        if (!selectedClass) return;
        SetName(selectedClass->Name().CStr(), true);
        ShowClassPicture(selectedClass);
        ShowPayloadGroup(!selectedClass->AsShipClass());
        if (!pointsMode || overlayClosed) {
            SetResourceText(cString("ingame.sm_support"));
            if (lightBar) {
                lightBar->SetSize(barWidth, lightBar->GetHeight());
                lightBar->SetVisible(true);
            }
            SetShown(redBar, false);
            SetShown(darkBar, false);
            return;
        }
        const float free = FreePoints();
        SetResourceText(GSupportInfoBars::PointsAndCostText(free, selectedClass->cost));
        const GSupportInfoBars::Bars bars =
            GSupportInfoBars::ForPurchase(free, selectedClass->cost, Capacity(), barWidth);
        for (auto [bar, width, shown] :
             {std::tuple{lightBar, bars.light, bars.lightShown}, std::tuple{darkBar, bars.dark, bars.darkShown},
              std::tuple{redBar, bars.red, bars.redShown}}) {
            if (!bar) continue;
            if (shown) bar->SetSize(width, bar->GetHeight());
            bar->SetVisible(shown);
        }
        return;
    }
    if (IsAirBase(base)) {
        selectedPlaneClass = GetStockClassAt();
        if (selectedPlaneClass) {
            SetName(selectedPlaneClass->Name().CStr(), true);
            ShowClassPicture(selectedPlaneClass);
        }
    } else if (base) {
        selectedClass = GetClassAt();
        if (selectedClass) {
            SetName(selectedClass->Name().CStr(), true);
            ShowClassPicture(selectedClass);
        }
    }
    SetResourceText(GSupportInfoBars::StockText(GetSelectedClassStock()));
}

bool GISupportManager::IsSupportAvailable() {
    if (GameMode() != kGameModeSingle) return true;
    const int32_t frame = g_World ? g_World->frameCounter : 0;
    if (frame == availableKey) return availableCached;
    availableKey = frame;
    RefreshSpawnGroups();
    if (ownSpawnGroups.empty()) RebuildBaseList();
    SelectCurrentSpawnSource();
    availableCached = !ownSpawnGroups.empty() || !bases.empty();
    return availableCached;
}

void GISupportManager::UpdateSupportIndicator() {
    if (ShouldBeVisible()) return;
    const int32_t mode = GameMode();
    const bool pointsMode = IsIslandCaptureMode(mode) || mode == kGameModeSingle;
    const bool powerUpsOpen = g_InGameView && g_InGameView->powerUps && g_InGameView->powerUps->IsShown();
    if (banned || suppressed || !IsSupportAvailable() || powerUpsOpen) {
        SetShown(infoRoot, false);
        SetShown(redBar, false);
        SetShown(lightBar, false);
        SetShown(darkBar, false);
        return;
    }
    if (infoRoot && infoRoot->IsShown()) {
        if (!IsIslandCaptureMode(mode) && mode != kGameModeSingle && !overlayClosed) {
            SetShown(infoRoot, false);
            return;
        }
    } else if (pointsMode || overlayClosed) {
        SetShown(infoRoot, true);
        SetShown(redBar, false);
        SetShown(lightBar, false);
        SetShown(darkBar, true);
    }
    float width = barWidth;
    if (IsIslandCaptureMode(mode)) {
        const float free = FreePoints();
        SetResourceText(GSupportInfoBars::PointsText(free));
        width = GSupportInfoBars::FreeWidth(free, Capacity(), barWidth);
    } else {
        SetResourceText(cString("ingame.sm_support"));
    }
    if (darkBar) {
        darkBar->SetSize(width, darkBar->GetHeight());
        darkBar->SetVisible(true);
    }
    if (redBar) redBar->SetSize(0.0f, redBar->GetHeight());
}

void GISupportManager::HideIndicator() {
    SetShown(infoRoot, false);
}

void GISupportManager::PlaySound(Sound sound) {
    lastSound = sound;
    ++soundsPlayed;
    cSoundSystem* system = cSoundSystem::Instance();
    const cRefPtr<cSoundResource>& resource = sounds[static_cast<size_t>(sound)];
    if (!system || !resource) return;
    if (soundCategory == -2) soundCategory = system->FindCategory("InGameGUI");
    // The handle is not kept: the sound plays to its end on its own.
    system->Play(resource.Get(), soundCategory, system->FindSoundType("Normal"), false);
}

// --- The frame ---

void GISupportManager::Update(float time) {
    if (!IsShown()) return;
    if (purchaseLockTimer != 0.0f) purchaseLockTimer = std::max(0.0f, purchaseLockTimer - time);
    if (g_InGameView && g_InGameView->warnings)
        g_InGameView->warnings->SetWarningText(cString("ingame.sm_annoying_message_pc"));
    if (cGameFlow* flow = GetGameFlow(); flow && flow->IsPaused()) return;
    CheckCurrentGroup();
    if (openAnimating) {
        openProgress = std::min(1.0f, openProgress + 4.0f * time);
        if (root) root->SetAlphaRecursive(openProgress);
        if (openProgress >= 1.0f) {
            openAnimating = false;
            LayoutInfoPanel();
        }
    }
    StepSourceWheelScroll(time);
    StepUnitWheelScroll(time);
    StepUnitWheelGap(time);
    if (GameMode() != kGameModeSingle) RebuildUnitList();
    ShowScrollArrows();
    TurnUnitWheelBack(time);
    CheckUnitWheelRemovals();
    RefreshUnitWheel();
    if (!sourceScrolling) FadeInEquipmentItems(time);
    ShowPermanentHint();
    if (level == kItemLevel && !ownSpawnGroups.empty() && FirstPointId(CurrentGroup()) != groupCopyPoint) {
        SetSourceName();
        ClearEquipmentItems();
        level = kSpawnPointLevel;
        ringChangeRunning = true;
        ringChangeTimer = 1.0f;
        sourceIndex = sourceSlot = 0;
    }
    if (!ownSpawnGroups.empty()) groupCopyPoint = FirstPointId(CurrentGroup());
    UpdateInfoPanel();
    GSupportWheel::StepBlink(scrollBlink, blinkFalling, blinkPhase);
    if (!bases.empty()) {
        SEntity* base = CurrentBase();
        if (!base || base->deadMeat) {
            RebuildBaseList();
            level = kSpawnPointLevel;
            SelectCurrentSpawnSource();
            SetSourceName();
            RefreshSourceWheel();
            unitSlot = stockPosition = equipment = 0;
        }
    }
    if (redBar) redBar->SetScale(GetFocusHealth(), 1.0f);
    if (level == kSpawnPointLevel && !ringChangeRunning)
        RefreshSourceWheel();
    else if (ringChangeRunning)
        AnimateRingChange(time);
    if (!ownSpawnGroups.empty() || !bases.empty())
        HandleInput();
    else
        for (cGuiElement* highlight : sourceHighlights)
            SetShown(highlight, false);
}

void GISupportManager::TurnUnitWheelBack(float dt) {
    if (returnCount <= 0) return;
    // Twice the speed of a step's turn: one step here and one in the frame's own scroll step.
    if (!unitScrolling && !gapClosing && itemTemplate) {
        BeginUnitWheelScroll(false);
        --returnCount;
    }
    StepUnitWheelScroll(dt);
    SetShown(unitHighlights[0], false);
}

void GISupportManager::ShowScrollArrows() {
    // The arrows say that a wheel holds more than its four positions show, while it rests.
    constexpr size_t kShown = GSupportWheel::kPositions;
    const bool units =
        !gapClosing && !unitScrolling && unitCount > static_cast<int32_t>(kShown) && !ownSpawnGroups.empty();
    SetShown(Find("up_1_Icon"), units);
    SetShown(Find("up_4_Icon"), units);
    size_t entries = 0;
    if (level == kSpawnPointLevel)
        entries = ownSpawnGroups.empty() ? bases.size() : ownSpawnGroups.size();
    else if (level == kItemLevel)
        entries = stockClassList.empty() ? classList.size() : stockClassList.size();
    else
        return;
    const bool sources = !sourceScrolling && !gapClosing && entries > kShown;
    SetShown(Find("up_2_Icon"), sources);
    SetShown(Find("up_3_Icon"), sources);
}

const SpawnGroup* GISupportManager::CurrentGroup() const {
    if (ownSpawnGroups.empty()) return nullptr;
    const auto n = static_cast<int32_t>(ownSpawnGroups.size());
    return &ownSpawnGroups[static_cast<size_t>(((sourceIndex % n) + n) % n)].group;
}

uint16_t GISupportManager::FirstPointId(const SpawnGroup* group) {
    return group && !group->points.empty() && group->points.front() ? group->points.front()->Id() : 0;
}

void GISupportManager::ReturnToSources() {
    RefreshSpawnGroups();
    selectedClass = selectedPlaneClass = nullptr;
    sourceIndex = sourceSlot = 0;
    level = kSpawnPointLevel;
    SelectCurrentSpawnSource();
    ClearEquipmentItems();
}

void GISupportManager::CheckCurrentGroup() {
    if (level != kItemLevel || ownSpawnGroups.empty()) return;
    const SpawnGroup* group = CurrentGroup();
    if (group->group && group->group->party != LocalParty()) {
        ReturnToSources();
        return;
    }
    bool yardFailed = false, airfieldFailed = false;
    for (SpawnPoint* point : group->points) {
        SEntity* base = point ? point->parent : nullptr;
        if (!base || !HasInferiorFailure(base)) continue;
        yardFailed = yardFailed || base->IsType(EntityType::kShipyard);
        airfieldFailed = airfieldFailed || base->IsType(EntityType::kAirfield);
    }
    const bool shipOffered =
        std::any_of(classList.begin(), classList.end(), [](const MVehicleClass* c) { return c && c->AsShipClass(); });
    const bool planeOffered = std::any_of(classList.begin(), classList.end(), IsPlaneClass);
    if ((yardFailed && shipOffered) || (airfieldFailed && planeOffered)) {
        ReturnToSources();
        RebuildClassLists();
        unitSlot = itemIndex = itemSlot = 0;
    }
}

void GISupportManager::ShowPermanentHint() {
    MHintSystem* hints = GetHintSystem();
    if (!hints) return;
    const cString active = hints->GetActiveHintId();
    if (active.EqualsNoCase("SM1STUSE")) return;
    const char* hint = "SMPERMANENTSPLEVEL";
    if (level == kUnitLevel) {
        hint = unitSubLevel == 0 ? "SMPERMANENTUNITLEVEL" : "SMPERMANENTUNITLEVELPLANE";
    } else if (level == kItemLevel) {
        SEntity* base = CurrentBase();
        const MVehicleClass* c = !ownSpawnGroups.empty() || (base && base->IsType(EntityType::kShipyard))
                                     ? selectedClass
                                     : selectedPlaneClass;
        hint = c && (IsKamikaze(c) || c->AsShipClass()) ? "SMPERMANENTSHIP" : "SMPERMANENTPLANE";
    }
    const bool spectating = noUnit;
    const cString wanted = spectating ? cString((std::string(hint) + "SPECT").c_str()) : cString(hint);
    if (active.EqualsNoCase(wanted.CStr())) return;
    if (active.Length() && hints->IsHintCritical(active)) return;
    hints->ShowHint(wanted, false);
}

void GISupportManager::HandleInput() {
    const bool criticalHint = [] {
        MHintSystem* hints = GetHintSystem();
        return hints && hints->GetActiveHintId().Length() && hints->IsHintCritical(hints->GetActiveHintId());
    }();
    const int32_t mode = GameMode();
    const bool duelLike = mode >= kGameModeDuel && mode <= kGameModeCompetitive;
    // The unit level is entered and left only while the unit wheel rests.
    const bool unitWheelBusy = unitScrolling || gapClosing;
    if (InputIsActionDown(kToUnitLevel) && unitCount != 0 && level != kUnitLevel && !duelLike && !unitWheelBusy) {
        returnLevel = level;
        level = kUnitLevel;
        SetShown(circleFull, false);
        SetShown(circleLeft, false);
        SetShown(circleRight, false);
        SelectFirstLaunchableSlot();
        PlaySound(kLeftRight);
        ClearEquipmentItems();
        if (mode == kGameModeSingle && !bases.empty()) {
            SetResourceText(cString("ingame.sm_na"));
        } else if (IsIslandCaptureMode(mode) || mode == kGameModeSingle) {
            ShowFreePointsBar();
            SetResourceText(GSupportInfoBars::PointsText(FreePoints()));
        }
    }
    if (InputIsActionDown(kBackFromUnits) && level == kUnitLevel) {
        SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], false);
        if (!unitWheelBusy) {
            if (returnLevel == kItemLevel) {
                keepShown = true;
                EnterItemLevel();
            } else {
                EnterSpawnPointLevel();
            }
            returnLevel = 0;
        }
        PlaySound(kLeftRight);
    }
    for (const bool next : {false, true}) {
        if (!InputIsActionDown(next ? kNext : kPrevious)) continue;
        if (level == kSpawnPointLevel)
            StepSource(next);
        else if (level == kItemLevel)
            StepItem(next);
        else
            StepUnit(next);
    }
    if (InputIsActionDown(kEquipment) && level == kItemLevel) CycleEquipment();
    if (InputIsActionDown(kBack) && level == kItemLevel) {
        EnterSpawnPointLevel();
        PlaySound(kSpawnPointToUnit);
        ShowFreePointsBar();
        if (mode == kGameModeSingle && !bases.empty())
            SetResourceText(GSupportInfoBars::SlotsText(FreeSlots()));
        else if (!IsIslandCaptureMode(mode) && mode != kGameModeSingle)
            SetResourceText(cString("ingame.sm_support"));
        else
            SetResourceText(GSupportInfoBars::PointsText(FreePoints()));
        ClearEquipmentItems();
        itemIndex = itemSlot = 0;
    }
    if (!criticalHint) {
        const cInputActionMap* input = GetInputManager();
        const cInputPressState* press = input ? input->GetPressState(kConfirm) : nullptr;
        const bool quick = press ? press->fastRelease : InputIsActionDown(kConfirm);
        const bool held = press && press->holdPress;
        if (quick)
            Confirm(false);
        else if (held)
            Confirm(true);
    }
    if (InputIsActionDown(kToSources)) {
        level = kSpawnPointLevel;
        PlaySound(kSpawnPointToUnit);
    }
    if (InputIsActionDown(kRecall) && level == kUnitLevel) Recall();
    if (InputIsActionDown(kJump) && level != kItemLevel) Jump();
}

bool GISupportManager::OrderHome(SEntity* unit) {
    const MGameUnit* command = GetCommandComponent(unit);
    const UnitOrderType* order = command ? command->GetCurrentOrder() : nullptr;
    const bool homeward = order && (order == &g_orderKinds.returntobase || order == &g_orderKinds.land);
    MNetEntity::PostCommand(unit, homeward ? &g_orderKinds.clearorders : &g_orderKinds.returntobase, OrderTarget(), 1);
    return !homeward;
}

void GISupportManager::Recall() {
    const auto isPlane = [](const SEntity* unit) {
        return unit && (unit->IsType(EntityType::kPlane) || unit->IsType(EntityType::kPlaneSquadron));
    };
    if (!ownSpawnGroups.empty()) {
        if (unitItems.empty()) return;
        const UnitItem& item =
            unitItems[static_cast<size_t>(std::clamp(unitIndex, 0, static_cast<int32_t>(unitItems.size()) - 1))];
        SEntity* unit = item.isUnit ? GetObjectById(item.entityId) : nullptr;
        cGuiElement* icon = unitIcons[static_cast<size_t>(std::clamp(unitSlot, 0, 3))];
        if (isPlane(unit) && !OrderHome(unit) && icon) icon->SetAlpha(1.0f);
        return;
    }
    SEntity* base = CurrentBase();
    MAirBase* air = IsAirBase(base) ? MAirBase::FromEntity(base) : nullptr;
    if (AirBaseSlot* queued = air ? air->Slot(unitSlot) : nullptr; queued && queued->state == kSlotQueued) {
        PostSlotStatus(base, unitSlot, kSlotQueued, base, LocalSlot());
        SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], false);
        level = kSpawnPointLevel;
        const int32_t slots = air->SlotCount();
        for (int32_t step = 1; step < slots; ++step) {
            const int32_t i = (unitSlot + step) % slots;
            AirBaseSlot* slot = air->Slot(i);
            if (!slot) continue;
            const bool airborne = slot->IsAirborne();
            if (!airborne && slot->state != kSlotQueued && slot->state != kSlotKilled) continue;
            selectedUnitId = slot->Squadron() ? slot->Squadron()->Id() : 0;
            unitSlot = i;
            level = kUnitLevel;
            SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], true);
            break;
        }
        return;
    }
    SEntity* unit = selectedUnitId ? GetObjectById(selectedUnitId) : nullptr;
    if (isPlane(unit)) OrderHome(unit);
}

void GISupportManager::StepSource(bool next) {
    const auto n = static_cast<int32_t>(ownSpawnGroups.empty() ? bases.size() : ownSpawnGroups.size());
    if (sourceScrolling) return;
    const GSupportWheel::Step step =
        next ? GSupportWheel::Next(n, sourceIndex, sourceSlot) : GSupportWheel::Previous(n, sourceIndex, sourceSlot);
    if (step.refused) {
        PlaySound(kUnavailable);
        return;
    }
    PlaySound(kUnitToUnit);
    SetShown(sourceHighlights[static_cast<size_t>(std::clamp(sourceSlot, 0, 3))], false);
    if (step.scrolls) BeginSourceWheelScroll(!next);
    sourceIndex = step.index;
    sourceSlot = step.slot;
    RefreshSourceWheel();
    if (SEntity* base = CurrentBase())
        ShowFrame(bigPicture, base->IsType(EntityType::kShipyard) ? 0 : base->IsType(kCarrierType) ? 1 : 2);
    if (GameMode() == kGameModeSingle && !bases.empty())
        SetResourceText(GSupportInfoBars::SlotsText(FreeSlots()));
    else
        SetResourceText(GSupportInfoBars::PointsText(FreePoints()));
    SetSourceName();
}

void GISupportManager::ShowItemChoice(MVehicleClass* c, bool atAirBase) {
    if (IsPlaneClass(c) && !IsKamikaze(c)) {
        if (atAirBase)
            RecallBaseEquipment();
        else
            RecallEquipmentForClass(c);
        ShowFrame(payloadIcon, equipment != 0 ? 3 : 0);
        BuildEquipmentItems(c);
        HighlightEquipment(c);
        ShowPayloadGroup(true);
    } else if (IsKamikaze(c)) {
        ClearEquipmentItems();
        ShowFrame(payloadIcon, 1);
        ShowPayloadGroup(true);
    } else if (c && c->Name().EqualsNoCase("globals.unitclass_kamikazeboat")) {
        ClearEquipmentItems();
        ShowFrame(payloadIcon, 2);
        ShowPayloadGroup(true);
    } else {
        ClearEquipmentItems();
        ShowPayloadGroup(false);
    }
}

void GISupportManager::StepItem(bool next) {
    if (sourceScrolling) return;
    equipment = 0;
    SEntity* base = CurrentBase();
    const bool atAirBase = ownSpawnGroups.empty() && IsAirBase(base);
    const auto n = static_cast<int32_t>(atAirBase ? stockClassList.size() : classList.size());
    const GSupportWheel::Step step =
        next ? GSupportWheel::Next(n, itemIndex, itemSlot) : GSupportWheel::Previous(n, itemIndex, itemSlot);
    if (step.refused) {
        PlaySound(kUnavailable);
        return;
    }
    if (!atAirBase) PlaySound(kUnitToUnit);
    SetShown(sourceHighlights[static_cast<size_t>(std::clamp(itemSlot, 0, 3))], false);
    if (step.scrolls) BeginSourceWheelScroll(!next);
    itemIndex = step.index;
    itemSlot = step.slot;
    FillSourceWheelWithClasses();
    if (atAirBase) {
        selectedPlaneClass = GetStockClassAt();
        stockFirst = itemIndex - itemSlot;
        stockPosition = itemSlot;
        ShowItemChoice(selectedPlaneClass, true);
    } else {
        selectedClass = GetClassAt();
        ShowItemChoice(selectedClass, false);
    }
    UpdateInfoPanel();
}

void GISupportManager::StepUnit(bool next) {
    if (!ownSpawnGroups.empty()) {
        if (unitScrolling || gapClosing) return;
        const GSupportWheel::Step step = next ? GSupportWheel::Next(unitCount, unitIndex, unitSlot)
                                              : GSupportWheel::Previous(unitCount, unitIndex, unitSlot);
        if (step.refused) {
            PlaySound(kUnavailable);
            return;
        }
        PlaySound(kUnitToUnit);
        SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], false);
        if (step.scrolls) BeginUnitWheelScroll(next);
        unitIndex = step.index;
        unitSlot = step.slot;
        SetShown(unitHighlights[static_cast<size_t>(unitSlot)], true);
        return;
    }
    SEntity* base = CurrentBase();
    if (auto* shipyard = dynamic_cast<MShipyard*>(base)) {
        const auto slots = static_cast<int32_t>(std::min<size_t>(shipyard->slots.size(), 4));
        if (unitCount < 2 || slots == 0) return;
        PlaySound(kUnitToUnit);
        ShowPayloadGroup(false);
        SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], false);
        unitSlot = NextOccupiedBuildSlot(shipyard->slots, unitSlot, next);
        selectedUnitId = shipyard->slots[static_cast<size_t>(unitSlot)].entity;
        SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], true);
        return;
    }
    MAirBase* air = IsAirBase(base) ? MAirBase::FromEntity(base) : nullptr;
    if (!air) return;
    const int32_t slots = std::min(air->SlotCount(), 4);
    if (!next && (unitCount < 2 || unitSlot == 0)) return;
    if (next && (unitCount < 2 || unitSlot + 1 == slots)) {
        PlaySound(kUnavailable);
        return;
    }
    PlaySound(kUnitToUnit);
    SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], false);
    for (int32_t step = 1; step < slots; ++step) {
        const int32_t i = ((unitSlot + (next ? step : -step)) % slots + slots) % slots;
        AirBaseSlot* slot = air->Slot(i);
        if (!slot) continue;
        const bool airborne = slot->IsAirborne();
        if (!airborne && slot->state != kSlotQueued && slot->state != kSlotKilled) continue;
        unitSlot = i;
        selectedUnitId = slot->Squadron() ? slot->Squadron()->Id() : 0;
        break;
    }
    SetShown(unitHighlights[static_cast<size_t>(std::clamp(unitSlot, 0, 3))], true);
}

int32_t GISupportManager::NextOccupiedBuildSlot(const std::vector<ShipyardSlot>& slots, int32_t from, bool next) {
    const auto n = static_cast<int32_t>(std::min<size_t>(slots.size(), 4));
    if (n == 0) return from;
    for (int32_t at = from, k = 0; k < n; ++k) {
        at = next ? (at + 1) % n : (at + n - 1) % n;
        if (at == from) break;
        if (slots[static_cast<size_t>(at)].state != ShipyardSlotState::Empty) return at;
    }
    return from;
}

void GISupportManager::CycleEquipment() {
    SEntity* base = CurrentBase();
    const bool atAirBase = ownSpawnGroups.empty() && IsAirBase(base);
    MVehicleClass* c = atAirBase ? selectedPlaneClass : selectedClass;
    if (!c || IsKamikaze(c) || (!atAirBase && !IsPlaneClass(c))) return;
    equipment = GSupportWheel::NextEquipment(equipment, c->GetEquipmentCount(), IsBomber(c));
    ShowFrame(payloadIcon, equipment != 0 ? 3 : 0);
    HighlightEquipment(c);
    PlaySound(kChangeWeapon);
}

void GISupportManager::Confirm(bool held) {
    DebugPrintf("GISupportManager confirm level %d%s", level, held ? " held" : "");
    if (level == kSpawnPointLevel) {
        if (held) keepShown = false;
        EnterItemLevel();
        PlaySound(kSpawnPointToUnit);
        if (!held) {
            SetShown(circleFull, false);
            SetShown(circleLeft, false);
            SetShown(circleRight, false);
            for (cGuiElement* label : sourceNumbers)
                SetShown(label, false);
        }
        return;
    }
    if (level == kItemLevel) {
        if (!held) {
            SetTarget(nullptr);
            if (purchaseLockTimer == 0.0f) Purchase();
            return;
        }
        SEntity* controlled = GetControlledEntity();
        if (!controlled) return;
        SEntity* target =
            g_InGameView && g_InGameView->targetInfo ? GITargetInfo::GetLinkedEntity(controlled) : nullptr;
        if (!target) {
            PlaySound(kUnavailable);
            return;
        }
        SetTarget(target);
        if (purchaseLockTimer == 0.0f) Purchase();
        return;
    }
    // The unit level: a killed air-base slot is refilled and sent again.
    SEntity* base = CurrentBase();
    MAirBase* air = !held && ownSpawnGroups.empty() && IsAirBase(base) ? MAirBase::FromEntity(base) : nullptr;
    AirBaseSlot* slot = air ? air->Slot(unitSlot) : nullptr;
    if (!slot || slot->state != kSlotKilled) return;
    const int32_t available = air->GetStockTotal(slot->planeClass);
    if (available <= 0) return;
    air->SetSlot(unitSlot, slot->planeClass, std::min(available, maxLaunchSquadron));
    PostSlotStatus(base, unitSlot, kSlotSent, Target(), LocalSlot());
}

void GISupportManager::Jump() {
    SEntity* unit = nullptr;
    if (level == kSpawnPointLevel) {
        if (SEntity* base = CurrentBase()) {
            const int32_t owner = HighLvlAI::GetUnitOwnerPlayer(base);
            if (owner == 9 || owner == LocalSlot()) unit = base;
        } else if (!ownSpawnGroups.empty()) {
            const auto n = static_cast<int32_t>(ownSpawnGroups.size());
            const SpawnGroup& group = ownSpawnGroups[static_cast<size_t>(((sourceIndex % n) + n) % n)].group;
            unit = group.group;
            SpawnPoint* point = group.points.empty() ? nullptr : group.points.front();
            if (!unit && IsIslandCaptureMode(GameMode()) && point && point->parent &&
                point->parent->IsType(kCarrierType))
                unit = point->parent;
        }
        if (unit && g_InGameView && g_InGameView->selector) g_InGameView->selector->SetSelectedUnit(unit);
        return;
    }
    if (!ownSpawnGroups.empty()) {
        if (!unitItems.empty()) {
            const UnitItem& item =
                unitItems[static_cast<size_t>(std::clamp(unitIndex, 0, static_cast<int32_t>(unitItems.size()) - 1))];
            unit = item.isUnit ? GetObjectById(item.entityId) : nullptr;
        }
    } else if (MAirBase* air = IsAirBase(CurrentBase()) ? MAirBase::FromEntity(CurrentBase()) : nullptr) {
        AirBaseSlot* slot = air->Slot(unitSlot);
        unit = slot ? slot->Squadron() : nullptr;
    } else {
        unit = selectedUnitId ? GetObjectById(selectedUnitId) : nullptr;
    }
    if (!unit || !g_InGameView || !g_InGameView->selector) return;
    g_InGameView->selector->SetSelectedUnit(unit);
    if (g_InGameView->map) g_InGameView->map->ClearHighlight();
}
