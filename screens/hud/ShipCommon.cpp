#include "screens/hud/ShipCommon.h"

#include "core/String.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiSection.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/SoundContainer.h"
#include "media/SoundResource.h"
#include "mission/HintHost.h"
#include "mission/HintSystem.h"
#include "net/MultiPlayer.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "render/PostProcessPipeline.h"
#include "scene/Camera.h"
#include "screens/HintSystem.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/TypedChildLookup.h"
#include "screens/hud/AngleUnits.h"
#include "screens/hud/ShipGauges.h"
#include "screens/map/Formation.h"
#include "screens/views/InGameView.h"
#include "screens/views/OverlayActionList.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "units/Formation.h"
#include "units/PlayerUnit.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/cameras/ObjectCamera.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/naval/Submarine.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace {

const char* const kFirstUseHint = "REPAIR1STUSE";
const char* const kPermanentHint = "REPPERMANENT";

MSubmarine* SubmarineOf(SEntity* entity) {
    return entity && entity->IsType(EntityType::kSubmarine) ? dynamic_cast<MSubmarine*>(entity) : nullptr;
}

// "NoRepairGUI" of the class's entry in the script table "VehicleClass": only the boolean true
// hides the damage display and keeps the repair cross shut.
bool NoRepairGui(const MShip& ship) {
    const MVehicleClass* cls = ship.VehicleClass();
    cScriptContext* context = GetGameScriptContext();
    if (!cls || !context) return false;
    const cScriptValue table = context->Globals().Field("VehicleClass");
    if (!table.IsTable()) return false;
    cScriptValue entry = table.FieldString(cls->Name());
    if (!entry.IsTable()) entry = table.Index(cls->ClassIndex());
    if (!entry.IsTable()) return false;
    const cScriptValue value = entry.Field("NoRepairGUI");
    return value.IsBool() && value.ToBool();
}

// The duration of the ship tuning's "EngineJam" failure (names without case); 0 without one.
float EngineJamDuration() {
    const MShipGlobals* globals = GetShipGlobals();
    if (!globals) return 0.0f;
    for (const ShipFailureDef& failure : globals->failures)
        if (strcasecmp(failure.failureName.CStr(), "EngineJam") == 0) return failure.failureDuration;
    return 0.0f;
}

bool IsTorpedoGun(const MGun& gun) {
    const MDeviceClass* cls = gun.DeviceClass();
    return cls && cls->function == DeviceFunction::kTorpedo;
}

} // namespace

GIShipCommon::GIShipCommon() : GInterface(GIID_SHIPCOMMON) {}

GIShipCommon::~GIShipCommon() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    for (cGuiLayer* layer : {shipLayout, repairLayout, effectsLayout, damageLayout})
        if (layer && gui->FindLayer(layer->GetLayerName()) == layer) gui->DeleteElement(layer);
}

void GIShipCommon::Create() {
    GInterface::Create();
    for (size_t i = 0; i < effects.size(); ++i)
        effects[i].Attach(GetEffectById(kEffectIds[i], false));
    if (cSoundContainer* sounds = cSoundContainer::Instance())
        unavailableBank = sounds->Find(cString("environment/environment_unavailable.fsb"));
    BuildGui();
    if (relationIcon) {
        const cVector3 home = relationIcon->GetAbsolutePosition();
        relationHome = {home.x, home.y, home.z};
    }
    SetShown(damageLayout, false);
    for (cGuiElement* mark : priorityMarks)
        SetShown(mark, true);
    repair.Reset();
    shipLink.SetSubject(nullptr);
    relationFlying = false;
    relationFlight = 0.0f;
    hasPlanes = hasTroops = hasBombPlatforms = hasTorpedoes = false;
    WireRepairPanel();
    // The layouts come up visible; they show with the screen.
    ApplyShownState();
}

void GIShipCommon::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (shipLayout || !gui) return;
    shipLayout = gui->GetScreen("GUI_ship", true, false);
    repairLayout = gui->GetScreen("GUI_repair", true, false);
    effectsLayout = gui->GetScreen("GUI_ship_effects", true, false);
    damageLayout = gui->GetScreen("GUI_ship_damage", true, false);
    stickIcon = typed_child::FindIn<cGuiIcon>(shipLayout, "ship_stick_Icon");
    dirIcon = typed_child::FindIn<cGuiIcon>(shipLayout, "ship_dir_Icon");
    reconIcon = typed_child::FindIn<cGuiIcon>(shipLayout, "ship_recon_Icon");
    torpedoIcon = typed_child::FindIn<cGuiIcon>(shipLayout, "ship_torpedo_Icon");
    relationIcon = typed_child::FindIn<cGuiIcon>(shipLayout, "ship_relation_Icon");
    speedDigits = {typed_child::FindIn<cGuiIcon>(shipLayout, "ship_speed_num1_Icon"),
                   typed_child::FindIn<cGuiIcon>(shipLayout, "ship_speed_num2_Icon")};
    reconDigits = {typed_child::FindIn<cGuiIcon>(shipLayout, "ship_recon_num1_Icon"),
                   typed_child::FindIn<cGuiIcon>(shipLayout, "ship_recon_num2_Icon")};
    torpedoDigits = {typed_child::FindIn<cGuiIcon>(shipLayout, "ship_torpedo_num1_Icon"),
                     typed_child::FindIn<cGuiIcon>(shipLayout, "ship_torpedo_num2_Icon")};
    static const char* const iconNames[] = {"Icon_1_Icon", "Icon_2_Icon", "Icon_3_Icon", "Icon_4_Icon", "Icon_5_Icon"};
    for (size_t i = 0; i < damageIcons.size(); ++i)
        damageIcons[i] = typed_child::FindIn<cGuiElement>(damageLayout, iconNames[i]);
    static const char* const markNames[] = {"Hl_1_Icon", "Hl_2_Icon", "Hl_3_Icon", "Hl_4_Icon"};
    static const char* const circleNames[] = {"circle_1_Section", "circle_2_Section", "circle_3_Section",
                                              "circle_4_Section"};
    for (size_t i = 0; i < 4; ++i) {
        priorityMarks[i] = typed_child::FindIn<cGuiElement>(damageLayout, markNames[i]);
        damageCircles[i] = typed_child::FindIn<cGuiSection>(damageLayout, circleNames[i]);
    }
    SetShown(damageLayout, true);
    for (cGuiElement* mark : priorityMarks) {
        if (!mark) continue;
        mark->SetVisible(true);
        mark->SetAlpha(0.0f);
    }
    cRepairPanel::sElements panel;
    panel.root = repairLayout;
    panel.highlights = {typed_child::FindIn<cGuiElement>(repairLayout, "repair_hl_middle_Icon"),
                        typed_child::FindIn<cGuiElement>(repairLayout, "repair_hl_south_Icon"),
                        typed_child::FindIn<cGuiElement>(repairLayout, "repair_hl_west_Icon"),
                        typed_child::FindIn<cGuiElement>(repairLayout, "repair_hl_east_Icon"),
                        typed_child::FindIn<cGuiElement>(repairLayout, "repair_hl_north_Icon")};
    panel.periscopeIcon = typed_child::FindIn<cGuiElement>(repairLayout, "repair_ikons_periscope_Icon");
    panel.engineIcon = typed_child::FindIn<cGuiElement>(repairLayout, "repair_ikons_engine_Icon");
    panel.warnings = {typed_child::FindIn<cGuiElement>(repairLayout, "repair_warning_west_Icon"),
                      typed_child::FindIn<cGuiElement>(repairLayout, "repair_warning_east_Icon"),
                      typed_child::FindIn<cGuiElement>(repairLayout, "repair_warning_north_Icon"),
                      typed_child::FindIn<cGuiElement>(repairLayout, "repair_warning_south_Icon")};
    panel.text = typed_child::FindIn<cGuiText>(repairLayout, "repair_Text");
    repair.SetElements(panel);
    if (cGuiElement* top = typed_child::FindIn<cGuiElement>(effectsLayout, "VillanasFelso_Icon"))
        hitIndicator.SetElements(top, typed_child::FindIn<cGuiElement>(effectsLayout, "VillanasAlso_Icon"),
                                 typed_child::FindIn<cGuiElement>(effectsLayout, "VillanasBal_Icon"),
                                 typed_child::FindIn<cGuiElement>(effectsLayout, "VillanasJobb_Icon"));
}

void GIShipCommon::WireRepairPanel() {
    sRepairHooks hooks;
    hooks.sendPriority = [this](int32_t priority) {
        MShip* ship = Ship();
        if (!ship) return;
        MShipRepairRepairPriorityMsg message;
        message.priority = priority;
        MNetEntity::PostMessage(
            ship, message, MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    };
    hooks.applyPriority = [this](int32_t priority) {
        if (MShip* ship = Ship()) ship->damageControl.SetRepairPriority(priority);
    };
    hooks.showHint = [](bool firstUse) {
        MHintSystem* hints = MHintSystem::Instance();
        if (!hints) return;
        if (firstUse)
            hints->ShowHintForced(cString(kFirstUseHint));
        else
            hints->ShowHint(cString(kPermanentHint), false);
    };
    hooks.closeHint = [] {
        cScreenTable* screens = cScreenTable::Instance();
        if (auto* panel = screens ? dynamic_cast<GIHintSystem*>(screens->Get(GIID_HINTSYSTEM)) : nullptr)
            panel->HideHint();
        if (MHintSystem* hints = MHintSystem::Instance()) hints->ClearActiveHint();
    };
    hooks.suppressWeaponDisplay = [] {
        if (!g_InGameView) return;
        if (g_InGameView->gunControl) g_InGameView->gunControl->BlockInput();
        if (g_InGameView->selector) g_InGameView->selector->HideWeaponInfo();
    };
    hooks.opened = [] {
        // The cross takes the pointer: the order cross goes at once and only the cross's input
        // groups stay live.
        if (g_InGameView && g_InGameView->overlayShortcut) g_InGameView->overlayShortcut->HideNow();
        SetInterfaceLayer3({GIID_SHIPCOMMON});
        SetOverlayActionList(CrossActionList());
    };
    hooks.closed = [] {
        // The view empties layer 3 and action list 3 and shows the unit's screens again.
        if (g_InGameView)
            g_InGameView->CloseOverlayLayers(false, false);
        else
            SetInterfaceLayer3({});
    };
    repair.SetHooks(std::move(hooks));
}

void GIShipCommon::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(shipLayout);
    out.push_back(repairLayout);
    out.push_back(effectsLayout);
    out.push_back(damageLayout);
}

MShip* GIShipCommon::Ship() const {
    return MShip::FromEntity(shipLink.GetSubject());
}

void GIShipCommon::SetShip(SEntity* ship) {
    if (ship != shipLink.GetSubject()) {
        shipChanged = true;
        for (cGuiSection* circle : damageCircles)
            if (circle) circle->DeleteAnimationTrack(2);
    }
    shipLink.SetSubject(ship);
    if (IsShown()) RefreshShipInfo();
}

void GIShipCommon::StartRelationAnimation() {
    SEntity* ship = shipLink.GetSubject();
    if (!ship) return;
    relationFlying = true;
    relationFlight = 1.0f;
    if (relationIcon) relationIcon->SetAbsolutePosition(cVector3(0.5f, 0.5f, relationHome[2]));
    relationShipId = ship->Id();
}

void GIShipCommon::OnShow() {
    shock.Reset();
    SetShown(damageLayout, true);
    const bool submarine = SubmarineOf(GetControlledEntity()) != nullptr;
    SetShown(damageIcons[4], submarine);
    SetShown(damageIcons[2], !submarine);
    for (cGuiElement* highlight : {repairLayout ? repairLayout->FindChild("repair_hl_middle_Icon") : nullptr,
                                   repairLayout ? repairLayout->FindChild("repair_hl_south_Icon") : nullptr,
                                   repairLayout ? repairLayout->FindChild("repair_hl_west_Icon") : nullptr,
                                   repairLayout ? repairLayout->FindChild("repair_hl_east_Icon") : nullptr,
                                   repairLayout ? repairLayout->FindChild("repair_hl_north_Icon") : nullptr})
        SetShown(highlight, false);
    speedDisplay = std::make_unique<cDigitDisplay>(speedDigits[0], speedDigits[1]);
    reconDisplay = std::make_unique<cDigitDisplay>(reconDigits[0], reconDigits[1]);
    torpedoDisplay = std::make_unique<cDigitDisplay>(torpedoDigits[0], torpedoDigits[1]);
    shipChanged = false;
    RefreshShipInfo();
    SetShown(repairLayout, false);
}

void GIShipCommon::OnHide() {
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->SetPipeSight(0.0f, 0.0f);
    fovScale.Apply(1.0f);
    SetShown(damageLayout, false);
    speedDisplay.reset();
    reconDisplay.reset();
    torpedoDisplay.reset();
    if (repairLayout) {
        repairLayout->SetVisible(false);
        repairLayout->SetAlphaRecursive(1.0f);
    }
    repair.Reset();
}

void GIShipCommon::ShowDisplay(cDigitDisplay* display, bool shown) {
    if (!display) return;
    display->SetVisible(shown);
    display->ShowNextDirectly();
}

void GIShipCommon::RefreshShipInfo() {
    MShip* ship = Ship();
    if (!ship) return;
    SetShown(damageLayout, !NoRepairGui(*ship));
    if (dirIcon) dirIcon->SetRotate(ship_gauges::RudderNeedleRotation(ship->helm.toTurn) * angle_units::kDegrees);
    if (stickIcon) stickIcon->SetRotate(ship_gauges::TelegraphAngle(ship->helm.thrust) * angle_units::kDegrees);
    const MVehicleClass* cls = ship->VehicleClass();
    hasPlanes = cls && cls->catapultLaunchStock > 0;
    std::vector<MGun*> guns;
    ship->CollectGuns(guns);
    int32_t torpedoAmmo = 0;
    for (const MGun* gun : guns)
        if (gun && IsTorpedoGun(*gun))
            for (const MGunFireModeState& mode : gun->fireModeStates)
                torpedoAmmo += mode.ammo;
    hasTorpedoes = torpedoAmmo != 0;
    hasTroops = !hasPlanes && ship->GetCategory() == 22;
    hasBombPlatforms = false;
    const bool recon = hasPlanes || hasTroops;
    if (reconIcon) {
        reconIcon->SetVisible(recon);
        if (recon) reconIcon->ShowState(hasTroops ? 1 : 0, cGuiIcon::kWhole, 1.0f);
    }
    ShowDisplay(reconDisplay.get(), recon);
    if (!recon) {
        if (MSubmarine* sub = SubmarineOf(ship)) {
            hasBombPlatforms = sub->CountPlaneMounts() > 0;
            if (reconIcon && hasBombPlatforms) {
                reconIcon->SetVisible(true);
                reconIcon->ShowState(2, cGuiIcon::kWhole, 1.0f);
            }
            ShowDisplay(reconDisplay.get(), hasBombPlatforms);
        }
    }
    SetShown(torpedoIcon, hasTorpedoes);
    ShowDisplay(torpedoDisplay.get(), hasTorpedoes);
    ShowDisplay(speedDisplay.get(), true);
    UpdateRelationIcon();
}

void GIShipCommon::UpdateRelationIcon() {
    SEntity* ship = shipLink.GetSubject();
    if (!ship || !relationIcon) return;
    const auto* vehicle = dynamic_cast<const MVehicle*>(ship);
    const bool following = vehicle && vehicle->formation && !IsFormationLeader(ship);
    // The ship took a follow order since the last frame: the icon flies in to show it. A ship
    // that was just handed over only shows how it stands.
    const bool newlyFollowing = following && !relationWasFollowing && ship->Id() == relationSeenId;
    relationWasFollowing = following;
    relationSeenId = ship->Id();
    if (SubmarineOf(ship) || !vehicle || !vehicle->formation) {
        relationIcon->SetVisible(false);
        return;
    }
    if (newlyFollowing) StartRelationAnimation();
    relationIcon->SetVisible(true);
    relationIcon->ShowState(following ? 1 : 0, cGuiIcon::kWhole, 1.0f);
}

void GIShipCommon::UpdateRelationFlight(float dt) {
    if (!relationFlying) return;
    relationFlight -= 3.0f * dt;
    SEntity* ship = shipLink.GetSubject();
    if (relationFlight < 0.0f || !ship || ship->Id() != relationShipId) relationFlight = 0.0f;
    if (!relationIcon) {
        if (relationFlight <= 0.0f) relationFlying = false;
        return;
    }
    if (relationFlight <= 0.0f) {
        relationIcon->SetAbsolutePosition(cVector3(relationHome[0], relationHome[1], relationHome[2]));
        relationFlying = false;
        return;
    }
    const float share = 1.0f - relationFlight;
    relationIcon->SetAbsolutePosition(
        cVector3(0.5f + share * (relationHome[0] - 0.5f), 0.5f + share * (relationHome[1] - 0.5f), relationHome[2]));
}

sRepairFrame GIShipCommon::ReadRepairFrame(MShip& ship, float dt) const {
    sRepairFrame frame;
    frame.dt = dt;
    frame.keyHeld = InputIsActionActive(kRepairAction);
    frame.keyReleased = InputWasActionReleased(kRepairAction);
    frame.inputTaken =
        orderCrossOpen || (g_InGameView && g_InGameView->formationScreen && g_InGameView->formationScreen->IsShown());
    if (const MHintSystem* hints = MHintSystem::Instance()) {
        frame.hintLevel = hints->Host() ? hints->Host()->HintsOption() : 0;
        frame.firstUseHintStored = hints->IsHintStored(cString(kFirstUseHint));
        const cString active = hints->GetActiveHintId();
        frame.firstUseHintActive = strcasecmp(active.CStr(), kFirstUseHint) == 0;
        frame.permanentHintActive = strcasecmp(active.CStr(), kPermanentHint) == 0;
    }
    MSubmarine* sub = SubmarineOf(&ship);
    frame.submarine = sub != nullptr;
    frame.noRepairGui = NoRepairGui(ship);
    frame.leak = ship.damageControl.GetLeak();
    frame.fire = ship.damageControl.GetFire();
    frame.engineOrPeriscopeBroken =
        sub ? sub->periscopeState == MSubmarine::kPeriscopeBroken : ship.damageControl.GetEngineJamTime() > 0.0f;
    std::vector<MGun*> guns;
    ship.CollectGuns(guns);
    frame.gunBroken = std::any_of(guns.begin(), guns.end(), [](MGun* gun) { return gun && gun->deadMeat; });
    frame.pointing = sCrossInput::Read();
    return frame;
}

void GIShipCommon::SetCircle(int32_t index, float fraction, bool shown) {
    cGuiSection* circle = damageCircles[static_cast<size_t>(index)];
    if (!circle) return;
    circle->SetVisible(shown);
    const float value = std::clamp(fraction, 0.0f, 1.0f);
    if (shipChanged) {
        circle->SetValues(value, circle->GetStartAngle(), circle->u0, circle->u1);
        return;
    }
    if (auto* fade = static_cast<cGuiSectionValueFade*>(circle->GetAnimationTrack(2))) fade->SetFade(value, 1.0f);
}

void GIShipCommon::UpdateDamage(MShip& ship, float dt) {
    MSubmarine* sub = SubmarineOf(&ship);
    SetShown(damageIcons[4], sub != nullptr);
    SetShown(damageIcons[2], sub == nullptr);
    priorityMark = ship_gauges::PriorityMark(ship.damageControl.GetRepairPriority(), priorityMark);
    for (int32_t i = 0; i < 4; ++i) {
        cGuiElement* mark = priorityMarks[static_cast<size_t>(i)];
        if (!mark) continue;
        const float target = i == priorityMark ? 1.0f : 0.0f;
        const float alpha = mark->GetColor().w;
        const float step = 2.0f * dt;
        mark->SetAlpha(alpha < target ? std::min(alpha + step, target) : std::max(alpha - step, target));
    }
    if (sub) {
        const float total = GetShipGlobals() ? GetShipGlobals()->submarine.periscopeRepairTime : 0.0f;
        const float remaining = std::max(sub->repairEndTime - sub->repairTime, 0.0f);
        const float fraction = ship_gauges::DamageFraction(total - remaining, total);
        SetCircle(2, fraction,
                  sub->periscopeState == MSubmarine::kPeriscopeBroken && fraction > 0.01f && fraction < 0.99f);
    } else {
        const float fraction = ship_gauges::DamageFraction(ship.damageControl.GetEngineJamTime(), EngineJamDuration());
        SetCircle(2, fraction, fraction > 0.01f);
    }
    const float leak = ship_gauges::DamageFraction(ship.damageControl.GetLeak(), ship.damageControl.GetLeakPeak());
    SetCircle(0, leak, leak > 0.01f);
    const float fire = ship_gauges::DamageFraction(ship.damageControl.GetFire(), ship.damageControl.GetFireTotal());
    SetCircle(1, fire, fire > 0.01f);
    std::vector<MGun*> guns;
    ship.CollectGuns(guns);
    float worst = 0.0f;
    for (MGun* gun : guns) {
        if (!gun || gun->deadMeat) continue;
        const MDeviceClass* cls = gun->DeviceClass();
        if (cls && cls->function == DeviceFunction::kAaMachineGun) continue;
        worst = std::max(worst, 1.0f - gun->GetHpFraction());
    }
    SetCircle(3, worst, worst > 0.01f);
}

void GIShipCommon::UpdateLaunch(MShip& ship, float dt) {
    const bool commands =
        !g_World || g_World->session.Mode() == MMultiPlayer::kModeNone || ship.IsOwnedByLocalPlayer(0);
    if (!commands) {
        launch.Reset();
        return;
    }
    const cLaunchFollow::sActions out = launch.Step(InputIsActionDown(kLaunchAction), InputIsActionActive(kLaunchAction),
                                                    dt, ship.IsLaunchedUnitReady());
    if (out.launch) {
        // Toward the camera's heading: the bridge camera looks along the negated yaw.
        const MCameraEntity* mover = g_World ? g_World->CameraMover() : nullptr;
        const auto* camera = dynamic_cast<const MObjectCamera*>(mover);
        const cVector3 forward = ship.GetWorldMatrix().Axis(2);
        const float shipHeading = std::atan2(forward.x, forward.z);
        MVehicleUnitLaunchMsg message;
        message.value = -((camera ? -camera->yaw : 0.0f) - shipHeading);
        // Only the unit this launch puts in the slot is the one to follow.
        ship.ClearLaunchedUnitSlot();
        MNetEntity::PostMessage(&ship, message, MNetEntity::kDeliverToServer);
    }
    if (out.letGo) ship.ClearLaunchedUnitSlot();
    if (out.follow) ship.SelectLastLaunchedUnit();
}

cHitShock::sTuning GIShipCommon::ShockTuning() {
    cHitShock::sTuning tuning;
    const MShipGlobals* globals = GetShipGlobals();
    if (!globals) return tuning;
    const auto& pipe = globals->pipeSight;
    for (size_t i = 0; i < 3; ++i) {
        tuning.blurAdd[i] = pipe.blurAdd[i];
        tuning.zoomAdd[i] = pipe.zoomAdd[i];
    }
    tuning.zoomAaAdd = pipe.zoomAdd[3];
    tuning.blurSpring = pipe.blurSpring;
    tuning.blurDrag = pipe.blurDrag;
    tuning.blurRate = pipe.blurRate;
    tuning.zoomSpring = pipe.zoomSpring;
    tuning.zoomDrag = pipe.zoomDrag;
    tuning.zoomRate = pipe.zoomRate;
    return tuning;
}

void GIShipCommon::UpdateShock(float dt) {
    MShip* ship = Ship();
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    const MShipGlobals* globals = ship ? GetShipGlobals() : nullptr;
    if (!ship || !globals || !globals->pipeSight.enabled) {
        if (pipeline) pipeline->SetPipeSight(0.0f, 0.0f);
        return;
    }
    cHitShock::sFrame frame;
    frame.dt = dt;
    frame.now = GetWorldClock().worldTime;
    frame.aiming = InputIsActionActive(kAimAction) && InputGetActionValue(kAimAction) > 0.0f;
    frame.lastHit = ship->lastClassHitTime;
    frame.antiAircraftRole = g_InGameView && g_InGameView->gunControl && g_InGameView->gunControl->IsAntiAircraftRole();
    const cHitShock::sResult out = shock.Step(frame, ShockTuning());
    if (out.hitClass >= 0)
        if (c3dNode* node = ship->GetSceneNode())
            if (cEffect* effect = AttachEffect(node, effects[2].Get(), cMatrix4(), true, false, 0)) {
                effect->autoRelease = true;
                effect->Release();
            }
    // The shock draws through the chain's sight pass: the strength pulls the blurred rim in
    // towards the centre as the shock grows, the scale darkens it; a scale below 0.0001 is off.
    if (pipeline) pipeline->SetPipeSight(out.blurStrength, out.blurScale);
    fovScale.Apply(out.fovScale);
}

void GIShipCommon::ReportHit(const cVector3& attackerPosition) {
    cCamera* camera = g_World ? g_World->camera.Get() : nullptr;
    if (!camera) return;
    hitIndicator.ReportHit(attackerPosition, camera->WorldMatrix(), camera->GetFov());
}

void GIShipCommon::Update(float dt) {
    UpdateRelationFlight(dt);
    UpdateShock(dt);
    UpdateRelationIcon();
    // The edge flashes show only through the binoculars.
    const bool binoculars =
        g_InGameView && g_InGameView->cameraControl && g_InGameView->cameraControl->IsBinocularView();
    if (binoculars)
        hitIndicator.Enable();
    else
        hitIndicator.Disable();
    hitIndicator.Update(dt);
    MShip* ship = Ship();
    // Through the binoculars the ship's own muzzle flashes would fill the view.
    if (ship && ship->fireEffectsHidden != binoculars) ship->SetFireEffectsHidden(binoculars);
    if (!IsShown() || !ship) return;
    const float engine = ship->helm.thrust;
    if (stickIcon) {
        const float target = ship_gauges::TelegraphAngle(engine) * angle_units::kDegrees;
        stickIcon->SetRotate(stickIcon->GetRotate() + 0.1f * (target - stickIcon->GetRotate()));
    }
    if (!SubmarineOf(ship)) UpdateLaunch(*ship, dt);
    const MVehicleClass* cls = ship->VehicleClass();
    if (cls && cls->repairable) {
        if (!repair.Update(ReadRepairFrame(*ship, dt))) return;
    }
    if (!IsRepairActive() && !orderCrossOpen && g_InGameView && g_InGameView->gunControl)
        g_InGameView->gunControl->EnableInput();
    UpdateDamage(*ship, dt);
    if (dirIcon) dirIcon->SetRotate(ship_gauges::RudderNeedleRotation(ship->helm.toTurn) * angle_units::kDegrees);
    if (speedDisplay) speedDisplay->SetValue(ship->GetForwardSpeed() * 1.944f, dt);
    if (torpedoDisplay && hasTorpedoes)
        torpedoDisplay->SetValue(static_cast<float>(std::max(ship->torpedoStock, 0) + ship->LoadedTorpedoCount()), dt);
    if (reconDisplay) {
        const MShipClass* shipClass = ship->ShipClass();
        if (hasPlanes) {
            reconDisplay->SetValue(static_cast<float>(ship->launchesLeft), dt);
        } else if (hasTroops && shipClass) {
            // The launch timer stays at -1 until the ship sends its troops (then it counts down from 15).
            const bool troopsAboard = ship->landingLaunchTimer < -0.5f;
            reconDisplay->SetValue(troopsAboard ? static_cast<float>(shipClass->landingShipAmount) : 0.0f, dt);
        } else if (MSubmarine* sub = hasBombPlatforms ? SubmarineOf(ship) : nullptr) {
            reconDisplay->SetValue(static_cast<float>(sub->CountLoadedPlaneMounts()), dt);
        }
    }
    shipChanged = false;
}
