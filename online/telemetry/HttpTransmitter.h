#pragma once
// The telemetry client's transmitter: a thread of its own that takes the queues handed to it,
// writes each as one XML record ('<?xml version="1.0"?><Game' ... "</Game>") and posts it with
// HTTP/1.1 to the endpoint. The reply is not examined; a record that cannot be delivered is lost.
//
// Stop gives the thread a short, bounded time to post what is still pending (the session flushes
// its queue just before), then cancels the post in progress, so a server that never answers
// cannot hold the shut-down.
#include "online/stdnet/DoublyLinkedList.h"
#include "online/stdnet/Event.h"
#include "online/stdnet/HttpConnection.h"
#include "online/stdnet/Mutex.h"
#include "online/stdnet/Thread.h"
#include "online/stdnet/Url.h"
#include "online/telemetry/Queue.h"

#include <atomic>
#include <cstdint>

namespace xqmetrics {

// The record of a queue's metrics (the caller holds the queue's lock).
void WriteQueueXml(ZUtf8Buffer& buffer, ZQueue& queue);

class ZHttpTransmitter : public xqstdnet::ZThread, public ITransmitter {
public:
    static constexpr int32_t kConnectTimeoutSeconds = 10;
    // How long Stop lets pending records go out before it cancels.
    static constexpr int32_t kStopDrainMilliseconds = 2000;

    // Starts the thread.
    explicit ZHttpTransmitter(const xqstdnet::ZUrl& url);
    ~ZHttpTransmitter() override;

    void Transmit(ZQueue* queue) override;
    void Stop() override;
    ZQueue* TakeNextQueue();
    // Records posted (the reply read or not), for the log and tests.
    int32_t GetPostedCount() const { return posted.load(); }

protected:
    void Run() override;

private:
    void PostRecord(const ZUtf8Buffer& record);
    void CancelCurrent();

    xqstdnet::ZUrl endpoint;
    std::atomic<bool> stop{false};
    xqstdnet::TDoublyLinkedList<ZQueue*> pending;
    xqstdnet::ZEvent wake;
    xqstdnet::ZMutex mutex;
    xqstdnet::ZHttpConnection* current = nullptr;
    // The thread holds a queue between taking it and finishing its post.
    bool busy = false;
    std::atomic<int32_t> posted{0};
};

} // namespace xqmetrics
