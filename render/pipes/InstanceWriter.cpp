#include "render/pipes/InstanceWriter.h"

#include "render/batches/RenderItem.h"
#include "scene/3dNode.h"
#include "scene/lights/Light.h"
#include "scene/lights/LightSet.h"
#include "scene/lights/PointLight.h"

namespace {

// The world matrix's three columns, each with its translation component: the matrix transposed to
// three rows, as the instanced vertex shaders read it.
void WriteTransposedRows(c3dNode* node, float* out) {
    const cMatrix4 world = node ? node->WorldMatrix() : cMatrix4{};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            out[column * 4 + row] = world.m[row][column];
}

} // namespace

void cGenericInstanceWriter::WriteInstance(const cRenderItem& item, float* out) const {
    WriteTransposedRows(item.node, out);
}

void cBuildingInstanceWriter::WriteInstance(const cRenderItem& item, float* out) const {
    for (int32_t i = 0; i < 36; ++i)
        out[i] = 0.0f;
    WriteTransposedRows(item.node, out);
    cLightSet* set = item.node ? item.node->GetLightSet() : nullptr;
    int32_t lightCount = 0;
    if (set) {
        for (cLight* light : set->Lights()) {
            if (lightCount == 3) break;
            const float(&colour)[4] = light->GetDiffuseColor();
            for (int32_t c = 0; c < 4; ++c)
                out[12 + lightCount * 4 + c] = colour[c];
            // Point lights give their position, the others the direction they shine along.
            const cMatrix4& world = light->WorldMatrix();
            const cVector3 vector = dynamic_cast<cPointLight*>(light) ? world.Translation() : world.Axis(2);
            float* row = out + 24 + lightCount * 4;
            row[0] = vector.x;
            row[1] = vector.y;
            row[2] = vector.z;
            ++lightCount;
        }
    }
    out[24 + 3] = item.dissolve;
    out[28 + 3] = static_cast<float>(lightCount);
    out[32 + 3] = 0.0f;
}

cInstanceWriter* CreateInstanceWriter(const cString& kind) {
    if (kind.Length() == 7 && kind.EqualsNoCase("generic")) return new cGenericInstanceWriter();
    if (kind.Length() == 8 && kind.EqualsNoCase("building")) return new cBuildingInstanceWriter();
    return nullptr;
}
