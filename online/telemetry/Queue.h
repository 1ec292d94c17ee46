#pragma once
// Collects metrics of the game thread until there are enough to send, then hands itself to the
// registered transmitter, which writes and empties it on its own thread. The game thread never
// waits on a queue: a busy or full queue refuses (and deletes) the metric.
#include "online/stdnet/DoublyLinkedList.h"
#include "online/stdnet/Map.h"
#include "online/stdnet/MemoryPooledObject.h"
#include "online/stdnet/Mutex.h"
#include "online/telemetry/Metric.h"

#include <cstdint>

namespace xqmetrics {

class ZQueue;

class ITransmitter {
public:
    virtual ~ITransmitter() = default;
    virtual void Transmit(ZQueue* queue) = 0;
    virtual void Stop() = 0;
};

void SetTransmitter(ITransmitter* transmitter);
ITransmitter* GetTransmitter();

class ZQueue : public xqstdnet::ZMemoryPooledObject {
public:
    // Name and value pairs written as attributes of the record's outer element. Names are string
    // constants, told apart by address; the first value set for a name stays.
    class ZQueueProperties : public xqstdnet::TMap<const char*, ZString> {
    public:
        ZQueueProperties() : TMap(16) {}
        virtual void SetProperty(const char* name, const ZString& value);
        virtual void RemoveProperty(const char* name);
        virtual ZString GetProperty(const char* name);
        virtual void Lock() { mutex.Lock(); }
        virtual void Unlock() { mutex.Unlock(); }

    private:
        xqstdnet::ZMutex mutex;
    };

    using Metrics = xqstdnet::TDoublyLinkedList<ZMetric*>;

    ZQueue() = default;
    ~ZQueue() override;
    ZQueue(const ZQueue&) = delete;
    ZQueue& operator=(const ZQueue&) = delete;

    void SetCapacity(int32_t n) { capacity = n; }
    void SetTransmitThreshold(int32_t n) { threshold = n; }
    int32_t GetCapacity() const { return capacity; }
    int32_t GetTransmitThreshold() const { return threshold; }

    virtual bool HasRoom() const { return metrics.GetCount() < capacity; }
    virtual void OnMetricAdded(ZMetric* metric);
    // Null while the transmitter holds the queue or it is full.
    virtual ZMetric* CreateMetric(const char* name);
    // Takes the metric; false (metric deleted) when the queue is busy or full.
    bool Add(ZMetric* metric);
    void Flush();

    // For the transmitter thread.
    void Lock() { mutex.Lock(); }
    void Unlock() { mutex.Unlock(); }
    int32_t GetCount() const { return metrics.GetCount(); }
    ZQueueProperties& GetProperties() { return properties; }
    auto Begin() { return metrics.Begin(); }
    void Clear();

    void SetProperty(const char* name, const ZString& value) { properties.SetProperty(name, value); }
    void RemoveProperty(const char* name) { properties.RemoveProperty(name); }
    ZString GetProperty(const char* name) { return properties.GetProperty(name); }

private:
    void HandOver();

    Metrics metrics;
    int32_t capacity = 4;
    int32_t threshold = 4;
    xqstdnet::ZMutex mutex;
    ZQueueProperties properties;
};

} // namespace xqmetrics
