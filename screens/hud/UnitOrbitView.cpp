#include "screens/hud/UnitOrbitView.h"

#include "screens/hud/AngleUnits.h"
#include "screens/hud/CameraControl.h"
#include "screens/hud/GunControl.h"
#include "screens/views/InGameView.h"
#include "units/Vehicle.h"
#include "units/cameras/ObjectCamera.h"
#include "units/ground/LandConvoy.h"
#include "units/classes/VehicleClass.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

GIGunControl* OrbitGunControl() {
    return g_InGameView ? g_InGameView->gunControl.get() : nullptr;
}

GICameraControl* OrbitCameraControl() {
    return g_InGameView ? g_InGameView->cameraControl.get() : nullptr;
}

} // namespace

cUnitOrbitView::~cUnitOrbitView() {
    // The camera is the world's: it goes with the world.
    links.SetSecond(nullptr);
}

bool cUnitOrbitView::Orbits(const SEntity& unit) {
    return unit.IsType(EntityType::kVehicle) && !unit.IsType(EntityType::kShip) && !unit.IsType(EntityType::kPlane) &&
           !unit.IsType(EntityType::kPlaneSquadron) && !unit.IsType(EntityType::kAirfield) &&
           !unit.IsType(EntityType::kShipyard);
}

MObjectCamera* cUnitOrbitView::Camera() const {
    return dynamic_cast<MObjectCamera*>(links.GetSecond());
}

void cUnitOrbitView::SetUnit(SEntity* unit) {
    if (unit && !Orbits(*unit)) unit = nullptr;
    if (unit == Unit()) return;
    Leave();
    links.SetSubject(unit);
}

void cUnitOrbitView::Leave() {
    if (!Unit()) return;
    if (GIGunControl* guns = OrbitGunControl()) {
        guns->GiveUpWeaponRoles();
        if (guns->Ship() == Unit()) guns->SetShipAndCamera(nullptr, nullptr);
    }
    MObjectCamera* camera = Camera();
    if (GICameraControl* control = OrbitCameraControl(); control && camera && control->Camera() == camera)
        control->SetLinkedUnit(nullptr);
    if (camera && g_World && g_World->CameraMover() == camera) g_World->SetCameraMover(nullptr);
}

void cUnitOrbitView::Attach(MVehicle& unit) {
    MObjectCamera* camera = Camera();
    if (camera && camera->removalPending) {
        links.SetSecond(nullptr);
        camera = nullptr;
    }
    if (!camera && g_World && g_World->worldObjects) {
        camera = new MObjectCamera();
        camera->Insert(nullptr, g_World->worldObjects.get(), cMatrix4::Identity());
        camera->minPitch = -80.0f * angle_units::kDegrees;
        camera->maxPitch = 20.0f * angle_units::kDegrees;
        links.SetSecond(camera);
    }
    if (!camera) return;
    SEntity* pivot = Pivot(unit);
    if (pivot && camera->GetFollowedEntity() != pivot) {
        camera->SetFollowed(pivot);
        pivot->UpdateWorldMatrix();
        const auto* shape = dynamic_cast<const MVehicle*>(pivot);
        const MVehicleClass* cls = shape ? shape->VehicleClass() : nullptr;
        Place(*camera, pivot->GetWorldMatrix().Axis(2), cls ? cls->length : 0.0f, cls ? cls->height : 0.0f);
    }
    if (GICameraControl* control = OrbitCameraControl(); control && control->Camera() != camera)
        control->SetLinkedUnit(camera);
    if (GIGunControl* guns = OrbitGunControl(); guns && (guns->Ship() != &unit || guns->Camera() != camera))
        guns->SetShipAndCamera(&unit, camera);
    if (!g_World || (g_InGameView && g_InGameView->freeCamera)) return;
    if (MCameraEntity* mover = g_World->CameraMover(); mover && mover != camera && !mover->removalPending) return;
    if (g_World->CameraMover() != camera) g_World->SetCameraMover(camera);
}

SEntity* cUnitOrbitView::Pivot(SEntity& unit) {
    if (const MLandConvoy* convoy = MLandConvoy::FromEntity(&unit)) return convoy->LeadingMember();
    return &unit;
}

void cUnitOrbitView::Place(MObjectCamera& camera, const cVector3& forward, float length, float height) {
    camera.yaw = -std::atan2(forward.x, forward.z);
    camera.distance = camera.minDistance = camera.maxDistance = std::max(40.0f, 3.0f * length);
    camera.heightFactor = kHeightFactor;
    const float drop = camera.distance * kHeightFactor - 0.5f * height;
    camera.pitch = -std::atan2(drop, camera.distance);
}

void cUnitOrbitView::Update(float dt) {
    auto* unit = dynamic_cast<MVehicle*>(Unit());
    if (!unit) return;
    if (unit->deadMeat) {
        SetUnit(nullptr);
        return;
    }
    Attach(*unit);
    GICameraControl* control = OrbitCameraControl();
    if (control) control->Step(dt);
    GIGunControl* guns = OrbitGunControl();
    if (!guns || !Camera()) return;
    guns->SetAimPoint(0.5f, 0.5f, control ? control->Zoom() : 1.0f);
    if (guns->WeaponRole() == GIGunControl::kLookRole) guns->TakeFirstRole();
    guns->Step(dt);
}
