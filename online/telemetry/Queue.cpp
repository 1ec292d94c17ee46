#include "online/telemetry/Queue.h"

namespace xqmetrics {

namespace {
// The one transmitter every queue hands itself to.
ITransmitter* transmitterSlot = nullptr;
} // namespace

void SetTransmitter(ITransmitter* transmitter) {
    transmitterSlot = transmitter;
}
ITransmitter* GetTransmitter() {
    return transmitterSlot;
}

void ZQueue::ZQueueProperties::SetProperty(const char* name, const ZString& value) {
    mutex.Lock();
    Add(name, value);
    mutex.Unlock();
}

void ZQueue::ZQueueProperties::RemoveProperty(const char* name) {
    mutex.Lock();
    Remove(name);
    mutex.Unlock();
}

ZString ZQueue::ZQueueProperties::GetProperty(const char* name) {
    mutex.Lock();
    auto found = Find(name);
    const ZString value = found.IsDone() ? ZString() : found.Get();
    mutex.Unlock();
    return value;
}

ZQueue::~ZQueue() {
    Clear();
}

void ZQueue::HandOver() {
    if (transmitterSlot) transmitterSlot->Transmit(this);
}

void ZQueue::OnMetricAdded(ZMetric*) {
    if (metrics.GetCount() >= threshold) HandOver();
}

ZMetric* ZQueue::CreateMetric(const char* name) {
    if (!mutex.IsLocked() && HasRoom()) return new ZMetric(name);
    if (!mutex.IsLocked() && metrics.GetCount() >= threshold) HandOver();
    return nullptr;
}

bool ZQueue::Add(ZMetric* metric) {
    if (!metric) return false;
    if (!mutex.TryLock()) {
        delete metric;
        return false;
    }
    if (HasRoom() && metrics.Append(metric)) {
        mutex.Unlock();
        OnMetricAdded(metric);
        return true;
    }
    mutex.Unlock();
    if (metrics.GetCount() >= threshold) HandOver();
    delete metric;
    return false;
}

void ZQueue::Flush() {
    if (!mutex.TryLock()) return;
    const bool empty = metrics.GetCount() == 0;
    mutex.Unlock();
    if (!empty) HandOver();
}

void ZQueue::Clear() {
    while (Metrics::Element* first = metrics.GetHead()) {
        delete first->value;
        metrics.Remove(first);
    }
}

} // namespace xqmetrics
