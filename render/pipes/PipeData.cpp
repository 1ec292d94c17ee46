#include "render/pipes/PipeData.h"

#include "render/ShaderDefinition.h"

#include <atomic>

namespace {
std::atomic<int32_t> nextGroupId{0};
} // namespace

cPipeData::cPipeData(cInstanceWriter* instanceWriter)
    : groupId(nextGroupId.fetch_add(1, std::memory_order_relaxed)), writer(instanceWriter) {}

cPipeData::cPipeData(cInstanceWriter* instanceWriter, cShaderDefinition* twinDefinition,
                     const cShaderDefinition* sourceDefinition)
    : cPipeData(instanceWriter) {
    twin = twinDefinition;
    if (twin) twin->AddRef();
    source = sourceDefinition;
}

cPipeData::~cPipeData() {
    if (twin) twin->Release();
}

cPipeData* CreatePipeData(const cString& instancingKind) {
    cInstanceWriter* writer = CreateInstanceWriter(instancingKind);
    if (!writer) return nullptr;
    cPipeData* data = new cPipeData(writer);
    writer->Release();
    return data;
}

cPipeData* CreateTwinPipeData(cShaderDefinition* twin, const cShaderDefinition* source) {
    if (!twin || !source || twin == source) return nullptr;
    cInstanceWriter* writer = CreateInstanceWriter(twin->GetInstancingKind());
    if (!writer) return nullptr;
    cPipeData* data = new cPipeData(writer, twin, source);
    writer->Release();
    return data;
}
