#pragma once
// Continuous frame capture without stalling the drawing thread: it copies each frame into one of
// five system-memory surfaces and queues it with its file name; a writer thread saves the queued
// surfaces in order. The ring holds at most four waiting frames (one slot stays free); a fifth
// Push waits until the writer has saved one. Files are Windows bitmaps whatever their extension.
#include "core/RecursiveLock.h"
#include "core/String.h"
#include "platform/graphics/GraphicsDevice.h"

#include <atomic>
#include <functional>
#include <thread>

class cFrameCaptureQueue {
public:
    static constexpr uint32_t kSlots = 5;
    // Saves one surface under a name (the bitmap writer; tests hold it back).
    using tSave = std::function<bool(platform::cGraphicsSurface&, const cString&)>;

    cFrameCaptureQueue();
    // Stops the writer and releases the surfaces.
    ~cFrameCaptureQueue();
    cFrameCaptureQueue(const cFrameCaptureQueue&) = delete;
    cFrameCaptureQueue& operator=(const cFrameCaptureQueue&) = delete;

    // The surface to fill for this frame, of the back buffer's size in A8R8G8B8 (made on first
    // use of its slot); null when it cannot be made. Starts the writer on the first call and waits
    // while four frames wait.
    platform::cGraphicsSurface* Push(platform::cGraphicsDevice& device);
    // Queues the surface handed out by the last Push under fileName.
    void Commit(const cString& fileName);
    // Ends the writer after its current pass; frames it did not reach stay unwritten.
    void Stop();

    void SetSave(tSave save) { this->save = std::move(save); }
    uint32_t Waiting();

private:
    void WriterMain();

    platform::cGraphicsSurface* surfaces[kSlots] = {};
    cString names[kSlots];
    uint32_t readIndex = 0;
    uint32_t writeIndex = 0;
    bool stopRequested = false;
    bool stopped = false;
    cRecursiveLock indexLock;
    cRecursiveLock flagLock;
    std::thread thread;
    tSave save;
};
