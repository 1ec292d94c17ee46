#include "scene/anim/3dNodeAnimator.h"

#include "scene/anim/AnimGroupTable.h"
#include "scene/anim/AnimTrack.h"
#include "scene/resources/OptimizedMatrixAnimation.h"

c3dNodeAnimator::~c3dNodeAnimator() {
    ReleaseRef(groupTable);
}

bool c3dNodeAnimator::SampleMatrix(cMatrix4& out, int32_t groupIndex, float time) {
    const cAnimTrack* track = GetTrack(groupIndex);
    if (!track) return false;
    cVector3 position = defaultPosition, rotation = defaultRotation, scale{1.0f, 1.0f, 1.0f};
    track->Sample(time, position, rotation, scale);
    MatrixScaleRotateTranslate(out, position, rotation, scale);
    return true;
}

bool c3dNodeAnimator::SampleChannel(float& out, int32_t groupIndex, int32_t channel, float time) {
    const cAnimTrack* track = GetTrack(groupIndex);
    const cAnimCurve* curve = track ? track->GetChannel(channel) : nullptr;
    if (!curve) return false;
    out = curve->Evaluate(time);
    return true;
}

void c3dNodeAnimator::UpdateGroupLengths() {
    if (!groupTable) return;
    for (size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i]) groupTable->SetLength(static_cast<int32_t>(i), tracks[i]->GetLength());
}

void c3dNodeAnimator::SetGroupTable(cAnimGroupTable* table) {
    SetRef(groupTable, table);
}

bool cOptimized3dNodeAnimator::SampleMatrix(cMatrix4& out, int32_t groupIndex, float time) {
    if (!enabled || !animation) return false;
    const float* m = animation->FindFrame(groupIndex, time);
    if (!m) return false;
    // Three columns of four floats: column j fills entry j of every row.
    for (int32_t column = 0; column < 3; ++column)
        for (int32_t row = 0; row < 4; ++row)
            out.m[row][column] = m[column * 4 + row];
    out.m[0][3] = out.m[1][3] = out.m[2][3] = 0.0f;
    out.m[3][3] = 1.0f;
    return true;
}

void cOptimized3dNodeAnimator::UpdateGroupLengths() {
    if (animation && GetGroupTable()) animation->RegisterGroups(*GetGroupTable());
}
