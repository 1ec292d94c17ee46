#include "screens/views/InGameView.h"
#include "screens/views/OverlayActionList.h"

#include "camera/CameraEntity.h"
#include "core/Automation.h"
#include "core/DebugLog.h"
#include "media/InputActionMap.h"
#include "screens/ScreenTable.h"
#include "screens/map/Formation.h"
#include "screens/map/Map.h"
#include "screens/map/Minimap.h"
#include "screens/map/Objectives.h"
#include "screens/map/MultiInGame.h"
#include "screens/map/Pause.h"
#include "screens/map/PauseOld.h"
#include "screens/map/PointsSheet.h"
#include "screens/map/PowerUps.h"
#include "units/CombatReports.h"
#include "units/HudSelection.h"
#include "units/HudTarget.h"
#include "units/air/PlaneSquadron.h"
#include "units/PlayerHitMark.h"
#include "units/PlayerUnit.h"
#include "units/naval/Ship.h"
#include "units/naval/Submarine.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

std::unique_ptr<GVInGame> g_InGameView;

namespace {

// A hit on the controlled ship from the attacker's position marks the ship HUD's screen edge.
void MarkPlayerHit(const cVector3& attackerPosition) {
    if (g_InGameView && g_InGameView->shipCommon) g_InGameView->shipCommon->ReportHit(attackerPosition);
}

// The gun sight marks the player's hits and names the units destroyed.
void MarkPlayerShotHit(SEntity* target, bool killed) {
    if (g_InGameView && g_InGameView->gunControl) g_InGameView->gunControl->OnPlayerHit(target, killed);
}

void NameDestroyedUnit(SEntity* unit, SEntity* /*lastAttacker*/) {
    if (g_InGameView && g_InGameView->gunControl) g_InGameView->gunControl->OnUnitDestroyed(unit);
}

// The player's gunnery asks whether the target information holds a target.
bool TargetShown() {
    return g_InGameView && g_InGameView->targetInfo && g_InGameView->targetInfo->GetTarget();
}

// A ship's launched unit, or the unit a followed decoy opened into, becomes the selection.
void SelectHudUnit(SEntity* unit) {
    if (g_InGameView && g_InGameView->selector) g_InGameView->selector->SetSelectedUnit(unit);
}

// The unit view's input action list 1 goes in with every in-game interface: the game keeps raised
// only the requesters its action sets list whenever it re-applies them (a menu's set closing, the
// scene's end), so the play inputs last only while the list names them.
void RestoreUnitActions(const GVInGame& view) {
    cPauseMenuHost* host = view.pause ? view.pause->Host() : nullptr;
    if (host) host->SetActionSet(1, GVInGame::UnitActionList(GetControlledEntity()));
}

bool BombViewFollows(const SEntity* entity) {
    return g_InGameView && g_InGameView->bomb && g_InGameView->ShownInterface() == INTF_BOMBVIEW && entity &&
           g_InGameView->bomb->Followed() == entity;
}

} // namespace

void SetOverlayActionList(std::vector<int32_t> ids) {
    cPauseMenuHost* host = g_InGameView && g_InGameView->pause ? g_InGameView->pause->Host() : nullptr;
    if (host) host->SetActionSet(3, std::move(ids));
}

// Out of line: the map screens are only declared in the header.
GVInGame::GVInGame() = default;
GVInGame::~GVInGame() {
    if (shipCommon) SetPlayerHitMarkHook(nullptr);
    SetPlayerShotHitHook(nullptr);
    SetUnitDestroyedHook(nullptr);
    if (targetInfo) SetHudTargetQuery(nullptr);
    if (selector) SetHudSelection({});
}

void GVInGame::Init() {
    freeCameraController = std::make_unique<FreeCamera>();
    freeCameraController->Place(FreeCamera::StartFrame());
    // The messages screen keeps its own visibility: shown for the whole scene.
    messages->Create();
    messages->Show();
    selector = std::make_unique<GISelector>(*this);
    selector->Create();
    SetHudSelection({&SelectHudUnit, &BombViewFollows});
    selector->SetCrewToggleState(0);
    limbo = std::make_unique<GILimbo>(*this);
    limbo->Create();
    commandHandler = std::make_unique<GICommandHandler>();
    commandHandler->Create();
    sceneView = std::make_unique<GISceneView>();
    sceneView->Create();
    idleCamera = std::make_unique<GIIdleCamera>();
    idleCamera->Create();
    freeCameraScreen = std::make_unique<GIFreeCamera>();
    freeCameraScreen->Create();
    planeHud = std::make_unique<GIPlaneHud>();
    planeHud->Create();
    if (!planeCommon) planeCommon = std::make_unique<GIPlaneCommon>();
    planeCommon->Create();
    planeSpawn = std::make_unique<GIPlaneSpawn>(warnings.get());
    planeSpawn->Create();
    targetInfo = std::make_unique<GITargetInfo>();
    targetInfo->Create();
    SetHudTargetQuery(&TargetShown);
    scoreDisplay = std::make_unique<GIScoreDisplay>();
    scoreDisplay->Create();
    captain = std::make_unique<GICaptain>();
    captain->Create();
    bomb = std::make_unique<GIBomb>();
    bomb->Create();
    shipCommon = std::make_unique<GIShipCommon>();
    shipCommon->Create();
    SetPlayerHitMarkHook(&MarkPlayerHit);
    SetPlayerShotHitHook(&MarkPlayerShotHit);
    SetUnitDestroyedHook(&NameDestroyedUnit);
    cameraControl = std::make_unique<GICameraControl>();
    cameraControl->Create();
    shipCaptain = std::make_unique<GIShipCaptain>();
    shipCaptain->Create();
    tboatHelmsman = std::make_unique<GITBoatHelmsman>();
    tboatHelmsman->Create();
    commandBuilding = std::make_unique<GICommandBuilding>();
    commandBuilding->Create();
    subAlt = std::make_unique<GISubAlt>();
    subAlt->Create();
    submarine = std::make_unique<GISubmarine>();
    submarine->Create();
    overlayShortcut->Create();
    if (!cScreenTable::Instance() || !cScreenTable::Instance()->Get(GInterface::GIID_HINTSYSTEM)) {
        hintPanel = std::make_unique<GIHintSystem>();
        hintPanel->Create();
        hintPanel->Show();
    }
    warnings->BuildGui();
    minimap = std::make_unique<GIMinimap>();
    minimap->Create();
    if (!map) map = std::make_unique<GIMap>();
    map->Create();
    pause = std::make_unique<GIPause>();
    pause->Create();
    pauseOld = std::make_unique<GIPauseOld>();
    pauseOld->Create();
    pointsSheet = std::make_unique<GIPointsSheet>();
    pointsSheet->Create();
    multiInGame = std::make_unique<GIMultiInGame>();
    multiInGame->Create();
    supportManager = std::make_unique<GISupportManager>();
    supportManager->Create();
    powerUps = std::make_unique<GIPowerUps>();
    powerUps->SetSupportManager(supportManager.get());
    powerUps->Create();
}

void GVInGame::GetCamera(cMatrix4& matrix, cVector3& position) const {
    if (const MovieCamera* camera =
            movieCameraScreen && movieCameraScreen->IsShown() ? movieCameraScreen->ExistingCamera() : nullptr) {
        matrix = camera->Matrix();
        position = matrix.Translation();
        return;
    }
    // The idle camera flies its shots in the view's camera.
    if (idleCamera && idleCamera->IsShown() && idleCamera->HasShot()) {
        matrix = idleCamera->Frame();
        position = matrix.Translation();
        return;
    }
    if (!freeCameraController) {
        matrix.SetIdentity();
        position = {};
        return;
    }
    matrix = freeCameraController->Frame();
    position = matrix.Translation();
}

void GVInGame::ToggleSupportManager(SEntity* target) {
    if (!supportManager) return;
    if (supportManager->ShouldBeVisible()) {
        supportManager->RequestClose();
        CloseOverlayLayers(false, false);
        return;
    }
    if (!supportManager->IsSupportAvailable() || supportManager->IsSuppressed()) {
        supportManager->PlaySound(GISupportManager::kUnavailable);
        return;
    }
    // Both screens use the one ring of the support layout: the power-up display gives it back first.
    if (powerUps && powerUps->ShouldBeVisible()) {
        if (powerUps->IsAnimating()) return;
        powerUps->Hide();
    }
    SetInterfaceLayer3({GISupportManager::GIID_SUPPORTMANAGER, GIWarnings::GIID_WARNINGS});
    if (target) supportManager->SetTarget(target);
    supportManager->Show();
    if (!warnings->IsShown()) warnings->Show();
}

void GVInGame::TogglePowerUps() {
    if (!powerUps) return;
    if (powerUps->ShouldBeVisible()) {
        if (!powerUps->IsAnimating()) powerUps->Hide();
        return;
    }
    const MPowerupManager* manager = GetPowerupManager();
    if (!manager || !manager->HasLocalPowerups() || (supportManager && supportManager->ShouldBeVisible())) return;
    powerUps->Show();
}

namespace {

// The in-game entity a unit kind's interface is about, by type code; -1 for no unit interface. The
// order matters where a kind also answers a broader code.
int32_t UnitKindInterface(const SEntity& unit) {
    static constexpr struct {
        int32_t typeCode;
        int32_t interfaceId;
    } kinds[] = {
        {14, INTF_TBOATHELMSMAN},
        {EntityType::kSubmarine, INTF_SUBMARINE},
        {EntityType::kShip, INTF_CAPTAIN},
        {EntityType::kPlane, INTF_PLANE},
        {EntityType::kAirfield, INTF_AIRFIELD},
        {EntityType::kCommandBuilding, INTF_COMMANDBUILDING},
        {EntityType::kShipyard, INTF_SHIPYARD_STAREDUMB},
    };
    for (const auto& kind : kinds)
        if (unit.IsType(kind.typeCode)) return kind.interfaceId;
    return -1;
}

std::unique_ptr<cClearingEntityLink> LinkTo(SEntity* entity) {
    return entity ? std::make_unique<cClearingEntityLink>(entity) : nullptr;
}

} // namespace

bool GVInGame::SelectInterface(int32_t id, SEntity* entity) {
    if (movieCamera) {
        if (id < INTF_FIRSTINGAME)
            movieCamera = false;
        else if (id != INTF_MOVIECAMERANEW)
            return true;
    }
    // A mission's camera shot takes the view from the open map; when the shot hands the view back
    // to the unit, the player is put back on the map he was reading, not left in the unit view.
    const int32_t current = IsSettled() ? shownInterface : requestedInterface;
    if (id == INTF_MOVIECAMERA && current == INTF_MAP) {
        mapBeforeShot = true;
    } else if (mapBeforeShot && id != INTF_MOVIECAMERA) {
        mapBeforeShot = false;
        if (id == INTF_SCENE3D && current == INTF_MOVIECAMERA && entity && !entity->deadMeat) id = INTF_MAP;
    }
    requestedInterface = id;
    if (entity != RequestedEntity()) requestedEntity = LinkTo(entity);
    return false;
}

int32_t GVInGame::ResolveInterface(int32_t id, SEntity*& entity, bool inSession) {
    if (entity && entity->deadMeat) return INTF_LIMBO;
    if (id != INTF_SCENE3D) return id;
    if (!entity) return inSession ? INTF_IDLECAMERA : INTF_SCENE3D;
    // A squadron is viewed through its leading plane.
    if (entity->IsType(EntityType::kPlaneSquadron)) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(entity);
        SEntity* leader = squadron ? squadron->Plane(0) : nullptr;
        if (!leader) return INTF_SCENE3D;
        entity = leader;
        if (entity->deadMeat) return INTF_LIMBO;
    }
    const int32_t kindInterface = UnitKindInterface(*entity);
    // A plane that waits in its base is offered by the plane-spawn screen until it can be flown.
    if (kindInterface == INTF_PLANE && !GIPlaneSpawn::CanBeFlown(entity)) return INTF_PLANESPAWN;
    return kindInterface >= 0 ? kindInterface : INTF_SCENE3D;
}

bool GVInGame::OrbitsUnit(int32_t interfaceId) {
    // A command building has its panel but no camera of its own: the orbit view looks at it.
    return interfaceId == INTF_SCENE3D || interfaceId == INTF_COMMANDBUILDING;
}

bool GVInGame::IsCameraInterface() const {
    return shownInterface == INTF_FREECAMERA || shownInterface == INTF_MOVIECAMERA ||
           shownInterface == INTF_MOVIECAMERANEW || shownInterface == INTF_ENGINEMOVIECAMERA;
}

namespace {

// Screen numbers of the layer-1 sets.
enum : int32_t {
    kBomb = 36,
    kBomber = 37,
    kCameraControl = 38,
    kCaptain = 39,
    kCommandBuilding = 47,
    kMinimap = 53,
    kShipCommon = 69,
    kShipCaptain = 70,
    kSubmarine = 71,
    kSubAlt = 72,
    kTorpedoBoatHelmsman = 74,
};

} // namespace

bool GVInGame::LayerOneScreens(int32_t id, std::vector<int32_t>& ids) {
    constexpr int32_t kCommandHandler = GICommandHandler::GIID_COMMANDHANDLER;
    constexpr int32_t kSceneView = GISceneView::GIID_SCENEVIEW;
    constexpr int32_t kTargetInfo = GITargetInfo::GIID_TARGETINFO;
    constexpr int32_t kSelector = GISelector::GIID_SELECTOR;
    constexpr int32_t kWarnings = GIWarnings::GIID_WARNINGS;
    // The base set of the unit interfaces (the bomber and gun-control screens have no number yet).
    const std::vector<int32_t> base = {kCommandHandler, kTargetInfo, kSelector, kCaptain, kSceneView};
    const auto with = [&base](std::initializer_list<int32_t> more) {
        std::vector<int32_t> all = base;
        all.insert(all.end(), more);
        return all;
    };
    switch (id) {
    case INTF_PLANE:
        ids = with({GIPlaneCommon::GIID_PLANECOMMON, GIPlaneHud::GIID_PLANEHUD, kMinimap, kWarnings});
        return true;
    case INTF_PLANEBOMBER:
        ids = with({GIPlaneCommon::GIID_PLANECOMMON, kBomber, kCameraControl, kMinimap, kWarnings});
        return true;
    case INTF_CAPTAIN:
        ids = with({kShipCommon, kShipCaptain, kCameraControl, kMinimap, kWarnings});
        return true;
    case INTF_TBOATHELMSMAN:
        ids = with({kShipCommon, kTorpedoBoatHelmsman, kCameraControl, kMinimap, kWarnings});
        return true;
    case INTF_SUBMARINE:
        ids = with({kShipCommon, kSubmarine, kSubAlt, kMinimap, kWarnings});
        return true;
    case INTF_COMMANDBUILDING:
        ids = with({kCommandBuilding, kCameraControl, kMinimap, kWarnings});
        return true;
    case INTF_PLANESPAWN:
        ids = {kSelector, kCaptain, kSceneView, kWarnings, GIPlaneSpawn::GIID_PLANESPAWN, kMinimap};
        return true;
    case INTF_BOMBVIEW:
        ids = {kCaptain, kSceneView, kBomb};
        return true;
    case INTF_LAUNCHLANDING:
        ids = with({kMinimap});
        return true;
    case INTF_IDLECAMERA:
        ids = {GIIdleCamera::GIID_IDLECAMERA, kCommandHandler, kTargetInfo};
        return true;
    case INTF_FREECAMERA:
        ids = {GIFreeCamera::GIID_FREECAMERA};
        return true;
    case INTF_LIMBO:
        ids = {GILimbo::GIID_LIMBO};
        return true;
    case INTF_SCENE3D:
        // Single play without a unit.
        ids = {kCommandHandler, kTargetInfo, kSelector, kMinimap};
        return true;
    case INTF_ENGINEMOVIECAMERA:
        // The in-engine cut-scene's letterbox: hidden when the cut-scene hands the view back.
        ids = {GIEngineMovieCamera::GIID_ENGINEMOVIECAMERA};
        return true;
    case INTF_MOVIECAMERA:
        ids = {GInterface::GIID_MOVIECAMERA};
        return true;
    case INTF_MOVIECAMERANEW:
        ids = {GIMovieCameraNew::GIID_MOVIECAMERANEW};
        return true;
    case INTF_AIRFIELD:
    case INTF_SHIPYARD_STAREDUMB:
    case INTF_SHIPYARD:
    case INTF_AIRBASE:
    case INTF_SUPPORTMANAGER:
        return false;
    default:
        // The other camera views and limbo show their own screen only; the map and the front end
        // none.
        ids.clear();
        return true;
    }
}

void GVInGame::ShowLayerOne() {
    std::vector<int32_t> ids;
    if (!LayerOneScreens(shownInterface, ids)) return;
    // The map first: it decides whether layer 1 can be seen.
    if (map) {
        const bool onMap = shownInterface == INTF_MAP;
        // The map draws its own scene in place of the world's: it hides the layers below.
        SetInterfaceLayer2(onMap ? std::vector<int32_t>{GIMap::GIID_MAP} : std::vector<int32_t>{});
        if (onMap && !map->IsShown())
            map->Show();
        else if (!onMap && map->IsShown())
            map->Hide();
    }
    SetInterfaceLayer1(ids);
    const cScreenTable* table = cScreenTable::Instance();
    // A switch shows the interface's screens again (one may have hidden itself, as the ship HUD
    // under the orders cross), unless a higher layer covers layer 1.
    const auto place = [&ids, table](GInterface* screen) {
        if (!screen) return;
        const bool listed = std::find(ids.begin(), ids.end(), screen->Id()) != ids.end();
        if (listed && table && table->IsSeenByLayers(screen->Id())) {
            if (!screen->IsShown()) screen->Show();
        } else if (screen->IsShown()) {
            screen->Hide();
        }
    };
    place(commandHandler.get());
    place(sceneView.get());
    place(idleCamera.get());
    place(freeCameraScreen.get());
    place(limbo.get());
    place(planeCommon.get());
    place(planeHud.get());
    place(selector.get());
    place(warnings.get());
    // After the warnings panel, whose wait line it shows.
    place(planeSpawn.get());
    place(targetInfo.get());
    place(captain.get());
    place(bomb.get());
    place(shipCommon.get());
    place(cameraControl.get());
    place(shipCaptain.get());
    place(tboatHelmsman.get());
    place(subAlt.get());
    place(submarine.get());
    place(commandBuilding.get());
    place(minimap.get());
    place(engineMovieScreen.get());
    place(movieCameraScreen.get());
    place(movieCameraNewScreen.get());
}

void GVInGame::HandleMapKey() {
    constexpr int32_t kBackAction = 75;
    if (!map || sceneStartScreen || movieCamera || !IsSettled()) return;
    if (shownInterface == INTF_MAP) {
        if (InputIsActionDown(kMapAction) || InputIsActionDown(kBackAction))
            SelectInterface(INTF_SCENE3D, GetControlledEntity());
        return;
    }
    std::vector<int32_t> ids;
    // Only a unit view, whose screens include the minimap, opens the map.
    const bool unitView =
        LayerOneScreens(shownInterface, ids) && std::find(ids.begin(), ids.end(), GIMinimap::GIID_MINIMAP) != ids.end();
    if (!unitView || !InputIsActionDown(kMapAction)) return;
    // The map takes the whole screen and the support layout's ring with it: the power-up display,
    // which borrows that ring, closes first (left open it came back as a name tile and a hint
    // without its rings).
    if (powerUps && powerUps->ShouldBeVisible()) powerUps->Hide();
    SelectInterface(INTF_MAP, ShownEntity());
}

GIObjectives* GVInGame::ObjectivesOverlay() {
    if (!objectives) {
        objectives = std::make_unique<GIObjectives>();
        objectives->Create();
    }
    cPauseMenuHost* host = pause ? pause->Host() : nullptr;
    if (host) objectives->SetSource(host->LocalObjectives());
    return objectives.get();
}

void GVInGame::HandleObjectivesKey() {
    if (sceneStartScreen || movieCamera || !IsSettled() || shownInterface == INTF_MAP || IsCameraInterface()) return;
    if (!InputIsActionDown(GIObjectives::kToggleAction)) return;
    // Another overlay on layer 3 keeps it (the support manager, the power-ups, the formation), and
    // the open overlay itself, whose own update closes it.
    if (const cScreenTable* table = cScreenTable::Instance(); table && !table->Layer(3).empty()) return;
    GIObjectives* overlay = ObjectivesOverlay();
    if (!overlay->SetExpanded(true, false)) return;
    if (cPauseMenuHost* host = pause ? pause->Host() : nullptr) host->SetActionSet(3, GIObjectives::ActionList());
    DebugPrintf("GIObjectives: open");
}

void GVInGame::OpenFormation() {
    constexpr int32_t kOverlayShortcut = 59;
    if (!formationScreen) {
        formationScreen = std::make_unique<GIFormation>();
        formationScreen->Create();
    }
    // The overlay draws its own map view in place of the world's: it hides the layers below.
    SetInterfaceLayer3({kOverlayShortcut, GIFormation::GIID_FORMATION, GITargetInfo::GIID_TARGETINFO});
    SetOverlayActionList(FormationActionList());
    if (!formationScreen->IsShown()) formationScreen->Show();
}

void GVInGame::CloseMap() {
    if (shownInterface == INTF_MAP) SelectInterface(INTF_SCENE3D, GetControlledEntity());
}

void GVInGame::OpenBaseInterface() {
    constexpr int32_t kMotherShipType = 9;
    constexpr int32_t kAirFieldType = 69;
    constexpr int32_t kShipyardType = 70;
    SEntity* unit = GetControlledEntity();
    if (!unit) return;
    if (unit->IsType(kShipyardType))
        SelectInterface(INTF_SHIPYARD, unit);
    else if (unit->IsType(kMotherShipType) || unit->IsType(kAirFieldType))
        SelectInterface(INTF_AIRBASE, unit);
}

void GVInGame::LeaveBaseInterface() {
    if (IsBaseInterface() && IsSettled()) SelectInterface(INTF_SCENE3D, GetControlledEntity());
}

void GVInGame::CloseOverlayLayers(bool closeMap, bool resetCamera) {
    if (resetCamera && cameraControl) cameraControl->SetViewMode(GICameraControl::kNormalView);
    const cScreenTable* table = cScreenTable::Instance();
    if (table && !table->Layer(3).empty()) {
        SetInterfaceLayer3({});
        SetOverlayActionList({});
        // The unit's screens come back as the overlay leaves (the orders cross hid the ship HUD).
        RefreshUnitInterface();
    }
    if (formationScreen && formationScreen->IsShown()) formationScreen->Hide();
    if (closeMap && shownInterface == INTF_MAP) SelectInterface(INTF_SCENE3D, GetControlledEntity());
}

void GVInGame::RefreshUnitInterface() {
    std::vector<int32_t> ids;
    const bool unitState = shownInterface != INTF_MAP && LayerOneScreens(shownInterface, ids) &&
                           std::find(ids.begin(), ids.end(), GISelector::GIID_SELECTOR) != ids.end();
    if (unitState) ShowLayerOne();
}

std::vector<int32_t> GVInGame::UnitActionList(const SEntity* unit) {
    if (unit && unit->IsType(EntityType::kSubmarine)) return {7, 4, 17, 18, 12, 11};
    return {6, 4, 17, 18, 12, 11};
}

cVector3 GVInGame::ListenerVelocity(bool unitControlled, int32_t interfaceId, const cVector3& unitVelocity,
                                    bool hasCamera, const cVector3& cameraVelocity) {
    const bool cameraView = interfaceId == INTF_FREECAMERA || interfaceId == INTF_MOVIECAMERA ||
                            interfaceId == INTF_MOVIECAMERANEW || interfaceId == INTF_ENGINEMOVIECAMERA ||
                            interfaceId == INTF_LIMBO;
    if (unitControlled && !cameraView) return unitVelocity;
    if (!hasCamera) return {};
    // A camera cut would otherwise be heard as a huge Doppler shift.
    const float squared = cameraVelocity.LengthSquared();
    if (squared > 10000.0f) return cameraVelocity * (100.0f / std::sqrt(squared));
    return cameraVelocity;
}

void GVInGame::GetListener(cMatrix4& transform, cVector3& velocity) const {
    MCameraEntity* mover = g_World ? g_World->CameraMover() : nullptr;
    cVector3 position;
    if (mover)
        transform = mover->GetWorldMatrix();
    else
        GetCamera(transform, position);
    cVector3 cameraVelocity;
    if (mover) mover->GetVelocity(cameraVelocity);
    SEntity* unit = GetControlledEntity();
    cVector3 unitVelocity;
    if (unit) unit->GetVelocity(unitVelocity);
    velocity = ListenerVelocity(unit != nullptr, shownInterface, unitVelocity, mover != nullptr, cameraVelocity);
}

bool GVInGame::IsSettled() const {
    const SEntity* carried = carriedEntity ? carriedEntity->Target() : nullptr;
    return carriedInterface == requestedInterface && carried == RequestedEntity();
}

void GVInGame::SwitchInterface() {
    carriedInterface = requestedInterface;
    carriedEntity = LinkTo(RequestedEntity());
    SEntity* entity = RequestedEntity();
    shownInterface = ResolveInterface(requestedInterface, entity, inSession);
    if (entity != ShownEntity()) shownEntity = LinkTo(entity);
    // A loss that never reached limbo (the next unit came first, or a cut-scene held the view)
    // leaves no reason behind for the next one.
    if (limbo && shownInterface != INTF_LIMBO) limbo->SetReason(0);
    if (selector) selector->OnInterfaceSelected(shownInterface, entity);
    if (shipCommon) shipCommon->SetShip(entity);
    // A submarine is steered by its own screen, a torpedo boat by its helmsman, every other ship
    // from the bridge.
    MSubmarine* boat = dynamic_cast<MSubmarine*>(entity);
    const bool helmsman = shownInterface == INTF_TBOATHELMSMAN;
    if (shipCaptain) shipCaptain->SetShip(boat || helmsman ? nullptr : MShip::FromEntity(entity));
    if (tboatHelmsman && helmsman) tboatHelmsman->SetUnit(entity);
    if (submarine) submarine->SetSub(boat);
    if (commandBuilding) commandBuilding->SetBuilding(entity);
    if (planeSpawn) planeSpawn->SetOfferedPlane(shownInterface == INTF_PLANESPAWN ? entity : nullptr);
    if (unitOrbit) unitOrbit->SetUnit(OrbitsUnit(shownInterface) ? entity : nullptr);
    DebugPrintf("GVInGame::interface %d %s", shownInterface, entity ? entity->GetName() : "none");
    // The bomb view follows the dropped object from the controlled unit.
    if (shownInterface == INTF_BOMBVIEW && bomb) bomb->Start(entity, GetControlledEntity());
    if (shownInterface >= INTF_FIRSTINGAME) RestoreUnitActions(*this);
    ShowLayerOne();
}

bool GVInGame::CarryOutPendingSwitch() {
    if (sceneStartScreen || IsSettled()) return false;
    SwitchInterface();
    return true;
}

void GVInGame::Update(float time) {
    // The scene-start screen covers the view: the interfaces switch once the scene runs.
    if (!sceneStartScreen && !IsSettled()) SwitchInterface();
    if (unitOrbit && OrbitsUnit(shownInterface)) unitOrbit->Update(time);
    // Once created the messages screen is the screen pass's; before that the view steps it.
    if (const cScreenTable* table = cScreenTable::Instance();
        !table || table->Get(GIMessages::GIID_MESSAGES) != messages.get())
        messages->Update(time);
    // Registered, the movie-camera screens are the screen pass's as well (stepped twice, their bars
    // would move at double speed).
    if (const cScreenTable* table = cScreenTable::Instance();
        movieCameraScreen && (!table || table->Get(GInterface::GIID_MOVIECAMERA) != movieCameraScreen.get()))
        movieCameraScreen->Update(time);
    if (const cScreenTable* table = cScreenTable::Instance();
        movieCameraNewScreen &&
        (!table || table->Get(GIMovieCameraNew::GIID_MOVIECAMERANEW) != movieCameraNewScreen.get()))
        movieCameraNewScreen->Update(time);
    if (sceneStartScreen) {
        sceneStartScreen->Update(time);
        return;
    }
    // In limbo the player waits for a unit: in single play the selector hands over the next one
    // as soon as there is one.
    if (shownInterface == INTF_LIMBO && !inSession && selector && IsSettled() && !GetControlledEntity())
        selector->ApplySelection();
    // The plane the spawn screen waited for can be flown now (the base brought it out, or the
    // player chose another that is on its way): the unit view again.
    if (shownInterface == INTF_PLANESPAWN && IsSettled() && requestedInterface == INTF_SCENE3D) {
        SEntity* probe = RequestedEntity();
        if (ResolveInterface(requestedInterface, probe, inSession) != INTF_PLANESPAWN) SwitchInterface();
    }
    HandleMapKey();
    HandleObjectivesKey();
    // The support manager's key works in the unit views, not in the camera views or on the map.
    if (supportManager && !movieCamera && !IsCameraInterface() && shownInterface != INTF_MAP && IsSettled() &&
        InputIsActionDown(GISupportManager::kToggle))
        ToggleSupportManager(targetInfo ? targetInfo->GetTarget() : nullptr);
    if (!IsCameraInterface()) overlayShortcut->HandleInput(time);
    if (shipCommon) shipCommon->orderCrossOpen = overlayShortcut->IsActive();
    // While closed the support manager's info panel stays as the command-point indicator.
    if (supportManager) supportManager->UpdateSupportIndicator();
    if (powerUps) {
        if (!movieCamera && !IsCameraInterface() && shownInterface != INTF_MAP && IsSettled() &&
            InputIsActionDown(GIPowerUps::kToggle))
            TogglePowerUps();
        // Nothing left to show closes the display at once.
        const MPowerupManager* manager = GetPowerupManager();
        if (powerUps->ShouldBeVisible() && !(manager && manager->HasLocalPowerups())) powerUps->Hide();
        powerUps->UpdateInfoPanel();
    }
    // The screen pass updates the registered screens; the panel and the counters are the view's
    // own.
    if (warnings->IsShown()) warnings->Update(time);
    if (counters) counters->Update(time);
    // The pause menu reports itself while it is up.
    if (cAutomation* automation = cAutomation::Instance(); automation && active && !(pause && pause->IsShown()))
        automation->OnScreenEvent(cAutomation::kEventInGame);
}
