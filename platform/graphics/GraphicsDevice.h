#pragma once
// The graphics device layer in place of Direct3D 9: an adapter (what the display offers, and the
// maker of devices) and a device that keeps Direct3D's model of states, streams, targets, scenes,
// presentation and device loss, with its result codes. Device objects (surfaces, buffers,
// textures, shaders, declarations) are reference counted the way the renderer expects: a maker
// or getter hands out one reference, Release drops it.
//
// Backends: null (headless, real memory behind every lock, configurable capabilities, forced
// device loss), scripted (the null device with results injected and calls read back, for the
// failure paths) and gl (OpenGL 3.3 core on the window layer's context). CreateGraphicsAdapter
// chooses one from VARDECK_GRAPHICS ("gl", "null"); unset, headless processes (VARDECK_HEADLESS)
// get null and others gl.
#include "platform/graphics/GraphicsTypes.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class cGraphicsObject {
public:
    cGraphicsObject() = default;
    cGraphicsObject(const cGraphicsObject&) = delete;
    cGraphicsObject& operator=(const cGraphicsObject&) = delete;
    virtual ~cGraphicsObject() = default;

    void AddRef() { refs.fetch_add(1, std::memory_order_relaxed); }
    // Returns the references left; the object is gone at 0.
    int32_t Release() {
        const int32_t left = refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }
    int32_t RefCount() const { return refs.load(std::memory_order_relaxed); }

    // What a backend keeps beside the object (the gl names of a texture, buffer or shader); it
    // goes with the object.
    struct cBackendData {
        virtual ~cBackendData() = default;
    };
    std::unique_ptr<cBackendData> backendData;

private:
    std::atomic<int32_t> refs{1};
};

// A surface with memory of its own: rows of width × bits / 8 bytes (block formats by 4 × 4
// blocks). A backend may keep the pixels elsewhere (the gl back buffer) and fill the memory only
// when they are read.
class cGraphicsSurface : public cGraphicsObject {
public:
    explicit cGraphicsSurface(const D3DSURFACE_DESC& desc);

    const D3DSURFACE_DESC& GetDesc() const { return desc; }
    // flags are Direct3D's lock flags: D3DLOCK_READONLY marks no change.
    HRESULT LockRect(D3DLOCKED_RECT& locked, uint32_t flags = 0);
    void UnlockRect() {}
    // Counts the locks: a backend that copies the memory elsewhere copies again when it changed.
    uint32_t Version() const { return version; }
    void Touch() { ++version; }
    uint8_t* Bits() { return memory.data(); }
    int32_t Pitch() const { return pitch; }
    // A backend's own name for the surface (gl: 1 for the back buffer).
    uint32_t backendTag = 0;
    // The texture whose level this surface is (no reference: the texture clears it when it goes),
    // and the level.
    class cGraphicsTexture* owner = nullptr;
    uint32_t ownerLevel = 0;
    uint32_t ownerFace = 0;

private:
    D3DSURFACE_DESC desc;
    int32_t pitch = 0;
    uint32_t version = 0;
    std::vector<uint8_t> memory;
};

// A vertex or index buffer (type D3DRTYPE_VERTEXBUFFER or D3DRTYPE_INDEXBUFFER).
class cGraphicsBuffer : public cGraphicsObject {
public:
    cGraphicsBuffer(uint32_t type, uint32_t length, uint32_t usage, uint32_t format, uint32_t pool);

    // A byte range [begin, end) of the buffer.
    struct sRange {
        uint32_t begin = 0, end = 0;
        bool operator==(const sRange&) const = default;
    };
    // Past this many separate ranges the written ones are kept as the one range covering them.
    static constexpr size_t kMaxWrittenRanges = 8;

    // flags are Direct3D's lock flags (D3DLOCK_*); the memory stays the buffer's either way
    // (D3DLOCK_DISCARD and D3DLOCK_NOOVERWRITE change nothing in it), so the bytes outside a lock
    // keep what they held.
    HRESULT Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags = 0);
    void Unlock() {}
    uint32_t Version() const { return version; }
    // The ranges locked for writing since they were last forgotten, in order and apart (touching
    // and overlapping locks joined): a backend that keeps a copy of the memory elsewhere copies
    // only these, then forgets them.
    const std::vector<sRange>& WrittenRanges() const { return written; }
    void ForgetWrittenRanges() { written.clear(); }
    // The flags of the latest lock.
    uint32_t LastLockFlags() const { return lastLockFlags; }
    uint32_t GetType() const { return type; }
    uint32_t GetLength() const { return static_cast<uint32_t>(memory.size()); }
    uint32_t GetUsage() const { return usage; }
    // The fixed-function format of a vertex buffer, the index format of an index buffer.
    uint32_t GetFormat() const { return format; }
    uint32_t GetPool() const { return pool; }
    const uint8_t* Data() const { return memory.data(); }

private:
    uint32_t type, usage, format, pool;
    uint32_t version = 0;
    uint32_t lastLockFlags = 0;
    std::vector<uint8_t> memory;
    std::vector<sRange> written;
};

// A texture: a 2D texture (its levels are surfaces of halving size), a cube texture (six faces,
// each such a chain of square surfaces, in D3DCUBEMAP_FACE order) or a volume texture (levels of
// halving width, height and depth, each one block of slices).
class cGraphicsTexture : public cGraphicsObject {
public:
    // One level of a volume texture: depth slices of rows, packed (block formats by rows of 4 x 4
    // blocks).
    struct sVolumeLevel {
        uint32_t width = 0, height = 0, depth = 0;
        int32_t rowPitch = 0, slicePitch = 0;
        uint32_t version = 0;
        std::vector<uint8_t> memory;
    };

    // A 2D texture; 0 levels asks for the whole chain down to 1 x 1.
    cGraphicsTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool);
    // A texture of the resource type: D3DRTYPE_TEXTURE (depth ignored), D3DRTYPE_CUBETEXTURE
    // (faces of width x width; height and depth ignored) or D3DRTYPE_VOLUMETEXTURE.
    cGraphicsTexture(uint32_t type, uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                     uint32_t format, uint32_t pool);
    ~cGraphicsTexture() override;

    uint32_t GetType() const { return type; }
    uint32_t GetLevelCount() const { return levelCount; }
    // The description of level 0 (of face 0 of a cube; the slices' size of a volume).
    const D3DSURFACE_DESC& GetDesc() const { return desc; }
    // Slices of level 0: 1 but for a volume texture.
    uint32_t GetDepth() const { return depth; }
    // The level's surface without a new reference (null past the last level, and for a volume).
    cGraphicsSurface* PeekLevel(uint32_t level) const { return PeekFace(0, level); }
    cGraphicsSurface* PeekFace(uint32_t face, uint32_t level) const;
    // A new reference to level's surface, or null past the last level.
    cGraphicsSurface* GetSurfaceLevel(uint32_t level) { return GetCubeMapSurface(0, level); }
    // A new reference to a face's level surface (a 2D texture has face 0 only), or null.
    cGraphicsSurface* GetCubeMapSurface(uint32_t face, uint32_t level);
    // A volume texture's level (null past the last level, and for the other kinds).
    const sVolumeLevel* PeekVolumeLevel(uint32_t level) const {
        return level < volumeLevels.size() ? &volumeLevels[level] : nullptr;
    }
    // flags are Direct3D's lock flags: D3DLOCK_READONLY marks no change.
    HRESULT LockBox(uint32_t level, D3DLOCKED_BOX& locked, uint32_t flags = 0);
    void UnlockBox(uint32_t) {}

private:
    uint32_t type;
    uint32_t levelCount = 0;
    uint32_t depth = 1;
    D3DSURFACE_DESC desc;
    // Face-major: the levels of face 0, then of face 1, ...
    std::vector<cGraphicsSurface*> surfaces;
    std::vector<sVolumeLevel> volumeLevels;
};

class cGraphicsShader : public cGraphicsObject {
public:
    cGraphicsShader(bool pixel, const void* code, uint32_t size);
    bool IsPixelShader() const { return pixel; }
    const std::vector<uint8_t>& Code() const { return code; }

private:
    bool pixel;
    std::vector<uint8_t> code;
};

// One element of a vertex declaration, as Direct3D 9 lays it out.
struct D3DVERTEXELEMENT9 {
    uint16_t Stream = 0;
    uint16_t Offset = 0;
    uint8_t Type = 0;
    uint8_t Method = 0;
    uint8_t Usage = 0;
    uint8_t UsageIndex = 0;
};

class cGraphicsDeclaration : public cGraphicsObject {
public:
    cGraphicsDeclaration(const D3DVERTEXELEMENT9* elements, uint32_t count) : elements(elements, elements + count) {}
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return elements; }

private:
    std::vector<D3DVERTEXELEMENT9> elements;
};

// An occlusion query: the samples that passed the depth and stencil tests between its begin and
// its end.
class cGraphicsQuery : public cGraphicsObject {
public:
    explicit cGraphicsQuery(uint32_t type) : type(type) {}
    uint32_t GetType() const { return type; }
    // flags D3DISSUE_BEGIN or D3DISSUE_END.
    virtual HRESULT Issue(uint32_t flags);
    // Writes the count (size 4 or more) when it is there: D3D_OK, else S_FALSE; D3DERR_INVALIDCALL
    // before an end was issued. flags may hold D3DGETDATA_FLUSH.
    virtual HRESULT GetData(void* data, uint32_t size, uint32_t flags);

protected:
    uint32_t type;
    bool begun = false, ended = false;
    uint32_t samples = 0;
};

class cGraphicsDevice {
public:
    virtual ~cGraphicsDevice() = default;

    // Makes the device usable on the calling thread (the gl context follows the device lock) and
    // gives it up again.
    virtual void AttachThread() {}
    virtual void DetachThread() {}

    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS& parameters) = 0;
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Present() = 0;
    // Waits until the device has carried out everything it was given (a software rasteriser's
    // threads included); devices that draw nothing return at once.
    virtual void Finish() {}

    virtual HRESULT SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual HRESULT SetTextureStageState(uint32_t stage, uint32_t type, uint32_t value) = 0;
    virtual HRESULT SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) = 0;
    virtual HRESULT SetTexture(uint32_t sampler, cGraphicsTexture* texture) = 0;
    virtual HRESULT SetTransform(uint32_t state, const float matrix[16]) = 0;

    virtual HRESULT SetStreamSource(uint32_t stream, cGraphicsBuffer* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual HRESULT SetStreamSourceFreq(uint32_t stream, uint32_t divider) = 0;
    virtual HRESULT SetIndices(cGraphicsBuffer* buffer) = 0;
    virtual HRESULT SetVertexDeclaration(cGraphicsDeclaration* declaration) = 0;
    virtual HRESULT SetFVF(uint32_t fvf) = 0;
    virtual HRESULT SetVertexShader(cGraphicsShader* shader) = 0;
    virtual HRESULT SetPixelShader(cGraphicsShader* shader) = 0;
    virtual HRESULT SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count) = 0;
    virtual HRESULT SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count) = 0;

    virtual HRESULT DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) = 0;
    virtual HRESULT DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                         uint32_t startIndex, uint32_t primitiveCount) = 0;
    virtual HRESULT DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) = 0;
    virtual HRESULT DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount,
                                           uint32_t primitiveCount, const void* indices, uint32_t indexFormat,
                                           const void* vertices, uint32_t stride) = 0;
    // Clears the rectangles (none: the whole viewport) of the current targets.
    virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t colour, float z,
                          uint32_t stencil) = 0;

    // Getters hand out a new reference.
    virtual HRESULT SetRenderTarget(uint32_t index, cGraphicsSurface* surface) = 0;
    virtual HRESULT GetRenderTarget(uint32_t index, cGraphicsSurface** surface) = 0;
    virtual HRESULT SetDepthStencilSurface(cGraphicsSurface* surface) = 0;
    virtual HRESULT GetDepthStencilSurface(cGraphicsSurface** surface) = 0;
    virtual HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, cGraphicsSurface** surface) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9& viewport) = 0;
    virtual HRESULT SetScissorRect(const RECT& rect) = 0;
    virtual HRESULT SetClipPlane(uint32_t index, const float plane[4]) = 0;

    virtual HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t pool,
                                                cGraphicsSurface** surface) = 0;
    virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                  uint32_t pool, cGraphicsTexture** texture) = 0;
    // A cube texture of six faces of edgeLength, and a volume texture.
    virtual HRESULT CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, uint32_t format,
                                      uint32_t pool, cGraphicsTexture** texture) = 0;
    virtual HRESULT CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels,
                                        uint32_t usage, uint32_t format, uint32_t pool, cGraphicsTexture** texture) = 0;
    // A default-pool colour surface to draw into, and a depth-stencil surface.
    virtual HRESULT CreateRenderTarget(uint32_t width, uint32_t height, uint32_t format, uint32_t multisampleType,
                                       bool lockable, cGraphicsSurface** surface) = 0;
    virtual HRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format,
                                              uint32_t multisampleType, bool discard, cGraphicsSurface** surface) = 0;
    // D3DQUERYTYPE_OCCLUSION is the one query type there is; others answer D3DERR_NOTAVAILABLE.
    virtual HRESULT CreateQuery(uint32_t type, cGraphicsQuery** query) = 0;
    virtual HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                       cGraphicsBuffer** buffer) = 0;
    virtual HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                      cGraphicsBuffer** buffer) = 0;
    virtual HRESULT CreateVertexShader(const void* code, uint32_t size, cGraphicsShader** shader) = 0;
    virtual HRESULT CreatePixelShader(const void* code, uint32_t size, cGraphicsShader** shader) = 0;
    virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements, uint32_t count,
                                            cGraphicsDeclaration** declaration) = 0;
    // Copies a render target into a system-memory surface of its size and format.
    virtual HRESULT GetRenderTargetData(cGraphicsSurface* source, cGraphicsSurface* destination) = 0;
    // Fills the rectangle (null: all) of a surface with an ARGB colour.
    virtual HRESULT ColorFill(cGraphicsSurface* surface, const RECT* rect, uint32_t colour) = 0;
    // Copies all of source into all of destination without filtering (sizes must match) and
    // converts between the 32-bit formats: the one surface copy the renderer asks of the helper
    // library.
    virtual HRESULT LoadSurfaceFromSurface(cGraphicsSurface* destination, cGraphicsSurface* source) = 0;
    // Copies a rectangle of a colour surface (null: all of it) into a rectangle of another (null:
    // all of it), scaled with filter (D3DTEXF_NONE, D3DTEXF_POINT or D3DTEXF_LINEAR). The
    // destination is a render target or a level of a render-target texture; both have the same
    // format family (32-bit colour).
    virtual HRESULT StretchRect(cGraphicsSurface* source, const RECT* sourceRect, cGraphicsSurface* destination,
                                const RECT* destRect, uint32_t filter) = 0;
    // The rectangles StretchRect works on: null stands for the whole surface. False when either
    // is empty or passes its surface's edge.
    static bool ResolveStretchRects(const D3DSURFACE_DESC& from, const RECT* sourceRect, const D3DSURFACE_DESC& to,
                                    const RECT* destRect, RECT& source, RECT& destination);

    virtual void SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP& ramp) = 0;
    // Returns the visibility before the call.
    virtual bool ShowCursor(bool show) = 0;
};

// Adapter 0 of the display: what it offers, and the maker of its devices.
class cGraphicsAdapter {
public:
    virtual ~cGraphicsAdapter() = default;

    virtual const char* Name() const = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t format) = 0;
    virtual HRESULT EnumAdapterModes(uint32_t format, uint32_t index, D3DDISPLAYMODE& mode) = 0;
    virtual HRESULT GetDeviceCaps(D3DCAPS9& caps) = 0;
    virtual HRESULT CheckDeviceFormat(uint32_t adapterFormat, uint32_t usage, uint32_t resourceType,
                                      uint32_t format) = 0;
    virtual HRESULT CheckDeviceMultiSampleType(uint32_t format, bool windowed, uint32_t multisampleType) = 0;
    // The adapter's description (gl: GL_RENDERER once a device exists).
    virtual std::string GetDescription() = 0;
    virtual HRESULT CreateDevice(void* window, uint32_t behaviourFlags, D3DPRESENT_PARAMETERS& parameters,
                                 std::unique_ptr<cGraphicsDevice>& device) = 0;
};

// The backend the environment names (see the top of this file).
std::unique_ptr<cGraphicsAdapter> CreateGraphicsAdapter();

} // namespace platform
