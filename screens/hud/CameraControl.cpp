#include "screens/hud/CameraControl.h"

#include "core/view/FocusControl.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "media/ControlSetup.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "media/InputMouse.h"
#include "render/PostProcessPipeline.h"
#include "scene/Camera.h"
#include "screens/hud/Selector.h"
#include "screens/views/InGameView.h"
#include "units/naval/Ship.h"
#include "units/UnitTypeId.h"
#include "units/cameras/ObjectCamera.h"
#include "world/CameraFov.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

// The scene camera the view draws through: the held camera's own, else the game's.
cCamera* ViewCamera(const MObjectCamera* held) {
    if (held && held->Node()) return held->Node();
    return g_World ? g_World->camera.Get() : nullptr;
}

SEntity* ControlledUnit() {
    return g_InGameView && g_InGameView->selector ? g_InGameView->selector->GetControlledUnit() : nullptr;
}

constexpr int32_t kSquadronType = EntityType::kPlaneSquadron;

// The depth of field of the post-processing pipeline; while none runs the focus still follows
// the view, and nothing draws the blur.
cDepthOfFieldSink& FocusSink() {
    class cNoDepthOfField : public cDepthOfFieldSink {
    public:
        void SetDepthOfField(bool, float, float, float, float, bool) override {}
    };
    static cNoDepthOfField none;
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) return *pipeline;
    return none;
}

// The mouse's motion keys and the counts one unit of their value stands for.
constexpr int32_t kPointerKeyX = 8;
constexpr int32_t kPointerKeyY = 9;
constexpr float kCountsPerMotionValue = 100.0f;

// The "FOVs" entry of the ships' views, which the binoculars narrow.
constexpr int32_t kShipFovIndex = 1;

// What the view looks at along its axis this frame: the grid's first hit within the probe's
// length, else whether a unit lies near the centre of the view.
SFocusSight MeasureSight(cCamera& view, const SEntity* viewer) {
    SFocusSight sight;
    const cMatrix4& matrix = view.WorldMatrix();
    sight.position = matrix.Translation();
    Vec3NormalizeTo(sight.forward, matrix.Axis(2));
    HitRecord hit;
    if (WorldOperator::QuerySegment(sight.position, sight.position + sight.forward * cFocusControl::kProbeLength, hit,
                                    const_cast<SEntity*>(viewer), 0)) {
        sight.hit = true;
        sight.hitPoint = hit.hitPoint;
        return sight;
    }
    const WorldOperator* objects = g_World ? g_World->worldObjects.get() : nullptr;
    std::vector<cVector3> positions;
    for (SEntity* e = objects ? objects->FirstEntity() : nullptr; e; e = e->nextInWorld)
        if (e != viewer && e->IsType(EntityType::kGameEntity)) positions.push_back(e->GetWorldPosition());
    sight.entityInCone = cFocusControl::FindEntityInCone(sight.position, sight.forward, view.GetFov(), positions.data(),
                                                         static_cast<int32_t>(positions.size())) >= 0;
    return sight;
}

} // namespace

GICameraControl::~GICameraControl() {
    cGuiManager* gui = cGuiManager::Instance();
    if (overlay && gui && gui->FindLayer(overlay->GetLayerName()) == overlay) gui->DeleteElement(overlay);
}

void GICameraControl::Create() {
    GInterface::Create();
    BuildGui();
}

void GICameraControl::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (overlay || !gui) return;
    overlay = gui->GetScreen("GUI_binoculars", true, false);
    // Only the binoculars show it; the screen's own visibility leaves it alone.
    if (overlay) overlay->SetVisible(false);
}

void GICameraControl::ShowOverlay(bool on) {
    if (overlay) overlay->SetVisible(on && IsShown());
}

void GICameraControl::SetViewMode(int32_t mode) {
    if (mode == kBinocularView) {
        if (zoomMode == kNormalView) ToggleZoom();
    } else {
        ResetZoom();
    }
}

void GICameraControl::Update(float dt) {
    // The unit screens run the zoom input in their camera step; without one the screen pass does.
    if (!stepped && TakeInputFrame()) HandleZoomInput(dt);
    stepped = false;
}

bool GICameraControl::TakeInputFrame() {
    const cInputActionMap* map = cInputActionMap::Instance();
    if (!map) return true;
    if (inputFrameTaken && inputFrameRead == map->UpdateCount()) return false;
    inputFrameTaken = true;
    inputFrameRead = map->UpdateCount();
    return true;
}

void GICameraControl::HandleZoomInput(float dt) {
    if (!IsShown()) {
        zoomJustOn = zoomJustOff = false;
        return;
    }
    StepZoomInput(InputIsActionDown(kViewAction), InputGetActionValue(kZoomAxis), dt);
}

void GICameraControl::StepZoomInput(bool viewPressed, float zoomAxis, float dt) {
    StepZoomState(viewPressed, zoomAxis, dt);
    StepFocus(dt);
}

void GICameraControl::StepZoomState(bool viewPressed, float zoomAxis, float dt) {
    zoomJustOn = zoomJustOff = false;
    if (zoomMode == kNormalView) {
        if (!viewPressed && !(zoomAxis < -0.5f)) return;
        ToggleZoom();
        // The key's press also zooms in; the axis that put the binoculars up moves the zoom from
        // the next frame.
        StepZoom(zoom, zoomTarget, kMaxMagnification, dt, viewPressed, 0.0f, zoomFlags);
        ApplyZoom();
        return;
    }
    // At a resting zoom the key puts the binoculars down; on the way the zoom turns back.
    if ((viewPressed && (zoom == 1.0f || zoom == kFullZoom)) || (zoomAxis > 0.5f && zoom == 1.0f)) {
        ToggleZoom();
        return;
    }
    StepZoom(zoom, zoomTarget, kMaxMagnification, dt, viewPressed, zoomAxis, zoomFlags);
    ApplyZoom();
}

void GICameraControl::StepFocus(float dt) {
    if (zoomMode != kBinocularView) return;
    // Through the binoculars what is not in focus blurs, less the more they magnify.
    cCamera* view = ViewCamera(Camera());
    if (!view) return;
    cFocusControl& focus = GetFocusState();
    if (!focus.IsEnabled()) focus.SetEnabled(true, FocusSink());
    focus.Update(dt, zoom, MeasureSight(*view, GetLinkedUnit()), FocusSink());
}

void GICameraControl::SwitchFocusOff() {
    cFocusControl& focus = GetFocusState();
    if (focus.IsEnabled()) focus.SetEnabled(false, FocusSink());
}

void GICameraControl::ToggleZoom() {
    MObjectCamera* camera = Camera();
    cCamera* view = ViewCamera(camera);
    if (zoomMode == kBinocularView && (zoom == kFullZoom || zoom == 1.0f)) {
        zoom = zoomTarget = 1.0f;
        zoomMode = kNormalView;
        zoomJustOff = true;
        zoomFlags = {};
        if (storedNearDistance != 0.0f && view) view->SetNearPlane(storedNearDistance);
        storedNearDistance = 0.0f;
        ShowOverlay(false);
        SwitchFocusOff();
    } else if (zoomMode == kNormalView && zoom == 1.0f) {
        zoomMode = kBinocularView;
        zoomJustOn = true;
        zoom = zoomTarget = 1.0f;
        zoomFlags = {};
        if (view) {
            storedNearDistance = view->GetNearPlane();
            view->SetNearPlane(kZoomNearDistance);
        }
        ShowOverlay(true);
    }
    TellControlledShip();
    ApplyZoom();
}

void GICameraControl::TellControlledShip() const {
    if (MShip* ship = MShip::FromEntity(ControlledUnit())) ship->SetFireEffectsHidden(zoomMode == kBinocularView);
}

void GICameraControl::ApplyZoom() {
    // At an unchanged zoom the field of view already is the zoom's; leaving it alone keeps what a
    // movie camera set meanwhile.
    if (zoom != appliedZoom) {
        appliedZoom = zoom;
        SetCameraZoom(zoom, kShipFovIndex);
    }
    if (MObjectCamera* camera = Camera()) {
        camera->SetZoomOn(zoomMode == kBinocularView);
        camera->AddViewPitch(0.0f);
    }
}

void GICameraControl::ResetZoom() {
    if (zoomMode == kBinocularView) {
        // Down from wherever the zoom stood.
        zoom = 1.0f;
        ToggleZoom();
    }
    zoomMode = kNormalView;
    zoom = zoomTarget = 1.0f;
    zoomFlags = {};
    ApplyZoom();
    ShowOverlay(false);
    SwitchFocusOff();
}

void GICameraControl::SetLinkedUnit(SEntity* unit) {
    links.SetSubject(unit);
    if (!restoreAngles || !unit) return;
    if (MObjectCamera* camera = Camera()) {
        camera->yaw = savedYaw;
        camera->pitch = savedPitch;
    }
    restoreAngles = false;
}

void GICameraControl::RestoreAnglesOnNextUnit(float yaw, float pitch) {
    savedYaw = yaw;
    savedPitch = pitch;
    restoreAngles = true;
}

MObjectCamera* GICameraControl::Camera() const {
    SEntity* camera = links.GetSubject();
    return camera && camera->IsType(MObjectCamera::kObjectCameraCode) ? static_cast<MObjectCamera*>(camera) : nullptr;
}

void GICameraControl::Step(float dt) {
    if (TakeInputFrame()) {
        HandleZoomInput(dt);
        TurnView(dt);
    }
    stepped = true;
    MObjectCamera* camera = Camera();
    if (!camera) return;
    camera->pitch = std::clamp(camera->pitch, camera->minPitch, std::max(camera->minPitch, camera->maxPitch));
    if (camera->maxDistance > 0.0f)
        camera->distance =
            std::clamp(camera->distance, camera->minDistance, std::max(camera->minDistance, camera->maxDistance));
}

void GICameraControl::StepZoom(float& zoom, float& target, float maxMagnification, float dt, bool togglePressed,
                               float zoomAxis, sZoomFlags& flags) {
    const float nearest = maxMagnification > 1.0f ? 1.0f / maxMagnification : 1.0f;
    const float travel = 1.0f - nearest;
    flags.active = true;
    if (togglePressed) target = target < 1.0f ? 1.0f : nearest;
    if (std::fabs(zoomAxis) > 0.1f) target += zoomAxis * travel * dt / kZoomTravelTime;
    target = std::clamp(target, nearest, 1.0f);
    const float most = travel * std::max(dt, 0.0f) / kZoomTravelTime;
    zoom = std::clamp(zoom + std::clamp(target - zoom, -most, most), nearest, 1.0f);
    if (std::fabs(zoom - target) < 1e-4f) zoom = target;
    if (zoom < 1.0f) {
        flags.zoomedIn = true;
    } else if (flags.zoomedIn) {
        flags.zoomedIn = false;
        flags.zoomedOut = true;
    }
}

void GICameraControl::TurnView(float dt) {
    if (!Camera()) return;
    const cInputDeviceManager* devices = cInputDeviceManager::Instance();
    const auto* mouse =
        devices ? dynamic_cast<const cInputMouse*>(devices->GetDevice(cInputDevice::kMouse, 0)) : nullptr;
    // The frame's movement, in counts: the motion keys read a frame's counts / 100. The motion
    // sums only grow (they are the pointer's position, which the GUI follows): read as a frame's
    // movement, a pointer moved once would turn the view on for good.
    float h = mouse ? mouse->GetValue(kPointerKeyX) * kCountsPerMotionValue : 0.0f;
    float v = mouse ? mouse->GetValue(kPointerKeyY) * kCountsPerMotionValue : 0.0f;
    // The motion is read here, past the look actions' bindings: the key setup's "Invert mouse"
    // turns the vertical look round and its mouse sensitivity scales both axes, as they would
    // scale the bindings.
    if (const cControlSetup* controls = cControlSetup::Instance()) {
        h *= controls->MouseScale(kCameraYawAction);
        v *= controls->MouseScale(kCameraPitchAction);
        if (controls->IsMouseInverted(kCameraPitchAction)) v = -v;
    }
    const MGlobals* globals = MGlobals::Instance();
    StepTurnView(h, v, InputIsActionDown(kRecentreAction), dt, globals ? globals->unitCameraSpeedMul : 1.0f,
                 ControlledUnit());
}

void GICameraControl::StepTurnView(float h, float v, bool recentrePressed, float dt, float speedMul,
                                   const SEntity* controlled) {
    MObjectCamera* camera = Camera();
    if (!camera) return;
    h = std::clamp(h, -kMaxPointerMove, kMaxPointerMove);
    v = std::clamp(v, -kMaxPointerMove, kMaxPointerMove);
    const float t = std::min(dt, kMaxTurnTime);
    camera->AddViewYaw(-t * zoom * h * speedMul);
    camera->AddViewPitch(0.5f * t * zoom * v * speedMul);
    if (!recentring) {
        if (recentrePressed) recentring = true;
        if (!recentring) return;
    }
    if (std::fabs(h) > kRecentreBreak || std::fabs(v) > kRecentreBreak) {
        recentring = false;
        return;
    }
    // Submarines, squadrons, level bombers and torpedo boats rest looking level; submarines and
    // squadrons also straight ahead.
    const auto is = [controlled](int32_t code) { return controlled && controlled->IsType(code); };
    float yaw = 0.0f;
    float restingYaw = 0.0f;
    if (!is(UnitType::kSubmarine) && !is(kSquadronType) && camera->GetRestingYaw(restingYaw)) yaw = restingYaw;
    const bool level =
        is(UnitType::kTorpedoBoat) || is(kSquadronType) || is(UnitType::kLevelBomber) || is(UnitType::kSubmarine);
    const float pitch = level ? 0.0f : kRestingPitch;
    if (camera->TurnTowards(yaw, dt * kPi, pitch, dt * kPi)) recentring = false;
}

float RemapLinear(float a, float b, float c, float d, float e) {
    return b + (e - a) * (d - b) / (c - a);
}

bool IsInputActionActive(const cInputActionMap* table, int32_t action) {
    const cInputAction* entry = table ? table->GetAction(action) : nullptr;
    return entry && entry->IsActive();
}
