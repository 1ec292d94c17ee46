#include "render/pipes/PipeData.h"

#include <atomic>

namespace {

std::atomic<int32_t> nextGroupId{0};

} // namespace

cPipeData::cPipeData() : groupId(nextGroupId.fetch_add(1)) {}
