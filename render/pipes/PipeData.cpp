#include "render/pipes/PipeData.h"

#include <atomic>

namespace {
std::atomic<int32_t> nextGroupId{0};
} // namespace

cPipeData::cPipeData(cInstanceWriter* instanceWriter)
    : groupId(nextGroupId.fetch_add(1, std::memory_order_relaxed)), writer(instanceWriter) {}

cPipeData* CreatePipeData(const cString& instancingKind) {
    cInstanceWriter* writer = CreateInstanceWriter(instancingKind);
    if (!writer) return nullptr;
    cPipeData* data = new cPipeData(writer);
    writer->Release();
    return data;
}
