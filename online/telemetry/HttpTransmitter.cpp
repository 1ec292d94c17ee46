#include "online/telemetry/HttpTransmitter.h"

#include "online/stdnet/Runtime.h"

#include <chrono>

namespace xqmetrics {

void WriteQueueXml(ZUtf8Buffer& buffer, ZQueue& queue) {
    buffer.AppendText("<?xml version=\"1.0\"?><Game");
    ZQueue::ZQueueProperties& properties = queue.GetProperties();
    properties.Lock();
    for (auto it = properties.Begin(); !it.IsDone(); it.Next()) {
        buffer.AppendText(" ");
        buffer.AppendText(it.GetKey());
        buffer.AppendText("=\"");
        buffer.AppendString(it.Get());
        buffer.AppendText("\"");
    }
    properties.Unlock();
    buffer.AppendText(">");
    for (auto it = queue.Begin(); !it.IsDone(); it.Next())
        WriteMetricXml(buffer, *it.Get());
    buffer.AppendText("</Game>");
}

ZHttpTransmitter::ZHttpTransmitter(const xqstdnet::ZUrl& url) : ZThread(false), endpoint(url) {
    Start();
}

ZHttpTransmitter::~ZHttpTransmitter() {
    CancelCurrent();
    stop = true;
    wake.Set();
    Join();
}

void ZHttpTransmitter::Transmit(ZQueue* queue) {
    mutex.Lock();
    if (!pending.Contains(queue) && pending.Append(queue)) wake.Set();
    mutex.Unlock();
}

void ZHttpTransmitter::CancelCurrent() {
    mutex.Lock();
    stop = true;
    if (current) current->Cancel();
    mutex.Unlock();
}

void ZHttpTransmitter::Stop() {
    // Let the thread post what is pending, within the bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopDrainMilliseconds);
    wake.Set();
    for (;;) {
        mutex.Lock();
        const bool idle = pending.GetCount() == 0 && !busy;
        mutex.Unlock();
        if (idle || std::chrono::steady_clock::now() >= deadline) break;
        xqstdnet::SleepMicroseconds(10000);
    }
    CancelCurrent();
    wake.Set();
    Join();
}

ZQueue* ZHttpTransmitter::TakeNextQueue() {
    mutex.Lock();
    ZQueue* queue = nullptr;
    if (auto* first = pending.GetHead()) {
        queue = first->value;
        pending.Remove(first);
        busy = true;
    }
    mutex.Unlock();
    return queue;
}

void ZHttpTransmitter::Run() {
    while (!stop) {
        wake.Wait(0);
        while (!stop) {
            ZQueue* queue = TakeNextQueue();
            if (!queue) break;
            ZUtf8Buffer record(1024);
            queue->Lock();
            const bool any = queue->GetCount() > 0;
            if (any) {
                WriteQueueXml(record, *queue);
                queue->Clear();
            }
            queue->Unlock();
            if (any) PostRecord(record);
            mutex.Lock();
            busy = false;
            mutex.Unlock();
        }
    }
}

void ZHttpTransmitter::PostRecord(const ZUtf8Buffer& record) {
    auto* connection = new xqstdnet::ZHttpConnection();
    if (!connection) return;
    mutex.Lock();
    const bool stopped = stop;
    if (!stopped) current = connection;
    mutex.Unlock();
    if (!stopped && connection->Connect(endpoint, kConnectTimeoutSeconds)) {
        if (connection->Post(uint32_t(record.GetLength()), "text/plain;charset=UTF-8", nullptr))
            connection->WriteBody(record.GetData(), uint32_t(record.GetLength()));
        connection->Close();
        ++posted;
    }
    mutex.Lock();
    current = nullptr;
    mutex.Unlock();
    delete connection;
}

} // namespace xqmetrics
