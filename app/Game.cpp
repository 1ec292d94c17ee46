#include "app/Game.h"
#include "app/GameCameraZoom.h"
#include "app/SessionScreens.h"

#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/SpawnBan.h"
#include "ai/SupportManager.h"
#include "app/GameHelper.h"
#include "app/GameHintHost.h"
#include "app/GameHintTriggers.h"
#include "app/GameKeyboardSetupHost.h"
#include "app/GameOptionsHost.h"
#include "app/GameScoringContext.h"
#include "app/MissionSave.h"
#include "app/Options.h"
#include "bindings/ScriptFunctionTable.h"
#include "camera/EngineMovie.h"
#include "core/DebugLog.h"
#include "core/MemoryStatistics.h"
#include "core/SizeClassPool.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/WaterEnvironment.h"
#include "environment/effects/RainController.h"
#include "environment/sky/Sky.h"
#include "files/FileAccessLog.h"
#include "files/FileBlock.h"
#include "gui/elements/GuiListbox.h"
#include "gui/text/TextureAtlasManager.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "mission/Achievements.h"
#include "mission/CaptionSequence.h"
#include "mission/DialogManager.h"
#include "mission/HintSystem.h"
#include "mission/MessageManager.h"
#include "mission/Objectives.h"
#include "mission/PingList.h"
#include "mission/SceneScoring.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/ObjectiveMessages.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"
#include "online/SessionManager.h"
#include "online/SessionTransports.h"
#include "online/XenonSystemManager.h"
#include "online/telemetry/MetricsSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/env/Environment.h"
#include "render/Viewport.h"
#include "scene/Camera.h"
#include "scene/CompressedFileSnapshot.h"
#include "scene/ResourceManager.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "scene/resources/SceneResourceTypes.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Fmv.h"
#include "screens/GuiElementEffect.h"
#include "screens/GuiSoundHooks.h"
#include "screens/Loading.h"
#include "screens/frontend/Briefing.h"
#include "screens/hud/TargetInfo.h"
#include "screens/map/Objectives.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/views/AttractView.h"
#include "screens/views/InGameView.h"
#include "screens/views/LogoPlayer.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MultiMenuView.h"
#include "screens/views/OptionsView.h"
#include "screens/views/TitleView.h"
#include "script/ContentManager.h"
#include "script/ScriptState.h"
#include "units/IngamePrecache.h"
#include "units/PartyRecon.h"
#include "units/PlayerUnit.h"
#include "units/Vehicle.h"
#include "units/air/PlaneBreakUpRules.h"
#include "units/air/PlaneGlobals.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/debris/PlanePartClass.h"
#include "units/debris/ShipExplosion.h"
#include "units/naval/ShipGlobals.h"
#include "world/Globals.h"
#include "world/PowerupManager.h"
#include "world/WarningManager.h"
#include "world/WarningNotices.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/GameEntity.h"
#include "world/entity/TargetingRules.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/DebrisManager.h"
#include "world/scene/FlagCloth.h"
#include "world/scene/SceneLoader.h"
#include "world/update/ReconStep.h"

#include <algorithm>
#include <string_view>

GGame* g_Game = nullptr;
std::atomic<bool> g_QuitRequested{false};
bool g_SkipLogos = false;
int32_t g_LockitMode = 0;
int32_t g_ReturnToMainMenu = 0;
bool g_FrontEndReload = false;

namespace {

constexpr const char* kStartScript = "Scripts\\global\\luaQK_init.lua";
// The atlas folders of the front end and the missions, in the order they load.
constexpr const char* kAtlasFolders[] = {"Particles\\Textures\\", "Effects\\Flares\\Textures\\", "Effects\\Traceline\\",
                                         "Effects\\Numbers\\"};
constexpr int32_t kInputRequestersAtStart = 3;
constexpr const char* kLibraryFolder = "universe\\Library\\";

bool Contains(const cString& text, const char* word) {
    return std::string_view(text.CStr(), static_cast<size_t>(text.Length())).find(word) != std::string_view::npos;
}

// A scene file on the command line is played at once, from the first frame on; the one that follows
// "host" is only offered to the session, which starts from the front end like any other.
bool PlaysCommandLineScene(const cString& text) {
    const std::string_view all(text.CStr(), static_cast<size_t>(text.Length()));
    bool afterHost = false;
    size_t start = 0;
    while (start <= all.size()) {
        const size_t blank = std::min(all.find(' ', start), all.size());
        const std::string_view token = all.substr(start, blank - start);
        if (!afterHost && token.find(".scn") != std::string_view::npos) return true;
        afterHost = token == "host";
        start = blank + 1;
    }
    return false;
}

void Progress(float fraction) {
    GetLoadingScreen()->Progress(fraction);
}

float SubmarinePeriscopeLevel() {
    return GetShipGlobals()->submarinePeriscopeLevel;
}

// The objectives of the player slot; null outside 0 to 7 and while no scene's world exists.
MObjectives* SlotObjectives(int32_t slot) {
    if (!g_Game || slot < 0 || slot >= GGame::kSlots) return nullptr;
    return g_Game->managers.objectives[static_cast<size_t>(slot)].get();
}

// A hint that the player has not stored yet shows, as one the game asks for itself.
void RequestPowerupHint(const char* hint) {
    MHintSystem* hints = GetHintSystem();
    if (hints && !hints->IsHintStored(cString(hint))) hints->ShowHint(cString(hint), false);
}

bool SlotObjectiveTest(const SEntity* entity, int32_t playerSlot) {
    const MObjectives* list = SlotObjectives(playerSlot);
    return list && list->IsObjectiveEntity(entity);
}

// A vehicle's owner slot, else the game entity's role owner (8 none).
int32_t PowerupOwnerPlayer(const SEntity* entity) {
    if (const auto* vehicle = dynamic_cast<const MVehicle*>(entity)) return vehicle->ownerSlot;
    if (const auto* unit = dynamic_cast<const SGameEntity*>(entity)) return unit->owner;
    return 8;
}

// The side of a player slot is its party; a slot without a player is on side 0.
int32_t PowerupPlayerSide(int32_t player) {
    const PlayerRecord* record =
        g_World && player >= 0 && player < GameWorld::kSlots ? g_World->players[static_cast<size_t>(player)] : nullptr;
    return record ? record->party : 0;
}

// A support power-up's unit class: used by its side, listed with the scene's classes, loaded now.
void PreparePowerupUnitClass(int32_t classIndex, int32_t side) {
    MarkVehicleClassUsed(classIndex, side);
    if (MSceneLoader* loader = GetSceneLoader()) loader->AddUsedClass(classIndex);
    GetVehicleClass(classIndex, true);
}

// The HUD's default power-up targets: the unit the target information shows and the unit the
// local player controls.
SEntity* PowerupShownTarget() {
    return g_InGameView && g_InGameView->targetInfo ? g_InGameView->targetInfo->GetTarget() : nullptr;
}

SEntity* PowerupControlledUnit() {
    return GetControlledEntity();
}

// The objective messages wait while a scene's world is not initialised.
bool ObjectiveListsReady() {
    return SlotObjectives(0) != nullptr;
}

} // namespace

GGame::GGame(const cString& text) : commandLine(text), scriptHost(std::make_unique<MScriptHost>()) {
    // A game made after another one's teardown: small releases are recycled again.
    SetGameTearingDown(false);
    g_Game = this;
    world.flow = this;
    world.session.SetOwner(this);
    SetGameScriptContext(&scriptContext);
    cActionTriggerSource::SetCurrent(this);
    // The world steps the units' recon and asks the ships' tuning and the mission's objectives
    // through these.
    cReconStep::Register(&TickRecon, &UpdateReconNow);
    // The views' zoom follows the game's pause.
    cCameraZoomHost::Install(&GetGameCameraZoom());
    cTargetingRules::Register(&SubmarinePeriscopeLevel, &SlotObjectiveTest);
    SetObjectiveListsTest(&ObjectiveListsReady);
    MPowerupManager::SetGameLookups(&PowerupOwnerPlayer, &PowerupPlayerSide);
    MPowerupManager::SetHintRequest(&RequestPowerupHint);
    MPowerupManager::SetTargetLookups(&PowerupShownTarget, &PowerupControlledUnit);
    MPowerupManager::SetClassPreparer(&PreparePowerupUnitClass);
    InstallEntityScriptCallbacks();
    lock = CreateRecursiveLock();
    GetGlobals()->Load();
    RegisterSceneResourceTypes();
}

GGame::~GGame() {
    // The main menu's view, made by the game's front end, goes with the game even when it is
    // deleted without OnDestroy: its libraries screen holds a scene of its own (the unit viewer's
    // sky and ocean) whose handles live in pools that end with the process.
    g_MainMenuView.reset();
    XenonSystemManager::SetOverlayHook(nullptr);
    if (MHintSystem* hints = MHintSystem::Instance()) hints->SetHost(nullptr);
    if (CSessionManager* online = CSessionManager::Instance(); online && online->multiPlayer == &world.session)
        online->multiPlayer = nullptr;
    // From here on small blocks released by the teardown are dropped rather than recycled: the
    // pools may go before the objects that still hold their blocks.
    SetGameTearingDown(true);
    // The cache forgets the models; whoever still holds one keeps it.
    if (cResourceManager* models = cResourceManager::Instance()) models->Clear();
    // The rain node lives in the world scene, which goes with the game.
    GetRainController().DropRain();
    world.worldObjects.reset();
    world.camera.Reset();
    world.sunLight.Reset();
    // Only a manager that exists can hold the scene: the teardown creates no manager.
    if (cEffectManager* effects = cEffectManager::Instance()) effects->RemoveEffectScene(world.scene.Get());
    world.scene.Reset();
    world.sky.Reset();
    world.waterEnvironment.Reset();
    world.viewport.Reset();
    Dyn::PhysicsSystem::Shutdown();
    world.physics = nullptr;
    world.physicsScene = nullptr;
    world.session.Shutdown();
    world.session.SetOwner(nullptr);
    scenes.clear();
    world.currentScene = nullptr;
    ReleasePropertyLibrary();
    ReleaseAchievements();
    cheatMenu.reset();
    pleaseWait.reset();
    helpLine.reset();
    g_AttractView.reset();
    fpsDisplay.reset();
    netStatsOverlay.reset();
    g_MovieScreen.reset();
    // Views that the flow leaves behind when the game ends early (at the logos or the title).
    g_LogoPlayer.reset();
    g_TitleView.reset();
    DestroyDialogBoxScreen();
    DestroyBackgroundsScreen();
    DestroyGuiSoundPlayer();
    CompressedFileSnapshot::Clear();
    if (MSceneLoader* loader = MSceneLoader::Instance(); loader && loader->UnitSource() == &sceneUnits)
        loader->SetUnitSource(nullptr);
    if (g_Game == this) g_Game = nullptr;
    world.flow = nullptr;
    SetGameScriptContext(nullptr);
    if (cActionTriggerSource::Current() == this) cActionTriggerSource::SetCurrent(nullptr);
    cReconStep::Register(nullptr, nullptr);
    cTargetingRules::Register(nullptr, nullptr);
    SetObjectiveListsTest(nullptr);
    MPowerupManager::SetGameLookups(nullptr, nullptr);
    MPowerupManager::SetHintRequest(nullptr);
    MPowerupManager::SetTargetLookups(nullptr, nullptr);
    MPowerupManager::SetClassPreparer(nullptr);
    DestroyRecursiveLock(lock);
}

void GGame::Start() {
    XenonSystemManager::SetOverlayHook([this](bool open) { OnOverlayChanged(open); });
    g_MovieScreen = std::make_unique<GIFmv>();
    g_MovieScreen->Create();
    g_MovieScreen->SetFinishedCallback(&GGame::OnMovieScreenFinished);

    bool commandLineScene = false;
    if (cFileAccessLog::Instance()) {
        g_SkipLogos = false;
    } else {
        // Each switch counts wherever it occurs; "noskipLogos" contains "skipLogos", so it is
        // tested after it.
        if (Contains(commandLine, "skipLogos")) g_SkipLogos = true;
        if (Contains(commandLine, "noskipLogos")) g_SkipLogos = false;
        if (Contains(commandLine, "skipTitle")) g_SkipTitle = true;
        if (Contains(commandLine, "skipBriefings")) g_SkipBriefings = true;
        if (Contains(commandLine, "lockitMark")) g_LockitMode = 1;
        if (Contains(commandLine, "lockitRaw")) g_LockitMode = 2;
        if (PlaysCommandLineScene(commandLine)) {
            g_SkipTitle = true;
            g_SkipLogos = true;
            commandLineScene = true;
        }
    }

    if (g_SkipLogos) {
        OnInitOnce(true);
        OnInitTitle();
        RunIngamePrecache();
        if (commandLineScene) {
            // No title is shown, so its press is not there to confirm a signed-in user: it is
            // confirmed here as the title would (the telemetry reports only an active user's missions).
            if (XenonSystemManager* online = XenonSystemManager::Instance()) {
                online->RequestSignIn(0);
                online->SettleSignIn();
            }
            // OnInit reads the command line, which queues the scene selection (14) and its
            // loading (10): the scene loads once, from those requests.
            OnInit();
            SetState(kStateLoadScene);
        } else {
            SetState(kStateTitle);
        }
        return;
    }
    SetState(kStateLogos);
    g_LogoPlayer = std::make_unique<GVLogoPlayer>();
    g_LogoPlayer->Init();
}

void GGame::OnInitOnce(bool full) {
    if (!full) {
        OnInitTitle();
        RunIngamePrecache();
        return;
    }
    cRefPtr<cFileBlock> block = cFileBlock::Open("GGame::OnInitOnce");
    if (scriptHost) scriptHost->SetFunctionTable(ScriptFunctionTable);
    if (scriptHost && scriptHost->Start() && scriptHost->State()) {
        scriptContext.SetState(scriptHost->State()->Get());
        scriptHost->SetScriptContext(&scriptContext);
        scriptContext.RunFile(cString(kStartScript), false);
    }
    g_Options.SetXboxCompatibilityMode(g_Options.XboxCompatibilityMode);
    cInputActionMap* input = GetInputManager();
    for (int32_t requester = 0; requester < kInputRequestersAtStart; ++requester)
        input->SetLayerLevel(requester, 1);
    if (!inputSetup.IsLoaded()) inputSetup.Load();
    // The list boxes read the menu actions through these hooks: accept is action 85 pressed, the
    // list moves by actions 70 and 71 and accepts by 74.
    cGuiListbox::SetAcceptQuery([] { return MenuConfirmPressed(); });
    cGuiListbox::SetNavigationQuery(
        [](bool& up, bool& down, bool& accept) { MenuListNavigation(0, up, down, accept); });
    GetDialogBoxScreen();
    GetBackgroundsScreen();
    GetGuiSoundPlayer()->Init();
    InstallGuiSoundCallbacks();
    InstallGuiElementEffect();
}

void GGame::OnInitTitle() {
    cRefPtr<cFileBlock> block = cFileBlock::Open("GGame::OnInitTitle");
    // Whoever comes to the title next starts as a new player; the front end's start-up loads the
    // profile used last again.
    profile.SetNewPlayerDefaults();
    SetState(kStateTitle);
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance())
        atlases->LoadAtlas("interface/textures/allbutingame.ats");
    GetBackgroundsScreen()->LoadSet(0, true);
    if (!g_AttractView) {
        g_AttractView = std::make_unique<GVAttract>();
        g_AttractView->Init();
    }
    if (g_FrontEndReload) {
        if (stateRequests.empty()) RequestState(kStateLoadFrontEnd);
    } else if (!g_TitleView) {
        g_TitleView = std::make_unique<GVTitle>();
        g_TitleView->Init();
    }
    if (scoring) scoring->ClearAllMissionsScore();
    g_ReturnToMainMenu = 0;
    // 10: the front end takes its controller from whoever presses first again, unless a signed-in
    // user of the online layer holds the active one.
    if (XenonSystemManager* online = XenonSystemManager::Instance()) {
        const bool userHoldsController =
            online->IsActive() && online->GetSigninState() != 0 && online->GetActiveUserIndex() == 0;
        if (!userHoldsController) {
            online->ChangeState();
            constexpr int32_t kControllerDevices = 2;
            if (cInputDeviceManager* devices = cInputDeviceManager::Instance())
                devices->SetRequest(kControllerDevices, 1);
        }
    }
    if (g_MovieScreen && g_MovieScreen->shouldBeVisible) g_MovieScreen->Hide();
}

void GGame::OnInit() {
    SetState(kStateInitialised);
    // The hints are read again each time the front end loads.
    GetHintSystem()->AdoptHost(std::make_unique<cGameHintHost>(*this));
    GetHintSystem()->AdoptTriggerView(std::make_unique<cGameHintTriggers>(*this));
    GetHintSystem()->Load();
    g_AttractView.reset();
    if (onInitDone) return;
    onInitDone = true;
    cRefPtr<cFileBlock> block = cFileBlock::Open("GGame::OnInit");
    CompressedFileSnapshot::Update({"interface/_Common.lua"});
    managers.missionSave = std::make_unique<MMissionSave>();
    managers.missionSave->Init();
    if (cTextureAtlasManager* atlases = cTextureAtlasManager::Instance()) {
        for (const char* folder : kAtlasFolders)
            atlases->LoadAtlasesIn(folder);
        atlases->LoadAtlas("interface/textures/common.ats");
    }
    LoadPropertyLibrary();
    if (!CSessionManager::Instance()) CreateSessionManager(this)->multiPlayer = &world.session;
    if (CSessionManager* sessions = CSessionManager::Instance()) {
        // Active from here to the shut-down (the manager's deletion ends it): a match then counts
        // its sides by the session's human players.
        if (!sessions->IsActive()) sessions->BeginSession(this);
        InstallEndOfMatchHooks(*sessions);
        InstallVoiceHooks(*sessions);
        InstallStatisticsHooks(*sessions);
    }
    if (!MMultiPlayer::TransportFactories().host) InstallSessionTransports();

    fpsDisplay = std::make_unique<GIFpsDisplay>();
    fpsDisplay->Create();
    netStatsOverlay = std::make_unique<GINetStatsOverlay>(world.session);
    netStatsOverlay->Create();
    Progress(0.12f);
    cheatMenu = std::make_unique<GICheatMenu>();
    cheatMenu->Create();
    LoadAchievements();
    Progress(0.14f);
    pleaseWait = std::make_unique<GIPleaseWait>();
    pleaseWait->Create();
    Progress(0.15f);
    Progress(0.16f);
    helpLine = std::make_unique<GIHelp>();
    helpLine->Create();
    Progress(0.17f);
    Progress(0.18f);
    Progress(0.22f);
    scoring = std::make_unique<MScoring>();
    scoring->Load();
    scoring->SetContext(std::make_unique<GGameScoringContext>(*this));
    // A new run goes on with the profile used last (its results, unlocks and seen hints); a player
    // whose options hold no key assignments yet starts from the default preset.
    profile.LoadLast([] { g_Options.ApplyDefaultControlsIfUnset(); });
    // A client takes the host's telemetry session id and reports the match's start with it.
    world.session.SetKindHandler(MT_METRICSSESSION, [this](MMultiMsg& message, int32_t&) {
        if (world.session.Mode() != MMultiPlayer::kModeClient) return;
        MMetricsSystem* metrics = MMetricsSystem::Instance();
        if (!metrics) return;
        metrics->SetSessionId(static_cast<const MMetricsSessionMsg&>(message).sessionId);
        metrics->MissionStart(9, false);
    });
    // Received score pieces go to the scoring; on a host, a piece from a client counts for that
    // client's own slot (an unknown peer's for none).
    world.session.SetKindHandler(MT_SCENESCORING, [this](MMultiMsg& message, int32_t&) {
        if (!scoring) return;
        int32_t sender = -1;
        if (world.session.Mode() == MMultiPlayer::kModeHost) {
            sender = kSlots;
            for (int32_t slot = 0; slot < kSlots; ++slot) {
                const PlayerRecord* player = world.players[static_cast<size_t>(slot)];
                if (player && message.sender && player->peer == message.sender) sender = slot;
            }
        }
        MSceneScoring::Apply(*scoring, static_cast<const MSceneScoringMsg&>(message), sender);
    });
    // A host's message maps and started dialogues: its clients load the same maps and queue the
    // same messages (the dialogue read in the saved-text sandbox, never in the game's state).
    world.session.SetKindHandler(MT_MANAGE_MESSAGES, [this](MMultiMsg& message, int32_t&) {
        const auto& manage = static_cast<const MManageMessagesMsg&>(message);
        if (!managers.messages) return;
        if (manage.mode == 0)
            managers.messages->LoadMessageMap(manage.name, manage.value);
        else
            managers.messages->UnloadMessageMap(manage.name, manage.value);
    });
    // A title the host sent to this player joins the narrative queue.
    world.session.SetKindHandler(MT_MISSIONINFO, [this](MMultiMsg& message, int32_t&) {
        if (managers.captions) managers.captions->Enqueue(static_cast<const MMissionInfoMsg&>(message).text, cString());
    });
    RegisterSessionScreenHandlers(world.session);
    // The host's lobby settings reach the client's lobby, which refuses a block out of range.
    world.session.SetKindHandler(MT_CHANGEMULTISETTINGS, [this](MMultiMsg& message, int32_t&) {
        if (world.session.Mode() != MMultiPlayer::kModeClient) return;
        const auto& settings = static_cast<const MChangeMultiSettingsMsg&>(message).settings;
        std::array<int32_t, kLobbySettingIds> values{};
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = settings[i];
        GIMultiGameLobby::OnSettingsReceived(values);
    });
    // A host's hints show on its clients too.
    world.session.SetKindHandler(MT_HINT, [this](MMultiMsg& message, int32_t&) {
        if (world.session.Mode() != MMultiPlayer::kModeHost)
            GetHintSystem()->ShowHint(static_cast<const MHintMsg&>(message).hint, true);
    });
    // The warning manager's network notices.
    world.session.SetKindHandler(MT_HITMARKER, [](MMultiMsg& message, int32_t&) {
        const auto& marker = static_cast<const MHitMarkerMsg&>(message);
        OnHitMarkerNotice(*GetWarningManager(), marker.first, marker.second);
    });
    world.session.SetKindHandler(MT_HITWARNING, [](MMultiMsg& message, int32_t&) {
        OnHitWarningNotice(*GetWarningManager(), static_cast<const MHitWarningMsg&>(message).warning);
    });
    world.session.SetKindHandler(MT_VOICEOVER, [](MMultiMsg& message, int32_t&) {
        OnVoiceOverNotice(*GetWarningManager(), static_cast<const MVoiceOverMsg&>(message).name);
    });
    world.session.SetKindHandler(MT_MANAGE_DIALOGS, [this](MMultiMsg& message, int32_t&) {
        const auto& manage = static_cast<const MManageDialogsMsg&>(message);
        if (managers.dialogues) managers.dialogues->ReadDialogs(manage.name, manage.text, world.gameTime);
    });
    // The host's changes to this player's objectives apply to the local player's list. The host
    // keeps every list itself: a peer's objective message never changes one there.
    world.session.SetKindHandler(MT_OBJECTIVE, [this](MMultiMsg& message, int32_t&) {
        if (world.session.Mode() != MMultiPlayer::kModeClient) return;
        if (MObjectives* list = SlotObjectives(world.localPlayer)) list->ProcessMessage(message);
    });
    // The host's power-ups and effects; a client's use requests.
    world.session.SetKindHandler(MT_POWERUP, [](MMultiMsg& message, int32_t&) {
        if (MPowerupManager* powerups = MPowerupManager::Instance())
            powerups->OnPowerupMessage(static_cast<const MPowerupMsg&>(message));
    });
    world.session.SetKindHandler(MT_POWERUP_EFFECT, [](MMultiMsg& message, int32_t&) {
        if (MPowerupManager* powerups = MPowerupManager::Instance())
            powerups->OnEffectMessage(static_cast<const MPowerupEffectMsg&>(message));
    });
    world.session.SetKindHandler(MT_POWERUP_BINDING, [](MMultiMsg& message, int32_t&) {
        if (MPowerupManager* powerups = MPowerupManager::Instance())
            powerups->OnBindingMessage(static_cast<const MPowerupBindingMsg&>(message));
    });
    // Support purchases and their notices; the host's ban of the support manager.
    world.session.SetKindHandler(MT_SPAWN_FROM_RES, [](MMultiMsg& message, int32_t&) {
        MSupportManager* support = MSupportManager::Instance();
        if (auto* purchase = dynamic_cast<MSpawnFromResMsg*>(&message); purchase && support)
            support->ReceiveSpawnFromRes(*purchase);
    });
    world.session.SetKindHandler(MT_HIGHLVLAI_SPAWNBANN, [](MMultiMsg& message, int32_t&) {
        if (auto* ban = dynamic_cast<MHighLvlAISpawnBannMsg*>(&message)) ReceiveSpawnBan(*ban);
    });
    // Map pings go through the host to every peer.
    world.session.SetKindHandler(MT_PLAYER_PING, [this](MMultiMsg& message, int32_t&) {
        if (managers.pings) managers.pings->ReceiveMapPing(static_cast<const MPlayerPingMsg&>(message));
    });
    // The results for the end-of-mission screens come from the host only.
    world.session.SetKindHandler(MT_SCENEOBJECTIVE, [this](MMultiMsg& message, int32_t&) {
        if (scoring && world.session.Mode() == MMultiPlayer::kModeClient)
            scoring->sceneObjectives.Process(static_cast<const MSceneObjectiveMsg&>(message));
    });
    Progress(0.24f);
    Progress(0.26f);
    Progress(0.28f);
    if (scriptHost) scriptHost->Autoload();
    if (cScriptContext* game = GetGameScriptContext()) LoadPlaneBreakUpRules(game->Globals());
    LoadShipExplosions();
    Progress(0.30f);
    Progress(0.32f);
    GetShipGlobals();
    GetHighLvlAIGlobalsStore();
    GetGameHelper();
    InstallGameOptionsHost();
    InstallGameKeyboardSetupHost();

    ParseCommandLine();
}

void GGame::OnDestroy() {
    SetState(kStateTerminate);
    SceneTerm();
    SetPauseOverlay(false);
    MPlanePartClass::ClearAll();
    g_MainMenuView.reset();
    g_MultiMenuView.reset();
    g_OptionsView.reset();
    g_InGameView.reset();
    // The scene is gone, so leaving is not deferred: a connected client tells its host.
    if (world.session.Mode() != MMultiPlayer::kModeNone) world.session.SetMode(MMultiPlayer::kModeNone);
    // The online session ends with the game: its hooks call back into this object.
    DestroySessionManager();
    scriptContext.Close();
    if (scriptHost) scriptHost->DestroyState();
    scriptHost.reset();
    scoring.reset();
    managers.missionSave.reset();
    ReleasePropertyLibrary();
}

void GGame::Deinit() {
    if (world.session.Mode() != MMultiPlayer::kModeNone) world.session.SetMode(MMultiPlayer::kModeNone);
    ReleasePropertyLibrary();
    fpsDisplay.reset();
    netStatsOverlay.reset();
    ReleaseAchievements();
    cheatMenu.reset();
    pleaseWait.reset();
    helpLine.reset();
    scoring.reset();
    managers.missionSave.reset();
    postMission.reset();
    DestroyPlaneGlobals();
    DestroyShipGlobals();
    onInitDone = false;
    // Its packages are unmounted with it; the next options application makes it again.
    delete MContentManager::Instance();
    PrintMemoryStatistics("After GGame::deinit");
}

void GGame::LoadPropertyLibrary() {
    ReleasePropertyLibrary();
    enumLibrary = std::make_unique<CEnumLibrary>();
    // The "LUA_S" enumerations take their values from the game's script tables.
    enumLibrary->SetScriptContext(&scriptContext);
    propTreeLibrary = std::make_unique<CPropTreeLibrary>();
    propTreeLibrary->LoadFiles(cString(kLibraryFolder));
}

void GGame::ReleasePropertyLibrary() {
    propTreeLibrary.reset();
    enumLibrary.reset();
}

bool GGame::IsOverlayOpen() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    return online && online->IsOverlayOpen();
}

void GGame::SetState(int32_t newState) {
    if (newState != state) DebugPrintf("GGame::state %d", newState);
    state = newState;
}

void GGame::RunScriptChunk(const char* text) {
    if (scriptHost && scriptHost->State()) scriptHost->State()->DoString(text, nullptr, nullptr, 0);
}

void GGame::OnMovieScreenFinished() {
    GGame* game = g_Game;
    if (!game) return;
    const int32_t current = game->state;
    if (IsEarlyState(current)) return;
    game->OnMovieFinished();
    if (current == kStateInGame || current == kStateEndScene) game->SetPause(false, false, true);
}

void QueueMissionStart() {
    if (!g_Game) return;
    g_Game->RequestState(GGame::kStateLeaveMainMenu);
    g_Game->RequestState(GGame::kStateLoadScene);
}
