#include "scene/anim/AnimTrack.h"

#include <algorithm>

void cAnimTrack::SetChannel(int32_t index, std::unique_ptr<cAnimCurve> curve) {
    if (index < 0 || index >= kChannelCount) return;
    if (curve) curve->BuildSearchIndex();
    channels[index] = std::move(curve);
    UpdateLength(index);
}

void cAnimTrack::UpdateLength(int32_t index) {
    if (const cAnimCurve* curve = GetChannel(index); curve && curve->KeyCount() > 0)
        length = std::max(length, curve->LastTime());
}

void cAnimTrack::Sample(float time, cVector3& position, cVector3& rotation, cVector3& scale) const {
    float* targets[9] = {&position.x, &position.y, &position.z, &rotation.x, &rotation.y,
                         &rotation.z, &scale.x,    &scale.y,    &scale.z};
    for (int32_t i = 0; i < 9; ++i)
        if (channels[i]) *targets[i] = channels[i]->Evaluate(time);
}
