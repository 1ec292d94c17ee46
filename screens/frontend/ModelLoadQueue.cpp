#include "screens/frontend/ModelLoadQueue.h"

#include "core/DebugLog.h"
#include "files/FileBlock.h"
#include "files/FileStore.h"
#include "files/FileSystem.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/SceneGeometryResource.h"

#include <chrono>
#include <thread>

namespace {

constexpr char kArchiveSuffix[] = ".mpak";
constexpr int32_t kSuffixLength = 5;
constexpr int32_t kPrefixLength = 13;
constexpr auto kStopPollInterval = std::chrono::milliseconds(100);

// The store without making one: the queue also empties itself while the process's services go.
cFileStore* ExistingFileStore() {
    cFileStoreFactory* factory = cFileStoreFactory::Instance();
    return factory ? factory->Store() : nullptr;
}

} // namespace

cModelLoadQueue::cModelLoadQueue() : loader(ToResource) {}

cModelLoadQueue::~cModelLoadQueue() {
    StopLoadingThread();
    if (thread.IsCreated()) {
        stop.store(true, std::memory_order_release);
        workEvent.Set();
        thread.Join();
    }
    ReleaseRef(workResource);
}

ModelLoadRequest& cModelLoadQueue::AddRequest(const cString& archivePath) {
    requests.push_back(std::make_unique<ModelLoadRequest>());
    requests.back()->archivePath = archivePath;
    return *requests.back();
}

void cModelLoadQueue::AddModel(const cString& name, void* userData) {
    if (requests.empty() || requests.back()->cancelled) return;
    requests.back()->entries.push_back({name, userData, nullptr});
}

bool cModelLoadQueue::IsLoading() {
    return workEvent.Wait(0) == platform::WAIT_OBJECT_0;
}

void cModelLoadQueue::SetModelLoader(ModelLoader replacement) {
    loader.store(replacement ? replacement : ToResource, std::memory_order_release);
}

void cModelLoadQueue::Update() {
    if (requests.empty()) return;
    ModelLoadRequest* first = requests.front().get();
    if (first->cancelled &&
        (first->state == ModelLoadRequest::kNew || first->state == ModelLoadRequest::kArchiveLoaded)) {
        RemoveFirstRequest();
        if (requests.empty()) return;
    }
    ModelLoadRequest& request = *requests.front();
    switch (request.state) {
    case ModelLoadRequest::kNew: {
        cFileStore* store = GetFileStore();
        const bool accepted = store && store->RequestFile(request.archivePath, OnModelArchiveLoaded);
        cFileSystem* fs = GetFileSystem();
        const bool cachedLoad = fs && fs->IsFileBlockListenerEnabled();
        if (accepted)
            request.state = ModelLoadRequest::kArchiveRequested;
        else if (cachedLoad)
            request.cancelled = true;
        else
            request.state = ModelLoadRequest::kArchiveLoaded;
        break;
    }
    case ModelLoadRequest::kArchiveRequested:
        // The store calls back only the first requester of a name and none when the name is stored
        // already: a read that is no longer pending has ended either way.
        if (cFileStore* store = ExistingFileStore(); !store || !store->IsRequested(request.archivePath))
            request.state = ModelLoadRequest::kArchiveLoaded;
        break;
    case ModelLoadRequest::kArchiveLoaded:
        if (!request.fileBlock && request.archivePath.Length() > 0)
            request.fileBlock = cFileBlock::Open(BlockNameFor(request.archivePath));
        request.state = ModelLoadRequest::kLoadingModels;
        StartThread(request);
        break;
    case ModelLoadRequest::kLoadingModels: {
        if (IsLoading()) return;
        if (request.cancelled) {
            // The model in work arrived after the stop: nobody takes it.
            ReleaseRef(workResource);
            while (!requests.empty())
                RemoveFirstRequest();
            return;
        }
        // A request without models has nothing to deliver.
        if (request.entries.empty()) {
            RemoveFirstRequest();
            return;
        }
        ModelLoadEntry entry = request.entries.front();
        entry.resource = workResource;
        workResource = nullptr;
        request.entries.erase(request.entries.begin());
        // The callback may append models to this (the last) request.
        // The model is the callback's; without one nobody would release it.
        if (request.callback)
            request.callback(entry.resource, entry.userData);
        else
            ReleaseRef(entry.resource);
        ModelLoadRequest& current = *requests.front();
        if (current.entries.empty()) {
            RemoveFirstRequest();
            return;
        }
        StartThread(current);
        break;
    }
    default:
        break;
    }
}

void cModelLoadQueue::StopLoadingThread() {
    DebugPrintf("GIAchievements::StopLoadingThread()");
    if (requests.empty()) return;
    requests.front()->cancelled = true;
    while (!requests.empty()) {
        std::this_thread::sleep_for(kStopPollInterval);
        if (cFileSystem* fs = GetFileSystem()) fs->Tick();
        Update();
    }
}

void cModelLoadQueue::OnModelArchiveLoaded(const cString&, const cString&) {
    cModelLoadQueue* queue = Instance();
    if (!queue || queue->requests.empty()) return;
    ModelLoadRequest& first = *queue->requests.front();
    if (first.state == ModelLoadRequest::kArchiveRequested) first.state = ModelLoadRequest::kArchiveLoaded;
}

cString cModelLoadQueue::BlockNameFor(const cString& archivePath) {
    const int32_t length = archivePath.Length();
    if (length >= kPrefixLength + kSuffixLength)
        return archivePath.Mid(kPrefixLength, length - kPrefixLength - kSuffixLength);
    if (length >= kSuffixLength && archivePath.MatchesAt(kArchiveSuffix, length - kSuffixLength))
        return archivePath.Mid(0, length - kSuffixLength);
    return archivePath;
}

void cModelLoadQueue::StartThread(ModelLoadRequest& request) {
    if (!thread.IsCreated()) {
        if (!thread.Create([this] { ThreadMain(); }, false)) {
            DebugPrintf("cModelLoadQueue: the loading thread cannot be created");
            request.cancelled = true;
            return;
        }
        ++threadsStarted;
    }
    if (request.entries.empty()) return;
    workName = request.entries.front().name;
    workResource = nullptr;
    workEvent.Set();
}

void cModelLoadQueue::ThreadMain() {
    platform::SetCurrentThreadName("ModelLoad");
    workEvent.Wait(platform::INFINITE);
    while (!stop.load(std::memory_order_acquire)) {
        const cString name = workName;
        workResource = loader.load(std::memory_order_acquire)(name);
        // Clearing the event publishes the result: the main thread reads it only once the event is clear.
        workEvent.Reset();
        workEvent.Wait(platform::INFINITE);
    }
}

void cModelLoadQueue::RemoveFirstRequest() {
    std::unique_ptr<ModelLoadRequest> request = std::move(requests.front());
    requests.erase(requests.begin());
    request->fileBlock.Reset();
    if (cFileStore* store = ExistingFileStore()) store->RemoveFile(request->archivePath);
}

cModelLoadQueue* GetModelLoadQueue() {
    return cModelLoadQueue::GetOrCreate();
}
