#include "render/FocusNode.h"

#include "render/PostProcessPipeline.h"

#include <atomic>

namespace {

std::atomic<c3dNode*> focusNode{nullptr};

} // namespace

void SetFocusNode(c3dNode* node) {
    focusNode.store(node, std::memory_order_release);
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->SetFocusNode(node);
}

c3dNode* GetFocusNode() {
    return focusNode.load(std::memory_order_acquire);
}
