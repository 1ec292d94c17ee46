#include "screens/hud/Bomb.h"

#include "core/math/Matrix4.h"
#include "media/InputActionMap.h"
#include "screens/views/InGameView.h"
#include "units/air/PlaneGlobals.h"
#include "units/PlayerUnit.h"
#include "units/cameras/BombCamera.h"
#include "units/cameras/TorpedoCamera.h"
#include "world/GameWorld.h"

namespace {

std::unique_ptr<cClearingEntityLink> LinkTo(SEntity* entity) {
    return entity ? std::make_unique<cClearingEntityLink>(entity) : nullptr;
}

// The fast plane's blur with the given camera velocity.
void SetPlaneBlur(const cVector3& velocity) {
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    if (!pipeline) return;
    const MPlaneGlobals* globals = GetPlaneGlobals();
    pipeline->SetFakeMotionBlur(globals->planeCamera.turboMotionBlurMinSpeed,
                                globals->planeCamera.turboMotionBlurMaxSpeed,
                                globals->planeCamera.turboMotionBlurMaxBlur, velocity.x, velocity.y, velocity.z);
}

float GameTime() {
    return g_World ? g_World->gameTime : 0.0f;
}

} // namespace

GIBomb::~GIBomb() = default;

MBombCamera* GIBomb::BombCamera() const {
    return bombCamera ? static_cast<MBombCamera*>(bombCamera->Target()) : nullptr;
}

MTorpedoCamera* GIBomb::TorpedoCamera() const {
    return torpedoCamera ? static_cast<MTorpedoCamera*>(torpedoCamera->Target()) : nullptr;
}

MCameraEntity* GIBomb::ChaseCamera() const {
    if (MBombCamera* bomb = BombCamera()) return bomb;
    return TorpedoCamera();
}

void GIBomb::Start(SEntity* followed, SEntity* dropper) {
    if (!g_World) return;
    if (!ChaseCamera()) {
        WorldOperator* world = g_World->worldObjects.get();
        if (!followed || followed->IsType(kTorpedoType)) {
            auto* camera = new MTorpedoCamera();
            camera->Insert(nullptr, world, cMatrix4::Identity());
            torpedoCamera = LinkTo(camera);
        } else {
            auto* camera = new MBombCamera();
            camera->Insert(nullptr, world, cMatrix4::Identity());
            bombCamera = LinkTo(camera);
        }
    }
    if (MBombCamera* bomb = BombCamera()) bomb->Setup(followed, dropper);
    if (MTorpedoCamera* torpedo = TorpedoCamera()) torpedo->Setup(followed);
    MCameraEntity* camera = ChaseCamera();
    g_World->SetCameraMover(camera);
    camera->UpdateWorldMatrix();
    lastCameraPosition = camera->GetWorldMatrix().Translation();
    followedLink = LinkTo(followed);
}

void GIBomb::SetRestoreState(float value, int32_t mode) {
    savedControlValue = value;
    savedControlMode = mode;
    restore = true;
}

void GIBomb::OnShow() {
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) {
        savedBlur = pipeline->GetFakeMotionBlurRange();
        SetPlaneBlur({});
    }
    startTime = GameTime();
}

void GIBomb::Update(float time) {
    if (!IsShown()) return;
    const cInputActionMap* input = cInputActionMap::Instance();
    const bool held = input && input->IsActionActive(kHoldAction) && input->GetActionValue(kHoldAction) > 0.0f;
    if (GameTime() > startTime + kLeastSeconds && !held && g_InGameView && !g_InGameView->CarryOutPendingSwitch()) {
        // Back to the controlled unit, unless a movie camera holds the view.
        if (!g_InGameView->movieCamera && g_InGameView->selector) g_InGameView->selector->ApplySelection();
        // The camera-control screen that would take its state back has no place here yet.
        restore = false;
    }
    if (time <= 0.0f) return;
    for (MCameraEntity* camera :
         {static_cast<MCameraEntity*>(BombCamera()), static_cast<MCameraEntity*>(TorpedoCamera())}) {
        if (!camera) continue;
        camera->UpdateWorldMatrix();
        const cVector3 position = camera->GetWorldMatrix().Translation();
        const cVector3 velocity = (position - lastCameraPosition) * (1.0f / time);
        lastCameraPosition = position;
        SetPlaneBlur(velocity);
    }
}

void GIBomb::OnHide() {
    for (auto* link : {&bombCamera, &torpedoCamera}) {
        if (*link && (*link)->Target()) (*link)->Target()->Remove(2);
        link->reset();
    }
    if (g_InGameView) g_InGameView->CarryOutPendingSwitch();
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance())
        pipeline->SetFakeMotionBlur(savedBlur.minSpeed, savedBlur.topSpeed, savedBlur.maxBlur, 0.0f, 0.0f, 0.0f);
}
