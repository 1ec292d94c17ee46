// The state words of shader definitions and the readers of a definition's sub-tables.
#include "render/shaders/RenderStateNames.h"

#include "script/ScriptContext.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

// A fresh script state in which each test evaluates the table it reads.
class RenderStateNamesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.Open(cScriptContext::kMaskBase)); }
    cScriptValue Table(const std::string& text) {
        EXPECT_EQ(context.DoString(("Value = " + text).c_str()), 0) << text;
        return context.Globals().Field("Value");
    }

    cRenderStateNames names;
    cScriptContext context;
};

using cPairs = std::vector<cStateList::sState>;

} // namespace

TEST_F(RenderStateNamesTest, ArraysKeepTheirOrderAndStates) {
    ASSERT_EQ(names.RenderStates().size(), 31u);
    ASSERT_EQ(names.SamplerStates().size(), 13u);
    ASSERT_EQ(names.TextureStageStates().size(), 18u);
    EXPECT_STREQ(names.RenderStates().front().name.CStr(), "ZWRITE");
    EXPECT_EQ(names.RenderStates().back().state, 175u);
    EXPECT_EQ(names.RenderStates().back().kind, cRenderStateNames::kFloat);
    EXPECT_STREQ(names.SamplerStates()[7].name.CStr(), "MIPMAPLODBIAS");
    EXPECT_EQ(names.SamplerStates()[7].kind, cRenderStateNames::kFloat);
    EXPECT_STREQ(names.TextureStageStates().back().name.CStr(), "D3DTSS_CONSTANT");
    EXPECT_EQ(names.TextureStageStates().back().state, 32u);
    EXPECT_EQ(cRenderStateNames::Get(), &names);
}

TEST_F(RenderStateNamesTest, StateTablesReadInNameOrder) {
    const uint32_t depthBias = std::bit_cast<uint32_t>(-0.0005f);
    struct {
        const char* table;
        int which; // 0 render, 1 sampler, 2 texture stage
        cPairs expected;
    } const cases[] = {
        {"{ CULLMODE = 1, ZWRITE = 0 }", 0, {{14, 0}, {22, 1}}},
        {"{ DEPTHBIAS = -0.0005 }", 0, {{195, depthBias}}},
        {"{ zwrite = 0 }", 0, {}},
        {"{ ZTEST = '1', ALPHAREF = true, FOO = 3 }", 0, {}},
        {"{ ALPHAREF = 127.9, STENCILREF = -2 }", 0, {{24, 127}, {57, 0xFFFFFFFEu}}},
        {"{ ADDRU = 3, MINFILTER = 2, ZWRITE = 1 }", 1, {{1, 3}, {6, 2}}},
        {"{ CONSTANT = 5, D3DTSS_CONSTANT = 6, BUMPENVMAT00 = 0.5 }", 2, {{7, std::bit_cast<uint32_t>(0.5f)}, {32, 6}}},
        {"'not a table'", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        cStateList list;
        const cRenderStateNames::cNames& array = c.which == 0   ? names.RenderStates()
                                                 : c.which == 1 ? names.SamplerStates()
                                                                : names.TextureStageStates();
        cRenderStateNames::ReadStateList(list, array, Table(c.table));
        EXPECT_EQ(list.Items(), c.expected);
    }
}

TEST_F(RenderStateNamesTest, AStateAlreadyListedKeepsItsValue) {
    cStateList list;
    EXPECT_EQ(list.Add(14, 1), 0);
    EXPECT_EQ(list.Add(22, 2), 1);
    EXPECT_EQ(list.Add(14, 7), 0);
    cRenderStateNames::ReadStateList(list, names.RenderStates(), Table("{ ZWRITE = 0, ZFUNC = 4 }"));
    EXPECT_EQ(list.Items(), (cPairs{{14, 1}, {22, 2}, {23, 4}}));
}

TEST_F(RenderStateNamesTest, SamplerEntries) {
    struct {
        const char* entry;
        const char* name;
        int32_t type, source;
        const char* sourceName;
        int32_t index;
        bool vertex;
        cPairs samplerStates, stageStates;
    } const cases[] = {
        {"{}", "", 0, 0, "", 0, false, {}, {}},
        {"{ Name = 'Diffuse', Type = 2, Index = 1, SamplerStates = { ADDRU = 3, MINFILTER = 2, ZWRITE = 1 } }",
         "Diffuse",
         2,
         0,
         "",
         1,
         false,
         {{1, 3}, {6, 2}},
         {}},
        {"{ Name = 'Sky', TextureSource = 2, TextureSourceName = 'ignored' }", "Sky", 0, 2, "", 0, false, {}, {}},
        {"{ Name = 'Waves', TextureSource = 1, TextureSourceName = 'ShoreWaveTextureSource0' }",
         "Waves",
         0,
         1,
         "ShoreWaveTextureSource0",
         0,
         false,
         {},
         {}},
        {"{ Name = 'Own', TextureSource = 3, Index = 4, TextureSourceName = 7 }", "Own", 0, 3, "", 4, false, {}, {}},
        {"{ Name = 5, TextureSource = 1.5, Index = 2.5, VertexSampler = 1, Type = '2' }",
         "",
         0,
         0,
         "",
         0,
         false,
         {},
         {}},
        {"{ Name = 'Height', VertexSampler = true, TextureStageStates = { COLOROP = 4 }, SamplerStates = 3 }",
         "Height",
         0,
         0,
         "",
         0,
         true,
         {},
         {{1, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const cShaderSamplerDesc sampler = names.ReadSampler(Table(c.entry));
        EXPECT_STREQ(sampler.name.CStr(), c.name);
        EXPECT_EQ(sampler.type, c.type);
        EXPECT_EQ(sampler.textureSource, c.source);
        EXPECT_STREQ(sampler.textureSourceName.CStr(), c.sourceName);
        EXPECT_EQ(sampler.index, c.index);
        EXPECT_EQ(sampler.vertexSampler, c.vertex);
        EXPECT_EQ(sampler.samplerStates.Items(), c.samplerStates);
        EXPECT_EQ(sampler.textureStageStates.Items(), c.stageStates);
    }
}

TEST_F(RenderStateNamesTest, VariableEntries) {
    struct {
        const char* entry;
        const char* name;
        int32_t valueType, components, semantic, semanticIndex;
    } const cases[] = {
        {"{ 'Normal', 0, 3, 0, 0 }", "Normal", 0, 3, 0, 0},
        {"{ 5, 0, 3, 0, 0 }", "undef", 0, 3, 0, 0},
        {"{ 'Uv', 1, 2, 2, 3, 'extra', 9 }", "Uv", 1, 2, 2, 3},
        {"{ 'Short', 0 }", "Short", 0, 0, 0, 0},
        {"{ 'Typed', 'x', 'y', {}, false }", "Typed", 0, 0, 0, 0},
        {"{ x = 'named', 'First', y = 2, 1, 4, 1, 2 }", "First", 1, 4, 1, 2},
        {"{}", "undef", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const cShaderVariable variable = cRenderStateNames::ReadVariable(Table(c.entry));
        EXPECT_STREQ(variable.name.CStr(), c.name);
        EXPECT_EQ(variable.valueType, c.valueType);
        EXPECT_EQ(variable.components, c.components);
        EXPECT_EQ(variable.semantic, c.semantic);
        EXPECT_EQ(variable.semanticIndex, c.semanticIndex);
        EXPECT_EQ(variable.componentMask, 0);
    }
}

// Every name of the three tables with the device state number and the kind of value it gives, in
// the order the tables are read.
TEST_F(RenderStateNamesTest, EveryNameGivesItsDeviceStateAndKind) {
    struct sName {
        const char* name;
        uint32_t state;
        bool isFloat;
    };
    const std::vector<sName> renderStates = {
        {"ZWRITE", 14, false},
        {"ZTEST", 7, false},
        {"ZFUNC", 23, false},
        {"ALPHABLEND", 27, false},
        {"ALPHATEST", 15, false},
        {"ALPHAFUNC", 25, false},
        {"ALPHAREF", 24, false},
        {"CULLMODE", 22, false},
        {"BLENDOP", 171, false},
        {"SRCBLEND", 19, false},
        {"DESTBLEND", 20, false},
        {"COLORWRITEENABLE", 168, false},
        {"COLORWRITEENABLE1", 190, false},
        {"COLORWRITEENABLE2", 191, false},
        {"COLORWRITEENABLE3", 192, false},
        {"MULTISAMPLEANTIALIAS", 161, false},
        {"BLENDOPALPHA", 209, false},
        {"SEPARATEALPHABLENDENABLE", 206, false},
        {"SRCBLENDALPHA", 207, false},
        {"DESTBLENDALPHA", 208, false},
        {"STENCILENABLE", 52, false},
        {"STENCILREF", 57, false},
        {"STENCILMASK", 58, false},
        {"STENCILWRITEMASK", 59, false},
        {"STENCILZFAIL", 54, false},
        {"STENCILFAIL", 53, false},
        {"STENCILPASS", 55, false},
        {"STENCILFUNC", 56, false},
        {"FILLMODE", 8, false},
        {"DEPTHBIAS", 195, true},
        {"SLOPESCALEDEPTHBIAS", 175, true},
    };
    const std::vector<sName> samplerStates = {
        {"ADDRU", 1, false},
        {"ADDRV", 2, false},
        {"ADDRW", 3, false},
        {"BORDERCOLOR", 4, false},
        {"MAGFILTER", 5, false},
        {"MINFILTER", 6, false},
        {"MIPFILTER", 7, false},
        {"MIPMAPLODBIAS", 8, true},
        {"MAXMIPMAPLEVEL", 9, false},
        {"MAXANISOTROPY", 10, false},
        {"SRGBTEXTURE", 11, false},
        {"ELEMENTINDEX", 12, false},
        {"DMAPOFFSET", 13, false},
    };
    const std::vector<sName> stageStates = {
        {"COLOROP", 1, false},
        {"COLORARG1", 2, false},
        {"COLORARG2", 3, false},
        {"ALPHAOP", 4, false},
        {"ALPHAARG1", 5, false},
        {"ALPHAARG2", 6, false},
        {"BUMPENVMAT00", 7, true},
        {"BUMPENVMAT01", 8, true},
        {"BUMPENVMAT10", 9, true},
        {"BUMPENVMAT11", 10, true},
        {"TEXCOORDINDEX", 11, false},
        {"BUMPENVLSCALE", 22, true},
        {"BUMPENVLOFFSET", 23, true},
        {"TEXTURETRANSFORMFLAGS", 24, false},
        {"D3DTSS_COLORARG0", 26, false},
        {"D3DTSS_ALPHAARG0", 27, false},
        {"D3DTSS_RESULTARG", 28, false},
        {"D3DTSS_CONSTANT", 32, false},
    };
    const auto check = [](const cRenderStateNames::cNames& got, const std::vector<sName>& want, const char* table) {
        ASSERT_EQ(got.size(), want.size()) << table;
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_STREQ(got[i].name.CStr(), want[i].name) << table << " " << i;
            EXPECT_EQ(got[i].state, want[i].state) << want[i].name;
            EXPECT_EQ(got[i].kind, want[i].isFloat ? cRenderStateNames::kFloat : cRenderStateNames::kInteger)
                << want[i].name;
        }
    };
    check(names.RenderStates(), renderStates, "render states");
    check(names.SamplerStates(), samplerStates, "sampler states");
    check(names.TextureStageStates(), stageStates, "texture-stage states");
}
