// The game's two watchers of outside events. Early in every frame (and inside the front end's
// loading) HandlePlatformMessages answers the online platform: a changed signed-in profile, a
// removed storage device, an invitation. Late in every frame MultiInterfaceUpdate answers the
// session: the host ending or closing the game, a client losing its host, too few players. Every
// loss becomes a dialog, a code on the multiplayer error screen or request 16; nothing here ends
// the process.
#include "app/Game.h"

#include "core/DebugLog.h"
#include "files/SaveData.h"
#include "mission/CaptionSequence.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/DialogBox.h"
#include "screens/views/InGameView.h"
#include "screens/views/MultiMenuView.h"
#include "world/WarningManager.h"

int32_t g_MultiError = 0;
bool g_NotEnoughPlayersPending = false;
float g_NotEnoughPlayersDeadline = 0.0f;

namespace {

constexpr const char* kProfileChangedText = "FE_xbox.xsm_profilechanged";
constexpr const char* kStorageRemovedText = "FE_xbox.xsm_storageremovedauto";

// g_MultiError.
constexpr int32_t kNoError = 0;
constexpr int32_t kErrorShown = 1;
constexpr int32_t kErrorAnswered = 2;

// sessionEndReason: the host ended (1) or closed (2) the session; 3 the loss has been handled.
constexpr int32_t kEndedByHost = 1;
constexpr int32_t kClosedByHost = 2;
constexpr int32_t kEndHandled = 3;

// The client link's states that end a session.
constexpr int32_t kLinkKicked = 3;
constexpr int32_t kLinkLost = 4;

// Codes of the multiplayer error screen.
constexpr int32_t kCodeEnded = 1;
constexpr int32_t kCodeConnectionLost = 2;
constexpr int32_t kCodeKicked = 3;
constexpr int32_t kCodeServiceLost = 6;
constexpr int32_t kCodeHostTerminated = 7;

// The competitive mode counts players, the others count sides.
constexpr int32_t kCompetitiveMode = 7;
// Simulated seconds of grace before too few players end the match.
constexpr float kNotEnoughPlayersGrace = 8.0f;
// The dialog box's slot of the in-game multiplayer screen's pending notice.
constexpr int32_t kInGameMultiSlot = 4;
// The inviting player's platform that can join: the personal computer.
constexpr int32_t kPcPlatform = 2;

bool IsSceneState(int32_t state) {
    return state == GGame::kStateSceneLoaded || state == GGame::kStateInGame;
}

// The dialog box's slots of the session's notices and of the platform's.
constexpr int32_t kSessionSlot = 1;
constexpr int32_t kPlatformSlot = 2;

void ShowDialog(int32_t slot, const char* key, int32_t optionSet, void (*callback)(int32_t)) {
    GetDialogBoxScreen()->ShowRequest(slot, cString(key), optionSet, callback, cString());
}

// The dialog box lets go of its open requests.
void EnqueueDialogSlots() {
    GetDialogBoxScreen()->EnqueueAllSlots();
}

// The multiplayer menu goes back to its anchor and, unless the player has already answered a
// dialog about this loss, shows the error screen with the code.
void ShowMultiError(int32_t code) {
    if (g_MultiMenuView) {
        g_MultiMenuView->PopToAnchor();
        if (g_MultiError != kErrorAnswered) {
            g_MultiMenuView->PushRequestInterface(GVMultiMenu::kErrorInterface);
            g_MultiMenuView->errorCode = code;
        }
    }
    g_MultiError = kNoError;
}

} // namespace

// --- The session watch ---

void GGame::MultiInterfaceUpdate() {
    if (CSessionManager* manager = CSessionManager::Instance()) manager->Update(frameTime);
    MMultiPlayer& session = world.session;
    // What the session queued for relaying this frame (a unit selected for another player) goes
    // to every peer now; without a hosted session the list is only emptied.
    session.FlushRelay();
    const int32_t mode = session.Mode();
    if (mode == MMultiPlayer::kModeNone) {
        g_MultiError = kNoError;
        return;
    }
    const bool client = mode == MMultiPlayer::kModeClient;
    if ((sessionEndReason == kEndedByHost || sessionEndReason == kClosedByHost) && !sceneLoadFlag) {
        if (!IsSceneState(state)) {
            ShowMultiError(kCodeHostTerminated);
            sessionEndReason = kEndHandled;
        } else if (g_MultiError == kNoError) {
            // The dialog stays up until the player answers; the loss counts as handled only then,
            // so that the answer (g_MultiError 2) is seen here and ends the scene.
            if (client) {
                ShowDialog(kSessionSlot,
                           sessionEndReason == kEndedByHost ? "FE.multi_terminated_client"
                                                            : "ingame.multi_gameclosed_xbox",
                           sDialogRequest::kAcknowledge, &GGame::OnSessionLostConfirmed);
                world.connectionLost = true;
                SetPause(true, false, true);
                HidePleaseWait();
                g_MultiError = kErrorShown;
            } else if (state == kStateInGame) {
                GetDialogBoxScreen()->SetHoldsPause(true);
                ShowDialog(kSessionSlot, "FE.multi_terminated", sDialogRequest::kAcknowledge,
                           &GGame::OnSessionLostConfirmed);
                g_MultiError = kErrorShown;
            }
            // A host still waiting in state 12 tells nobody yet.
        } else if (g_MultiError == kErrorAnswered) {
            DebugPrintf("GGame::MultiInterfaceUpdate() -> SCENE_AUTO_TERM");
            RequestState(kStateTerminate);
            sessionEndReason = kEndHandled;
        }
    } else if (client && (session.clientLinkState == kLinkKicked || session.clientLinkState == kLinkLost) &&
               sessionEndReason == 0 && !sceneLoadFlag) {
        const bool kicked = session.clientLinkState == kLinkKicked;
        if (IsSceneState(state)) {
            if (g_MultiError == kNoError) {
                ShowSessionLost(kicked);
            } else if (g_MultiError == kErrorAnswered) {
                DebugPrintf("GGame::MultiInterfaceUpdate() -> SCENE_TERM");
                RequestState(kStateTerminate);
            }
        } else {
            int32_t code = kCodeConnectionLost;
            const XenonSystemManager* online = XenonSystemManager::Instance();
            const CSessionManager* manager = CSessionManager::Instance();
            if (kicked)
                code = kCodeKicked;
            else if (online && !online->HasConnection())
                code = kCodeServiceLost;
            else if (manager && !manager->linkLost && !manager->sessionEnded)
                code = kCodeEnded;
            ShowMultiError(code);
        }
    }

    if (state == kStateInGame) {
        // A unit handed to another player leaves the local selection.
        if (g_InGameView && g_InGameView->selector) g_InGameView->selector->CheckControlledUnit();
        UpdateUnitOwnership();
        // Every frame of the match, not only at its start: a side that lost its last unit or its
        // last player on the way gives up, and a short side's grace runs out.
        CheckNotEnoughPlayers();
        if (const PlayerRecord* local = LocalPlayerRecord(); local && local->count > 0 && !respawnMark) {
            HidePleaseWait();
            respawnMark = true;
        }
    }
    if (IsSceneState(state) || state == kStatePause) session.DeleteProcessedMessages();
}

void GGame::ShowSessionLost(bool kicked) {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    const char* key = nullptr;
    if (!online || online->HasConnection()) {
        key = kicked ? "ingame.multi_kicked" : "FE.multi_conlost";
    } else {
        if (g_MultiMenuView)
            while (g_MultiMenuView->Top() == GVMultiMenu::kErrorInterface)
                g_MultiMenuView->PopRequestInterface();
        key = "FE.multi_cablelost_live";
    }
    world.connectionLost = true;
    SetPause(true, false, true);
    HidePleaseWait();
    g_MultiError = kErrorShown;
    ShowDialog(kSessionSlot, key, sDialogRequest::kAcknowledge, &GGame::OnSessionLostConfirmed);
}

void GGame::OnSessionLostConfirmed(int32_t /*option*/) {
    g_MultiError = kErrorAnswered;
    if (!g_Game) return;
    if (g_Game->world.session.Mode() == MMultiPlayer::kModeHost && g_Game->sessionEndReason != 0) {
        g_Game->EndScene(false);
    } else if (g_MultiMenuView) {
        g_MultiMenuView->PopToAnchor();
    }
}

void GGame::ShowGameClosed(bool quiet) {
    world.connectionLost = true;
    SetPause(true, false, true);
    if (GIDialogBox* dialog = GIDialogBox::Instance(); dialog && dialog->IsSlotOccupied(kInGameMultiSlot))
        dialog->EnqueueSlot(kInGameMultiSlot);
    if (quiet) {
        g_MultiError = kErrorAnswered;
        return;
    }
    g_MultiError = kErrorShown;
    ShowDialog(kSessionSlot, "ingame.multi_gameclosed", sDialogRequest::kAcknowledge, &GGame::OnGameClosedConfirmed);
}

void GGame::OnGameClosedConfirmed(int32_t /*option*/) {
    g_MultiError = kErrorAnswered;
    if (!g_Game || !g_MultiMenuView) return;
    const MMultiPlayer& session = g_Game->world.session;
    if (session.Mode() == MMultiPlayer::kModeClient && !session.skirmish && g_InGameView) g_Game->EndScene(false);
    g_MultiMenuView->PopToAnchor();
}

void GGame::CheckNotEnoughPlayers() {
    MMultiPlayer& session = world.session;
    if (session.Mode() == MMultiPlayer::kModeNone || state != kStateInGame || !world.currentScene) return;
    if (!session.skirmish) {
        int32_t side0 = 0;
        int32_t side1 = 0;
        const CSessionManager* manager = CSessionManager::Instance();
        if (manager && manager->IsActive()) {
            for (const PlayerRecord& record : world.sessionPlayers) {
                if (!record.IsParticipant()) continue;
                if (record.party == 0) ++side0;
                if (record.party == 1) ++side1;
            }
        } else {
            CountPlayersByParty(side0, side1);
        }
        const bool tooFew = GetGameMode() == kCompetitiveMode ? side0 + side1 < 2 : side0 == 0 || side1 == 0;
        if (tooFew) {
            if (!g_NotEnoughPlayersPending) {
                notEnoughPlayersSeen = true;
                g_NotEnoughPlayersDeadline = WorldTime() + kNotEnoughPlayersGrace;
                g_NotEnoughPlayersPending = true;
                return;
            }
            if (managers.captions) managers.captions->Add(cString("ingame.multi_notenoughplayer"), cString(), nullptr);
            if (session.Mode() == MMultiPlayer::kModeHost && WorldTime() >= g_NotEnoughPlayersDeadline)
                EndShortMatch(GetGameMode() == kCompetitiveMode ? -1 : side0 == 0 ? (side1 == 0 ? -1 : 0) : 1);
            return;
        }
        g_NotEnoughPlayersPending = false;
    }
    if (session.Mode() != MMultiPlayer::kModeHost || session.startAnnounced) return;
    // Per side: whether anybody plays it, whether a human does, how many humans still play
    // without having voted to surrender, and how many players (the computer's too) have units.
    // The computer never votes: a side gives up once its humans have all voted, left or lost
    // their units, or once nobody of it has a unit left.
    struct sSide {
        bool any = false;
        bool human = false;
        int32_t playing = 0;
        int32_t armed = 0;
    };
    std::array<sSide, 2> sides{};
    const int32_t count = std::min<int32_t>(kSlots, static_cast<int32_t>(world.players.size()));
    for (int32_t i = 0; i < count; ++i) {
        const PlayerRecord* record = world.players[static_cast<size_t>(i)];
        if (!record || !record->IsParticipant() || record->party < 0 || record->party > 1) continue;
        sSide& side = sides[static_cast<size_t>(record->party)];
        side.any = true;
        const bool armed = !outOfUnits[static_cast<size_t>(i)] && (record->computer || record->present);
        if (armed) ++side.armed;
        if (record->computer) continue;
        side.human = true;
        if (armed && record->surrenderVote == 0) ++side.playing;
    }
    const auto gaveUp = [](const sSide& side) {
        return side.any && (side.armed == 0 || (side.human && side.playing == 0));
    };
    if (!gaveUp(sides[0]) && !gaveUp(sides[1])) return;
    // The side that gave up: side 1 while side 0 still plays, else side 0.
    const bool firstPlays = sides[0].any && !gaveUp(sides[0]);
    if (WarningManager* warnings = managers.Warnings()) warnings->OnSurrender(firstPlays ? 1 : 0);
    session.startAnnounced = true;
    EnqueueDialogSlots();
}

void GGame::EndShortMatch(int32_t emptySide) {
    MMultiPlayer& session = world.session;
    // A side whose human players have all left has given up: the mission hears of its surrender
    // first and ends the match with the other side's win, as for a side that voted or lost its
    // last unit. Ending the scene at once would leave every result unset, a loss for the players
    // who stayed.
    if (emptySide >= 0 && !session.startAnnounced) {
        if (WarningManager* warnings = managers.Warnings()) warnings->OnSurrender(emptySide);
        session.startAnnounced = true;
        EnqueueDialogSlots();
        g_NotEnoughPlayersDeadline = WorldTime() + kNotEnoughPlayersGrace;
        return;
    }
    // The mission did not end it within another grace: the side still holding players wins.
    if (emptySide >= 0 && scoring) {
        const int32_t count = std::min<int32_t>(kSlots, static_cast<int32_t>(world.players.size()));
        for (int32_t i = 0; i < count; ++i) {
            const PlayerRecord* record = world.players[static_cast<size_t>(i)];
            if (record && record->IsParticipant() && (record->party == 0 || record->party == 1))
                scoring->SetMissionCompleted(i, record->party != emptySide, world.gameTime);
        }
    }
    EndScene(false);
    g_NotEnoughPlayersPending = false;
}

// --- The platform watch ---

void GGame::HandlePlatformMessages() {
    XenonSystemManager* online = XenonSystemManager::Instance();
    if (!online) return;
    // The manager's frame: notifications, the sign-in step, storage and achievement uploads.
    online->Update();
    // An overlay that stays open keeps a game that was resumed under it paused.
    if (online->IsOverlayOpen()) OnOverlayChanged(true);
    // The title asks for a user anyway: a change there needs no answer from the game.
    if (online->IsProfileChanged() && state != kStateTitle) {
        if (pauseOverlay) SetPauseOverlay(false);
        if (state == kStateLoadFrontEnd)
            LeaveToTitle();
        else
            ReturnToTitleScreen();
        ShowDialog(kPlatformSlot, kProfileChangedText, sDialogRequest::kAcknowledge, nullptr);
        // The change is answered: the sign-in starts again at the title.
        online->ChangeState();
        return;
    }
    cSaveData* saveData = cSaveData::Instance();
    if (!(saveData && !saveData->IsSettled()) && online->TakeStorageRemoved(true)) {
        // The save storage starts again with the next device the player picks.
        ShowDialog(kPlatformSlot, kStorageRemovedText, sDialogRequest::kAcknowledge, nullptr);
    }
    if (state < kStateTitle || !online->TakeInviteAccepted(false)) return;
    const sOnlineInvitation& invitation = online->invitation;
    const bool invitedIsActive = online->IsSignedIn() && invitation.invitedUserIndex == online->GetActiveUserIndex();
    // The online session this machine hosts or has joined; without one, the id is 0.
    const CSessionManager* sessions = CSessionManager::Instance();
    const uint64_t currentSession = sessions ? *sessions->GetCurrentSessionId() : 0;
    if (!sceneLoadFlag && invitedIsActive && world.session.Mode() != MMultiPlayer::kModeNone &&
        invitation.sessionId == currentSession)
        return;
    // Everything below answers the invitation once.
    online->TakeInviteAccepted(true);
    EnqueueDialogSlots();
    if (invitation.titleId != kVardeckTitleId) return;
    if (invitation.platformAnswer == kOnlineSuccess && invitation.inviterPlatform != kPcPlatform) {
        ShowDialog(kPlatformSlot, "FE.crossplatform_notsupported", sDialogRequest::kAcknowledge, nullptr);
        return;
    }
    if (invitation.sameProfileCheck != 1) {
        ShowDialog(kPlatformSlot, "FE_xbox.xsm_invitesameconsole", sDialogRequest::kAcknowledge, nullptr);
        return;
    }
    if (state == kStateTitle) {
        EnterTitle();
        return;
    }
    if (invitedIsActive) {
        cString text("FE_xbox.xsm_joinwarning|.\n|");
        if (WillQuitEndSession()) text.Append(cString("globals.willendsession|.\n|"));
        text.Append(cString("globals.areyousure"));
        GetDialogBoxScreen()->ShowRequest(kPlatformSlot, text, sDialogRequest::kYesNo,
                                          &GGame::OnInviteConfirmedLeaveHost, cString());
        return;
    }
    ShowDialog(kPlatformSlot, invitation.joinRequest ? "FE_xbox.xsm_joinotherplayer" : "FE_xbox.xsm_inviteotherplayer",
               sDialogRequest::kYesNo, &GGame::OnInviteConfirmed);
}

void GGame::OnInviteConfirmed(int32_t option) {
    if (option == 1 && g_Game) g_Game->EnterTitle();
}

void GGame::OnInviteConfirmedLeaveHost(int32_t option) {
    if (option != 1 || !g_Game) return;
    if (g_Game->world.session.Mode() == MMultiPlayer::kModeHost) g_Game->world.session.EndGame(true);
    g_Game->EnterTitle();
}
