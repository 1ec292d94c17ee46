// Surfaces over device surfaces: descriptions, copies of parts, saving as bitmap and PNG files
// read back, and their making again after a reset.
#include "render/Surface.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

using namespace platform;

namespace {

cRefPtr<cD3DSurface> Plain(cGraphicsDevice& device, uint32_t width, uint32_t height, uint32_t format) {
    cGraphicsSurface* made = nullptr;
    EXPECT_EQ(device.CreateOffscreenPlainSurface(width, height, format, D3DPOOL_SYSTEMMEM, &made), D3D_OK);
    cRefPtr<cD3DSurface> surface;
    surface.Attach(new cD3DSurface(made, 2, 0));
    made->Release();
    return surface;
}

uint32_t* Pixels(cSurface& surface) {
    return reinterpret_cast<uint32_t*>(surface.GetDeviceSurface()->Bits());
}

// Pixels of 3 x 2 with every channel different.
constexpr uint32_t kPicture[6] = {0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFF123456, 0x00ABCDEF, 0xC0010203};

void Paint(cSurface& surface) {
    D3DLOCKED_RECT locked;
    ASSERT_TRUE(surface.LockRect(locked, nullptr, 0));
    ASSERT_NE(locked.pBits, nullptr);
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &kPicture[y * 3], 12);
    surface.UnlockRect();
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The PNG's pixels as ARGB words (opaque when it has no alpha), and its channel count.
std::vector<uint32_t> ReadPng(const std::string& path, uint32_t& width, uint32_t& height, uint32_t& channels) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    channels = PNG_IMAGE_SAMPLE_CHANNELS(image.format);
    image.format = PNG_FORMAT_BGRA;
    width = image.width;
    height = image.height;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

} // namespace

TEST(SurfaceTest, ASurfaceDescribesItsDeviceSurfaceAndAnEmptyOneNothing) {
    cScriptedRenderer s;
    cRefPtr<cD3DSurface> surface = Plain(*s.renderer->GetDevice(), 3, 2, D3DFMT_A8R8G8B8);
    EXPECT_STREQ(surface->GetName().CStr(), "Surface");
    EXPECT_EQ(surface->GetWidth(), 3u);
    EXPECT_EQ(surface->GetFormat(), D3DFMT_A8R8G8B8);
    EXPECT_EQ(surface->GetResourceFlags(), 2u);
    EXPECT_EQ(surface->scaleX, 1.0f);
    surface->SetSurface(nullptr);
    EXPECT_EQ(surface->GetWidth(), 0u);
    EXPECT_EQ(surface->GetHeight(), 0u);
    EXPECT_EQ(surface->GetFormat(), 0u);
    EXPECT_EQ(surface->GetResourceFlags(), 0u);
    cD3DSurface empty;
    EXPECT_EQ(empty.GetName().Length(), 0);
    EXPECT_EQ(empty.GetDeviceSurface(), nullptr);
    D3DLOCKED_RECT locked;
    EXPECT_TRUE(empty.LockRect(locked, nullptr, 0));
    EXPECT_EQ(locked.pBits, nullptr);
    EXPECT_FALSE(empty.Save(cString("x.bmp"), cSurface::kImageBmp));
}

TEST(SurfaceTest, CopiesTakeWholeSurfacesOrEqualRectanglesAndRefuseTheRest) {
    cScriptedRenderer s;
    cGraphicsDevice& device = *s.renderer->GetDevice();
    cRefPtr<cD3DSurface> source = Plain(device, 3, 2, D3DFMT_A8R8G8B8);
    Paint(*source);
    cRefPtr<cD3DSurface> whole = Plain(device, 3, 2, D3DFMT_X8R8G8B8);
    ASSERT_TRUE(whole->CopyFrom(*source, nullptr, nullptr));
    EXPECT_EQ(std::memcmp(Pixels(*whole), Pixels(*source), 12), 0);

    cRefPtr<cD3DSurface> part = Plain(device, 4, 4, D3DFMT_A8R8G8B8);
    const RECT from{1, 0, 3, 2}, to{2, 1, 4, 3};
    ASSERT_TRUE(part->CopyFrom(*source, &from, &to));
    EXPECT_EQ(Pixels(*part)[1 * 4 + 2], kPicture[1]);
    EXPECT_EQ(Pixels(*part)[2 * 4 + 3], kPicture[5]);
    EXPECT_EQ(Pixels(*part)[0], 0u);

    const RECT tooWide{0, 0, 4, 2}, smaller{0, 0, 1, 1};
    EXPECT_FALSE(part->CopyFrom(*source, &tooWide, nullptr));
    EXPECT_FALSE(part->CopyFrom(*source, &from, &smaller));
    const RECT narrower{0, 0, 1, 2}, shorter{0, 0, 2, 1}; // one side differs
    EXPECT_FALSE(part->CopyFrom(*source, &from, &narrower));
    EXPECT_FALSE(part->CopyFrom(*source, &from, &shorter));
    EXPECT_FALSE(part->CopyFrom(*source, nullptr, nullptr)); // sizes differ
    cRefPtr<cD3DSurface> grey = Plain(device, 2, 2, D3DFMT_L8);
    EXPECT_FALSE(grey->CopyFrom(*source, &from, nullptr)); // pixel sizes differ
}

TEST(SurfaceTest, SavedBitmapAndPngFilesReadBackAsTheSurfacesPixels) {
    cScriptedRenderer s;
    cTempFolder folder;
    cRefPtr<cD3DSurface> argb = Plain(*s.renderer->GetDevice(), 3, 2, D3DFMT_A8R8G8B8);
    Paint(*argb);

    const std::string bmp = folder.Path() + "shot.bmp";
    ASSERT_TRUE(argb->Save(cString(bmp.c_str()), cSurface::kImageBmp));
    const std::vector<uint8_t> file = ReadBytes(bmp);
    ASSERT_EQ(file.size(), 54u + 24u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(Le32(file, 10), 54u);
    EXPECT_EQ(Le32(file, 18), 3u);
    EXPECT_EQ(Le32(file, 22), 2u);
    // Rows from the bottom.
    EXPECT_EQ(Le32(file, 54), kPicture[3]);
    EXPECT_EQ(Le32(file, 54 + 12 + 8), kPicture[2]);

    const std::string png = folder.Path() + "shot.png";
    ASSERT_TRUE(argb->Save(cString(png.c_str()), cSurface::kImagePng));
    uint32_t width = 0, height = 0, channels = 0;
    std::vector<uint32_t> read = ReadPng(png, width, height, channels);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);
    EXPECT_EQ(channels, 4u);
    EXPECT_EQ(std::vector<uint32_t>(std::begin(kPicture), std::end(kPicture)), read);

    // Without alpha the file is RGB and reads back opaque.
    cRefPtr<cD3DSurface> xrgb = Plain(*s.renderer->GetDevice(), 3, 2, D3DFMT_X8R8G8B8);
    Paint(*xrgb);
    ASSERT_TRUE(xrgb->Save(cString(png.c_str()), cSurface::kImagePng));
    read = ReadPng(png, width, height, channels);
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(channels, 3u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(read[i], kPicture[i] | 0xFF000000u);

    EXPECT_FALSE(argb->Save(cString(""), cSurface::kImagePng));
    EXPECT_FALSE(argb->Save(cString((folder.Path() + "no/such/folder.png").c_str()), cSurface::kImagePng));
    EXPECT_FALSE(argb->Save(cString(png.c_str()), 1)); // a format there is no writer for
}

TEST(SurfaceTest, AResetSurfaceIsMadeAgainAsRenderTargetOrDepthSurface) {
    cScriptedRenderer s;
    cGraphicsDevice& device = *s.renderer->GetDevice();
    cGraphicsSurface* made = nullptr;
    ASSERT_EQ(device.CreateRenderTarget(32, 16, D3DFMT_A8R8G8B8, 0, false, &made), D3D_OK);
    cRefPtr<cD3DSurface> colour;
    colour.Attach(new cD3DSurface(made, 0x10, 0));
    made->Release();
    ASSERT_EQ(device.CreateDepthStencilSurface(32, 16, D3DFMT_D24S8, 0, true, &made), D3D_OK);
    cRefPtr<cD3DSurface> depth;
    depth.Attach(new cD3DSurface(made, 0x100, 1));
    made->Release();

    colour->SetMultiSampleType(2);
    for (cD3DSurface* surface : {colour.Get(), depth.Get()}) {
        surface->OnDeviceLost();
        EXPECT_EQ(surface->GetDeviceSurface(), nullptr);
        EXPECT_EQ(surface->GetWidth(), 32u);
        surface->OnDeviceReset(device);
        ASSERT_NE(surface->GetDeviceSurface(), nullptr);
        EXPECT_EQ(surface->GetDeviceSurface()->GetDesc().Width, 32u);
        EXPECT_EQ(surface->GetDeviceSurface()->GetDesc().Height, 16u);
    }
    EXPECT_EQ(colour->GetDeviceSurface()->GetDesc().Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(colour->GetDeviceSurface()->GetDesc().MultiSampleType, 2u);
    EXPECT_EQ(depth->GetDeviceSurface()->GetDesc().Usage, D3DUSAGE_DEPTHSTENCIL);
    EXPECT_EQ(depth->GetDeviceSurface()->GetDesc().Format, D3DFMT_D24S8);
}
