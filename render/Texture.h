#pragma once
// The base of every texture the renderer hands out: loaded by name, made in code, or made by the
// render-target code. It holds the device texture to bind, the name it was loaded under (empty
// for textures made in code), the level count and format, the creation flags (see
// render/ResourceFlags.h) and a serial number in creation order.
//
// The kinds derive from it (cTexture2D and cD3DTexture2D in render/resources/). A texture of the
// base alone is a plain 2D texture that keeps its levels' contents across a re-creation of the
// device.
#include "core/RefCounted.h"
#include "core/String.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/resources/DeviceObjectCopy.h"
#include "render/resources/DeviceResource.h"

#include <cstdint>

class cTextureCache;

class cTexture : public cRefCounted, public cDeviceResource {
public:
    // What GetKind answers.
    static constexpr int32_t kKind2D = 0;
    static constexpr int32_t kKindCube = 1;
    static constexpr int32_t kKindVolume = 2;
    // The creation-flag bit GetReservedFlag reports; nothing sets it.
    static constexpr uint32_t kReservedFlag = 1u << 25;

    // Each takes a reference of its own on texture (which may be null).
    explicit cTexture(platform::cGraphicsTexture* texture, uint32_t flags = 0);
    cTexture(const cString& name, platform::cGraphicsTexture* texture, uint32_t flags);
    ~cTexture() override;

    const cString& GetName() const { return name; }
    void SetName(const cString& newName);
    uint32_t GetLevelCount() const { return levelCount; }
    uint32_t GetFormat() const { return format; }
    uint32_t GetFlags() const { return flags; }
    // The number of textures made in the process before this one.
    uint32_t GetSerial() const { return serial; }
    bool GetReservedFlag() const { return (flags & kReservedFlag) != 0; }

    // The cache that lists the texture under its name: the texture leaves it when it goes. The
    // cache sets it, and clears it when the cache goes first.
    void SetCache(cTextureCache* owner) { cache = owner; }
    cTextureCache* GetCache() const { return cache; }

    // Called when the texture's file changed on disk.
    virtual void Reload() {}
    // The bytes of the file it was loaded from (0 for textures made in code).
    virtual uint32_t GetDataSize() const { return 0; }
    virtual int32_t GetKind() const { return kKind2D; }
    virtual bool IsReserved() const { return false; }
    // The device texture to bind, or null while there is none.
    virtual platform::cGraphicsTexture* GetDeviceTexture() const { return texture; }
    platform::cGraphicsTexture* GetBaseTexture() const { return GetDeviceTexture(); }

    // Around a reset of the device, for textures made in code: give up the device texture and
    // make it again.
    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset(platform::cGraphicsDevice&) {}
    // Around a re-creation of the device, for loaded textures: give up the device texture and
    // make it again from the file kept in memory.
    virtual void ReleaseDeviceTexture() {}
    virtual void RestoreFromImage(platform::cGraphicsDevice&) {}

    // The renderer's device-loss walk (cDeviceResource). The base keeps a copy of the levels.
    void ReleaseDeviceObject() override;
    bool RecreateDeviceObject(platform::cGraphicsDevice& device) override;
    bool IsDefaultPool() const override;

protected:
    // Holds made from now on (taking over the caller's reference) and reads its level count and
    // format; the previous device texture is released. Null keeps the fields as they were.
    void AdoptDeviceTexture(platform::cGraphicsTexture* made);

    cString name;
    platform::cGraphicsTexture* texture = nullptr;
    uint32_t levelCount = 0;
    uint32_t format = 0;
    uint32_t flags = 0;
    uint32_t serial = 0;
    // The pool of the device texture, remembered while there is none.
    uint32_t pool = D3DPOOL_MANAGED;

private:
    sTextureCopy kept;
    cTextureCache* cache = nullptr;
};
