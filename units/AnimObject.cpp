#include "units/AnimObject.h"

#include "core/random/RandomThreads.h"
#include "scene/3dNode.h"
#include "units/AnimClass.h"

#include <cmath>

SAnimObject::SAnimObject(MAnimClass* animClass) : MSceneObject(animClass) {
    SetTypeCode(kTypeCode);
}

void SAnimObject::Activate() {
    MSceneObject::Activate();
    c3dNode* root = GetSceneNode();
    StartLoop(root ? root->GetAnimationGroupLength(0) : 0.0f);
}

void SAnimObject::StartLoop(float loopLength) {
    length = loopLength > 0.0f ? loopLength : 0.0f;
    phase = RandomFloat(0, 0.0f, length);
}

void SAnimObject::UpdateFrame(float frameTime) {
    phase = length > 0.0f ? std::fmod(phase + frameTime, length) : 0.0f;
    if (c3dNode* root = GetSceneNode()) root->Animate(0, phase, true);
    MSceneObject::UpdateFrame(frameTime);
}
