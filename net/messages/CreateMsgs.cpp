#include "net/messages/CreateMsgs.h"

#include "core/math/Matrix4.h"
#include "units/Plane.h"
#include "units/weapons/TorpedoEntity.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "world/entity/Entity.h"

MULTIMSG_DEFINE_IO(MShipCreateMsg)
MULTIMSG_DEFINE_IO(MMothershipCreateMsg)
MULTIMSG_DEFINE_IO(MAirfieldCreateMsg)
MULTIMSG_DEFINE_IO(MLandingShipCreateMsg)
MULTIMSG_DEFINE_IO(MGunCreateMsg)
MULTIMSG_DEFINE_IO(MBombCreateMsg)
MULTIMSG_DEFINE_IO(MDepthChargeCreateMsg)
MULTIMSG_DEFINE_IO(MTorpedoCreateMsg)
MULTIMSG_DEFINE_IO(MParatrooperCreateMsg)
MULTIMSG_DEFINE_IO(MPlaneSquadronCreateMsg)
MULTIMSG_DEFINE_IO(MPlaneCreateMsg)
MULTIMSG_DEFINE_IO(MLandConvoyCreateMsg)
MULTIMSG_DEFINE_IO(MLandFortCreateMsg)
MULTIMSG_DEFINE_IO(MPathCreateMsg)

std::unique_ptr<SEntity> MBombCreateMsg::CreateEntity() {
    std::unique_ptr<SEntity> projectile = CreateStandardEntity();
    if (projectile) ApplyToProjectile(*projectile);
    return projectile;
}

void MTorpedoCreateMsg::ApplyToProjectile(SEntity& projectile) {
    if (MTorpedoEntity* torpedo = MTorpedoEntity::FromEntity(&projectile)) torpedo->ApplyCreateMessage(*this);
}

std::unique_ptr<SEntity> MPlaneCreateMsg::CreateEntity() {
    std::unique_ptr<SEntity> plane = CreateStandardEntity();
    if (!plane) return nullptr;
    cMatrix4 transform;
    MatrixFromAngles(transform, position, rotation, cVector3{1.0f, 1.0f, 1.0f});
    plane->SetLocalMatrix(transform);
    if (MPlane* made = MPlane::FromEntity(plane.get())) made->ApplyCreateMessage(*this);
    return plane;
}

std::unique_ptr<SEntity> MGunCreateMsg::CreateEntity() {
    MDeviceClass* deviceClass = GetDeviceClass(static_cast<int32_t>(classId), false);
    if (!deviceClass) return nullptr;
    std::unique_ptr<SEntity> entity = deviceClass->CreateEntity(static_cast<int32_t>(gunByte), unitId);
    if (auto* gun = dynamic_cast<MGun*>(entity.get())) gun->ApplyCreateMessage(*this);
    if (entity && hasName) entity->SetName(name.CStr());
    return entity;
}
