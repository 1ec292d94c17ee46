// The break of a hull in two: a clone of the ship's model split into a bow and a stern piece,
// each an entity with its own body; the ship itself goes.
#include "units/naval/ShipHull.h"

#include "core/random/RandomThreads.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "scene/3dNode.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/devices/Device.h"
#include "units/devices/Gun.h"
#include "units/naval/PlayOutEffect.h"
#include "units/naval/ShipPiece.h"
#include "world/GameWorld.h"
#include "world/scene/EntityModel.h"

namespace {

float Sign(float v) {
    return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f);
}

// The collision box the model gives the node, in the node's frame.
bool FindNodeBox(MShip* ship, c3dNode* node, cVector3& lo, cVector3& hi) {
    MEntityModel* model = ship ? ship->EntityModel() : nullptr;
    if (!model || !node) return false;
    for (const cModelCollisionShape& volume : model->PermanentVolumes())
        if (volume.Node() == node) {
            volume.GetBox(lo, hi);
            return true;
        }
    return false;
}

// Where the break tears the half: ahead of the bow's node (behind the stern's), a little off to
// the side and up or down.
cVector3 ExplosionPoint(const cMatrix4& m, float along) {
    const float a = RandomFloat(1, 0.0f, 1.5f) * Sign(RandomFloat(1, -1.0f, 1.0f));
    const float b = RandomFloat(1, 0.0f, 1.5f) * Sign(RandomFloat(1, -1.0f, 1.0f));
    return m.Translation() + m.Axis(2) * (along * RandomFloat(1, 10.0f, 20.0f)) + m.Axis(0) * a + m.Axis(1) * b;
}

// The weapon mounts go with the half they stand on: a mount ahead of the ship's centre with the
// bow, the rest (one exactly at the centre too) with the stern.
void ShareOutMounts(MShip* ship, c3dNode* clone, c3dNode* bow, c3dNode* stern) {
    const MShipClass* cls = ship->ShipClass();
    const float centreZ = cls ? cls->shipCenter.z : 0.0f;
    const cMatrix4& toShip = ship->modelRoot->GetInvWorldMatrix();
    for (SEntity* child = ship->firstChild; child; child = child->nextSibling) {
        auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MDevice*>(child) : nullptr;
        if (!mount || !mount->modelNode) continue;
        c3dNode* copy = clone->FindChild(mount->modelNode->GetName(), true);
        if (!copy) continue;
        cVector3 local;
        TransformPoint(local, mount->modelNode->GetWorldMatrix().Translation(), toShip);
        c3dNode* half = local.z > centreZ ? bow : stern;
        if (half) copy->SetParent(half);
    }
}

} // namespace

bool MShipHull::BreakInTwo() {
    // A second break (or a model without the two nodes) finds nothing to break.
    c3dNode* front = sections.frontNode;
    c3dNode* back = sections.backNode;
    if (!front || !back || !ship || !ship->modelRoot) return false;
    for (c3dNode* node : sections.interiorNodes)
        ShowHullNode(node);
    const cMatrix4 frontMatrix = front->GetWorldMatrix();
    const cMatrix4 backMatrix = back->GetWorldMatrix();
    back->SetName(cString("HATULLYA"));
    front->SetName(cString("ELELLYE"));
    cVector3 frontMin, frontMax, backMin, backMax;
    const bool frontShape = FindNodeBox(ship, front, frontMin, frontMax);
    const bool backShape = FindNodeBox(ship, back, backMin, backMax);

    // The clone's one reference is its tree's: the last piece to go releases it.
    c3dNode* clone = new c3dNode(ship->modelRoot->GetName());
    ship->modelRoot->CopyTo(clone, 6, nullptr);
    clone->SetDissolve(1.0f, false);
    if (g_World && g_World->scene) clone->SetScene(g_World->scene.Get());
    Dyn::Scene* scene = body ? body->GetScene() : nullptr;
    const float speedFactor = Sign(RandomFloat(1, -1.0f, 1.0f));

    auto* bow = new MShipPiece();
    auto* stern = new MShipPiece();
    // Partners first: a half that cannot float goes at once and leaves the clone to the other.
    bow->partner = stern;
    stern->partner = bow;
    auto setup = [&](MShipPiece* piece, const cMatrix4& matrix, const char* name, float along, bool hasShape,
                     const cVector3& lo, const cVector3& hi) {
        piece->AddToScene(nullptr, ship->world, cMatrix4{});
        piece->SetWorldMatrix(matrix);
        MShipPiece::SetupRecord record;
        record.ship = ship;
        record.node = clone->FindChild(cString(name), true);
        record.explosionPoint = ExplosionPoint(matrix, along);
        record.speedFactor = speedFactor;
        record.clone = clone;
        record.hasShape = hasShape;
        record.shapeMin = lo;
        record.shapeMax = hi;
        piece->Setup(record, scene);
    };
    setup(bow, frontMatrix, "ELELLYE", 1.0f, frontShape, frontMin, frontMax);
    setup(stern, backMatrix, "HATULLYA", -1.0f, backShape, backMin, backMax);
    // A half without a collision shape is gone already, and the clone with the second of them.
    const bool bowFloats = !bow->IsDetached();
    const bool sternFloats = !stern->IsDetached();
    if (bowFloats || sternFloats) {
        c3dNode* bowNode = clone->FindChild(cString("ELELLYE"), true);
        c3dNode* sternNode = clone->FindChild(cString("HATULLYA"), true);
        if (bowFloats) bow->AttachDeathEffects(bowNode);
        if (sternFloats) stern->AttachDeathEffects(sternNode);
        ShareOutMounts(ship, clone, bowNode, sternNode);
    }

    sections.frontNode = nullptr;
    sections.backNode = nullptr;
    const cVector3 at = ship->GetWorldMatrix().Translation();
    ship->Remove(1);
    DisableCollision();
    const MShipGlobals* globals = GetShipGlobals();
    PlayOutEffectAt(globals ? globals->effect154 : nullptr, at);
    return true;
}
