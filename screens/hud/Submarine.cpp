#include "screens/hud/Submarine.h"

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "media/InputActionMap.h"
#include "net/MultiPlayer.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "render/PostProcessPipeline.h"
#include "screens/ScreenHelpers.h"
#include "screens/SessionChecks.h"
#include "screens/hud/AngleUnits.h"
#include "screens/hud/ShipGauges.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"
#include "units/naval/ShipGlobals.h"
#include "units/cameras/SubmarineCamera.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/Submarine.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

void SubmarineSendRoles(SEntity* unit, int32_t mask, int32_t value) {
    if (unit && session_checks::InSession()) MNetEntity::SendRoleOwner(unit, mask, value);
}

// The lens water and the hit shock draw through the chain's sight pass: the strength sets how far
// from the centre the picture blurs, the scale how dark its rim grows (off below 0.0001).
void SetHitBlur(float strength, float scale) {
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->SetPipeSight(strength, scale);
}

cRefPtr<cEffectDef> EffectNamed(const char* name) {
    cRefPtr<cEffectDef> def;
    def.Attach(GetEffectByName(cString(name), false));
    return def;
}

bool ActionPressed(int32_t action) {
    return InputIsActionDown(action);
}

GICameraControl* SubmarineCameraControl() {
    return g_InGameView ? g_InGameView->cameraControl.get() : nullptr;
}

GIGunControl* SubmarineGunControl() {
    return g_InGameView ? g_InGameView->gunControl.get() : nullptr;
}

} // namespace

GISubmarine::~GISubmarine() {
    StopEffect(emergeRunning);
    StopEffect(dropsRunning);
    cGuiManager* gui = cGuiManager::Instance();
    if (root && gui && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

MSubmarine* GISubmarine::Sub() const {
    return dynamic_cast<MSubmarine*>(links.GetSubject());
}

MSubmarineCamera* GISubmarine::Camera() const {
    return dynamic_cast<MSubmarineCamera*>(links.GetSecond());
}

void GISubmarine::Create() {
    GInterface::Create();
    launch.Reset();
    suppressBinoculars = false;
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !root) root = gui->GetScreen("GUI_periscope", true, false);
    BuildGui();
    klaxonEffect = EffectNamed("Warning Dive DIVE Dive");
    deepWaterEffect = EffectNamed("Lvl3Water");
    emergeEffect = EffectNamed("PeriscopeEmerge");
    dropsEffect = EffectNamed("PeriscopeDrops");
    zoomTarget = 1.0f;
    ApplyShownState();
}

void GISubmarine::BuildGui() {
    if (!root) return;
    periscopeModel = root->FindChild("Periscope_Model");
    binocularModel = root->FindChild("Tavcso_Model");
}

void GISubmarine::ShowCutSceneSight(int32_t choice) {
    if (!periscopeModel || !binocularModel) return;
    enum : int32_t { kBinocular = 0, kPeriscope = 1, kOff = 2 };
    if (choice == kBinocular || choice == kPeriscope) SetShown(root, true);
    SetShown(binocularModel, choice == kBinocular);
    SetShown(periscopeModel, choice == kPeriscope);
}

void GISubmarine::CollectElements(std::vector<cGuiElement*>& out) {
    if (root) out.push_back(root);
}

void GISubmarine::TakeSub() {
    MSubmarine* sub = Sub();
    if (!sub) return;
    engineOrder = sub->helm.thrust;
    rudderOrder = sub->helm.toTurn;
    if (GIGunControl* guns = SubmarineGunControl()) guns->SetShipAndCamera(sub, Camera());
}

void GISubmarine::LeaveView() {
    if (GIGunControl* guns = SubmarineGunControl()) guns->GiveUpWeaponRoles();
    if (MSubmarine* sub = Sub(); sub && helmHeld) SubmarineSendRoles(sub, kCrewRolesMask, 0);
    helmHeld = false;
    view = kViewNormal;
    zoom = 1.0f;
    fovScale.Apply(1.0f);
    if (IsShown()) {
        SetShown(periscopeModel, false);
        SetShown(binocularModel, false);
    }
}

void GISubmarine::OnShow() {
    TakeSub();
    klaxonCooldown = -1.0f;
    SetShown(periscopeModel, false);
    SetShown(binocularModel, false);
    MSubmarine* sub = Sub();
    MSubmarineCamera* camera = Camera();
    if (sub && sub->periscopeState != MSubmarine::kPeriscopeBroken && sub->periscopeOut) {
        view = kViewPeriscope;
        if (camera) {
            camera->SetPeriscope(true);
            camera->pitch = 0.0f;
        }
        SetShown(periscopeModel, true);
        zoom = 1.0f;
    } else {
        view = kViewNormal;
        if (camera) camera->SetPeriscope(false);
    }
    if (sub) AttachCamera();
    Update(0.0f);
}

void GISubmarine::OnHide() {
    LeaveView();
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) {
        pipeline->SetDepthOfField(false, 0.0f, 0.0f, 0.0f, 0.0f, false);
        pipeline->SetPipeSight(0.0f, 0.0f);
    }
    // Another view takes over: the submarine's camera gives the view back.
    if (MSubmarineCamera* camera = Camera(); camera && g_World && g_World->CameraMover() == camera)
        g_World->SetCameraMover(nullptr);
}

void GISubmarine::SetSub(MSubmarine* submarine) {
    if (submarine == Sub()) return;
    LeaveView();
    links.SetSubject(submarine);
    if (!submarine) return;
    if (submarine->periscopeState != MSubmarine::kPeriscopeBroken)
        submarine->periscopeState = MSubmarine::kPeriscopeDown;
    TakeSub();
    if (IsShown()) AttachCamera();
    if (GIGunControl* guns = SubmarineGunControl()) guns->SetAimPoint(0.5f, 0.5f, zoom);
    view = kViewNormal;
    zoom = 1.0f;
    fovScale.Apply(1.0f);
}

void GISubmarine::AttachCamera() {
    MSubmarine* sub = Sub();
    if (!sub || !g_World) return;
    MSubmarineCamera* camera = Camera();
    if (camera && camera->removalPending) {
        links.SetSecond(nullptr);
        camera = nullptr;
    }
    if (!camera) {
        camera = new MSubmarineCamera();
        camera->Insert(nullptr, g_World->worldObjects.get(), cMatrix4::Identity());
        if (const MShipGlobals* globals = GetShipGlobals()) {
            camera->minPitch = globals->shipCamera.minCameraAngle * angle_units::kDegrees;
            camera->maxPitch = globals->shipCamera.maxCameraAngle * angle_units::kDegrees;
        }
        links.SetSecond(camera);
    }
    const bool attached = g_World->CameraMover() == camera && camera->GetFollowedEntity() == sub;
    if (!attached) {
        camera->SetFollowedUnit(sub, nullptr, sub->periscopeSight);
        if (!camera->userPosition) {
            camera->yaw = 0.0f;
            camera->pitch = 0.0f;
            if (const MVehicleClass* cls = sub->VehicleClass(); cls && cls->length > 0.0f)
                camera->distance = camera->minDistance = camera->maxDistance = cls->length;
        }
    }
    if (GICameraControl* control = SubmarineCameraControl()) control->SetLinkedUnit(camera);
    if (GIGunControl* guns = SubmarineGunControl()) guns->SetShipAndCamera(sub, camera);
    // The "freecam" switch keeps the view on the free camera, and a camera a script or another view
    // placed keeps it until it goes.
    if (g_InGameView && g_InGameView->freeCamera) return;
    if (MCameraEntity* mover = g_World->CameraMover(); mover && mover != camera && !mover->removalPending) return;
    g_World->SetCameraMover(camera);
}

GISubmarine::sControlOutput GISubmarine::StepControls(const sControlInput& in) {
    sControlOutput out;
    klaxonCooldown -= in.dt;
    if (in.controllable) {
        // The larger of the two helm axes steers; the other counts as still.
        float throttle = in.throttle;
        float rudder = in.rudder;
        if (std::fabs(throttle) < std::fabs(rudder))
            throttle = 0.0f;
        else
            rudder = 0.0f;
        engineOrder = std::clamp(engineOrder - throttle * in.dt, -0.5f, 1.0f);
        rudderOrder = std::clamp(rudderOrder - rudder * in.dt, -1.0f, 1.0f);
        if ((std::fabs(rudder) > 0.1f || std::fabs(throttle) > 0.1f || in.risePressed || in.divePressed) && !helmHeld) {
            helmHeld = true;
            out.claim = true;
        }
        if (helmHeld) {
            out.sendHelm = true;
            out.engine = ship_gauges::QuantiseEngine(engineOrder);
            out.rudder = ship_gauges::QuantiseRudder(rudderOrder);
        }
        if (in.risePressed) {
            out.rise = true;
        } else if (in.divePressed) {
            if (in.orderedLevel == 0 && klaxonCooldown < 0.0f && in.hullAboveWater) {
                klaxonCooldown = kKlaxonCooldown;
                out.klaxon = true;
            }
            out.dive = true;
        }
        if (in.launchPressed) ++out.launches;
        const cLaunchFollow::sActions follow = launch.Step(in.launchPressed, in.launchHeld, in.dt, in.launchedReady);
        if (follow.launch) ++out.launches;
        out.follow = follow.follow;
        out.clearLaunched = follow.letGo;
    }
    if (helmHeld && in.mapOpen) {
        helmHeld = false;
        out.release = true;
    }
    return out;
}

GISubmarine::sViewOutput GISubmarine::StepView(const sViewInput& in) {
    sViewOutput out;
    bool released = in.viewReleased;
    const auto periscopeHolds = [&in] {
        return !in.periscopeBroken && in.hasSight && in.orderedLevel == 1 && !in.onSurface &&
               std::fabs(in.height - in.periscopeHeight) <= 2.0f;
    };
    const auto leavePeriscope = [&] {
        out.lowerPeriscope = !in.periscopeBroken;
        out.cameraPeriscope = false;
        out.stopEffects = true;
        out.blurStrength = 0.0f;
        out.blurScale = 0.0f;
        lensWater = 0.0f;
        zoom = zoomTarget = 1.0f;
        zoomFlags = {};
        view = kViewNormal;
    };
    const auto runZoom = [&](bool toggle) {
        GICameraControl::StepZoom(zoom, zoomTarget, kMaxMagnification, in.dt, toggle, in.zoomAxis, zoomFlags);
    };
    // The view key's release leaves the periscope and is used up, so the normal view does not take
    // it as a new request.
    if (view == kViewPeriscope && (released || in.orderedLevel != 1)) {
        leavePeriscope();
        released = false;
    }
    // The binoculars zoomed back out to 1 at the surface end; while the view key that did it is
    // still down, its release is not taken as a new request.
    if (view != kViewNormal && zoom == 1.0f && zoomFlags.zoomedOut && in.orderedLevel == 0) {
        view = kViewNormal;
        zoomFlags.zoomedOut = false;
        if (in.viewHeld) suppressBinoculars = true;
    }
    switch (view) {
    case kViewNormal:
        if (released || in.zoomAxis < -0.5f) {
            if (periscopeHolds()) {
                out.raisePeriscope = !in.periscopeBroken;
                view = kViewPeriscope;
                zoom = zoomTarget = 1.0f;
                zoomFlags = {};
                runZoom(false);
            } else if (in.onSurface && std::fabs(in.height - in.surfaceHeight) <= 4.0f) {
                if (suppressBinoculars) {
                    suppressBinoculars = false;
                } else {
                    view = kViewBinoculars;
                    zoom = zoomTarget = 1.0f;
                    zoomFlags = {};
                    runZoom(false);
                }
            }
        }
        break;
    case kViewPeriscope:
        out.cameraPeriscope = true;
        if (in.hasCamera) {
            if (lastCameraHeight < 0.0f && in.cameraHeight > 0.0f) {
                out.emerge = true;
                lensWater = 1.0f;
            }
            lastCameraHeight = in.cameraHeight;
        }
        lensWater = std::max(0.0f, lensWater - 0.01f);
        out.blurStrength = 1.0f;
        out.blurScale = lensWater;
        // The view key leaves the periscope: only the zoom axis zooms it.
        runZoom(false);
        if ((in.hasCamera && in.zoomAxis > 0.5f && zoom == 1.0f) || !periscopeHolds()) leavePeriscope();
        break;
    case kViewBinoculars:
        runZoom(in.viewPressed);
        if ((released && zoom == 0.25f && in.orderedLevel != 0) || (in.zoomAxis > 0.5f && zoom == 1.0f) ||
            !in.onSurface) {
            zoom = zoomTarget = 1.0f;
            zoomFlags = {};
            view = kViewNormal;
        }
        break;
    default:
        break;
    }
    return out;
}

void GISubmarine::Post(bool rise) {
    if (MSubmarine* sub = Sub()) DebugPrintf("%s %s", sub->GetName(), rise ? "rise" : "dive");
    MSubmarineDipRiseMsg message;
    message.rise = rise;
    MNetEntity::PostMessage(Sub(), message, MNetEntity::kDeliverToServer);
}

void GISubmarine::PostLaunch() {
    MSubmarine* sub = Sub();
    if (!sub) return;
    MVehicleUnitLaunchMsg message;
    const MSubmarineCamera* camera = Camera();
    message.value = camera ? camera->yaw : 0.0f;
    sub->ClearLaunchedUnitSlot();
    MNetEntity::PostMessage(sub, message, MNetEntity::kDeliverToServer);
}

void GISubmarine::StartEffect(cEffectDef* def, const cMatrix4& at, cRefPtr<cEffect>* keep) {
    if (!def) return;
    cEffect* effect = CreateEffect(def, at);
    if (!effect) return;
    if (keep) {
        keep->Attach(effect);
    } else {
        effect->autoRelease = true;
    }
}

void GISubmarine::StopEffect(cRefPtr<cEffect>& effect) {
    if (!effect) return;
    effect->Stop();
    effect->autoRelease = true;
    effect.Reset();
}

void GISubmarine::ApplyView(const sViewOutput& out) {
    MSubmarine* sub = Sub();
    MSubmarineCamera* camera = Camera();
    if (sub && out.raisePeriscope) sub->periscopeState = MSubmarine::kPeriscopeUp;
    if (sub && out.lowerPeriscope) sub->periscopeState = MSubmarine::kPeriscopeDown;
    if (camera) {
        const bool on = camera->mode == MSubmarineCamera::kModePeriscope;
        if (out.cameraPeriscope && !on) {
            camera->pitch = 0.0f;
            camera->SetPeriscope(true);
        } else if (!out.cameraPeriscope && on) {
            camera->pitch = 0.0f;
            camera->SetPeriscope(false);
        }
    }
    if (out.emerge && camera) {
        StartEffect(emergeEffect.Get(), camera->GetWorldMatrix(), &emergeRunning);
        StartEffect(dropsEffect.Get(), camera->GetWorldMatrix(), &dropsRunning);
    }
    if (out.stopEffects) {
        StopEffect(emergeRunning);
        StopEffect(dropsRunning);
    }
    SetHitBlur(out.blurStrength, out.blurScale);
    fovScale.Apply(view == kViewNormal ? 1.0f : zoom);
    if (IsShown()) {
        SetShown(periscopeModel, view == kViewPeriscope);
        SetShown(binocularModel, view == kViewBinoculars);
    }
}

void GISubmarine::Update(float dt) {
    MSubmarine* sub = Sub();
    if (!sub) {
        klaxonCooldown -= dt;
        return;
    }
    if (g_World && !g_World->CameraMover() && IsShown()) AttachCamera();
    MSubmarineCamera* camera = Camera();
    const MVehicleClass* cls = sub->VehicleClass();
    const float height = sub->GetWorldPosition().y;

    // Under the surface the picture blurs beyond the water's reach.
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance(); pipeline && view != kViewBinoculars) {
        const MShipGlobals* globals = GetShipGlobals();
        if (camera && globals && camera->GetWorldPosition().y < 0.0f) {
            const auto& dof = globals->dofParams;
            pipeline->SetDepthOfField(true, dof.dist, dof.range1, dof.range2, dof.maxAmount, false);
        } else {
            pipeline->SetDepthOfField(false, 0.0f, 0.0f, 0.0f, 0.0f, false);
        }
    }

    sControlInput in;
    in.dt = dt;
    in.controllable = !sub->deadMeat && (!session_checks::InSession() || sub->IsOwnedByLocalPlayer(0));
    in.throttle = InputGetActionValue(kThrottleAction);
    in.rudder = InputGetActionValue(kRudderAction);
    in.divePressed = ActionPressed(kDiveAction);
    in.risePressed = ActionPressed(kRiseAction);
    in.launchPressed = ActionPressed(kLaunchAction);
    in.launchHeld = InputGetActionValue(kLaunchAction) > 0.0f;
    in.mapOpen = g_InGameView && g_InGameView->map && g_InGameView->map->IsShown();
    in.orderedLevel = sub->GetDepthLevel();
    in.hullAboveWater = height + (cls ? cls->height * 0.5f : 0.0f) > 0.0f;
    in.shipEngine = sub->helm.thrust;
    in.shipRudder = sub->helm.toTurn;
    in.launchedReady = sub->IsLaunchedUnitReady();
    const bool wasHeld = helmHeld;
    if (!in.controllable) klaxonCooldown -= dt;
    const sControlOutput out = StepControls(in);
    if (out.claim && !wasHeld) SubmarineSendRoles(sub, kHelmRoleMask, 1);
    if (out.release) SubmarineSendRoles(sub, kHelmRoleMask, 0);
    if (out.sendHelm) sub->SetHelm(out.engine, out.rudder, false);
    if (out.klaxon) {
        DebugPrintf("%s klaxon", sub->GetName());
        cMatrix4 at = cMatrix4::Identity();
        at.SetTranslation(camera ? camera->GetWorldPosition() : sub->GetWorldPosition());
        StartEffect(klaxonEffect.Get(), at, nullptr);
    }
    if (out.rise) Post(true);
    if (out.dive) Post(false);
    for (int32_t i = 0; i < out.launches; ++i)
        PostLaunch();
    if (out.clearLaunched) sub->ClearLaunchedUnitSlot();
    if (out.follow) sub->SelectLastLaunchedUnit();

    if (GICameraControl* control = SubmarineCameraControl()) control->Step(dt);
    sViewInput look;
    look.dt = dt;
    look.viewPressed = InputIsActionDown(kViewAction);
    look.viewReleased = InputWasActionReleased(kViewAction);
    look.viewHeld = InputGetActionValue(kViewAction) > 0.0f;
    look.zoomAxis = InputGetActionValue(kZoomAxis);
    look.periscopeBroken = sub->periscopeState == MSubmarine::kPeriscopeBroken;
    look.hasSight = sub->periscopeNode != nullptr;
    look.orderedLevel = sub->GetDepthLevel();
    look.onSurface = sub->IsOnSurface();
    look.height = height;
    look.surfaceHeight = sub->depthHeights[0];
    look.periscopeHeight = sub->depthHeights[1];
    look.hasCamera = camera != nullptr;
    look.cameraHeight = camera ? camera->GetWorldPosition().y : 0.0f;
    const int32_t before = view;
    const sViewOutput seen = StepView(look);
    if (before == kViewPeriscope && view != kViewPeriscope)
        if (cInputActionMap* map = cInputActionMap::Instance()) map->ResetActionState(kViewAction);
    ApplyView(seen);
    if (view != before) DebugPrintf("GISubmarine::view %d", view);

    GIGunControl* guns = SubmarineGunControl();
    if (guns) {
        guns->SetAimPoint(0.5f, 0.5f, zoom);
        if (WantsWeaponRole(guns->WeaponRole(), height, sub->depthHeights[0], sub->IsShallow())) guns->StepToNextRole();
        guns->Step(dt);
    }

    // Deep down the water now and then clouds the view.
    if (sub->GetDepthLevel() >= 2 && deepWaterEffect && camera) {
        std::uniform_real_distribution<float> draw(0.0f, 1.0f);
        if (draw(random) > 0.99f) StartEffect(deepWaterEffect.Get(), camera->GetWorldMatrix(), nullptr);
    }
}
