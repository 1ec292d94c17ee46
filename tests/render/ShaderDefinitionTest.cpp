// Shader definitions: texture names and slots with the error texture, substitutions through the
// shader parameter table, attached passes and ids.
#include "render/ShaderDefinition.h"

#include "files/FileSystemX86.h"
#include "render/ShaderParameterTable.h"
#include "render/Texture.h"
#include "render/shaders/ShaderPassBase.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

namespace {

class cCountingPass : public cShaderPassBase {
public:
    void OnAttach() override { ++attached; }
    int attached = 0;
};

class ShaderDefinitionTest : public ::testing::Test {
protected:
    // The cached texture of the file (the cache keeps it alive).
    cTexture* Texture(const char* name) {
        cTexture* texture = s.renderer->GetTexture(cString(name));
        texture->Release();
        return texture;
    }

    ShaderDefinitionTest() {
        const auto tga = texturewriter::TgaBytes(texturewriter::MakePattern("checker", 2, 2));
        const std::string bytes(tga.begin(), tga.end());
        for (const char* name : {"error.tga", "white.tga", "hull.tga", "deck.tga", "sea.tga"})
            folder.Write(name, bytes);
        fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
    }

    cTempFolder folder;
    cScriptedRenderer s;
    cFileSystemX86* fileSystem = nullptr;
};

} // namespace

TEST_F(ShaderDefinitionTest, TexturesLoadByNameAndEmptySlotsGiveTheErrorTexture) {
    cRefPtr<cShaderDefinition> definition;
    definition.Attach(new cShaderDefinition(cString("shaderfx/ship.shfx")));
    cTexture* error = definition->GetErrorTexture();
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(definition->SetTextureName(0, cString("hull.tga")));
    EXPECT_TRUE(definition->SetTextureName(2, cString("deck.tga")));
    EXPECT_FALSE(definition->SetTextureName(11, cString("sea.tga")));
    EXPECT_FALSE(definition->SetTextureName(-1, cString("sea.tga")));
    EXPECT_EQ(definition->GetTextureNameCount(), 3);

    definition->LoadTextures();
    EXPECT_EQ(definition->GetTextureCount(), 3);
    cTexture* hull = definition->GetTexture(0);
    EXPECT_EQ(hull, Texture("hull.tga"));
    EXPECT_EQ(definition->GetTexture(1), error); // the empty name kept its (empty) slot
    EXPECT_EQ(definition->GetTexture(2), Texture("deck.tga"));
    EXPECT_EQ(definition->GetTexture(11), error);
    EXPECT_EQ(definition->GetTexture(-1), error);

    definition->UnloadTextures();
    EXPECT_EQ(definition->GetTextureCount(), 3);
    EXPECT_EQ(definition->GetTexture(0), error);
    definition->LoadTextures();
    EXPECT_EQ(definition->GetTexture(0), Texture("hull.tga"));
}

TEST_F(ShaderDefinitionTest, ParameterTableRedirectsTextureNames) {
    cShaderParameterTable* table = cShaderParameterTable::Instance();
    ASSERT_NE(table, nullptr); // made by the renderer
    cRefPtr<cShaderDefinition> definition;
    definition.Attach(new cShaderDefinition(cString("water")));
    definition->SetTextureName(0, cString("CausticsTextureSource"));
    definition->SetTextureName(1, cString("sea.tga"));
    table->SetString(cString("CausticsTextureSource"), cString("white.tga"));
    definition->LoadTextures();
    EXPECT_EQ(definition->GetTexture(0), Texture("white.tga"));
    table->Clear(cString("CausticsTextureSource"));
    table->SetString(cString("sea.tga"), cString("hull.tga"));
    definition->LoadTextures();
    // No substitution: the stored name, which is no file, gives the error texture.
    EXPECT_NE(definition->GetTexture(0), Texture("white.tga"));
    EXPECT_NE(definition->GetTexture(0), nullptr);
    EXPECT_EQ(definition->GetTexture(1), Texture("hull.tga"));
}

TEST_F(ShaderDefinitionTest, PassesAttachUpToThreeAndIdsCount) {
    cRefPtr<cShaderDefinition> first;
    first.Attach(new cShaderDefinition);
    cRefPtr<cShaderDefinition> second;
    second.Attach(new cShaderDefinition);
    EXPECT_EQ(second->GetId(), first->GetId() + 1);

    cCountingPass* passes[4];
    for (cCountingPass*& pass : passes)
        pass = new cCountingPass;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(first->AddPass(passes[i]));
    EXPECT_FALSE(first->AddPass(passes[3]));
    EXPECT_EQ(first->GetPassCount(), 3);
    EXPECT_EQ(passes[0]->attached, 1);
    EXPECT_EQ(passes[3]->attached, 0);
    EXPECT_EQ(passes[2]->GetDefinition(), first.Get());
    EXPECT_EQ(passes[2]->RefCount(), 2);
    first->ReleaseResources();
    EXPECT_EQ(first->GetPassCount(), 0);
    for (cCountingPass* pass : passes)
        EXPECT_EQ(pass->Release(), 0);
}

TEST(ShaderParameterTableTest, StringsColoursAndSetAllStrings) {
    cShaderParameterTable table;
    EXPECT_STREQ(table.GetString(cString("ShoreWaveTextureSource0")).CStr(), "");
    table.SetString(cString("ShoreWaveTextureSource0"), cString("waves.dds"));
    EXPECT_STREQ(table.GetString(cString("ShoreWaveTextureSource0")).CStr(), "waves.dds");
    float colour[4];
    table.GetVec4(cString("WaterTracerColor"), colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[3], 1.0f);
    table.SetVec4(cString("WaterTracerColor"), 0.25f, 0.5f, 0.75f, 0.125f);
    table.GetVec4(cString("WaterTracerColor"), colour);
    EXPECT_EQ(colour[1], 0.5f);
    EXPECT_EQ(colour[3], 0.125f);
    // A colour is not a string.
    EXPECT_STREQ(table.GetString(cString("WaterTracerColor")).CStr(), "");

    table.SetAllStrings(cString("white.tga"));
    EXPECT_STREQ(table.GetString(cString("ShoreWaveTextureSource0")).CStr(), "white.tga");
    EXPECT_STREQ(table.GetString(cString("WaterTracerColor")).CStr(), "white.tga");
    table.GetVec4(cString("WaterTracerColor"), colour);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[2], 1.0f);
}

TEST_F(ShaderDefinitionTest, RendererHooksReachEveryCachedDefinition) {
    folder.Write("shaderfx/hull.shfx", "-- shader\n");
    cRenderer& r = *s.renderer;
    cRefPtr<cShaderDefinition> hull;
    hull.Attach(r.GetShader(cString("shaderfx/hull.mshd")));
    ASSERT_NE(hull.Get(), nullptr);
    hull->SetTextureName(0, cString("hull.tga"));
    hull->SetUsed(true);
    r.LoadShaderTextures();
    EXPECT_EQ(hull->GetTexture(0), Texture("hull.tga"));
    r.UnloadShaderTextures();
    EXPECT_EQ(hull->GetTexture(0), hull->GetErrorTexture());
    r.ResetShaderStates();
    EXPECT_FALSE(hull->IsUsed());
}

// Activating the window with "reloadresources" reloads the changed shader files and then has every
// definition take its textures again; without the switch nothing is looked at.
TEST_F(ShaderDefinitionTest, ReloadingChangedResourcesLoadsTheDefinitionsTexturesOnlyWithTheSwitch) {
    folder.Write("shaderfx/deck.shfx", "-- shader\n");
    cRenderer& r = *s.renderer;
    cRefPtr<cShaderDefinition> deck;
    deck.Attach(r.GetShader(cString("shaderfx/deck.mshd")));
    ASSERT_NE(deck.Get(), nullptr);
    deck->SetTextureName(1, cString("deck.tga"));
    struct sSwitch {
        ~sSwitch() { cRenderer::reloadResources = false; }
    } restore;
    cRenderer::reloadResources = false;
    r.ReloadChangedResources();
    EXPECT_EQ(deck->GetTextureCount(), 0);
    cRenderer::reloadResources = true;
    r.ReloadChangedResources();
    EXPECT_EQ(deck->GetTextureCount(), 2);
    EXPECT_EQ(deck->GetTexture(1), Texture("deck.tga"));
}
