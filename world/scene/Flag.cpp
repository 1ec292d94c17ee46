#include "world/scene/Flag.h"


#include <algorithm>

DEFINE_CLASS_INFO(MFlag, c3dObject, "MFlag")

MFlag::MFlag(const cString& name, const FlagDesc& newDesc) : c3dObject(name) {
    Attach(newDesc);
}

void MFlag::Attach(const FlagDesc& newDesc) {
    desc = newDesc;
    cloth = desc.cloth;
    if (!cloth) {
        subsetVertices = subsetTriangles = 0;
        return;
    }
    const FlagClothDesc& shape = cloth->Desc();
    subsetVertices = 2 * shape.w * shape.h;
    subsetTriangles = cloth->TriangleCount();
    SetBoundingSphere({0.0f, 0.0f, 0.0f, 4.0f * std::max(shape.width, shape.height)});
}

float MFlag::FadeFactor(float lodValue) {
    return (kFadeEnd - std::clamp(lodValue, kFadeStart, kFadeEnd)) / (kFadeEnd - kFadeStart);
}

void MFlag::Render(cRenderContext* context, float lodValue, float alpha, int32_t clipCode) {
    if (c3dNode* owner = GetParent()) {
        const uint32_t mask = owner->GetPassMask();
        SetPassMask(mask);
        for (c3dNode* child = GetFirstChild(); child; child = child->GetNextSibling())
            child->SetPassMask(mask);
    }
    if (lodValue > kFadeEnd) return;
    lastAlpha = alpha * FadeFactor(lodValue);
    ++draws;
    c3dNode::Render(context, lodValue, lastAlpha, clipCode);
}
