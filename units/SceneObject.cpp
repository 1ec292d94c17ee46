#include "units/SceneObject.h"

#include "camera/CameraEntity.h"
#include "core/math/BoundingBox.h"
#include "core/math/PlaneSet.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "units/SceneObjectClass.h"
#include "units/SceneObjectOwner.h"
#include "units/SoldierGlobals.h"
#include "world/GameWorld.h"
#include "world/scene/EntityModel.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kSoldierTypeCode = 58;

// E(yaw, pitch, roll) = RotZ(roll) x RotX(pitch) x RotY(yaw), row vectors.
cMatrix4 Euler(float yaw, float pitch, float roll) {
    cMatrix4 z, x, y, zx, out;
    MatrixRotationZ(z, roll);
    MatrixRotationX(x, pitch);
    MatrixRotationY(y, yaw);
    z.Multiply(x, zx);
    zx.Multiply(y, out);
    return out;
}

} // namespace

sSceneObjectView sSceneObjectView::Current() {
    sSceneObjectView view;
    const MSoldierGlobals* globals = GetSoldierGlobals();
    view.clipDistance = globals ? globals->clipDistance : 0.0f;
    view.fireClipDistance = globals ? globals->fireEfxClipDistance : 0.0f;
    MCameraEntity* mover = g_World ? g_World->CameraMover() : nullptr;
    if (!mover) return view;
    view.hasCamera = true;
    view.eye = mover->GetWorldPosition();
    if (g_World->camera) view.sinFov = std::sin(g_World->camera->GetHorizontalFov());
    if (cCamera* node = mover->Node()) view.frustum = &node->GetFrustum();
    return view;
}

MSceneObject::MSceneObject(MSceneObjectClass* classRecord) : classRecord(classRecord) {
    SetTypeCode(kTypeCode);
    const MSoldierGlobals* globals = GetSoldierGlobals();
    const float clip = globals ? globals->clipDistance : 0.0f;
    clipJitter = RandomFloat(0, -0.25f * clip, 0.25f * clip);
}

MSceneObject::~MSceneObject() {
    if (owner) owner->OnMemberDestroyed(this);
    if (fireEffect) {
        fireEffect->StopAndRelease();
        fireEffect->Release();
        fireEffect = nullptr;
    }
    c3dNode* root = GetSceneNode();
    model.reset();
    if (root) root->Detach();
}

void MSceneObject::Activate() {
    SEntity::Activate();
    SetName(classRecord ? classRecord->Name().CStr() : "");
    CreateModel();
}

c3dNode* MSceneObject::GetSceneNode() {
    return model && model->Resource() ? model->Resource()->GetRootNode() : nullptr;
}

void MSceneObject::CreateModel() {
    cSceneGeometryResource* mesh = classRecord ? classRecord->Mesh() : nullptr;
    if (!mesh || model) return;
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(mesh->BuildInstance(0, 1.0f));
    if (!instance || !instance->GetRootNode()) return;
    model = std::make_unique<MEntityModel>(this, instance.Get());
    c3dNode* root = instance->GetRootNode();
    root->SetLocalMatrix(localMatrix);
    if (parent && parent->IsType(EntityType::kLandscape)) {
        if (c3dNode* ground = parent->GetSceneNode()) {
            root->SetParent(ground);
            return;
        }
    } else if (parent && parent->IsType(EntityType::kFragile)) {
        SEntity* unit = parent;
        while (!unit->GetSceneNode() && unit->parent && unit->parent->IsType(EntityType::kFragile))
            unit = unit->parent;
        if (c3dNode* above = unit->GetSceneNode()) {
            root->SetParent(above);
            return;
        }
    }
    // No parent, a parent of another kind, or a unit chain without a model: the world's scene.
    if (g_World && g_World->scene) root->SetScene(g_World->scene.Get());
}

void MSceneObject::UpdateModel() {
    c3dNode* root = GetSceneNode();
    if (!root) return;
    root->SetLocalMatrix(localMatrix);
    if (!owner)
        root->SetDissolve(1.0f, true);
    else if (!ownFade)
        root->SetDissolve(owner->Opacity(), true);
}

void MSceneObject::Hide() {
    if (c3dNode* root = GetSceneNode()) root->SetDissolve(0.0f, false);
    if (active) DeactivateTree(false);
}

void MSceneObject::Show() {
    if (!active) ActivateTree(false);
}

bool MSceneObject::UpdateVisibility(const cVector3& position) {
    return UpdateVisibility(position, sSceneObjectView::Current());
}

bool MSceneObject::UpdateVisibility(const cVector3& position, const sSceneObjectView& view) {
    if (!view.hasCamera) return active;
    c3dNode* root = GetSceneNode();
    const float radius = root ? root->GetLocalBoundingSphere().w : kDefaultRadius;
    cBoundingBox box;
    box.min = {position.x - radius, position.y - radius, position.z - radius};
    box.max = {position.x + radius, position.y + radius, position.z + radius};
    const float distance = (position - view.eye).Length();
    const float measure = distance / radius * view.sinFov;
    const bool visible =
        measure < view.clipDistance + clipJitter && view.frustum && view.frustum->TestBox(box) != cPlaneSet::kOutside;
    if (visible) {
        if (!active) Show();
        return true;
    }
    if (active) Hide();
    return false;
}

cMatrix4 MSceneObject::FireEffectMatrix(const cVector3& firePoint, int32_t kind, bool soldier) {
    constexpr float kPi = std::numbers::pi_v<float>;
    if (!soldier) {
        cMatrix4 matrix = Euler(0.0f, kPi / 2.0f, 0.0f);
        matrix.SetTranslation(firePoint);
        return matrix;
    }
    cMatrix4 muzzle = Euler(0.0f, -kPi / 2.0f, 0.0f);
    cVector3 at = firePoint;
    if (kind == 1) at = at + cVector3{0.3f, 0.37f, 0.15f};
    if (kind == 2) at = at + cVector3{0.3f, -0.2f, 0.2f};
    muzzle.SetTranslation(at);
    // The turn about y also turns the offset: it comes out mirrored in x and z.
    cMatrix4 matrix;
    muzzle.Multiply(Euler(kPi, 0.0f, 0.0f), matrix);
    return matrix;
}

void MSceneObject::StartFireEffect(int32_t kind) {
    StartFireEffect(kind, sSceneObjectView::Current());
}

void MSceneObject::StartFireEffect(int32_t kind, const sSceneObjectView& view) {
    if (!classRecord || !classRecord->HasFirePoint()) return;
    if (fireEffect && !fireEffect->IsFinished()) return;
    if (fireEffect) {
        fireEffect->Release();
        fireEffect = nullptr;
    }
    if (!view.hasCamera) return;
    const cVector3 position = GetWorldPosition();
    if ((position - view.eye).Length() * view.sinFov > view.fireClipDistance) return;
    const bool soldier = IsType(kSoldierTypeCode);
    const cMatrix4 matrix = FireEffectMatrix(classRecord->FirePoint(), kind, soldier);
    fireEffect = AttachEffect(GetSceneNode(), classRecord->FakeFireEffect(), matrix, true, false, 0);
    // Other kinds' flashes end by themselves; a soldier's stays in the handle until the next one.
    if (fireEffect && !soldier) fireEffect->autoRelease = true;
}
