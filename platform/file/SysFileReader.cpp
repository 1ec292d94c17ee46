#include "platform/file/SysFileReader.h"

#include <algorithm>

namespace platform {

namespace {

// Reads go in blocks of this size, so that a stop never waits for more than one block.
constexpr uint64_t kBlockSize = 1 << 20;

} // namespace

std::shared_ptr<cSysFileReader::cRead> cSysFileReader::Start(cSysFile&& file, void* buffer, uint64_t count) {
    auto read = std::make_shared<cRead>();
    read->file = std::move(file);
    read->buffer = static_cast<uint8_t*>(buffer);
    read->count = count;
    if (!thread.IsCreated()) {
        if (!thread.Create([this] { Run(); }, false)) return nullptr;
        thread.SetName("FileReader");
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        queue.push_back(read);
    }
    wake.notify_one();
    return read;
}

void cSysFileReader::Hold(bool hold) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        held = hold;
    }
    wake.notify_all();
    idle.notify_all();
}

void cSysFileReader::WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return (queue.empty() || held) && !busy; });
}

void cSysFileReader::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        cancelling.store(true, std::memory_order_relaxed);
        for (const std::shared_ptr<cRead>& read : queue) {
            read->file.Close();
            read->state.store(eState::Cancelled, std::memory_order_release);
        }
        queue.clear();
    }
    wake.notify_all();
    thread.Join();
    std::lock_guard<std::mutex> lock(mutex);
    stopping = false;
    cancelling.store(false, std::memory_order_relaxed);
}

void cSysFileReader::Run() {
    while (true) {
        std::shared_ptr<cRead> read;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [this] { return stopping || (!held && !queue.empty()); });
            if (stopping) break;
            read = std::move(queue.front());
            queue.pop_front();
            busy = true;
        }
        Perform(*read);
        std::lock_guard<std::mutex> lock(mutex);
        busy = false;
        if (queue.empty()) idle.notify_all();
    }
    std::lock_guard<std::mutex> lock(mutex);
    busy = false;
    idle.notify_all();
}

void cSysFileReader::Perform(cRead& read) {
    uint64_t done = 0;
    int error = 0;
    bool cancelled = false;
    while (done < read.count) {
        if (cancelling.load(std::memory_order_relaxed)) {
            cancelled = true;
            break;
        }
        const uint64_t wanted = std::min(kBlockSize, read.count - done);
        const uint64_t got = read.file.Read(read.buffer + done, wanted, &error);
        done += got;
        if (error != 0 || got < wanted) break;
    }
    read.file.Close();
    read.bytesRead = done;
    read.error = error;
    const eState state = cancelled                          ? eState::Cancelled
                         : done == read.count && error == 0 ? eState::Done
                                                            : eState::Failed;
    read.state.store(state, std::memory_order_release);
}

} // namespace platform
