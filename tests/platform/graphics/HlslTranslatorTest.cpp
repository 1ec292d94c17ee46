// HLSL to the layer's compiled format: constant registers as Direct3D 9 gives them, the pixel
// listing's input lines, the translation cache, and the compiled format's reader.
#include "platform/graphics/HlslTranslator.h"

#include "platform/graphics/HlslTranslationFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace platform;

namespace {

sShaderCode Read(const sHlslResult& result) {
    sShaderCode code;
    EXPECT_TRUE(ReadShaderCode(result.code, code));
    return code;
}

const sShaderConstant* Find(const sShaderCode& code, const std::string& name) {
    for (const sShaderConstant& constant : code.constants)
        if (constant.name == name) return &constant;
    return nullptr;
}

} // namespace

TEST(HlslTranslatorTest, UnplacedConstantsTakeRegistersOnlyWhenReadInDeclarationOrder) {
    const char* source = R"(
float4 fixedA : register(c4);
float4x4 bones[3];
float4 unread;
float4 scale;
float4 fixedB : register(c0);
float4 main(float4 position : POSITION, float4 index : BLENDINDICES) : POSITION {
    return mul(position, bones[(int)index.x]) * scale + fixedA + fixedB;
}
)";
    const sHlslResult result = TranslateHlsl(source, "main", "vs_3_0");
    ASSERT_TRUE(result.ok) << result.errors;
    const sShaderCode code = Read(result);
    EXPECT_FALSE(code.pixel);
    struct {
        const char* name;
        uint32_t reg, count;
    } const expected[] = {{"fixedB", 0, 1}, {"fixedA", 4, 1}, {"bones", 5, 12}, {"scale", 17, 1}};
    for (const auto& e : expected) {
        const sShaderConstant* constant = Find(code, e.name);
        ASSERT_NE(constant, nullptr) << e.name;
        EXPECT_EQ(constant->reg, e.reg) << e.name;
        EXPECT_EQ(constant->count, e.count) << e.name;
    }
    EXPECT_EQ(Find(code, "unread"), nullptr);
    EXPECT_EQ(code.registerCount, 18u);
    EXPECT_NE(code.glsl.find("uniform vec4 vd_vc[18]"), std::string::npos);
    EXPECT_NE(code.glsl.find("layout(location = 2) in vec4 vd_in_BLENDINDICES0"), std::string::npos);
}

TEST(HlslTranslatorTest, PixelListingDeclaresEachTexcoordAndColourInputItsStageHas) {
    const char* source = R"(
sampler2D image : register(s3);
float4 tint : register(c2);
float4 main(float2 uv : TEXCOORD1, float4 shade : COLOR0, float3 normal : TEXCOORD3) : COLOR {
    return tex2D(image, uv) * tint * shade + float4(normal, 0);
}
)";
    const sHlslResult result = TranslateHlsl(source, "main", "ps_3_0");
    ASSERT_TRUE(result.ok) << result.errors;
    EXPECT_NE(result.listing.find("dcl_texcoord1 v0.xy\n"), std::string::npos) << result.listing;
    EXPECT_NE(result.listing.find("dcl_color0 v1.xyzw\n"), std::string::npos) << result.listing;
    EXPECT_NE(result.listing.find("dcl_texcoord3 v2.xyz\n"), std::string::npos) << result.listing;
    const sShaderCode code = Read(result);
    EXPECT_TRUE(code.pixel);
    ASSERT_EQ(code.samplers.size(), 1u);
    EXPECT_EQ(code.samplers[0].reg, 3u);
    EXPECT_NE(code.glsl.find("uniform sampler2D vd_s3"), std::string::npos);
    EXPECT_NE(code.glsl.find("in vec2 vd_TEXCOORD1"), std::string::npos);
}

TEST(HlslTranslatorTest, ErrorsComeBackAndTranslationsAreCached) {
    ClearHlslCache();
    const sHlslResult broken = TranslateHlsl("float4 main() : COLOR { return undeclared; }", "main", "ps_2_0");
    EXPECT_FALSE(broken.ok);
    EXPECT_NE(broken.errors.find("undeclared"), std::string::npos) << broken.errors;

    const char* source = "float4 main() : COLOR { return float4(1, 0, 0, 1); }";
    const sHlslResult first = TranslateHlsl(source, "main", "ps_2_0");
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(HlslCacheHits(), 0u);
    const sHlslResult again = TranslateHlsl(source, "main", "ps_2_0");
    EXPECT_EQ(HlslCacheHits(), 1u);
    EXPECT_EQ(again.code, first.code);
    // The stage is part of the key.
    const sHlslResult vertex = TranslateHlsl(source, "main", "vs_2_0");
    EXPECT_EQ(HlslCacheHits(), 1u);
    if (vertex.ok) {
        EXPECT_FALSE(Read(vertex).pixel);
    }
}

// A folder of kept translations: a translation made is written there under its key, and a process
// whose cache lacks it takes it from there (without counting a hit) instead of translating; a file
// damaged or of another key is passed over, translated anew and written whole again.
TEST(HlslTranslatorTest, KeptTranslationsAreWrittenReadAndADamagedOneIsMadeAgain) {
    const cTempFolder folder;
    SetHlslKeptFolder(folder.Path());
    ClearHlslCache();
    const char* source = "float4 main() : COLOR { return float4(0, 0.5, 1, 1); }";
    const sHlslResult made = TranslateHlsl(source, "main", "ps_2_0");
    ASSERT_TRUE(made.ok);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u); // no part-written file is left
    ASSERT_EQ(names[0].rfind("hlsl-", 0), 0u) << names[0];
    sHlslTranslation written;
    ASSERT_TRUE(ParseHlslTranslationFile(folder.Read(names[0]), written));
    EXPECT_EQ(names[0], "hlsl-" + [&] {
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(written.key));
        return std::string(hex);
    }());
    EXPECT_EQ(written.result.code, made.code);
    EXPECT_EQ(written.result.listing, made.listing);

    // Taken from the folder: a marked listing shows that the file, not a translation, answered.
    sHlslTranslation marked = written;
    marked.result.listing = "kept";
    folder.Write(names[0], HlslTranslationFileText(marked));
    ClearHlslCache();
    EXPECT_EQ(TranslateHlsl(source, "main", "ps_2_0").listing, "kept");
    EXPECT_EQ(HlslCacheHits(), 0u);

    sHlslTranslation otherKey = marked;
    otherKey.key ^= 1;
    const std::string whole = HlslTranslationFileText(marked);
    for (const std::string& bad : {whole.substr(0, whole.size() - 1), HlslTranslationFileText(otherKey), std::string()}) {
        folder.Write(names[0], bad);
        ClearHlslCache();
        const sHlslResult again = TranslateHlsl(source, "main", "ps_2_0");
        EXPECT_EQ(again.listing, made.listing);
        EXPECT_EQ(again.code, made.code);
        sHlslTranslation rewritten;
        EXPECT_TRUE(ParseHlslTranslationFile(folder.Read(names[0]), rewritten));
        EXPECT_EQ(rewritten.result.listing, made.listing);
    }
    SetHlslKeptFolder("");
    ClearHlslCache();
}

// The generated shaders pack a value left over after whole registers into a one-component varying
// and write it by component; both stages must translate.
TEST(HlslTranslatorTest, OneComponentVaryingsTakeComponentWrites) {
    const char* vertex = R"(
struct sInterpolators {
    float4 Position : POSITION0;
    float4 TexCoord0 : TEXCOORD0;
    float1 TexCoord1 : TEXCOORD1;
};
sInterpolators main(float4 position : POSITION) {
    sInterpolators INT;
    INT.Position = position;
    INT.TexCoord0 = position;
    INT.TexCoord1.x = position.z;
    return INT;
}
)";
    const sHlslResult vs = TranslateHlsl(vertex, "main", "vs_3_0");
    ASSERT_TRUE(vs.ok) << vs.errors;
    const char* pixel = R"(
struct sInterpolators {
    float4 TexCoord0 : TEXCOORD0;
    float1 TexCoord1 : TEXCOORD1;
};
float4 main(sInterpolators INT) : COLOR {
    float depth;
    depth.x = INT.TexCoord1.x;
    return float4(INT.TexCoord0.xy, depth, 1);
}
)";
    const sHlslResult ps = TranslateHlsl(pixel, "main", "ps_3_0");
    ASSERT_TRUE(ps.ok) << ps.errors;
    // A plain one-value variable is left alone.
    EXPECT_EQ(
        TranslateHlsl("float4 main() : COLOR { float1 v = 0.5; return float4(v, v, v, 1); }", "main", "ps_3_0").ok,
        true);
}

TEST(HlslTranslatorTest, ShaderCodeReaderTakesOnlyWholeSoundCode) {
    sShaderCode code;
    code.pixel = true;
    code.registerCount = 3;
    code.constants = {{"tint", 2, 1}};
    code.samplers = {{"image", 0}};
    code.glsl = "#version 330\nvoid main() {}\n";
    const std::vector<uint8_t> bytes = WriteShaderCode(code);
    sShaderCode read;
    ASSERT_TRUE(ReadShaderCode(bytes, read));
    EXPECT_EQ(read.glsl, code.glsl);
    EXPECT_EQ(read.constants[0].reg, 2u);
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(ReadShaderCode({bytes.data(), size}, read)) << size;
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ReadShaderCode(longer, read));
    std::vector<uint8_t> pastFile = bytes;
    pastFile[16] = 0xFF; // the constant count
    EXPECT_FALSE(ReadShaderCode(pastFile, read));
}

TEST(HlslTranslatorTest, UnreadConstantsBeyondTheRegisterFileDoNotCount) {
    // 300 registers declared without a register clause; the stage reads one constant only.
    const char* source = R"(
float4 fixedA : register(c2);
float4x3 bones[24];
float4x3 skin[24];
float4x3 more[24];
float4 cbig[80];
float4 tint;
float4 main() : COLOR { return tint * fixedA; }
)";
    const sHlslResult result = TranslateHlsl(source, "main", "ps_3_0");
    ASSERT_TRUE(result.ok) << result.errors;
    const sShaderCode code = Read(result);
    const sShaderConstant* tint = Find(code, "tint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->reg, 3u);
    EXPECT_EQ(Find(code, "bones"), nullptr);
}

// The listing names only the components the code reads (the shader generator drops the others from
// the interpolators), as a Direct3D 9 disassembly does: TEXCOORD0 gives x and y to the result,
// COLOR0 only w, TEXCOORD2 only z; TEXCOORD1 is copied into a member nothing reads and gets no line.
// A dynamic index reads every component.
TEST(HlslTranslatorTest, PixelListingNamesTheComponentsTheCodeReads) {
    const char* source = R"(
struct sIn { float4 a : TEXCOORD0; float4 b : TEXCOORD1; float4 c : COLOR0; float3 d : TEXCOORD2; };
struct sP { float2 uv; float w; float4 unused; float3 n; };
sP Unpack(sIn i) { sP p; p.uv = i.a.yx; p.w = i.c.w; p.unused = i.b; p.n = i.d; return p; }
float4 main(sIn i) : COLOR {
    sP p = Unpack(i);
    return float4(p.uv, p.w, p.n.z);
}
)";
    const sHlslResult result = TranslateHlsl(source, "main", "ps_3_0");
    ASSERT_TRUE(result.ok) << result.errors;
    const std::string declared = result.listing.substr(0, result.listing.find("#version"));
    EXPECT_EQ(declared, "    dcl_texcoord0 v0.xy\n    dcl_color0 v1.w\n    dcl_texcoord2 v2.z\n");

    const char* dynamic = R"(
int pick : register(c0);
float4 main(float4 a : TEXCOORD3, float2 b : COLOR1) : COLOR { return float4(a[pick], b.y, 0, 1); }
)";
    const sHlslResult indexed = TranslateHlsl(dynamic, "main", "ps_3_0");
    ASSERT_TRUE(indexed.ok) << indexed.errors;
    EXPECT_NE(indexed.listing.find("dcl_texcoord3 v0.xyzw\n"), std::string::npos) << indexed.listing;
    EXPECT_NE(indexed.listing.find("dcl_color1 v1.y\n"), std::string::npos) << indexed.listing;
}
