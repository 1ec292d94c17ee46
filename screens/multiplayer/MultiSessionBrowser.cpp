#include "screens/multiplayer/MultiSessionBrowser.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"
#include "online/NetworkClientXLive.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/Backgrounds.h"
#include "screens/Help.h"
#include "screens/Loading.h"
#include "screens/MissionTree.h"
#include "screens/MultiGlobals.h"
#include "screens/PleaseWait.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/multiplayer/ConnectionBars.h"
#include "screens/multiplayer/MultiError.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/multiplayer/MultiMenuHelpers.h"
#include "screens/multiplayer/MultiMenuHost.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "script/ScriptHost.h"
#include "script/ScriptState.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kRefreshAction = 80;
constexpr char16_t kRefreshGlyph = 167;
constexpr int32_t kGlyphCard = 165;
constexpr int32_t kGlyphRefresh = 167;
constexpr int32_t kSlots = 8;
constexpr float kGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr const char* kRowTexts[] = {"server_Text", "mode_Text", "players_Text"};
// The header icons and the sort keys they stand for.
constexpr std::pair<const char*, int32_t> kHeaders[] = {{"realation_server_Icon", SessionRowList::kSortServer},
                                                        {"realation_mode_Icon", SessionRowList::kSortMode},
                                                        {"realation_player_Icon", SessionRowList::kSortPlayers},
                                                        {"realation_connect_Icon", SessionRowList::kSortConnection}};
constexpr float kSummaryTop = 0.075f;
constexpr float kSummaryPad = 8.0f / 720.0f;
constexpr float kPageRowWidth = 465.0f / 960.0f;

void ShowBrowserPleaseWait(bool shown) {
    const cScreenTable* table = cScreenTable::Instance();
    auto* wait = table ? static_cast<GIPleaseWait*>(table->Get(GInterface::GIID_PLEASEWAIT)) : nullptr;
    if (!wait) return;
    if (shown)
        wait->Show(true);
    else
        wait->Hide();
}

int32_t SessionMode() {
    const MMultiPlayer* session = multi_menu::Session();
    return session ? session->Mode() : MMultiPlayer::kModeNone;
}

MNetworkJoinClient* JoinTransport() {
    MMultiPlayer* session = multi_menu::Session();
    return session ? session->ClientTransport() : nullptr;
}

int32_t TransportState() {
    const MNetworkJoinClient* client = JoinTransport();
    return client ? client->state : 0;
}

bool IsLive() {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->IsLiveMode();
}

bool IsSystemLink() {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->IsSystemLinkMode();
}

cString FilterValueText(const BrowserFilterSet::sValueText& value) {
    return value.key ? cString(value.key) : cString::FromInt(value.number);
}

} // namespace

GIMultiSessionBrowser::GIMultiSessionBrowser(GVMultiMenu* view) : GInterface(GIID_MULTISESSIONBROWSER), view(view) {}

GIMultiSessionBrowser::~GIMultiSessionBrowser() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    for (cGuiLayer* layer : {root, filterRoot})
        if (layer && gui->FindLayer(layer->GetName()) == layer) gui->DeleteElement(layer);
}

cGuiElement* GIMultiSessionBrowser::Element(const char* name) const {
    cGuiElement* found = root ? FindBelow(root, name) : nullptr;
    return found ? found : (filterRoot ? FindBelow(filterRoot, name) : nullptr);
}

const std::vector<sMultiMapRecord>& GIMultiSessionBrowser::MapRecords() const {
    static const std::vector<sMultiMapRecord> none;
    const GIMissionTree* tree = GIMissionTree::Instance();
    return tree ? tree->MultiMaps() : none;
}

// --- Building ---

void GIMultiSessionBrowser::Create() {
    GInterface::Create();
    filterBoxFocused = false;
    BuildGui();
    details.Build(root);
    details.PreloadPictures(MapRecords());
    if (cGuiElement* none = Element("noserver_Text")) {
        multi_menu::SetText(none, cString("globals.no_server_found"), true);
        none->SetVisible(false);
    }
    BuildFilterSummary();
    if (cGuiElement* box = Element("settings_Group")) {
        detailsBar.Reset(FindBelow(box, "setting_template_Group"));
        detailsBar.SetExtent(details.ContentHeight());
    }
    MMultiMenuValues* shared = GetMultiMenuValues();
    shared->sessionModeRestriction = -1;
    // The profile's saved filters; a new player's shows every mode and filters nothing else.
    int32_t playerCount = 0, freeSlots = 0, latency = 0;
    std::vector<bool> flags = {true, true, true, true, true, false, false, false, false};
    if (const cMultiMenuHost* host = view ? view->Host() : nullptr)
        host->SavedLobbyFilters(playerCount, freeSlots, latency, flags);
    shared->activeFilters.LoadSaved(playerCount, freeSlots, latency, flags);
    shared->workingFilters = BrowserFilterSet();
    shared->workingFilters.on = shared->activeFilters.on;
    pageListBuilt = pageListEmptying = false;
}

void GIMultiSessionBrowser::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    root = gui->GetScreen(cString(kLayout), true, false);
    filterRoot = gui->GetScreen(cString(kFilterLayout), true, false);
    for (cGuiLayer* layer : {root, filterRoot})
        if (layer) layer->SetVisible(false);
    serverList = ClassCast<cGuiListbox>(Element("servers_Listbox"));
    filterList = ClassCast<cGuiListbox>(filterRoot ? FindBelow(filterRoot, "Settings_Listbox") : nullptr);
    rowTemplate = serverList ? FindBelow(serverList, "listbox1_Group") : nullptr;
    SetShown(rowTemplate, false);
    if (serverList) {
        serverList->SetInputCallback([this](bool& up, bool& down, bool& accept) {
            MenuListNavigation(0, up, down, accept);
            // The rows outside the clip are disabled and the list skips them: the next row is
            // scrolled in first, so that the highlight steps onto it.
            if (up != down) ScrollRowIntoView(serverList->GetSelectedIndex() + (down ? 1 : -1));
        });
        serverList->SetItemWidth(455.0f / 960.0f, false);
    }
    if (filterList)
        filterList->SetInputCallback(
            [](bool& up, bool& down, bool& accept) { MenuListNavigation(0, up, down, accept); });

    cGuiElement* slider = Element("slider_pos_Group");
    cGuiElement* bar = slider ? FindBelow(slider, "slider_FrameBox") : nullptr;
    const cGuiElement* back = slider ? FindBelow(slider, "back_Icon") : nullptr;
    listBar.Attach(bar, back && bar ? back->GetHeight() - bar->GetHeight() : 0.0f, Element("ScrollUp_Icon"),
                   Element("ScrollDown_Icon"));
    listBar.Reset(serverList);
    for (const char* boxName : {"settings_Group", "filters_Group"}) {
        cGuiElement* box = Element(boxName);
        if (!box) continue;
        const bool filters = std::strcmp(boxName, "filters_Group") == 0;
        cGuiElement* boxBar = FindBelow(box, filters ? "scroll_slider2_FrameBox" : "slider_FrameBox");
        const cGuiElement* boxBack = FindBelow(box, filters ? "scroll_back2_Icon" : "back_Icon");
        GScrollBar& scroller = filters ? filterBar : detailsBar;
        scroller.Attach(boxBar, boxBack && boxBar ? boxBack->GetHeight() - boxBar->GetHeight() : 0.0f,
                        FindBelow(box, "scroll_up2_Icon"), FindBelow(box, "scroll_down2_Icon"));
        for (const char* name : {"scroll_slider2_FrameBox", "slider_FrameBox", "scroll_up2_Icon", "scroll_down2_Icon"})
            if (cGuiElement* element = FindBelow(box, name)) {
                element->SetEventHandler(this, false);
                element->SetMouseHit(true);
            }
        box->SetEventHandler(this, false);
    }
    std::vector<cGuiElement*> handled;
    for (const auto& [name, key] : kHeaders)
        handled.push_back(Element(name));
    for (const char* name : {"ScrollUp_Icon", "ScrollDown_Icon", "settings_FrameBox", "New_FrameBox"})
        handled.push_back(Element(name));
    handled.push_back(bar);
    for (cGuiElement* element : handled)
        if (element) {
            element->SetEventHandler(this, false);
            element->SetMouseHit(true);
        }
}

void GIMultiSessionBrowser::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

// --- Showing and the states ---

void GIMultiSessionBrowser::OnShow() {
    BuildFilterPage();
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance())
        backgrounds->Select(10, 0, 0, cString("FE.multi_browser_title"));
    const bool live = IsLive();
    if (filterList && filterList->GetItem(kFilterDropRate)) {
        filterList->GetItem(kFilterDropRate)->SetVisible(live);
        filterList->GetItem(kFilterDropRate)->SetDisabled(!live);
    }
    SetShown(summaryRows[kFilterDropRate], live);
    MMultiMenuValues* shared = GetMultiMenuValues();
    if (shared->sessionModeRestriction != -1) {
        shared->activeFilters.RestrictToMode(shared->sessionModeRestriction);
        shared->workingFilters.RestrictToMode(shared->sessionModeRestriction);
    }
    SetBoxFrame("New_FrameBox", 0);
    refreshRequested = false;
    refreshCountdown = kRefreshSeconds;
    refreshSlot = nullptr;
    SetState(kSearching);
    if (SessionMode() != MMultiPlayer::kModeNone &&
        (TransportState() == MNetworkClient::kStateConnecting || TransportState() == MNetworkClient::kStateConnected))
        SetState(kJoining);
    SetShown(filterRoot, false);
    filterPageShown = false;
    if (filterList) filterList->SetSelected(false);
    filterBoxFocused = detailsBoxFocused = false;
    SetBoxFrame("New_FrameBox", 0);
    SetBoxFrame("settings_FrameBox", 0);
    multi_menu::ReReadInput();
    if (serverList) serverList->SetSelected(!rows.ShownSessions().empty());
}

void GIMultiSessionBrowser::OnHide() {
    GetMultiMenuValues()->sessionModeRestriction = -1;
    EmptyFilterPage();
    ShowBrowserPleaseWait(false);
    SetShown(filterRoot, false);
    filterPageShown = false;
    if (filterList) filterList->SetSelected(false);
}

void GIMultiSessionBrowser::SetState(int32_t newState) {
    multi_menu::ReReadInput();
    state = newState;
    if (!IsShown() || !ShouldBeVisible()) return;
    if (serverList) {
        serverList->SetListener(nullptr);
        serverList->SetSelected(false);
    }
    ShowServerList(false);
    ShowBrowserPleaseWait(false);
    CSessionManager* manager = CSessionManager::Instance();
    SessionSearchRequest& request = GetMultiMenuValues()->searchRequest;
    if (newState == kSearching) {
        if (manager) manager->StopSearch();
        refreshCountdown = kRefreshSeconds;
        if (refreshRequested) {
            const int32_t row = HighlightedRow();
            const auto& shown = rows.ShownSessions();
            if (SessionMode() != MMultiPlayer::kModeNone && row >= 0 && row < static_cast<int32_t>(shown.size())) {
                request.bySessionNumber = 1;
                if (const SessionConnectInfo* info = shown[static_cast<size_t>(row)].connectInfo.get())
                    std::memcpy(&request.sessionNumber, info->sessionId.data(), sizeof request.sessionNumber);
                if (manager) manager->StartSearch(request);
            }
        } else {
            request.bySessionNumber = 0;
            request.modeFlags = GetMultiMenuValues()->activeFilters.SearchModeFlags();
            if (manager) manager->StartSearch(request);
            ShowBrowserPleaseWait(true);
            if (GIHelp* help = FindHelpLine()) help->SetButtons({});
        }
        searchTimer = kSearchSeconds;
        rememberedHighlight = -1;
        triedSessions.Clear();
    } else if (newState == kListing) {
        const bool wasRefresh = refreshRequested;
        refreshRequested = false;
        if (!wasRefresh || IsSystemLink())
            RebuildRows(SessionRowList::kRebuildFromManager);
        else
            RefreshSlotRow();
        ShowServerList(true);
        if (serverList) serverList->SetListener(this);
        ShowDetails();
        multi_menu::ReReadInput();
        if (filterBoxFocused || detailsBoxFocused) {
            SetBoxFrame(filterBoxFocused ? "New_FrameBox" : "settings_FrameBox", 1);
        } else if (!rows.ShownSessions().empty()) {
            FocusList();
            ShowNoServer(false);
        } else {
            detailsBoxFocused = true;
            ShowNoServer(true);
            ShowServerList(false);
        }
    } else if (newState == kJoining) {
        joinTimer = 0.0f;
        ShowDetails();
        ShowBrowserPleaseWait(true);
        if (GIHelp* help = FindHelpLine()) {
            std::array<GIHelp::sButton, GIHelp::kButtonCount> buttons{};
            buttons[0] = {GIHelp::kGlyphBack, cString("globals.back"), 2};
            help->SetButtons(buttons);
        }
    }
}

void GIMultiSessionBrowser::ShowServerList(bool shown) {
    SetShown(serverList, shown);
    SetShown(Element("slider_pos_Group"), shown);
}

void GIMultiSessionBrowser::ShowNoServer(bool shown) {
    SetShown(Element("noserver_Text"), shown);
}

void GIMultiSessionBrowser::SetBoxFrame(const char* frame, int32_t boxState) {
    SetFrame(Element(frame), boxState);
}

int32_t GIMultiSessionBrowser::HighlightedRow() const {
    return serverList ? serverList->GetSelectedIndex() + serverList->GetFirstVisible() : -1;
}

// --- The rows ---

SessionRowList::sFilterContext GIMultiSessionBrowser::FilterContext() const {
    const MMultiMenuValues* shared = GetMultiMenuValues();
    const MMultiGlobals* globals = GetMultiGlobals();
    SessionRowList::sFilterContext context;
    context.filters = &shared->activeFilters;
    context.modeRestriction = shared->sessionModeRestriction;
    context.dropRatePlayedMinimum = globals->DropRatePlayedMinimum();
    context.highDropRatePercent = globals->HighDropRatePercent();
    return context;
}

SessionJoiner GIMultiSessionBrowser::Joiner() const {
    SessionJoiner joiner;
    if (const XenonSystemManager* online = XenonSystemManager::Instance(); online && online->IsActive()) {
        joiner.onlineActive = true;
        joiner.userName = online->GetUserName().CStr() ? online->GetUserName().CStr() : "";
    }
    if (cMultiMenuHost* host = view ? view->Host() : nullptr) {
        joiner.rank = host->Rank();
        joiner.contentMask = host->InstalledContent();
    }
    return joiner;
}

void GIMultiSessionBrowser::ColourRow(cGuiElement* row, const float colour[4]) {
    for (const char* name : kRowTexts)
        if (cGuiElement* text = row ? row->FindChild(name) : nullptr)
            text->SetColor(colour[0], colour[1], colour[2], colour[3]);
}

void GIMultiSessionBrowser::FillRow(cGuiElement* row, const FoundSession& session) {
    if (!row) return;
    multi_menu::SetText(row->FindChild("server_Text"),
                        cString(SessionRowList::NarrowHostName(session.hostName).c_str()), false);
    if (auto* mode = ClassCast<cGuiText>(row->FindChild("mode_Text")))
        mode->SetTextWithWidth(SessionRowList::ModeLabelKey(session, *GetMultiGlobals()), -1.0f, true);
    multi_menu::SetText(row->FindChild("players_Text"),
                        cString::FromInt(session.players).Concat(cString("/")).ConcatInt(session.maxPlayers), false);
    if (cGuiElement* bars = row->FindChild("Connection_Group"))
        SetConnectionBars(bars, session.upBitsPerSecond, *GetMultiGlobals());
    const bool content = SessionRowList::HasRequiredContent(session, Joiner().contentMask);
    ColourRow(row, content ? multi_menu::kGold : multi_menu::kRed);
}

void GIMultiSessionBrowser::RebuildRows(int32_t request) {
    if (filterPageShown) return;
    const CSessionManager* manager = CSessionManager::Instance();
    static const std::vector<FoundSession> none;
    const std::vector<FoundSession>& found = manager ? manager->GetFoundSessions() : none;
    MMultiMenuValues* shared = GetMultiMenuValues();
    rows.Rebuild(request, found, FilterContext(), shared->descending);
    for (const auto& [name, key] : kHeaders)
        SetFrame(Element(name), 0);
    for (const auto& [name, key] : kHeaders)
        if (key == rows.SortColumn()) SetFrame(Element(name), shared->descending[static_cast<size_t>(key)] ? 3 : 2);
    const auto* slotText = refreshSlot ? ClassCast<cGuiText>(refreshSlot->FindChild("server_Text")) : nullptr;
    const std::u16string rememberedSlot = slotText ? slotText->GetWideText() : std::u16string();
    const bool hadSlot = refreshSlot != nullptr;
    if (!serverList) return;
    serverList->SetListener(nullptr);
    serverList->Clear();
    refreshSlot = nullptr;
    for (const FoundSession& session : rows.ShownSessions()) {
        cGuiElement* row = rowTemplate ? rowTemplate->Clone(serverList) : nullptr;
        if (!row) continue;
        row->SetPosXY(-0.008333334f, 0.0f);
        FillRow(row, session);
        serverList->InsertItem(row);
        row->SetDisabled(false);
        row->SetVisible(true);
        if (hadSlot) {
            const std::string name = SessionRowList::NarrowHostName(session.hostName);
            const std::string remembered = SessionRowList::NarrowHostName(rememberedSlot);
            if (name.size() == remembered.size() &&
                std::equal(name.begin(), name.end(), remembered.begin(),
                           [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                refreshSlot = row;
        }
    }
    serverList->SetSelected(!rows.ShownSessions().empty());
    serverList->SetListener(this);
    ShowDetails();
    listBar.Reset(serverList);
    const cGuiElement* first = serverList->GetItem(0);
    const cGuiElement* clip = Element("servers_Clipbox");
    listBar.SetExtent(static_cast<float>(rows.ShownSessions().size()) * (first ? first->GetHeight() : 0.0f) -
                      (clip ? clip->GetHeight() : 0.0f));
    DebugPrintf("GIMultiSessionBrowser: %d session%s listed", static_cast<int>(rows.ShownSessions().size()),
                rows.ShownSessions().size() == 1 ? "" : "s");
    // What each row carries beyond its texts: the host's id (its card), the content it requires
    // and its drop-rate counters.
    int32_t index = 0;
    for (const FoundSession& session : rows.ShownSessions())
        DebugPrintf("GIMultiSessionBrowser: row %d %s host id %016llx content %016llx drop rates %d %d", index++,
                    SessionRowList::NarrowHostName(session.hostName).c_str(),
                    static_cast<unsigned long long>(session.extraValue),
                    static_cast<unsigned long long>(session.requiredContent), session.dropRateA, session.dropRateB);
}

void GIMultiSessionBrowser::RefreshSlotRow() {
    const CSessionManager* manager = CSessionManager::Instance();
    if (!manager) return;
    const std::vector<FoundSession>& found = manager->GetFoundSessions();
    if (SessionMode() != MMultiPlayer::kModeNone && !rows.ShownSessions().empty() && refreshSlot && found.size() == 1) {
        const FoundSession& session = found.front();
        rows.ReplaceSession(session);
        multi_menu::SetText(refreshSlot->FindChild("server_Text"),
                            cString(SessionRowList::NarrowHostName(session.hostName).c_str()), false);
        multi_menu::SetText(refreshSlot->FindChild("mode_Text"),
                            SessionRowList::ModeLabelKey(session, *GetMultiGlobals()), true);
        multi_menu::SetText(refreshSlot->FindChild("players_Text"),
                            cString::FromInt(session.players).Concat(cString("/")).ConcatInt(session.maxPlayers),
                            false);
        ColourRow(refreshSlot, SessionRowList::HasRequiredContent(session, Joiner().contentMask) ? multi_menu::kGold
                                                                                                 : multi_menu::kRed);
        return;
    }
    // The session has gone: its row stays, greyed.
    if (refreshSlot && found.size() != 1) ColourRow(refreshSlot, kGrey);
}

void GIMultiSessionBrowser::ShowDetails() {
    const int32_t row = HighlightedRow();
    const auto& shown = rows.ShownSessions();
    const bool valid =
        serverList && serverList->GetSelectedIndex() >= 0 && row >= 0 && row < static_cast<int32_t>(shown.size());
    const FoundSession* session = valid ? &shown[static_cast<size_t>(row)] : nullptr;
    if (session) highlightedHasContent = SessionRowList::HasRequiredContent(*session, Joiner().contentMask);
    details.Show(session, IsLive(), MapRecords());
}

// --- The per-frame update ---

void GIMultiSessionBrowser::Update(float time) {
    if (!IsShown()) return;
    if (LeavesSession()) {
        Leave();
        return;
    }
    LayoutFilterSummary();
    const bool systemLink = IsSystemLink();
    const bool listVisible = serverList && serverList->IsShown();
    if (rows.ShownSessions().empty() && !filterPageShown && state != kSearching) {
        ShowNoServer(true);
        ShowServerList(false);
        refreshRequested = false;
        refreshCountdown = kRefreshSeconds;
        refreshSlot = nullptr;
    } else if (state == kListing && !rows.ShownSessions().empty() && !filterPageShown) {
        ShowNoServer(false);
        ShowServerList(true);
        if (!listBar.IsMoving()) refreshCountdown -= time;
        refreshRequested = false;
        if (refreshCountdown < 0.0f) {
            refreshSlot = serverList ? serverList->GetSelectedItem() : nullptr;
            refreshCountdown = kRefreshSeconds;
            refreshRequested = true;
            SetState(kSearching);
            return;
        }
    } else if (state != kSearching) {
        ShowNoServer(false);
        ShowServerList(true);
    }
    UpdateFilterSummary();
    UpdateHelpLine();
    if (!filterPageShown) {
        // Only the focused box's bar hears the scroll input and follows drags.
        GScrollBar* focused = FocusedBar();
        EnableFocusedBar();
        if (focused == &listBar) {
            const float before = listBar.Offset();
            listBar.HandleInput(time);
            if (listBar.Offset() != before) {
                const int32_t highlight = serverList ? serverList->GetSelectedIndex() : -1;
                SyncListToScroll();
                if (serverList && serverList->GetSelectedIndex() != highlight) refreshCountdown = kRefreshSeconds;
            }
        } else if (focused) {
            focused->HandleInput(time);
        }
    }
    if (IsMenuActionTriggered(multi_menu::kAcceptAction) && filterBoxFocused) {
        if (filterPageShown) {
            AcceptFilters();
            CloseFilterPage();
        } else {
            OpenFilterPage();
        }
    }
    if (IsMenuActionTriggered(multi_menu::kBackAction)) {
        if (filterPageShown) {
            BeginFilterEdit();
            CloseFilterPage();
        } else if (state == kListing) {
            Leave();
        } else if (state == kJoining) {
            joinTimer = kJoinTimeout;
            if (GetMultiMenuValues()->searchRequest.browserFlag) quickMatchCancelled = true;
        }
        return;
    }
    if (state == kSearching) {
        CSessionManager* manager = CSessionManager::Instance();
        if (systemLink) {
            searchTimer -= time;
            if (searchTimer <= 0.0f && manager) manager->StopSearch();
        }
        if (!manager || !manager->IsSearching()) OnSearchDone();
    } else if (state == kListing) {
        if (IsMenuActionTriggered(kRefreshAction) && !filterPageShown) {
            SetState(kSearching);
        } else if (IsMenuActionTriggered(multi_menu::kUpAction) && !listVisible) {
            FocusDetailsOrFilters(0);
        } else if (InputIsActionDown(multi_menu::kDownAction) && !listVisible) {
            if (!filterBoxFocused && !filterPageShown) FocusDetailsOrFilters(1);
        } else if (IsMenuActionTriggered(multi_menu::kLeftAction)) {
            if (!filterPageShown)
                ReturnToList();
            else
                StepFilterDown();
        } else if (IsMenuActionTriggered(multi_menu::kRightAction)) {
            if (filterPageShown) {
                StepFilterUp();
            } else if (listVisible) {
                detailsBoxFocused = true;
                SetBoxFrame("settings_FrameBox", 1);
                if (serverList) serverList->SetSelected(false);
            }
        }
    } else if (state == kJoining) {
        UpdateJoining(time);
    }
}

void GIMultiSessionBrowser::UpdateJoining(float time) {
    joinTimer += std::min(time, 0.1f);
    const bool quickMatch = GetMultiMenuValues()->searchRequest.browserFlag != 0;
    if (joinTimer >= kJoinTimeout) {
        if (quickMatch) {
            TryQuickMatch();
        } else if (view) {
            view->PopToAnchor();
            if (!InputIsActionActive(multi_menu::kBackAction)) JoinFailed();
        }
        state = kSearching;
        return;
    }
    switch (TransportState()) {
    case MNetworkClient::kStateRefused:
        if (quickMatch) {
            TryQuickMatch();
        } else if (view) {
            view->PopToAnchor();
            JoinFailed();
        }
        break;
    case MNetworkClient::kStateConnected: {
        int32_t occupied = 0;
        for (int32_t slot = 0; g_World && slot < kSlots; ++slot)
            if (g_World->sessionPlayers[static_cast<size_t>(slot)].used) ++occupied;
        const int32_t local = g_World ? g_World->localSessionPlayer : -1;
        if (occupied > 1 && local >= 0 && local < kSlots && view) {
            view->PopRequestInterface();
            view->PushRequestInterface(GVMultiMenu::INTF_MULTIGAMELOBBY);
            state = kSearching;
            searchTimer = kSearchSeconds;
            ShowBrowserPleaseWait(false);
        }
        break;
    }
    case MNetworkClient::kStateConnecting:
        if (auto* client = dynamic_cast<MNetworkClientXLive*>(JoinTransport());
            client && joiningConnectInfo && client->OnSessionError() == cNetworkClient::kSessionCreated) {
            client->ConnectToServerInner(*joiningConnectInfo);
            SetState(kJoining);
        }
        break;
    default:
        break;
    }
}

void GIMultiSessionBrowser::JoinFailed() {
    if (!view) return;
    view->errorCode = GIMultiError::kCodeJoinRefused;
    view->PushRequestInterface(GVMultiMenu::INTF_MULTIERROR);
    if (GIMultiError* error = view->ErrorScreen()) error->SetError(GIMultiError::kCodeJoinRefused);
}

void GIMultiSessionBrowser::OnSearchDone() {
    SessionSearchRequest& request = GetMultiMenuValues()->searchRequest;
    const CSessionManager* manager = CSessionManager::Instance();
    if (request.byKey) {
        request.byKey = 0;
        if (manager && !manager->GetFoundSessions().empty()) {
            JoinSession(manager->GetFoundSessions().front());
            return;
        }
    }
    if (request.browserFlag) {
        rememberedHighlight = -1;
        triedSessions.Clear();
        quickMatchCancelled = false;
        TryQuickMatch();
        return;
    }
    request.bySessionNumber = 0;
    SetState(kListing);
}

void GIMultiSessionBrowser::TryQuickMatch() {
    CSessionManager* manager = CSessionManager::Instance();
    MMultiPlayer* session = multi_menu::Session();
    if (quickMatchCancelled) {
        quickMatchCancelled = false;
        if (manager) manager->StopSearch();
        if (session) session->SetMode(MMultiPlayer::kModeNone);
        if (view) view->PopRequestInterface();
        return;
    }
    static const std::vector<FoundSession> none;
    const std::vector<FoundSession>& found = manager ? manager->GetFoundSessions() : none;
    if (const FoundSession* candidate = triedSessions.TakeNextCandidate(found, Joiner())) {
        if (GILoading* loading = GILoading::Instance()) loading->ResetProgress();
        // The join may rebuild the manager's list; it works on a copy.
        const FoundSession chosen = *candidate;
        JoinSession(chosen);
        return;
    }
    if (GILoading* loading = GILoading::Instance()) loading->ResetProgress();
    if (view) {
        if (view->StackDepth() > 0) view->PopRequestInterface();
        GetMultiMenuValues()->modeSelectorPurpose = kModeSelectorCreate;
        view->PushRequestInterface(GVMultiMenu::INTF_MULTIMODESELECTOR);
    }
    state = kSearching;
    searchTimer = kSearchSeconds;
    rememberedHighlight = -1;
    triedSessions.Clear();
}

void GIMultiSessionBrowser::JoinSession(const FoundSession& session) {
    GIMultiGameLobby::LoadSettingsFromSession(session.settings);
    if (cGameFlow* flow = GetGameFlow(); flow && flow->ScriptHost() && flow->ScriptHost()->State()) {
        const cScriptState* script = flow->ScriptHost()->State();
        script->PushString(SessionRowList::NarrowHostName(session.hostName).c_str());
        script->SetGlobal("sessionname");
    }
    if (CSessionManager* manager = CSessionManager::Instance()) manager->StopSearch();
    MMultiPlayer* multi = multi_menu::Session();
    if (multi && multi->Mode() != MMultiPlayer::kModeClient) multi->SetMode(MMultiPlayer::kModeClient);
    MNetworkJoinClient* client = JoinTransport();
    if (session.connectInfo) {
        joiningConnectInfo = std::make_unique<SessionConnectInfo>(*session.connectInfo);
        if (auto* live = dynamic_cast<MNetworkClientXLive*>(client)) live->Connect();
        if (client && client->state != MNetworkClient::kStateConnecting)
            client->state = MNetworkClient::kStateConnecting;
        SetState(kJoining);
        joinTimer = 0.0f;
        return;
    }
    joiningConnectInfo.reset();
    if (multi) multi->JoinFoundSession(session.hostIndex);
    const int32_t linkState = TransportState();
    if (linkState == MNetworkClient::kStateConnected || linkState == MNetworkClient::kStateConnecting ||
        GetMultiMenuValues()->searchRequest.browserFlag) {
        SetState(kJoining);
        return;
    }
    if (multi) multi->SetMode(MMultiPlayer::kModeNone);
    if (view) view->PopRequestInterface();
    JoinFailed();
    state = kSearching;
}

void GIMultiSessionBrowser::JoinHighlighted() {
    const int32_t row = HighlightedRow();
    const auto& shown = rows.ShownSessions();
    if (SessionMode() == MMultiPlayer::kModeNone || row < 0 || row >= static_cast<int32_t>(shown.size())) return;
    const FoundSession chosen = shown[static_cast<size_t>(row)];
    JoinSession(chosen);
}

bool GIMultiSessionBrowser::LeavesSession() const {
    // The menus' stay flag is set by the main-menu entries that lead here and cleared by the
    // debriefing of a former host of a ranked match. Without it the browser keeps no session,
    // except while the game moves into the multiplayer menus (states 6 and 7) and while a join it
    // started runs on.
    if (!view || view->stayInSession || state == kJoining) return false;
    const cGameFlow* flow = GetGameFlow();
    const int32_t gameState = flow ? flow->State() : 0;
    return gameState != cGameFlow::kStateLeaveMainMenu && gameState != cGameFlow::kStateEnterMultiMenu;
}

void GIMultiSessionBrowser::Leave() {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->StopSearch();
    if (MMultiPlayer* session = multi_menu::Session()) session->SetMode(MMultiPlayer::kModeNone);
    if (view) view->PopRequestInterface();
}

uint64_t GIMultiSessionBrowser::GetHighlightedHostId() const {
    const int32_t row = HighlightedRow();
    const auto& shown = rows.ShownSessions();
    if (SessionMode() == MMultiPlayer::kModeNone || row < 0 || row >= static_cast<int32_t>(shown.size())) return 0;
    return shown[static_cast<size_t>(row)].extraValue;
}

// --- Focus and scrolling ---

void GIMultiSessionBrowser::FocusList() {
    filterBoxFocused = detailsBoxFocused = false;
    if (serverList) serverList->SetSelected(!rows.ShownSessions().empty());
}

void GIMultiSessionBrowser::FocusDetailsOrFilters(int32_t k) {
    if (filterPageShown) return;
    if (k == 0 && !detailsBoxFocused) {
        detailsBoxFocused = true;
        filterBoxFocused = false;
        SetBoxFrame("settings_FrameBox", 1);
        SetBoxFrame("New_FrameBox", 0);
    } else if (k == 1 && !filterBoxFocused) {
        filterBoxFocused = true;
        detailsBoxFocused = false;
        SetBoxFrame("New_FrameBox", 1);
        SetBoxFrame("settings_FrameBox", 0);
    } else {
        return;
    }
    if (serverList) serverList->SetSelected(false);
}

void GIMultiSessionBrowser::ReturnToList() {
    if (!(filterBoxFocused || detailsBoxFocused) || !serverList || serverList->GetItemList().empty()) return;
    SetBoxFrame(filterBoxFocused ? "New_FrameBox" : "settings_FrameBox", 0);
    FocusList();
    ShowNoServer(false);
    ShowServerList(true);
}

void GIMultiSessionBrowser::MarkVisibleRows(float top, float bottom) {
    firstVisible = -1;
    lastVisible = -1;
    const auto& items = serverList->GetItemList();
    for (size_t n = 0; n < items.size(); ++n) {
        const float y = items[n]->GetAbsolutePosition().y;
        // A row scrolled flush with an edge counts as inside whatever the rounding.
        const bool inside = y >= top - kEdgeTolerance && y + items[n]->GetHeight() <= bottom + kEdgeTolerance;
        items[n]->SetDisabled(!inside);
        if (!inside) continue;
        if (firstVisible < 0) firstVisible = static_cast<int32_t>(n);
        lastVisible = static_cast<int32_t>(n);
    }
}

void GIMultiSessionBrowser::SyncListToScroll() {
    const cGuiElement* clip = Element("servers_Clipbox");
    if (!serverList || !clip) return;
    const float top = clip->GetAbsolutePosition().y;
    const float bottom = top + clip->GetHeight();
    MarkVisibleRows(top, bottom);
    const int32_t highlight = serverList->GetSelectedIndex();
    if (listBar.IsMoving()) {
        // The bar leads: the highlight stays among the rows it shows.
        if (firstVisible < 0) return;
        if (highlight < firstVisible)
            serverList->SelectIndexSilently(firstVisible);
        else if (highlight > lastVisible)
            serverList->SelectIndexSilently(lastVisible);
        rememberedHighlight = serverList->GetSelectedIndex();
        return;
    }
    // The highlight leads: the list scrolls until its row shows whole, above or below.
    ScrollRowIntoView(highlight);
}

void GIMultiSessionBrowser::ScrollRowIntoView(int32_t index) {
    const cGuiElement* clip = Element("servers_Clipbox");
    if (!serverList || !clip || listBar.IsMoving()) return;
    const auto& items = serverList->GetItemList();
    if (index < 0 || index >= static_cast<int32_t>(items.size())) return;
    const float top = clip->GetAbsolutePosition().y;
    const float bottom = top + clip->GetHeight();
    const cGuiElement* item = items[static_cast<size_t>(index)];
    const float y = item->GetAbsolutePosition().y;
    if (y < top - kEdgeTolerance)
        listBar.ScrollUp(top - y);
    else if (y + item->GetHeight() > bottom + kEdgeTolerance)
        listBar.ScrollDown(y + item->GetHeight() - bottom);
    MarkVisibleRows(top, bottom);
}

// --- The help line ---

void GIMultiSessionBrowser::UpdateHelpLine() {
    GIHelp* help = FindHelpLine();
    if (!help || state != kListing) return;
    using sButton = GIHelp::sButton;
    std::array<sButton, GIHelp::kButtonCount> buttons{};
    const bool listShown = serverList && serverList->IsShown();
    const sButton navigate{GIHelp::kGlyphNavigate, cString("globals.navigate"), 1};
    const sButton refresh{kGlyphRefresh, cString("globals.refresh"), 1};
    const sButton back{GIHelp::kGlyphBack, cString("globals.back"), 2};
    if (filterPageShown) {
        buttons = {sButton{GIHelp::kGlyphSelect, cString("globals.accept"), 0}, navigate,
                   sButton{GIHelp::kGlyphChange, cString("globals.change"), 1},
                   sButton{GIHelp::kGlyphBack, cString("globals.cancel"), 2}};
    } else if (filterBoxFocused) {
        buttons = {navigate, sButton{GIHelp::kGlyphScroll, cString("globals.scroll_menu"), 1},
                   sButton{GIHelp::kGlyphSelect, cString("FE.change_filter"), 1}, refresh, back};
    } else if (!listShown && detailsBoxFocused) {
        buttons = {navigate, sButton{GIHelp::kGlyphScroll, cString("globals.scroll_menu"), 1}, refresh, back};
    } else if (!listShown) {
        return;
    } else if (serverList->GetSelectedIndex() >= 0) {
        const sButton join = highlightedHasContent ? sButton{GIHelp::kGlyphSelect, cString("globals.join"), 1}
                                                   : sButton{0, cString(), 1};
        if (IsLive())
            buttons = {navigate, join, sButton{kGlyphCard, cString("globals.showgamercard"), 1}, refresh, back};
        else
            buttons = {navigate, join, refresh, back};
    } else {
        buttons = {navigate, refresh, back};
    }
    help->SetButtons(buttons);
}

// --- The filters ---

void GIMultiSessionBrowser::BuildFilterSummary() {
    cGuiElement* box = Element("filters_Group");
    cGuiElement* rowTemplateElement = box ? FindBelow(box, "setting_template_Group") : nullptr;
    cGuiElement* next = box ? FindBelow(box, "setting_template_next_line_Group") : nullptr;
    cGuiElement* moving = box ? FindBelow(box, "moving_Group") : nullptr;
    summaryHeight = 0.0f;
    if (!rowTemplateElement || !moving) return;
    summaryStep = next ? next->GetPosition().y - rowTemplateElement->GetPosition().y : summaryStep;
    const MMultiMenuValues* shared = GetMultiMenuValues();
    for (int32_t i = 0; i < kFilterCount; ++i) {
        cGuiElement* row = rowTemplateElement->Clone(moving);
        summaryRows[static_cast<size_t>(i)] = row;
        if (!row) continue;
        row->SetVisible(true);
        multi_menu::SetText(row->FindChild("setting_var_Text"), cString(BrowserFilterLabelKey(i)), true);
        SetShown(row->FindChild("setting_2_Text"), true);
        SetShown(row->FindChild("nike_Icon"), shared->activeFilters.on[static_cast<size_t>(i)] != 0);
        row->SetPosXY(rowTemplateElement->GetPosition().x,
                      rowTemplateElement->GetPosition().y + static_cast<float>(i) * summaryStep);
    }
    SetShown(rowTemplateElement, false);
    SetShown(next, false);
    filterBar.Reset(moving);
    const cGuiElement* clip = FindBelow(box, "setting_Clipbox");
    filterBar.SetExtent(summaryHeight - (clip ? clip->GetHeight() : 0.0f));
}

void GIMultiSessionBrowser::LayoutFilterSummary() {
    cGuiElement* box = Element("filters_Group");
    const cGuiElement* rowTemplateElement = box ? FindBelow(box, "setting_template_Group") : nullptr;
    if (!rowTemplateElement) return;
    int32_t last = -1;
    int32_t place = 0;
    for (int32_t i = 0; i < kFilterCount; ++i) {
        cGuiElement* row = summaryRows[static_cast<size_t>(i)];
        if (!row || !row->IsShown()) continue;
        row->SetPosXY(rowTemplateElement->GetPosition().x, kSummaryTop + static_cast<float>(place) * summaryStep);
        last = place++;
    }
    const float height = summaryStep * static_cast<float>(last + 1) + kSummaryPad;
    if (height == summaryHeight) return;
    summaryHeight = height;
    filterBar.Reset(FindBelow(box, "moving_Group"));
    const cGuiElement* clip = FindBelow(box, "setting_Clipbox");
    filterBar.SetExtent(height - (clip ? clip->GetHeight() : 0.0f));
}

void GIMultiSessionBrowser::UpdateFilterSummary() {
    const BrowserFilterSet& active = GetMultiMenuValues()->activeFilters;
    for (int32_t i = 0; i < kFilterCount; ++i) {
        cGuiElement* row = summaryRows[static_cast<size_t>(i)];
        if (!row) continue;
        cGuiElement* tick = row->FindChild("nike_Icon");
        cGuiElement* value = row->FindChild("setting_2_Text");
        SetShown(tick, false);
        SetShown(value, false);
        if (i <= kFilterSiege || i == kFilterDropRate) {
            SetShown(tick, active.on[static_cast<size_t>(i)] != 0);
        } else {
            SetShown(value, true);
            multi_menu::SetText(value, FilterValueText(active.ValueText(i)), true);
        }
    }
}

void GIMultiSessionBrowser::BuildFilterPage() {
    if (!filterList) return;
    cGuiElement* line = FindBelow(filterList, "menu_line_Group");
    if (!line) return;
    line->SetVisible(true);
    for (int32_t i = 0; i < kFilterCount; ++i) {
        cGuiElement* row = line->Clone(filterList);
        if (!row) continue;
        if (auto* name = ClassCast<cGuiText>(row->FindChild("setting_name_Text"))) {
            name->SetTextWithWidth(cString(BrowserFilterLabelKey(i)), kPageRowWidth, true);
            name->SetPosX(-0.013541667f);
        }
        for (const char* arrow : {"scroll_right_Icon", "scroll_left_Icon"})
            if (cGuiElement* element = row->FindChild(arrow)) {
                element->SetEventHandler(this, false);
                element->SetMouseHit(true);
            }
        filterList->InsertItemWithId(row, i);
    }
    filterList->SetItemWidth(kPageRowWidth, true);
    filterList->SetListener(this);
    pageListBuilt = true;
    pageListEmptying = false;
    FillFilterPageValues();
    line->SetVisible(false);
}

void GIMultiSessionBrowser::EmptyFilterPage() {
    if (!filterList || !pageListBuilt) return;
    pageListEmptying = true;
    filterList->SetListener(nullptr);
    filterList->Clear();
    pageListBuilt = false;
}

void GIMultiSessionBrowser::FillFilterPageValues() {
    if (!filterList) return;
    const BrowserFilterSet& active = GetMultiMenuValues()->activeFilters;
    for (int32_t i = 0; i < kFilterCount; ++i)
        if (cGuiElement* row = filterList->GetItem(i))
            multi_menu::SetText(row->FindChild("setting_value_Text"), FilterValueText(active.ValueText(i)), true);
}

void GIMultiSessionBrowser::BeginFilterEdit() {
    MMultiMenuValues* shared = GetMultiMenuValues();
    shared->workingFilters = shared->activeFilters;
    FillFilterPageValues();
    if (filterList) filterList->SelectIndex(0);
}

void GIMultiSessionBrowser::AcceptFilters() {
    MMultiMenuValues* shared = GetMultiMenuValues();
    shared->activeFilters = shared->workingFilters;
    UpdateFilterSummary();
    if (cMultiMenuHost* host = view ? view->Host() : nullptr) host->SaveLobbyFilters(shared->activeFilters);
}

void GIMultiSessionBrowser::StepFilterDown() {
    if (!filterList) return;
    const int32_t row = filterList->GetSelectedIndex();
    MMultiMenuValues* shared = GetMultiMenuValues();
    if (!shared->workingFilters.StepDown(row, shared->sessionModeRestriction)) return;
    if (cGuiElement* item = filterList->GetItem(row))
        multi_menu::SetText(item->FindChild("setting_value_Text"),
                            FilterValueText(shared->workingFilters.ValueText(row)), true);
}

void GIMultiSessionBrowser::StepFilterUp() {
    if (!filterList) return;
    const int32_t row = filterList->GetSelectedIndex();
    MMultiMenuValues* shared = GetMultiMenuValues();
    if (!shared->workingFilters.StepUp(row, shared->sessionModeRestriction)) return;
    if (cGuiElement* item = filterList->GetItem(row))
        multi_menu::SetText(item->FindChild("setting_value_Text"),
                            FilterValueText(shared->workingFilters.ValueText(row)), true);
}

void GIMultiSessionBrowser::OpenFilterPage() {
    BeginFilterEdit();
    SetShown(filterRoot, true);
    filterPageShown = true;
    if (filterList) filterList->SetSelected(true);
    ShowNoServer(false);
}

void GIMultiSessionBrowser::CloseFilterPage() {
    SetShown(filterRoot, false);
    filterPageShown = false;
    if (filterList) filterList->SetSelected(false);
}

// --- The list's and the elements' events ---

void GIMultiSessionBrowser::OnItemActivated(cGuiElement* /*item*/, cGuiListbox* list) {
    if (state == kListing && !filterPageShown && list == serverList) JoinHighlighted();
}

void GIMultiSessionBrowser::OnHighlightChanged(cGuiElement* /*item*/, cGuiListbox* list) {
    if (list == filterList) {
        if (pageListEmptying || !filterList) return;
        const int32_t highlight = filterList->GetSelectedIndex();
        for (size_t n = 0; n < filterList->GetItemList().size(); ++n)
            for (const char* arrow : {"scroll_right_Icon", "scroll_left_Icon"})
                SetFrame(filterList->GetItemList()[n]->FindChild(arrow), static_cast<int32_t>(n) == highlight ? 2 : 0);
        return;
    }
    if (!filterPageShown) FocusList();
    if (list == serverList) {
        refreshCountdown = kRefreshSeconds;
        ShowDetails();
        SyncListToScroll();
    }
}

void GIMultiSessionBrowser::OnPress(cGuiElement* element) {
    if (!element) return;
    if (auto* text = ClassCast<cGuiText>(element)) {
        const std::u16string& shown = text->GetWideText();
        const char16_t glyph = shown.empty() ? 0 : shown[0];
        if (glyph == multi_menu::kSelectGlyph) {
            if (filterPageShown) {
                AcceptFilters();
                CloseFilterPage();
            } else if (filterBoxFocused) {
                OpenFilterPage();
            } else {
                JoinHighlighted();
            }
        } else if (glyph == multi_menu::kBackGlyph) {
            if (filterPageShown) {
                BeginFilterEdit();
                CloseFilterPage();
            } else {
                Leave();
            }
        } else if (glyph == kRefreshGlyph) {
            SetState(kSearching);
        }
        return;
    }
    const std::string name = element->GetName().CStr() ? element->GetName().CStr() : "";
    for (const auto& [header, key] : kHeaders)
        if (name == header) {
            RebuildRows(key);
            refreshCountdown = kRefreshSeconds;
        }
    if (element == Element("settings_FrameBox") && !detailsBoxFocused && !filterPageShown) FocusDetailsOrFilters(0);
    if (element == Element("New_FrameBox") && !filterBoxFocused && !filterPageShown) FocusDetailsOrFilters(1);
    if (filterPageShown && (name == "scroll_right_Icon" || name == "scroll_left_Icon") && filterList) {
        // The arrows' row is the page list's item they sit in.
        const auto& items = filterList->GetItemList();
        for (const cGuiElement* row = element->GetParent(); row; row = row->GetParent()) {
            const auto found = std::find(items.begin(), items.end(), row);
            if (found == items.end()) continue;
            filterList->SelectIndex(static_cast<int32_t>(found - items.begin()));
            break;
        }
        if (name == "scroll_right_Icon")
            StepFilterUp();
        else
            StepFilterDown();
    }
    // The boxes' bars: a press gives the box the focus, then drags or scrolls it.
    for (GScrollBar* scroller : {&filterBar, &detailsBar}) {
        if (!scroller->Owns(element)) continue;
        FocusDetailsOrFilters(scroller == &filterBar ? 1 : 0);
        PressScrollBar(*scroller, element);
    }
    if (listBar.Owns(element)) {
        if (!filterPageShown) ReturnToList();
        if (serverList && serverList->IsShown()) PressScrollBar(listBar, element);
        refreshCountdown = kRefreshSeconds;
    }
    if (auto* frame = ClassCast<cGuiFrameBox>(element))
        frame->ApplyState(2);
    else if (ClassCast<cGuiIcon>(element))
        SetFrame(element, 2);
}

void GIMultiSessionBrowser::PressScrollBar(GScrollBar& scroller, cGuiElement* element) {
    EnableFocusedBar();
    if (element == scroller.Bar())
        scroller.BeginDrag();
    else
        scroller.StartScroll(element == scroller.UpArrow() ? 1 : 2, kArrowSpeed, true);
}

GScrollBar* GIMultiSessionBrowser::FocusedBar() {
    if (detailsBoxFocused) return &detailsBar;
    if (filterBoxFocused) return &filterBar;
    return serverList && serverList->IsShown() ? &listBar : nullptr;
}

void GIMultiSessionBrowser::EnableFocusedBar() {
    GScrollBar* focused = FocusedBar();
    for (GScrollBar* scroller : {&listBar, &detailsBar, &filterBar})
        scroller->SetInputEnabled(scroller == focused);
}

void GIMultiSessionBrowser::OnRelease(cGuiElement* element) {
    if (!element) return;
    for (GScrollBar* scroller : {&listBar, &detailsBar, &filterBar}) {
        if (element == scroller->Bar()) scroller->EndDrag();
        if (element == scroller->UpArrow() || element == scroller->DownArrow()) scroller->StopScroll();
    }
    if (listBar.Owns(element)) refreshCountdown = kRefreshSeconds;
    OnHoverChanged(element, element->IsHovered());
}

void GIMultiSessionBrowser::OnHoverChanged(cGuiElement* element, bool hovered) {
    if (auto* text = ClassCast<cGuiText>(element)) {
        text->SetAlpha(hovered ? 0.5f : 1.0f);
    } else if (element == Element("filters_Group")) {
        if (hovered && !filterPageShown) FocusDetailsOrFilters(1);
    } else if (listBar.IsBusy(element) || detailsBar.IsBusy(element) || filterBar.IsBusy(element)) {
        // A bar being dragged or an arrow scrolling keeps its pressed look.
    } else if (auto* frame = ClassCast<cGuiFrameBox>(element)) {
        frame->ApplyState(hovered ? 1 : 0);
    } else if (ClassCast<cGuiIcon>(element)) {
        SetFrame(element, hovered ? 1 : 0);
    }
}

void GIMultiSessionBrowser::OnLayoutRefreshed() {
    detailsBar.RefreshPositions();
    filterBar.RefreshPositions();
    LayoutFilterSummary();
}
