// The 2D texture on the scripted device: detail reduction when loading, level surfaces cached for
// default-pool textures only and kept through a reset, re-creation from the kept file, reloading.
#include "render/resources/D3DTexture2D.h"
#include "files/FileSystemX86.h"
#include "files/MemoryFile.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"
#include "tools/texture/TextureWriter.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

cRefPtr<cMemoryFile> FileOf(const std::vector<uint8_t>& bytes) {
    cRefPtr<cMemoryFile> file;
    file.Attach(MemoryFileFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
    return file;
}

std::vector<uint8_t> DdsOf(uint32_t width, uint32_t height) {
    return texturewriter::DdsBytes(texturewriter::MakePattern("checker", width, height), true, true);
}

// A lost device that asks to be reset, then the reset.
void ResetDevice(cScriptedRenderer& s) {
    s.script->Inject("Present", D3DERR_DEVICELOST);
    s.Frames(1);
    s.script->Inject("TestCooperativeLevel", D3DERR_DEVICENOTRESET);
    s.Frames(1);
    ASSERT_EQ(s.Count("Reset"), 1u);
}

cRefPtr<cD3DTexture2D> MadeInCode(cGraphicsDevice& device, uint32_t side, uint32_t usage, uint32_t pool,
                                  uint32_t flags) {
    cGraphicsTexture* made = nullptr;
    EXPECT_EQ(device.CreateTexture(side, side, 1, usage, D3DFMT_A8R8G8B8, pool, &made), D3D_OK);
    cRefPtr<cD3DTexture2D> texture;
    texture.Attach(new cD3DTexture2D(made, side, side, flags));
    made->Release();
    return texture;
}

} // namespace

TEST(D3DTexture2DTest, TexturesNumberThemselvesInCreationOrderAndAnswerTheirFlags) {
    cScriptedRenderer s;
    cRefPtr<cD3DTexture2D> first = MadeInCode(*s.renderer->GetDevice(), 4, 0, D3DPOOL_MANAGED, 1);
    cRefPtr<cD3DTexture2D> second =
        MadeInCode(*s.renderer->GetDevice(), 4, 0, D3DPOOL_MANAGED, 1 | cTexture::kReservedFlag);
    EXPECT_EQ(first->GetSerial(), 0u);
    EXPECT_EQ(second->GetSerial(), 1u);
    EXPECT_EQ(first->GetName().Length(), 0);
    EXPECT_EQ(first->GetKind(), cTexture::kKind2D);
    EXPECT_FALSE(first->GetReservedFlag());
    EXPECT_TRUE(second->GetReservedFlag());
    EXPECT_FALSE(second->IsReserved());
    EXPECT_EQ(first->GetLevelCount(), 1u);
    EXPECT_EQ(first->GetFormat(), D3DFMT_A8R8G8B8);
    first->SetName(cString("made/first"));
    first->SetName(first->GetName());
    EXPECT_STREQ(first->GetName().CStr(), "made/first");
}

TEST(D3DTexture2DTest, LoadingReducesDetailAndKeepsTheFile) {
    cScriptedRenderer s;
    struct sCase {
        const char* name;
        uint32_t width, height, shift;
        uint32_t wantWidth, wantHeight, wantLevels;
    };
    const sCase cases[] = {
        {"textures/hull.dds", 1024, 256, 2, 256, 64, 9},
        {"textures/small.dds", 4, 4, 2, 1, 1, 1},
        {"textures/noseart.dds", 64, 64, 2, 64, 64, 7},
        {"textures/hull.dds", 64, 16, 0, 64, 16, 7},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        cRefPtr<cMemoryFile> file = FileOf(DdsOf(c.width, c.height));
        HRESULT result = D3DERR_INVALIDCALL;
        cRefPtr<cD3DTexture2D> texture;
        texture.Attach(
            cD3DTexture2D::LoadFromMemory(*s.renderer->GetDevice(), cString(c.name), file.Get(), c.shift, &result));
        ASSERT_EQ(result, D3D_OK);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), c.wantWidth);
        EXPECT_EQ(texture->GetHeight(), c.wantHeight);
        EXPECT_EQ(texture->GetImageWidth(), c.wantWidth);
        EXPECT_EQ(texture->GetImageHeight(), c.wantHeight);
        EXPECT_EQ(texture->GetLevelCount(), c.wantLevels);
        EXPECT_EQ(texture->GetDeviceTexture()->GetDesc().Width, c.wantWidth);
        EXPECT_EQ(texture->GetDataSize(), static_cast<uint32_t>(file->Buffer()->Size()));
        EXPECT_EQ(texture->GetKeptImage(), file.Get());
        EXPECT_EQ(texture->GetDepth(), 0u);
    }
    // A file the decoder refuses makes nothing and says why.
    const std::vector<uint8_t> junk = {'D', 'D', 'S', ' ', 1, 2, 3};
    cRefPtr<cMemoryFile> bad = FileOf(junk);
    HRESULT result = D3D_OK;
    std::string error;
    EXPECT_EQ(
        cD3DTexture2D::LoadFromMemory(*s.renderer->GetDevice(), cString("bad.dds"), bad.Get(), 0, &result, &error),
        nullptr);
    EXPECT_EQ(result, D3DERR_INVALIDCALL);
    EXPECT_FALSE(error.empty());
}

TEST(D3DTexture2DTest, DefaultPoolLevelSurfacesAreCachedAndFollowTheTextureThroughAReset) {
    cScriptedRenderer s;
    cGraphicsDevice& device = *s.renderer->GetDevice();
    cRefPtr<cD3DTexture2D> target = MadeInCode(device, 16, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 0x10);
    cRefPtr<cD3DTexture2D> managed = MadeInCode(device, 16, 0, D3DPOOL_MANAGED, 1);

    cRefPtr<cSurface> a, b, c, d;
    a.Attach(target->GetSurfaceLevel(0));
    b.Attach(target->GetSurfaceLevel(0));
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a->RefCount(), 3); // the two handed out and the cache's
    c.Attach(managed->GetSurfaceLevel(0));
    d.Attach(managed->GetSurfaceLevel(0));
    ASSERT_TRUE(c);
    EXPECT_NE(c.Get(), d.Get());
    EXPECT_EQ(c->GetDeviceSurface(), d->GetDeviceSurface());
    EXPECT_EQ(target->GetSurfaceLevel(1), nullptr);
    // A level of a depth-stencil texture (flags 0x100) is a depth surface: a reset makes it again as one.
    cRefPtr<cD3DTexture2D> depthTarget = MadeInCode(device, 16, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT, 0x100);
    cRefPtr<cSurface> e;
    e.Attach(depthTarget->GetSurfaceLevel(0));
    ASSERT_TRUE(e);
    EXPECT_TRUE(static_cast<cD3DSurface*>(e.Get())->IsDepth());
    EXPECT_FALSE(static_cast<cD3DSurface*>(a.Get())->IsDepth());

    // The shadow buffer's switch: the new size takes effect with the reset.
    target->SetSize(8, 8);
    EXPECT_EQ(target->GetDeviceTexture()->GetDesc().Width, 16u);
    cGraphicsSurface* before = a->GetDeviceSurface();
    ResetDevice(s);
    ASSERT_NE(target->GetDeviceTexture(), nullptr);
    EXPECT_EQ(target->GetDeviceTexture()->GetDesc().Width, 8u);
    EXPECT_EQ(target->GetDeviceTexture()->GetDesc().Usage, D3DUSAGE_RENDERTARGET);
    ASSERT_NE(a->GetDeviceSurface(), nullptr);
    EXPECT_NE(a->GetDeviceSurface(), before);
    EXPECT_EQ(a->GetDeviceSurface(), target->GetDeviceTexture()->PeekLevel(0));
    EXPECT_EQ(a->GetWidth(), 8u);
    // The managed texture was not touched.
    EXPECT_EQ(c->GetDeviceSurface(), managed->GetDeviceTexture()->PeekLevel(0));
}

TEST(D3DTexture2DTest, ANewDeviceGetsLoadedTexturesBackFromTheirFilesAndManagedOnesFromCopies) {
    cScriptedRenderer s;
    cGraphicsDevice& device = *s.renderer->GetDevice();
    const texturewriter::sPicture picture = texturewriter::MakePattern("gradient", 8, 8);
    cRefPtr<cMemoryFile> file = FileOf(texturewriter::DdsBytes(picture, false, true));
    cRefPtr<cD3DTexture2D> loaded;
    loaded.Attach(cD3DTexture2D::LoadFromMemory(device, cString("a.dds"), file.Get(), 1));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetWidth(), 4u);
    cRefPtr<cSurface> level;
    level.Attach(loaded->GetSurfaceLevel(0));
    cRefPtr<cD3DTexture2D> managed = MadeInCode(device, 4, 0, D3DPOOL_MANAGED, 1);
    D3DLOCKED_RECT locked;
    ASSERT_TRUE(managed->LockRect(0, locked, nullptr, 0));
    ASSERT_NE(locked.pBits, nullptr);
    static_cast<uint8_t*>(locked.pBits)[5] = 0x5A;
    managed->UnlockRect(0);
    const std::vector<uint8_t> pixels(loaded->GetDeviceTexture()->PeekLevel(0)->Bits(),
                                      loaded->GetDeviceTexture()->PeekLevel(0)->Bits() + 64);

    s.renderer->RecreateDevice();
    ASSERT_TRUE(s.renderer->HasDevice());
    ASSERT_NE(loaded->GetDeviceTexture(), nullptr);
    EXPECT_EQ(loaded->GetDeviceTexture()->GetDesc().Width, 4u);
    EXPECT_EQ(loaded->GetLevelCount(), 3u);
    EXPECT_EQ(std::vector<uint8_t>(loaded->GetDeviceTexture()->PeekLevel(0)->Bits(),
                                   loaded->GetDeviceTexture()->PeekLevel(0)->Bits() + 64),
              pixels);
    EXPECT_EQ(level->GetDeviceSurface(), loaded->GetDeviceTexture()->PeekLevel(0));
    ASSERT_NE(managed->GetDeviceTexture(), nullptr);
    EXPECT_EQ(managed->GetDeviceTexture()->PeekLevel(0)->Bits()[5], 0x5A);
}

TEST(D3DTexture2DTest, ReloadTakesTheNewFileAndAMissingOneLeavesTheOldImage) {
    cTempFolder folder;
    auto* files = new cFileSystemX86(); // owned by the singleton registry
    ASSERT_NE(files->Mount(folder.Path().c_str(), ".", 0, true, -1), nullptr);
    cScriptedRenderer s;
    s.renderer->SetTextureDetailShift(1);
    const std::vector<uint8_t> small = DdsOf(16, 16), large = DdsOf(64, 32);
    cRefPtr<cMemoryFile> file = FileOf(small);
    cRefPtr<cD3DTexture2D> texture;
    texture.Attach(cD3DTexture2D::LoadFromMemory(*s.renderer->GetDevice(), cString("tex/a.dds"), file.Get(), 1));
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 8u);

    folder.Write("tex/a.dds", std::string(large.begin(), large.end()));
    texture->Reload();
    EXPECT_EQ(texture->GetWidth(), 32u);
    EXPECT_EQ(texture->GetHeight(), 16u);
    EXPECT_EQ(texture->GetImageWidth(), 32u);
    EXPECT_EQ(texture->GetDataSize(), large.size());
    EXPECT_EQ(texture->GetDeviceTexture()->GetDesc().Width, 32u);
    // The kept file is the loader's: a re-created device gets what the loader had.
    EXPECT_EQ(texture->GetKeptImage(), file.Get());

    cGraphicsTexture* before = texture->GetDeviceTexture();
    std::filesystem::remove(folder.Path() + "tex/a.dds");
    texture->Reload();
    EXPECT_EQ(texture->GetDeviceTexture(), before);
    folder.Write("tex/a.dds", "not a texture");
    texture->Reload();
    EXPECT_EQ(texture->GetDeviceTexture(), before);
    EXPECT_EQ(texture->GetWidth(), 32u);
}
