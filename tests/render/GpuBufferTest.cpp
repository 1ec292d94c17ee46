// Vertex and index buffers made by the renderer: dynamic ranges appended within a frame and
// withdrawn at its end, static locks with their flags and sizes, contents across a new device,
// and sizes that cannot be made.
#include "render/ResourceFlags.h"
#include "render/resources/D3DIndexBuffer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;

namespace {

constexpr uint32_t kManaged = 1;
constexpr uint32_t kDynamic = 4096;

} // namespace

TEST(GpuBufferTest, DynamicBuffersAppendWithinAFrameAndReadMinusOneAfterIt) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cRefPtr<cVertexFormat> format;
    format.Attach(r.GetVertexFormat(cString("simple.mvfm"))); // stride 32
    cRefPtr<cD3DVertexBuffer> a, b;
    a.Attach(r.CreateVertexBuffer(0, kDynamic, format.Get()));
    b.Attach(r.CreateVertexBuffer(0, kDynamic, format.Get()));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetOffset(), -1);
    EXPECT_EQ(r.GetDynamicVertexStore()->UserCount(), 2u);
    cGraphicsBuffer* shared = r.GetDynamicVertexStore()->GetDeviceBuffer();
    EXPECT_EQ(a->GetDeviceBuffer(), shared);

    r.BeginFrame();
    ASSERT_NE(a->Lock(10), nullptr);
    EXPECT_EQ(shared->LastLockFlags(), D3DLOCK_DISCARD);
    a->Unlock();
    ASSERT_NE(b->Lock(20), nullptr);
    EXPECT_EQ(shared->LastLockFlags(), D3DLOCK_NOOVERWRITE);
    b->Unlock();
    EXPECT_EQ(a->GetOffset(), 0);
    EXPECT_EQ(b->GetOffset(), 320);
    EXPECT_EQ(b->GetVertexCount(), 20u);

    // Bound and drawn at its range; a new range of the same buffer binds again.
    r.SetStreamSource(0, b.Get());
    r.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    EXPECT_EQ(s.Count("DrawPrimitive"), 1u);
    ASSERT_FALSE(s.script->Calls("SetStreamSource").empty());
    EXPECT_EQ(s.script->Calls("SetStreamSource").back().args[2], 320);
    r.EndFrame();
    EXPECT_EQ(a->GetOffset(), -1);
    EXPECT_EQ(b->GetOffset(), -1);

    // Not written this frame: nothing is drawn from it.
    r.BeginFrame();
    r.SetStreamSource(0, b.Get());
    r.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    EXPECT_EQ(s.Count("DrawPrimitive"), 1u);
    r.EndFrame();
    a.Reset();
    EXPECT_EQ(r.GetDynamicVertexStore()->UserCount(), 1u);
}

TEST(GpuBufferTest, StaticLocksTakeTheirFlagsAndSizesAndKeepTheirBytesOnANewDevice) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cRefPtr<cVertexFormat> format;
    format.Attach(r.GetVertexFormat(cString("pf43.mvfm")));
    cRefPtr<cD3DVertexBuffer> vertices;
    vertices.Attach(r.CreateVertexBuffer(4, kManaged, format.Get()));
    ASSERT_TRUE(vertices);
    cGraphicsBuffer* device = vertices->GetDeviceBuffer();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetLength(), 48u);
    EXPECT_EQ(device->GetPool(), D3DPOOL_MANAGED);
    // Count 0 locks every vertex.
    uint8_t* data = vertices->Lock(0);
    ASSERT_EQ(data, device->Data());
    EXPECT_EQ(vertices->Data(), data);
    EXPECT_EQ(device->LastLockFlags(), D3DLOCK_NOSYSLOCK);
    for (int i = 0; i < 48; ++i)
        data[i] = static_cast<uint8_t>(i);
    vertices->Unlock();
    EXPECT_EQ(vertices->Data(), nullptr);
    EXPECT_EQ(vertices->Lock(1, 2, true), device->Data() + 24);
    EXPECT_EQ(device->LastLockFlags(), D3DLOCK_NOSYSLOCK | D3DLOCK_READONLY);
    vertices->Unlock();
    // Past the buffer: scratch memory, not the buffer's.
    {
        cDebugLogCapture log;
        uint8_t* outside = vertices->Lock(4, 3);
        ASSERT_NE(outside, nullptr);
        EXPECT_TRUE(outside < device->Data() || outside >= device->Data() + 48);
        std::memset(outside, 0xAB, 48);
        vertices->Unlock();
    }

    cRefPtr<cD3DIndexBuffer> indices;
    indices.Attach(r.CreateIndexBuffer(3, kManaged, D3DFMT_INDEX32));
    ASSERT_TRUE(indices);
    EXPECT_EQ(indices->GetDeviceBuffer()->GetLength(), 12u);
    EXPECT_EQ(indices->Lock(1, 1), indices->GetDeviceBuffer()->Data() + 4);
    indices->Unlock();
    // Count 0 locks every index: the buffer itself, not scratch memory.
    EXPECT_EQ(indices->Lock(0, 0), indices->GetDeviceBuffer()->Data());
    indices->Unlock();

    r.RecreateDevice();
    ASSERT_NE(vertices->GetDeviceBuffer(), nullptr);
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(vertices->GetDeviceBuffer()->Data()[i], i);
}

TEST(GpuBufferTest, SizesBeyondThirtyTwoBitsOrUnknownIndexFormatsAreRefused) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cRefPtr<cVertexFormat> format;
    format.Attach(r.GetVertexFormat(cString("ship.mvfm"))); // stride 64
    cDebugLogCapture log;
    EXPECT_EQ(r.CreateVertexBuffer(0x4000000, kManaged, format.Get()), nullptr);
    EXPECT_EQ(r.CreateVertexBuffer(0, kManaged, format.Get()), nullptr);
    EXPECT_EQ(r.CreateIndexBuffer(0x80000000u, kManaged, D3DFMT_INDEX32), nullptr);
    EXPECT_EQ(r.CreateIndexBuffer(6, kManaged, D3DFMT_A8R8G8B8), nullptr);
    EXPECT_EQ(s.Count("CreateVertexBuffer") + s.Count("CreateIndexBuffer"), 0u);
    EXPECT_TRUE(log.Has("ERROR: A vertex buffer of 67108864 vertices of 64 bytes cannot be made"));

    // A device that refuses twice: the buffer exists without a device buffer and locks go to
    // scratch memory. (The new device's dynamic vertex buffer takes the middle refusal.)
    for (int i = 0; i < 3; ++i)
        s.script->Inject("CreateVertexBuffer", D3DERR_INVALIDCALL);
    cRefPtr<cD3DVertexBuffer> refused;
    refused.Attach(r.CreateVertexBuffer(2, kManaged, format.Get()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(s.Count("CreateDevice"), 1u);
    EXPECT_EQ(refused->GetDeviceBuffer(), nullptr);
    uint8_t* scratch = refused->Lock(0);
    ASSERT_NE(scratch, nullptr);
    std::memset(scratch, 0, 128);
    refused->Unlock();
}

TEST(GpuBufferTest, ABufferOverAnotherBuffersStoreWritesItsOwnRangeAndKeepsItOnANewDevice) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cRefPtr<cVertexFormat> format;
    format.Attach(r.GetVertexFormat(cString("simple.mvfm"))); // stride 32
    cRefPtr<cD3DVertexBuffer> owner;
    owner.Attach(r.CreateVertexBuffer(64, kManaged, format.Get()));
    ASSERT_TRUE(owner);
    const size_t buffersBefore = s.Count("CreateVertexBuffer");
    cRefPtr<cD3DVertexBuffer> second;
    second.Attach(new cD3DVertexBuffer(16, format.Get(), owner->GetStore(), 1024));
    EXPECT_EQ(second->GetOffset(), 1024);
    EXPECT_EQ(second->GetFlags(), kManaged);
    EXPECT_EQ(second->GetDeviceBuffer(), owner->GetDeviceBuffer());
    EXPECT_EQ(s.Count("CreateVertexBuffer"), buffersBefore); // no device buffer of its own

    // Its vertices land behind the offset; the owner's stay where they are.
    std::memset(owner->Lock(0), 0x11, 64 * 32);
    owner->Unlock();
    uint8_t* data = second->Lock(1, 2);
    ASSERT_EQ(data, owner->GetDeviceBuffer()->Data() + 1024 + 2 * 32);
    std::memset(data, 0x22, 32);
    second->Unlock();
    // One copy of the shared store's bytes crosses to the new device.
    r.RecreateDevice();
    ASSERT_NE(owner->GetDeviceBuffer(), nullptr);
    EXPECT_EQ(second->GetDeviceBuffer(), owner->GetDeviceBuffer());
    const uint8_t* bytes = owner->GetDeviceBuffer()->Data();
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1024 + 2 * 32], 0x22);
    EXPECT_EQ(bytes[1024 + 3 * 32], 0x11);
}

TEST(GpuBufferTest, BuffersComeFromPoolsOf32) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    cRefPtr<cVertexFormat> format;
    format.Attach(r.GetVertexFormat(cString("simple.mvfm")));
    cRefPtr<cD3DVertexBuffer> vertices;
    vertices.Attach(r.CreateVertexBuffer(4, kManaged, format.Get()));
    cRefPtr<cD3DIndexBuffer> indices;
    indices.Attach(r.CreateIndexBuffer(6, kManaged, D3DFMT_INDEX16));
    ASSERT_TRUE(vertices && indices);
    EXPECT_EQ(cD3DVertexBuffer::Pool().SlotsPerBlock(), 32);
    EXPECT_EQ(cD3DIndexBuffer::Pool().SlotsPerBlock(), 32);
    EXPECT_GE(cD3DVertexBuffer::Pool().BlockIndexOf(vertices.Get()), 0);
    EXPECT_GE(cD3DIndexBuffer::Pool().BlockIndexOf(indices.Get()), 0);
}
