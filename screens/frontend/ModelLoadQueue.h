#pragma once
// The unit viewer's model-loading queue: each request reads one unit archive into the file store
// without blocking, then one loading thread turns the request's model names into loaded models one
// at a time, and the main thread, once a frame (Update), moves the first request on and hands each
// finished model to the request's callback. Requests are worked on one at a time, first in first
// out. Made on first use (GetModelLoadQueue); the application frame advances it after the file
// system's step, so archive completions have run before the queue looks at its requests.
//
// The work event is the hand-over between the two threads: the main thread puts the next model's
// name in the work slot and sets the event; the thread loads it, stores the result in the slot and
// clears the event. The main thread touches the slot and the entries only while the event is clear,
// and the thread touches nothing else, so requests and entries may be added at any time.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "platform/sync/SysEvent.h"
#include "platform/thread/SysThread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class cFileBlock;
class cSceneGeometryResource;

// One model of a request: its resource name, the caller's data handed back to the callback
// unchanged, and the loaded model (null until the thread has loaded it). The queue neither counts
// nor releases the model or the data: they belong to the callback.
struct ModelLoadEntry {
    cString name;
    void* userData = nullptr;
    cSceneGeometryResource* resource = nullptr;
};

// One archive and the models to load once it is in memory.
struct ModelLoadRequest {
    // Called once per loaded model on the main thread; the model is null when it could not be loaded.
    using Callback = void (*)(cSceneGeometryResource* resource, void* userData);

    static constexpr int32_t kNew = 0;
    static constexpr int32_t kArchiveRequested = 1;
    static constexpr int32_t kArchiveLoaded = 2;
    static constexpr int32_t kLoadingModels = 3;

    int32_t state = kNew;
    // A cancelled request calls no callback.
    bool cancelled = false;
    std::vector<ModelLoadEntry> entries;
    cString archivePath;
    Callback callback = nullptr;
    // Open from the start of the model loads until the request is removed.
    cRefPtr<cFileBlock> fileBlock;
};

class cModelLoadQueue : public cSingleton<cModelLoadQueue> {
public:
    // What the loading thread calls to load a model by name; the caller owns one reference to the result.
    using ModelLoader = cSceneGeometryResource* (*)(const cString& name);

    cModelLoadQueue();
    // Empties the queue (StopLoadingThread), then ends the loading thread and waits for it, so that
    // nothing it waits on is freed under it.
    ~cModelLoadQueue() override;
    cModelLoadQueue(const cModelLoadQueue&) = delete;
    cModelLoadQueue& operator=(const cModelLoadQueue&) = delete;

    // Appends a new request; the caller sets its callback on the returned (last) request.
    ModelLoadRequest& AddRequest(const cString& archivePath);
    // Appends a model to the last request; nothing when the last request is cancelled or none exists.
    void AddModel(const cString& name, void* userData);
    // The per-frame step, on the main thread.
    void Update();
    // Cancels the request in work and waits, in 100 ms sleeps that run the file system's step and
    // Update, until the queue is empty; the model being loaded is let finish and then released.
    void StopLoadingThread();

    // The file-store callback of an archive read: the first request's archive is in memory.
    static void OnModelArchiveLoaded(const cString& name, const cString& requestName);
    // The name of the file block a request opens for its models: from 18 characters on, the archive
    // path without its first 13 and its last 5; a shorter path without a ".mpak" ending.
    static cString BlockNameFor(const cString& archivePath);

    // Loads with loader in place of the resource manager (tests); null restores the default.
    void SetModelLoader(ModelLoader loader);

    int32_t RequestCount() const { return static_cast<int32_t>(requests.size()); }
    const ModelLoadRequest* FirstRequest() const { return requests.empty() ? nullptr : requests.front().get(); }
    // True while the thread has a model in work.
    bool IsLoading();
    bool HasThread() const { return thread.IsCreated(); }
    // How many loading threads this queue has started (at most one).
    int32_t ThreadsStarted() const { return threadsStarted; }

private:
    void StartThread(ModelLoadRequest& request);
    void ThreadMain();
    void RemoveFirstRequest();

    // Read by the loading thread before each model: it ends when this is set.
    std::atomic<bool> stop{false};
    // The model in work: its name, set before the event, and the loaded model, set before the event
    // is cleared.
    cString workName;
    cSceneGeometryResource* workResource = nullptr;
    platform::cSysEvent workEvent{true, false};
    std::vector<std::unique_ptr<ModelLoadRequest>> requests;
    std::atomic<ModelLoader> loader;
    int32_t threadsStarted = 0;
    // Last, so that the thread is joined before the fields above go.
    platform::cSysThread thread;
};

// The queue, made on first use and registered with the singleton registry.
cModelLoadQueue* GetModelLoadQueue();
