#pragma once
// Minimal: a device texture for binding that survives device loss; it lacks names, the texture
// cache, and the cube and volume kinds.
//
// A texture of the renderer. It keeps its levels' contents across a re-creation of the device.
#include "core/RefCounted.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceObjectCopy.h"
#include "render/resources/DeviceResource.h"

class cTexture : public cRefCounted, public cDeviceResource {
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

    void ReleaseDeviceObject() override {
        if (!texture) return;
        kept = CopyTexture(*texture);
        texture->Release();
        texture = nullptr;
    }
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override {
        if (texture) return true;
        if (kept.levels.empty()) return true; // nothing was made
        texture = RestoreTexture(device, kept);
        if (texture) kept = {};
        return texture != nullptr;
    }
    bool IsDefaultPool() const override {
        return texture ? texture->GetDesc().Pool == D3DPOOL_DEFAULT : kept.pool == D3DPOOL_DEFAULT;
    }

private:
    platform::cGraphicsTexture* texture;
    sTextureCopy kept;
};
