#include "render/RenderContext.h"

#include "render/batches/RenderBatch.h"

void cRenderContext::AddItem(cRenderItem* item) {
    if (collected)
        collected->push_back(item);
    else if (batch)
        batch->AddItem(item);
}
