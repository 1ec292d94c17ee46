#include "scene/anim/AnimationPlayer.h"

#include "scene/3dNode.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimGroupTable.h"

#include <cmath>

int32_t cAnimationPlayer::FindAnimation(const cString& name) const {
    // Every node of a model shares the model's group table, the root's included.
    const c3dNodeAnimator* animator = root ? root->GetAnimator() : nullptr;
    const cAnimGroupTable* table = animator ? animator->GetGroupTable() : nullptr;
    return table ? table->Find(name) : -1;
}

void cAnimationPlayer::SetFrame(int32_t index, float frame, int32_t) {
    if (!root || index < 0 || !std::isfinite(frame)) return;
    root->Animate(index, frame / kFramesPerSecond, true);
}
