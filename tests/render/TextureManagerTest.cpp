// The texture manager: its load by name through the renderer's cache and the figures it logs.
#include "render/TextureManager.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "render/Texture.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class TextureManagerTest : public ::testing::Test {
protected:
    TextureManagerTest() {
        Write("error.tga", 2, 2);
        small = Write("small.tga", 2, 2);
        large = Write("large.tga", 32, 16);
        fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
    }
    size_t Write(const char* name, uint32_t width, uint32_t height) {
        const auto tga = texturewriter::TgaBytes(texturewriter::MakePattern("checker", width, height));
        folder.Write(name, std::string(tga.begin(), tga.end()));
        return tga.size();
    }

    cTempFolder folder;
    cScriptedRenderer s;
    cFileSystemX86* fileSystem = nullptr;
    size_t small = 0, large = 0;
};

} // namespace

TEST_F(TextureManagerTest, LoadsThroughTheCacheAndCountsEachFileOnce) {
    cTextureManager manager;
    // The cache sets up its error texture with its first load.
    cRefPtr<cTexture> error;
    error.Attach(manager.Load(cString("error.tga")));
    const cTextureManager::sFigures before = cTextureManager::Figures();
    cRefPtr<cTexture> a, b, again;
    a.Attach(manager.Load(cString("small.tga")));
    b.Attach(manager.Load(cString("large.tga")));
    again.Attach(LoadManagedTexture(cString("small.tga")));
    ASSERT_NE(a.Get(), nullptr);
    ASSERT_NE(b.Get(), nullptr);
    EXPECT_EQ(again.Get(), a.Get());
    EXPECT_STREQ(a->GetName().CStr(), "small.tga");
    // Ours alone: the cache forgets a texture when its last holder lets go.
    EXPECT_EQ(a->RefCount(), 2);
    const cTextureManager::sFigures after = cTextureManager::Figures();
    EXPECT_EQ(after.textures - before.textures, 2);
    EXPECT_EQ(after.bytes - before.bytes, static_cast<int64_t>(small + large));
    EXPECT_EQ(manager.Load(cString()), nullptr);
}

TEST_F(TextureManagerTest, WithoutTheManagerTheLoadTakesTheRenderersCache) {
    ASSERT_EQ(cTextureManager::Instance(), nullptr);
    cRefPtr<cTexture> a;
    a.Attach(LoadManagedTexture(cString("large.tga")));
    ASSERT_NE(a.Get(), nullptr);
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_EQ(LoadManagedTexture(cString()), nullptr);
}

TEST(TextureManagerStats, TheLineGivesTheCountAndTheBytesInWholeKibRoundedUp) {
    const struct {
        int32_t textures;
        int64_t bytes;
        const char* line;
    } cases[] = {
        {0, 0, "PostScnTermTextures: 0 textures, 0 KiB"},
        {1, 1, "PostScnTermTextures: 1 textures, 1 KiB"},
        {3, 1024, "PostScnTermTextures: 3 textures, 1 KiB"},
        {3, 1025, "PostScnTermTextures: 3 textures, 2 KiB"},
        {84, 6000000000, "PostScnTermTextures: 84 textures, 5859375 KiB"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(cTextureManager::StatsLine("PostScnTermTextures", {c.textures, c.bytes}).CStr(), c.line)
            << c.bytes;
}
