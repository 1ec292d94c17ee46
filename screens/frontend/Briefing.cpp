#include "screens/frontend/Briefing.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputSetup.h"
#include "net/MultiPlayer.h"
#include "screens/Backgrounds.h"
#include "screens/Help.h"
#include "screens/Loading.h"
#include "screens/MissionTree.h"
#include "screens/ScreenHelpers.h"
#include "screens/SessionChecks.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "world/GameWorld.h"

#include <set>
#include <string>

bool g_SkipBriefings = false;

namespace {

constexpr const char* kTitleKey = "BRIEFING";
constexpr const char* kPrimaryKey = "PRIMARY OBJECTIVE";
constexpr const char* kSecondaryKey = "SECONDARY OBJECTIVE";
constexpr const char* kBackKey = "BACK";
constexpr const char* kModeGroups[] = {"Duel_Group", "Escort_Group", "Siege_Group", "Competitive_Group",
                                       "Island_Capture_Group"};
// Game modes with a group of their own: duel 4, escort 5, siege 6, competitive 7 (each at its
// place in kModeGroups); every other mode shows the island capture's.
constexpr int32_t kFirstOwnMode = 4;
constexpr int32_t kLastOwnMode = 7;
constexpr int32_t kIslandCaptureGroup = 4;

const char* ModeGroupName(int32_t mode) {
    return mode >= kFirstOwnMode && mode <= kLastOwnMode ? kModeGroups[mode - kFirstOwnMode]
                                                         : kModeGroups[kIslandCaptureGroup];
}

void SetOpacity(cGuiElement* element, float opacity) {
    if (element && element->GetNode()) element->GetNode()->SetDissolve(opacity, true);
}

} // namespace

GIBriefing::~GIBriefing() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    // A layer the manager no longer lists went with it (or with a scene's reload) already.
    auto drop = [gui](cGuiLayer* layer) {
        if (layer && gui->FindLayer(layer->GetName()) == layer) gui->DeleteElement(layer);
    };
    drop(listRoot);
    drop(gridRoot);
    // With "skipBriefings" every name holds the one layout: it goes once.
    std::set<cGuiLayer*> loaded;
    for (const auto& [name, layout] : layouts)
        loaded.insert(layout);
    for (cGuiLayer* layout : loaded)
        drop(layout);
}

void GIBriefing::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    listRoot = gui->GetScreen(cString(kListLayout), true, false);
    if (layouts.empty()) Preload(GetMissionTree()->Groups());
    gridRoot = gui->GetScreen(cString(kGridLayout), true, false);
    gridRoot->SetVisible(false);
    listRoot->SetVisible(false);
    objectiveList = ClassCast<cGuiListbox>(FindBelow(listRoot, "Main_Listbox"));
    if (objectiveList) {
        objectiveList->SetListener(this);
        objectiveList->SetInputCallback(
            [](bool& up, bool& down, bool& accept) { MenuListNavigation(0, up, down, accept); });
        entryTemplate = ClassCast<cGuiText>(FindBelow(objectiveList, "MainListbox_Text"));
        if (entryTemplate) entryTemplate->SetVisible(false);
    }
}

void GIBriefing::Preload(const std::vector<sMissionGroup>& groups) {
    cGuiManager* gui = cGuiManager::Instance();
    int32_t index = 0;
    for (const sMissionGroup& group : groups)
        for (const sMissionRecord& record : group.missions) {
            const cString& name = record.BriefingLayout();
            if (name.Length() == 0 || layouts.count(name.CStr())) continue;
            cString path("briefings/");
            path.Append(g_SkipBriefings ? kSkipLayout : name.CStr());
            cGuiLayer* layout = gui->GetScreen(path, true, false);
            layout->SetVisible(false);
            layouts[name.CStr()] = layout;
            if (GILoading* loading = GILoading::Instance())
                loading->Progress(kProgressStart + kProgressStep * static_cast<float>(index));
            ++index;
        }
    if (g_SkipBriefings)
        DebugPrintf("GIBriefing: preloaded %d briefing layouts as %s", index, kSkipLayout);
    else
        DebugPrintf("GIBriefing: preloaded %d briefing layouts", index);
}

void GIBriefing::CollectElements(std::vector<cGuiElement*>& out) {
    if (listRoot) out.push_back(listRoot);
}

cGuiLayer* GIBriefing::Layout(const cString& name) const {
    const auto found = layouts.find(name.CStr());
    return found == layouts.end() ? nullptr : found->second;
}

void GIBriefing::SetMission(const sMissionRecord& record, int32_t side) {
    mission.name = record.name;
    mission.date = record.date;
    const sMissionRecord::sSide& chosen =
        record
            .sides[side == sMissionRecord::kSideJapanese ? sMissionRecord::kSideJapanese : sMissionRecord::kSideAllied];
    mission.briefingLayout = chosen.briefingLayout;
    mission.primaryObjectives = chosen.primaryObjectives;
    mission.secondaryObjectives = chosen.secondaryObjectives;
}

void GIBriefing::OnShow() {
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) {
        backgrounds->SelectSet(kBackgroundSet);
        backgrounds->SetTitleText(cString(kTitleKey));
    }
    SetShown(gridRoot, true);
    // The screen's own keys on the help line (the list's arrows and the way back).
    if (GIHelp* help = FindHelpLine()) {
        help->SetButtons({{{GIHelp::kGlyphNavigate, cString("FE.help_navigate"), 2},
                           {GIHelp::kGlyphBack, cString("FE.help_back"), 2},
                           {},
                           {},
                           {}}});
        help->ShowText(cString());
    }
    currentObjective = 0;
    objectiveGroups.clear();
    markerGroups.clear();
    primaryCount = secondaryCount = 0;
    missionLayout = Layout(mission.briefingLayout);
    modeGroup = nullptr;
    if (missionLayout && g_SkipBriefings) {
        modeGroup = missionLayout;
    } else if (missionLayout) {
        for (const char* name : kModeGroups)
            SetShown(FindBelow(missionLayout, name), false);
        modeGroup = FindBelow(missionLayout, ModeGroupName(g_World ? g_World->GetGameMode() : 0));
    }
    backgroundGroup = modeGroup ? FindBelow(modeGroup, "BG_01_Group") : nullptr;
    SetShown(missionLayout, true);
    SetShown(modeGroup, true);
    SetOpacity(modeGroup, 1.0f);
    if (modeGroup) {
        primaryCount = CollectObjectives("_pri_objective_Group", "_pri_Group");
        secondaryCount = CollectObjectives("_sec_objective_Group", "_sec_Group");
    }

    if (!objectiveList) return;
    objectiveList->Clear();
    objectiveList->SetSelected(true);
    for (int32_t i = 0; i < primaryCount; ++i)
        AddEntry(kPrimaryKey);
    for (int32_t i = 0; i < secondaryCount; ++i)
        AddEntry(kSecondaryKey);
    AddEntry(kBackKey);
    for (int32_t i = 0; i < static_cast<int32_t>(objectiveGroups.size()); ++i)
        Emphasise(i, i == 0 && primaryCount > 0);
    if (cGuiElement* first = objectiveList->GetItem(0))
        first->SetPosY(first->GetPosition().y + first->GetHeight() * 0.5f);
    objectiveList->SelectIndexSilently(0);
    objectiveList->LayoutItems();
}

int32_t GIBriefing::CollectObjectives(const char* objectiveSuffix, const char* markerSuffix) {
    int32_t found = 0;
    for (int32_t n = 1;; ++n) {
        const std::string number = std::to_string(n);
        cGuiElement* objective = modeGroup->FindChild((number + objectiveSuffix).c_str());
        if (!objective) break;
        cGuiElement* marker = FindBelow(modeGroup, (number + markerSuffix).c_str());
        objectiveGroups.push_back(objective);
        markerGroups.push_back(marker);
        SetShown(objective, true);
        SetShown(marker, true);
        ++found;
    }
    return found;
}

void GIBriefing::AddEntry(const char* key) {
    if (!entryTemplate) return;
    auto* entry = ClassCast<cGuiText>(entryTemplate->Clone(objectiveList));
    if (!entry) return;
    entry->SetVisible(true);
    entry->SetTextC(key, true);
    objectiveList->InsertItem(entry);
}

void GIBriefing::Emphasise(int32_t objective, bool emphasised) {
    if (objective < 0 || objective >= static_cast<int32_t>(objectiveGroups.size())) return;
    cGuiElement* group = objectiveGroups[static_cast<size_t>(objective)];
    SetOpacity(group, emphasised ? 1.0f : kDimmed);
    SetOpacity(markerGroups[static_cast<size_t>(objective)], emphasised ? 1.0f : kDimmed);
    SetShown(group->FindChild("Text"), emphasised);
}

void GIBriefing::OnHighlightChanged(cGuiElement* item, cGuiListbox* list) {
    if (!list || !item) return;
    const int32_t entry = list->GetSelectedIndex();
    if (entry < 0 || entry >= primaryCount + secondaryCount) return;
    Emphasise(currentObjective, false);
    Emphasise(entry, true);
    currentObjective = entry;
}

void GIBriefing::OnItemActivated(cGuiElement*, cGuiListbox* list) {
    if (list && list->GetSelectedIndex() == primaryCount + secondaryCount) GoBack();
}

void GIBriefing::Update(float) {
    if (isShown && IsMenuActionTriggered(kBackAction)) GoBack();
}

void GIBriefing::GoBack() {
    if (session_checks::InSession()) {
        if (g_MultiMenuView) g_MultiMenuView->PopRequestInterface();
    } else if (g_MainMenuView) {
        g_MainMenuView->RequestInterface(GVMainMenu::INTF_MISSIONTREE);
    }
}

void GIBriefing::OnHide() {
    objectiveGroups.clear();
    markerGroups.clear();
    SetShown(missionLayout, false);
    SetShown(gridRoot, false);
    SetShown(modeGroup, false);
    SetShown(backgroundGroup, false);
    if (objectiveList) objectiveList->Clear();
}
