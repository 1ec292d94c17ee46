// A textured quad drawn on llvmpipe through a vertex declaration and an HLSL shader pair compiled
// by the renderer, from a DXT1 DDS and a 32-bit TGA made by the texture writer; the pixels read
// back are the decoded images'.
#include "files/MemoryFile.h"
#include "platform/graphics/ShaderCode.h"
#include "render/ResourceFlags.h"
#include "render/ShaderObject.h"
#include "render/Texture.h"
#include "render/VertexDeclaration.h"
#include "render/resources/D3DCubeTexture.h"
#include "render/resources/D3DTexture2D.h"
#include "render/resources/D3DVertexBuffer.h"
#include "render/resources/D3DVolumeTexture.h"
#include "render/resources/OcclusionQuery.h"
#include "render/resources/TextureLoader.h"
#include "support/GlRendererFixture.h"
#include "tools/texture/TextureWriter.h"

#include <algorithm>
#include <chrono>
#include <cstring>

using namespace platform;
using texturewriter::sPicture;

namespace {

const char* const kQuadVertexShader = R"(
float4 placement : register(c0); // scale xy, offset zw
struct VS_OUT { float4 position : POSITION; float2 uv : TEXCOORD0; };
VS_OUT main(float2 position : POSITION, float2 uv : TEXCOORD0) {
    VS_OUT o;
    o.position = float4(position * placement.xy + placement.zw, 0.5, 1.0);
    o.uv = uv;
    return o;
}
)";

const char* const kQuadPixelShader = R"(
sampler2D image : register(s0);
float4 main(float2 uv : TEXCOORD0) : COLOR {
    return tex2D(image, uv);
}
)";

constexpr uint32_t kSide = 16;
constexpr int32_t kBackBuffer = 64;
constexpr uint32_t kClear = 0xFF102030;

int32_t Channel(uint32_t argb, int shift) {
    return static_cast<int32_t>((argb >> shift) & 0xFF);
}

class TexturedQuadGlTest : public GlRendererFixture {
protected:
    // A picture loaded as a managed texture of one level, as a ".tga" file is loaded.
    cRefPtr<cTexture> LoadTga(const sPicture& picture) {
        cRefPtr<cTexture> texture;
        cGraphicsTexture* made = nullptr;
        EXPECT_EQ(CreateTextureFromFileInMemory(*renderer->GetDevice(), texturewriter::TgaBytes(picture), 0, 0, 1,
                                                D3DPOOL_MANAGED, &made),
                  D3D_OK);
        if (!made) return texture;
        texture.Attach(new cTexture(made));
        made->Release();
        return texture;
    }

    // The quad's device objects, held by the renderer's objects so that they live through a
    // re-creation of the device.
    void MakeQuad() {
        cGraphicsDevice* device = renderer->GetDevice();
        cGraphicsShader* made = nullptr;
        ASSERT_EQ(renderer->CompileVertexShader(cString("quad"), "vs_3_0", kQuadVertexShader, &made), D3D_OK);
        vertexShader.Attach(new cShaderObject(made));
        made->Release();
        ASSERT_EQ(renderer->CompilePixelShader(cString("quad"), "ps_3_0", kQuadPixelShader, &made, nullptr, nullptr),
                  D3D_OK);
        pixelShader.Attach(new cShaderObject(made));
        made->Release();
        // Unit square corners with their texture coordinates.
        const float corners[4][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}};
        cGraphicsBuffer* buffer = nullptr;
        ASSERT_EQ(device->CreateVertexBuffer(sizeof corners, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
        void* data = nullptr;
        ASSERT_EQ(buffer->Lock(0, 0, &data), D3D_OK);
        std::memcpy(data, corners, sizeof corners);
        buffer->Unlock();
        const cVertexElement position{};
        cRefPtr<cD3DVertexStore> store;
        store.Attach(new cD3DVertexStore(buffer, D3DPOOL_MANAGED, sizeof corners));
        vertices.Attach(new cD3DVertexBuffer(store.Get(), {&position, 1}, 16, 4));
        buffer->Release();
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 8, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
        cGraphicsDeclaration* declared = nullptr;
        ASSERT_EQ(device->CreateVertexDeclaration(elements, 3, &declared), D3D_OK);
        declaration.Attach(new cVertexDeclaration(declared));
        declared->Release();
    }

    // Draws the texture over pixels (0, 0)-(15, 15), one texel a pixel, and reads the back buffer.
    // With a colour target (and a depth texture) given, draws there instead, over a target of
    // 16 x 16, writing depth 0.5.
    std::vector<uint32_t> DrawQuad(cTexture* texture, cOcclusionQuery* query = nullptr, cSurface* colour = nullptr,
                                   cSurface* depth = nullptr) {
        // Placed so that pixel centres fall on texel centres: Direct3D 9's pixel (x, y) has its
        // centre at x, y.
        const float pixel = 2.0f / static_cast<float>(colour ? kSide : kBackBuffer);
        const float side = static_cast<float>(kSide) * pixel;
        const float placement[4] = {side, -side, -1.0f - 0.5f * pixel, 1.0f + 0.5f * pixel};
        renderer->BeginFrame();
        if (colour) renderer->SetRenderTarget(0, colour);
        if (depth) renderer->SetDepthStencil(depth);
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        renderer->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        renderer->SetRenderState(D3DRS_ZENABLE, depth ? 1 : 0);
        renderer->SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
        renderer->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        renderer->SetVertexDeclaration(declaration.Get());
        renderer->SetStreamSource(0, vertices.Get());
        renderer->SetVertexShader(vertexShader.Get());
        renderer->SetPixelShader(pixelShader.Get());
        renderer->SetVertexShaderConstants(0, placement, 1);
        renderer->SetTexture(0, texture);
        renderer->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        renderer->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        if (query) {
            EXPECT_TRUE(query->Begin());
        }
        renderer->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        if (query) {
            EXPECT_TRUE(query->End());
        }
        renderer->UnbindAll();
        renderer->EndFrame();
        return ReadBack();
    }

    // Replaces the pixel shader of the quad.
    void UsePixelShader(const char* name, const char* text) {
        cGraphicsShader* made = nullptr;
        ASSERT_EQ(renderer->CompilePixelShader(cString(name), "ps_3_0", text, &made, nullptr, nullptr), D3D_OK);
        pixelShader.Attach(new cShaderObject(made));
        made->Release();
    }

    cRefPtr<cShaderObject> vertexShader, pixelShader;
    cRefPtr<cD3DVertexBuffer> vertices;
    cRefPtr<cVertexDeclaration> declaration;

    void ExpectPicture(const std::vector<uint32_t>& pixels, const sPicture& expected, int32_t tolerance) {
        for (uint32_t y = 0; y < kSide; ++y)
            for (uint32_t x = 0; x < kSide; ++x) {
                const uint32_t got = pixels[y * kBackBuffer + x];
                const uint32_t want = expected.pixels[y * kSide + x];
                for (const int shift : {0, 8, 16})
                    ASSERT_LE(std::abs(Channel(got, shift) - Channel(want, shift)), tolerance)
                        << std::hex << got << " against " << want << std::dec << " at " << x << ", " << y;
            }
        // Nothing beyond the quad.
        EXPECT_EQ(pixels[kSide * kBackBuffer + kSide], kClear);
        EXPECT_EQ(pixels[kSide], kClear);
        EXPECT_EQ(pixels[kSide * kBackBuffer], kClear);
    }
};

} // namespace

TEST_F(TexturedQuadGlTest, DdsAndTgaTexturesDrawAsTheirDecodedPixelsAlsoAfterTheDeviceIsMadeAgain) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    const sPicture checker = texturewriter::MakePattern("checker", kSide, kSide);
    const sPicture gradient = texturewriter::MakePattern("gradient", kSide, kSide);
    const std::vector<uint8_t> blocks = texturewriter::EncodeDxt1(checker);
    const sPicture decodedChecker = texturewriter::DecodeDxt1(blocks.data(), kSide, kSide);

    cGraphicsTexture* made = nullptr;
    ASSERT_EQ(CreateTextureFromFileInMemory(*renderer->GetDevice(), texturewriter::DdsBytes(checker, true, true), 0, 0,
                                            0, D3DPOOL_MANAGED, &made),
              D3D_OK);
    EXPECT_EQ(made->GetLevelCount(), 5u);
    cRefPtr<cTexture> dds;
    dds.Attach(new cTexture(made));
    made->Release();
    ASSERT_EQ(CreateTextureFromFileInMemory(*renderer->GetDevice(), texturewriter::TgaBytes(gradient), 0, 0, 1,
                                            D3DPOOL_MANAGED, &made),
              D3D_OK);
    cRefPtr<cTexture> tga;
    tga.Attach(new cTexture(made));
    made->Release();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first device" : "re-created device");
        ExpectPicture(DrawQuad(dds.Get()), decodedChecker, 2);
        ExpectPicture(DrawQuad(tga.Get()), gradient, 0);
        if (round == 0) {
            cGraphicsTexture* before = tga->GetBaseTexture();
            renderer->RecreateDevice();
            ASSERT_TRUE(renderer->HasDevice());
            ASSERT_NE(tga->GetBaseTexture(), nullptr);
            EXPECT_NE(tga->GetBaseTexture(), before);
        }
    }
}

// A stage set to no texture reads opaque black, whatever an earlier draw had bound there: a texture
// left over would show through in every shader that samples an empty stage.
TEST_F(TexturedQuadGlTest, AStageWithoutATextureReadsBlackAfterADrawWithOne) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    const sPicture gradient = texturewriter::MakePattern("gradient", kSide, kSide);
    cRefPtr<cTexture> tga = LoadTga(gradient);
    ASSERT_TRUE(tga);
    ExpectPicture(DrawQuad(tga.Get()), gradient, 0);
    sPicture black = gradient;
    std::fill(black.pixels.begin(), black.pixels.end(), 0xFF000000u);
    ExpectPicture(DrawQuad(nullptr), black, 0);
}

TEST_F(TexturedQuadGlTest, AnOcclusionQueryCountsThePixelsOfTheQuad) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    cGraphicsTexture* made = nullptr;
    ASSERT_EQ(CreateTextureFromFileInMemory(*renderer->GetDevice(),
                                            texturewriter::TgaBytes(texturewriter::MakePattern("white", 4, 4)), 0, 0, 1,
                                            D3DPOOL_MANAGED, &made),
              D3D_OK);
    cRefPtr<cTexture> white;
    white.Attach(new cTexture(made));
    made->Release();
    cRefPtr<cOcclusionQuery> query;
    query.Attach(new cOcclusionQuery(renderer->GetDevice()));
    DrawQuad(white.Get(), query.Get());
    // The end of the frame polled it once; the result may take longer.
    ASSERT_NE(query->GetState(), cOcclusionQuery::kIdle);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (query->GetState() != cOcclusionQuery::kAvailable && !query->Poll() &&
           std::chrono::steady_clock::now() < deadline) {
    }
    ASSERT_EQ(query->GetState(), cOcclusionQuery::kAvailable);
    EXPECT_EQ(query->GetResult(), kSide * kSide);
}

TEST_F(TexturedQuadGlTest, RenderTargetAndDepthTexturesAreDrawnIntoAndReadBack) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    cGraphicsDevice& device = *renderer->GetDevice();
    const sPicture gradient = texturewriter::MakePattern("gradient", kSide, kSide);
    const cRefPtr<cTexture> picture = LoadTga(gradient);
    ASSERT_NE(picture.Get(), nullptr);
    cGraphicsTexture* made = nullptr;

    for (const uint32_t depthFormat : {D3DFMT_D16, D3DFMT_DF16, D3DFMT_D24S8}) {
        SCOPED_TRACE(depthFormat);
        ASSERT_EQ(device.CreateTexture(kSide, kSide, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &made),
                  D3D_OK);
        cRefPtr<cD3DTexture2D> target;
        target.Attach(new cD3DTexture2D(made, kSide, kSide, 0x10));
        made->Release();
        ASSERT_EQ(device.CreateTexture(kSide, kSide, 1, D3DUSAGE_DEPTHSTENCIL, depthFormat, D3DPOOL_DEFAULT, &made),
                  D3D_OK);
        cRefPtr<cD3DTexture2D> depth;
        depth.Attach(new cD3DTexture2D(made, kSide, kSide, 0x100));
        made->Release();
        cRefPtr<cSurface> colourLevel, depthLevel;
        colourLevel.Attach(target->GetSurfaceLevel(0));
        depthLevel.Attach(depth->GetSurfaceLevel(0));

        DrawQuad(picture.Get(), nullptr, colourLevel.Get(), depthLevel.Get());
        cRefPtr<cSurface> copy;
        copy.Attach(renderer->CreateOffscreenSurface(kSide, kSide, D3DFMT_A8R8G8B8, 2));
        ASSERT_EQ(renderer->GetRenderTargetData(colourLevel.Get(), copy.Get()), D3D_OK);
        const uint32_t* bits = reinterpret_cast<const uint32_t*>(copy->GetDeviceSurface()->Bits());
        for (uint32_t i = 0; i < kSide * kSide; ++i)
            ASSERT_EQ(bits[i], gradient.pixels[i]) << "at " << i % kSide << ", " << i / kSide;

        // The depth texture, sampled, holds the quad's depth of 0.5 everywhere; the colour target
        // drawn as a texture gives the picture back.
        const std::vector<uint32_t> depthSeen = DrawQuad(depth.Get());
        for (const uint32_t at : {0u, 7u * kBackBuffer + 9u, 15u * kBackBuffer + 15u})
            for (const int shift : {0, 8, 16})
                EXPECT_NEAR(Channel(depthSeen[at], shift), 128, 1) << std::hex << depthSeen[at];
        ExpectPicture(DrawQuad(target.Get()), gradient, 0);
    }
}

TEST_F(TexturedQuadGlTest, VposCountsPixelsFromTheTopLeftWithCentresOnIntegers) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    cGraphicsShader* made = nullptr;
    ASSERT_EQ(renderer->CompilePixelShader(cString("vpos"), "ps_3_0",
                                           "float4 main(float2 at : VPOS) : COLOR {\n"
                                           "    return float4(at.x / 255.0, at.y / 255.0, 0.0, 1.0);\n"
                                           "}\n",
                                           &made, nullptr, nullptr),
              D3D_OK);
    pixelShader.Attach(new cShaderObject(made));
    made->Release();
    const std::vector<uint32_t> pixels = DrawQuad(nullptr);
    for (const uint32_t x : {0u, 3u, 15u})
        for (const uint32_t y : {0u, 5u, 15u}) {
            const uint32_t got = pixels[y * kBackBuffer + x];
            EXPECT_EQ(Channel(got, 16), static_cast<int32_t>(x)) << std::hex << got;
            EXPECT_EQ(Channel(got, 8), static_cast<int32_t>(y)) << std::hex << got;
        }
}

namespace {

// A file's bytes as the memory file a texture keeps.
cRefPtr<cMemoryFile> QuadFileOf(const std::vector<uint8_t>& bytes) {
    cRefPtr<cMemoryFile> file;
    file.Attach(MemoryFileFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
    return file;
}

texturewriter::sPicture Solid(uint32_t colour, uint32_t side) {
    return {side, side, std::vector<uint32_t>(side * side, colour)};
}

} // namespace

TEST_F(TexturedQuadGlTest, CubeAndVolumeTexturesAreSampledByDirectionAndDepthAlsoAfterTheDeviceIsMadeAgain) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    // Six solid faces, but the top two rows of +X differ from its bottom two.
    const uint32_t faceColours[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
    std::vector<texturewriter::sPicture> faces;
    for (const uint32_t colour : faceColours)
        faces.push_back(Solid(colour, 4));
    constexpr uint32_t kPositiveXTop = 0xFF808080;
    std::fill(faces[0].pixels.begin(), faces[0].pixels.begin() + 8, kPositiveXTop);
    const uint32_t sliceColours[4] = {0xFF200000, 0xFF002000, 0xFF000020, 0xFF202020};
    std::vector<texturewriter::sPicture> slices;
    for (const uint32_t colour : sliceColours)
        slices.push_back(Solid(colour, 2));

    cRefPtr<cD3DCubeTexture> cube;
    cube.Attach(cD3DCubeTexture::LoadFromMemory(*renderer->GetDevice(), cString("sky.dds"),
                                                QuadFileOf(texturewriter::DdsCubeBytes(faces)).Get()));
    ASSERT_NE(cube.Get(), nullptr);
    EXPECT_EQ(cube->GetEdgeLength(), 4u);
    cRefPtr<cD3DVolumeTexture> volume;
    volume.Attach(cD3DVolumeTexture::LoadFromMemory(*renderer->GetDevice(), cString("fog.dds"),
                                                    QuadFileOf(texturewriter::DdsVolumeBytes(slices)).Get()));
    ASSERT_NE(volume.Get(), nullptr);
    EXPECT_EQ(volume->GetDepth(), 4u);

    // Columns of two pixels: the six face directions, then +X looking up and looking down; the
    // volume's four slices at their centres.
    const char* const cubeShader = R"(
samplerCUBE sky : register(s0);
float4 main(float2 uv : TEXCOORD0) : COLOR {
    float f = floor(uv.x * 8.0);
    float3 d = f < 1.0 ? float3(1, 0, 0) : f < 2.0 ? float3(-1, 0, 0) : f < 3.0 ? float3(0, 1, 0)
             : f < 4.0 ? float3(0, -1, 0) : f < 5.0 ? float3(0, 0, 1) : f < 6.0 ? float3(0, 0, -1)
             : f < 7.0 ? float3(1, 0.75, 0) : float3(1, -0.75, 0);
    return texCUBE(sky, d);
}
)";
    const char* const volumeShader = R"(
sampler3D fog : register(s0);
float4 main(float2 uv : TEXCOORD0) : COLOR {
    return tex3D(fog, float3(0.5, 0.5, (floor(uv.x * 4.0) + 0.5) / 4.0));
}
)";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first device" : "re-created device");
        UsePixelShader("cube", cubeShader);
        std::vector<uint32_t> pixels = DrawQuad(cube.Get());
        for (uint32_t column = 0; column < 8; ++column) {
            const uint32_t want = column < 6 ? faceColours[column] : column == 6 ? kPositiveXTop : faceColours[0];
            EXPECT_EQ(pixels[8 * kBackBuffer + column * 2], want) << "column " << column;
        }
        UsePixelShader("volume", volumeShader);
        pixels = DrawQuad(volume.Get());
        for (uint32_t slice = 0; slice < 4; ++slice)
            EXPECT_EQ(pixels[8 * kBackBuffer + slice * 4 + 1], sliceColours[slice]) << "slice " << slice;
        if (round == 0) {
            renderer->RecreateDevice();
            ASSERT_TRUE(renderer->HasDevice());
            ASSERT_NE(cube->GetBaseTexture(), nullptr);
            ASSERT_NE(volume->GetBaseTexture(), nullptr);
        }
    }
}

TEST_F(TexturedQuadGlTest, StretchFromScalesATargetIntoAnotherWithLinearFiltering) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    const sPicture gradient = texturewriter::MakePattern("gradient", kSide, kSide);
    const cRefPtr<cTexture> picture = LoadTga(gradient);
    ASSERT_NE(picture.Get(), nullptr);
    cRefPtr<cD3DTexture2D> large, small;
    large.Attach(renderer->CreateTexture(kSide, kSide, 1, D3DFMT_A8R8G8B8, kResourceRenderTarget));
    small.Attach(renderer->CreateTexture(kSide / 2, kSide / 2, 1, D3DFMT_A8R8G8B8, kResourceRenderTarget));
    ASSERT_NE(large.Get(), nullptr);
    ASSERT_NE(small.Get(), nullptr);
    cRefPtr<cSurface> largeLevel, smallLevel;
    largeLevel.Attach(large->GetSurfaceLevel(0));
    smallLevel.Attach(small->GetSurfaceLevel(0));
    DrawQuad(picture.Get(), nullptr, largeLevel.Get());

    ASSERT_TRUE(static_cast<cD3DSurface*>(smallLevel.Get())->StretchFrom(*largeLevel));
    cRefPtr<cSurface> copy;
    copy.Attach(renderer->CreateOffscreenSurface(kSide / 2, kSide / 2, D3DFMT_A8R8G8B8, 2));
    ASSERT_EQ(renderer->GetRenderTargetData(smallLevel.Get(), copy.Get()), D3D_OK);
    // Halving with linear filtering averages each 2 x 2 block of the gradient.
    const texturewriter::sPicture half = texturewriter::HalfSize(gradient);
    const uint32_t* bits = reinterpret_cast<const uint32_t*>(copy->GetDeviceSurface()->Bits());
    for (uint32_t i = 0; i < half.pixels.size(); ++i)
        for (const int shift : {0, 8, 16, 24})
            ASSERT_NEAR(Channel(bits[i], shift), Channel(half.pixels[i], shift), 1)
                << std::hex << bits[i] << " against " << half.pixels[i] << std::dec << " at " << i;
}

// The scene path of the post-processing: a quad drawn into a render-target surface of its own,
// copied into a cleared texture by a framebuffer blit, then sampled onto the back buffer. The
// blit's texels must survive the texture's next use (no upload of the cleared memory over them).
TEST_F(TexturedQuadGlTest, ATargetResolvedIntoATextureSamplesAsDrawn) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    const sPicture gradient = texturewriter::MakePattern("gradient", kSide, kSide);
    const cRefPtr<cTexture> picture = LoadTga(gradient);
    ASSERT_NE(picture.Get(), nullptr);
    for (const uint32_t format : {uint32_t{D3DFMT_A8R8G8B8}, uint32_t{D3DFMT_A16B16G16R16F}}) {
        SCOPED_TRACE(format);
        cRefPtr<cSurface> drawn;
        drawn.Attach(renderer->CreateRenderTargetSurface(kSide, kSide, format, 0));
        cRefPtr<cD3DTexture2D> resolved;
        resolved.Attach(renderer->CreateTexture(kSide, kSide, 1, format, kResourceRenderTarget));
        ASSERT_NE(drawn.Get(), nullptr);
        ASSERT_NE(resolved.Get(), nullptr);
        cRefPtr<cSurface> level;
        level.Attach(resolved->GetSurfaceLevel(0));
        const uint32_t zero = 0;
        renderer->ColorFill(level.Get(), &zero);
        DrawQuad(picture.Get(), nullptr, drawn.Get());
        ASSERT_TRUE(static_cast<cD3DSurface*>(level.Get())->StretchFrom(*drawn));
        ExpectPicture(DrawQuad(resolved.Get()), gradient, 1);
        ExpectPicture(DrawQuad(resolved.Get()), gradient, 1);
    }
}

// A copy of the same size while the game scissors its draws: the copy takes the whole picture (a
// copy is never scissored), and the draw after it is cut by the game's rectangle, not by the
// copy's destination (the device scissors a same-size copy itself, for the software rasteriser).
TEST_F(TexturedQuadGlTest, ASameSizeCopyIsWholeUnderTheGamesScissorAndTheScissorHoldsAfterIt) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    const sPicture gradient = texturewriter::MakePattern("gradient", kSide, kSide);
    const cRefPtr<cTexture> picture = LoadTga(gradient);
    ASSERT_NE(picture.Get(), nullptr);
    cRefPtr<cSurface> drawn;
    drawn.Attach(renderer->CreateRenderTargetSurface(kSide, kSide, D3DFMT_A8R8G8B8, 0));
    cRefPtr<cD3DTexture2D> resolved;
    resolved.Attach(renderer->CreateTexture(kSide, kSide, 1, D3DFMT_A8R8G8B8, kResourceRenderTarget));
    ASSERT_NE(drawn.Get(), nullptr);
    ASSERT_NE(resolved.Get(), nullptr);
    cRefPtr<cSurface> level;
    level.Attach(resolved->GetSurfaceLevel(0));
    DrawQuad(picture.Get(), nullptr, drawn.Get());

    constexpr int32_t kCut = 6;
    renderer->BeginFrame();
    renderer->Clear(D3DCLEAR_TARGET, kClear, 1.0f, 0);
    renderer->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    renderer->GetDevice()->SetScissorRect({0, 0, kCut, kCut});
    ASSERT_TRUE(static_cast<cD3DSurface*>(level.Get())->StretchFrom(*drawn));
    // The copy drawn over the back buffer's corner, without a clear.
    const float pixel = 2.0f / static_cast<float>(kBackBuffer);
    const float side = static_cast<float>(kSide) * pixel;
    const float placement[4] = {side, -side, -1.0f - 0.5f * pixel, 1.0f + 0.5f * pixel};
    renderer->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    renderer->SetRenderState(D3DRS_ZENABLE, 0);
    renderer->SetVertexDeclaration(declaration.Get());
    renderer->SetStreamSource(0, vertices.Get());
    renderer->SetVertexShader(vertexShader.Get());
    renderer->SetPixelShader(pixelShader.Get());
    renderer->SetVertexShaderConstants(0, placement, 1);
    renderer->SetTexture(0, resolved.Get());
    renderer->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    renderer->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    renderer->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    renderer->UnbindAll();
    renderer->EndFrame();
    const std::vector<uint32_t> pixels = ReadBack();
    for (int32_t y = 0; y < static_cast<int32_t>(kSide); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(kSide); ++x) {
            const uint32_t got = pixels[static_cast<size_t>(y * kBackBuffer + x)];
            if (x < kCut && y < kCut) {
                const uint32_t want = gradient.pixels[static_cast<size_t>(y) * kSide + static_cast<size_t>(x)];
                for (const int shift : {0, 8, 16})
                    ASSERT_LE(std::abs(Channel(got, shift) - Channel(want, shift)), 1)
                        << std::hex << got << " against " << want << std::dec << " at " << x << ", " << y;
            } else {
                ASSERT_EQ(got, kClear) << "outside the game's scissor at " << x << ", " << y;
            }
        }
    // The copy itself holds the whole picture.
    cRefPtr<cSurface> copy;
    copy.Attach(renderer->CreateOffscreenSurface(kSide, kSide, D3DFMT_A8R8G8B8, 2));
    ASSERT_EQ(renderer->GetRenderTargetData(level.Get(), copy.Get()), D3D_OK);
    const uint32_t* bits = reinterpret_cast<const uint32_t*>(copy->GetDeviceSurface()->Bits());
    for (uint32_t i = 0; i < kSide * kSide; ++i)
        for (const int shift : {0, 8, 16})
            ASSERT_NEAR(Channel(bits[i], shift), Channel(gradient.pixels[i], shift), 1) << "copy at " << i;
}

// A colour fill of a target replaces what the GPU drew into it: a target surface of its own filled
// after the quad was drawn, then resolved into a texture, samples as the fill colour everywhere.
TEST_F(TexturedQuadGlTest, AColourFillOfATargetReplacesWhatWasDrawnIntoIt) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    MakeQuad();
    const sPicture gradient = texturewriter::MakePattern("gradient", kSide, kSide);
    const cRefPtr<cTexture> picture = LoadTga(gradient);
    ASSERT_NE(picture.Get(), nullptr);
    // Grey levels that half floats and bytes both hold exactly enough for a tolerance of 1.
    constexpr uint32_t kFill = 0xFF336699;
    sPicture filled;
    filled.width = filled.height = kSide;
    filled.pixels.assign(kSide * kSide, kFill);
    for (const uint32_t format : {uint32_t{D3DFMT_A8R8G8B8}, uint32_t{D3DFMT_A16B16G16R16F}}) {
        SCOPED_TRACE(format);
        cRefPtr<cSurface> drawn;
        drawn.Attach(renderer->CreateRenderTargetSurface(kSide, kSide, format, 0));
        cRefPtr<cD3DTexture2D> resolved;
        resolved.Attach(renderer->CreateTexture(kSide, kSide, 1, format, kResourceRenderTarget));
        ASSERT_NE(drawn.Get(), nullptr);
        ASSERT_NE(resolved.Get(), nullptr);
        cRefPtr<cSurface> level;
        level.Attach(resolved->GetSurfaceLevel(0));
        DrawQuad(picture.Get(), nullptr, drawn.Get());
        renderer->ColorFill(drawn.Get(), &kFill);
        ASSERT_TRUE(static_cast<cD3DSurface*>(level.Get())->StretchFrom(*drawn));
        ExpectPicture(DrawQuad(resolved.Get()), filled, 1);
        // The texture's own level filled in turn: the fill, not the memory copy, is drawn.
        const uint32_t black = 0xFF000000;
        renderer->ColorFill(level.Get(), &black);
        DrawQuad(picture.Get(), nullptr, level.Get());
        renderer->ColorFill(level.Get(), &kFill);
        ExpectPicture(DrawQuad(resolved.Get()), filled, 1);
    }
}
