#include "screens/multiplayer/MultiMainMenu.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "mission/Achievements.h"
#include "net/MultiPlayer.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/Backgrounds.h"
#include "screens/Help.h"
#include "screens/Rewards.h"
#include "screens/ScreenHelpers.h"
#include "screens/multiplayer/MultiMenuHelpers.h"
#include "screens/multiplayer/MultiMenuHost.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "screens/multiplayer/OnlineChecks.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kOnlineModeLive = 0;
constexpr int32_t kOnlineModeSystemLink = 1;
constexpr int32_t kOnlineModeNone = 2;
// The scale of the selected icon.
constexpr float kSelectedScale = 1.25f;
constexpr const char* kScoreElements[] = {"multiscore_Text", "multiscore_var_Text", "rank_prog_Icon",
                                          "rank_prog_new_Icon", "rankgraf_FrameBox"};
// The list entries' text keys and help keys by id.
constexpr const char* kRankedKeys[] = {"FE.multi_ranked", "FE.multi_player"};
constexpr const char* kRankedHelpKeys[] = {"FE.multi_ranked_help", "FE.multi_player_help"};
constexpr const char* kMainKeys[] = {"FE.multi_quick", "FE.multi_custom", "FE.multi_create"};
constexpr const char* kMainHelpKeys[] = {"FE.multi_quick_help", "FE.multi_custom_help", "FE.multi_create_help"};

void RequestStates(int32_t first, int32_t second) {
    if (cGameFlow* flow = GetGameFlow()) {
        flow->RequestState(first);
        flow->RequestState(second);
    }
}

const char* KeyOf(const char* const* keys, int32_t count, int32_t id) {
    return id >= 0 && id < count ? keys[id] : "";
}

} // namespace

// --- The rules ---

GIMultiMainMenu::sRankPanel GIMultiMainMenu::RankPanel(int32_t rank, const std::vector<int32_t>& thresholds,
                                                       int32_t points, int32_t lastShown) {
    const GIRewards::sRankProgress progress =
        GIRewards::RankProgress(rank, thresholds, points, lastShown == -1 ? points : lastShown);
    sRankPanel panel;
    panel.index = progress.rankIndex;
    panel.nameKey = GIRewards::RankNameKey(progress.rankIndex);
    panel.oldFraction = std::clamp(progress.oldShare, 0.0f, 1.0f);
    panel.newFraction = std::clamp(progress.newShare, 0.0f, 1.0f);
    panel.pointsText = progress.pointsText;
    return panel;
}

int32_t GIMultiMainMenu::RoundHalfDown(float value) {
    return static_cast<int32_t>(std::ceil(value - 0.5f));
}

float GIMultiMainMenu::ScrollToShow(float offset) {
    float best = offset;
    for (int32_t n = 1; n < kVisibleRows; ++n) {
        const float candidate = offset - static_cast<float>(n) * kCellHeight;
        if (std::fabs(candidate) <= std::fabs(best)) best = candidate;
    }
    return best;
}

int32_t GIMultiMainMenu::CellIcon(int32_t shownIcons, int32_t& cellColumn, int32_t& cellRow) {
    if (shownIcons <= 0) return -1;
    const int32_t wanted = cellRow * kColumns + cellColumn;
    if (wanted < shownIcons) return wanted;
    const int32_t last = shownIcons - 1;
    cellColumn = last % kColumns;
    cellRow = last / kColumns;
    return last;
}

// --- The screen ---

GIMultiMainMenu::~GIMultiMainMenu() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    if (listRoot && gui->FindLayer(cString(kListLayout)) == listRoot) gui->DeleteElement(listRoot);
    if (root && gui->FindLayer(cString(kLayout)) == root) gui->DeleteElement(root);
}

cMultiMenuHost* GIMultiMainMenu::Host() const {
    return view ? view->Host() : nullptr;
}

cGuiElement* GIMultiMainMenu::Element(const char* name) const {
    cGuiElement* found = root ? FindBelow(root, name) : nullptr;
    return found ? found : (listRoot ? FindBelow(listRoot, name) : nullptr);
}

void GIMultiMainMenu::Create() {
    GInterface::Create();
    BuildGui();
    pendingScroll = 0.0f;
    column = row = 0;
    if (iconTemplate) gridTop = iconTemplate->GetAbsolutePosition().y;
    rememberedIndex = -1;
    LayoutGrid();
}

void GIMultiMainMenu::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    listRoot = gui->GetScreen(cString(kListLayout), true, false);
    root = gui->GetScreen(cString(kLayout), true, false);
    listRoot->SetVisible(false);
    root->SetVisible(false);
    rankedList = ClassCast<cGuiListbox>(FindBelow(listRoot, "Ranked_Listbox"));
    mainList = ClassCast<cGuiListbox>(FindBelow(listRoot, "Main_Listbox"));
    for (cGuiListbox* list : {rankedList, mainList}) {
        if (!list) continue;
        list->SetInputCallback([](bool& up, bool& down, bool& accept) { MenuListNavigation(0, up, down, accept); });
        if (cGuiElement* entry = FindBelow(list, "MainListbox_Text")) entry->SetVisible(false);
    }
    cGuiElement* bar = Element("slider_FrameBox");
    cGuiElement* barBack = Element("slider_bg_Icon");
    cGuiElement* up = Element("arrow_top_Icon");
    cGuiElement* down = Element("arrow_bottom_Icon");
    scrollBar.Attach(bar, barBack && bar ? barBack->GetHeight() - bar->GetHeight() : 0.0f, up, down);
    scrollBar.Reset(Element("achievement_Group"));
    for (cGuiElement* element : {up, down, bar})
        if (element) {
            element->SetEventHandler(this, false);
            element->SetMouseHit(true);
        }
    selectFrame = Element("select_FrameBox");
    SetShown(selectFrame, false);

    // One icon per multiplayer achievement, cloned from the template, which stays hidden.
    iconTemplate = Element("achievement_0_Icon");
    icons.clear();
    iconCodes.clear();
    iconNames.clear();
    iconDescriptions.clear();
    const MAchievements* achievements = GetAchievements();
    if (!iconTemplate || !achievements) return;
    iconTemplate->SetVisible(false);
    for (const cString& code : achievements->Codes()) {
        const auto found = std::find_if(achievements->Begin(), achievements->End(),
                                        [&](const auto& entry) { return entry.first.EqualsNoCaseStr(code); });
        if (found == achievements->End() || !found->second.Multi) continue;
        cGuiElement* icon = iconTemplate->Clone(iconTemplate->GetParent());
        if (!icon) continue;
        icon->SetVisible(true);
        icon->SetEventHandler(this, false);
        icon->SetMouseHit(true);
        icons.push_back(icon);
        iconCodes.push_back(code);
        iconNames.push_back(found->second.Name.Length() != 0 ? found->second.Name : code);
        iconDescriptions.push_back(found->second.Description);
    }
}

void GIMultiMainMenu::CollectElements(std::vector<cGuiElement*>& out) {
    if (listRoot) out.push_back(listRoot);
    if (root) out.push_back(root);
}

void GIMultiMainMenu::LayoutGrid() {
    if (!iconTemplate) return;
    const cVector3 base = iconTemplate->GetPosition();
    const cGuiElement* templateLock = iconTemplate->FindChild("achievement_lock_Icon");
    int32_t k = 0;
    for (cGuiElement* icon : icons) {
        if (!icon->IsVisibleAsRead()) continue;
        icon->SetPosXY(base.x + static_cast<float>(k % kColumns) * kCellWidth,
                       base.y + static_cast<float>(k / kColumns) * kCellHeight);
        if (cGuiElement* lock = icon->FindChild("achievement_lock_Icon"); lock && templateLock)
            lock->SetPosXY(templateLock->GetPosition().x, templateLock->GetPosition().y);
        ++k;
    }
    rowCount = (k + kColumns - 1) / kColumns;
    scrollBar.Reset(Element("achievement_Group"));
    scrollBar.SetExtent(static_cast<float>(rowCount - kVisibleRows) * kCellHeight);
    if (selectedIcon) SelectCell();
}

bool GIMultiMainMenu::IsGridFocused() const {
    return !(rankedList && rankedList->IsSelected()) && !(mainList && mainList->IsSelected());
}

void GIMultiMainMenu::SetListState(cGuiListbox* list, bool enabled) {
    if (!list) return;
    list->SetDisabled(!enabled);
    list->SetVisible(enabled);
    list->SetSelected(enabled);
}

void GIMultiMainMenu::FillList(cGuiListbox* list, const std::vector<std::pair<int32_t, const char*>>& entries,
                               float width) {
    if (!list) return;
    list->Clear();
    auto* entryTemplate = ClassCast<cGuiText>(FindBelow(list, "MainListbox_Text"));
    if (!entryTemplate) return;
    for (const auto& [id, key] : entries) {
        auto* entry = ClassCast<cGuiText>(entryTemplate->Clone(list));
        if (!entry) continue;
        entry->SetVisible(true);
        entry->SetTextWithWidth(cString(key), width, true);
        list->InsertItemWithId(entry, id);
    }
    list->SetItemWidth(width + 0.02f, true);
}

void GIMultiMainMenu::OnShow() {
    const CSessionManager* manager = CSessionManager::Instance();
    online = manager && manager->IsLiveMode();
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) {
        backgrounds->Select(0, 0, 0, cString(online ? "FE_pc.main_live_title" : "FE_pc.main_lan_title"));
        backgrounds->SetFlagIcon(2);
    }
    const cGuiElement* frame = Element("achievement_FrameBox");
    const float width = frame && mainList
                            ? frame->GetAbsolutePosition().x - mainList->GetAbsolutePosition().x - 0.0052083f - 0.02f
                            : 0.3f;
    if (rankedList) {
        rankedList->SetListener(this);
        FillList(rankedList, {{0, kRankedKeys[0]}, {1, kRankedKeys[1]}}, width);
        SetListState(rankedList, online);
        rankedList->SelectIndexSilently(0);
    }
    if (mainList) {
        mainList->SetListener(this);
        std::vector<std::pair<int32_t, const char*>> entries;
        for (int32_t id = online ? kQuickMatch : kCustomMatch; id <= kCreateMatch; ++id)
            entries.emplace_back(id, kMainKeys[id]);
        FillList(mainList, entries, width);
        SetListState(mainList, !online);
        const int32_t count = static_cast<int32_t>(mainList->GetItemList().size());
        mainList->SelectIndexSilently(rememberedIndex >= 0 && rememberedIndex < count ? rememberedIndex : 0);
    }
    ShowPlayerPanel();
    multi_menu::SetText(Element("achievement_name_Text"), cString(), false);
    multi_menu::SetText(Element("achievement_description_Text"), cString(), false);
    const cMultiMenuHost* host = Host();
    for (size_t n = 0; n < icons.size(); ++n)
        SetShown(icons[n]->FindChild("achievement_lock_Icon"), !host || host->UnlockCount(iconCodes[n]) < 1);
    ShowHelp(online ? rankedList : mainList);
    HelpButtons();
    if (!(manager && manager->joinPending) && g_World) g_World->session.SetMode(MMultiPlayer::kModeNone);
}

void GIMultiMainMenu::ShowPlayerPanel() {
    cMultiMenuHost* host = Host();
    const XenonSystemManager* xenon = XenonSystemManager::Instance();
    multi_menu::SetText(Element("playername_Text"),
                        cString(xenon && xenon->GetSigninInfoFlag() ? "FE.multi_gamertag" : "FE.multi_playername"),
                        true);
    cString name = host ? host->OnlineName() : cString();
    if (name.Length() == 0 && host) name = host->ProfileName();
    multi_menu::SetText(Element("playername_var_Text"), name, name.EqualsNoCaseStr(cString("globals.newplayer")));

    std::vector<int32_t> thresholds;
    if (MAchievements* achievements = GetAchievements())
        for (auto it = achievements->Begin(); it != achievements->End(); ++it)
            if (it->first.EqualsNoCaseStr(cString("RANK"))) thresholds = it->second.Params;
    const int32_t points = host ? host->MultiplayerPoints() : 0;
    const sRankPanel panel =
        RankPanel(host ? host->Rank() : 0, thresholds, points, host ? host->LastShownMultiplayerPoints() : -1);
    multi_menu::SetText(Element("rank_var_Text"), panel.nameKey, true);
    SetFrame(Element("rank_Icon"), panel.index);
    ShowScoreElements(false);
    multi_menu::SetText(Element("multiscore_var_Text"), panel.pointsText, false);
    if (const cGuiElement* graph = Element("rankgraf_FrameBox")) {
        const float full = graph->GetWidth() - 0.00625f;
        if (cGuiElement* bar = Element("rank_prog_Icon")) bar->SetSize(full * panel.oldFraction, bar->GetHeight());
        if (cGuiElement* bar = Element("rank_prog_new_Icon")) bar->SetSize(full * panel.newFraction, bar->GetHeight());
    }
    if (host) host->SetLastShownMultiplayerPoints(points);
}

void GIMultiMainMenu::ShowScoreElements(bool shown) {
    for (const char* name : kScoreElements)
        SetShown(Element(name), shown);
}

void GIMultiMainMenu::ShowHelp(cGuiListbox* list) {
    GIHelp* help = FindHelpLine();
    if (!help || !list) return;
    const int32_t id = list->GetSelectedId();
    help->ShowText(cString(list == rankedList ? KeyOf(kRankedHelpKeys, 2, id) : KeyOf(kMainHelpKeys, 3, id)));
}

void GIMultiMainMenu::HelpButtons() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    std::array<GIHelp::sButton, GIHelp::kButtonCount> buttons{};
    size_t n = 0;
    if (!IsGridFocused()) buttons[n++] = {GIHelp::kGlyphSelect, cString("globals.select"), 2};
    buttons[n++] = {GIHelp::kGlyphNavigate, cString("globals.navigate"), 2};
    buttons[n++] = {GIHelp::kGlyphBack, cString("globals.back"), 2};
    help->SetButtons(buttons);
}

void GIMultiMainMenu::OnHide() {
    if (rankedList) rankedList->Clear();
    if (mainList) mainList->Clear();
}

void GIMultiMainMenu::ChooseHighlighted() {
    if (mainList && mainList->IsSelected()) {
        OnItemActivated(mainList->GetSelectedItem(), mainList);
    } else if (rankedList && rankedList->IsSelected()) {
        OnItemActivated(rankedList->GetSelectedItem(), rankedList);
    }
}

void GIMultiMainMenu::OnItemActivated(cGuiElement* item, cGuiListbox* list) {
    CSessionManager* manager = CSessionManager::Instance();
    MMultiMenuValues* values = GetMultiMenuValues();
    if (list == mainList && mainList) {
        rememberedIndex = mainList->GetSelectedIndex();
        const int32_t id = mainList->GetItemId(item);
        // Both searches lead to the session browser, which keeps its session only with the flag.
        if (view && (id == kQuickMatch || id == kCustomMatch)) view->stayInSession = true;
        if (id == kQuickMatch) {
            values->searchRequest.browserFlag = 1;
            values->searchRequest.byKey = 0;
            values->searchRequest.hasLimitA = 0;
            values->searchRequest.hasLimitB = 0;
            if (g_World) g_World->session.SetMode(MMultiPlayer::kModeClient);
            if (view) view->PushRequestInterface(GVMultiMenu::INTF_MULTISESSIONBROWSER);
            // A quick match that finds nobody creates a session with these.
            if (g_World) {
                MSessionInfo& info = g_World->session.info;
                info.maxPlayers = 8;
                info.privateSlots = 0;
                info.maxRank = 20;
                info.minRank = 1;
            }
        } else if (id == kCustomMatch) {
            values->searchRequest.browserFlag = 0;
            values->searchRequest.byKey = 0;
            values->modeSelectorPurpose = kModeSelectorSearch;
            if (view) view->PushRequestInterface(GVMultiMenu::INTF_MULTIMODESELECTOR);
        } else if (id == kCreateMatch) {
            if (manager) manager->ClearSessionPlayers();
            values->modeSelectorPurpose = kModeSelectorCreate;
            if (view) view->PushRequestInterface(GVMultiMenu::INTF_MULTIMODESELECTOR);
        }
        return;
    }
    if (list != rankedList || !rankedList) return;
    const bool ranked = rankedList->GetItemId(item) == 0;
    if (manager) manager->ranked = ranked;
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance())
        backgrounds->SetTitleText(cString(ranked ? "FE.multi_ranked_title" : "FE.multi_player_title"));
    ShowScoreElements(ranked);
    SetListState(rankedList, false);
    SetListState(mainList, true);
    ShowHelp(mainList);
    HelpButtons();
    if (cInputActionMap* input = GetInputManager()) input->Update(0.0f);
}

void GIMultiMainMenu::OnHighlightChanged(cGuiElement* /*item*/, cGuiListbox* list) {
    if (!list || list->IsDisabled()) return;
    list->SetDisabled(false);
    ShowHelp(list);
}

void GIMultiMainMenu::LeaveGrid() {
    if (selectedIcon) selectedIcon->SetScale(1.0f, 1.0f);
    SetShown(selectFrame, false);
}

void GIMultiMainMenu::Back() {
    if (online && mainList && !mainList->IsDisabled()) {
        if (IsGridFocused()) LeaveGrid();
        SetListState(rankedList, true);
        SetListState(mainList, false);
        ShowScoreElements(false);
        ShowHelp(rankedList);
        HelpButtons();
        return;
    }
    if (CSessionManager* manager = CSessionManager::Instance()) {
        manager->SetOnlineMode(kOnlineModeNone);
        manager->ReleaseVoice();
    }
    if (cMultiMenuHost* host = Host()) host->SetOnlineName(cString());
    RequestStates(cGameFlow::kStateLeaveMultiMenu, cGameFlow::kStateLoadFrontEnd);
    rememberedIndex = -1;
}

void GIMultiMainMenu::MoveGridCursor(int32_t columnStep, int32_t rowStep) {
    column = std::clamp(column + columnStep, 0, kColumns - 1);
    row = std::clamp(row + rowStep, 0, std::max(rowCount - 1, 0));
    SelectCell();
    if (cGuiSoundPlayer* sounds = cGuiSoundPlayer::Instance()) sounds->request[cGuiSoundPlayer::kSelect] = true;
}

void GIMultiMainMenu::SelectCell() {
    std::vector<cGuiElement*> shown;
    for (cGuiElement* icon : icons)
        if (icon->IsVisibleAsRead()) shown.push_back(icon);
    const int32_t index = CellIcon(static_cast<int32_t>(shown.size()), column, row);
    if (index < 0) return;
    SelectIcon(shown[static_cast<size_t>(index)]);
}

void GIMultiMainMenu::SelectIcon(cGuiElement* icon) {
    pendingScroll = ScrollToShow(icon->GetAbsolutePosition().y - gridTop);
    if (selectedIcon && selectedIcon != icon) selectedIcon->SetScale(1.0f, 1.0f);
    selectedIcon = icon;
    icon->SetScale(kSelectedScale, kSelectedScale);
    if (selectFrame) {
        // The frame lies at the screen's top level, the icon in the scrolled grid: the icon's own
        // position (in its group) put the frame at the screen's corner.
        const cVector3 at = icon->GetAbsolutePosition();
        selectFrame->SetAbsolutePosition({at.x, at.y, selectFrame->GetAbsolutePosition().z});
        SetShown(selectFrame, true);
    }
    const auto found = std::find(icons.begin(), icons.end(), icon);
    if (found == icons.end()) return;
    const size_t n = static_cast<size_t>(found - icons.begin());
    multi_menu::SetText(Element("achievement_name_Text"), iconNames[n], true);
    multi_menu::SetText(Element("achievement_description_Text"), iconDescriptions[n], true);
}

void GIMultiMainMenu::Update(float time) {
    // Every screen is stepped each frame: hidden, this one took the Escape of the single-player
    // menus and reloaded the front end, losing the mission list under them.
    if (!IsShown()) return;
    if (IsMenuActionTriggered(multi_menu::kBackAction)) {
        Back();
    } else if (rankedList && rankedList->IsSelected()) {
        if (IsMenuActionTriggered(multi_menu::kRightAction)) {
            rankedList->SetSelected(false);
            MoveGridCursor(0, 0);
        }
    } else if (mainList && mainList->IsSelected()) {
        if (IsMenuActionTriggered(multi_menu::kRightAction)) {
            mainList->SetSelected(false);
            MoveGridCursor(0, 0);
        }
    } else if (IsMenuActionTriggered(multi_menu::kLeftAction)) {
        if (column == 0) {
            cGuiListbox* list = mainList && !mainList->IsDisabled() ? mainList : rankedList;
            if (list) list->SetSelected(true);
            LeaveGrid();
        } else {
            MoveGridCursor(-1, 0);
        }
    } else if (IsMenuActionTriggered(multi_menu::kRightAction)) {
        MoveGridCursor(1, 0);
    } else if (IsMenuActionTriggered(multi_menu::kUpAction)) {
        MoveGridCursor(0, -1);
    } else if (IsMenuActionTriggered(multi_menu::kDownAction)) {
        MoveGridCursor(0, 1);
    }

    // The grid glides towards the selected row.
    if (pendingScroll > 0.00001f) {
        scrollBar.ScrollDown(2.0f * pendingScroll * time);
    } else if (pendingScroll < -0.00001f) {
        scrollBar.ScrollUp(2.0f * -pendingScroll * time);
    }
    pendingScroll -= 2.0f * pendingScroll * time;
    scrollBar.HandleInput(time);
    if (IsShown()) HelpButtons();
}

void GIMultiMainMenu::OnPress(cGuiElement* element) {
    if (auto* text = ClassCast<cGuiText>(element)) {
        text->SetAlpha(1.0f);
        const std::u16string& shown = text->GetWideText();
        if (!shown.empty() && shown[0] == multi_menu::kSelectGlyph) ChooseHighlighted();
        if (!shown.empty() && shown[0] == multi_menu::kBackGlyph) Back();
        return;
    }
    if (element == Element("slider_FrameBox")) {
        if (auto* frame = ClassCast<cGuiFrameBox>(element)) frame->ApplyState(2);
        scrollBar.BeginDrag();
    } else if (element == Element("arrow_bottom_Icon") || element == Element("arrow_top_Icon")) {
        scrollBar.StartScroll(element == Element("arrow_top_Icon") ? 1 : 2);
        SetFrame(element, 2);
    } else if (std::find(icons.begin(), icons.end(), element) != icons.end() && element->IsVisibleAsRead()) {
        if (iconTemplate) {
            column = RoundHalfDown((element->GetPosition().x - iconTemplate->GetPosition().x) / kCellWidth);
            row = RoundHalfDown((element->GetPosition().y - iconTemplate->GetPosition().y) / kCellHeight);
        }
        if (rankedList) rankedList->SetSelected(false);
        if (mainList) mainList->SetSelected(false);
        SelectIcon(element);
    }
}

void GIMultiMainMenu::OnRelease(cGuiElement* element) {
    if (element == Element("slider_FrameBox")) {
        scrollBar.EndDrag();
    } else if (element == Element("arrow_bottom_Icon") || element == Element("arrow_top_Icon")) {
        scrollBar.StartScroll(0);
    }
    OnHoverChanged(element, element->IsHovered());
}

void GIMultiMainMenu::OnHoverChanged(cGuiElement* element, bool hovered) {
    if (auto* text = ClassCast<cGuiText>(element)) {
        text->SetAlpha(hovered ? 0.5f : 1.0f);
    } else if (auto* frame = ClassCast<cGuiFrameBox>(element)) {
        if (!scrollBar.IsDragging()) frame->ApplyState(hovered ? 1 : 0);
    } else if (ClassCast<cGuiIcon>(element)) {
        SetFrame(element, hovered ? 1 : 0);
    }
}

void GIMultiMainMenu::OnLayoutRefreshed() {
    LayoutGrid();
    scrollBar.RefreshPositions();
}

// --- The ways in ---

bool GIMultiMainMenu::StartSkirmish() {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->SetOnlineMode(kOnlineModeSystemLink);
    if (g_World) g_World->session.skirmish = true;
    RequestStates(cGameFlow::kStateLeaveMainMenu, cGameFlow::kStateEnterMultiMenu);
    return true;
}

bool GIMultiMainMenu::StartLanMultiplayer() {
    CSessionManager* manager = CSessionManager::Instance();
    if (!manager || !manager->IsCableConnected()) {
        ShowMultiplayerNotice("FE.multi_cablelost_live");
        return false;
    }
    manager->SetOnlineMode(kOnlineModeSystemLink);
    // The session client plays on the local network: hosts answer its searches and its key is the
    // one a local game expects.
    manager->mode = CSessionManager::kModeLocal;
    manager->ranked = false;
    manager->ResetVoice(true);
    manager->AddSystemLinkLocalPlayer(0);
    const std::vector<PlayerDescriptor>& players = manager->GetLocalPlayers();
    if (cMultiMenuHost* host = Host()) {
        if (!players.empty()) host->SetOnlineIdentity(players.front().xuid, players.front().flags[0], false);
        host->SetOnlineName(cString());
    }
    RequestStates(cGameFlow::kStateLeaveMainMenu, cGameFlow::kStateEnterMultiMenu);
    DebugPrintf("GIMultiMainMenu: local network, player id %016llx",
                static_cast<unsigned long long>(players.empty() ? 0 : players.front().xuid));
    return true;
}

bool GIMultiMainMenu::StartLiveMultiplayer() {
    CSessionManager* manager = CSessionManager::Instance();
    const XenonSystemManager* xenon = XenonSystemManager::Instance();
    if (!manager || !xenon || !xenon->IsActive() || xenon->GetSigninState() != XenonSystemManager::kSignedInOnline) {
        ShowMultiplayerNotice("FE_pc.xsm_requireslive");
        return false;
    }
    manager->SetOnlineMode(kOnlineModeLive);
    manager->mode = CSessionManager::kModeNone;
    manager->ResetVoiceAll(true);
    manager->ResetLocalPlayers();
    if (cMultiMenuHost* host = Host()) {
        const std::vector<PlayerDescriptor>& players = manager->GetLocalPlayers();
        if (!players.empty()) {
            bool restricted = false;
            const bool voice = xenon->CheckVoicePrivilege(&restricted);
            host->SetOnlineIdentity(players.front().xuid, players.front().flags[0], voice);
            host->SetOnlineName(cString(players.front().name.c_str()));
        }
    }
    RequestStates(cGameFlow::kStateLeaveMainMenu, cGameFlow::kStateEnterMultiMenu);
    return true;
}
