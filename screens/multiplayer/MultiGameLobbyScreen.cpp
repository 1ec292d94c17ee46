// The lobby's screen: its two layouts, the eight player rows and what each shows, the settings lists
// of the lobby and of the settings page, the map pictures, and the frame's update (the load check,
// the panes' lines, leaving, publishing and the rows).
#include "screens/multiplayer/MultiGameLobby.h"

#include "core/Automation.h"
#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "online/SessionManager.h"
#include "online/telemetry/MetricsSystem.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/MissionTree.h"
#include "screens/MultiGlobals.h"
#include "screens/MultiMapRecord.h"
#include "screens/PleaseWait.h"
#include "screens/Rewards.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/frontend/Achievements.h"
#include "screens/multiplayer/ConnectionBars.h"
#include "screens/multiplayer/MultiMenuHelpers.h"
#include "screens/multiplayer/MultiMenuHost.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

constexpr const char* kEmptySlot = ".<|FE.multi_sp_emptyslot|.>";
constexpr const char* kPleaseWait = ".<|globals.pleasewait|.>";
constexpr const char* kNewPlayer = "globals.newplayer";
constexpr std::array<float, 4> kGold{249.0f / 255.0f, 219.0f / 255.0f, 153.0f / 255.0f, 1.0f};
constexpr std::array<float, 4> kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr int32_t kLastRankFrame = 19;
constexpr int32_t kVoiceTalking = 2;
constexpr int32_t kVoiceOn = 1;
constexpr int32_t kMaxTagLength = 3;
constexpr int32_t kLobbyBackground = 10;
constexpr float kSettingValueX = -0.15208334f;
constexpr float kPageItemWidth = 0.196875f;
constexpr float kPlayersItemWidth = 0.4875f;
constexpr float kPlayersSpacing = 0.0055555557f;

constexpr const char* kPaneFrames[GIMultiGameLobby::kPaneCount] = {
    "players_FrameBox", "settings_FrameBox", "unlock_FrameBox", "noseart_FrameBox", "chat_FrameBox", "event_FrameBox"};

GIPleaseWait* PleaseWait() {
    const cScreenTable* table = cScreenTable::Instance();
    return table ? static_cast<GIPleaseWait*>(table->Get(GInterface::GIID_PLEASEWAIT)) : nullptr;
}

cString DifficultyKey(int32_t skill) {
    if (skill == GIMultiGameLobby::kSkillHard) return cString("FE.hard");
    if (skill == GIMultiGameLobby::kSkillNormal) return cString("FE.normal");
    return cString("FE.easy");
}

// The label keys of the settings lists by setting id.
constexpr std::array<const char*, kLobbySettingIds> kLabelKeys{
    "",
    "FE.multi_mapname",
    "",
    "FE.multi_mapsize",
    "FE.multi_unitclass",
    "FE.multi_commandpointlimit",
    "FE.multi_timelimit",
    "FE.multi_timelimit",
    "FE.multi_victorypointlimit",
    "FE.multi_roundlimit",
    "FE.multi_navalsupplies",
    "FE.multi_tacticalmap",
    "FE.multi_reloadpayload",
    "FE.multi_weather",
};

cString LabelKey(int32_t id) {
    return cString(id >= 0 && id < kLobbySettingIds ? kLabelKeys[static_cast<size_t>(id)] : "");
}

} // namespace

cGuiElement* GIMultiGameLobby::Element(const char* name) const {
    for (cGuiLayer* layer : {root, settingsRoot})
        if (cGuiElement* found = layer ? FindBelow(layer, name) : nullptr) return found;
    return nullptr;
}

cGuiElement* GIMultiGameLobby::PaneFrame(int32_t pane) const {
    return pane >= 0 && pane < kPaneCount ? paneFrames[static_cast<size_t>(pane)] : nullptr;
}

int32_t GIMultiGameLobby::PaneOf(const cGuiElement* element) const {
    for (int32_t pane = 0; pane < kPaneCount; ++pane)
        if (element && element == paneFrames[static_cast<size_t>(pane)]) return pane;
    return kPaneNone;
}

void GIMultiGameLobby::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance()) {
        root = gui->GetScreen(cString(kLayout), true, false);
        settingsRoot = gui->GetScreen(cString(kSettingsLayout), true, false);
        for (cGuiLayer* layer : {root, settingsRoot})
            if (layer) layer->SetVisible(false);
    }
    BuildGui();
    LoadWeatherTable();
    ClearChoice();
    savedRecord = -1;
    savedWeather = -1;
    mapMask = 0;
    unitMask = 0;
    unitLibraryAvailable = false;
    selectedRow = 1;
}

void GIMultiGameLobby::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
    if (settingsRoot) out.push_back(settingsRoot);
}

void GIMultiGameLobby::BuildGui() {
    if (!root) return;
    for (int32_t pane = 0; pane < kPaneCount; ++pane) {
        cGuiElement* frame = FindBelow(root, kPaneFrames[pane]);
        paneFrames[static_cast<size_t>(pane)] = frame;
        if (!frame) continue;
        frame->SetEventHandler(this, false);
        frame->SetMouseHit(true);
    }
    playersList = ClassCast<cGuiListbox>(FindBelow(root, "Players_Listbox"));
    settingsList = ClassCast<cGuiListbox>(FindBelow(root, "Settings_Listbox"));
    pageList = settingsRoot ? ClassCast<cGuiListbox>(FindBelow(settingsRoot, "Settings_Listbox")) : nullptr;
    cGuiElement* settingsGroup = FindBelow(root, "settings_Group");
    cGuiElement* chatGroup = FindBelow(root, "chat_Group");
    cGuiElement* eventGroup = FindBelow(root, "event_Group");
    const auto attach = [this](GScrollBar& bar, cGuiElement* group, const char* slider, const char* back,
                               const char* up, const char* down, cGuiElement* content) {
        if (!group) return;
        cGuiElement* sliderElement = FindBelow(group, slider);
        const cGuiElement* backElement = FindBelow(group, back);
        cGuiElement* upElement = FindBelow(group, up);
        cGuiElement* downElement = FindBelow(group, down);
        bar.Reset(content);
        bar.Attach(sliderElement,
                   backElement && sliderElement ? backElement->GetHeight() - sliderElement->GetHeight() : 0.0f,
                   upElement, downElement);
        for (cGuiElement* element : {sliderElement, upElement, downElement})
            if (element) {
                element->SetEventHandler(this, false);
                element->SetMouseHit(true);
            }
    };
    attach(settingsBar, settingsGroup, "scroll_slider2_FrameBox", "scroll_back2_Icon", "scroll_up2_Icon",
           "scroll_down2_Icon", settingsGroup ? FindBelow(settingsGroup, "textbox_Group") : nullptr);
    for (auto [bar, group, clip] :
         {std::tuple{&chatBar, chatGroup, "chat_Clipbox"}, std::tuple{&eventBar, eventGroup, "event_Clipbox"}}) {
        cGuiElement* clipBox = group ? FindBelow(group, clip) : nullptr;
        cGuiElement* content = clipBox ? FindBelow(clipBox, "textbox_Group") : nullptr;
        attach(*bar, group, "scroll_slider_FrameBox", "scroll_back_Icon", "scroll_up_Icon", "scroll_down_Icon",
               content);
        bar->SetExtent(clipBox && content ? clipBox->GetHeight() - content->GetHeight() : 0.0f);
    }
    for (const char* name :
         {"ChatModeGlobal_Icon", "ChatModeUSA_Icon", "ChatModeIJN_Icon", "scroll_left_Icon", "scroll_right_Icon"})
        if (cGuiElement* element = Element(name)) {
            element->SetEventHandler(this, false);
            element->SetMouseHit(true);
        }
    SetShown(Element("setting_template_Group"), false);
    SetShown(Element("setting_name_Text"), false);
    SetShown(Element("setting_value_Text"), false);
    if (auto* noseArt = ClassCast<cGuiText>(Element("New_5_Text"))) {
        noseArt->SetText(cString(" "), false);
        noseArt->SetTextWithWidth(cString("FE.multi_lobby_noseart"), 0.13333334f, true);
    }
    if (pageList) pageList->SetListener(this);
    // One picture per map in each layer, hidden until the settings lists show the map's.
    const GIMissionTree* tree = GIMissionTree::Instance();
    const size_t maps = tree ? tree->MultiMaps().size() : 0;
    for (auto [layer, icons] : {std::pair{static_cast<cGuiElement*>(root), &lobbyMapIcons},
                                std::pair{static_cast<cGuiElement*>(settingsRoot), &pageMapIcons}}) {
        cGuiElement* pictureTemplate = layer ? FindBelow(layer, "map_001_Icon") : nullptr;
        if (!pictureTemplate) continue;
        for (size_t i = 0; i < maps; ++i) {
            cGuiElement* copy = pictureTemplate->Clone(pictureTemplate->GetParent());
            if (!copy) continue;
            copy->SetVisible(false);
            icons->push_back(copy);
        }
        pictureTemplate->SetVisible(false);
    }
}

void GIMultiGameLobby::OnShow() {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->joinsClosed = false;
    MMultiPlayer* session = multi_menu::Session();
    const bool skirmish = IsSkirmish();
    if (!(g_MultiMenuView && g_MultiMenuView->IsOnStack(GVMultiMenu::INTF_REWARDS, false)))
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) {
            cString title = SettingValueText(kSettingGameMode);
            if (skirmish) title = cString("FE.main_skirmish_title|. - |").Concat(title);
            backgrounds->Select(kLobbyBackground, 0, 0, title);
        }
    SetShown(root, true);
    SetShown(Element("chat_Group"), !skirmish);
    SetShown(Element("event_Group"), skirmish);
    ShowChatState();
    if (skirmish && session && g_World && Game()->LocalSlot() >= 0) session->SetReady(Game()->LocalSlot(), true, true);
    BuildPlayerRows();
    if (g_World) {
        const int32_t mode = Game()->CurrentGameMode();
        if (mode >= 0 && mode <= 3) {
            Settings().values[kSettingGameMode] = 0;
            Settings().values[kSettingMapSize] = mode;
        } else {
            Settings().values[kSettingGameMode] = mode;
        }
        if (const cGameFlow* flow = GetGameFlow()) Settings().mapIndex = flow->SelectedScene();
    }
    Requests().ForgetSwap();
    publishTimer = kPublishSeconds;
    if (IsHost()) ValidateMapForMode();
    RequestRefresh(0);
    refreshLevel = 0;
    RebuildSettingsLists();
    ShowSettingsPage(false);
    SetFocusPane(lastFocusPane == kPaneNone ? kPanePlayers : lastFocusPane);
    if (IsHost()) {
        UpdateRequiredContent();
        if (CSessionManager* manager = CSessionManager::Instance()) manager->SetQosListening(true);
    }
    locked = false;
    if (g_World && Game()->LocalPosition() >= 0) UpdateNoseArtIcon();
    preparedScene = -1;
    preparedSide = -1;
    RequestRefresh(kRefreshLists);
    if (GIHelp* help = FindHelpLine()) help->SetInGameStyle(false);
    FillComputerPlayers();
    DebugPrintf("GIMultiGameLobby: shown");
}

void GIMultiGameLobby::OnHide() {
    if (playersList) {
        playersList->SetListener(nullptr);
        playersList->Clear();
    }
    rowGroups.fill(nullptr);
    if (settingsList) {
        settingsList->SetListener(nullptr);
        settingsList->Clear();
    }
    if (GIDialogBox* dialogs = GetDialogBoxScreen()) dialogs->EnqueueSlot(1);
    if (GIPleaseWait* wait = PleaseWait()) wait->Hide();
    ReleaseSettingRows();
    settingsBar.Reset(nullptr);
    settingsBar.SetExtent(0.0f);
    savedPlayersRow = 0;
    SetShown(root, false);
    SetShown(settingsRoot, false);
    pageOpen = false;
    lastOccupied = -1;
}

void GIMultiGameLobby::BuildPlayerRows() {
    if (!playersList) return;
    cGuiElement* rowTemplate = FindBelow(playersList, "Player1_Group");
    if (!rowTemplate) return;
    playersList->SetListener(nullptr);
    playersList->RemoveAllItems();
    playersList->SetItemWidth(kPlayersItemWidth, false);
    rowTemplate->SetVisible(true);
    const float height = rowTemplate->GetHeight();
    for (int32_t i = 0; i < kRows; ++i) {
        cGuiElement* row = rowTemplate->Clone(playersList);
        rowGroups[static_cast<size_t>(i)] = row;
        if (!row) continue;
        row->SetPosXY(-0.011458334f, static_cast<float>(i) * (height + kPlayersSpacing));
        row->SetMouseHit(true);
        multi_menu::SetText(row->FindChild("player_name_Text"), cString(" "), false);
        multi_menu::SetText(row->FindChild("player_tag_Text"), cString(" "), false);
        playersList->InsertItemWithId(row, i);
        row->SetEventHandler(this, false);
    }
    rowTemplate->SetVisible(false);
    playersList->SelectIndexSilently(0);
}

void GIMultiGameLobby::ReleaseSettingRows() {
    cGuiManager* gui = cGuiManager::Instance();
    for (cGuiElement* row : settingRows)
        if (gui && row) gui->DeleteElement(row);
    settingRows.clear();
    if (pageList) {
        pageList->SetListener(nullptr);
        pageList->RemoveAllItems();
    }
}

void GIMultiGameLobby::RebuildSettingsLists() {
    const bool lobbyLists = refreshLevel == kRefreshLists;
    if (lobbyLists && settingsList) {
        settingsList->SetListener(nullptr);
        settingsList->Clear();
    }
    ReleaseSettingRows();
    rowSettings.clear();
    const cGuiElement* nameTemplate = Element("setting_name_Text");
    const cGuiElement* valueTemplate = Element("setting_value_Text");
    const float rowHeight = 1.05f * std::max(nameTemplate ? nameTemplate->GetHeight() : 0.0f,
                                             valueTemplate ? valueTemplate->GetHeight() : 0.0f);
    ChooseWeatherForLists();
    const bool weatherRow = g_World && g_World->currentScene && CountWeathers(CurrentSceneUniqueId()) > 1;
    cGuiElement* lobbyTemplate = Element("setting_template_Group");
    float contentHeight = 0.0f;
    for (int32_t id = 0; id < kLobbySettingIds; ++id) {
        if (id == kSettingWeather && !weatherRow) continue;
        const cString value = GetSettingValueText(id);
        if (lobbyLists && id == kSettingMap) multi_menu::SetText(Element("game_mode_var_Text"), value, true);
        if (GetSettingRow(id) < 0) continue;
        const cString label = LabelKey(id);
        if (lobbyLists && id > kSettingMap && lobbyTemplate && settingsList) {
            cGuiElement* row = lobbyTemplate->Clone(settingsList);
            if (row) {
                cGuiElement* labelText = row->FindChild("setting_Text");
                cGuiElement* valueText = row->FindChild("setting_var_Text");
                multi_menu::SetText(labelText, label, true);
                multi_menu::SetText(valueText, value, true);
                row->SetVisible(true);
                settingsList->InsertItem(row);
                contentHeight +=
                    (labelText ? labelText->GetHeight() : 0.0f) + (valueText ? valueText->GetHeight() : 0.0f);
            }
        }
        if (nameTemplate && valueTemplate && pageList) {
            const float y = nameTemplate->GetPosition().y + rowHeight * static_cast<float>(rowSettings.size());
            if (cGuiElement* name = const_cast<cGuiElement*>(nameTemplate)->Clone(nameTemplate->GetParent())) {
                multi_menu::SetText(name, label.Concat(cString("|.:")), true);
                name->SetPosY(y);
                name->SetVisible(true);
                settingRows.push_back(name);
            }
            if (cGuiElement* shown = const_cast<cGuiElement*>(valueTemplate)->Clone(pageList)) {
                multi_menu::SetText(shown, value, true);
                shown->SetPosX(kSettingValueX);
                shown->SetVisible(true);
                pageList->InsertItem(shown);
            }
        }
        rowSettings.push_back(id);
    }
    if (pageList) {
        pageList->SetItemWidth(kPageItemWidth, true);
        pageList->SelectIndexSilently(
            std::clamp(selectedRow, 0, std::max(0, static_cast<int32_t>(rowSettings.size()) - 1)));
        pageList->SetListener(this);
    }
    if (lobbyLists && settingsList) settingsList->SelectIndexSilently(0);
    const cGuiElement* clip = Element("setting_Clipbox");
    settingsBar.SetExtent(contentHeight - (clip ? clip->GetHeight() : 0.0f));
    UpdateMapPictures(lobbyLists);
    refreshLevel = 0;
}

void GIMultiGameLobby::UpdateMapPictures(bool bothLayers) {
    const int32_t current = MissionIndexForScene(Settings().mapIndex);
    const GIMissionTree* tree = GIMissionTree::Instance();
    const int32_t mode = Settings().values[kSettingGameMode];
    const int32_t size = Settings().values[kSettingMapSize];
    for (std::vector<cGuiElement*>* icons : {&lobbyMapIcons, &pageMapIcons}) {
        if (icons == &lobbyMapIcons && !bothLayers) continue;
        for (size_t i = 0; i < icons->size(); ++i) {
            cGuiElement* icon = (*icons)[i];
            const bool shown = tree && static_cast<int32_t>(i) == current && i < tree->MultiMaps().size();
            if (!shown) {
                SetShown(icon, false);
                continue;
            }
            const sMapPicture picture = MapPictureFor(tree->MultiMaps()[i], mode, size);
            SetShown(icon, picture.state >= 0);
            if (picture.state >= 0) SetFrame(icon, picture.state);
        }
    }
}

void GIMultiGameLobby::PlaceMapIcons() {
    for (auto [layer, icons] : {std::pair{static_cast<cGuiElement*>(root), &lobbyMapIcons},
                                std::pair{static_cast<cGuiElement*>(settingsRoot), &pageMapIcons}}) {
        const cGuiElement* pictureTemplate = layer ? FindBelow(layer, "map_001_Icon") : nullptr;
        if (!pictureTemplate) continue;
        for (cGuiElement* icon : *icons)
            if (icon) icon->SetPosXY(pictureTemplate->GetPosition().x, pictureTemplate->GetPosition().y);
    }
}

GIMultiGameLobby::sRowView GIMultiGameLobby::DescribeRow(int32_t row) {
    sRowView view;
    if (!g_World) return view;
    const PlayerRecord* record = Game()->PositionRecord(row);
    const bool skirmish = IsSkirmish();
    if (record && (record->position >= 0 || record->computer)) {
        view.flagUs = record->party == 0;
        view.flagJp = record->party == 1;
    }
    if (!record || !record->used) {
        view.name = cString(kEmptySlot);
        view.tag = cString(" ");
    } else if (record->computer) {
        view.tag = cString(" ");
        if (record->aiEnabled) {
            view.name = DifficultyKey(record->aiSkill);
            view.color = kGold;
        } else {
            view.name = cString(kEmptySlot);
        }
    } else {
        view.check = record->ready && !skirmish;
        const cString name(record->name);
        view.name = name.EqualsNoCaseStr(cString(kNewPlayer)) ? cString(kNewPlayer) : cString(".").Concat(name);
        const size_t tagLength = std::strlen(record->code);
        view.tag = tagLength >= 1 && tagLength <= kMaxTagLength ? cString(record->code) : cString(" ");
        view.rank = !skirmish;
        view.rankFrame = std::clamp(static_cast<int32_t>(record->rank) - 1, 0, kLastRankFrame);
        PlayerRecord* mutableRecord = Game()->PositionRecord(row);
        const bool talking = mutableRecord->IsTalking();
        if (!skirmish && (record->voiceFlag || (record->voiceState == kVoiceTalking && talking))) {
            const PlayerRecord* local = Game()->LocalPlayerRecord();
            const uint64_t id = uint64_t{record->playerIdHigh} << 32 | record->playerIdLow;
            const uint64_t localId = local ? uint64_t{local->playerIdHigh} << 32 | local->playerIdLow : 0;
            if (record != local && g_World->session.talkers.IsMuted(localId, id))
                view.speak = 2;
            else if (talking)
                view.speak = 1;
            else if (record->voiceState == kVoiceOn)
                view.speak = 0;
        }
        view.connection = !skirmish;
        // The session keeps no round-trip time per player: the link quality of the player's slot
        // stands in for it.
        view.roundTrip = g_World->session.linkMonitor.GetQuality(record->slotIndex) * 0.5f + 0.00001f;
        const uint64_t required = RequiredContentMask();
        view.color = (record->contentMask & required) == required ? kGold : kRed;
    }
    sLobbyRequests& requests = Requests();
    if (requests.swapTarget == row) {
        if (view.name.EqualsNoCase(requests.swapTargetName.CStr()))
            view.name = cString(kPleaseWait);
        else
            requests.ForgetSwap();
    }
    return view;
}

int32_t GIMultiGameLobby::OccupiedRows() {
    if (!g_World) return 0;
    int32_t occupied = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        const PlayerRecord* record = Game()->PositionRecord(row);
        if (record && record->IsHuman()) ++occupied;
    }
    return occupied;
}

void GIMultiGameLobby::RefreshPlayerRows() {
    if (!g_World) return;
    const PlayerRecord* local = Game()->LocalPlayerRecord();
    const int32_t localSide = local ? local->party : -1;
    SetShown(Element("ChatModeUSA_Icon"), localSide == 0);
    SetShown(Element("ChatModeIJN_Icon"), localSide == 1);
    if (localSide == 0 || localSide == 1)
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) backgrounds->SetFlagIcon(localSide);
    const MMultiGlobals* globals = GetMultiGlobals();
    for (int32_t row = 0; row < kRows; ++row) {
        const sRowView view = DescribeRow(row);
        cGuiElement* group = rowGroups[static_cast<size_t>(row)];
        if (!group) continue;
        group->SetVisible(true);
        group->SetDisabled(false);
        SetShown(FindBelow(group, "flag_US_Icon"), view.flagUs);
        SetShown(FindBelow(group, "flag_JP_Icon"), view.flagJp);
        SetShown(FindBelow(group, "check_Icon"), view.check);
        SetShown(FindBelow(group, "droprate_Icon"), false);
        cGuiElement* rank = FindBelow(group, "rank_Icon");
        SetShown(rank, view.rank);
        if (view.rank) SetFrame(rank, view.rankFrame);
        cGuiElement* speak = FindBelow(group, "speak_Icon");
        SetShown(speak, view.speak >= 0);
        if (view.speak >= 0) SetFrame(speak, view.speak);
        cGuiElement* connection = FindBelow(group, "Connection_Group");
        SetShown(connection, view.connection);
        if (view.connection && globals) SetConnectionBarsByPing(connection, view.roundTrip, *globals);
        cGuiElement* name = FindBelow(group, "player_name_Text");
        if (name) name->SetColor(view.color[0], view.color[1], view.color[2], view.color[3]);
        multi_menu::SetText(name, view.name, true);
        multi_menu::SetText(FindBelow(group, "player_tag_Text"), view.tag, false);
    }
    const int32_t occupied = OccupiedRows();
    if (occupied != lastOccupied) {
        lastOccupied = occupied;
        DebugPrintf("GIMultiGameLobby: %d row%s occupied", occupied, occupied == 1 ? "" : "s");
    }
}

void GIMultiGameLobby::UpdatePlayersHeader() {
    multi_menu::SetText(Element("box_players_Text"),
                        cString("FE.multi_lobby_players|.: ").Concat(GetSettingValueText(kSettingPlayerCount)), true);
}

void GIMultiGameLobby::UpdateNoseArtIcon() {
    const GIAchievements* library = g_MultiMenuView ? g_MultiMenuView->Library() : nullptr;
    auto* icon = ClassCast<cGuiIcon>(Element("noseart_Icon"));
    cString image;
    std::array<float, 4> uv{};
    // Without a nose art of that id the icon keeps its picture.
    if (!library || !icon || !library->GetNoseArtImage(image, uv)) return;
    icon->SetStateTextureName(0, image, uv.data());
    icon->ApplyState(0);
}

void GIMultiGameLobby::UpdateUnlockIcon() {
    unitLibraryAvailable = IsUnitLibraryAvailable();
    GIAchievements* library = g_MultiMenuView ? g_MultiMenuView->Library() : nullptr;
    // A choice the map, the mode or the side no longer offers is withdrawn.
    if (library && multi_menu::Session() && multi_menu::Session()->Mode() != MMultiPlayer::kModeNone)
        library->ValidateOrderOfBattleChoice(unitLibraryAvailable);
    auto* icon = ClassCast<cGuiIcon>(Element("lock_Icon"));
    if (!icon) return;
    if (!unitLibraryAvailable) {
        SetFrame(icon, 1);
        return;
    }
    // The chosen class's picture, or the plain state while no class is chosen.
    cString image;
    std::array<float, 4> uv{};
    if (library && library->GetSelectedClassImage(image, uv) && icon->GetStateCount() > 2) {
        icon->SetStateTextureName(2, image, uv.data());
        icon->ApplyState(2);
    } else {
        SetFrame(icon, 0);
    }
}

void GIMultiGameLobby::ClearPanes() {
    chatBar.Reset(nullptr);
    eventBar.Reset(nullptr);
    ClearLobbyChat();
}

void GIMultiGameLobby::Update(float time) {
    if (!IsShown()) return;
    if (g_MultiMenuView && g_MultiMenuView->Rewards() && g_MultiMenuView->Rewards()->ShouldBeVisible()) return;
    MMultiPlayer* session = multi_menu::Session();
    if (starting) {
        const int32_t check = session ? session->CanStartGame() : 0;
        if (check == 1) {
            starting = false;
            if (CSessionManager* manager = CSessionManager::Instance()) manager->SetQosListening(false);
            if (session) session->ServerLoadScene();
            DebugPrintf("GIMultiGameLobby: load check passed");
            if (g_MultiMenuView && g_MultiMenuView->Host()) g_MultiMenuView->Host()->StartMatch();
            // The host's telemetry opens the match's session id and hands it to every client.
            if (IsHost())
                if (MMetricsSystem* metrics = MMetricsSystem::Instance()) metrics->MissionStart(9, false);
            ClearPanes();
        } else if (check == 0) {
            starting = false;
            Back();
        }
        return;
    }
    if (!IsSettingsPageOpen()) {
        LayoutLobbyChat();
        (IsSkirmish() ? eventBar : chatBar).HandleInput(time);
        settingsBar.HandleInput(time);
    }
    if (leaving) {
        const CSessionManager* manager = CSessionManager::Instance();
        if (!manager || !manager->HasSession()) LeaveToMenu();
        return;
    }
    if (IsMenuActionTriggered(75)) {
        if (IsSettingsPageOpen()) CancelSettingsPage();
        Back();
        return;
    }
    if (locked) {
        locked = false;
        if (GIPleaseWait* wait = PleaseWait()) wait->Hide();
    }
    if (HandleInputs()) return;
    if (!IsSettingsPageOpen()) {
        if (publishTimer >= kPublishSeconds) {
            if (IsHost()) {
                CSessionManager* manager = CSessionManager::Instance();
                if (manager && manager->IsLiveMode() && session) {
                    std::array<int32_t, kLobbySettingIds> settings = Settings().values;
                    // The session's own drop rates: zeros would replace those published at its
                    // creation at the first publish.
                    manager->SetSessionProperties(settings, session->info.maxRank, session->info.minRank,
                                                  RequiredContentMask(), session->info.dropRateA,
                                                  session->info.dropRateB);
                }
                PublishSettings();
            }
            publishTimer = 0.0f;
        } else {
            publishTimer += time;
        }
    }
    if (refreshLevel != 0) RebuildSettingsLists();
    sLobbyRequests& requests = Requests();
    if (requests.swapTarget >= 0 && g_World && Game()->GameTime() >= requests.swapExpiry) requests.ForgetSwap();
    if (g_World && Game()->LocalPosition() >= 0) {
        UpdateHelpLine();
        UpdatePlayersHeader();
        RefreshPlayerRows();
        PrepareMissionInfo();
        if (cAutomation* automation = GetAutomation()) {
            if (!IsSettingsPageOpen())
                automation->OnScreenEvent(cAutomation::kEventLobbyWait, this);
            else if (focusPane == kPaneSettings)
                automation->OnScreenEvent(cAutomation::kEventLobbyStart, this);
        }
    }
}
