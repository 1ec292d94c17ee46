// The world's state: its mode and player slots, its playfield and its tuning values. Each slot
// points at its active record: the world's own record of the slot (a computer player filled from
// the scene) or a session record that a human player bound to it. Scoring, the HUD and the session
// read the active records; the mode assignment writes a slot's party into the scene's entry, the
// active record and the own record alike.
#include "world/GameWorld.h"

#include "camera/CameraEntity.h"
#include "camera/GameCamera.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "environment/EffectWorld.h"
#include "environment/Environment.h"
#include "environment/WaterEnvironment.h"
#include "environment/sky/Sky.h"
#include "net/NetObjects.h"
#include "physics/PhysicsSystem.h"
#include "platform/env/Environment.h"
#include "render/Simple3dSceneHandler.h"
#include "render/Viewport.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/lights/DirectionalLight.h"
#include "script/ScriptWatchList.h"
#include "world/GameModes.h"
#include "world/ObjectIds.h"
#include "world/SceneTraffic.h"
#include "world/WorldLighting.h"
#include "world/WorldParams.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/DebrisManager.h"
#include "world/scene/FlagCloth.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cstring>

GameWorld* g_World = nullptr;

namespace {

// The second side of the team modes starts at slot 4.
constexpr int32_t kFirstSlotOfSecondSide = 4;
constexpr int32_t kIslandSlotKind = 1;
constexpr int32_t kOtherSlotKind = 3;

// The state of a record after a reset, shared by the own and the session records.
void ResetSessionState(PlayerRecord& record, int32_t index) {
    record.ready = false;
    record.present = true;
    record.count = -3;
    record.done = false;
    record.eliminated = false;
    record.slotIndex = index;
    record.sessionValue = 0;
}

// The map screens' scenes are lit as the loaded world.
bool LightLikeWorld(cLightSet& lightSet, cDirectionalLight& sun) {
    if (!g_World || !g_World->currentScene) return false;
    ApplyWorldLights(lightSet, sun, g_World->currentScene);
    return true;
}

// The sea and the camera entity of the world that exists, for the effect elements.
class cWorldEffects : public cEffectWorld {
public:
    cOceanSurface* Ocean() const override {
        return g_World && g_World->waterEnvironment ? g_World->waterEnvironment->GetOcean() : nullptr;
    }
    bool CameraPosition(cVector3& out) const override {
        MCameraEntity* camera = g_World ? g_World->CameraMover() : nullptr;
        if (!camera) return false;
        out = camera->GetWorldMatrix().Translation();
        return true;
    }
    void AddCameraShake(float value) override {
        if (MCameraEntity* camera = g_World ? g_World->CameraMover() : nullptr) camera->AddShake(value);
    }
};

cWorldEffects worldEffects;

// A piece of debris falling through the surface: the splash effect of the id plays out where the
// piece went in.
void StartDebrisSplash(int32_t effectId, const cVector3& at) {
    cRefPtr<cEffectDef> definition;
    definition.Attach(GetEffectById(effectId, false));
    if (!definition) return;
    if (cEffect* effect = CreateEffectAt(definition.Get(), at)) {
        effect->autoRelease = true;
        effect->Release();
    }
}

} // namespace

GameWorld::GameWorld() {
    g_World = this;
    for (size_t i = 0; i < players.size(); ++i)
        players[i] = &ownPlayers[i];
    // One task thread per processor; the description's defaults are the game's scene values.
    physics = Dyn::PhysicsSystem::Get(static_cast<uint32_t>(platform::GetProcessorCount()));
    physicsScene = physics ? physics->AddScene(Dyn::SceneDesc{}) : nullptr;
    timedEntities = std::make_unique<MDebrisManager>(physicsScene);
    timedEntities->SetSplashFunction(&StartDebrisSplash);
    for (size_t i = 0; i < flagCloths.size(); ++i)
        flagCloths[i] = std::make_unique<FlagCloth>(FlagCloth::kAngles[i]);
    cEnvironmentHost::SetCurrent(this);
    cEffectWorld::SetCurrent(&worldEffects);
    SetNetObjectLookup(&GetObjectById);
    cSessionOwner::SetCurrent(this);
    Simple3dSceneHandler::SetWorldLights(&LightLikeWorld);
}

GameWorld::~GameWorld() {
    if (cEnvironmentHost::Current() == this) cEnvironmentHost::SetCurrent(nullptr);
    if (g_World == this) cEffectWorld::SetCurrent(nullptr);
    if (cSessionOwner::Current() == this) cSessionOwner::SetCurrent(nullptr);
    if (g_World == this) SetNetObjectLookup(nullptr);
    Simple3dSceneHandler::SetWorldLights(nullptr);
    if (g_World == this) g_World = nullptr;
}

void GameWorld::SetGameMode(int32_t mode, bool forced) {
    if (mode < kGameModeIslandCapture1v1 || mode > kGameModeEngineMovie) return;
    gameModeFlag = forced;
    requestedGameMode = mode;
    gameMode = mode;
    if (session.Mode() == MMultiPlayer::kModeNone || !currentScene) return;
    for (int32_t i = 0; i < kSlots; ++i) {
        int32_t party = i < kFirstSlotOfSecondSide ? 0 : 1;
        if (mode == kGameModeCompetitive) party = currentScene->competitiveModeParty;
        const size_t slot = static_cast<size_t>(i);
        currentScene->players[slot].party = party;
        players[slot]->party = party;
        ownPlayers[slot].party = party;
    }
}

int32_t GameWorld::GetGameMode() const {
    if (gameModeFlag || session.Mode() != MMultiPlayer::kModeNone) return gameMode;
    return gameMode == kGameModeEngineMovie ? kGameModeEngineMovie : kGameModeSingle;
}

const char* GameWorld::GetGameModeName() const {
    return GameModeName(GetGameMode());
}

void GameWorld::ResetPlayerSlots() {
    int32_t used = kSlots;
    if (currentScene) used = std::clamp(currentScene->maxPlayerNum, 0, kSlots);
    for (int32_t i = 0; i < kSlots; ++i) {
        const size_t slot = static_cast<size_t>(i);
        PlayerRecord& own = ownPlayers[slot];
        players[slot] = &own;
        if (i < used) {
            own.used = true;
            own.computer = true;
            own.computerOn = true;
            ResetSessionState(own, i);
            own.boundSlot = i;
            own.open = true;
            own.party = currentScene ? currentScene->players[slot].party : 0;
            own.race = currentScene ? currentScene->players[slot].race : 0;
            own.name[0] = '\0';
            own.secondName[0] = '\0';
        } else {
            own.used = false;
        }

        PlayerRecord& record = sessionPlayers[slot];
        record.used = false;
        record.computer = false;
        record.computerOn = false;
        ResetSessionState(record, i);
        record.boundSlot = -1;
        record.slotKind = kOtherSlotKind;
    }
    localSessionPlayer = -1;
    localPlayer = -1;
}

void GameWorld::UpdateSlotTypesForMode() {
    // The lobby's setting is the stored mode, which is hidden outside a session.
    const bool island = IsIslandCaptureMode(gameMode);
    for (PlayerRecord& own : ownPlayers) {
        if (own.slotKind == kOtherSlotKind && island)
            own.slotKind = kIslandSlotKind;
        else if (own.slotKind == kIslandSlotKind && !island)
            own.slotKind = kOtherSlotKind;
    }
}

void GameWorld::BindSessionPlayer(PlayerRecord* record, int32_t slot) {
    if (!record || slot < 0 || slot >= kSlots) return;
    const size_t index = static_cast<size_t>(slot);
    players[index] = record;
    record->boundSlot = slot;
    record->party = ownPlayers[index].party;
    record->race = ownPlayers[index].race;
}

void GameWorld::UnbindSessionPlayer(int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    const size_t index = static_cast<size_t>(slot);
    players[index]->boundSlot = -1;
    players[index] = &ownPlayers[index];
}

PlayerRecord* GameWorld::FindPlayerByName(const char* text) const {
    if (!text) return nullptr;
    for (PlayerRecord* record : players)
        if (std::strncmp(record->name, text, sizeof(record->name)) == 0 && std::strlen(text) < sizeof(record->name))
            return record;
    return nullptr;
}

void GameWorld::CountPlayersByParty(int32_t& party0, int32_t& party1) const {
    party0 = 0;
    party1 = 0;
    for (const PlayerRecord* record : players) {
        if (!record->IsParticipant()) continue;
        if (record->party == 0) ++party0;
        if (record->party == 1) ++party1;
    }
}

PlayerRecord* GameWorld::LocalPlayerRecord() const {
    if (!HasLocalPlayerSlot()) return nullptr;
    return players[static_cast<size_t>(localPlayer)];
}

void GameWorld::ResetTuningGlobals() {
    rocketTypesAnyTarget = false;
    reloadTimeMultiplier = 1.0f;
    spawnSceneUnitsWeightMul = 1.0f;
    landAttackerSwitch = true;
}

void GameWorld::SetupPlayfield() {
    // Play areas are kept in the order 1v1 to 4v4, siege, competitive, duel, escort; the corner
    // table runs by game mode: 1v1 to 4v4, duel, escort, siege, competitive.
    static constexpr int32_t kCornerPairOfArea[8] = {0, 1, 2, 3, 6, 7, 4, 5};
    for (size_t area = 0; area < playAreas.size(); ++area) {
        const size_t pair = static_cast<size_t>(kCornerPairOfArea[area]);
        playAreas[area].corner1 = WorldParams::mapCorners[pair * 2];
        playAreas[area].corner2 = WorldParams::mapCorners[pair * 2 + 1];
    }
    playfield.Setup(GetGameMode(), WorldParams::mapCorners, WorldParams::borderSizeX, WorldParams::borderSizeY);
    if (traffic) traffic->RefreshBorderBuoys();
}

int32_t GameWorld::WorldStepCount() const {
    return GetWorldClock().stepCounter;
}

float GameWorld::WorldTime() const {
    return GetWorldClock().worldTime;
}

cScene* GameWorld::WorldScene() const {
    return scene.Get();
}

c3dNode* GameWorld::WorldCamera() const {
    return camera.Get();
}

cShakeViewer* GameWorld::Viewer() const {
    return cameraShake;
}

cEffectDef* GameWorld::ThunderEffect() const {
    return thunderEffect.Get();
}

bool GameWorld::IsSceneViewOpen() const {
    return flow && flow->IsSceneViewOpen();
}

int32_t GameWorld::GameState() const {
    return flow ? flow->State() : 0;
}

void GameWorld::RequestState(int32_t state) {
    if (flow) flow->RequestState(state);
}

PlayerRecord* GameWorld::SlotRecord(int32_t slot) {
    return slot >= 0 && slot < kSlots ? &sessionPlayers[static_cast<size_t>(slot)] : nullptr;
}

PlayerRecord* GameWorld::OwnPositionRecord(int32_t position) {
    return position >= 0 && position < kSlots ? &ownPlayers[static_cast<size_t>(position)] : nullptr;
}

PlayerRecord* GameWorld::PositionRecord(int32_t position) {
    return position >= 0 && position < kSlots ? players[static_cast<size_t>(position)] : nullptr;
}

int32_t GameWorld::PositionCount() const {
    return currentScene ? std::clamp(currentScene->maxPlayerNum, 0, kSlots) : 0;
}

void GameWorld::SeatPlayer(PlayerRecord* slotRecord, int32_t position) {
    BindSessionPlayer(slotRecord, position);
}

void GameWorld::ReleasePosition(int32_t position) {
    if (position < 0 || position >= kSlots) return;
    const size_t index = static_cast<size_t>(position);
    if (players[index] != &ownPlayers[index]) UnbindSessionPlayer(position);
    ownPlayers[index].open = true;
}

void GameWorld::ShowChatNotice(int32_t kind, const char* name, const char* otherName) {
    if (flow) flow->ShowChatNotice(kind, name, otherName);
}

void GameWorld::SetSessionPlayer(int32_t index, const char* name, const char* secondName, uint32_t valueA,
                                 uint32_t valueB, bool flagA, bool flagB, int32_t valueC,
                                 const std::array<uint32_t, 4>& identity) {
    if (flow) flow->SetSessionPlayer(index, name, secondName, valueA, valueB, flagA, flagB, valueC, identity);
}

void GameWorld::LocalCustomisation(std::array<int32_t, 3>& customisation) const {
    if (flow) flow->LocalCustomisation(customisation);
}

const char* GameWorld::SubSceneName() const {
    return flow ? flow->SubSceneName() : "";
}

int32_t GameWorld::SubSceneNumber() const {
    return flow ? flow->SubSceneNumber() : 0;
}

int32_t GameWorld::SceneCount() const {
    return flow ? flow->SceneCount() : 0;
}

const char* GameWorld::SceneFile(int32_t index) const {
    return flow ? flow->SceneFile(index) : nullptr;
}

const char* GameWorld::CurrentSceneFile() const {
    return flow ? flow->CurrentSceneFile() : nullptr;
}

int32_t GameWorld::SelectedScene() const {
    return flow ? flow->SelectedScene() : 0;
}

void GameWorld::SelectMissionScene(int32_t index) {
    if (flow) flow->SelectSessionScene(index);
}

bool GameWorld::AddMissionScene(const char* path, int32_t index) {
    return flow && flow->AddSessionScene(path, index);
}

void GameWorld::SetSubScene(const char* name, int32_t number) {
    if (flow) flow->SetSubScene(name, number);
}

void GameWorld::SetMultiplayerScene(bool on) {
    if (flow) flow->SetMultiplayerScene(on);
}

void GameWorld::SetMatchEnded() {
    if (flow) flow->SetMatchEnded();
}

int32_t GameWorld::StartOverride() const {
    return flow ? flow->StartOverride() : 0;
}

void GameWorld::SetStartOverride(int32_t value) {
    if (flow) flow->SetStartOverride(value);
}

void GameWorld::StartScene() {
    if (flow) flow->StartScene();
}

void GameWorld::EndSceneForSession() {
    if (flow) flow->EndScene(false);
}

void GameWorld::OnHostClosed(bool silent) {
    if (flow) flow->OnHostClosed(silent);
}

void GameWorld::OnEnterGame() {
    if (flow) flow->OnEnterGame();
}

void GameWorld::ResetWorldTime() {
    if (flow) flow->ResetWorldTime();
}

void GameWorld::OnSessionModeChanged(int32_t mode) {
    if (!flow) return;
    flow->ClearMissionScenes();
    connectionLost = true;
    if (mode == MMultiPlayer::kModeHost) {
        ResetPlayerSlots();
        SetGameMode(requestedGameMode, false);
    } else if (mode == MMultiPlayer::kModeClient) {
        ResetPlayerSlots();
    }
}
