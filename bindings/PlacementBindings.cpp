// Script functions that read where entities are, where they point and how fast they close, and
// that move, turn and place them. Angles that scripts see are degrees.
#include "bindings/BindingFrame.h"
#include "core/math/MathHelpers.h"
#include "core/math/Matrix4.h"
#include "core/math/Scalar.h"
#include "core/math/BoundingBox.h"
#include "net/MultiPlayer.h"
#include "scene/3dObject.h"
#include "net/messages/ShipMsgs.h"
#include "units/Formation.h"
#include "units/Vehicle.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/GameEntity.h"

#include <cmath>

namespace {

constexpr float kDegreesToRadians = kPi / 180.0f;

// An angle in radians folded into [0, 2 pi), in degrees. The fold is a remainder plus one turn for
// negative angles: shifting by 42 pi first, as 32-bit constants, would leave a residue of a few
// millionths of a radian, so that the identity would not read as exactly 0.
float FoldedDegrees(float radians) {
    float folded = std::fmod(radians, 6.2831855f);
    if (folded < 0.0f) folded += 6.2831855f;
    if (folded >= 6.2831855f) folded = 0.0f;
    return folded / kPi * 180.0f;
}

// The closing speed of a toward b: a's forward speed plus b's velocity along a's forward axis.
float ClosingSpeed(SEntity* a, SEntity* b) {
    cMatrix4 inverse;
    MatrixInverseRotation(inverse, a->GetWorldMatrix());
    cVector3 velocity;
    b->GetVelocity(velocity);
    const float along = velocity.x * inverse.m[0][2] + velocity.y * inverse.m[1][2] + velocity.z * inverse.m[2][2];
    return a->GetSpeed() + along;
}

// During a session a networked unit is placed by MT_ENTITY_RELOCATE, processed here, so that the
// host tells every machine.
bool PlacedByMessage(const SEntity* entity) {
    return g_World && g_World->session.Mode() != MMultiPlayer::kModeNone && entity->IsType(EntityType::kNetEntity);
}

// The script's heading (degrees, as GetRotation reads it) as the entity's own heading (radians,
// the other way round).
float EntityHeading(float degrees) {
    return -degrees * kDegreesToRadians;
}

void PostRelocate(SEntity* entity, const cVector3* position, const float* heading, int32_t shape) {
    MEntityRelocateMsg relocate;
    relocate.entityId = entity->Id();
    if (position) {
        relocate.hasPosition = true;
        relocate.position = *position;
    }
    if (heading) {
        relocate.hasHeading = true;
        relocate.heading = *heading;
    }
    relocate.formationValue = shape > 0 ? shape : 0;
    MNetEntity::PostMessage(entity, relocate, MNetEntity::kDeliverLocal);
}

// Moves the entity to the point and, when given, turns it to the heading (the entity's own): a
// unit through its placement (a ship's hull and formation follow), anything else by its matrix.
void Place(SEntity* entity, const cVector3& point, const float* heading) {
    if (auto* unit = dynamic_cast<MVehicle*>(entity)) {
        unit->SetPosition(point);
        if (heading) unit->SetHeading(*heading);
        return;
    }
    cMatrix4 world = entity->GetWorldMatrix();
    world.SetTranslation(point);
    if (heading) MatrixFromEulerAngles(world, 0.0f, -*heading, 0.0f);
    entity->SetWorldMatrix(world);
}

// Turns the entity to face the point; level unless keepPitch. A squadron turns each plane where
// it flies, a ship its hull too; during a session a networked unit is turned by message (to the
// heading of the direction), and a formation follower not at all.
void FacePoint(SEntity* entity, const cVector3& point, bool keepPitch) {
    const cVector3 position = entity->GetWorldPosition();
    cVector3 direction = point - position;
    if (!keepPitch) direction.y = 0.0f;
    // A target at the entity's own place gives no direction: the entity keeps its orientation.
    if (direction.LengthSquared() == 0.0f) return;
    cMatrix4 m;
    m.SetAxis(2, direction);
    m.SetTranslation(position);
    MatrixOrthonormalizeForward(m);
    auto* unit = dynamic_cast<MVehicle*>(entity);
    if (PlacedByMessage(entity)) {
        const MFormation* formation = unit ? unit->formation : nullptr;
        if (formation && formation->Leader() && formation->Leader() != unit) return;
        const float heading = -std::atan2(direction.x, direction.z);
        PostRelocate(entity, nullptr, &heading, 0);
        return;
    }
    if (auto* squadron = dynamic_cast<MPlaneSquadron*>(entity)) {
        for (int32_t i = 0; i < MPlaneSquadron::kPlaces; ++i)
            if (SEntity* plane = squadron->Plane(i)) {
                m.SetTranslation(plane->GetWorldPosition());
                plane->SetWorldMatrix(m);
            }
        return;
    }
    if (auto* ship = MShip::FromEntity(entity)) {
        ship->SetTransform(m);
        return;
    }
    entity->SetWorldMatrix(m);
}

} // namespace

SCRIPT_BINDING(GetPosition) {
    SEntity* entity = f.Entity(0);
    if (entity) f.PushVector(entity->GetWorldPosition());
    return f.Results();
}

SCRIPT_BINDING(GetDirection) {
    SEntity* entity = f.Entity(0);
    if (entity) f.PushVector(entity->GetWorldMatrix().Axis(2));
    return f.Results();
}

SCRIPT_BINDING(GetRotation) {
    SEntity* entity = f.Entity(0);
    if (!entity) return 0;
    float pitch = 0.0f, heading = 0.0f, bank = 0.0f;
    MatrixToEulerAngles(entity->GetWorldMatrix(), pitch, heading, bank);
    f.PushVector({FoldedDegrees(pitch), FoldedDegrees(heading), FoldedDegrees(bank)});
    return f.Results();
}

SCRIPT_BINDING(RelativePosition) {
    SEntity* entity = f.Entity(0);
    const cVector3 offset = f.Vector(1);
    if (!entity || f.Failed()) return 0;
    cVector3 point;
    offset.Transform(entity->GetWorldMatrix(), point);
    f.PushVector(point);
    return f.Results();
}

SCRIPT_BINDING(GetRelativeSpeed) {
    SEntity* a = f.Entity(0);
    SEntity* b = f.Entity(1);
    if (!a || !b) return 0;
    f.PushFloat(ClosingSpeed(a, b));
    return f.Results();
}

SCRIPT_BINDING(GetETA) {
    SEntity* a = f.Entity(0);
    SEntity* b = f.Entity(1);
    if (!a || !b) return 0;
    const float speed = ClosingSpeed(a, b);
    if (speed > 0.001f)
        f.PushFloat((b->GetWorldPosition() - a->GetWorldPosition()).Length() / speed);
    else
        f.PushNil();
    return f.Results();
}

namespace {

// Grows the box by the mesh boxes of the node's subtree, each taken into the model's frame
// (toModel: the node's local frame into the model root's).
void AddMeshBoxes(const c3dNode* node, const cMatrix4& toModel, cBoundingBox& box, bool& found) {
    const auto* object = ClassCast<c3dObject>(node);
    if (object && object->HasMesh()) {
        const cBoundingBox local = object->GetLocalBoundingBox();
        for (int corner = 0; corner < 8; ++corner) {
            const cVector3 point{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                                 corner & 4 ? local.max.z : local.min.z};
            cVector3 inModel;
            TransformPoint(inModel, point, toModel);
            box.AddPoint(inModel);
        }
        found = true;
    }
    for (const c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
        cMatrix4 childToModel;
        child->GetLocalMatrix().Multiply(toModel, childToModel);
        AddMeshBoxes(child, childToModel, box, found);
    }
}

} // namespace

// The box of the model's meshes in the model's own frame: a model of several mesh parts gives the
// box that holds them all. An entity without a model mesh gets nothing.
SCRIPT_BINDING(GetBounding) {
    SEntity* entity = f.Entity(0);
    const c3dNode* model = entity ? entity->GetSceneNode() : nullptr;
    if (!model) return 0;
    cBoundingBox box;
    bool found = false;
    AddMeshBoxes(model, cMatrix4::Identity(), box, found);
    if (!found) return 0;
    f.PushVector(box.min);
    f.PushVector(box.max);
    return f.Results();
}

SCRIPT_BINDING(IsInPosition) {
    const auto* unit = dynamic_cast<MVehicle*>(f.Entity(0));
    const float radius = f.Number(1);
    f.PushBool(unit && unit->formation && unit->formation->IsInPosition(radius));
    return f.Results();
}

SCRIPT_BINDING(EntityTurnToEntity) {
    SEntity* entity = f.Entity(0);
    SEntity* target = f.Entity(1);
    if (!entity || !target) return 0;
    FacePoint(entity, target->GetWorldPosition(), f.Count() == 3 && f.Bool(2));
    return 0;
}

SCRIPT_BINDING(EntityTurnToPosition) {
    SEntity* entity = f.Entity(0);
    const cVector3 point = f.Vector(1);
    if (!entity || f.Failed()) return 0;
    FacePoint(entity, point, f.Count() == 3 && f.Bool(2));
    return 0;
}

SCRIPT_BINDING(PutTo) {
    SEntity* entity = f.Entity(0);
    const cVector3 position = f.Vector(1);
    if (!entity || f.Failed()) return 0;
    const float heading = EntityHeading(f.Number(2));
    const float* turn = f.Count() == 3 ? &heading : nullptr;
    if (PlacedByMessage(entity))
        PostRelocate(entity, &position, turn, 0);
    else
        Place(entity, position, turn);
    return 0;
}

SCRIPT_BINDING(PutFormationTo) {
    SEntity* entity = f.Entity(0);
    const cVector3 position = f.Vector(1);
    const int32_t shape = f.Count() >= 3 ? f.Integer(2) : -1;
    if (!entity || f.Failed()) return 0;
    const float heading = EntityHeading(f.Number(3));
    const float* turn = f.Count() == 4 ? &heading : nullptr;
    if (PlacedByMessage(entity)) {
        // The unit re-lays its formation out as it takes the message, when it leads one.
        PostRelocate(entity, &position, turn, shape);
        return 0;
    }
    auto* unit = dynamic_cast<MVehicle*>(entity);
    if (unit && unit->formation && shape >= 1 && shape <= 3) unit->formation->LayoutSlots(shape);
    Place(entity, position, turn);
    return 0;
}

SCRIPT_BINDING(PutRelTo) {
    SEntity* entity = f.Entity(0);
    SEntity* reference = f.Entity(1);
    const cVector3 offset = f.Vector(2);
    if (!entity || !reference || f.Failed()) return 0;
    cMatrix4 m = reference->GetWorldMatrix();
    cVector3 point;
    offset.Transform(m, point);
    if (entity->TypeCode() == EntityType::kShip && !entity->IsType(EntityType::kSubmarine)) point.y = 0.0f;
    m.SetTranslation(point);
    auto* unit = dynamic_cast<MVehicle*>(entity);
    if (unit)
        unit->SetTransform(m);
    else
        entity->SetWorldMatrix(m);
    if (f.Count() == 4) {
        if (unit)
            unit->SetHeading(EntityHeading(f.Number(3)));
        else
            Place(entity, point, nullptr);
    }
    // A networked leader calls its followers into their slots beside it.
    MFormation* formation = unit ? unit->formation : nullptr;
    if (formation && formation->Leader() == unit && entity->IsType(EntityType::kNetEntity))
        for (int32_t i = 0; i < formation->Count(); ++i)
            if (MVehicle* member = formation->Unit(i); member && member != unit) member->SetPosition({});
    return 0;
}
