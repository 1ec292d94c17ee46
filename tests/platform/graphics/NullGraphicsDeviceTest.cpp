#include "platform/graphics/null/NullGraphicsDevice.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

D3DPRESENT_PARAMETERS Parameters(uint32_t width, uint32_t height) {
    D3DPRESENT_PARAMETERS p;
    p.BackBufferWidth = width;
    p.BackBufferHeight = height;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.EnableAutoDepthStencil = 1;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    return p;
}

uint32_t Pixel(cGraphicsSurface& surface, int x, int y) {
    return reinterpret_cast<const uint32_t*>(surface.Bits() + y * surface.Pitch())[x];
}

} // namespace

// Clears fill the viewport, or the rectangles' parts inside it, of the back buffer's memory.
TEST(NullGraphicsDevice, ClearsFillTheViewportInMemory) {
    cNullGraphicsDevice device(Parameters(16, 8), nullptr);
    cGraphicsSurface& back = *device.BackBufferSurface();
    device.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    device.SetViewport({4, 2, 8, 4, 0.0f, 1.0f});
    const D3DRECT rects[] = {{0, 0, 6, 16}, {10, 5, 11, 6}};
    device.Clear(2, rects, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    struct {
        int x, y;
        uint32_t colour;
    } const cases[] = {{0, 0, 0xFF102030}, {3, 2, 0xFF102030}, {4, 2, 0xFFFFFFFF},  {5, 5, 0xFFFFFFFF},
                       {6, 2, 0xFF102030}, {5, 6, 0xFF102030}, {10, 5, 0xFFFFFFFF}, {11, 5, 0xFF102030}};
    for (const auto& c : cases)
        EXPECT_EQ(Pixel(back, c.x, c.y), c.colour) << c.x << ", " << c.y;
}

TEST(NullGraphicsDevice, AForcedLossLastsUntilAReset) {
    cNullGraphicsDevice device(Parameters(16, 8), nullptr);
    EXPECT_EQ(device.Present(), D3D_OK);
    device.ForceDeviceLoss();
    EXPECT_EQ(device.Present(), D3DERR_DEVICELOST);
    EXPECT_EQ(device.TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS bigger = Parameters(32, 16);
    EXPECT_EQ(device.Reset(bigger), D3D_OK);
    EXPECT_EQ(device.TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device.BackBufferSurface()->GetDesc().Width, 32u);
    EXPECT_EQ(device.PresentCount(), 1u);
}

TEST(NullGraphicsDevice, LocksStayInsideTheirMemory) {
    cNullGraphicsDevice device(Parameters(16, 8), nullptr);
    cGraphicsBuffer* buffer = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_MANAGED, &buffer), D3D_OK);
    void* data = nullptr;
    EXPECT_EQ(buffer->Lock(16, 48, &data), D3D_OK);
    EXPECT_EQ(buffer->Lock(0, 0, &data), D3D_OK); // all of it
    EXPECT_EQ(buffer->Lock(16, 49, &data), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(65, 0, &data), D3DERR_INVALIDCALL);
    EXPECT_EQ(buffer->Lock(0xFFFFFFF0u, 0x20, &data), D3DERR_INVALIDCALL);
    buffer->Release();

    cGraphicsTexture* texture = nullptr;
    ASSERT_EQ(device.CreateTexture(16, 4, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 5u); // 16x4, 8x2, 4x1, 2x1, 1x1
    cGraphicsSurface* level = texture->GetSurfaceLevel(1);
    ASSERT_NE(level, nullptr);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(level->LockRect(locked), D3D_OK);
    EXPECT_EQ(locked.Pitch, 16); // two 4 x 4 blocks of 8 bytes
    level->Release();
    EXPECT_EQ(texture->GetSurfaceLevel(5), nullptr);
    texture->Release();
}
