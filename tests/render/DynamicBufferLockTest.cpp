// Locks of the shared dynamic vertex buffer: appended within a frame, discarding at its start,
// and refused into scratch memory when the frame's room is used up.
#include "render/resources/D3DBufferStore.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

TEST(DynamicBufferLockTest, LocksAppendWithinAFrameAndRefusedOnesGetScratchMemory) {
    cScriptedRenderer s;
    cD3DVertexStore& vertices = *s.renderer->GetDynamicVertexStore();
    cGraphicsBuffer* device = vertices.GetDeviceBuffer();
    ASSERT_NE(device, nullptr);
    s.renderer->BeginFrame();
    int64_t offset = 7;
    void* first = vertices.Lock(320, 0, &offset);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(device->LastLockFlags(), D3DLOCK_DISCARD);
    EXPECT_EQ(first, device->Data());
    vertices.Unlock();
    void* second = vertices.Lock(64, 0, &offset);
    EXPECT_EQ(offset, 320);
    EXPECT_EQ(device->LastLockFlags(), D3DLOCK_NOOVERWRITE);
    EXPECT_EQ(second, device->Data() + 320);
    vertices.Unlock();
    EXPECT_EQ(vertices.DynamicLocks(), 2u);

    // Beyond the frame's room: scratch memory of the asked size, offset -1, and the buffer's
    // bytes untouched.
    const uint64_t tooMuch = cD3DVertexStore::kDynamicSize;
    void* refused = nullptr;
    {
        cDebugLogCapture log;
        refused = vertices.Lock(tooMuch, 0, &offset);
        EXPECT_TRUE(log.Has("ERROR: A dynamic buffer lock of 16777216 bytes does not fit the 16776832 bytes left this "
                            "frame"));
    }
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(offset, -1);
    EXPECT_TRUE(refused < device->Data() || refused >= device->Data() + device->GetLength());
    std::memset(refused, 0xFF, tooMuch);
    vertices.Unlock();
    EXPECT_EQ(vertices.DynamicLocks(), 2u);
    EXPECT_EQ(vertices.Lock(uint64_t{1} << 40, 0, &offset), nullptr);
    EXPECT_EQ(offset, -1);

    s.renderer->EndFrame();
    EXPECT_EQ(vertices.DynamicLocks(), 0u);
    EXPECT_NE(vertices.Lock(16, 0, &offset), nullptr);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(device->LastLockFlags(), D3DLOCK_DISCARD);
    vertices.Unlock();
}
