// The game's side of the multiplayer session: its scene list as the host offers it and a client
// receives it, the scene start that the host's message triggers, and the notices of the lobby.
#include "app/Game.h"
#include "app/SessionScreens.h"

#include "core/DebugLog.h"
#include "media/InputActionMap.h"
#include "mission/CaptionDisplay.h"
#include "mission/CaptionSequence.h"
#include "mission/Scoring.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"
#include "online/SessionManager.h"
#include "screens/DialogBox.h"
#include "screens/MissionTree.h"
#include "screens/multiplayer/MultiChatPC.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/views/MultiMenuView.h"
#include "units/net/NetEntity.h"
#include "world/WarningManager.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cstring>

namespace {

// The session manager's closing steps that the game carries out.
constexpr int32_t kClosingStart = 1;
constexpr int32_t kClosingScored = 2;
constexpr int32_t kClosingResults = 3;
constexpr int32_t kClosingEnded = 5;

} // namespace

void GGame::OnSessionModeChanged(int32_t mode) {
    world.OnSessionModeChanged(mode);
    if (mode != MMultiPlayer::kModeHost) return;
    const GIMissionTree* tree = GIMissionTree::Instance();
    if (!tree) return;
    for (const sMultiMapRecord& map : tree->MultiMaps())
        if (map.sceneFile.Length() > 0) AddMissionScene(map.sceneFile, false, cString());
    if (!scenes.empty()) SelectMissionScene(0);
}

const char* GGame::SceneFile(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)]->path.CStr();
}

const char* GGame::CurrentSceneFile() const {
    return world.currentScene ? world.currentScene->path.CStr() : nullptr;
}

bool GGame::AddSessionScene(const char* path, int32_t index) {
    if (!path || index < 0) return false;
    const int32_t count = static_cast<int32_t>(scenes.size());
    if (index < count) {
        if (scenes[static_cast<size_t>(index)]->path.EqualsNoCase(path)) return false;
        // The entry is replaced: the new record goes to the end and is moved into place.
        const bool current = world.currentScene == scenes[static_cast<size_t>(index)].get();
        if (!AddMissionScene(cString(path), false, cString())) return false;
        scenes[static_cast<size_t>(index)] = std::move(scenes.back());
        scenes.pop_back();
        if (current) world.currentScene = scenes[static_cast<size_t>(index)].get();
        return true;
    }
    return AddMissionScene(cString(path), false, cString());
}

void GGame::SetSubScene(const char* name, int32_t number) {
    subSceneName = cString(name ? name : "");
    subSceneNumber = number;
}

void GGame::StartScene() {
    if (state == kStateSceneLoaded) SceneInit();
}

// The host quit the match: the game pauses and, unless silent, tells the player that the game was
// closed; the answer ends the scene.
void GGame::OnHostClosed(bool silent) {
    ShowGameClosed(silent);
}

void GGame::OnEnterGame() {
    if (PlayerRecord* local = LocalPlayerRecord()) {
        local->joined = false;
        local->suspended = false;
    }
    spectating = false;
}

void GGame::ResetWorldTime() {
    SetWorldTime(0.0f);
}

// Joins, departures and swaps reach everybody as system lines of the chat (sent by the host only).
void GGame::ShowChatNotice(int32_t kind, const char* name, const char* otherName) {
    DebugPrintf("chat notice %d: %s %s", kind, name ? name : "", otherName ? otherName : "");
    GIMultiChatPC::SendSystemMessage(GIMultiChatPC::kRouteAll, kind, cString(name ? name : ""),
                                     cString(otherName ? otherName : ""));
}

void GGame::AskSwap(int32_t slot, int32_t position) {
    if (GIMultiGameLobby* lobby = GIMultiGameLobby::Instance())
        lobby->OnSwapRequested(slot, position);
    else
        world.session.RefuseSwap(slot, position);
}

void GGame::ShowSwapRefused(int32_t answer) {
    if (GIMultiGameLobby* lobby = GIMultiGameLobby::Instance()) lobby->OnSwapRefused(answer);
}

void GGame::RefreshLobby() {
    if (GIMultiGameLobby* lobby = GIMultiGameLobby::Instance()) lobby->OnSceneChanged();
}

void GGame::RefreshAchievements() {
    if (g_MultiMenuView) g_MultiMenuView->RefreshLibrary();
}

void GGame::StopObserving(PlayerRecord& record) {
    MNetEntity::RemoveObserverFromAll(&record);
}

void GGame::LocalCustomisation(std::array<int32_t, 3>& customisation) const {
    customisation = {profile.AlliedNoseArt, profile.JapanNoseArt, 0};
}

void GGame::OnPlayerEvent(int32_t position, const char* event) {
    DebugPrintf("player event %d: %s", position, event ? event : "");
    if (WarningManager* warnings = managers.Warnings()) warnings->OnPlayer(position, event);
}

// The selection, counters, blackout and movie-camera steps go to their screens; chat lines to the
// multiplayer view's chat (the warnings hear them without it); the countdown to the caption
// display. A hint was shown by the session's handler of its kind before it came here, so it is
// only logged.
void GGame::ShowSessionMessage(MMultiMsg& message) {
    if (ApplySessionScreenMessage(message)) return;
    if (const auto* chat = dynamic_cast<const MChatMsg*>(&message)) {
        DebugPrintf("chat %u %s: %s", chat->chatMode, chat->senderName.CStr(), chat->text.CStr());
        const auto kind = static_cast<int32_t>(chat->secondNumber);
        if (GIMultiChatPC* screen = g_MultiMenuView ? g_MultiMenuView->Chat() : nullptr) {
            screen->OnChatMessage(chat->senderName, static_cast<int32_t>(chat->chatMode), kind, chat->text,
                                  chat->secondText, chat->senderId);
        } else if (WarningManager* warnings = managers.Warnings()) {
            // Without the multiplayer view there is no chat to show the line; the scripts still
            // hear it.
            warnings->OnChatMessage(chat->senderName.CStr(), kind, chat->text.CStr());
        }
    } else if (const auto* hint = dynamic_cast<const MHintMsg*>(&message)) {
        DebugPrintf("hint: %s", hint->hint.CStr());
    } else if (const auto* countdown = dynamic_cast<const MCountdownMsg*>(&message)) {
        // The host's countdown runs here too, without a callback: the host's script ends it.
        MCaptionSequence* captions = managers.captions.get();
        if (!captions) return;
        cCaptionDisplay* display = captions->Display();
        if (countdown->stop) {
            if (display) display->HideCountdownLine();
            captions->StopCountdown(CountdownClock());
        } else {
            if (display) display->ShowCountdownLine(countdown->text);
            captions->StartCountdown(countdown->text, countdown->value, countdown->value2, cString(), nullptr,
                                     CountdownClock());
        }
    } else {
        DebugPrintf("session message %s", GetMessageTypeName(message.type));
    }
}

void GGame::OnSessionResults(const MSessionManagerMsg& message) {
    CSessionManager* manager = CSessionManager::Instance();
    if (!manager || message.results.empty()) return;
    manager->statsQueue.insert(manager->statsQueue.end(), message.results.begin(), message.results.end());
    StartStatsWrite(*manager);
}

// The write of the first queued record starts now; GGame::WriteOnlineStats collects it and writes
// the rest one after another.
void GGame::StartStatsWrite(CSessionManager& manager) {
    if (statsWritePending || manager.statsQueue.empty()) return;
    WriteResultRecord(manager.statsQueue.front());
    if (!statsWritePending) manager.statsQueue.pop_front();
}

void GGame::OnSessionClosingStep(int32_t step) {
    if (step == kClosingStart) {
        // From here until the online game has ended, ending it is owed: a debriefing or a reset of
        // the online session that comes first carries it out (CSessionManager::FlushPending).
        if (CSessionManager* manager = CSessionManager::Instance()) manager->endOfMatchDeferred = true;
        return;
    }
    if (step == kClosingScored) {
        // Every client has reported the end: the end-of-game step runs (once) before the records go
        // out.
        if (scoring) scoring->ScoreMultiplayerQuit(false);
        return;
    }
    CSessionManager* manager = CSessionManager::Instance();
    if (!manager) return;
    if (step == kClosingResults) {
        // Every player has sent his scoring: the results go to the clients, which write them.
        manager->scoringPending = false;
        // A LIVE match's entries go to the clients with the session manager's own step 3; with
        // none sent (system link, no online session) the queued records go as before.
        if (manager->WriteMatchStatistics()) return;
        MSessionManagerMsg results;
        results.step = static_cast<uint32_t>(kClosingResults);
        results.results.assign(manager->statsQueue.begin(), manager->statsQueue.end());
        world.session.SendToAll(results);
        StartStatsWrite(*manager);
    } else if (step == kClosingEnded) {
        manager->endOfMatchDeferred = false;
        manager->EndSessionPlay();
        DebugPrintf("online game ended");
    }
}

bool GGame::OnMultiplayerMap() const {
    if (wasMultiplayer) return true;
    const GIMissionTree* tree = GIMissionTree::Instance();
    if (!tree || missionKey.Length() == 0) return false;
    for (const sMultiMapRecord& map : tree->MultiMaps())
        if (map.name.EqualsNoCaseStr(missionKey)) return true;
    return false;
}

void GGame::InstallEndOfMatchHooks(CSessionManager& manager) {
    // The hooks reach the game through its global: the manager may outlive it.
    manager.onMultiplayerMap = [] { return g_Game && g_Game->OnMultiplayerMap(); };
    manager.deferredEndOfMatch = [](bool host) {
        if (g_Game) g_Game->world.session.FinishSessionClose(host);
    };
}

void GGame::InstallVoiceHooks(CSessionManager& manager) {
    // Voice travels while the match is in play or the lobby is on the multiplayer view's stack, for
    // a local player seated in one of the eight slots.
    manager.voiceWindowOpen = [] {
        if (!g_Game) return false;
        const bool playing = g_Game->State() == kStateInGame;
        const bool inLobby = g_MultiMenuView && g_MultiMenuView->IsOnStack(GVMultiMenu::INTF_MULTIGAMELOBBY, false);
        const int32_t slot = g_Game->world.LocalSlot();
        return (playing || inLobby) && slot >= 0 && slot < 8 && g_Game->world.SlotRecord(slot) != nullptr;
    };
    manager.pushToTalkHeld = [] { return InputIsActionActive(kPushToTalkAction); };
    // The mute refresh tells the session, for every present human player of the eight slots,
    // whether the system mute list silences them.
    manager.presentPlayers = [] {
        std::vector<uint64_t> ids;
        if (g_Game)
            for (const PlayerRecord* record : g_Game->world.players)
                if (record && record->IsHuman() && record->present)
                    ids.push_back((static_cast<uint64_t>(record->playerIdHigh) << 32) | record->playerIdLow);
        return ids;
    };
    manager.setMuted = [](uint64_t id, bool muted) {
        if (g_Game) g_Game->world.session.SetMuted(id, muted);
    };
}

sOnlinePlayerSlot GGame::OnlineSlot(int32_t slot) {
    sOnlinePlayerSlot online;
    // The scoring keeps its records by the same index as the game's slot table.
    const PlayerRecord* record = slot >= 0 && slot < kSlots ? world.players[static_cast<size_t>(slot)] : nullptr;
    if (!record || !record->IsHuman()) return online;
    online.human = true;
    online.playerId = (static_cast<uint64_t>(record->playerIdHigh) << 32) | record->playerIdLow;
    online.name = record->name;
    online.team = record->party;
    if (const MScoreRecord* score = scoring ? scoring->GetRecord(slot) : nullptr) {
        online.score = score->totals[MScoreRecord::kTotalAll];
        online.scoreB = score->ranking;
        for (const auto& [code, count] : score->awards)
            if (IsBadgeCode(code)) ++online.awardCount;
    }
    return online;
}

sSinglePlayerScore GGame::SinglePlayerScoreOf(int32_t missionStatsId) {
    sSinglePlayerScore out;
    if (!scoring || scoring->Rules().FindStatisticsGroup(missionStatsId) < 0) return out;
    const MScoreRecord& record = scoring->GetActiveRecord();
    out.hasGroup = true;
    for (const auto& [code, count] : record.awards)
        if (IsBadgeCode(code)) ++out.valueA;
    out.valueB = record.missionCompleted != 0 ? 0 : 1;
    out.groupScore = std::max(record.totals[MScoreRecord::kTotalAll], 0);
    out.groupScoreB = record.ranking;
    return out;
}

void GGame::InstallStatisticsHooks(CSessionManager& manager) {
    manager.playerSlots = [] {
        std::array<sOnlinePlayerSlot, 8> slots{};
        if (g_Game)
            for (int32_t slot = 0; slot < kSlots; ++slot)
                slots[static_cast<size_t>(slot)] = g_Game->OnlineSlot(slot);
        return slots;
    };
    manager.gameMode = [] { return g_Game ? g_Game->GetGameMode() : 0; };
    manager.singlePlayerScore = [](int32_t missionStatsId) {
        return g_Game ? g_Game->SinglePlayerScoreOf(missionStatsId) : sSinglePlayerScore{};
    };
    // The player's two drop-rate counters live in the profile; the manager merges them with the
    // copy in the online storage once it has been read; a host announces and publishes them.
    manager.getDropRates = [] {
        std::array<uint32_t, 2> rates{};
        if (g_Game)
            rates = {static_cast<uint32_t>(g_Game->Profile().DropRateTC),
                     static_cast<uint32_t>(g_Game->Profile().DropRateDC)};
        return rates;
    };
    manager.setDropRates = [](std::array<uint32_t, 2> rates) {
        if (!g_Game) return;
        g_Game->Profile().DropRateTC = static_cast<int32_t>(rates[0]);
        g_Game->Profile().DropRateDC = static_cast<int32_t>(rates[1]);
    };
    manager.leaderboardWrite = [](int32_t handle, uint64_t playerId, int32_t statsId, int32_t mode, bool ranked,
                                  int32_t awards, int32_t outcome, int32_t position, int32_t zero, int32_t scoreB,
                                  int32_t score) {
        if (g_Game)
            g_Game->WriteLeaderboardStats(handle, playerId, statsId, mode, ranked, awards, outcome, position, zero,
                                          scoreB, score);
    };
}

void GGame::SendSceneScoring() {
    if (scoring) scoring->SendSceneScoring();
}

float GGame::LocalMapUsage() const {
    return scoring ? scoring->GetActiveRecord().mapUsage : 0.0f;
}
