// What the lobby does for its players: ready and start with the start rule, moving to a free row
// and swapping rows with another player (with the 30 s wait and refusal block), kicking, switching
// and stepping the computer players, the settings page's accept and cancel, leaving, and the
// mission information the game needs before a match. Rows are the game's eight positions: a
// position with nobody seated is its own record, played by the computer when switched on.
#include "screens/multiplayer/MultiGameLobby.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "media/GuiSoundPlayer.h"
#include "media/PlayerSettings.h"
#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"
#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "online/SessionManager.h"
#include "online/SessionSearch.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/Loading.h"
#include "screens/MissionTree.h"
#include "screens/MultiMapRecord.h"
#include "screens/PleaseWait.h"
#include "screens/ScreenHelpers.h"
#include "screens/frontend/Achievements.h"
#include "screens/multiplayer/LobbyHelpers.h"
#include "screens/multiplayer/MultiMenuHelpers.h"
#include "screens/multiplayer/MultiMenuHost.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "screens/views/MultiMenuView.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"

namespace {

constexpr int32_t kDialogSlot = 1;
constexpr int32_t kNoticeSlot = 2;
constexpr int32_t kYesNo = 1;
constexpr int32_t kConfirm = 2;
constexpr int32_t kAnswerYes = 1;

float Now() {
    return g_World ? GIMultiGameLobby::Game()->GameTime() : 0.0f;
}

PlayerRecord* RowRecord(int32_t row) {
    return g_World ? GIMultiGameLobby::Game()->PositionRecord(row) : nullptr;
}

bool IsIslandCapture() {
    const int32_t mode = g_World ? GIMultiGameLobby::Game()->CurrentGameMode() : -1;
    return mode >= 0 && mode <= lobby_helpers::kLastIslandCapture;
}

void RequestErrorSound() {
    if (cGuiSoundPlayer* sounds = GetGuiSoundPlayer()) sounds->request[cGuiSoundPlayer::kError] = true;
}

GIDialogBox* Dialogs() {
    return GetDialogBoxScreen();
}

void OnSwapAnswer(int32_t answer) {
    if (GIMultiGameLobby* lobby = GIMultiGameLobby::Instance()) {
        sLobbyRequests& requests = GIMultiGameLobby::Requests();
        MMultiPlayer* session = multi_menu::Session();
        if (session && requests.incomingPlayer >= 0) {
            if (answer == kAnswerYes) {
                session->AcceptSwap(requests.incomingPlayer, requests.incomingRow);
                // The local player changed sides: a unit choice or nose art open over the lobby
                // shows the new side's.
                if (g_MultiMenuView) g_MultiMenuView->RefreshLibrary();
            } else {
                session->RefuseSwap(requests.incomingPlayer, requests.incomingRow);
            }
        }
        (void)lobby;
        requests.incomingPlayer = -1;
        requests.incomingRow = -1;
    }
}

void OnKickAnswer(int32_t answer) {
    if (answer == kAnswerYes) GIMultiGameLobby::KickTarget();
}

void OnHostLeaveAnswer(int32_t answer) {
    if (answer != kAnswerYes) return;
    if (GIMultiGameLobby* lobby = GIMultiGameLobby::Instance()) lobby->LeaveAsHost();
}

void OnClientLeaveAnswer(int32_t answer) {
    if (answer != kAnswerYes) return;
    if (GIMultiGameLobby* lobby = GIMultiGameLobby::Instance()) lobby->LeaveToMenu();
}

// A side's present player: a human, or a computer player that is switched on.
bool IsPresent(const PlayerRecord& record) {
    return record.IsHuman() || (record.used && record.computer && record.aiEnabled);
}

} // namespace

cSessionOwner* GIMultiGameLobby::Game() {
    return g_World ? g_World->session.Owner() : cSessionOwner::Current();
}

sLobbyRequests& GIMultiGameLobby::Requests() {
    static sLobbyRequests requests;
    return requests;
}

bool GIMultiGameLobby::IsSkirmish() const {
    const MMultiPlayer* session = multi_menu::Session();
    return session && session->skirmish;
}

bool GIMultiGameLobby::IsHost() const {
    const MMultiPlayer* session = multi_menu::Session();
    return session && session->Mode() == MMultiPlayer::kModeHost;
}

// --- Session callbacks ---

void GIMultiGameLobby::OnPlayersChanged() {
    if (!g_World || Game()->LocalPosition() < 0) return;
    UpdateNoseArtIcon();
    UpdateUnlockIcon();
    FillComputerPlayers();
}

void GIMultiGameLobby::OnSceneChanged() {
    if (!g_World || Game()->LocalPosition() < 0) return;
    if (const cGameFlow* flow = GetGameFlow()) Settings().mapIndex = flow->SelectedScene();
    RequestRefresh(kRefreshLists);
    RebuildSettingsLists();
    OnPlayersChanged();
}

void GIMultiGameLobby::OnSwapRequested(int32_t player, int32_t row) {
    MMultiPlayer* session = multi_menu::Session();
    if (!session) return;
    sLobbyRequests& requests = Requests();
    if (requests.incomingPlayer >= 0 || !g_World || row != Game()->LocalPosition()) {
        session->RefuseSwap(player, row);
        return;
    }
    requests.incomingPlayer = player;
    requests.incomingRow = row;
    const PlayerRecord* asking = Game()->SlotRecord(player);
    if (GIDialogBox* dialogs = Dialogs()) {
        dialogs->ShowRequest(kDialogSlot, cString("FE.multi_lobby_wantswapslot"), kYesNo, OnSwapAnswer,
                             cString(asking ? asking->name : ""));
        dialogs->SelectFirstOption();
    } else {
        // Without the dialog box nobody can answer: the request is refused.
        OnSwapAnswer(0);
    }
}

void GIMultiGameLobby::OnSwapRefused(int32_t row) {
    sLobbyRequests& requests = Requests();
    if (requests.swapTarget < 0) return;
    if (GIDialogBox* dialogs = Dialogs())
        dialogs->ShowRequest(kDialogSlot, cString("FE.multi_lobby_swapslotrefused"), kConfirm, IgnoreAnswer, cString());
    // The refusal names the row that was asked; a row outside the table blocks the pending one.
    const int32_t blocked = row >= 0 && row < kRows ? row : requests.swapTarget;
    requests.refusalBlock[static_cast<size_t>(blocked)] = Now() + kSwapSeconds;
    requests.ForgetSwap();
}

void GIMultiGameLobby::CancelPendingDialog() {
    Requests().ForgetSwap();
    if (GIDialogBox* dialogs = Dialogs()) dialogs->EnqueueSlot(kDialogSlot);
}

// --- Rows ---

void GIMultiGameLobby::ChooseRow(int32_t row) {
    MMultiPlayer* session = multi_menu::Session();
    if (!session || !g_World || locked || IsSettingsPageOpen()) return;
    SetFocusPane(kPanePlayers);
    PlayerRecord* chosen = RowRecord(row);
    const PlayerRecord* local = Game()->LocalPlayerRecord();
    sLobbyRequests& requests = Requests();
    if (!chosen || chosen == local || requests.swapTarget >= 0) {
        RequestErrorSound();
        return;
    }
    const int32_t localSlot = Game()->LocalSlot();
    if (chosen->computer) {
        // A free row: the local player moves there.
        session->SelectPosition(localSlot, row);
    } else if (chosen->IsHuman()) {
        if (Now() < requests.refusalBlock[static_cast<size_t>(row)]) {
            RequestErrorSound();
            return;
        }
        session->RequestSwap(localSlot, row);
        requests.swapExpiry = Now() + kSwapSeconds;
    } else {
        RequestErrorSound();
        return;
    }
    // The row's name as shown before it becomes the pending target (which shows the wait text).
    requests.swapTargetName = DescribeRow(row).name;
    requests.swapTarget = row;
}

void GIMultiGameLobby::ConfirmKick(const PlayerRecord& record) {
    Requests().kickTarget = cString(record.name);
    if (GIDialogBox* dialogs = Dialogs()) {
        dialogs->ShowRequest(kDialogSlot, cString("FE.multi_lobby_kickplayerconfirm"), kYesNo, OnKickAnswer,
                             Requests().kickTarget);
        dialogs->SelectLastOption();
    }
}

void GIMultiGameLobby::KickTarget() {
    MMultiPlayer* session = multi_menu::Session();
    if (!session || !g_World) return;
    const cString& target = Requests().kickTarget;
    // Only other human players with a connection: the host's own record may share the name (two
    // instances of the local service), and a record without a connection has nothing to drop.
    for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot) {
        PlayerRecord* record = Game()->SlotRecord(slot);
        if (!record || !record->IsHuman() || slot == Game()->LocalSlot() || !record->peer) continue;
        if (!target.EqualsNoCase(record->name)) continue;
        DebugPrintf("GIMultiGameLobby: kick %s", record->name);
        session->KickPlayer(record);
    }
}

void GIMultiGameLobby::KickSelected() {
    if (!IsHost() || !g_World) return;
    const PlayerRecord* record = RowRecord(HighlightedRow());
    if (!record || !record->IsHuman() || record == Game()->LocalPlayerRecord()) return;
    ConfirmKick(*record);
}

// --- Computer players ---

void GIMultiGameLobby::ChangeComputerPlayer(bool next, bool previous) {
    MMultiPlayer* session = multi_menu::Session();
    if (!session || !IsHost() || lobby_helpers::IsRankedOnline() || (!next && !previous)) return;
    const int32_t row = HighlightedRow();
    PlayerRecord* record = RowRecord(row);
    if (!record || !record->computer) return;
    const bool islandCapture = IsIslandCapture();
    if (!record->aiEnabled && !islandCapture) {
        session->SetAIEnabled(row, true);
        session->SetAISkill(row, previous ? kSkillHard : kSkillEasyOther);
        return;
    }
    const int32_t skill = record->aiSkill;
    const bool easy = skill == kSkillEasy || skill == kSkillEasyOther;
    if (easy && next) {
        session->SetAISkill(row, kSkillNormal);
    } else if (skill == kSkillNormal && next) {
        session->SetAISkill(row, kSkillHard);
    } else if (skill == kSkillNormal && previous) {
        session->SetAISkill(row, islandCapture ? kSkillEasy : kSkillEasyOther);
    } else if (skill == kSkillHard && previous) {
        session->SetAISkill(row, kSkillNormal);
    } else if (!islandCapture) {
        session->SetAIEnabled(row, false);
    } else if (easy && previous && !sPlayerSettings::Current().XboxCompatibilityMode) {
        session->SetAISkill(row, kSkillHard);
    }
}

void GIMultiGameLobby::FillComputerPlayers() {
    MMultiPlayer* session = multi_menu::Session();
    if (!session || !g_World) return;
    if (lobby_helpers::IsRankedOnline()) {
        for (int32_t row = 0; row < kRows; ++row)
            if (RowRecord(row)) session->SetAIEnabled(row, false);
        return;
    }
    if (!IsIslandCapture()) return;
    std::array<bool, 2> marked{};
    for (int32_t row = 0; row < kRows; ++row) {
        const PlayerRecord* record = RowRecord(row);
        if (record && record->IsHuman() && record->party >= 0 && record->party < 2)
            marked[static_cast<size_t>(record->party)] = true;
    }
    for (int32_t row = 0; row < kRows; ++row) {
        const PlayerRecord* record = RowRecord(row);
        if (!record || !record->used || record->party < 0 || record->party >= 2) continue;
        bool& side = marked[static_cast<size_t>(record->party)];
        if (side) {
            if (record->computer) session->SetAIEnabled(row, false);
        } else {
            session->SetAIEnabled(row, true);
            side = true;
        }
    }
}

// --- Ready and start ---

bool GIMultiGameLobby::CanStart() {
    if (!g_World) return false;
    const MMultiPlayer& session = g_World->session;
    int32_t humans = 0;
    std::array<bool, 2> present{};
    for (int32_t row = 0; row < kRows; ++row) {
        const PlayerRecord* record = Game()->PositionRecord(row);
        if (!record) continue;
        if (record->IsHuman()) {
            if (!record->ready) return false;
            ++humans;
        }
        if (IsPresent(*record) && record->party >= 0 && record->party < 2)
            present[static_cast<size_t>(record->party)] = true;
    }
    if (humans < 2 && !session.skirmish) return false;
    if (Game()->CurrentGameMode() == lobby_helpers::kModeCompetitive) return true;
    return present[0] && present[1];
}

bool GIMultiGameLobby::StartOrReady() {
    MMultiPlayer* session = multi_menu::Session();
    if (!session || !g_World || Game()->LocalSlot() < 0 || Game()->LocalPosition() < 0 || !g_World->currentScene)
        return false;
    if (IsHost()) {
        if (!AllPlayersHaveContent()) {
            if (GIDialogBox* dialogs = Dialogs())
                dialogs->ShowRequest(kNoticeSlot, cString("globals.some_clients_incompatible"), kConfirm, IgnoreAnswer,
                                     cString());
            return false;
        }
        if (CanStart()) {
            CancelPendingDialog();
            starting = true;
            if (CSessionManager* manager = CSessionManager::Instance()) manager->joinsClosed = true;
            session->StartGame();
            DebugPrintf("GIMultiGameLobby: start");
            return true;
        }
    }
    if (session->skirmish) return false;
    if (IsHost() || session->scenePresent) {
        PlayerRecord* local = Game()->SlotRecord(Game()->LocalSlot());
        if (local) session->SetReady(Game()->LocalSlot(), !local->ready, true);
    }
    return false;
}

// --- The settings page ---

void GIMultiGameLobby::ShowSettingsPage(bool show) {
    if (!IsHost()) show = false;
    SetShown(settingsRoot, show);
    if (pageList) pageList->SetSelected(show);
    if (show) {
        if (settingsList) settingsList->SetSelected(false);
        if (playersList) playersList->SetSelected(false);
        savedValues = Settings().values;
        savedMapIndex = Settings().mapIndex;
        SaveWeatherChoice();
    }
    pageOpen = show;
    settingsBar.Reset(nullptr);
}

bool GIMultiGameLobby::IsSettingsPageOpen() const {
    return pageOpen;
}

void GIMultiGameLobby::AcceptSettingsPage() {
    cGameFlow* flow = GetGameFlow();
    if (ChosenWeather() >= 0) AcceptWeatherChoice();
    if (flow) flow->SelectSessionScene(Settings().mapIndex);
    UpdateRequiredContent();
    PublishSettings();
    RequestRefresh(kRefreshLists);
    Back();
}

void GIMultiGameLobby::CancelSettingsPage() {
    Settings().values = savedValues;
    cGameFlow* flow = GetGameFlow();
    std::array<uint32_t, kLobbySettingIds> words{};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t>(savedValues[i]);
    if (flow) flow->SetLobbySettings(words.data());
    SetGameModeSetting(savedValues[kSettingGameMode]);
    RequestRefresh(kRefreshLists);
    Settings().mapIndex = savedMapIndex;
    if (flow) flow->SelectSessionScene(savedMapIndex);
    UpdateRequiredContent();
    CancelWeatherChoice();
}

// --- Leaving ---

void GIMultiGameLobby::Back() {
    if (IsSettingsPageOpen()) {
        ShowSettingsPage(false);
        return;
    }
    SetFocusPane(kPanePlayers);
    if (IsSkirmish()) {
        LeaveToMenu();
        return;
    }
    GIDialogBox* dialogs = Dialogs();
    if (IsHost()) {
        const MMultiPlayer* session = multi_menu::Session();
        const MNetworkHostClient* host = session ? session->HostTransport() : nullptr;
        if (!host || host->Peers().size() < 2 || !dialogs) {
            LeaveToMenu();
            return;
        }
        dialogs->ShowRequest(kDialogSlot, cString("FE.multi_lobby_serverleaveconfirm"), kYesNo, OnHostLeaveAnswer,
                             cString());
    } else {
        if (!dialogs) {
            LeaveToMenu();
            return;
        }
        dialogs->ShowRequest(kDialogSlot, cString("FE.multi_lobby_clientleaveconfirm"), kYesNo, OnClientLeaveAnswer,
                             cString());
    }
    dialogs->SelectLastOption();
}

void GIMultiGameLobby::LeaveAsHost() {
    if (MMultiPlayer* session = multi_menu::Session()) session->ServerQuit(false);
    CSessionManager* manager = CSessionManager::Instance();
    if (manager && manager->HasSession()) {
        manager->DeleteSession();
        leaving = true;
        GetMultiMenuValues()->searchRequest.browserFlag = false;
        return;
    }
    LeaveToMenu();
}

void GIMultiGameLobby::LeaveToMenu() {
    if (GIHelp* help = FindHelpLine()) help->ShowText(cString());
    leaving = false;
    if (g_MultiMenuView) g_MultiMenuView->PopToAnchor();
    ClearPanes();
    if (!IsSkirmish()) GetMultiMenuValues()->modeSelectorSelection = 0;
}

// --- Unit library and mission information ---

int32_t GIMultiGameLobby::LocalSide() {
    const PlayerRecord* local = g_World ? Game()->LocalPlayerRecord() : nullptr;
    return local && local->party != 0 ? 1 : 0;
}

std::unique_ptr<sMissionRecord> GIMultiGameLobby::LibraryMission(const sMultiMapRecord* record) {
    auto mission = std::make_unique<sMissionRecord>();
    if (!record) return mission;
    mission->name = record->id;
    mission->nameKey = record->name;
    mission->sceneFile = record->sceneFile;
    for (size_t side = 0; side < mission->sides.size(); ++side) {
        sMissionRecord::sSide& own = mission->sides[side];
        own.present = true;
        for (const auto& [list, sides] : record->unitLists)
            own.orderOfBattle[list] = sides[side];
    }
    return mission;
}

void GIMultiGameLobby::WriteLibraryContext(GIAchievements& library) const {
    const int32_t side = LocalSide();
    if (library.page == GIAchievements::kPageNoseArt) {
        library.noseArtSide = side;
        return;
    }
    // The screen's page becomes the unit choice when it is shown with a mission and a side.
    library.SetOwnedMission(LibraryMission(GetCurrentMapRecord()));
    library.missionSide = side;
    library.unitChoiceMode = true;
}

bool GIMultiGameLobby::IsUnitLibraryAvailable() const {
    GIAchievements* library = g_MultiMenuView ? g_MultiMenuView->Library() : nullptr;
    const sMultiMapRecord* record = GetCurrentMapRecord();
    if (!library || !record || !g_World || !g_World->currentScene) return false;
    const int32_t side = LocalSide();
    const std::unique_ptr<sMissionRecord> mission = LibraryMission(record);
    return library->HasOrderOfBattleChoice(mission->sides[static_cast<size_t>(side)].orderOfBattle, side,
                                           g_World->gameMode, Settings().values[kSettingUnitType]);
}

void GIMultiGameLobby::OpenUnitLibrary() {
    // Asked afresh: the players, the map or the mode may have changed since the icon was drawn.
    unitLibraryAvailable = IsUnitLibraryAvailable();
    GIAchievements* library = g_MultiMenuView ? g_MultiMenuView->Library() : nullptr;
    if (!unitLibraryAvailable || !library) return;
    // Any page but the difficulty becomes the unit choice when the screen is shown.
    if (library->page == GIAchievements::kPageDifficulty || library->page == GIAchievements::kPageNoseArt)
        library->page = GIAchievements::kPageUnitChoice;
    WriteLibraryContext(*library);
    g_MultiMenuView->PushRequestInterface(GVMultiMenu::INTF_ACHIEVEMENTS);
}

void GIMultiGameLobby::OpenNoseArt() {
    GIAchievements* library = g_MultiMenuView ? g_MultiMenuView->Library() : nullptr;
    if (!library) return;
    library->page = GIAchievements::kPageNoseArt;
    WriteLibraryContext(*library);
    g_MultiMenuView->PushRequestInterface(GVMultiMenu::INTF_ACHIEVEMENTS);
}

void GIMultiGameLobby::PrepareMissionInfo() {
    if (!g_World || !g_World->currentScene) return;
    const cGameFlow* flow = GetGameFlow();
    const int32_t scene = flow ? flow->SelectedScene() : -1;
    const PlayerRecord* local = Game()->LocalPlayerRecord();
    const int32_t side = local ? local->party : 0;
    if (scene == preparedScene && side == preparedSide) return;
    preparedScene = scene;
    preparedSide = side;
    const sMultiMapRecord* record = GetCurrentMapRecord();
    preparedMission = record ? record->id : cString();
    if (g_MultiMenuView && g_MultiMenuView->Host()) g_MultiMenuView->Host()->SetMissionName(preparedMission);
    if (GILoading* loading = GILoading::Instance()) {
        std::vector<cString> hints;
        if (record && side >= 0 && side < static_cast<int32_t>(record->hints.size()))
            hints = record->hints[static_cast<size_t>(side)];
        loading->SetMissionData(g_World->currentScene->title, side == 1 ? 1 : 0, std::move(hints));
    }
}
