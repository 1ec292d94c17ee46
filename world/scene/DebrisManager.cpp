#include "world/scene/DebrisManager.h"

#include "core/math/Matrix4.h"
#include "environment/WaterEnvironment.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/geometry/Conversions.h"
#include "physics/shapes/Shape.h"
#include "scene/3dNode.h"
#include "world/GameWorld.h"
#include "world/scene/EntityModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kGravity = 10.0f;
constexpr float kUnderwaterDamping = 2.0f;

Dyn::Vec3 ToDyn(const cVector3& v) {
    return {v.x, v.y, v.z};
}

// The offset turned into the matrix's axes.
cVector3 Turned(const cVector3& offset, const cMatrix4& m) {
    return m.Axis(0) * offset.x + m.Axis(1) * offset.y + m.Axis(2) * offset.z;
}

// The water environment's height at (x, z): the sea at rest without one.
float WaterHeightAt(float x, float z) {
    const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
    return water ? water->GetWaterHeight(x, z) : 0.0f;
}

} // namespace

MDebrisManager::~MDebrisManager() {
    for (MDebrisPiece& piece : pieces)
        if (piece.ownsNode) piece.node->ReleaseTree();
}

void MDebrisManager::AddPiece(const MDebrisPieceDesc& d, bool scaleVelocity) {
    if (!d.node) return;
    if (!scene) {
        if (d.ownsNode) d.node->ReleaseTree();
        return;
    }
    const cMatrix4& world = d.node->GetWorldMatrix();
    Dyn::BodyDesc desc;
    desc.transform = Dyn::FromMatrix44(world);
    desc.transform.translation = ToDyn(world.Axis(3) + Turned(d.centreOffset, world));
    desc.linearVelocity = ToDyn(d.linearVelocity);
    desc.angularVelocity = ToDyn(d.angularVelocity);
    const float damping = desc.transform.translation.y > 0.0f ? 0.0f : kUnderwaterDamping;
    desc.linearDamping = damping;
    desc.angularDamping = damping;
    desc.maxLinearSpeed = 1000.0f;
    desc.maxAngularSpeed = 2.0f;
    desc.userData = d.user;
    const Dyn::ShapeDesc* shapes[1] = {d.shape};
    if (d.shape) {
        d.shape->groupBits = 4;
        d.shape->maskBits = 13;
        desc.shapes = shapes;
        desc.shapeCount = 1;
    }
    Dyn::Body* body = scene->CreateBody(desc);
    if (!body) {
        if (d.ownsNode) d.node->ReleaseTree();
        return;
    }
    if (!body->GetShape()) {
        cBoundingBox box = d.node->GetLocalBoundingBox();
        // A node without bounds flies as a metre cube about its origin rather than with the
        // inverted box's negative mass.
        if (!(box.min.x <= box.max.x && box.min.y <= box.max.y && box.min.z <= box.max.z))
            box = cBoundingBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
        body->SetLocalBounds(ToDyn(box.min - d.centreOffset), ToDyn(box.max - d.centreOffset));
    }
    Dyn::Vec3 lo, hi;
    body->GetBounds(lo, hi);
    const float ex = hi.x - lo.x, ey = hi.y - lo.y, ez = hi.z - lo.z;
    const float mass = ex * ey * ez / 10.0f;
    cVector3 velocity = d.linearVelocity;
    if (scaleVelocity) velocity = velocity * (1.0f / ((mass + 1.1f - 1.0f) / 1.1f));
    body->SetLinearVelocity(ToDyn(velocity));
    body->SetMass(mass);
    body->SetInertia(
        {mass / 5.0f * (ey * ey + ez * ez), mass / 5.0f * (ex * ex + ez * ez), mass / 5.0f * (ex * ex + ey * ey)});
    pieces.push_back({d.node, d.lifetime, d.reserved, body, d.centreOffset, d.buoyancyDivisor, d.ownsNode});
}

void MDebrisManager::StepBuoyancy(float) {
    steps.Record();
    for (MDebrisPiece& piece : pieces) {
        Dyn::Body* body = piece.body;
        const Dyn::Matrix34& t = body->GetTransform();
        const float water = WaterHeightAt(t.translation.x, t.translation.z);
        Dyn::Vec3 lo, hi;
        body->GetBounds(lo, hi);
        const float halfHeight =
            0.5f * (std::fabs(t.rotation.r0.y) * (hi.x - lo.x) + std::fabs(t.rotation.r1.y) * (hi.y - lo.y) +
                    std::fabs(t.rotation.r2.y) * (hi.z - lo.z));
        float submerged;
        if (halfHeight > 0.0f)
            submerged = std::clamp((water - (t.translation.y - halfHeight)) / (2.0f * halfHeight), 0.0f, 1.0f);
        else
            // A body without height has no fraction: it is in the water or out of it.
            submerged = t.translation.y < water ? 1.0f : 0.0f;
        // A piece without extent has no mass (its inverse mass is 0): it gets no lift.
        const float inverseMass = body->GetMotion()->inverseMass;
        const float mass = inverseMass > 0.0f ? 1.0f / inverseMass : 0.0f;
        body->SetForce({0.0f, mass * kGravity * submerged / piece.buoyancyDivisor, 0.0f});
        body->SetAngularDamping(submerged);
        body->SetLinearDamping(submerged);
    }
}

void MDebrisManager::Update(float frameTime, float stepFraction) {
    updates.Record();
    for (size_t i = 0; i < switches.size();) {
        MDelayedVariantSwitch& entry = switches[i];
        entry.delay -= frameTime;
        if (entry.delay >= 0.0f) {
            ++i;
            continue;
        }
        if (entry.model) {
            const int32_t count = entry.model->GetVariantCount();
            entry.model->SelectVariant(count > 0 ? count - 1 : 0);
        }
        entry = switches.back();
        switches.pop_back();
    }

    for (size_t i = 0; i < pieces.size();) {
        MDebrisPiece& piece = pieces[i];
        piece.lifetime -= frameTime;
        const cMatrix4 moved = Dyn::ToMatrix44(piece.body->GetInterpolatedTransform(stepFraction));
        const cVector3 centre = moved.Axis(3);
        const cVector3 origin = centre - Turned(piece.centreOffset, moved);

        const cMatrix4& old = piece.node->WorldMatrix();
        const float oldCentreHeight = old.Axis(3).y + Turned(piece.centreOffset, old).y;
        if (oldCentreHeight > 0.0f && centre.y < 0.0f) {
            const float fall = piece.body->GetLinearVelocity().y;
            float id = -1.0f;
            if (fall < -splashSpeed[1])
                id = splashFxId[1];
            else if (fall < -splashSpeed[0])
                id = splashFxId[0];
            const int32_t effect = static_cast<int32_t>(id);
            if (effect >= 0 && splash) splash(effect, centre);
        }
        cMatrix4 placed = moved;
        placed.SetAxis(3, origin);
        piece.node->SetWorldMatrix(placed);

        if (piece.lifetime <= 0.0f || centre.y < kSinkDepth) {
            Release(piece);
            // Detaching lets the node's reference go.
            piece.node->Detach();
            piece = pieces.back();
            pieces.pop_back();
            continue;
        }
        if (piece.lifetime < kFadeTime) {
            if (piece.buoyancyDivisor < 1.0f) piece.buoyancyDivisor = 1.5f;
            piece.node->SetDissolve(piece.lifetime / kFadeTime, false);
        }
        ++i;
    }
}

void MDebrisManager::Release(MDebrisPiece& piece) {
    if (scene && piece.body) scene->RemoveBody(piece.body);
    piece.body = nullptr;
}

void MDebrisManager::Clear() {
    for (MDebrisPiece& piece : pieces) {
        Release(piece);
        if (piece.ownsNode) piece.node->ReleaseTree();
    }
    pieces.clear();
    switches.clear();
}
