#include "render/capture/FrameCaptureQueue.h"

#include "core/LockGuard.h"
#include "platform/graphics/BitmapWriter.h"

#include <chrono>

using namespace platform;

namespace {

void Sleep10() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

cFrameCaptureQueue::cFrameCaptureQueue()
    : save([](cGraphicsSurface& surface, const cString& name) { return SaveSurfaceToBitmap(name.CStr(), surface); }) {}

cFrameCaptureQueue::~cFrameCaptureQueue() {
    Stop();
    for (cGraphicsSurface*& surface : surfaces)
        if (surface) surface->Release();
}

uint32_t cFrameCaptureQueue::Waiting() {
    cLockGuard guard(indexLock);
    return (writeIndex + kSlots - readIndex) % kSlots;
}

cGraphicsSurface* cFrameCaptureQueue::Push(cGraphicsDevice& device) {
    if (!thread.joinable()) thread = std::thread([this] { WriterMain(); });
    uint32_t write;
    {
        cLockGuard guard(indexLock);
        write = writeIndex;
    }
    for (;;) {
        uint32_t read;
        {
            cLockGuard guard(indexLock);
            read = readIndex;
        }
        if ((write + 1) % kSlots != read) break;
        Sleep10();
    }
    if (!surfaces[write]) {
        cGraphicsSurface* backBuffer = nullptr;
        if (Succeeded(device.GetBackBuffer(0, 0, &backBuffer))) {
            const D3DSURFACE_DESC desc = backBuffer->GetDesc();
            backBuffer->Release();
            device.CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                               &surfaces[write]);
        }
    }
    return surfaces[write];
}

void cFrameCaptureQueue::Commit(const cString& fileName) {
    cLockGuard guard(indexLock);
    names[writeIndex] = fileName;
    writeIndex = (writeIndex + 1) % kSlots;
}

void cFrameCaptureQueue::Stop() {
    if (!thread.joinable()) return;
    {
        cLockGuard guard(flagLock);
        stopRequested = true;
    }
    for (;;) {
        {
            cLockGuard guard(flagLock);
            if (stopped) break;
        }
        Sleep10();
    }
    thread.join();
}

void cFrameCaptureQueue::WriterMain() {
    for (;;) {
        {
            cLockGuard guard(flagLock);
            if (stopRequested) break;
        }
        uint32_t read, write;
        {
            cLockGuard guard(indexLock);
            read = readIndex;
            write = writeIndex;
        }
        while ((write + kSlots - read) % kSlots > 0) {
            // A failed save (or a slot whose surface could not be made) is passed over.
            if (surfaces[read]) save(*surfaces[read], names[read]);
            cLockGuard guard(indexLock);
            readIndex = (readIndex + 1) % kSlots;
            read = readIndex;
            write = writeIndex;
        }
        Sleep10();
    }
    cLockGuard guard(flagLock);
    stopped = true;
}
