// The compiled-shader cache file: writing in generate mode, ordered lookups in normal mode, the
// developer mode that never opens it, and damaged files.
#include "render/shaders/ShaderCache.h"

#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "support/DebugLogCapture.h"
#include "support/FileHelpers.h"
#include "support/ShaderArchiveEntry.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ShaderCacheTest : public ::testing::Test {
protected:
    ShaderCacheTest() {
        fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
        cShaderCache::genShaders = cShaderCache::devShaders = false;
    }
    ~ShaderCacheTest() override {
        cShaderCache::genShaders = cShaderCache::devShaders = false;
        DestroySingletons();
    }

    // Writes the entries as a generate run does.
    void Generate(const std::vector<std::pair<std::string, std::string>>& entries) {
        cShaderCache::genShaders = true;
        cShaderCache cache;
        EXPECT_EQ(cache.Mode(), cShaderCache::eMode::kGenerate);
        for (const auto& [name, data] : entries)
            cache.Write(cString(name.c_str()), data.data(), static_cast<uint32_t>(data.size()));
        cShaderCache::genShaders = false;
    }

    cTempFolder folder;
    cFileSystemX86* fileSystem = nullptr;
};

} // namespace

TEST_F(ShaderCacheTest, GenerateWritesTheCountOverItsPlaceholder) {
    // Three shaders of two render modes, each in both variants: 24 entries.
    std::vector<std::pair<std::string, std::string>> entries;
    for (const char* shader : {"a", "b", "c"})
        for (const char* variant : {"F", "T"})
            for (const char* mode : {"0", "6"})
                for (const char* kind : {".vso", ".pso"})
                    entries.emplace_back(std::string(shader) + mode + variant + "3" + kind, std::string(kind) + shader);
    Generate(entries);
    const std::string file = folder.Read("shaderfx/shaders.bin");
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file.substr(0, 4), Le32(24));
    EXPECT_EQ(file.substr(4, 4 + 8 + 4), Le32(8) + "a0F3.vso" + Le32(5));

    // The T variant skips every F entry of the first shader on its first lookup.
    cShaderCache cache;
    ASSERT_EQ(cache.Mode(), cShaderCache::eMode::kRead);
    EXPECT_EQ(cache.Count(), 24u);
    const cShaderCache::sEntry* entry = cache.Find(cString("A0T3.VSO"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->data.begin(), entry->data.end()), ".vsoa");
    EXPECT_EQ(cache.Cursor(), 5u);
    // A name that stands only before the cursor is not found, and the cursor is then spent.
    EXPECT_EQ(cache.Find(cString("a0F3.vso")), nullptr);
    EXPECT_EQ(cache.Cursor(), 24u);
    EXPECT_EQ(cache.Find(cString("c6T3.pso")), nullptr);
}

TEST_F(ShaderCacheTest, LookupsMatchWholeNamesInOrder) {
    folder.Write("shaderfx/shaders.bin", Le32(3) + Entry("x0F3.vso", "1") + Entry("", "") + Entry("x0F3.vs", "3"));
    cShaderCache cache;
    ASSERT_EQ(cache.Mode(), cShaderCache::eMode::kRead);
    EXPECT_FALSE(cache.Generates());
    EXPECT_NE(cache.Find(cString("x0f3.VSO")), nullptr);
    // An empty name matches only the entry with an empty name; a shorter name no longer one.
    const cShaderCache::sEntry* empty = cache.Find(cString(""));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->name.empty());
    EXPECT_EQ(cache.Find(cString("x0F3.v")), nullptr);
    // Nor does a longer one whose start is an entry's whole name.
    folder.Write("shaderfx/shaders.bin", Le32(1) + Entry("x0F3.vs", "3"));
    cShaderCache longer;
    EXPECT_EQ(longer.Find(cString("x0F3.vso")), nullptr);
}

TEST_F(ShaderCacheTest, DevelopModeNeverOpensTheFile) {
    folder.Write("shaderfx/shaders.bin", Le32(1) + Entry("a0F3.vso", "1"));
    cShaderCache::devShaders = cShaderCache::genShaders = true; // "devshaders" wins
    {
        cShaderCache cache;
        EXPECT_EQ(cache.Mode(), cShaderCache::eMode::kDevelop);
        EXPECT_TRUE(cache.Generates());
        EXPECT_EQ(cache.Find(cString("a0F3.vso")), nullptr);
        cache.Write(cString("b"), "x", 1);
    }
    EXPECT_EQ(folder.Read("shaderfx/shaders.bin"), Le32(1) + Entry("a0F3.vso", "1"));
}

TEST_F(ShaderCacheTest, MissingOrDamagedFilesAreReportedAndCompiledInstead) {
    const std::string good = Le32(2) + Entry("a0F3.vso", "12") + Entry("a0F3.pso", "34");
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"missing", ""},
        {"shorter than its count", good.substr(0, 3)},
        {"count past the end", Le32(0x40000000) + Entry("a", "1")},
        {"name past the end", Le32(1) + Le32(100) + "abc"},
        {"data past the end", Le32(1) + Le32(1) + "a" + Le32(0xFFFFFFF0u) + "x"},
        {"last entry cut", good.substr(0, good.size() - 1)},
        {"bytes after the last entry", good + "z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes.empty())
            std::filesystem::remove(folder.Path() + "shaderfx/shaders.bin");
        else
            folder.Write("shaderfx/shaders.bin", c.bytes);
        cDebugLogCapture log;
        cShaderCache cache;
        EXPECT_EQ(cache.Mode(), cShaderCache::eMode::kDevelop);
        EXPECT_TRUE(cache.Generates());
        EXPECT_EQ(cache.Find(cString("a0F3.vso")), nullptr);
        size_t reports = 0;
        for (const std::string& line : cDebugLogCapture::Lines())
            reports += line.find("shader cache shaderfx/shaders.bin is missing or damaged") != std::string::npos;
        EXPECT_EQ(reports, 1u);
    }
    folder.Write("shaderfx/shaders.bin", good);
    cShaderCache cache;
    EXPECT_EQ(cache.Mode(), cShaderCache::eMode::kRead);
    EXPECT_EQ(cache.Count(), 2u);
}

TEST_F(ShaderCacheTest, SessionLivesOnlyForThePreload) {
    EXPECT_EQ(cShaderCache::Instance(), nullptr);
    cShaderCache::BeginSession();
    cShaderCache* cache = cShaderCache::Instance();
    ASSERT_NE(cache, nullptr);
    cShaderCache::BeginSession();
    EXPECT_EQ(cShaderCache::Instance(), cache);
    cShaderCache::EndSession();
    EXPECT_EQ(cShaderCache::Instance(), nullptr);
}
