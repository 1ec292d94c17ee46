#pragma once
// One cloth flag on a unit model: a drawable named after the model's flag point that draws one of
// the game's three shared cloths, scaled to its own size. Flags come from a pool of 32 objects per
// block and give their objects back when their model goes. The mesh shares the cloth's vertex and
// index buffers; it is made at the first drawing after the cloth has its buffers on the device
// (the cloths fill them at their first vertex update), with the material of "flag.mshd" and the
// flag's texture.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "scene/3dObject.h"
#include "world/scene/FlagCloth.h"

#include <cstdint>

class cD3DVertexBuffer;
class cD3DIndexBuffer;
class cMaterial;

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
    // Takes the parent's pass mask for itself and its children, then draws its mesh (made here
    // the first time the cloth has buffers) with the alpha faded by the level of detail; nothing
    // beyond 0.5.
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
    // Makes the mesh over the cloth's buffers: one triangle-list subset of the material of
    // "flag.mshd" with the texture (when named). False, and no mesh, while the cloth has no buffers
    // or without a renderer device.
    bool BuildMesh();
    cMaterial* Material() const { return material.Get(); }
    // How often the flag was drawn, and with which alpha the last time.
    int32_t DrawCount() const { return draws; }
    float LastAlpha() const { return lastAlpha; }

private:
    FlagDesc desc;
    FlagCloth* cloth = nullptr;
    cRefPtr<cMaterial> material;
    int32_t subsetVertices = 0;
    int32_t subsetTriangles = 0;
    int32_t draws = 0;
    float lastAlpha = 0.0f;
};
