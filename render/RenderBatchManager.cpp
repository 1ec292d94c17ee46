#include "render/RenderBatchManager.h"

cRenderBatchManager* GetRenderBatchManager() {
    return cRenderBatchManager::GetOrCreate();
}
