#include "screens/views/MainMenuView.h"

#include "core/Automation.h"
#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "mission/HintSystem.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/MissionTree.h"
#include "screens/Rewards.h"
#include "screens/RewardsHost.h"
#include "screens/frontend/Achievements.h"
#include "screens/frontend/Briefing.h"
#include "screens/frontend/Leaderboards.h"
#include "screens/multiplayer/MultiMainMenu.h"
#include "screens/multiplayer/MultiModeSelector.h"
#include "screens/views/LibrariesMenu.h"
#include "screens/views/MenuEntries.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <string>

std::unique_ptr<GVMainMenu> g_MainMenuView;

namespace {

constexpr const char* kLayout = "_MainMenu";
constexpr const char* kMenuEntryKeys[GVMainMenu::kEntryCount] = {"FE.main_campaign", "FE.main_multiplayer",
                                                                 "FE.main_options",  "FE.main_libraries",
                                                                 "FE.main_rewards",  "FE.main_quit"};
constexpr const char* kMenuEntryNames[GVMainMenu::kEntryCount] = {"Campaign_Text",  "Multiplayer_Text", "Options_Text",
                                                                  "Libraries_Text", "Rewards_Text",     "Quit_Text"};
constexpr const char* kNotAvailableKey = "FE.main_not_available";
constexpr const char* kTitleKey = "FE.main_title";
constexpr const char* kLibrariesTitleKey = "FE.main_libraries";
constexpr const char* kLeaderboardsTitleKey = "FE.lb_title";
constexpr const char* kQuitQuestion = "FE_pc.main_quit_confirm";

// What an automation entry stands for: a menu entry and, for "Campaign", the campaign it opens.
struct sAutomationEntry {
    int32_t entry;
    const char* campaign;
};
constexpr sAutomationEntry kAutomationEntries[] = {
    {GVMainMenu::kCampaign, "japan"},
    {GVMainMenu::kCampaign, "usa"},
    {-1, ""},
    {-1, ""},
    {GVMainMenu::kCampaign, "training"},
    {GVMainMenu::kMultiplayer, ""},
    {GVMainMenu::kQuit, ""},
};
constexpr int32_t kAutomationEntryCount = static_cast<int32_t>(std::size(kAutomationEntries));
constexpr int32_t kOpenStep = 4;
constexpr int32_t kBackStep = 6;
constexpr int32_t kStartStep = 7;

bool IsDialogShown() {
    const GIDialogBox* dialog = GIDialogBox::Instance();
    return dialog && dialog->IsShown();
}

void OnQuitAnswer(int32_t answer) {
    DebugPrintf("GVMainMenu: quit answered %d", answer);
    if (answer == GIDialogBox::kAnswerYes && GetGameFlow()) GetGameFlow()->RequestState(cGameFlow::kStateQuit);
}

// What a libraries-menu entry writes into the libraries screen before it is shown: its page, and
// whether it also forgets the mission (the units page: no order of battle from a stale mission).
struct sLibraryOpener {
    int32_t page;
    bool clearsMission;
};
constexpr sLibraryOpener kLibraryOpeners[] = {
    {GIAchievements::kPageTutorials, false},    {GIAchievements::kPageUnits, true},
    {GIAchievements::kPagePowerUps, false},     {GIAchievements::kPageMovies, false},
    {GIAchievements::kPageAchievements, false},
};

} // namespace

GVMainMenu::GVMainMenu()
    : librariesMenu(std::make_unique<GILibrariesMenu>()), leaderboards(std::make_unique<GILeaderboards>()) {
    available[kCampaign] = true;
    available[kMultiplayer] = true;
    available[kOptions] = true;
    available[kLibraries] = true;
    available[kRewards] = true;
    available[kQuit] = true;
}

GVMainMenu::~GVMainMenu() {
    // The game that served the debriefing may be gone already (the process is ending).
    if (rewards) rewards->SetHost(nullptr);
    leaderboards->SetHost(nullptr);
    if (rewards && rewards->IsShown()) rewards->HideNow();
    rewards.reset();
    if (briefing && briefing->IsShown()) briefing->HideNow();
    briefing.reset();
    librariesMenu.reset();
    leaderboards->Show(false);
    if (achievements && achievements->IsShown()) achievements->HideNow();
    if (GIMissionTree* tree = GIMissionTree::Instance()) {
        tree->SetBackHandler(nullptr);
        tree->SetChosenHandler(nullptr);
        tree->SetAcademyHandler(nullptr);
        tree->SetBriefingHandler(nullptr);
        if (tree->IsShown()) tree->HideNow();
    }
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(kLayout) == root) gui->DeleteElement(root);
    if (GIHelp* help = FindHelpLine()) help->Hide();
    // The view goes when a mission loads: the menus' picture goes with it.
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance(); backgrounds && backgrounds->IsShown())
        backgrounds->Hide();
}

const char* GVMainMenu::EntryKey(int32_t entry) {
    return entry >= 0 && entry < kEntryCount ? kMenuEntryKeys[entry] : "";
}

void GVMainMenu::Init() {
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !root) {
        root = gui->GetScreen(kLayout, true, false);
        root->SetVisible(false);
        highlight = root->FindChild("Highlight_Icon");
        BindMenuEntries(root, kMenuEntryNames, kMenuEntryKeys, kEntryCount, this, entries.data());
    }
    GIMissionTree* tree = GetMissionTree();
    tree->Create();
    tree->SetBackHandler([this] { OnTreeLeft(); });
    if (!briefing) {
        briefing = std::make_unique<GIBriefing>();
        briefing->Create();
    }
    tree->SetChosenHandler([this](const sMissionRecord& record) { return ChooseMission(record); });
    tree->SetAcademyHandler([this](const sMissionRecord& record) { OpenMissionTutorials(record); });
    // The briefing of the highlighted mission, over the tree; leaving it comes back to the tree.
    tree->SetBriefingHandler([this](const sMissionRecord& record) {
        if (!briefing) return;
        briefing->SetMission(record, MissionSide(record));
        briefingFromTree = true;
        SelectInterface(INTF_BRIEFING);
    });
    librariesMenu->Init();
    librariesMenu->SetOpenHandler([this](int32_t page) { OpenLibrary(page); });
    librariesMenu->SetBackHandler([this] {
        startPage = kStartPageList;
        SelectInterface(INTF_MAINMENU);
    });
    librariesMenu->SetLeaderboardsHandler([this] { OpenLeaderboards(); });
    leaderboards->Init();
    leaderboards->SetBackHandler([this] { OpenLibrariesMenu(); });
    if (!achievements) {
        achievements = std::make_unique<GIAchievements>();
        achievements->Create();
    }
    if (!rewards) {
        rewards = std::make_unique<GIRewards>();
        rewards->SetLibrary(achievements.get());
        rewards->Create();
    }
    RefreshList();
}

void GVMainMenu::Activate() {
    GView::Activate();
    GIBackgrounds* backgrounds = GetBackgroundsScreen();
    backgrounds->SelectSet(GIBackgrounds::kFrontEndSet);
    backgrounds->Select(0, 0, 0, cString(kTitleKey));
    backgrounds->Show();
    if (GIHelp* help = FindHelpLine()) {
        help->SetInGameStyle(false);
        help->Show();
    }
    SelectInterface(shownInterface == INTF_MISSIONTREE || shownInterface == INTF_REWARDS ? shownInterface
                                                                                         : INTF_MAINMENU);
}

void GVMainMenu::Deactivate() {
    GView::Deactivate();
    ShowList(false);
    librariesMenu->Show(false);
    if (leaderboards->IsShown()) leaderboards->Show(false);
    if (GIMissionTree* tree = GIMissionTree::Instance(); tree && tree->IsShown()) tree->Hide();
    if (rewards && rewards->IsShown()) rewards->Hide();
    if (briefing && briefing->IsShown()) briefing->Hide();
    if (achievements && achievements->IsShown()) achievements->Hide();
    if (GIHelp* help = FindHelpLine()) help->Hide();
}

void GVMainMenu::SelectInterface(int32_t id) {
    // The main menu at start page 12 is the mission choice: the tree on the chosen mission.
    if (id == INTF_MAINMENU && startPage == kStartPageMissionChoice) id = INTF_MISSIONTREE;
    GView::SelectInterface(id);
    if (!active) return;
    // The hint library lists what the profile has seen: a profile loaded or changed since shows.
    if (MHintSystem* hints = GetHintSystem()) hints->RebuildKnownHints();
    GIMissionTree* tree = GetMissionTree();
    if (id != INTF_REWARDS && rewards && rewards->IsShown()) rewards->Hide();
    if (id != INTF_BRIEFING && briefing && briefing->IsShown()) briefing->Hide();
    if (id != INTF_LIBRARIES && achievements && achievements->IsShown()) achievements->Hide();
    if (id != INTF_MAINMENU) librariesMenu->Show(false);
    if (id != INTF_LEADERBOARDS && leaderboards->IsShown()) leaderboards->Show(false);
    if (id == INTF_LEADERBOARDS) {
        ShowList(false);
        if (tree->IsShown()) tree->Hide();
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance())
            backgrounds->Select(0, 0, 0, cString(kLeaderboardsTitleKey));
        if (!leaderboards->IsShown()) leaderboards->Show(true);
    } else if (id == INTF_LIBRARIES) {
        ShowList(false);
        if (tree->IsShown()) tree->Hide();
        if (achievements && !achievements->IsShown()) achievements->Show();
    } else if (id == INTF_BRIEFING) {
        ShowList(false);
        if (tree->IsShown()) tree->Hide();
        if (briefing && !briefing->IsShown()) briefing->Show();
    } else if (id == INTF_REWARDS) {
        ShowList(false);
        if (tree->IsShown()) tree->Hide();
        if (rewards) {
            if (rewards->IsShown()) rewards->Hide();
            rewards->Show();
        }
    } else if (id == INTF_MISSIONTREE) {
        ShowList(false);
        // Back from a mission's briefing, the list of the missions it was opened from.
        const bool fromBriefing = briefingFromTree;
        briefingFromTree = false;
        tree->Open(startPage == kStartPageMissionChoice || fromBriefing ? tree->CurrentCampaign() : pendingCampaign);
        // The sea picture behind the menus again: the libraries' pages and the options take it
        // away, coming back from the order of battle the tree stood on black, and the briefing
        // shows a set of its own.
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) {
            backgrounds->SelectSet(GIBackgrounds::kFrontEndSet);
            backgrounds->Select(0, 0, 0, cString("FE.main_campaign"));
        }
    } else {
        if (tree->IsShown()) tree->Hide();
        const bool libraries = id == INTF_MAINMENU && startPage == kStartPageLibraries;
        ShowList(id == INTF_MAINMENU && !libraries);
        if (libraries != librariesMenu->IsShown()) librariesMenu->Show(libraries);
        // The multiplayer mode selector starts again from the main menu.
        if (id == INTF_MAINMENU) GIMultiModeSelector::ResetForMainMenu();
        // The libraries menu stands in the main menu's place under its own title, both on the sea
        // picture.
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance())
            backgrounds->Select(0, 0, 0, cString(libraries ? kLibrariesTitleKey : kTitleKey));
    }
    skipInput = true;
    DebugPrintf("GVMainMenu::interface %d", id);
}

void GVMainMenu::ShowList(bool shown) {
    if (root) root->SetVisible(shown);
    if (shown) {
        RefreshList();
        RefreshHelp();
    }
}

void GVMainMenu::Refresh() {
    ++refreshCount;
    RefreshList();
}

void GVMainMenu::MoveSelection(int32_t step) {
    Highlight(std::clamp(selected + step, 0, kEntryCount - 1));
}

void GVMainMenu::Highlight(int32_t entry) {
    if (entry < 0 || entry >= kEntryCount) return;
    if (entry != selected) pendingCampaign = cString();
    selected = entry;
    RefreshList();
    RefreshHelp();
}

void GVMainMenu::Choose() {
    if (!IsAvailable(selected)) {
        DebugPrintf("GVMainMenu: %s is not available yet", kMenuEntryKeys[selected]);
        if (GIHelp* help = FindHelpLine()) help->ShowText(cString(kNotAvailableKey));
        return;
    }
    if (selected == kQuit) {
        AskQuit();
        return;
    }
    // "Options": the options view takes over until its main page is left.
    if (selected == kOptions) {
        OpenOptions();
        return;
    }
    // "Rewards": the debriefing of the last mission, back here when it is left. Before anything
    // was played there is no debriefing: the entry shows the rewards there are to win instead,
    // each with its locked state (the libraries' achievements page), and Back comes here again.
    if (selected == kRewards) {
        if (!HasDebriefing() && achievements) {
            OpenLibrary(GIAchievements::kPageAchievements);
            libraryReturnPage = kStartPageList;
            DebugPrintf("GVMainMenu: rewards before any play: the achievements page");
            return;
        }
        returnToMenu = true;
        SelectInterface(INTF_REWARDS);
        return;
    }
    // "Libraries": the libraries menu, in place of the list until it is left.
    if (selected == kLibraries) {
        OpenLibrariesMenu();
        return;
    }
    // "Multiplayer": the local network's menus (a missing link is told in a dialog).
    if (selected == kMultiplayer) {
        if (g_MultiMenuView && g_MultiMenuView->MainMenu()) g_MultiMenuView->MainMenu()->StartLanMultiplayer();
        return;
    }
    // "Campaign": the mission tree, at the campaign the automation asked for or at its first page.
    SelectInterface(INTF_MISSIONTREE);
}

void GVMainMenu::OpenLibrariesMenu() {
    startPage = kStartPageLibraries;
    SelectInterface(INTF_MAINMENU);
}

void GVMainMenu::OpenLeaderboards() {
    startPage = kStartPageLibraries;
    SelectInterface(INTF_LEADERBOARDS);
}

bool GVMainMenu::HasDebriefing() const {
    cRewardsHost* host = rewards ? rewards->Host() : nullptr;
    return host && host->ActiveRecord() && host->HasResult();
}

void GVMainMenu::OpenLibrary(int32_t page) {
    if (!achievements) return;
    libraryReturnPage = kStartPageLibraries;
    achievements->page = page;
    for (const sLibraryOpener& opener : kLibraryOpeners) {
        if (opener.page != page || !opener.clearsMission) continue;
        achievements->mission = nullptr;
        achievements->missionSide = GIAchievements::kNoSide;
        achievements->unitChoiceMode = false;
    }
    achievements->noseArtSide = GIAchievements::kBothSides;
    SelectInterface(INTF_LIBRARIES);
}

int32_t GVMainMenu::MissionSide(const sMissionRecord& record) {
    return record.sides[sMissionRecord::kSideAllied].present ? sMissionRecord::kSideAllied
                                                             : sMissionRecord::kSideJapanese;
}

bool GVMainMenu::ChooseMission(const sMissionRecord& record) {
    if (briefing) briefing->SetMission(record, MissionSide(record));
    if (!achievements) return false;
    selectedMission = record;
    missionSelected = true;
    achievements->page = GIAchievements::kPageOrderOfBattle;
    achievements->mission = &selectedMission;
    achievements->missionSide = MissionSide(record);
    achievements->unitChoiceMode = false;
    achievements->noseArtSide = GIAchievements::kBothSides;
    DebugPrintf("GVMainMenu: order of battle of %s, side %d", record.name.CStr(), achievements->missionSide);
    SelectInterface(INTF_LIBRARIES);
    return true;
}

void GVMainMenu::OpenMissionTutorials(const sMissionRecord& record) {
    if (!achievements) return;
    selectedMission = record;
    missionSelected = true;
    achievements->page = GIAchievements::kPageTutorials;
    achievements->mission = &selectedMission;
    achievements->missionSide = GIAchievements::kNoSide;
    achievements->unitChoiceMode = false;
    achievements->noseArtSide = GIAchievements::kBothSides;
    SelectInterface(INTF_LIBRARIES);
}

bool GVMainMenu::StartSelectedMission() {
    if (!missionSelected) return false;
    DebugPrintf("GVMainMenu: start %s", selectedMission.name.CStr());
    return GetMissionTree()->Launch(selectedMission);
}

void GVMainMenu::OpenOptions() {
    Deactivate();
    if (cGameFlow* flow = GetGameFlow()) flow->RequestState(cGameFlow::kStateEnterOptions);
}

void GVMainMenu::ChooseReturnPosition() {
    selected = kCampaign;
    pendingCampaign = cString();
}

void GVMainMenu::AskQuit() {
    GIDialogBox* dialog = GetDialogBoxScreen();
    dialog->ShowRequest(kQuitSlot, cString(kQuitQuestion), sDialogRequest::kYesNo, &OnQuitAnswer,
                        cString("FE.main_quit"));
    dialogWasShown = true;
}

void GVMainMenu::OnTreeLeft() {
    startPage = kStartPageList;
    SelectInterface(INTF_MAINMENU);
}

void GVMainMenu::Update(float time) {
    // A leaderboard read is collected whatever the view shows.
    leaderboards->Update(time);
    if (requestedInterface != shownInterface) SelectInterface(requestedInterface);
    if (active && shownInterface == INTF_LEADERBOARDS) {
        if (!IsDialogShown()) leaderboards->UpdateInput();
        return;
    }
    if (!active || shownInterface != INTF_MAINMENU) return;
    if (librariesMenu->IsShown()) {
        if (!IsDialogShown()) librariesMenu->Update();
        return;
    }
    // The frame that switched the list in, and the frame the dialog box closed in, carry the press
    // that did it: it is not the list's.
    const bool dialogShown = IsDialogShown();
    const bool blocked = skipInput || dialogShown || dialogWasShown;
    skipInput = false;
    dialogWasShown = dialogShown;
    if (blocked) return;
    const sMenuInput input = sMenuInput::Read();
    if (input.back) {
        AskQuit();
        return;
    }
    if (input.up) MoveSelection(-1);
    if (input.down) MoveSelection(1);
    if (input.accept) {
        Choose();
        return;
    }
    if (cAutomation* automation = cAutomation::Instance()) automation->OnScreenEvent(cAutomation::kEventMainMenu, this);
}

bool GVMainMenu::IsListReady() const {
    return active && shownInterface == INTF_MAINMENU && root && !librariesMenu->IsShown() && !IsDialogShown();
}

int32_t GVMainMenu::CurrentEntry() const {
    for (int32_t n = 0; n < kAutomationEntryCount; ++n) {
        const sAutomationEntry& wanted = kAutomationEntries[n];
        if (wanted.entry != selected) continue;
        if (selected != kCampaign || pendingCampaign.EqualsNoCaseStr(cString(wanted.campaign))) return n;
    }
    return -1;
}

void GVMainMenu::SelectEntry(int32_t entry) {
    if (entry < 0 || entry >= kAutomationEntryCount || kAutomationEntries[entry].entry < 0) {
        DebugPrintf("GVMainMenu: automation entry %d has no entry here", entry);
        return;
    }
    Highlight(kAutomationEntries[entry].entry);
    pendingCampaign = cString(kAutomationEntries[entry].campaign);
}

void GVMainMenu::ActivateEntry() {
    Choose();
}

void GVMainMenu::AutomationStep(int32_t event) {
    GIMissionTree* tree = GetMissionTree();
    if (event == kOpenStep) {
        Highlight(kCampaign);
        Choose();
    } else if (event == kBackStep) {
        if (shownInterface == INTF_MISSIONTREE) tree->Back();
    } else if (event == kStartStep) {
        tree->StartCurrent();
    }
}

void GVMainMenu::LeaveStep() {
    Highlight(kQuit);
    AskQuit();
}

void GVMainMenu::StartStep(bool multiplayerCampaign) {
    // The multiplayer campaign's missions start from the multiplayer menu, which is not built.
    if (!multiplayerCampaign) GetMissionTree()->StartCurrent();
}

int32_t GVMainMenu::EntryOf(const cGuiElement* element) const {
    for (int32_t entry = 0; entry < kEntryCount; ++entry)
        if (element && entries[static_cast<size_t>(entry)] == element) return entry;
    return -1;
}

void GVMainMenu::OnPress(cGuiElement* element) {
    const int32_t entry = EntryOf(element);
    if (entry < 0 || !active || shownInterface != INTF_MAINMENU || IsDialogShown()) return;
    Highlight(entry);
    Choose();
}

void GVMainMenu::OnHoverChanged(cGuiElement* element, bool hovered) {
    const int32_t entry = EntryOf(element);
    if (entry >= 0 && hovered && shownInterface == INTF_MAINMENU) Highlight(entry);
}

void GVMainMenu::RefreshList() {
    RefreshMenuEntries(entries.data(), kEntryCount, selected, available.data(), highlight);
}

void GVMainMenu::RefreshHelp() {
    if (!active || shownInterface != INTF_MAINMENU) return;
    GIHelp* help = FindHelpLine();
    if (!help) return;
    help->SetButtons({{{GIHelp::kGlyphNavigate, cString("FE.help_navigate"), 2},
                       {GIHelp::kGlyphSelect, cString("FE.help_select"), 2},
                       {GIHelp::kGlyphBack, cString("FE.main_quit"), 2},
                       {},
                       {}}});
    help->ShowText(IsAvailable(selected) ? cString() : cString(kNotAvailableKey));
}
