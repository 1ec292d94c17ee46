#include "screens/views/InGameView.h"

#include "camera/CameraEntity.h"
#include "core/Automation.h"
#include "core/DebugLog.h"
#include "units/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <cmath>

std::unique_ptr<GVInGame> g_InGameView;

void GVInGame::Init() {
    freeCameraController = std::make_unique<FreeCamera>();
    freeCameraController->Place(FreeCamera::StartFrame());
}

void GVInGame::GetCamera(cMatrix4& matrix, cVector3& position) const {
    if (const MovieCamera* camera = movieCamera && movieCameraScreen ? movieCameraScreen->ExistingCamera() : nullptr) {
        matrix = camera->Matrix();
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

void GVInGame::ToggleSupportManager(SEntity*) {
    if (!supportManager) return;
    supportManager->shouldBeVisible = !supportManager->shouldBeVisible;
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
    return kindInterface >= 0 ? kindInterface : INTF_SCENE3D;
}

bool GVInGame::IsCameraInterface() const {
    return shownInterface == INTF_FREECAMERA || shownInterface == INTF_MOVIECAMERA ||
           shownInterface == INTF_MOVIECAMERANEW || shownInterface == INTF_ENGINEMOVIECAMERA;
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
    DebugPrintf("GVInGame::interface %d %s", shownInterface, entity ? entity->GetName() : "none");
}

void GVInGame::Update(float time) {
    if (!IsSettled()) SwitchInterface();
    messages->Update(time);
    if (movieCameraScreen) movieCameraScreen->Update(time);
    if (sceneStartScreen) {
        sceneStartScreen->Update(time);
        return;
    }
    // The panel stands with every unit interface; until the layers show screens it runs here.
    warnings->Update(time);
    if (cAutomation* automation = cAutomation::Instance(); automation && active)
        automation->OnScreenEvent(cAutomation::kEventInGame);
}
