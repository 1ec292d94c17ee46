#pragma once
// One rectangle of a texture atlas: its short name, the atlas file it came from, its texture and
// its texture-coordinate rectangle (also in 16-bit fixed point).
#include "core/String.h"

#include <cstdint>

class cTexture;

class cTextureAtlasItem {
public:
    cTextureAtlasItem(const cString& atlasFile, cTexture* texture, const cString& name)
        : atlasFile(atlasFile), texture(texture), name(name) {}

    // Fills the fixed-point values from U1, V1, U2 and V2.
    void ComputeFixedPoint();

    const cString& AtlasFile() const { return atlasFile; }
    cTexture* Texture() const { return texture; }
    const cString& Name() const { return name; }

    float u1 = 0.0f;
    float v1 = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
    // The values times 65535, truncated; then the V extent and the U extent.
    uint16_t fixedU1 = 0;
    uint16_t fixedV1 = 0;
    uint16_t fixedU2 = 0;
    uint16_t fixedV2 = 0;
    uint16_t fixedHeight = 0;
    uint16_t fixedWidth = 0;

private:
    cString atlasFile;
    // The manager's texture list holds the reference.
    cTexture* texture;
    cString name;
};
