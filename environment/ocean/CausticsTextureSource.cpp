#include "environment/ocean/CausticsTextureSource.h"

#include "render/shaders/ShaderConstantTable.h"
#include "render/shaders/SystemConstants.h"

void cCausticsTextureSource::WriteConstants(const cRenderItem& item, const cShaderConstantTable* vertexTable,
                                            const cShaderConstantTable* pixelTable, cObjectConstants& staging) {
    const cShaderConstantTable* tables[2] = {vertexTable, pixelTable};
    for (int32_t stage = 0; stage < 2; ++stage) {
        const cShaderConstantTable* table = tables[stage];
        if (!table) continue;
        const bool pixel = stage == 1;
        if (const uint8_t reg = table->RegisterOf(cSystemConstants::kCausticsScale);
            reg != cShaderConstantTable::kUnused)
            staging.WriteVector(pixel, reg, 1, intensity, intensity, 0.0f, 0.0f);
        if (const uint8_t reg = table->RegisterOf(cSystemConstants::kCausticsColor);
            reg != cShaderConstantTable::kUnused)
            staging.WriteVector(pixel, reg, 1, tint[0], tint[1], tint[2], tint[3]);
    }
}
