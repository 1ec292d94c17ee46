// Translating HLSL shaders (glslang's HLSL front end, the legalising optimizer, SPIRV-Cross and
// the reflection of constants, samplers and inputs) cold, against finding the translation in the
// cache. Target: a cache hit 100x faster than a cold translation.
//
// Reported apart: what the gl backend then spends compiling and linking the translated GLSL of a
// shader pair on its first draw (llvmpipe under SDL's offscreen driver), against the same draw
// with the pair linked already.
#include "core/SingletonRegistry.h"
#include "platform/graphics/HlslTranslator.h"
#include "platform/window/sdl/SdlWindowSystem.h"
#include "render/Renderer.h"
#include "render/Surface.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

// Shaders of the kinds the renderer generates: a skinned, lit vertex shader with the three
// 72-register bone arrays, a water pixel shader and a textured pair.
const char* const kShaders[][2] = {
    {"vs_3_0", R"(
float4x4 viewProjection : register(c0);
float4 lightDirection : register(c4);
float4x3 bonesA[24];
float4x3 bonesB[24];
float4x3 bonesC[24];
struct VS_OUT { float4 position : POSITION; float2 uv : TEXCOORD0; float4 shade : COLOR0; };
VS_OUT main(float4 position : POSITION, float3 normal : NORMAL, float4 weights : BLENDWEIGHT,
            float4 indices : BLENDINDICES, float2 uv : TEXCOORD0) {
    VS_OUT o;
    int4 i = (int4)indices;
    float3 p = mul(position, bonesA[i.x]) * weights.x + mul(position, bonesB[i.y]) * weights.y +
               mul(position, bonesC[i.z]) * weights.z;
    float3 n = normalize(mul(normal, (float3x3)bonesA[i.x]));
    o.position = mul(float4(p, 1), viewProjection);
    o.uv = uv;
    o.shade = saturate(dot(n, -lightDirection.xyz)).xxxx;
    return o;
}
)"},
    {"ps_3_0", R"(
sampler2D normals : register(s0);
sampler2D reflection : register(s1);
float4 waterColour : register(c0);
float4 fresnel : register(c1);
float4 main(float2 uv : TEXCOORD0, float4 screen : TEXCOORD1, float3 eye : TEXCOORD2) : COLOR {
    float3 n = tex2D(normals, uv).xyz * 2 - 1;
    float f = saturate(fresnel.x + fresnel.y * pow(1 - saturate(dot(normalize(eye), n)), fresnel.z));
    float4 r = tex2D(reflection, screen.xy / screen.w + n.xy * 0.02);
    return lerp(waterColour, r, f);
}
)"},
    {"vs_2_0", R"(
float4 placement : register(c0);
struct VS_OUT { float4 position : POSITION; float2 uv : TEXCOORD0; };
VS_OUT main(float2 position : POSITION, float2 uv : TEXCOORD0) {
    VS_OUT o;
    o.position = float4(position * placement.xy + placement.zw, 0.5, 1);
    o.uv = uv;
    return o;
}
)"},
    {"ps_2_0", R"(
sampler2D image : register(s0);
float4 main(float2 uv : TEXCOORD0) : COLOR { return tex2D(image, uv); }
)"},
};

bool TranslateAll(benchmark::State& state) {
    for (const auto& [profile, source] : kShaders) {
        const platform::sHlslResult result = platform::TranslateHlsl(source, "main", profile);
        if (!result.ok) {
            state.SkipWithError(result.errors.c_str());
            return false;
        }
        benchmark::DoNotOptimize(result.code.data());
    }
    return true;
}

// Baseline: every translation from scratch.
void BM_HlslTranslateCold(benchmark::State& state) {
    for (auto _ : state) {
        platform::ClearHlslCache();
        if (!TranslateAll(state)) break;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kShaders)));
}
BENCHMARK(BM_HlslTranslateCold)->Unit(benchmark::kMillisecond);

void BM_HlslTranslateCacheHit(benchmark::State& state) {
    platform::ClearHlslCache();
    if (!TranslateAll(state)) return;
    for (auto _ : state)
        if (!TranslateAll(state)) break;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(std::size(kShaders)));
}
BENCHMARK(BM_HlslTranslateCacheHit)->Unit(benchmark::kMicrosecond);

// A renderer on the gl backend and what a draw through a shader pair needs.
class cGlDrawing {
public:
    bool Start() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("VARDECK_GRAPHICS", "gl", 1);
        std::unique_ptr<platform::cSdlWindowSystem> sdl = platform::cSdlWindowSystem::Create();
        if (!sdl) return false;
        system = sdl.get();
        platform::InstallWindowSystem(std::move(sdl));
        hwnd = system->CreateWindow("bench", platform::WS_CAPTION, 0, 0, 0, 64, 64, nullptr, nullptr);
        cRenderer::resetPauseMs = 0;
        renderer = new cRenderer(); // owned by the registry
        renderer->Init(hwnd, false, 64, 64, D3DFMT_X8R8G8B8, 1, 0, D3DFMT_D24S8, 0, 0);
        platform::cGraphicsDevice* device = renderer->GetDevice();
        if (!device) return false;
        const float corners[3][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}};
        if (!Succeeded(device->CreateVertexBuffer(sizeof corners, 0, 0, D3DPOOL_MANAGED, &vertices))) return false;
        void* data = nullptr;
        vertices->Lock(0, 0, &data);
        std::memcpy(data, corners, sizeof corners);
        const platform::D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT4, 0, platform::D3DDECLUSAGE_POSITION, 0},
            {0, 0, D3DDECLTYPE_FLOAT2, 0, platform::D3DDECLUSAGE_TEXCOORD, 0},
            {0, 0, D3DDECLTYPE_FLOAT4, 0, platform::D3DDECLUSAGE_NORMAL, 0},
            {0, 0, D3DDECLTYPE_FLOAT4, 0, platform::D3DDECLUSAGE_BLENDWEIGHT, 0},
            {0, 0, D3DDECLTYPE_FLOAT4, 0, platform::D3DDECLUSAGE_BLENDINDICES, 0},
            {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0}};
        return Succeeded(device->CreateVertexDeclaration(elements, std::size(elements), &declaration));
    }
    ~cGlDrawing() {
        if (vertices) vertices->Release();
        if (declaration) declaration->Release();
        DestroySingletons(); // the context goes before its window
        if (system && hwnd) system->DestroyWindow(hwnd);
        platform::ShutdownWindowSystem();
        unsetenv("VARDECK_GRAPHICS");
    }

    // One triangle through the pair; its first draw compiles and links the pair.
    void Draw(platform::cGraphicsShader* vertexShader, platform::cGraphicsShader* pixelShader) {
        platform::cGraphicsDevice* device = renderer->GetDevice();
        device->SetVertexDeclaration(declaration);
        device->SetStreamSource(0, vertices, 0, 16);
        device->SetVertexShader(vertexShader);
        device->SetPixelShader(pixelShader);
        device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    }
    // Waits for the draws so far: GL compiles lazily and draws later.
    void Finish() {
        cRefPtr<cSurface> copy;
        copy.Attach(renderer->CreateOffscreenSurface(64, 64, D3DFMT_X8R8G8B8, 2));
        renderer->GetRenderTargetData(renderer->GetBackBufferSurface(), copy.Get());
    }

    cRenderer* renderer = nullptr;

private:
    platform::cSdlWindowSystem* system = nullptr;
    platform::HWND hwnd = nullptr;
    platform::cGraphicsBuffer* vertices = nullptr;
    platform::cGraphicsDeclaration* declaration = nullptr;
};

// The pairs drawn: the skinned vertex shader and the textured one, each with the textured pixel
// shader.
struct sPairCode {
    std::vector<uint8_t> vertex, pixel;
};

std::vector<sPairCode> TranslatePairs(benchmark::State& state) {
    const platform::sHlslResult pixel = platform::TranslateHlsl(kShaders[3][1], "main", kShaders[3][0]);
    std::vector<sPairCode> pairs;
    for (const int vertexIndex : {0, 2}) {
        const platform::sHlslResult vertex =
            platform::TranslateHlsl(kShaders[vertexIndex][1], "main", kShaders[vertexIndex][0]);
        if (!vertex.ok || !pixel.ok) {
            state.SkipWithError("the shaders do not translate");
            return {};
        }
        pairs.push_back({vertex.code, pixel.code});
    }
    return pairs;
}

// Compiles and links each pair anew: every iteration makes new shader objects.
void BM_GlCompileAndLink(benchmark::State& state) {
    cGlDrawing gl;
    if (!gl.Start()) {
        state.SkipWithError("no OpenGL under the offscreen driver");
        return;
    }
    const std::vector<sPairCode> pairs = TranslatePairs(state);
    platform::cGraphicsDevice* device = gl.renderer->GetDevice();
    for (auto _ : state) {
        for (const sPairCode& pair : pairs) {
            platform::cGraphicsShader *vertex = nullptr, *pixel = nullptr;
            device->CreateVertexShader(pair.vertex.data(), static_cast<uint32_t>(pair.vertex.size()), &vertex);
            device->CreatePixelShader(pair.pixel.data(), static_cast<uint32_t>(pair.pixel.size()), &pixel);
            if (!vertex || !pixel) {
                state.SkipWithError("the device refuses the shaders");
                break;
            }
            gl.Draw(vertex, pixel);
            device->SetVertexShader(nullptr);
            device->SetPixelShader(nullptr);
            vertex->Release();
            pixel->Release();
        }
        gl.Finish();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_GlCompileAndLink)->Unit(benchmark::kMillisecond);

// Baseline: the same draws with the pairs linked already.
void BM_GlDrawLinkedPair(benchmark::State& state) {
    cGlDrawing gl;
    if (!gl.Start()) {
        state.SkipWithError("no OpenGL under the offscreen driver");
        return;
    }
    const std::vector<sPairCode> pairs = TranslatePairs(state);
    platform::cGraphicsDevice* device = gl.renderer->GetDevice();
    std::vector<platform::cGraphicsShader*> shaders;
    for (const sPairCode& pair : pairs) {
        platform::cGraphicsShader *vertex = nullptr, *pixel = nullptr;
        device->CreateVertexShader(pair.vertex.data(), static_cast<uint32_t>(pair.vertex.size()), &vertex);
        device->CreatePixelShader(pair.pixel.data(), static_cast<uint32_t>(pair.pixel.size()), &pixel);
        if (!vertex || !pixel) {
            state.SkipWithError("the device refuses the shaders");
            return;
        }
        shaders.push_back(vertex);
        shaders.push_back(pixel);
    }
    for (size_t i = 0; i < shaders.size(); i += 2)
        gl.Draw(shaders[i], shaders[i + 1]);
    gl.Finish();
    for (auto _ : state) {
        for (size_t i = 0; i < shaders.size(); i += 2)
            gl.Draw(shaders[i], shaders[i + 1]);
        gl.Finish();
    }
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    for (platform::cGraphicsShader* shader : shaders)
        shader->Release();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}
BENCHMARK(BM_GlDrawLinkedPair)->Unit(benchmark::kMillisecond);

} // namespace
