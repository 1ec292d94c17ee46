#pragma once
// Minimal: wraps one device texture for binding; it lacks names, loading, the texture cache, the
// kinds (cube, volume, created) and the device-loss virtuals.
//
// A texture of the renderer.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"

class cTexture : public cRefCounted {
public:
    // Takes a reference of its own on texture.
    explicit cTexture(platform::cGraphicsTexture* texture) : texture(texture) {
        if (texture) texture->AddRef();
    }
    ~cTexture() override {
        if (texture) texture->Release();
    }
    // The device texture bound for this object.
    platform::cGraphicsTexture* GetBaseTexture() const { return texture; }

private:
    platform::cGraphicsTexture* texture;
};
