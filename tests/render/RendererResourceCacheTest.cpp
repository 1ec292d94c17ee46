// The renderer's three named caches over real files: textures (aliases, the error texture, weak
// entries, loading failures), shader files (the ".shfx" variant and the fallback) and vertex
// formats.
#include "files/FileSystemX86.h"
#include "render/ShaderDefinition.h"
#include "render/ShaderFileCache.h"
#include "render/Texture.h"
#include "render/TextureCache.h"
#include "render/VertexFormatCache.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

using namespace platform;

namespace {

std::string Text(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class RendererResourceCacheTest : public ::testing::Test {
protected:
    RendererResourceCacheTest() {
        const texturewriter::sPicture picture = texturewriter::MakePattern("checker", 8, 8);
        mipped = Text(texturewriter::DdsBytes(picture, false, true));
        folder.Write("error.tga", Text(texturewriter::TgaBytes(texturewriter::MakePattern("checker", 2, 2))));
        folder.Write("textures/hull.dds", mipped);
        folder.Write("textures/detail.dds", mipped);
        folder.Write("textures/bad.dds", "DDS " + std::string(40, '\xFF'));
        // Owned by the singleton registry, which the renderer's fixture empties.
        fileSystem = new cFileSystemX86;
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
    }
    // The entries of the texture cache.
    int32_t Entries() { return s.renderer->GetTextureCache().Count(); }

    cTempFolder folder;
    cScriptedRenderer s;
    cFileSystemX86* fileSystem = nullptr;
    std::string mipped;
};

cTexture* g_loaded = nullptr;
void NoteLoaded(cTexture* texture) {
    g_loaded = texture;
}

} // namespace

TEST_F(RendererResourceCacheTest, TexturesAreSharedAcrossCaseAndSlashVariantsAndLeaveWithTheirLastReference) {
    cRenderer& r = *s.renderer;
    g_loaded = nullptr;
    cTexture* hull = r.GetTexture(cString("Textures\\HULL.dds"), NoteLoaded);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(g_loaded, hull);
    EXPECT_EQ(hull->RefCount(), 1); // the cache holds none
    EXPECT_EQ(r.GetTexture(cString(" textures/hull.DDS "), NoteLoaded), hull);
    EXPECT_EQ(hull->RefCount(), 2);
    EXPECT_EQ(Entries(), 2); // the error texture and the hull
    EXPECT_EQ(r.GetTextureCacheTotal(), static_cast<uint32_t>(mipped.size() + folder.Read("error.tga").size()));
    hull->Release();
    hull->Release();
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(r.GetTextureCacheTotal(), static_cast<uint32_t>(folder.Read("error.tga").size()));

    // Removing a name that is only an alias removes the whole entry; the texture lives on.
    hull = r.GetTexture(cString("textures/hull.dds"));
    EXPECT_EQ(r.GetTexture(cString("TEXTURES/HULL.DDS")), hull);
    {
        cDebugLogCapture log;
        EXPECT_TRUE(r.RemoveTexture(cString("TEXTURES/HULL.DDS")));
        EXPECT_TRUE(log.Has("  removing textures/hull.dds"));
        EXPECT_FALSE(r.RemoveTexture(cString("textures/hull.dds")));
        EXPECT_TRUE(log.Has("  WARNING: Resource not in container: textures/hull.dds"));
    }
    EXPECT_EQ(Entries(), 1);
    // A new load of the name is not dropped when the removed texture goes.
    cTexture* again = r.GetTexture(cString("textures/hull.dds"));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, hull);
    hull->Release();
    hull->Release();
    EXPECT_EQ(Entries(), 2);
    again->Release();
    EXPECT_EQ(Entries(), 1);
}

TEST_F(RendererResourceCacheTest, AMissingTextureIsTheErrorTextureAndIsSearchedForOnce) {
    cRenderer& r = *s.renderer;
    cDebugLogCapture log;
    cTexture* missing = r.GetTexture(cString("textures/none.dds"));
    ASSERT_NE(missing, nullptr);
    cTexture* error = r.GetTexture(cString("error.tga"));
    EXPECT_EQ(missing, error);
    EXPECT_EQ(error->RefCount(), 3); // the cache's and the two callers'
    EXPECT_EQ(r.GetTexture(cString("TEXTURES/NONE.DDS")), error);
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "ERROR: TEXTURE NOT FOUND:textures/none.dds"), 1);
    EXPECT_EQ(Entries(), 1);

    // FindTexture loads nothing: null for a file never loaded, the error texture (as an alias)
    // for a missing one.
    EXPECT_EQ(r.FindTexture(cString("textures/hull.dds")), nullptr);
    EXPECT_EQ(r.FindTexture(cString("textures/other.dds")), error);
    EXPECT_EQ(Entries(), 1);
    for (int i = 0; i < 4; ++i)
        error->Release();
    EXPECT_EQ(error->RefCount(), 1);
}

TEST_F(RendererResourceCacheTest, RefusedFilesAndDeviceFailuresMakeNoTextureAndKeepOneEntry) {
    cRenderer& r = *s.renderer;
    // No error texture, so that a new device has no texture of the cache to make again.
    std::filesystem::remove(folder.Path() + "error.tga");
    // A refused file: null, one entry however often it is asked for, and no new device.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r.GetTexture(cString("textures/bad.dds")), nullptr);
    EXPECT_EQ(Entries(), 2);
    EXPECT_EQ(s.Count("CreateDevice"), 0u);

    // A device failure: a new device and a second attempt.
    s.script->Inject("CreateTexture", D3DERR_INVALIDCALL);
    cTexture* hull = r.GetTexture(cString("textures/hull.dds"));
    EXPECT_NE(hull, nullptr);
    EXPECT_EQ(s.Count("CreateDevice"), 1u);
    ReleaseRef(hull);

    // Failing twice, or out of memory once: null.
    s.script->Inject("CreateTexture", D3DERR_INVALIDCALL);
    s.script->Inject("CreateTexture", D3DERR_INVALIDCALL);
    EXPECT_EQ(r.GetTexture(cString("textures/hull.dds")), nullptr);
    EXPECT_EQ(s.Count("CreateDevice"), 2u);
    s.script->Inject("CreateTexture", E_OUTOFMEMORY);
    EXPECT_EQ(r.GetTexture(cString("textures/hull.dds")), nullptr);
    EXPECT_EQ(s.Count("CreateDevice"), 2u);
    EXPECT_EQ(Entries(), 3);
    // The entry that failed is the one a later success fills.
    hull = r.GetTexture(cString("textures/hull.dds"));
    EXPECT_NE(hull, nullptr);
    EXPECT_EQ(Entries(), 3);
    ReleaseRef(hull);
}

TEST_F(RendererResourceCacheTest, ATextureRemovedByNameNeverReachesItsCacheAgain) {
    // Removed by name and outliving its cache, a texture that still reported to the cache would
    // reach it from its destructor after the cache is gone.
    auto cache = std::make_unique<cTextureCache>(*s.renderer);
    cTexture* hull = cache->GetTexture(cString("textures/hull.dds"), nullptr, true);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->GetCache(), cache.get());
    EXPECT_TRUE(cache->Remove(cString("textures/hull.dds")));
    EXPECT_EQ(hull->GetCache(), nullptr);
    EXPECT_EQ(cache->Count(), 1); // the error texture
    cache.reset();
    hull->Release();
}

TEST_F(RendererResourceCacheTest, AFileMissingWhileTheErrorTextureWasTooGetsAnEntryOfItsOwn) {
    cRenderer& r = *s.renderer;
    std::filesystem::remove(folder.Path() + "error.tga");
    // Missing, with no error texture: the name joins the error texture's failed entry.
    EXPECT_EQ(r.GetTexture(cString("textures/late.dds")), nullptr);
    EXPECT_EQ(Entries(), 1);
    folder.Write("textures/late.dds", mipped);
    cTexture* late = r.GetTexture(cString("textures/late.dds"));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(Entries(), 2);
    // The error texture's name does not give the late file's texture.
    EXPECT_EQ(r.GetTexture(cString("error.tga")), nullptr);
    // Removing that name takes the error texture's entry, not the late file's.
    EXPECT_TRUE(r.RemoveTexture(cString("error.tga")));
    EXPECT_EQ(late->GetCache(), &r.GetTextureCache());
    EXPECT_EQ(r.GetTexture(cString("textures/late.dds")), late);
    EXPECT_EQ(Entries(), 1);
    late->Release();
    late->Release();
    EXPECT_EQ(Entries(), 0);
}

TEST_F(RendererResourceCacheTest, TheDetailReductionShrinksMippedTexturesButNotTheExceptions) {
    cRenderer& r = *s.renderer;
    r.SetTextureDetailShift(1);
    cTexture* hull = r.GetTexture(cString("textures/hull.dds"));
    cTexture* detail = r.GetTexture(cString("textures/detail.dds"));
    ASSERT_TRUE(hull && detail);
    EXPECT_EQ(hull->GetBaseTexture()->GetDesc().Width, 4u);
    EXPECT_EQ(hull->GetBaseTexture()->GetLevelCount(), 3u);
    EXPECT_EQ(detail->GetBaseTexture()->GetDesc().Width, 8u);
    EXPECT_EQ(hull->GetBaseTexture()->GetDesc().Pool, D3DPOOL_MANAGED);
    hull->Release();
    detail->Release();
    EXPECT_FALSE(cTextureCache::IsReducible(cString("a/Interface/Textures/GUI/Units/x.dds")));
    EXPECT_FALSE(cTextureCache::IsReducible(cString("planes/NoseArt1.dds")));
    EXPECT_TRUE(cTextureCache::IsReducible(cString("terrain/detail2.dds")));
    // The loader's rule: any name holding "detail.dds" keeps its size.
    EXPECT_FALSE(cTextureCache::IsReducible(cString("terrain/Rock_Detail.dds")));
}

TEST_F(RendererResourceCacheTest, ShaderFilesPreferTheShfxVariantAndFallBackToTheErrorShader) {
    cRenderer& r = *s.renderer;
    folder.Write("shaderfx/hull.shfx", "-- shader\n");
    cShaderFileCache& cache = r.GetShaderFileCache();
    cShaderDefinition* hull = r.GetShader(cString("shaderfx/hull.mshd"));
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(r.GetShader(cString("shaderfx/HULL.shfx")), hull);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(hull->RefCount(), 3); // the cache's and the two callers'

    // Without "error.shfx" a missing shader is null, and asking again adds no entries.
    {
        cDebugLogCapture log;
        EXPECT_EQ(r.GetShader(cString("shaderfx/none.mshd")), nullptr);
        EXPECT_TRUE(log.Has("cannot find shader in shaderfx : shaderfx/none.mshd\n"));
        EXPECT_TRUE(log.Has("cannot find shader in shaderfx : error.shfx\n"));
    }
    EXPECT_EQ(r.GetShader(cString("shaderfx/none.mshd")), nullptr);
    EXPECT_EQ(cache.Count(), 3);

    // With it, every missing name shares the fallback.
    folder.Write("error.shfx", "-- fallback\n");
    cShaderDefinition* missing = r.GetShader(cString("shaderfx/none.mshd"));
    ASSERT_NE(missing, nullptr);
    EXPECT_STREQ(missing->GetName().CStr(), "error.shfx");
    EXPECT_EQ(r.GetShader(cString("shaderfx/gone.mshd")), missing);
    EXPECT_EQ(cache.Count(), 4);
    hull->Release();
    hull->Release();
    missing->Release();
    missing->Release();
}

TEST_F(RendererResourceCacheTest, VertexFormatsAreSharedPerNameAndAnAliasIsAnEntryOfItsOwn) {
    cRenderer& r = *s.renderer;
    cVertexFormat* simple = r.GetVertexFormat(cString("Simple.mvfm"));
    cVertexFormat* code = r.GetVertexFormat(cString("pf43nf43uf42.mvfm"));
    ASSERT_TRUE(simple && code);
    EXPECT_NE(simple, code);
    EXPECT_EQ(simple->GetStride(), code->GetStride());
    EXPECT_EQ(r.GetVertexFormat(cString("simple.mvfm")), simple);
    EXPECT_EQ(r.GetVertexFormat(cString("pf43")), nullptr);
    EXPECT_EQ(r.GetVertexFormatCache().Count(), 3);
    EXPECT_EQ(r.GetVertexFormatCache().Total(), 64);
    simple->Release();
    simple->Release();
    code->Release();
}

TEST_F(RendererResourceCacheTest, CubeAndVolumeFilesLoadAsTheirKindsAndATgaStays2D) {
    using texturewriter::MakePattern;
    const texturewriter::sPicture face = MakePattern("checker", 4, 4);
    folder.Write("textures/sky.dds", Text(texturewriter::DdsCubeBytes(std::vector(6, face))));
    folder.Write("textures/fog.dds", Text(texturewriter::DdsVolumeBytes(std::vector(3, face))));
    folder.Write("textures/flat.tga", Text(texturewriter::TgaBytes(face)));
    std::vector<uint8_t> oblong = texturewriter::DdsCubeBytes(std::vector(6, MakePattern("checker", 4, 2)));
    folder.Write("textures/oblong.dds", Text(oblong));
    cRenderer& r = *s.renderer;

    const struct {
        const char* name;
        int32_t kind;
        uint32_t deviceType, depth;
    } cases[] = {{"textures/sky.dds", cTexture::kKindCube, D3DRTYPE_CUBETEXTURE, 1},
                 {"textures/fog.dds", cTexture::kKindVolume, D3DRTYPE_VOLUMETEXTURE, 3},
                 {"textures/flat.tga", cTexture::kKind2D, D3DRTYPE_TEXTURE, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cRefPtr<cTexture> texture;
        texture.Attach(r.GetTexture(cString(c.name)));
        ASSERT_NE(texture.Get(), nullptr);
        EXPECT_EQ(texture->GetKind(), c.kind);
        ASSERT_NE(texture->GetBaseTexture(), nullptr);
        EXPECT_EQ(texture->GetBaseTexture()->GetType(), c.deviceType);
        EXPECT_EQ(texture->GetBaseTexture()->GetDepth(), c.depth);
        EXPECT_EQ(texture->GetDataSize(), folder.Read(c.name).size());
        // Made again from the kept file on a new device.
        cGraphicsTexture* before = texture->GetBaseTexture();
        r.RecreateDevice();
        ASSERT_NE(texture->GetBaseTexture(), nullptr);
        EXPECT_NE(texture->GetBaseTexture(), before);
        EXPECT_EQ(texture->GetBaseTexture()->GetType(), c.deviceType);
        EXPECT_EQ(Entries(), 2);
    }
    // Gone with their last references.
    EXPECT_EQ(Entries(), 1);
    // A cube map whose faces are not square is refused, without a new device.
    const uint32_t devices = s.Count("CreateDevice");
    EXPECT_EQ(r.GetTexture(cString("textures/oblong.dds")), nullptr);
    EXPECT_EQ(s.Count("CreateDevice"), devices);
}
