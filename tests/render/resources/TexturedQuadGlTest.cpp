// A textured quad drawn on llvmpipe through a vertex declaration and an HLSL shader pair compiled
// by the renderer, from a DXT1 DDS and a 32-bit TGA made by the texture writer; the pixels read
// back are the decoded images'.
#include "platform/graphics/ShaderCode.h"
#include "render/resources/TextureLoader.h"
#include "support/GlRendererFixture.h"
#include "tools/texture/TextureWriter.h"

#include <cstring>

using namespace platform;
using texturewriter::sPicture;

namespace {

const char* const kVertexShader = R"(
float4 placement : register(c0); // scale xy, offset zw
struct VS_OUT { float4 position : POSITION; float2 uv : TEXCOORD0; };
VS_OUT main(float2 position : POSITION, float2 uv : TEXCOORD0) {
    VS_OUT o;
    o.position = float4(position * placement.xy + placement.zw, 0.5, 1.0);
    o.uv = uv;
    return o;
}
)";

const char* const kPixelShader = R"(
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
    // Draws the texture over pixels (0, 0)-(15, 15), one texel a pixel, and reads the back buffer.
    std::vector<uint32_t> DrawQuad(cGraphicsTexture* texture) {
        cGraphicsDevice* device = renderer->GetDevice();
        cGraphicsShader* vertexShader = nullptr;
        cGraphicsShader* pixelShader = nullptr;
        EXPECT_EQ(renderer->CompileVertexShader(cString("quad"), "vs_3_0", kVertexShader, &vertexShader), D3D_OK);
        EXPECT_EQ(renderer->CompilePixelShader(cString("quad"), "ps_3_0", kPixelShader, &pixelShader, nullptr, nullptr),
                  D3D_OK);
        // Unit square corners, placed so that pixel centres fall on texel centres: Direct3D 9's
        // pixel (x, y) has its centre at x, y.
        const float corners[4][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 1}};
        cGraphicsBuffer* buffer = nullptr;
        EXPECT_EQ(device->CreateVertexBuffer(sizeof corners, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
        void* data = nullptr;
        EXPECT_EQ(buffer->Lock(0, 0, &data), D3D_OK);
        std::memcpy(data, corners, sizeof corners);
        buffer->Unlock();
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_POSITION, 0},
                                              {0, 8, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                              {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
        cGraphicsDeclaration* declaration = nullptr;
        EXPECT_EQ(device->CreateVertexDeclaration(elements, 3, &declaration), D3D_OK);

        const float pixel = 2.0f / kBackBuffer;
        const float side = static_cast<float>(kSide) * pixel;
        const float placement[4] = {side, -side, -1.0f - 0.5f * pixel, 1.0f + 0.5f * pixel};
        renderer->BeginFrame();
        renderer->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kClear, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetVertexDeclaration(declaration);
        device->SetStreamSource(0, buffer, 0, 16);
        device->SetVertexShader(vertexShader);
        device->SetPixelShader(pixelShader);
        device->SetVertexShaderConstantF(0, placement, 1);
        device->SetTexture(0, texture);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        device->SetTexture(0, nullptr);
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        device->SetVertexDeclaration(nullptr);
        device->SetStreamSource(0, nullptr, 0, 0);
        renderer->EndFrame();
        for (cGraphicsObject* object :
             std::initializer_list<cGraphicsObject*>{vertexShader, pixelShader, buffer, declaration})
            if (object) object->Release();
        return ReadBack();
    }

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

TEST_F(TexturedQuadGlTest, DdsAndTgaTexturesDrawAsTheirDecodedPixels) {
    Start(kBackBuffer, kBackBuffer);
    if (IsSkipped()) return;
    const sPicture checker = texturewriter::MakePattern("checker", kSide, kSide);
    const std::vector<uint8_t> dds = texturewriter::DdsBytes(checker, true, true);
    const sPicture gradient = texturewriter::MakePattern("gradient", kSide, kSide);
    const std::vector<uint8_t> tga = texturewriter::TgaBytes(gradient);

    cGraphicsTexture* texture = nullptr;
    ASSERT_EQ(CreateTextureFromFileInMemory(*renderer->GetDevice(), dds, 0, 0, 0, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 5u);
    const std::vector<uint8_t> blocks = texturewriter::EncodeDxt1(checker);
    ExpectPicture(DrawQuad(texture), texturewriter::DecodeDxt1(blocks.data(), kSide, kSide), 2);
    texture->Release();

    ASSERT_EQ(CreateTextureFromFileInMemory(*renderer->GetDevice(), tga, 0, 0, 1, D3DPOOL_MANAGED, &texture), D3D_OK);
    ExpectPicture(DrawQuad(texture), gradient, 0);
    texture->Release();
}
