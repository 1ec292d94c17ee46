// The demo's shaders: every listed shader builds all its passes from the project's definition
// files, the committed "shaders.bin" is what a "genshaders" run writes from them now, and a normal
// start-up serves every pass from it in order, compiling nothing.
#include "support/TestPaths.h"
#include "core/DebugLog.h"
#include "files/FileSystemX86.h"
#include "render/ShaderFileCache.h"
#include "render/shaders/ShaderCache.h"
#include "render/shaders/ShaderFX.h"
#include "render/shaders/ShaderFileDesc.h"
#include "script/ScriptContext.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kData = VARDECK_SOURCE_PATH("/data/");

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of the preload list, as the start-up reads them.
std::vector<std::string> PreloadNames() {
    std::vector<std::string> names;
    cScriptContext context;
    if (!context.Open(1)) return names;
    context.RunFile("shaderfx/shaderpreload.lua", false);
    cScriptValue list = context.Globals().Field("FileNames");
    cScriptValue key, value;
    for (bool more = list.First(key, value); more; more = list.Next(key, value))
        if (const char* name = value.ToString()) names.emplace_back(name);
    return names;
}

class ShaderPreloadTest : public ::testing::Test {
protected:
    void Mount(const std::string& folder) {
        fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.c_str()), cString("."), 0, true, -1);
        // As the start-up has it: the list's names are found below "shaderfx".
        fileSystem->AddSearchGroupExtension("shaderfx", "shfx");
        fileSystem->AddSearchGroupFolder("shaderfx", "shaderfx\\");
    }
    ~ShaderPreloadTest() override { cShaderCache::genShaders = cShaderCache::devShaders = false; }

    // Loads every listed shader in one cache session, as the start-up does.
    std::vector<cRefPtr<cShaderDefinition>> Preload(const std::vector<std::string>& names) {
        std::vector<cRefPtr<cShaderDefinition>> shaders;
        cShaderCache::BeginSession();
        for (const std::string& name : names) {
            cRefPtr<cShaderDefinition> shader;
            shader.Attach(s.renderer->GetShader(cString(name.c_str())));
            shaders.push_back(shader);
        }
        cShaderCache::EndSession();
        return shaders;
    }

    cScriptedRenderer s;
    cFileSystemX86* fileSystem = nullptr;
};

} // namespace

TEST_F(ShaderPreloadTest, CommittedCacheIsWhatGenerationWritesNow) {
    // Generate into a copy of the shader folder.
    cTempFolder folder;
    std::filesystem::copy(kData + "shaderfx", folder.Path() + "shaderfx", std::filesystem::copy_options::recursive);
    std::filesystem::remove(folder.Path() + "shaderfx/shaders.bin");
    Mount(folder.Path());
    const std::vector<std::string> names = PreloadNames();
    ASSERT_FALSE(names.empty());
    cShaderCache::genShaders = true;
    for (const auto& shader : Preload(names))
        ASSERT_NE(shader.Get(), nullptr);
    const std::string generated = folder.Read("shaderfx/shaders.bin");
    ASSERT_GT(generated.size(), 4u);
    // A stale committed cache (definitions changed since it was written) fails here: rewrite it
    // with a "genshaders" run of the program on the data folder.
    EXPECT_TRUE(generated == ReadFile(kData + "shaderfx/shaders.bin"))
        << "data/shaderfx/shaders.bin is stale: run the program with "
           "\"genshaders\" in data/";
}

TEST_F(ShaderPreloadTest, NormalStartUpServesEveryPassFromTheCommittedCache) {
    Mount(kData);
    const std::vector<std::string> names = PreloadNames();
    ASSERT_FALSE(names.empty());
    cDebugLogCapture log;
    const auto shaders = Preload(names);
    for (const std::string& line : cDebugLogCapture::Lines())
        EXPECT_EQ(line.find("shader cache"), std::string::npos) << line;
    for (size_t i = 0; i < shaders.size(); ++i) {
        SCOPED_TRACE(names[i]);
        auto* fx = static_cast<cShaderFX*>(shaders[i].Get());
        ASSERT_NE(fx, nullptr);
        // Most draw in the main pass (0); the sprites only in the particle passes (8, 9).
        int32_t passes = 0;
        for (int32_t mode = 0; mode < cShaderFX::kRenderModes; ++mode)
            if (cShaderPass* pass = fx->GetPass(mode)) {
                ++passes;
                EXPECT_NE(pass->GetVertexShader(), nullptr);
                EXPECT_NE(pass->GetPixelShader(), nullptr);
            }
        EXPECT_GT(passes, 0);
        // Without a shadow map (none is made here) the lit modes draw their passes without shadow code.
        const cShaderFileDesc* description = fx->GetDescription();
        const bool lit =
            description && std::string(description->combiners[0].CStr()) == "shaderfx/combiners/lit.shfx";
        for (const int32_t mode : {0, 1, 3, 4}) {
            cShaderPass* unshadowed = fx->GetUnshadowedPass(mode);
            if (!lit || !fx->GetPass(mode)) {
                EXPECT_EQ(unshadowed, nullptr) << mode;
                continue;
            }
            ASSERT_NE(unshadowed, nullptr) << mode;
            EXPECT_NE(unshadowed, fx->GetPass(mode));
            EXPECT_EQ(fx->PickPass(mode, 1.0f), unshadowed) << mode;
        }
        if (lit) {
            EXPECT_NE(fx->PickPass(0, 0.5f), fx->GetFadePass());
        }
    }
}
