#pragma once
// Reads whole files in the background, in place of the system's overlapped reads. One thread of
// the reader's own takes the queued reads in start order and fills the requesters' buffers; the
// requester polls the state of each read, so nothing ever calls back from the reader's thread.
// The thread starts with the first read. Stopping the reader cancels the reads not yet begun,
// stops the one in progress at its next block and joins the thread: after Stop (and so after the
// reader ends) no buffer is written any more and the requesters may free them.
#include "platform/file/SysFile.h"
#include "platform/thread/SysThread.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace platform {

class cSysFileReader {
public:
    enum class eState : int32_t { Pending, Done, Failed, Cancelled };

    // One read, shared by the reader and its requester.
    class cRead {
    public:
        // Done only when every byte asked for arrived.
        eState State() const { return state.load(std::memory_order_acquire); }
        // The bytes that arrived and the errno of a failure (0 when the file ended early); both are
        // meaningful once the state has left Pending.
        uint64_t BytesRead() const { return bytesRead; }
        int Error() const { return error; }

    private:
        friend class cSysFileReader;
        cSysFile file;
        uint8_t* buffer = nullptr;
        uint64_t count = 0;
        uint64_t bytesRead = 0;
        int error = 0;
        std::atomic<eState> state{eState::Pending};
    };

    cSysFileReader() = default;
    ~cSysFileReader() { Stop(); }
    cSysFileReader(const cSysFileReader&) = delete;
    cSysFileReader& operator=(const cSysFileReader&) = delete;

    // Queues a read of count bytes from the start of file, which the reader takes over, into
    // buffer; the buffer must stay valid while the read is Pending or until Stop. Null (the file
    // is closed) when the thread cannot be started.
    std::shared_ptr<cRead> Start(cSysFile&& file, void* buffer, uint64_t count);
    // While held, reads that have not begun stay queued (a test holds them to change a file under
    // a read; a phase that wants the disk quiet could too).
    void Hold(bool hold);
    // Blocks until no read is in progress and none is queued (or the queued ones are held).
    void WaitIdle();
    // Cancels what is queued and in progress, then joins the thread. A later Start starts anew.
    void Stop();

private:
    void Run();
    void Perform(cRead& read);

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::shared_ptr<cRead>> queue;
    bool busy = false;
    bool held = false;
    bool stopping = false;
    std::atomic<bool> cancelling{false};
    cSysThread thread;
};

} // namespace platform
