#include "screens/MovieCamera.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/String.h"
#include "core/link/LinkRegistry.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "net/messages/MissionMsgs.h"
#include "net/messages/MovieCameraPosition.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "script/ScriptContext.h"
#include "script/ScriptHost.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"
#include "units/PartyRecon.h"
#include "units/PlayerUnit.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/Gun.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>

GIMovieCamera::GIMovieCamera() : GInterface(GIID_MOVIECAMERA) {
    LoadLimits(settings);
}

void GIMovieCamera::Create() {
    GInterface::Create();
    LoadDebugLayout();
}

void GIMovieCamera::LoadDebugLayout() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || debugRoot) return;
    debugRoot = gui->GetScreen("GUI_moviecamera_debug", true, false);
    if (!debugRoot) return;
    targetNamesText = debugRoot->FindChild("TargetNames_Text");
    deckPosNameText = debugRoot->FindChild("DeckPosName_Text");
    editCursorIcon = debugRoot->FindChild("TempEditCursor_Icon");
    editArrowIcon = debugRoot->FindChild("TempEditArrow_Icon");
    HideDebugElements();
}

void GIMovieCamera::HideDebugElements() {
    for (cGuiElement* element : {targetNamesText, deckPosNameText, editCursorIcon, editArrowIcon})
        if (element) element->SetVisible(false);
    editArrowTimeLeft = deckNameTimeLeft = 0.0f;
}

void GIMovieCamera::OnShow() {
    HideDebugElements();
    CreateCamera();
}

void GIMovieCamera::OnHide() {
    if (cInputActionMap* input = cInputActionMap::Instance()) input->SetLayerLevel(kInputRequester, 0);
    if (g_World && g_World->camera) {
        g_World->SetCameraFov(MGlobals::kBaseFieldOfView);
        g_World->SetCameraNearPlane(kNearPlane);
    }
    // The unit views place the view's camera themselves: a movie camera left as the camera mover
    // would hold the picture after the view has moved on. The next request makes a new one.
    RemoveCamera();
}

void GIMovieCamera::CollectElements(std::vector<cGuiElement*>& out) {
    if (debugRoot) out.push_back(debugRoot);
}

void GIMovieCamera::LoadLimits(MovieCameraSettings& limits) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(cString(kLimitsFile), false);
    const cScriptValue table = context.Globals().Field("MovieCamera");
    if (!table.IsTable()) return;
    limits.defaultMoveSpeedLimit = table.Field("MoveSpeedDefaultLimit").ToFloatOr(0.0f);
    limits.defaultRotationSpeedLimit = table.Field("RotationSpeedDefaultLimit").ToFloatOr(0.0f);
    limits.defaultAccelerationTime = table.Field("GeneralAccelerationDefaultTime").ToFloatOr(0.0f);
    limits.defaultDeviationFactor = table.Field("DefaultDeviationFactor").ToFloatOr(0.0f);
    limits.defaultOverviewHeight = table.Field("OverviewModeDefaultHeight").ToFloatOr(0.0f);
    limits.ResetAll();
}

GIMovieCamera::~GIMovieCamera() {
    // The camera asks this screen while it moves: it must not outlive it in the world.
    RemoveCamera();
    if (cGuiManager* gui = cGuiManager::Instance();
        gui && debugRoot && gui->FindLayer(debugRoot->GetLayerName()) == debugRoot)
        gui->DeleteElement(debugRoot);
}

GIMovieCamera* GIMovieCamera::Get() {
    if (!g_InGameView) return nullptr;
    if (!g_InGameView->movieCameraScreen) {
        g_InGameView->movieCameraScreen = std::make_unique<GIMovieCamera>();
        g_InGameView->movieCameraScreen->Create();
    }
    return g_InGameView->movieCameraScreen.get();
}

MovieCamera* GIMovieCamera::ExistingCamera() const {
    if (!camera) return nullptr;
    const cLinkArray& links = Links();
    for (int32_t i = 0; i < links.Count(); ++i)
        if (links[i]->Subject() == cameraHandle) return camera;
    return nullptr;
}

void GIMovieCamera::CreateCamera() {
    if (ExistingCamera() || !g_World || !g_World->worldObjects) return;
    // The camera puts this screen's limits back to their defaults.
    auto* made = new MovieCamera(*this, settings);
    made->Insert(nullptr, g_World->worldObjects.get(), cMatrix4::Identity());
    camera = made;
    cameraHandle = made;
    if (cLinkRegistry* registry = GetLinkRegistry()) registry->Acquire(cameraHandle, this);
    g_World->SetCameraMover(camera);
    Register(true);
}

void GIMovieCamera::RemoveCamera() {
    MovieCamera* leaving = ExistingCamera();
    camera = nullptr;
    Unregister();
    if (!leaving) return;
    if (cLinkRegistry* registry = GetLinkRegistry()) registry->ReleaseIfLinked(cameraHandle, this);
    // A camera mover that is replaced leaves the world with it.
    if (g_World && g_World->CameraMover() == leaving)
        g_World->SetCameraMover(nullptr);
    else
        leaving->Remove(1);
    // The world's frames must not reach it before its removal is carried out: it would ask this
    // screen, which may be going.
    leaving->DeactivateTree(false);
}

void GIMovieCamera::OnCameraGone(cLinkHandle* subject) {
    if (!camera || subject != cameraHandle) return;
    camera = nullptr;
    Unregister();
}

MovieCamera* GIMovieCamera::GetCamera() {
    // Asked for but not switched to yet: the first request of the frame has done it.
    const bool up = ShouldBeVisible() || IsShown() ||
                    (g_InGameView && g_InGameView->RequestedInterface() == INTF_MOVIECAMERA);
    if (!up) StartOnEntity(GetControlledEntity());
    return ExistingCamera();
}

void GIMovieCamera::StartOnEntity(SEntity* entity) {
    if (g_InGameView) g_InGameView->SelectInterface(INTF_MOVIECAMERA, entity);
    CreateCamera();
    if (MovieCamera* made = ExistingCamera()) made->SetTarget(entity);
}

void GIMovieCamera::Update(float time) {
    frameTime = time;
    // The displays count down in real time: the editor runs while the game is paused.
    const auto countDown = [time](float& left, cGuiElement* element) {
        if (left <= 0.0f) return;
        left = std::max(0.0f, left - time);
        if (left <= 0.0f && element) element->SetVisible(false);
    };
    countDown(editArrowTimeLeft, editArrowIcon);
    countDown(deckNameTimeLeft, deckPosNameText);
}

void GIMovieCamera::ShowEditArrow(int32_t quarterTurns) {
    constexpr float kQuarterTurn = 1.5707964f;
    editArrowQuarterTurns = quarterTurns;
    editArrowTimeLeft = kEditArrowSeconds;
    if (!editArrowIcon) return;
    editArrowIcon->SetRotate(static_cast<float>(quarterTurns) * kQuarterTurn);
    editArrowIcon->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    editArrowIcon->SetVisible(true);
}

void GIMovieCamera::ShowDeckPositionName(const std::string& name) {
    deckNameTimeLeft = kDisplaySeconds;
    if (!deckPosNameText) return;
    if (auto* text = dynamic_cast<cGuiText*>(deckPosNameText)) text->SetText(cString(name.c_str()), true);
    deckPosNameText->SetColor(1.0f, 0.75f, 1.0f, 1.0f);
    deckPosNameText->SetVisible(true);
}

void GIMovieCamera::Tick(float dt) {
    if (MovieCamera* live = ExistingCamera()) live->Step(dt);
}

cMatrix4 GIMovieCamera::GameCameraMatrix() {
    // The game camera is the scene's render camera, wherever the view put it last: the unit
    // cameras and the movie cameras move it. The free camera's own frame stays where it was last
    // placed (the scene's start frame, else the origin: the demo island's middle), so a shot taken
    // from it would start there, held on the ground, and not where the player was looking.
    if (g_World && g_World->camera) return g_World->camera->GetWorldMatrix();
    if (g_InGameView && g_InGameView->freeCameraController) return g_InGameView->freeCameraController->Frame();
    return cMatrix4::Identity();
}

namespace {

// A position record's wire form fits a packet: 8,992 bits.
constexpr int32_t kPositionBytes = 1124;
constexpr int32_t kTypeShip = 6;

MVehicleClass* ClassOf(SEntity* entity) {
    const auto* vehicle = dynamic_cast<MVehicle*>(entity);
    return vehicle ? vehicle->VehicleClass() : nullptr;
}

} // namespace

float GIMovieCamera::ClassLength(SEntity* entity) {
    const MVehicleClass* vehicleClass = ClassOf(entity);
    return vehicleClass ? vehicleClass->length : 0.0f;
}

float GIMovieCamera::ClassWidth(SEntity* entity) {
    const MVehicleClass* vehicleClass = ClassOf(entity);
    return vehicleClass ? vehicleClass->width : 0.0f;
}

bool GIMovieCamera::WandererOffset(SEntity* parent, cVector3& out) {
    // A record that wanders with a ship does not ride the hull up and down: the ship's height
    // above half its class height is taken off the record's place again. Planes keep no such
    // offset here.
    if (!parent || !parent->IsType(kTypeShip)) return false;
    const MVehicleClass* vehicleClass = ClassOf(parent);
    const float half = vehicleClass ? vehicleClass->height * 0.5f : 0.0f;
    out = cVector3{0.0f, parent->GetWorldPosition().y - half, 0.0f};
    return true;
}

bool GIMovieCamera::MountedNodeMatrix(SEntity* parent, cMatrix4& out) {
    const auto* gun = dynamic_cast<const MGun*>(parent);
    if (!gun) return false;
    c3dNode* node = gun->modelNode ? gun->modelNode : gun->baseNode;
    if (!node) return false;
    out = node->GetWorldMatrix();
    return true;
}

std::string GIMovieCamera::ClassName(SEntity* entity) {
    const MVehicleClass* vehicleClass = ClassOf(entity);
    return vehicleClass ? std::string(vehicleClass->Name().CStr()) : std::string();
}

void GIMovieCamera::DeckPositions(SEntity* entity, std::vector<sMovieCameraDeck>& out) {
    out.clear();
    const MVehicleClass* vehicleClass = ClassOf(entity);
    if (!vehicleClass || !vehicleClass->movieCameraPositions) return;
    for (const MMovieCameraPosition& position : vehicleClass->movieCameraPositions->positions) {
        sMovieCameraDeck& deck = out.emplace_back();
        deck.name = position.name.CStr();
        deck.frame = position.frame;
        deck.limits = {position.minHorzAngle, position.maxHorzAngle, position.minVertAngle, position.maxVertAngle};
        deck.cutOnly = position.pureSnitt;
    }
}

void GIMovieCamera::DeckGroup(SEntity* entity, const std::string& group, std::vector<int32_t>& out) {
    out.clear();
    const MVehicleClass* vehicleClass = ClassOf(entity);
    if (!vehicleClass || !vehicleClass->movieCameraPositions) return;
    const auto& groups = vehicleClass->movieCameraPositions->snittPositions;
    if (const auto found = groups.find(group); found != groups.end()) out = found->second;
}

namespace {

const PlayerRecord* LocalRecord() {
    return g_World && g_World->HasLocalPlayerSlot() ? g_World->LocalPlayerRecord() : nullptr;
}

} // namespace

void GIMovieCamera::LocalUnitLists(std::array<std::vector<SEntity*>, 3>& out) {
    for (auto& list : out)
        list.clear();
    const PlayerRecord* local = LocalRecord();
    const PartyRecon* recon = local ? GetPartyRecon(local->party) : nullptr;
    if (!recon) return;
    const std::vector<int32_t>* ids[] = {&recon->ownList, &recon->enemyList, &recon->neutralList};
    for (size_t i = 0; i < out.size(); ++i)
        for (const int32_t id : *ids[i])
            if (SEntity* unit = EntityFromGameId(id)) out[i].push_back(unit);
}

int32_t GIMovieCamera::LocalParty() {
    const PlayerRecord* local = LocalRecord();
    return local ? local->party : -1;
}

void GIMovieCamera::StoreDeckLimit(SEntity* entity, int32_t index, int32_t limit, float value) {
    MVehicleClass* vehicleClass = ClassOf(entity);
    if (!vehicleClass || !vehicleClass->movieCameraPositions) return;
    CameraPositionList& positions = vehicleClass->movieCameraPositions->positions;
    if (index < 0 || index >= static_cast<int32_t>(positions.size())) return;
    MMovieCameraPosition& position = positions[static_cast<size_t>(index)];
    float* limits[] = {&position.minHorzAngle, &position.maxHorzAngle, &position.minVertAngle, &position.maxVertAngle};
    if (limit >= 0 && limit < 4) *limits[limit] = value;
}

bool GIMovieCamera::GroundHeight(const float point[3], float& height) {
    const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    return world && world->GetHeightAt(point, height);
}

bool GIMovieCamera::IsPaused() {
    const cGameFlow* flow = GetGameFlow();
    return flow && flow->IsPaused();
}

bool GIMovieCamera::DebugDisplay() {
    const cGameFlow* flow = GetGameFlow();
    return flow && flow->DebugDisplay() != 0;
}

bool GIMovieCamera::ActionDown(int32_t action) {
    return InputIsActionDown(action);
}

float GIMovieCamera::ActionValue(int32_t action) {
    return InputGetActionValue(action);
}

float GIMovieCamera::BaseFov() {
    return MGlobals::kBaseFieldOfView;
}

void GIMovieCamera::PositionInserted(MovieCameraPosition& record) {
    if (!g_World || g_World->session.Mode() != MMultiPlayer::kModeHost) return;
    // The copy is the record's wire form read back: what a player receives, nothing of this
    // machine's own (links, events, callbacks).
    std::vector<uint8_t> bits(kPositionBytes, 0);
    cBitWriter writer(bits.data(), kPositionBytes);
    record.WriteBits(writer);
    if (writer.HasOverflowed()) return;
    auto copy = std::make_unique<MovieCameraPosition>();
    cBitReader reader(bits.data(), writer.GetBytesUsed());
    if (!copy->ReadBits(reader)) return;
    MMovCamNewAddPositionMsg message(std::move(copy));
    g_World->session.SendMovieCamera(message);
}

void GIMovieCamera::CallScript(const std::string& name, const cScriptValueArray* arguments) {
    cGameFlow* flow = GetGameFlow();
    if (MScriptHost* host = flow ? flow->ScriptHost() : nullptr) host->Call(nullptr, cString(name.c_str()), arguments);
}
