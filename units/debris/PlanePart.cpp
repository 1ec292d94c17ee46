#include "units/debris/PlanePart.h"

#include "environment/Effect.h"
#include "scene/3dNode.h"

MPlanePart::MPlanePart(MSceneObjectClass* partClass, int32_t typeCode) : MSceneObject(partClass), typeCode(typeCode) {
    SetTypeCode(typeCode);
}

MPlanePart::~MPlanePart() {
    DropAttachedEffect();
}

void MPlanePart::SetAttachedEffect(cEffect* effect) {
    DropAttachedEffect();
    attachedEffect = effect;
}

void MPlanePart::DropAttachedEffect() {
    if (!attachedEffect) return;
    // The smoke stops now and releases itself once its last particles are gone.
    attachedEffect->StopAndRelease();
    attachedEffect->Release();
    attachedEffect = nullptr;
}

void MPlanePart::UpdateModel() {
    c3dNode* root = GetSceneNode();
    if (!root) return;
    root->SetLocalMatrix(localMatrix);
    root->SetDissolve(opacity, true);
}
