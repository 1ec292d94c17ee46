#include "render/ShaderDataSourceLibrary.h"

#include "render/ShaderDataSourceRegistry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<float> g_times;
int g_resets = 0;
int g_alive = 0;

class cWaves : public cShaderDataSource {
public:
    cWaves() { ++g_alive; }
    ~cWaves() override { --g_alive; }
    void SetTime(float time) override { g_times.push_back(time); }
    void Reset() override { ++g_resets; }
};

class cWavesFactory : public cShaderDataSourceFactory {
public:
    using cShaderDataSourceFactory::cShaderDataSourceFactory;
    cShaderDataSource* Create() override { return new cWaves; }
};

TEST(ShaderDataSourceLibraryTest, SourcesComeFromTheRegisteredFactoriesAndShareTheTime) {
    cWavesFactory caustics(cString("CausticsTextureSource"));
    cWavesFactory shore(cString("ShoreWaveTextureSource0"));
    cWavesFactory duplicate(cString("causticstexturesource")); // ignored: the name is taken
    cShaderDataSourceLibrary* library = GetShaderTextureLibrary();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetShaderTextureLibrary(), library);
    EXPECT_EQ(library->Time(), 0.0f);

    cShaderDataSource* a = library->GetDefault(cString("causticsTEXTURESOURCE"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(library->Get(cString("CausticsTextureSource"), cString()), a);
    cShaderDataSource* b = library->GetDefault(cString("ShoreWaveTextureSource0"));
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(library->GetDefault(cString("NoSuchSource")), nullptr);
    EXPECT_EQ(library->Count(), 3); // the unknown name keeps an entry without a source

    g_times.clear();
    library->SetTime(1500.0f);
    EXPECT_EQ(library->Time(), 1500.0f);
    EXPECT_EQ(g_times, (std::vector<float>{1500.0f, 1500.0f}));
    library->ResetAll();
    EXPECT_EQ(g_resets, 2);

    // Deleting the library drops its references; a later call makes a new, empty one.
    library->Release(a);
    library->Release(a);
    delete library;
    EXPECT_EQ(cShaderDataSourceLibrary::Instance(), nullptr);
    EXPECT_EQ(g_alive, 1); // b is still held by its caller
    b->Release();
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(GetShaderTextureLibrary()->Count(), 0);
}

TEST(ShaderDataSourceLibraryTest, AFactoryLeavesTheRegistryWhenDestroyed) {
    {
        cWavesFactory shortLived(cString("Temporary"));
        cShaderDataSource* source = cShaderDataSourceRegistry::GetOrCreate()->Create(cString("temporary"));
        ASSERT_NE(source, nullptr);
        source->Release();
    }
    EXPECT_EQ(cShaderDataSourceRegistry::GetOrCreate()->Create(cString("Temporary")), nullptr);
}

TEST(ShaderDataSourceLibraryTest, SourcesCarryTheirClassInformation) {
    cWaves waves;
    EXPECT_STREQ(waves.GetClassName(), "cShaderDataSource");
    EXPECT_EQ(waves.GetClassId(), cShaderDataSource::StaticClassId());
    EXPECT_NE(cShaderDataSource::StaticClassId(), cRoot::StaticClassId());
    EXPECT_TRUE(waves.IsKindOf(cRoot::StaticClassId()));
    cRoot* root = &waves;
    EXPECT_EQ(ClassCast<cShaderDataSource>(root), &waves);
}

} // namespace
