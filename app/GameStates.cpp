// The game's state machine: requests queued by the screens, the session, scripts and the game
// itself are taken in order once per frame, each becoming the state and running its action. A few
// actions end in another state directly (4 in 5, 7 in 8, 10 and 11 in 12, 16 in 5, 8 or 17, 20 in
// 21); 13 stops the processing for the frame and 19 quits.
#include "app/Game.h"
#include "app/GameLeaderboardHost.h"
#include "app/GameLibraryHost.h"
#include "app/GameMissionLauncher.h"
#include "app/GameMultiMenuHost.h"
#include "app/GameRewardsHost.h"

#include "core/Automation.h"
#include "core/DebugLog.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectRegistry.h"
#include "environment/effects/ParticleDefCache.h"
#include "environment/particles/ParticleManager.h"
#include "files/FileBlock.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "media/Vibration.h"
#include "mission/Achievements.h"
#include "online/SessionManager.h"
#include "mission/Scoring.h"
#include "online/XenonSystemManager.h"
#include "render/Renderer.h"
#include "render/TextureManager.h"
#include "screens/Fmv.h"
#include "screens/Rewards.h"
#include "screens/frontend/Achievements.h"
#include "screens/frontend/Leaderboards.h"
#include "screens/Loading.h"
#include "screens/map/PauseOld.h"
#include "screens/multiplayer/MultiError.h"
#include "screens/views/InGameView.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "screens/views/OptionsView.h"
#include "screens/views/TitleView.h"
#include "units/weapons/SideSwitch.h"

#include <utility>

namespace {

// What the effects hold when the front end loads: definitions read, effects running, particle
// definitions cached and particle systems alive.
void LogEffectFigures() {
    const cEffectLibrary* library = cEffectLibrary::Instance();
    const cEffectRegistry* registry = cEffectRegistry::Instance();
    const cParticleDefCache* particleDefs = cParticleDefCache::Instance();
    const cParticleManager* particles = cParticleManager::Instance();
    DebugPrintf("  effect definitions %d, effects %d, particle definitions %d, particle systems %d",
                library ? static_cast<int>(library->Count()) : 0, registry ? registry->EffectCount() : 0,
                particleDefs ? particleDefs->Count() : 0, particles ? particles->SystemCount() : 0);
}

constexpr uint32_t kFrontEndMemoryLimit = 0x20000000u;
constexpr int32_t kMainMenuInterface = 1;
constexpr int32_t kEndSceneAction = 8;
constexpr float kPostMissionStart = 1000.0f;
constexpr const char* kCollectGarbage = "collectgarbage(\"collect\")";
// The award of players who kept saves of the earlier game, granted when the front end loads.
constexpr const char* kEarlierGameAward = "GA_HM";
constexpr int32_t kFirstOnlineAchievement = 1;
constexpr int32_t kLastOnlineAchievement = 99;

} // namespace

void GGame::ProcessStateRequests() {
    while (!stateRequests.empty()) {
        const int32_t request = stateRequests.front();
        stateRequests.pop_front();
        SetState(request);
        switch (request) {
        case kStateTitle:
            EnterTitle();
            break;
        case kStateLoadFrontEnd:
            LoadFrontEnd();
            break;
        case kStateLeaveMainMenu:
            if (g_MainMenuView) g_MainMenuView->Deactivate();
            break;
        case kStateEnterMultiMenu:
            EnterMultiplayerMenu();
            break;
        case kStateLeaveMultiMenu:
            if (g_MultiMenuView) g_MultiMenuView->Deactivate();
            break;
        case kStateLoadScene:
        case kStateReloadScene:
            LoadScene();
            break;
        case kStateNextScene:
            SelectNextScene();
            break;
        case kStateEndScene:
            EndScene(false);
            break;
        case kStateTerminate:
            if (TerminateScene()) return;
            break;
        case kStatePause:
            SetState(kStateInGame);
            SetPause(true, true, true);
            if (g_InGameView) {
                g_InGameView->pauseRequest = true;
                if (g_InGameView->pauseOld) g_InGameView->pauseOld->Show();
            }
            break;
        case kStateQuit:
            g_QuitRequested = true;
            return;
        case kStateEnterOptions:
            EnterOptions();
            break;
        case kStateLeaveOptions:
            if (g_OptionsView) g_OptionsView->Deactivate();
            break;
        default:
            break;
        }
        // The game plays: what is queued behind waits until something ends the scene.
        if (request == kStateInGame) break;
    }

    if (state == kStateInGame && GetInputManager()->IsActionDown(kSwitchSideAction)) {
        DeveloperSwitchSide();
        // The units of the old side are no longer the player's: the selector moves on.
        if (g_InGameView && g_InGameView->selector) g_InGameView->selector->SelectNextUnit();
    }
    if (state == kStateInGame && GetInputManager()->IsActionDown(kEndSceneAction)) {
        EndScene(false);
    } else if (state == kStateTerminate) {
        SetState(g_MultiMenuView && g_MultiMenuView->IsActive() ? kStateMultiFrontEnd : kStateFrontEnd);
    }
    // A termination with nothing to terminate (a second "end scene", a stray request) can leave the
    // game in the front-end state without a front end and nothing queued to load it; the front end
    // is loaded rather than left unusable. (A normal termination has queued 4 for the next frame.)
    if (state == kStateFrontEnd && stateRequests.empty() && !(g_MainMenuView && g_MainMenuView->IsActive()))
        LoadFrontEnd();
    UpdateVibration(gameFrameTime);
}

bool GGame::TerminateScene() {
    world.session.pendingTermination = false;
    if (pauseOverlay) SetPauseOverlay(false);
    if (!g_InGameView) return false;
    // A scene left before its end leaves its record to show too.
    GameRewardsHost().MarkSceneEnded();
    SetMenuPresence();
    if (wasMultiplayer) {
        if (world.session.Mode() == MMultiPlayer::kModeHost) {
            world.session.EndGame(leftSession);
        } else if (world.session.Mode() == MMultiPlayer::kModeClient && g_MultiMenuView &&
                   !(returnToLobby && !leftSession && sessionEndReason == 0)) {
            // A match that ended for everybody keeps the client's lobby under its debriefing, as
            // the host's; only a client whose match broke off goes back to the menus' anchor.
            g_MultiMenuView->PopToAnchor();
        }
        // The loss this scene's dialog told of is over: the next one is shown afresh.
        g_MultiError = 0;
    } else if (!leftSession) {
        if (CSessionManager* sessionManager = CSessionManager::Instance()) sessionManager->OnSinglePlayerGameEnded();
    }
    SceneTerm();

    if (wasMultiplayer) {
        g_ReturnToMainMenu = 0;
        LoadFrontEnd();
        if (g_MainMenuView) g_MainMenuView->Deactivate();
        SetState(kStateMultiFrontEnd);
        // The menus' screens are built afresh below, so the error screen's code is read first.
        const GIMultiError* errorScreen = g_MultiMenuView ? g_MultiMenuView->ErrorScreen() : nullptr;
        const bool errorPending = errorScreen && errorScreen->ErrorCode() != 0;
        if (g_MultiMenuView) g_MultiMenuView->SceneExit();
        if (!leftSession && sessionEndReason != 3) {
            if (returnToLobby) {
                if (g_MultiMenuView) g_MultiMenuView->PushRequestInterface(GVMultiMenu::INTF_REWARDS);
                sceneLoadFlag = true;
                ShowMatchDebriefing(errorPending);
            } else if (g_MultiMenuView) {
                g_MultiMenuView->PopToAnchor();
            }
        } else {
            if (world.session.Mode() == MMultiPlayer::kModeClient && world.session.clientLinkState >= 7) {
                // Closing the link leaves the server; the link's state follows the transport's.
                if (MNetworkJoinClient* link = world.session.ClientTransport()) link->Leave();
                world.session.CloseClientLink();
            }
            if (g_MultiMenuView) g_MultiMenuView->PopToAnchor();
        }
        sessionEndReason = 0;
        // The front end was loaded in this frame; what is queued behind waits for the next one.
        return true;
    }

    if (postMission && g_MovieScreen) {
        g_MovieScreen->Play(postMission->name, kPostMissionStart);
        g_MovieScreen->startedByGame = true;
        g_MovieScreen->SetFinishedCallback(&GGame::OnMovieScreenFinished);
        BeginFullScreenMovie(true);
        postMission.reset();
        SetState(kStatePostMission);
        holdRequests = true;
    } else if (stateRequests.empty()) {
        RequestState(kStateLoadFrontEnd);
        g_ReturnToMainMenu = leftSession ? 0 : 1;
    }
    if (leftSession && g_MultiMenuView && !g_MultiMenuView->AreScreensBuilt()) g_MultiMenuView->SceneExit();
    return false;
}

void GGame::ShowMatchDebriefing(bool errorPending) {
    GIRewards* rewards = g_MainMenuView ? g_MainMenuView->Rewards() : nullptr;
    if (!rewards) return;
    rewards->SetHost(&GameRewardsHost());
    g_MainMenuView->returnToMenu = false;
    // Nobody reads the debriefing of an unattended run either.
    const cAutomation* automation = cAutomation::Instance();
    rewards->leaveAtOnce = automation && automation->IsActive();
    const CSessionManager* manager = CSessionManager::Instance();
    if (world.session.Mode() != MMultiPlayer::kModeClient && errorPending) {
        rewards->leaveAtOnce = true;
    } else if (manager && manager->IsRankedMatch() && g_MultiMenuView) {
        // After a ranked match the debriefing leads back to the menus' anchor, not to the lobby.
        g_MultiMenuView->PopToAnchor();
        g_MultiMenuView->PushRequestInterface(GVMultiMenu::INTF_REWARDS);
    }
}

void GGame::LoadFrontEnd() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->SetMemoryLimit(kFrontEndMemoryLimit);
    cTextureManager::PrintStats("Textures before mainmenu");
    DebugPrintf("Sounds before mainmenu");
    DebugPrintf("Effects before mainmenu");
    LogEffectFigures();
    g_TitleView.reset();

    GILoading* loading = GetLoadingScreen();
    if (!(onInitDone && g_OptionsView && g_MainMenuView)) {
        const char* mode = onInitDone ? "GILoading::SLM_LOAD_FRONTEND_RETURN" : "GILoading::SLM_LOAD_FRONTEND";
        cRefPtr<cFileBlock> block = cFileBlock::Open(mode);
        loading->ShowMode(mode);
    }
    loading->Progress(0.1f);
    OnInit();
    HandlePlatformMessages();
    if (state != kStateInitialised) {
        loading->Hide();
        loadingScreenGone = true;
        return;
    }

    if (!g_OptionsView) {
        g_OptionsView = std::make_unique<GVOptions>();
        g_OptionsView->Init();
    }
    if (!g_MainMenuView) {
        g_MainMenuView = std::make_unique<GVMainMenu>();
        g_MainMenuView->Init();
        if (GIAchievements* library = g_MainMenuView->Achievements()) library->SetHost(&GameLibraryHost());
        g_MainMenuView->Leaderboards()->SetHost(&GameLeaderboardHost());
    }
    InstallGameMissionLauncher();
    if (!g_MultiMenuView) {
        g_MultiMenuView = std::make_unique<GVMultiMenu>();
        g_MultiMenuView->SetHost(&GameMultiMenuHost());
        g_MultiMenuView->Init();
    }
    RunScriptChunk(kCollectGarbage);

    if (g_MainMenuView->ShownInterface() != GVMainMenu::INTF_REWARDS)
        g_MainMenuView->SelectInterface(kMainMenuInterface);
    g_MainMenuView->Activate();
    g_MainMenuView->Refresh();
    // A match's debriefing is the multiplayer menus' (GGame::TerminateScene); only a mission's opens
    // the main menu on it.
    ShowPendingDebriefing(!wasMultiplayer);
    SetState(kStateFrontEnd);

    GrantEarlierGameAward();
    loading->Hide();
    loadingScreenGone = true;
    // A leave asked for during the scene is carried out by the session's update once the in-game
    // view is gone.
}

void GGame::GrantEarlierGameAward() {
    // The folder test creates the earlier game's save folder when only its parent exists, so a
    // profile that holds the award already never gets that far.
    if (profile.awards.count(cString(kEarlierGameAward)) != 0 || !MScoring::HasEarlierGameSaveFolder()) return;
    const MAchievements* achievements = GetAchievements();
    const int32_t id = achievements ? achievements->GetOnlineId(cString(kEarlierGameAward)) : 0;
    XenonSystemManager* online = XenonSystemManager::Instance();
    if (id >= kFirstOnlineAchievement && id <= kLastOnlineAchievement && online && online->IsActive() &&
        online->IsSignedIn())
        online->QueueAchievement(static_cast<uint32_t>(id));
    profile.RaiseAward(cString(kEarlierGameAward), 1);
}

void GGame::UploadReportedAchievements() {
    if (!scoring || scoring->reportedAchievements.empty()) return;
    XenonSystemManager* online = XenonSystemManager::Instance();
    for (const auto& [code, number] : std::exchange(scoring->reportedAchievements, {}))
        if (online) online->QueueAchievement(static_cast<uint32_t>(number));
}

void GGame::EnterTitle() {
    SetMenuPresence();
    world.session.skirmish = false;
    XenonSystemManager* online = XenonSystemManager::Instance();
    titleUser = online ? online->GetActiveUserIndex() : XenonSystemManager::kNoUser;
    if (state != kStateTitle) {
        ClearStateRequests();
        LeaveToTitle();
        // No invitation waits in this version (invitations come with the online sessions), so the
        // online layer itself hears that the title is shown: its sign-in starts again there.
        if (online) online->ChangeState();
    }
}

void GGame::LeaveToTitle() {
    if (g_InGameView) {
        RequestState(kStateTerminate);
        RequestState(kStateTitle);
    } else {
        SetState(kStateTitle);
    }
}

void GGame::EnterMultiplayerMenu() {
    if (!g_MultiMenuView) {
        g_MultiMenuView = std::make_unique<GVMultiMenu>();
        g_MultiMenuView->SetHost(&GameMultiMenuHost());
        g_MultiMenuView->Init();
        RunScriptChunk(kCollectGarbage);
    }
    // A join in progress keeps the screens that lead to it.
    const CSessionManager* sessionManager = CSessionManager::Instance();
    if (!(sessionManager && sessionManager->joinPending))
        g_MultiMenuView->PopRequestInterfaceUpTo(GVMultiMenu::kAnchor);
    // A session made before the menus opened (the automation's host and join words) waits in the
    // lobby: the multiplayer main menu would leave it.
    if (world.session.Mode() != MMultiPlayer::kModeNone && !world.session.skirmish &&
        g_MultiMenuView->Top() != GVMultiMenu::INTF_MULTIGAMELOBBY)
        g_MultiMenuView->PushRequestInterface(GVMultiMenu::INTF_MULTIGAMELOBBY);
    g_MultiMenuView->Activate();
    if (world.session.skirmish) {
        g_MultiMenuView->RequestInterface(GVMultiMenu::INTF_MULTIMODESELECTOR);
        if (g_MultiMenuView->RequestedInterface() != g_MultiMenuView->ShownInterface())
            g_MultiMenuView->SelectInterface(g_MultiMenuView->RequestedInterface());
    }
    SetState(kStateMultiFrontEnd);
}

void GGame::EnterOptions() {
    if (!g_OptionsView) {
        g_OptionsView = std::make_unique<GVOptions>();
        g_OptionsView->Init();
        RunScriptChunk(kCollectGarbage);
    }
    g_OptionsView->Activate();
    SetState(kStateOptions);
}

void GGame::SelectNextScene() {
    if (scenes.empty()) return;
    sceneIndex = (sceneIndex + 1) % static_cast<int32_t>(scenes.size());
    SelectMissionScene(sceneIndex);
}

void GGame::ReturnToTitleScreen() {
    EndScene(false);
    SceneTerm();
    // The scene is terminated here and now: the termination that EndScene queued, or anything else
    // still waiting, would take the game on to the front end instead of the title.
    ClearStateRequests();
    g_MultiMenuView.reset();
    g_OptionsView.reset();
    g_MainMenuView.reset();
    OnInitTitle();
    Deinit();
    world.session.pendingTermination = false;
    OnInitTitle();
}

void GGame::StartLobbyGame() {
    RequestState(kStateLoadScene);
    world.session.NotifyGameStart();
}
