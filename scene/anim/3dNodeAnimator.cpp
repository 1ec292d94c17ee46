#include "scene/anim/3dNodeAnimator.h"

#include "scene/anim/AnimGroupTable.h"

c3dNodeAnimator::~c3dNodeAnimator() {
    ReleaseRef(groupTable);
}

bool c3dNodeAnimator::SampleMatrix(cMatrix4& out, int32_t groupIndex, float time) {
    return false;
}

bool c3dNodeAnimator::SampleChannel(float& out, int32_t groupIndex, int32_t channel, float time) {
    return false;
}

void c3dNodeAnimator::SetGroupTable(cAnimGroupTable* table) {
    SetRef(groupTable, table);
}
