#pragma once
// A shader data source that hands a sampler a different texture every frame (the water's flip-book
// caustics and shore waves): drawing with a pass that binds the source sets the source's current
// texture on the sampler's stage and lets the source write its own constants for the drawn item.
// The kinds themselves belong to the water set-up.
#include "render/ShaderDataSource.h"

#include <cstdint>

class cObjectConstants;
class cShaderConstantTable;
class cTexture;
struct cRenderItem;

class cShaderTextureSource : public cShaderDataSource {
    DECLARE_CLASS_INFO()

public:
    // Advances the source to the time in milliseconds.
    virtual void Update(float timeMs) = 0;
    // Takes the textures of the named animation.
    virtual bool Load(const cString& name) = 0;
    virtual void SetIntensity(float intensity) = 0;
    virtual void SetTint(float r, float g, float b, float a) = 0;
    virtual void Clear() {}
    // The texture of the current frame (not counted), or none.
    virtual cTexture* GetTexture() = 0;
    // Writes the source's constants for the item into the staging registers, at the registers the
    // pass's two constant tables give.
    virtual void WriteConstants(const cRenderItem& item, const cShaderConstantTable* vertexTable,
                                const cShaderConstantTable* pixelTable, cObjectConstants& staging) = 0;
};
