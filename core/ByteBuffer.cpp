#include "core/ByteBuffer.h"

#include <atomic>
#include <new>

namespace {
std::atomic<int32_t> g_liveCount{0};
std::atomic<int64_t> g_liveBytes{0};
} // namespace

cByteBuffer* cByteBuffer::Create(int32_t size) {
    if (size < 0) size = 0;
    std::unique_ptr<uint8_t[]> data(new (std::nothrow) uint8_t[size > 0 ? static_cast<size_t>(size) : 1]);
    if (!data) return nullptr;
    return new (std::nothrow) cByteBuffer(std::move(data), size);
}

cByteBuffer::cByteBuffer(std::unique_ptr<uint8_t[]> data, int32_t size) : data(std::move(data)), size(size) {
    g_liveCount.fetch_add(1, std::memory_order_relaxed);
    g_liveBytes.fetch_add(size, std::memory_order_relaxed);
}

cByteBuffer::~cByteBuffer() {
    g_liveCount.fetch_sub(1, std::memory_order_relaxed);
    g_liveBytes.fetch_sub(size, std::memory_order_relaxed);
}

int32_t cByteBuffer::LiveCount() {
    return g_liveCount.load(std::memory_order_relaxed);
}

int64_t cByteBuffer::LiveBytes() {
    return g_liveBytes.load(std::memory_order_relaxed);
}
