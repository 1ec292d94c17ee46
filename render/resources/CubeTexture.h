#pragma once
// The interface of cube textures: six square faces of mip chains.
#include "render/Surface.h"
#include "render/Texture.h"

class cCubeTexture : public cTexture {
public:
    using cTexture::cTexture;

    int32_t GetKind() const override { return kKindCube; }
    // Writes face 0 of level 0 in an image format of cSurface::Save.
    virtual bool Save(const cString&, int32_t) { return false; }
    // A new surface of the face's level for the caller (not cached), or null.
    virtual cSurface* GetFaceSurface(uint32_t, uint32_t) { return nullptr; }
    virtual uint32_t GetEdgeLength() const = 0;
    virtual uint32_t GetHeight() const = 0;
};
