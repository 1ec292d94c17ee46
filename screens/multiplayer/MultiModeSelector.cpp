#include "screens/multiplayer/MultiModeSelector.h"

#include "core/Automation.h"
#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "net/MultiPlayer.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "screens/Backgrounds.h"
#include "screens/Help.h"
#include "screens/MissionTree.h"
#include "screens/MultiGlobals.h"
#include "screens/PleaseWait.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/multiplayer/ConnectionBars.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/multiplayer/MultiMainMenu.h"
#include "screens/multiplayer/MultiMenuHelpers.h"
#include "screens/multiplayer/MultiMenuHost.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int32_t kEscortMode = 5;
constexpr int32_t kLastRankIndex = 19;
constexpr const char* kSelectorNewPlayer = "globals.newplayer";
constexpr const char* kPopupRows[] = {"players_t_Text", "private_t_Text", "min_rank_t_Text", "max_rank_t_Text"};
constexpr float kGreyed[4] = {0.47f, 0.47f, 0.47f, 1.0f};
constexpr float kEnabled[4] = {0.894118f, 0.8f, 0.596078f, 1.0f};
// The layout's grey of the popup's labels.
constexpr float kLabel[4] = {0.7f, 0.7f, 0.7f, 1.0f};

constexpr GIMultiModeSelector::sMode kModes[GIMultiModeSelector::kModeCount] = {
    {"globals.gamemode_escort", "globals.gamemode_escort_help", "FE.multi_pre_escort", 5},
    {"globals.gamemode_siege", "globals.gamemode_siege_help", "FE.multi_pre_siege", 6},
    {"globals.gamemode_competitive", "globals.gamemode_competitive_help", "FE.multi_pre_competitive", 7},
    {"globals.gamemode_duel", "globals.gamemode_duel_help", "FE.multi_pre_duel", 4},
    {"globals.gamemode_islandcapture", "globals.gamemode_islandcapture_help", "FE.multi_pre_ic", 3},
    {"globals.gamemode_any", "globals.gamemode_any_help", "FE.multi_pre_any", -1},
};
// Every mode is available in this game.
constexpr bool kAvailable[GIMultiModeSelector::kModeCount] = {true, true, true, true, true, true};

GIPleaseWait* SelectorPleaseWait() {
    const cScreenTable* table = cScreenTable::Instance();
    return table ? static_cast<GIPleaseWait*>(table->Get(GInterface::GIID_PLEASEWAIT)) : nullptr;
}

void ShowPleaseWait(bool shown) {
    if (GIPleaseWait* wait = SelectorPleaseWait()) {
        if (shown)
            wait->Show(true);
        else
            wait->Hide();
    }
}

cString RankKey(int32_t index) {
    const int32_t rank = std::clamp(index, 0, kLastRankIndex) + 1;
    char key[24];
    std::snprintf(key, sizeof key, "FE.playerrank_%02d", rank);
    return cString(key);
}

} // namespace

const GIMultiModeSelector::sMode& GIMultiModeSelector::Mode(int32_t index) {
    return kModes[std::clamp(index, 0, kModeCount - 1)];
}

void GIMultiModeSelector::sCreateValues::Step(int32_t row, int32_t d, int32_t playerRank) {
    switch (row) {
    case 0:
        players = std::clamp(players + d, 2, 8);
        if (privateSlots >= players) privateSlots = players - 1;
        break;
    case 1:
        privateSlots += d;
        if (privateSlots >= players) privateSlots = players - 1;
        if (privateSlots < 0) privateSlots = 0;
        break;
    case 2: {
        minRankIndex += d;
        const int32_t limit = std::min(maxRankIndex, playerRank - 1);
        if (minRankIndex > limit) minRankIndex = limit;
        if (minRankIndex < 0) minRankIndex = 0;
        break;
    }
    case 3:
        maxRankIndex += d;
        if (maxRankIndex > kLastRankIndex) maxRankIndex = kLastRankIndex;
        if (maxRankIndex < minRankIndex) maxRankIndex = minRankIndex;
        break;
    default:
        break;
    }
}

GIMultiModeSelector::~GIMultiModeSelector() {
    ReleaseServiceProbe();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    for (cGuiLayer* layer : {listRoot, root, createRoot})
        if (layer && gui->FindLayer(layer->GetName()) == layer) gui->DeleteElement(layer);
}

void GIMultiModeSelector::ResetForMainMenu() {
    MMultiMenuValues* shared = GetMultiMenuValues();
    shared->modeSelectorPurpose = kModeSelectorSkirmish;
    shared->modeSelectorSelection = 0;
    shared->modeSelectorRestore = 0;
}

cGuiElement* GIMultiModeSelector::Element(const char* name) const {
    for (cGuiLayer* layer : {root, createRoot, listRoot})
        if (cGuiElement* found = layer ? FindBelow(layer, name) : nullptr) return found;
    return nullptr;
}

void GIMultiModeSelector::Create() {
    GInterface::Create();
    BuildGui();
    GetMultiMenuValues()->modeSelectorRestore = -1;
    serviceProbe = nullptr;
}

void GIMultiModeSelector::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    listRoot = gui->GetScreen(cString(kListLayout), true, false);
    root = gui->GetScreen(cString(kLayout), true, false);
    createRoot = gui->GetScreen(cString(kCreateLayout), true, false);
    for (cGuiLayer* layer : {listRoot, root, createRoot})
        if (layer) layer->SetVisible(false);
    modeList = ClassCast<cGuiListbox>(listRoot ? FindBelow(listRoot, "Main_Listbox") : nullptr);
    if (modeList) {
        modeList->SetInputCallback([](bool& up, bool& down, bool& accept) { MenuListNavigation(0, up, down, accept); });
        SetShown(FindBelow(modeList, "MainListbox_Text"), false);
    }
    cGuiElement* bar = Element("textx_scroll_FrameBox");
    const cGuiElement* barBack = Element("textx_scroll_bg_Icon");
    cGuiElement* up = Element("arrow_top_scroll_Icon");
    cGuiElement* down = Element("arrow_bottom_scroll_Icon");
    descriptionBar.Attach(bar, barBack && bar ? barBack->GetHeight() - bar->GetHeight() : 0.0f, up, down);
    descriptionBar.Reset(Element("textbox_Group"));
    for (cGuiElement* element : {bar, up, down})
        if (element) {
            element->SetEventHandler(this, false);
            element->SetMouseHit(true);
        }

    popupList = ClassCast<cGuiListbox>(createRoot ? FindBelow(createRoot, "popup_Listbox") : nullptr);
    const cGuiElement* playersRow = Element("players_t_Text");
    const float rowWidth = (playersRow ? playersRow->GetWidth() : 0.2f) + 4.0f / 960.0f;
    for (size_t n = 0; n < popupRows.size(); ++n) {
        popupRows[n] = Element(kPopupRows[n]);
        if (!popupRows[n] || !popupList) continue;
        popupRows[n]->GetParent()->RemoveChild(popupRows[n]);
        popupList->InsertItemWithId(popupRows[n], static_cast<int32_t>(n));
        popupRows[n]->SetEventHandler(this, false);
        popupRows[n]->SetMouseHit(true);
    }
    if (popupList) {
        popupList->SetItemWidth(rowWidth, true);
        popupList->SetInputCallback([](bool& upPressed, bool& downPressed, bool& accept) {
            MenuListNavigation(0, upPressed, downPressed, accept);
        });
        // The rows keep their offsets: the rank rows sit further left beside their icons.
        for (size_t n = 0; n < popupRows.size(); ++n)
            if (popupRows[n]) popupRows[n]->SetPosX(n < 2 ? -0.0020833334f : -0.038541667f);
    }
    for (const char* arrow : {"scroll_left_Icon", "scroll_right_Icon"})
        if (cGuiElement* element = Element(arrow)) {
            element->SetEventHandler(this, false);
            element->SetMouseHit(true);
        }
}

void GIMultiModeSelector::CollectElements(std::vector<cGuiElement*>& out) {
    if (listRoot) out.push_back(listRoot);
    if (root) out.push_back(root);
}

int32_t GIMultiModeSelector::IndexOf(const cGuiElement* item) const {
    return modeList && item ? modeList->GetItemId(item) : -1;
}

void GIMultiModeSelector::FillModeList() {
    if (!modeList) return;
    modeList->SetListener(nullptr);
    modeList->Clear();
    auto* entryTemplate = ClassCast<cGuiText>(FindBelow(modeList, "MainListbox_Text"));
    if (!entryTemplate) return;
    const bool searching = GetMultiMenuValues()->modeSelectorPurpose == kModeSelectorSearch;
    for (int32_t n = 0; n < kModeCount; ++n) {
        auto* entry = ClassCast<cGuiText>(entryTemplate->Clone(modeList));
        if (!entry) continue;
        const bool visible = n != kAnyEntry || searching;
        entry->SetText(cString(kModes[n].nameKey), true);
        modeList->InsertItemWithId(entry, n);
        // Inserting shows the entry: "any" is hidden afterwards unless the screen searches.
        entry->SetVisible(visible);
        entry->SetDisabled(!(visible && kAvailable[n]));
    }
}

void GIMultiModeSelector::OnShow() {
    MMultiMenuValues* shared = GetMultiMenuValues();
    MMultiPlayer* session = multi_menu::Session();
    if (!(view && view->IsOnStack(GVMultiMenu::INTF_REWARDS, false))) {
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) {
            backgrounds->Select(
                0, 0, 0,
                cString(session && session->skirmish ? "FE.main_skirmish_title" : "globals.multimodeselector_title"));
            backgrounds->SetFlagIcon(2);
        }
    }
    FillModeList();
    const bool searching = shared->modeSelectorPurpose == kModeSelectorSearch;
    shared->modeSelectorSelection = std::clamp(shared->modeSelectorSelection, 0, searching ? kAnyEntry : kAnyEntry - 1);
    if (modeList) {
        modeList->FitItemWidth(true, true);
        const int32_t count = static_cast<int32_t>(modeList->GetItemList().size());
        if (shared->modeSelectorRestore >= 0 && shared->modeSelectorRestore < count)
            modeList->SelectIndexSilently(shared->modeSelectorRestore);
        else
            modeList->HighlightFirstEnabled();
        shared->modeSelectorRestore = -1;
        modeList->SetListener(this);
        modeList->SetSelected(true);
        OnModeHighlighted(modeList->GetSelectedIndex());
    }
    SetShown(createRoot, false);
    popupOpen = false;
    if (popupList) popupList->SetSelected(false);
    SetPopupListeners(false);
    multi_menu::ReReadInput();
    values = sCreateValues();
    createState = kCreateIdle;
    if (shared->searchRequest.browserFlag) {
        // A quick match that found nothing creates a session with the defaults at once.
        ConfirmCreate();
        SetShown(createRoot, true);
        popupOpen = true;
        SetPopupListeners(true);
        RefreshCreatePopup();
    }
    const CSessionManager* manager = CSessionManager::Instance();
    if (manager && manager->IsLiveMode()) StartServiceProbe();
}

void GIMultiModeSelector::StartServiceProbe() {
    ReleaseServiceProbe();
    sOnlineQosResults* results = nullptr;
    if (cOnlineService::Get().QosServiceLookup(&results) == kOnlineSuccess) serviceProbe = results;
}

void GIMultiModeSelector::ReleaseServiceProbe() {
    if (!serviceProbe) return;
    cOnlineService::Get().QosRelease(serviceProbe);
    serviceProbe = nullptr;
}

void GIMultiModeSelector::OnHide() {
    ShowPleaseWait(false);
    // The create page lies on a layer of its own: left shown, it stayed over the lobby and the
    // match that the create led to.
    SetShown(createRoot, false);
    popupOpen = false;
    SetPopupListeners(false);
}

void GIMultiModeSelector::SetPopupListeners(bool popup) {
    if (modeList) modeList->SetListener(popup ? nullptr : this);
    if (popupList) popupList->SetListener(popup ? this : nullptr);
    if (modeList) modeList->SetEventHandler(popup ? nullptr : this, false);
    if (popupList) popupList->SetEventHandler(popup ? this : nullptr, false);
}

void GIMultiModeSelector::OnModeHighlighted(int32_t index) {
    if (index < 0 || index >= kModeCount) return;
    GetMultiMenuValues()->modeSelectorSelection = index;
    if (GIHelp* help = FindHelpLine()) help->ShowText(cString(kModes[index].helpKey));
    multi_menu::SetText(Element("mode_Text"), cString(kModes[index].nameKey), true);
    multi_menu::SetText(Element("description_Text"), cString(kModes[index].descriptionKey), true);
    SetFrame(Element("missionpicture_Icon"), index);
    descriptionBar.Reset(Element("textbox_Group"));
    const cGuiElement* description = Element("description_Text");
    const cGuiElement* name = Element("mode_Text");
    const cGuiElement* clip = Element("test_Clipbox");
    if (description && name && clip)
        descriptionBar.SetExtent(description->GetHeight() + 1.5f * name->GetHeight() - clip->GetHeight());
}

void GIMultiModeSelector::OnModeChosen(int32_t index) {
    if (!view || view->Top() != GVMultiMenu::INTF_MULTIMODESELECTOR) return;
    MMultiMenuValues* shared = GetMultiMenuValues();
    shared->modeSelectorSelection = index;
    if (index < 0 || index > kAnyEntry) return;
    MMultiPlayer* session = multi_menu::Session();
    switch (shared->modeSelectorPurpose) {
    case kModeSelectorSkirmish:
        if (session) session->SetMode(MMultiPlayer::kModeHost);
        view->PushRequestInterface(GVMultiMenu::INTF_MULTIGAMELOBBY);
        break;
    case kModeSelectorCreate:
        SetCreatePopupOpen(true);
        break;
    case kModeSelectorSearch:
        if (session) session->SetMode(MMultiPlayer::kModeClient);
        view->PushRequestInterface(GVMultiMenu::INTF_MULTISESSIONBROWSER);
        break;
    default:
        break;
    }
    shared->modeSelectorRestore = modeList ? modeList->GetSelectedIndex() : -1;
    GIMultiGameLobby::SetGameModeSetting(kModes[index].gameMode);
    shared->sessionModeRestriction = kModes[index].gameMode;
    DebugPrintf("GIMultiModeSelector: mode %d chosen", index);
}

void GIMultiModeSelector::SetCreatePopupOpen(bool open) {
    SetShown(createRoot, open);
    popupOpen = open;
    if (popupList) popupList->SetSelected(open);
    if (modeList) modeList->SetSelected(!open);
    SetPopupListeners(open);
    if (open && popupList) {
        popupList->SetVisible(true);
        popupList->SetDisabled(false);
        popupList->SelectIndexSilently(0);
        RefreshCreatePopup();
    }
    multi_menu::ReReadInput();
}

void GIMultiModeSelector::RefreshCreatePopup() {
    MMultiPlayer* session = multi_menu::Session();
    const CSessionManager* manager = CSessionManager::Instance();
    if (serviceProbe && !serviceProbe->hosts.empty() && serviceProbe->hosts.front().upBitsPerSecond != 0 && session)
        session->info.linkQuality = static_cast<float>(serviceProbe->hosts.front().upBitsPerSecond);
    const cString serverName(session && session->info.name[0] ? session->info.name : kSelectorNewPlayer);
    multi_menu::SetText(Element("server_name_t_Text"), serverName, serverName.EqualsNoCase(kSelectorNewPlayer));
    SetShown(Element("connection_t_Text"), false);
    SetConnectionBars(Element("Connection_Group"), session ? static_cast<int32_t>(session->info.linkQuality) : 0,
                      *GetMultiGlobals());
    multi_menu::SetText(Element("players_t_Text"), cString::FromInt(values.players), false);
    multi_menu::SetText(Element("private_t_Text"), cString::FromInt(values.privateSlots), false);
    // A ranked session has no private slots: the row is greyed and the list refuses it.
    const bool ranked = manager && manager->ranked;
    // The label keeps the grey of the labels above and below it while the row can change.
    for (const auto& [element, enabled] :
         {std::pair{Element("private_t_Text"), kEnabled}, std::pair{Element("private_slot_Text"), kLabel}})
        if (element) {
            const float* colour = ranked ? kGreyed : enabled;
            element->SetDisabled(ranked);
            element->SetColor(colour[0], colour[1], colour[2], colour[3]);
        }
    if (values.minRankIndex < 0) values.minRankIndex = 0;
    multi_menu::SetText(Element("min_rank_t_Text"), RankKey(values.minRankIndex), true);
    multi_menu::SetText(Element("max_rank_t_Text"), RankKey(values.maxRankIndex), true);
    if (cGuiElement* group = Element("min_rank_Group")) SetFrame(group->FindChild("rank_Icon"), values.minRankIndex);
    if (cGuiElement* group = Element("max_rank_Group")) SetFrame(group->FindChild("rank_Icon"), values.maxRankIndex);
}

void GIMultiModeSelector::StepCreateValue(int32_t d) {
    if (!popupList || popupList->GetSelectedIndex() < 0) return;
    cMultiMenuHost* host = view ? view->Host() : nullptr;
    values.Step(popupList->GetSelectedId(), d, host ? host->Rank() : 0);
    RefreshCreatePopup();
}

void GIMultiModeSelector::ConfirmCreate() {
    if (createState != kCreateIdle) return;
    const GIMissionTree* tree = GIMissionTree::Instance();
    const int32_t maps = tree ? static_cast<int32_t>(tree->MultiMaps().size()) : 0;
    if (g_World && g_World->SelectedScene() >= maps) g_World->SelectMissionScene(0);
    createState = kCreateStart;
    createTimer = kCreateBackDelay;
    if (popupList) {
        popupList->ClearHighlight();
        popupList->SetSelected(false);
        popupList->SetDisabled(true);
        popupList->SetVisible(false);
    }
    ShowPleaseWait(true);
    if (GIHelp* help = FindHelpLine()) help->SetButtons({});
    if (MMultiPlayer* session = multi_menu::Session()) {
        session->info.maxPlayers = static_cast<uint8_t>(values.players);
        session->info.privateSlots = static_cast<uint8_t>(values.privateSlots);
        session->info.maxRank = static_cast<uint8_t>(values.maxRankIndex + 1);
        session->info.minRank = static_cast<uint8_t>(values.minRankIndex + 1);
    }
}

void GIMultiModeSelector::StartCreate() {
    MMultiPlayer* session = multi_menu::Session();
    if (session) session->SetMode(MMultiPlayer::kModeHost);
    CSessionManager* manager = CSessionManager::Instance();
    if (!manager || !manager->IsLiveMode()) {
        createState = kCreateDone;
        return;
    }
    if (manager->GetLocalPlayers().empty()) return;
    if (GetMultiMenuValues()->searchRequest.browserFlag) GIMultiGameLobby::SetGameModeSetting(kEscortMode);
    sGameDescription description;
    if (session) {
        // The drop rates (the larger of the profile's and the online layer's copies) and the
        // host's id as they stand now; the session announces the same.
        session->RefreshHostAnnouncement();
        description.name = session->info.name;
        description.maxPlayers = session->info.maxPlayers;
        description.privateSlots = session->info.privateSlots;
        description.maxRank = session->info.maxRank;
        description.minRank = session->info.minRank;
        description.dropRateA = session->info.dropRateA;
        description.dropRateB = session->info.dropRateB;
        description.extraValue = session->info.ExtraValue();
    }
    description.settings = GIMultiGameLobby::Settings().values;
    if (manager->CreateSession(description)) createState = kCreateWaiting;
}

void GIMultiModeSelector::Back() {
    if (popupOpen) {
        if (createState != kCreateIdle) return;
        SetShown(createRoot, false);
        popupOpen = false;
        if (popupList) popupList->SetSelected(false);
        if (modeList) modeList->SetSelected(true);
        SetPopupListeners(false);
        multi_menu::ReReadInput();
        return;
    }
    MMultiPlayer* session = multi_menu::Session();
    if (session && session->skirmish) {
        session->skirmish = false;
        if (view && view->MainMenu()) view->MainMenu()->Back();
    } else if (view) {
        view->PopRequestInterface();
    }
    GetMultiMenuValues()->modeSelectorSelection = 0;
}

void GIMultiModeSelector::HelpButtons(bool creating) {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    std::array<GIHelp::sButton, GIHelp::kButtonCount> buttons{};
    if (!popupOpen) {
        const bool canScroll = descriptionBar.Extent() > 0.0f;
        buttons = {GIHelp::sButton{GIHelp::kGlyphSelect, cString("globals.select"), 0},
                   GIHelp::sButton{GIHelp::kGlyphNavigate, cString("globals.navigate"), 1},
                   canScroll ? GIHelp::sButton{GIHelp::kGlyphScroll, cString("globals.scroll_menu"), 1}
                             : GIHelp::sButton{0, cString(), 1},
                   GIHelp::sButton{GIHelp::kGlyphBack, cString("globals.back"), 2}};
    } else if (!creating) {
        buttons = {GIHelp::sButton{GIHelp::kGlyphSelect, cString("FE.create"), 0},
                   GIHelp::sButton{GIHelp::kGlyphNavigate, cString("globals.navigate"), 1},
                   GIHelp::sButton{GIHelp::kGlyphChange, cString("globals.change"), 1},
                   GIHelp::sButton{GIHelp::kGlyphBack, cString("globals.back"), 2}};
    } else if (createState == kCreateWaiting && createTimer < 0.0f) {
        buttons[0] = {GIHelp::kGlyphBack, cString("globals.back"), 2};
    } else {
        return;
    }
    help->SetButtons(buttons);
}

void GIMultiModeSelector::MovePopupArrows() {
    const cGuiElement* row = popupList ? popupList->GetSelectedItem() : nullptr;
    if (!row) return;
    for (const char* arrow : {"scroll_left_Icon", "scroll_right_Icon"})
        if (cGuiElement* element = Element(arrow))
            element->SetPosY(row->GetAbsolutePosition().y - element->GetParent()->GetAbsolutePosition().y);
}

void GIMultiModeSelector::Update(float time) {
    if (!IsShown()) return;
    const bool back =
        IsMenuActionTriggered(multi_menu::kBackAction) && !IsMenuActionTriggered(multi_menu::kAcceptAction);
    if (back && (!popupOpen || createState == kCreateIdle)) {
        Back();
    } else if (!popupOpen) {
        descriptionBar.HandleInput(time);
        HelpButtons(false);
    } else {
        if (popupList && popupList->GetSelectedIndex() < 0 && createState == kCreateIdle) {
            popupList->SelectIndexSilently(0);
            popupList->SetSelected(true);
            popupList->SetVisible(true);
            popupList->SetDisabled(false);
        }
        if (createState == kCreateIdle) {
            if (IsMenuActionTriggered(multi_menu::kLeftAction)) {
                StepCreateValue(-1);
            } else if (IsMenuActionTriggered(multi_menu::kRightAction)) {
                StepCreateValue(1);
            } else if (IsMenuActionTriggered(multi_menu::kAcceptAction)) {
                ConfirmCreate();
            }
        }
        HelpButtons(createState != kCreateIdle);
        if (createState != kCreateIdle) createTimer -= time;
        if (createState == kCreateStart) {
            StartCreate();
        } else if (createState == kCreateWaiting) {
            CSessionManager* manager = CSessionManager::Instance();
            if (manager && manager->HasSession()) {
                createState = kCreateDone;
            } else if (back && createTimer < 0.0f) {
                if (view) view->PopToAnchor();
                if (manager) manager->DeleteSession();
                if (MMultiPlayer* session = multi_menu::Session()) session->SetMode(MMultiPlayer::kModeNone);
                createState = kCreateIdle;
            }
        }
        if (createState == kCreateDone) {
            SetShown(createRoot, false);
            if (view) view->PushRequestInterface(GVMultiMenu::INTF_MULTIGAMELOBBY);
            createState = kCreateIdle;
            ShowPleaseWait(false);
        } else {
            MovePopupArrows();
            RefreshCreatePopup();
        }
    }
    if (cAutomation* automation = GetAutomation()) automation->OnScreenEvent(cAutomation::kEventModeSelector, this);
}

void GIMultiModeSelector::OnItemActivated(cGuiElement* item, cGuiListbox* list) {
    if (list == modeList) OnModeChosen(IndexOf(item));
}

void GIMultiModeSelector::OnHighlightChanged(cGuiElement* item, cGuiListbox* list) {
    if (list == modeList) OnModeHighlighted(IndexOf(item));
}

void GIMultiModeSelector::OnPress(cGuiElement* element) {
    if (auto* text = ClassCast<cGuiText>(element)) {
        const std::u16string& shown = text->GetWideText();
        if (!shown.empty() && shown[0] == multi_menu::kSelectGlyph) {
            if (!popupOpen) {
                if (modeList) OnItemActivated(modeList->GetSelectedItem(), modeList);
            } else {
                ConfirmCreate();
            }
        } else if (!shown.empty() && shown[0] == multi_menu::kBackGlyph) {
            Back();
        } else if (popupList) {
            for (size_t n = 0; n < popupRows.size(); ++n)
                if (element == popupRows[n]) popupList->SelectIndex(static_cast<int32_t>(n));
        }
        return;
    }
    if (!popupOpen) {
        if (element == Element("arrow_bottom_scroll_Icon")) {
            descriptionBar.StartScroll(2);
        } else if (element == Element("arrow_top_scroll_Icon")) {
            descriptionBar.StartScroll(1);
        } else if (element == Element("textx_scroll_FrameBox")) {
            descriptionBar.BeginDrag();
        }
    } else if (element == Element("scroll_left_Icon")) {
        StepCreateValue(-1);
    } else if (element == Element("scroll_right_Icon")) {
        StepCreateValue(1);
    }
    if (auto* frame = ClassCast<cGuiFrameBox>(element))
        frame->ApplyState(2);
    else
        SetFrame(element, 2);
}

void GIMultiModeSelector::OnRelease(cGuiElement* element) {
    if (!popupOpen) {
        if (element == Element("arrow_bottom_scroll_Icon") || element == Element("arrow_top_scroll_Icon"))
            descriptionBar.StartScroll(0);
        else if (element == Element("textx_scroll_FrameBox"))
            descriptionBar.EndDrag();
    }
    OnHoverChanged(element, element->IsHovered());
}

void GIMultiModeSelector::OnHoverChanged(cGuiElement* element, bool hovered) {
    if (auto* text = ClassCast<cGuiText>(element)) {
        const std::u16string& shown = text->GetWideText();
        if (!shown.empty() && (shown[0] == multi_menu::kSelectGlyph || shown[0] == multi_menu::kBackGlyph))
            text->SetAlpha(hovered ? 0.5f : 1.0f);
    } else if (auto* frame = ClassCast<cGuiFrameBox>(element)) {
        if (!descriptionBar.IsDragging()) frame->ApplyState(hovered ? 1 : 0);
    } else if (ClassCast<cGuiIcon>(element)) {
        SetFrame(element, hovered ? 1 : 0);
    }
}

void GIMultiModeSelector::OnLayoutRefreshed() {
    descriptionBar.RefreshPositions();
}

bool GIMultiModeSelector::IsListReady() const {
    return IsShown() && !popupOpen && modeList && !modeList->GetItemList().empty();
}

int32_t GIMultiModeSelector::CurrentEntry() const {
    return modeList ? modeList->GetSelectedIndex() : -1;
}

void GIMultiModeSelector::SelectEntry(int32_t entry) {
    if (modeList) modeList->SelectIndex(entry);
}

void GIMultiModeSelector::ActivateEntry() {
    if (modeList && modeList->GetSelectedItem()) OnItemActivated(modeList->GetSelectedItem(), modeList);
}

void GIMultiModeSelector::AutomationStep(int32_t /*event*/) {
    ActivateEntry();
}
