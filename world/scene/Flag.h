#pragma once
// Minimal: a flag keeps what its mesh draws (the shared cloth's buffers, the shader and texture
// names, the subset's counts) and fades by level of detail; it lacks the mesh node and material
// of the drawable objects, so nothing reaches the device yet.
//
// One cloth flag on a unit model: a drawable named after the model's flag point that draws one of
// the game's three shared cloths, scaled to its own size. Flags come from a pool of 32 objects per
// block and give their objects back when their model goes.
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "scene/3dObject.h"
#include "world/scene/FlagCloth.h"

#include <cstdint>

class cD3DVertexBuffer;
class cD3DIndexBuffer;

class MFlag : public c3dObject, public cPooledObject<MFlag, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<MFlag, 32>::operator new;
    using cPooledObject<MFlag, 32>::operator delete;
    using cPooledObject<MFlag, 32>::Pool;

    static constexpr const char* kShader = "flag.mshd";
    // Flags fade out between these levels of detail and are not drawn beyond the second.
    static constexpr float kFadeStart = 0.4f;
    static constexpr float kFadeEnd = 0.5f;

    // The unit model fills the description (and chooses its cloth) first; then Attach.
    MFlag(const cString& name, const FlagDesc& desc);

    // Copies the description and takes the cloth's buffers and counts; the bounding sphere at the
    // origin has 4 x the larger of the cloth's width and height as its radius. Without a cloth the
    // flag has nothing to draw.
    void Attach(const FlagDesc& newDesc);
    // Takes the parent's pass mask for itself and its children, then draws with the alpha faded
    // by the level of detail; nothing beyond 0.5.
    void Render(cRenderContext* context, float lodValue, float alpha, int32_t clipCode) override;
    // 1 up to 0.4, falling to 0 at 0.5.
    static float FadeFactor(float lodValue);

    const FlagDesc& Desc() const { return desc; }
    const cString& Texture() const { return desc.texture; }
    cD3DVertexBuffer* VertexBuffer() const { return cloth ? cloth->VertexBuffer() : nullptr; }
    cD3DIndexBuffer* IndexBuffer() const { return cloth ? cloth->IndexBuffer() : nullptr; }
    // The subset: a triangle list over both sides of the cloth.
    int32_t SubsetVertexCount() const { return subsetVertices; }
    int32_t SubsetTriangleCount() const { return subsetTriangles; }
    // How often the flag was drawn, and with which alpha the last time.
    int32_t DrawCount() const { return draws; }
    float LastAlpha() const { return lastAlpha; }

private:
    FlagDesc desc;
    FlagCloth* cloth = nullptr;
    int32_t subsetVertices = 0;
    int32_t subsetTriangles = 0;
    int32_t draws = 0;
    float lastAlpha = 0.0f;
};
