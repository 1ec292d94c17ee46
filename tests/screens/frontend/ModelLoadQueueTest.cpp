// The model-loading queue over a real file system (a folder mounted at 0 and the file store at
// 300, as the application mounts them) with a loader that stands in for the resource manager: it
// makes an empty model named after the file, and a test can hold it inside a load.
#include "screens/frontend/ModelLoadQueue.h"

#include "files/FileStore.h"
#include "files/FileSystemX86.h"
#include "files/PhysicalDirectoryX86.h"
#include "scene/resources/SceneGeometryResource.h"
#include "support/DebugLogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// The loader's gate: closed, a load waits inside until the test opens it.
struct cLoaderGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    bool inside = false;
    std::vector<std::string> loaded;
    std::thread::id thread;
};

cLoaderGate& Gate() {
    static cLoaderGate gate;
    return gate;
}

// Models that count their own end.
int32_t g_modelsEnded = 0;
class cCountedModel : public cSceneGeometryResource {
public:
    using cSceneGeometryResource::cSceneGeometryResource;
    ~cCountedModel() override { ++g_modelsEnded; }
};

cSceneGeometryResource* GatedLoad(const cString& name) {
    cLoaderGate& gate = Gate();
    std::unique_lock<std::mutex> hold(gate.mutex);
    gate.inside = true;
    gate.changed.notify_all();
    gate.changed.wait(hold, [&] { return gate.open; });
    gate.inside = false;
    gate.thread = std::this_thread::get_id();
    gate.loaded.emplace_back(name.CStr());
    if (name.Length() == 0 || std::string_view(name.CStr()) == "missing.mmod") return nullptr;
    return new cCountedModel(name);
}

// What the callbacks received: the model's name (or "null") and the user data.
struct Delivery {
    std::string model;
    intptr_t data;
    int32_t refs;
};
std::vector<Delivery> g_delivered;

void Record(cSceneGeometryResource* resource, void* userData) {
    g_delivered.push_back({resource ? std::string(resource->Name().CStr()) : std::string("null"),
                           reinterpret_cast<intptr_t>(userData), resource ? resource->RefCount() : 0});
    ReleaseRef(resource);
}

// The viewer's pattern: the first model's callback asks for the guns on the same request.
void RecordAndAddGuns(cSceneGeometryResource* resource, void* userData) {
    const bool hull = reinterpret_cast<intptr_t>(userData) == 1;
    Record(resource, userData);
    if (hull) {
        GetModelLoadQueue()->AddModel("gun_a.mmod", reinterpret_cast<void*>(11));
        GetModelLoadQueue()->AddModel("gun_b.mmod", reinterpret_cast<void*>(12));
    }
}

class ModelLoadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_delivered.clear();
        {
            std::lock_guard<std::mutex> hold(Gate().mutex);
            Gate().open = true;
            Gate().loaded.clear();
        }
        folder.Write("mpak/Class_3.mpak", std::string(4096, 'x'));
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->AddDeviceFactory(cFileStoreFactory::GetOrCreate());
        disk = static_cast<cPhysicalDirectoryX86*>(fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1));
        ASSERT_NE(disk, nullptr);
        ASSERT_EQ(fileSystem->Mount("filestore", ".", 300, false, -1), GetFileStore());
        queue = GetModelLoadQueue();
        queue->SetModelLoader(GatedLoad);
    }
    void TearDown() override {
        OpenGate();
        delete cModelLoadQueue::Instance();
        GetFileStore()->ClearStore();
    }
    // One application frame: the file system's step (after the disk's reads have finished), then
    // the queue's.
    void Frame() {
        disk->WaitForPendingReads();
        fileSystem->Tick();
        queue->Update();
    }
    // Frames until the thread has no model in work and the queue has moved on.
    void FrameUntilIdle() {
        for (int i = 0; i < 200 && queue->IsLoading(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        Frame();
    }
    static void CloseGate() {
        std::lock_guard<std::mutex> hold(Gate().mutex);
        Gate().open = false;
    }
    static void OpenGate() {
        std::lock_guard<std::mutex> hold(Gate().mutex);
        Gate().open = true;
        Gate().changed.notify_all();
    }
    static void WaitUntilInsideALoad() {
        std::unique_lock<std::mutex> hold(Gate().mutex);
        Gate().changed.wait(hold, [] { return Gate().inside; });
    }
    static std::vector<std::string> Loaded() {
        std::lock_guard<std::mutex> hold(Gate().mutex);
        return Gate().loaded;
    }
    static std::vector<std::string> Models() {
        std::vector<std::string> models;
        for (const Delivery& d : g_delivered)
            models.push_back(d.model);
        return models;
    }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
    cPhysicalDirectoryX86* disk = nullptr;
    cModelLoadQueue* queue = nullptr;
};

} // namespace

TEST_F(ModelLoadQueueTest, ARequestReadsItsArchiveThenDeliversEachModelInOrderOnTheMainThread) {
    queue->Update();
    EXPECT_EQ(queue->RequestCount(), 0);
    EXPECT_FALSE(queue->HasThread());

    ModelLoadRequest& request = queue->AddRequest("mpak/Class_3.mpak");
    request.callback = RecordAndAddGuns;
    queue->AddModel("hull.mmod", reinterpret_cast<void*>(1));

    // Frame 1 asks the store for the archive; the disk's read completes in the next file-system step.
    queue->Update();
    EXPECT_EQ(queue->FirstRequest()->state, ModelLoadRequest::kArchiveRequested);
    EXPECT_TRUE(GetFileStore()->IsRequested("mpak/Class_3.mpak"));
    Frame();
    EXPECT_EQ(queue->FirstRequest()->state, ModelLoadRequest::kLoadingModels);
    EXPECT_TRUE(GetFileStore()->FileExists("mpak/Class_3.mpak"));
    EXPECT_NE(queue->FirstRequest()->fileBlock.Get(), nullptr);
    EXPECT_TRUE(queue->HasThread());

    // The hull, then the guns its callback appended, one per finished load.
    for (int frame = 0; frame < 3; ++frame)
        FrameUntilIdle();
    EXPECT_EQ(Models(), (std::vector<std::string>{"hull.mmod", "gun_a.mmod", "gun_b.mmod"}));
    ASSERT_EQ(g_delivered.size(), 3u);
    EXPECT_EQ(g_delivered[0].data, 1);
    EXPECT_EQ(g_delivered[1].data, 11);
    EXPECT_EQ(g_delivered[2].data, 12);
    // The callback holds the loader's one reference: the queue kept none.
    EXPECT_EQ(g_delivered[0].refs, 1);
    EXPECT_NE(Gate().thread, std::this_thread::get_id());

    // The last delivery removed the request and its archive from the store.
    EXPECT_EQ(queue->RequestCount(), 0);
    EXPECT_FALSE(GetFileStore()->FileExists("mpak/Class_3.mpak"));

    // The next request runs on the same thread.
    queue->AddRequest("mpak/Class_3.mpak").callback = Record;
    queue->AddModel("missing.mmod", reinterpret_cast<void*>(5));
    Frame();
    Frame();
    FrameUntilIdle();
    EXPECT_EQ(Models().back(), "null");
    EXPECT_EQ(g_delivered.back().data, 5);
    EXPECT_EQ(queue->ThreadsStarted(), 1);
    EXPECT_EQ(queue->RequestCount(), 0);
}

TEST_F(ModelLoadQueueTest, ARefusedArchiveInCachedLoadModeIsDroppedAFrameLaterAndTheNextRequestGoesOn) {
    fileSystem->EnableFileBlockListener(true);
    queue->AddRequest("mpak/Class_9.mpak").callback = Record;
    queue->AddModel("hull9.mmod", nullptr);
    queue->Update();
    EXPECT_TRUE(queue->FirstRequest()->cancelled);
    // Models for a cancelled last request are not taken.
    queue->AddModel("gun9.mmod", nullptr);
    EXPECT_EQ(queue->FirstRequest()->entries.size(), 1u);

    queue->AddRequest("mpak/Class_3.mpak").callback = Record;
    queue->AddModel("hull3.mmod", reinterpret_cast<void*>(3));
    EXPECT_EQ(queue->RequestCount(), 2);
    queue->Update();
    EXPECT_EQ(queue->RequestCount(), 1);
    EXPECT_EQ(std::string(queue->FirstRequest()->archivePath.CStr()), "mpak/Class_3.mpak");
    Frame();
    FrameUntilIdle();
    EXPECT_EQ(Models(), (std::vector<std::string>{"hull3.mmod"}));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"hull3.mmod"}));
}

TEST_F(ModelLoadQueueTest, WithoutCachedLoadARefusedArchiveLoadsTheModelsFromWhereverTheyAre) {
    queue->AddRequest("mpak/Class_9.mpak").callback = Record;
    queue->AddModel("hull9.mmod", nullptr);
    queue->Update();
    EXPECT_EQ(queue->FirstRequest()->state, ModelLoadRequest::kArchiveLoaded);
    Frame();
    FrameUntilIdle();
    EXPECT_EQ(Models(), (std::vector<std::string>{"hull9.mmod"}));
}

TEST_F(ModelLoadQueueTest, AModelOfARequestWithoutCallbackIsReleased) {
    g_modelsEnded = 0;
    queue->AddRequest("mpak/Class_3.mpak");
    queue->AddModel("hull.mmod", nullptr);
    queue->Update();
    Frame();
    FrameUntilIdle();
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"hull.mmod"}));
    EXPECT_EQ(queue->RequestCount(), 0);
    EXPECT_EQ(g_modelsEnded, 1);
}

TEST_F(ModelLoadQueueTest, ARequestWithoutModelsGoesOnceItsArchiveHasArrived) {
    queue->AddRequest("mpak/Class_3.mpak").callback = Record;
    queue->AddRequest("mpak/Class_3.mpak").callback = Record;
    queue->AddModel("hull.mmod", nullptr);
    queue->Update();
    Frame();
    EXPECT_FALSE(queue->IsLoading());
    Frame();
    ASSERT_EQ(queue->RequestCount(), 1);
    EXPECT_EQ(queue->FirstRequest()->entries.size(), 1u);
    Frame();
    Frame();
    FrameUntilIdle();
    EXPECT_EQ(Models(), (std::vector<std::string>{"hull.mmod"}));
}

TEST_F(ModelLoadQueueTest, StoppingWhileTheArchiveIsOnItsWayCallsNothing) {
    cDebugLogCapture log;
    queue->StopLoadingThread();
    EXPECT_TRUE(log.Has("GIAchievements::StopLoadingThread()"));

    queue->AddRequest("mpak/Class_3.mpak").callback = Record;
    queue->AddModel("hull.mmod", nullptr);
    queue->Update();
    ASSERT_EQ(queue->FirstRequest()->state, ModelLoadRequest::kArchiveRequested);
    queue->StopLoadingThread();
    EXPECT_EQ(queue->RequestCount(), 0);
    EXPECT_TRUE(g_delivered.empty());
    EXPECT_TRUE(Loaded().empty());
    EXPECT_FALSE(GetFileStore()->FileExists("mpak/Class_3.mpak"));
    EXPECT_FALSE(GetFileStore()->IsRequested("mpak/Class_3.mpak"));
}

TEST_F(ModelLoadQueueTest, StoppingDuringALoadWaitsForItAndDropsItWithEveryQueuedRequest) {
    queue->AddRequest("mpak/Class_3.mpak").callback = Record;
    queue->AddModel("hull.mmod", nullptr);
    queue->AddModel("gun.mmod", nullptr);
    queue->AddRequest("mpak/Class_4.mpak").callback = Record;
    queue->AddModel("other.mmod", nullptr);
    CloseGate();
    queue->Update();
    Frame();
    WaitUntilInsideALoad();
    ASSERT_TRUE(queue->IsLoading());

    std::thread opener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        OpenGate();
    });
    queue->StopLoadingThread();
    opener.join();
    EXPECT_EQ(queue->RequestCount(), 0);
    EXPECT_TRUE(g_delivered.empty());
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"hull.mmod"}));

    // Emptied, the queue takes new work on the thread it has.
    queue->AddRequest("mpak/Class_3.mpak").callback = Record;
    queue->AddModel("again.mmod", nullptr);
    Frame();
    Frame();
    FrameUntilIdle();
    EXPECT_EQ(Models(), (std::vector<std::string>{"again.mmod"}));
    EXPECT_EQ(queue->ThreadsStarted(), 1);
}

TEST_F(ModelLoadQueueTest, TheQueueEndsItsThreadWhenItGoesEvenWithAModelInWork) {
    queue->AddRequest("mpak/Class_3.mpak").callback = Record;
    queue->AddModel("hull.mmod", nullptr);
    CloseGate();
    queue->Update();
    Frame();
    WaitUntilInsideALoad();
    std::thread opener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        OpenGate();
    });
    // Under the address sanitizer, a thread left waiting on the freed event or a model left
    // unreleased fails the run.
    delete cModelLoadQueue::Instance();
    opener.join();
    EXPECT_EQ(cModelLoadQueue::Instance(), nullptr);
    EXPECT_TRUE(g_delivered.empty());
}

TEST(ModelLoadQueueBlockName, TheBlockIsThePathWithoutItsFirstThirteenAndLastFiveCharacters) {
    struct Case {
        const char* path;
        const char* block;
    };
    const Case cases[] = {
        {"mpak/Class_own_31.mpak", "n_31"},
        {"mpak/Class_own_.mpak", "n_"},
        {"mpak/Class_12.mpak", ""},
        {"mpak/Class_3.mpak", "mpak/Class_3"},
        {"short", "short"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(cModelLoadQueue::BlockNameFor(c.path).CStr()), c.block) << c.path;
}
