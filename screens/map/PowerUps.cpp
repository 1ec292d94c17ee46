#include "screens/map/PowerUps.h"
#include "core/DebugLog.h"
#include "core/classes/Root.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "mission/HintSystem.h"
#include "screens/ScreenHelpers.h"
#include "screens/hud/SupportManager.h"
#include "screens/hud/SupportWheel.h"
#include "screens/views/InGameView.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr float kWhole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
// The name tile is this much wider than the widest name.
constexpr float kTileMargin = 0.013f;
// The tip's frame under the rings while the display is up, and the margin of the description in it.
constexpr float kTipWidth = 0.2987f;
constexpr float kTipHeight = 0.1984f;
constexpr float kTipMargin = 0.012f;
constexpr const char* kPermanentHint = "PUMPERMANENT";
constexpr const char* kFirstUseHint = "PUM1STUSE";

void ShowIconState(cGuiElement* element, int32_t state) {
    if (auto* icon = ClassCast<cGuiIcon>(element)) icon->ShowState(state, cGuiIcon::kWhole, 1.0f);
}

bool HasHintOn(const MHintSystem* hints, bool& critical, cString& id) {
    if (!hints) return false;
    id = hints->GetActiveHintId();
    critical = id.Length() > 0 && hints->IsHintCritical(id);
    return id.Length() > 0;
}

cString SectionName(int32_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "circle_full_%d_Section", n);
    return cString(name);
}

// The power-up manager's call after each change to a held power-up: the display reads its lists
// again while it is open.
void RefreshShownDisplay() {
    if (g_InGameView && g_InGameView->powerUps && g_InGameView->powerUps->IsShown()) g_InGameView->powerUps->Refresh();
}

} // namespace

GIPowerUps::GIPowerUps() : GInterface(GIID_POWERUPS) {}

GIPowerUps::~GIPowerUps() {
    MPowerupManager::SetDisplayRefresh(nullptr);
    // The support layout is the support manager's, which deletes it; the info layout is ours.
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && infoRoot && infoLayerName.Length() && gui->FindLayer(infoLayerName) == infoRoot)
        gui->DeleteElement(infoRoot);
}

cGuiElement* GIPowerUps::SupportElement(const char* name) const {
    return FindBelow(supportRoot, name);
}

void GIPowerUps::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    supportRoot = gui->GetScreen("GUI_support_full", true, false);
    infoRoot = gui->GetScreen("GUI_powerups_info", true, false);
    if (auto* layer = dynamic_cast<cGuiLayer*>(infoRoot)) infoLayerName = layer->GetLayerName();
    newGroup = FindBelow(infoRoot, "New_Group");
    nameText = ClassCast<cGuiText>(FindBelow(newGroup, "text_Text"));
    rightCircleIcon = FindBelow(newGroup, "right_circle_Icon");
    emptyCircleIcon = FindBelow(newGroup, "empty_circle_Icon");
    tileIcon = FindBelow(newGroup, "tile_Icon");
    cGuiElement* centre = SupportElement("center_Group");
    powerUpGroup = FindBelow(centre, "power_up_Group");
    colorIcon = FindBelow(powerUpGroup, "color_Icon");
    radarIcon = FindBelow(powerUpGroup, "radar_Icon");
    targetIcons = {FindBelow(powerUpGroup, "sipp_Icon"), FindBelow(powerUpGroup, "szub_Icon"),
                   FindBelow(powerUpGroup, "plane_Icon"), FindBelow(powerUpGroup, "command_Icon")};
    if (cGuiElement* info = FindBelow(SupportElement("sm_close_Group"), "pum_info_Text")) {
        cVector3 at = info->GetAbsolutePosition();
        at.x -= 0.037f;
        at.y -= 0.01833f;
        info->SetAbsolutePosition(at);
    }
    if (cGuiElement* tip = SupportElement("powerup_tip_FrameBox")) {
        tip->SetPosition(0.02625f, 0.05f, -2.0f);
        const cVector3 at = tip->GetAbsolutePosition();
        tipFramePosition = {at.x, at.y, at.z};
    }
}

void GIPowerUps::Create() {
    GInterface::Create();
    MPowerupManager::SetDisplayRefresh(&RefreshShownDisplay);
    BuildGui();
    SetShown(powerUpGroup, false);
    SetShown(SupportElement("map_Group"), false);
    if (infoRoot) {
        const cVector3 at = infoRoot->GetAbsolutePosition();
        infoRootPosition = {at.x, at.y, at.z};
    }
    mode = 0;
    sidePrevious.clear();
    sideListChanged = sideTurning = sideRelayoutPending = false;
    sideFadeTimer = sideTurnProgress = 0.0f;
    sideFirst = sideSlot = sideSelected = 0;
    slideActive = false;
    slideProgress = 0.0f;
    SetShown(infoRoot, false);
}

void GIPowerUps::CollectElements(std::vector<cGuiElement*>& out) {
    if (infoRoot) out.push_back(infoRoot);
    if (supportRoot) out.push_back(supportRoot);
}

void GIPowerUps::PlaySound(int32_t sound) {
    if (supportManager) supportManager->PlaySound(static_cast<GISupportManager::Sound>(sound));
}

void GIPowerUps::PlaySelectionSound() {
    ++selectionSounds;
    PlaySound(GISupportManager::kUnitToUnit);
}

void GIPowerUps::SetArrows(const char* first, const char* second, bool shown) {
    SetShown(SupportElement(first), shown);
    SetShown(SupportElement(second), shown);
}

void GIPowerUps::PlaceInfoRoot(float shift) {
    if (infoRoot)
        infoRoot->SetAbsolutePosition({infoRootPosition[0] + shift, infoRootPosition[1], infoRootPosition[2]});
}

int32_t GIPowerUps::LocalSide() {
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    return local && local->party == 1 ? 1 : 0;
}

std::vector<const MPowerupClass*> GIPowerUps::ReadyClasses(const MPowerupDisplayList& lists) {
    std::vector<const MPowerupClass*> out;
    out.reserve(lists.held.size());
    for (const MPowerupDisplayList::Entry& entry : lists.held)
        out.push_back(entry.owned ? entry.owned->powerupClass : nullptr);
    return out;
}

std::array<bool, GIPowerUps::kTargetIconCount> GIPowerUps::TargetIconsShown(int32_t filter) {
    std::array<bool, kTargetIconCount> shown{};
    for (int32_t bit = 0; bit < kTargetIconCount; ++bit)
        shown[static_cast<size_t>(bit)] = ((filter >> bit) & 1) == 0;
    return shown;
}

// --- The rings' elements ---

void GIPowerUps::TakeOverRingElements() {
    if (!supportManager) return;
    readySlotGroup = supportManager->SlotGroups(0);
    readySlotIcon = supportManager->SlotIcons(0);
    readyHighlight = supportManager->SlotHighlights(0);
    sideSlotGroup = supportManager->SlotGroups(1);
    sideSlotIcon = supportManager->SlotIcons(1);
    sideHighlight = supportManager->SlotHighlights(1);
    // The display deletes the groups it holds when it closes; the support manager builds new ones.
    supportManager->ReleaseRing();
    for (int32_t k = 0; k < GPowerUpSelector::kSlots; ++k) {
        const auto i = static_cast<size_t>(k);
        readyCooldownSection[i] = nullptr;
        for (int32_t n = 0; n < GPowerUpSelector::kSlots; ++n) {
            const cString name = SectionName(n);
            cGuiElement* section = FindBelow(readySlotGroup[i], name.CStr());
            SetShown(section, false);
            if (n == k) {
                readyCooldownSection[i] = section;
                if (section) section->SetAlpha(0.5f);
            }
            SetShown(FindBelow(sideSlotGroup[i], name.CStr()), false);
        }
    }
    sideArrows = {SupportElement("up_1_Icon"), SupportElement("up_4_Icon")};
}

void GIPowerUps::DeleteHeldGroups() {
    for (Ring* ring : {&readySlotGroup, &sideSlotGroup})
        for (cGuiElement*& group : *ring) {
            delete group;
            group = nullptr;
        }
    // A turn cut short by the close leaves its leaving group too.
    if (selector.turning) delete readyLeavingGroup;
    if (sideTurning) delete sideLeavingGroup;
    readyLeavingGroup = readyLeavingIcon = sideLeavingGroup = sideLeavingIcon = sideLeavingHighlight = nullptr;
    selector.turning = sideTurning = false;
    readySlotIcon = sideSlotIcon = readyHighlight = sideHighlight = readyCooldownSection = Ring{};
}

GIPowerUps::Clone GIPowerUps::CloneSlot(const std::map<int32_t, const MPowerupClass*>& pictures, int32_t state) {
    Clone clone;
    cGuiElement* slotTemplate = supportManager ? supportManager->ItemTemplate() : nullptr;
    if (!slotTemplate) return clone;
    clone.group = slotTemplate->Clone(slotTemplate->GetParent());
    clone.group->SetVisible(true);
    clone.icon = FindBelow(clone.group, "icon_L_Icon");
    SetShown(FindBelow(clone.icon, "number_Text"), false);
    ShowIconState(clone.icon, 3);
    // The pictures in index order, so that the ring's state numbers hold for the clone too.
    if (auto* icon = ClassCast<cGuiIcon>(clone.icon))
        for (const auto& [index, powerupClass] : pictures)
            if (powerupClass && powerupClass->icon.Length())
                icon->AddState(powerupClass->icon, kWhole, nullptr, nullptr);
    if (state > 0) ShowIconState(clone.icon, state);
    clone.highlight = FindBelow(clone.group, "circle_HL_Icon");
    SetShown(clone.highlight, false);
    SetShown(FindBelow(clone.group, "circle_small_01_Group"), false);
    SetShown(FindBelow(clone.group, "circle_small_02_Group"), false);
    return clone;
}

void GIPowerUps::AddPictures(const std::vector<const MPowerupClass*>& classes, Ring& icons,
                             cStringNoCaseMap<int32_t>& index, std::map<int32_t, const MPowerupClass*>& byIndex) {
    for (const MPowerupClass* powerupClass : classes) {
        if (!powerupClass || powerupClass->icon.Length() == 0 || index.count(powerupClass->name)) continue;
        int32_t state = -1;
        for (cGuiElement* element : icons)
            if (auto* icon = ClassCast<cGuiIcon>(element))
                state = icon->AddState(powerupClass->icon, kWhole, nullptr, nullptr);
        if (state < 0) continue;
        index[powerupClass->name] = state;
        byIndex[state] = powerupClass;
    }
}

// --- The lists ---

void GIPowerUps::Refresh() {
    MPowerupDisplayList lists;
    if (MPowerupManager* manager = GetPowerupManager()) manager->CollectDisplayList(lists, false, false);
    readyList = lists.held;
    sideList = lists.permanents;
    const std::vector<const MPowerupClass*> ready = ReadyClasses(lists);
    std::vector<const MPowerupClass*> side;
    for (const MOwnedPowerup* owned : sideList)
        side.push_back(owned ? owned->powerupClass : nullptr);
    AddPictures(ready, readySlotIcon, readyIconIndex, readyClassByIndex);
    AddPictures(side, sideSlotIcon, sideIconIndex, sideClassByIndex);
    const int32_t s = LocalSide();
    if (supportManager)
        for (const MPowerupClass* powerupClass : ready)
            if (powerupClass)
                supportManager->CachePicture(
                    GetVehicleClassIfDefined(powerupClass->sides[static_cast<size_t>(s)].unitClassIndex));
    std::vector<int32_t> counts;
    for (const MPowerupDisplayList::Entry& entry : readyList)
        counts.push_back(entry.count);
    selector.SetItems(ready, counts);
}

// --- The panel ---

void GIPowerUps::ShowName(const MPowerupClass* powerupClass) {
    if (!nameText || !powerupClass) return;
    nameText->SetText(powerupClass->sides[static_cast<size_t>(LocalSide())].name, true);
    const float width = nameText->GetTextWidth() / 960.0f;
    if (width > nameWidth) {
        nameWidth = width;
        nameText->SetVisible(false);
    }
    tileHeight = tileIcon ? tileIcon->GetHeight() : 0.0f;
    tileWidth = nameWidth + kTileMargin;
}

void GIPowerUps::ShowDetail(const MPowerupClass* powerupClass) {
    if (!powerupClass) return;
    if (auto* info = ClassCast<cGuiText>(SupportElement("pum_info_Text")))
        info->SetText(powerupClass->sides[0].description, true);
    cGuiElement* withoutPayload = SupportElement("without_pload_Group");
    cGuiElement* payload = SupportElement("pload_Group");
    cGuiElement* picture = SupportElement("nagykep_Icon");
    if (powerupClass->category == 1) {
        SetShown(withoutPayload, false);
        SetShown(payload, true);
        SetShown(picture, true);
        SetShown(powerUpGroup, false);
        const MPowerupClassSide& side = powerupClass->sides[static_cast<size_t>(LocalSide())];
        MVehicleClass* vehicleClass = GetVehicleClassIfDefined(side.unitClassIndex);
        cGuiElement* payloadIcon = FindBelow(payload, "icon_L_Icon");
        ShowIconState(payloadIcon, 0);
        if (side.equipmentIndex != 0) ShowIconState(payloadIcon, 3);
        if (vehicleClass && supportManager) {
            supportManager->CachePicture(vehicleClass);
            supportManager->ShowClassPicture(vehicleClass);
        } else {
            ShowIconState(picture, 0);
        }
        return;
    }
    SetShown(withoutPayload, true);
    SetShown(payload, false);
    SetShown(picture, false);
    SetShown(powerUpGroup, true);
    if (powerupClass->name.EqualsNoCase("radar_sweep")) {
        SetShown(radarIcon, true);
        return;
    }
    SetShown(radarIcon, false);
    SetShown(colorIcon, true);
    const auto shown = TargetIconsShown(powerupClass->targetFilter);
    for (int32_t k = 0; k < kTargetIconCount; ++k)
        SetShown(targetIcons[static_cast<size_t>(k)], shown[static_cast<size_t>(k)]);
}

// --- Opening and closing ---

void GIPowerUps::OnShow() {
    if (cGuiElement* tip = SupportElement("powerup_tip_FrameBox"))
        tip->SetAbsolutePosition({tipFramePosition[0], tipFramePosition[1], tipFramePosition[2]});
    SetShown(supportRoot, true);
    for (const char* name : {"circle_full_Section", "circle_left_Section", "circle_right_Section"})
        SetShown(SupportElement(name), false);
    if (supportManager) supportManager->BuildWheelItems();
    PlaySound(GISupportManager::kOpen);
    SetShown(SupportElement("map_Group"), true);
    cGuiElement* tip = SupportElement("powerup_tip_FrameBox");
    SetShown(tip, true);
    if (tip) tip->SetSize(kTipWidth, kTipHeight);
    SetShown(SupportElement("minimap_map_Icon"), false);
    SetShown(SupportElement("minimap_FrameBox"), false);
    // The description reads inside the tip's frame below the rings, clear of the counters and
    // objectives across the top of the screen, wrapped to the frame's width.
    if (auto* info = ClassCast<cGuiText>(SupportElement("pum_info_Text")); info && tip) {
        const cVector3 at = tip->GetAbsolutePosition();
        info->multiline = true;
        info->align = cGuiText::kLeft;
        info->SetSize(kTipWidth - 2.0f * kTipMargin, kTipHeight - 2.0f * kTipMargin);
        info->SetAbsolutePosition({at.x + kTipMargin, at.y + kTipMargin, at.z - 15.0f});
    }
    SetShown(SupportElement("pum_info_Text"), true);
    TakeOverRingElements();
    SetShown(nameText, false);
    firstFrame = true;
    slideActive = true;
    slideProgress = 0.0f;
    readyFading = false;
    SetShown(emptyCircleIcon, true);
    SetShown(tileIcon, true);
    SetShown(rightCircleIcon, true);
    PlaceInfoRoot(-0.3f);
    if (rightCircleIcon) {
        const cVector3 at = rightCircleIcon->GetAbsolutePosition();
        rightCapPosition = {at.x, at.y, at.z};
    }
    selector.SetListener(this);
    selector.slotPosition = selector.selectedIndex = 0;
    nameWidth = 0.0f;
    Refresh();
    if (!readyList.empty()) {
        mode = 0;
        nameWidth = 0.0f;
        ShowName(readyList.front().owned ? readyList.front().owned->powerupClass : nullptr);
        readyCountSeen = static_cast<int32_t>(readyList.size());
    } else {
        mode = 1;
        sideFirst = sideSlot = sideSelected = 0;
        nameWidth = 0.0f;
        if (!sideList.empty() && sideList.front()) ShowName(sideList.front()->powerupClass);
        for (cGuiElement* icon : readySlotIcon)
            SetShown(icon, false);
        readyCountSeen = 0;
    }
    sideListChanged = false;
    sideFadeTimer = 0.0f;
    sidePrevious.clear();
    if (MHintSystem* hints = GetHintSystem())
        hints->ShowHint(cString(hints->IsHintStored(cString(kFirstUseHint)) ? kPermanentHint : kFirstUseHint), false);
}

void GIPowerUps::OnHide() {
    if (g_InGameView && g_InGameView->warnings) g_InGameView->warnings->SetWarningText(cString());
    if (g_InGameView && g_InGameView->hintPanel) g_InGameView->hintPanel->HideHint();
    SetShown(supportRoot, false);
    SetShown(nameText, false);
    // The support manager shows the same layout: the description goes with the display.
    SetShown(SupportElement("pum_info_Text"), false);
    for (const char* name : {"without_pload_Group", "pload_Group", "nagykep_Icon"})
        SetShown(SupportElement(name), true);
    SetShown(powerUpGroup, false);
    for (const char* name : {"circle_full_Section", "circle_left_Section", "circle_right_Section"})
        SetShown(SupportElement(name), true);
    PlaySound(GISupportManager::kClose);
    SetShown(infoRoot, true);
    if (rightCircleIcon && emptyCircleIcon)
        rightCircleIcon->SetAbsolutePosition(emptyCircleIcon->GetAbsolutePosition());
    SetShown(emptyCircleIcon, false);
    SetShown(tileIcon, false);
    PlaceInfoRoot(supportManager && supportManager->IsSupportAvailable() ? -0.1f : -0.25f);
    DeleteHeldGroups();
    readyIconIndex.clear();
    readyClassByIndex.clear();
    sideIconIndex.clear();
    sideClassByIndex.clear();
    if (supportManager) supportManager->BuildWheelItems();
}

void GIPowerUps::HideInfoPanel() {
    SetShown(infoRoot, false);
}

void GIPowerUps::UpdateInfoPanel() {
    if (shouldBeVisible || !infoRoot) return;
    if (supportManager && supportManager->IsShown()) {
        SetShown(infoRoot, false);
        return;
    }
    const MPowerupManager* manager = GetPowerupManager();
    const bool has = manager && manager->HasLocalPowerups();
    SetShown(infoRoot, has);
    SetShown(nameText, !has);
    if (rightCircleIcon && emptyCircleIcon)
        rightCircleIcon->SetAbsolutePosition(emptyCircleIcon->GetAbsolutePosition());
    SetShown(emptyCircleIcon, !has);
    SetShown(tileIcon, !has);
    PlaceInfoRoot(supportManager && supportManager->IsSupportAvailable() ? -0.1f : -0.3f);
}

// --- The side ring ---

GIPowerUps::SideStep GIPowerUps::SidePrevious(int32_t n, int32_t first, int32_t slot, int32_t selected) {
    SideStep step{false, first, slot, selected, false, false};
    if (n <= 0 || !(slot > 0 || n > GPowerUpSelector::kSlots)) return step;
    step.allowed = true;
    if (slot > 0) {
        step.slot = slot - 1;
    } else {
        step.first = (first == 0 ? n : first) - 1;
        step.turns = true;
        step.direction = false;
    }
    step.selected = (selected + n - 1) % n;
    return step;
}

GIPowerUps::SideStep GIPowerUps::SideNext(int32_t n, int32_t first, int32_t slot, int32_t selected) {
    SideStep step{false, first, slot, selected, false, false};
    if (n <= 0 || !(slot < n - 1)) return step;
    step.allowed = true;
    if (slot == GPowerUpSelector::kSlots - 1) {
        if (n > GPowerUpSelector::kSlots) {
            step.first = (first + 1) % n;
            step.turns = true;
            step.direction = true;
        }
    } else {
        step.slot = slot + 1;
    }
    step.selected = (selected + 1) % n;
    return step;
}

void GIPowerUps::SnapshotSideList() {
    sideSnapshot.clear();
    for (const MOwnedPowerup* owned : sideList) {
        const SEntity* owner = owned && owned->binding ? owned->binding->building : nullptr;
        sideSnapshot.push_back(owner ? owner->Id() : 0);
    }
    if (firstFrame) {
        sidePrevious = sideSnapshot;
        return;
    }
    if (sideSnapshot != sidePrevious) {
        sideListChanged = true;
        sideFadeTimer = 1.0f;
    }
    sidePrevious = sideSnapshot;
}

void GIPowerUps::LayoutSideRing() {
    if (!sideTurning) SnapshotSideList();
    if (sideListChanged && !sideRelayoutPending) return;
    sideRelayoutPending = false;
    for (cGuiElement* icon : sideSlotIcon)
        SetShown(icon, false);
    const auto n = static_cast<int32_t>(sideList.size());
    for (int32_t i = 0; i < GPowerUpSelector::kSlots && i < n; ++i) {
        const auto k = static_cast<size_t>(i);
        SetShown(sideSlotIcon[k], true);
        const MOwnedPowerup* owned = sideList[static_cast<size_t>((i + sideFirst) % n)];
        if (owned && owned->powerupClass) {
            const auto found = sideIconIndex.find(owned->powerupClass->name);
            if (found != sideIconIndex.end()) ShowIconState(sideSlotIcon[k], found->second);
        }
        if (mode == 1) SetShown(sideHighlight[k], i == sideSlot);
    }
}

void GIPowerUps::UpdateSideRingFade(float dt) {
    if (!sideListChanged || firstFrame) return;
    sideFadeTimer = std::max(0.0f, sideFadeTimer - dt);
    const float t = sideFadeTimer;
    if (t <= 0.5f) {
        sideSlot = sideFirst = sideSelected = 0;
        sideRelayoutPending = true;
        LayoutSideRing();
    }
    for (cGuiElement* group : sideSlotGroup)
        if (group) group->SetAlphaRecursive(GPowerUpSelector::FadeOpacity(t));
    if (t <= 0.0f) sideListChanged = false;
}

void GIPowerUps::UpdateSideRing() {
    const auto n = static_cast<int32_t>(sideList.size());
    bool movedNow = false;
    if (!sideTurning && !sideListChanged) {
        SideStep step;
        if (InputIsActionDown(kPrevious)) step = SidePrevious(n, sideFirst, sideSlot, sideSelected);
        if (!step.allowed && InputIsActionDown(kNext)) step = SideNext(n, sideFirst, sideSlot, sideSelected);
        if (step.allowed) {
            PlaySelectionSound();
            sideFirst = step.first;
            sideSlot = step.slot;
            sideSelected = step.selected;
            if (step.turns) {
                sideTurnDirection = step.direction;
                StartSideRingRotation();
            }
            movedNow = true;
        }
    }
    if (movedNow) {
        if (sideSelected < n && sideList[static_cast<size_t>(sideSelected)])
            ShowName(sideList[static_cast<size_t>(sideSelected)]->powerupClass);
        LayoutSideRing();
    }
    if (sideSelected < n && sideList[static_cast<size_t>(sideSelected)])
        ShowDetail(sideList[static_cast<size_t>(sideSelected)]->powerupClass);
}

void GIPowerUps::StartSideRingRotation() {
    sideTurning = true;
    SetShown(sideArrows[0], false);
    SetShown(sideArrows[1], false);
    // Direction true brings a later entry in at slot 3 and lets slot 0 go.
    const int32_t entering = sideTurnDirection ? GPowerUpSelector::kSlots - 1 : 0;
    const size_t leaving = sideTurnDirection ? 0 : GPowerUpSelector::kSlots - 1;
    sideLeavingGroup = sideSlotGroup[leaving];
    sideLeavingIcon = sideSlotIcon[leaving];
    sideLeavingHighlight = sideHighlight[leaving];
    SetShown(sideLeavingHighlight, false);
    if (sideTurnDirection) {
        for (size_t k = 0; k + 1 < GPowerUpSelector::kSlots; ++k) {
            sideSlotGroup[k] = sideSlotGroup[k + 1];
            sideSlotIcon[k] = sideSlotIcon[k + 1];
            sideHighlight[k] = sideHighlight[k + 1];
        }
    } else {
        for (size_t k = GPowerUpSelector::kSlots - 1; k > 0; --k) {
            sideSlotGroup[k] = sideSlotGroup[k - 1];
            sideSlotIcon[k] = sideSlotIcon[k - 1];
            sideHighlight[k] = sideHighlight[k - 1];
        }
    }
    const Clone clone = CloneSlot(sideClassByIndex, 0);
    const auto e = static_cast<size_t>(entering);
    sideSlotGroup[e] = clone.group;
    sideSlotIcon[e] = clone.icon;
    sideHighlight[e] = clone.highlight;
    for (int32_t n = 0; n < GPowerUpSelector::kSlots; ++n)
        SetShown(FindBelow(clone.group, SectionName(n).CStr()), false);
    const GPowerUpSelector::TurnAngles angles = GPowerUpSelector::SideTurn(1.0f, sideTurnDirection);
    if (clone.group) clone.group->SetRotate(angles.slots[e]);
    if (clone.icon) clone.icon->SetRotate(-angles.slots[e]);
    sideTurnProgress = 1.0f;
    if (supportManager) supportManager->SetItemAlpha(clone.group, 0.0f);
}

void GIPowerUps::AnimateSideRingRotation(float dt) {
    if (!sideTurning) return;
    sideTurnProgress = std::max(0.0f, sideTurnProgress - GPowerUpSelector::kTurnRate * dt);
    const float p = sideTurnProgress;
    const GPowerUpSelector::TurnAngles angles = GPowerUpSelector::SideTurn(p, sideTurnDirection);
    if (sideLeavingGroup) sideLeavingGroup->SetRotate(angles.leaving);
    if (sideLeavingIcon) sideLeavingIcon->SetRotate(-angles.leaving);
    for (size_t k = 0; k < GPowerUpSelector::kSlots; ++k) {
        if (sideSlotGroup[k]) sideSlotGroup[k]->SetRotate(angles.slots[k]);
        if (sideSlotIcon[k]) sideSlotIcon[k]->SetRotate(-angles.slots[k]);
    }
    if (supportManager) {
        supportManager->SetItemAlpha(sideLeavingGroup, p);
        supportManager->SetItemAlpha(sideSlotGroup[sideTurnDirection ? GPowerUpSelector::kSlots - 1 : 0], 1.0f - p);
    }
    if (p > 0.0f) return;
    delete sideLeavingGroup;
    sideLeavingGroup = sideLeavingIcon = sideLeavingHighlight = nullptr;
    sideTurning = false;
    SetShown(sideArrows[0], true);
    SetShown(sideArrows[1], true);
}

void GIPowerUps::UpdateReadyFade(float dt) {
    readyFadeTimer -= 2.0f * dt;
    if (readyFadeTimer < 0.0f) {
        readyFadeTimer = 0.0f;
        readyFading = false;
    }
    const float opacity = GPowerUpSelector::FadeOpacity(readyFadeTimer);
    for (size_t k = 0; k < GPowerUpSelector::kSlots; ++k) {
        if (readySlotGroup[k]) readySlotGroup[k]->SetAlphaRecursive(opacity);
        if (readyCooldownSection[k]) readyCooldownSection[k]->SetAlpha(opacity * 0.5f);
    }
}

// --- The frame ---

bool GIPowerUps::FireRequested() const {
    const cInputActionMap* input = GetInputManager();
    const cInputPressState* press = input ? input->GetPressState(kFire) : nullptr;
    return press ? press->fastRelease || press->holdPress : InputIsActionDown(kFire);
}

void GIPowerUps::Update(float dt) {
    if (!IsShown()) return;
    bool critical = false;
    cString hint;
    HasHintOn(GetHintSystem(), critical, hint);
    if (critical) return;
    // The name tile grows out of the right cap while the slide-in runs.
    if (tileIcon) tileIcon->SetSize(tileWidth * slideProgress, tileHeight);
    if (rightCircleIcon && tileIcon)
        rightCircleIcon->SetAbsolutePosition(
            {rightCapPosition[0] + tileIcon->GetWidth(), rightCapPosition[1], rightCapPosition[2]});
    if (nameText && rightCircleIcon) {
        cVector3 at = nameText->GetAbsolutePosition();
        at.x = rightCircleIcon->GetAbsolutePosition().x - nameWidth * 0.5f;
        nameText->SetAbsolutePosition(at);
        if (!slideActive) nameText->SetVisible(true);
    }
    if (g_InGameView && g_InGameView->warnings)
        g_InGameView->warnings->SetWarningText(cString("ingame.pum_annoying_message_pc"));
    SetArrows("up_2_Icon", "up_3_Icon", readyList.size() > GPowerUpSelector::kSlots && !selector.turning);
    SetArrows("up_1_Icon", "up_4_Icon", sideList.size() > GPowerUpSelector::kSlots && !sideTurning);
    if (MHintSystem* hints = GetHintSystem(); hints && !hint.EqualsNoCase(kPermanentHint))
        hints->ShowHint(cString(kPermanentHint), false);
    const auto readyCount = static_cast<int32_t>(readyList.size());
    if (readyCount != readyCountSeen) {
        for (cGuiElement* highlight : readyHighlight)
            SetShown(highlight, false);
        selector.slotPosition = selector.selectedIndex = 0;
        SetShown(readyHighlight[0], true);
        readyCountSeen = readyCount;
        readyFadeTimer = 1.0f;
        readyFading = true;
    }
    if (readyFading) {
        UpdateReadyFade(dt);
        selector.UpdateCooldownArcs();
        return;
    }
    AnimateSideRingRotation(dt);
    UpdateSideRingFade(dt);
    if (slideActive) {
        slideProgress += dt * 8.0f;
        if (slideProgress >= 1.0f) {
            slideActive = false;
            slideProgress = 1.0f;
            if (nameText && rightCircleIcon) {
                cVector3 at = nameText->GetAbsolutePosition();
                at.x = rightCircleIcon->GetAbsolutePosition().x - nameWidth * 0.5f;
                nameText->SetAbsolutePosition(at);
                nameText->SetVisible(true);
            }
            if (nameText && nameText->GetTextWidth() / 960.0f >= nameWidth) {
                nameWidth = nameText->GetTextWidth() / 960.0f;
                nameText->SetVisible(false);
                tileHeight = tileIcon ? tileIcon->GetHeight() : 0.0f;
                tileWidth = nameWidth + kTileMargin;
            }
        }
        if (tileIcon) tileIcon->SetSize(tileWidth * slideProgress, tileHeight);
        if (rightCircleIcon && tileIcon)
            rightCircleIcon->SetAbsolutePosition(
                {rightCapPosition[0] + tileIcon->GetWidth(), rightCapPosition[1], rightCapPosition[2]});
        if (supportRoot) supportRoot->SetAlphaRecursive(slideProgress);
    }
    if (mode == 0 && !sideList.empty() && InputIsActionDown(kToSideRing) && !selector.turning) {
        for (cGuiElement* highlight : readyHighlight)
            SetShown(highlight, false);
        mode = 1;
        if (sideSelected < static_cast<int32_t>(sideList.size()) && sideList[static_cast<size_t>(sideSelected)])
            ShowName(sideList[static_cast<size_t>(sideSelected)]->powerupClass);
        PlaySound(GISupportManager::kLeftRight);
    } else if (mode == 1 && !readyList.empty() && InputIsActionDown(kToReadyRing) && !sideTurning) {
        mode = 0;
        selector.relayoutPending = true;
        selector.Layout();
        for (cGuiElement* highlight : sideHighlight)
            SetShown(highlight, false);
        PlaySound(GISupportManager::kLeftRight);
    }
    LayoutSideRing();
    if (readyList.empty()) mode = 1;
    if (mode == 0)
        selector.Update(dt);
    else
        UpdateSideRing();
    if (!readyList.empty() && mode == 0 && FireRequested()) {
        const auto i =
            static_cast<size_t>(std::clamp(selector.selectedIndex, 0, static_cast<int32_t>(readyList.size()) - 1));
        ++fired;
        MOwnedPowerup* owned = readyList[i].owned;
        const cString name = owned && owned->powerupClass ? owned->powerupClass->name : cString();
        MPowerupManager* manager = GetPowerupManager();
        const bool used = manager && owned && manager->UseLocal(owned);
        DebugPrintf("GIPowerUps use %s %d", name.CStr(), used ? 1 : 0);
    }
    if (mode == 1) LayoutSideRing();
    firstFrame = false;
}
