// The GL backend's copy of a vertex buffer follows its locks: only the ranges locked for writing
// since the last draw are copied, so a partly locked dynamic buffer draws what its locks wrote and
// keeps the rest. And the user clip planes cut what a shader draws, as on Direct3D 9, where they
// apply to the shader's clip-space position (the sea's mirror views clip at the water by them).
// Drawn on llvmpipe under SDL's offscreen driver, four quads side by side from one buffer, each
// quad's colour read back from the middle of its column.
#include "platform/graphics/GraphicsDevice.h"
#include "platform/graphics/ShaderCode.h"
#include "render/Renderer.h"
#include "support/GlRendererFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace platform;

namespace {

const char* const kVertexShader = R"(
struct VS_OUT { float4 position : POSITION; float4 colour : TEXCOORD0; };
VS_OUT main(float2 position : POSITION, float4 colour : TEXCOORD0) {
    VS_OUT o;
    o.position = float4(position, 0.5, 1.0);
    o.colour = colour;
    return o;
}
)";

const char* const kPixelShader = R"(
float4 main(float4 colour : TEXCOORD0) : COLOR {
    return colour;
}
)";

constexpr int32_t kUploadWidth = 64, kUploadHeight = 16;
constexpr uint32_t kQuads = 4;
constexpr uint32_t kVertexBytes = 6 * sizeof(float); // position xy, colour rgba
constexpr uint32_t kQuadBytes = 4 * kVertexBytes;    // a strip of four corners

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

class GlBufferUploadTest : public GlRendererFixture {
protected:
    void SetUpDrawing() {
        cGraphicsDevice* device = renderer->GetDevice();
        ASSERT_EQ(renderer->CompileVertexShader(cString("colour"), "vs_3_0", kVertexShader, &vertexShader), D3D_OK);
        ASSERT_EQ(
            renderer->CompilePixelShader(cString("colour"), "ps_3_0", kPixelShader, &pixelShader, nullptr, nullptr),
            D3D_OK);
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 8, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
        ASSERT_EQ(device->CreateVertexDeclaration(elements, 3, &declaration), D3D_OK);
        ASSERT_EQ(device->CreateVertexBuffer(kQuads * kQuadBytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0,
                                             D3DPOOL_DEFAULT, &buffer),
                  D3D_OK);
    }
    void TearDown() override {
        for (cGraphicsObject* object : std::array<cGraphicsObject*, 4>{vertexShader, pixelShader, declaration, buffer})
            if (object) object->Release();
        GlRendererFixture::TearDown();
    }

    // Quad i's corners, covering column i of the back buffer, in the colour.
    static void WriteQuad(uint8_t* at, uint32_t quad, uint32_t rgb) {
        const float left = -1.0f + 2.0f * static_cast<float>(quad) / kQuads;
        const float right = left + 2.0f / kQuads;
        const float corners[4][2] = {{left, -1.0f}, {right, -1.0f}, {left, 1.0f}, {right, 1.0f}};
        for (const auto& corner : corners) {
            const float vertex[6] = {corner[0],
                                     corner[1],
                                     static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                                     static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                                     static_cast<float>(rgb & 0xFF) / 255.0f,
                                     1.0f};
            std::memcpy(at, vertex, sizeof vertex);
            at += sizeof vertex;
        }
    }

    // Writes the quad through a lock of its own bytes only.
    void LockAndWriteQuad(uint32_t quad, uint32_t rgb, uint32_t flags) {
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(quad * kQuadBytes, kQuadBytes, &data, flags), D3D_OK);
        WriteQuad(static_cast<uint8_t*>(data), quad, rgb);
        buffer->Unlock();
    }

    // Draws the four quads from the buffer, one draw each, and reads each column's colour.
    std::array<uint32_t, kQuads> Draw() {
        cGraphicsDevice* device = renderer->GetDevice();
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetVertexDeclaration(declaration);
        device->SetVertexShader(vertexShader);
        device->SetPixelShader(pixelShader);
        device->SetStreamSource(0, buffer, 0, kVertexBytes);
        for (uint32_t quad = 0; quad < kQuads; ++quad)
            device->DrawPrimitive(D3DPT_TRIANGLESTRIP, quad * 4, 2);
        device->SetStreamSource(0, nullptr, 0, 0);
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        device->SetVertexDeclaration(nullptr);
        renderer->EndFrame();
        const std::vector<uint32_t> pixels = ReadBack();
        std::array<uint32_t, kQuads> colours{};
        for (uint32_t quad = 0; quad < kQuads; ++quad)
            colours[quad] = pixels[(kUploadHeight / 2) * kUploadWidth + quad * (kUploadWidth / kQuads) + kUploadWidth / kQuads / 2] & 0xFFFFFF;
        return colours;
    }

    cGraphicsShader* vertexShader = nullptr;
    cGraphicsShader* pixelShader = nullptr;
    cGraphicsDeclaration* declaration = nullptr;
    cGraphicsBuffer* buffer = nullptr;
};

using Colours = std::array<uint32_t, kQuads>;

} // namespace

TEST_F(GlBufferUploadTest, PartialLocksCopyOnlyTheirRangesAndDrawWhatTheyWrote) {
    Start(kUploadWidth, kUploadHeight);
    if (IsSkipped()) return;
    SetUpDrawing();
    if (HasFatalFailure()) return;

    // The whole buffer, as a dynamic buffer's first lock of a frame takes it.
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    auto* all = static_cast<uint8_t*>(data);
    for (uint32_t quad = 0; quad < kQuads; ++quad)
        WriteQuad(all + quad * kQuadBytes, quad, kRed);
    buffer->Unlock();
    EXPECT_EQ(Draw(), (Colours{kRed, kRed, kRed, kRed}));

    // Quads 1 and 3 rewritten through locks of their own bytes; quad 2's bytes changed behind the
    // locks' back (the memory of the first lock is still the buffer's) are not copied, so GL still
    // draws what was last locked there.
    LockAndWriteQuad(1, kGreen, D3DLOCK_NOOVERWRITE);
    LockAndWriteQuad(3, kBlue, D3DLOCK_NOOVERWRITE);
    WriteQuad(all + 2 * kQuadBytes, 2, kYellow);
    EXPECT_EQ(Draw(), (Colours{kRed, kGreen, kRed, kBlue}));

    // A read-only lock copies nothing; nothing locked, nothing copied, the picture stays.
    ASSERT_EQ(buffer->Lock(2 * kQuadBytes, kQuadBytes, &data, D3DLOCK_READONLY), D3D_OK);
    buffer->Unlock();
    EXPECT_EQ(Draw(), (Colours{kRed, kGreen, kRed, kBlue}));

    // Locking quad 2's range copies what its memory holds now; the rest stays.
    ASSERT_EQ(buffer->Lock(2 * kQuadBytes, kQuadBytes, &data, 0), D3D_OK);
    buffer->Unlock();
    EXPECT_EQ(Draw(), (Colours{kRed, kGreen, kYellow, kBlue}));

    // A discarding lock of one quad keeps the other quads: the memory stays the buffer's.
    LockAndWriteQuad(0, kBlue, D3DLOCK_DISCARD);
    EXPECT_EQ(Draw(), (Colours{kBlue, kGreen, kYellow, kBlue}));
}

TEST_F(GlBufferUploadTest, UserClipPlanesCutWhatAShaderDraws) {
    Start(kUploadWidth, kUploadHeight);
    if (IsSkipped()) return;
    SetUpDrawing();
    if (HasFatalFailure()) return;
    void* data = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
    for (uint32_t quad = 0; quad < kQuads; ++quad)
        WriteQuad(static_cast<uint8_t*>(data) + quad * kQuadBytes, quad, kGreen);
    buffer->Unlock();
    cGraphicsDevice* device = renderer->GetDevice();
    // Columns' middles lie at clip x -0.75, -0.25, 0.25 and 0.75. Plane 0 keeps x >= 0; plane 1
    // keeps 0.5 - x >= 0; a point is drawn where every enabled plane keeps it.
    const float right[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    const float belowHalf[4] = {-1.0f, 0.0f, 0.0f, 0.5f};
    device->SetClipPlane(0, right);
    device->SetClipPlane(1, belowHalf);
    const struct {
        uint32_t enabled;
        Colours colours;
    } cases[] = {
        {0, {kGreen, kGreen, kGreen, kGreen}},
        {1, {0, 0, kGreen, kGreen}},
        {2, {kGreen, kGreen, kGreen, 0}},
        {3, {0, 0, kGreen, 0}},
    };
    for (const auto& c : cases) {
        device->SetRenderState(D3DRS_CLIPPLANEENABLE, c.enabled);
        EXPECT_EQ(Draw(), c.colours) << "planes enabled " << c.enabled;
    }
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
}
