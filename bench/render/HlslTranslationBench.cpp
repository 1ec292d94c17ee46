// Translating HLSL shaders (glslang's HLSL front end, the legalising optimizer, SPIRV-Cross and
// the reflection of constants, samplers and inputs) cold, against finding the translation in the
// cache. Target: a cache hit 100x faster than a cold translation.
#include "platform/graphics/HlslTranslator.h"

#include <benchmark/benchmark.h>

#include <iterator>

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

} // namespace
