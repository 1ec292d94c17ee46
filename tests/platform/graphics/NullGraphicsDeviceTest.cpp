#include "platform/graphics/null/NullGraphicsDevice.h"

#include <gtest/gtest.h>

#include <vector>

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

// The ranges written since a backend last copied the buffer: only locks that can write, joined
// where they touch or overlap, in order; past kMaxWrittenRanges apart, one range over them all.
TEST(NullGraphicsDevice, BuffersKeepTheRangesLockedForWriting) {
    using sRange = cGraphicsBuffer::sRange;
    struct sLock {
        uint32_t offset, size, flags;
    };
    struct {
        const char* name;
        std::vector<sLock> locks;
        std::vector<sRange> written;
    } const cases[] = {
        {"one lock", {{16, 32, 0}}, {{16, 48}}},
        {"size 0 is the rest", {{40, 0, D3DLOCK_DISCARD}}, {{40, 256}}},
        {"read-only writes nothing", {{0, 64, D3DLOCK_READONLY}}, {}},
        {"refused lock writes nothing", {{200, 100, 0}}, {}},
        {"appended locks join", {{0, 16, D3DLOCK_DISCARD}, {16, 16, D3DLOCK_NOOVERWRITE}}, {{0, 32}}},
        {"apart, in order", {{100, 10, 0}, {0, 10, 0}, {50, 10, 0}}, {{0, 10}, {50, 60}, {100, 110}}},
        {"a lock bridging two", {{0, 10, 0}, {20, 10, 0}, {60, 4, 0}, {5, 20, 0}}, {{0, 30}, {60, 64}}},
        {"inside another", {{0, 100, 0}, {10, 10, 0}}, {{0, 100}}},
        {"nine apart become one",
         {{0, 1, 0}, {10, 1, 0}, {20, 1, 0}, {30, 1, 0}, {40, 1, 0}, {50, 1, 0}, {60, 1, 0}, {70, 1, 0}, {80, 4, 0}},
         {{0, 84}}},
    };
    cNullGraphicsDevice device(Parameters(16, 8), nullptr);
    for (const auto& c : cases) {
        cGraphicsBuffer* buffer = nullptr;
        ASSERT_EQ(device.CreateVertexBuffer(256, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &buffer), D3D_OK);
        EXPECT_TRUE(buffer->WrittenRanges().empty()) << c.name;
        void* data = nullptr;
        for (const sLock& lock : c.locks)
            buffer->Lock(lock.offset, lock.size, &data, lock.flags);
        EXPECT_EQ(buffer->WrittenRanges(), c.written) << c.name;
        buffer->ForgetWrittenRanges();
        EXPECT_TRUE(buffer->WrittenRanges().empty()) << c.name;
        buffer->Release();
    }
}
