#include "environment/Effect.h"

#include "app/EffectRegistry.h"
#include "core/thread/JobBatch.h"

cEffect::cEffect() {
    GetEffectRegistry()->Add(this);
}

void cEffect::Release() {
    if (--refCount > 0) return;
    cJobBatch* batch = cJobBatch::Instance();
    if (batch && batch->IsBatchRunning())
        GetEffectRegistry()->DeferDelete(this);
    else
        delete this;
}
