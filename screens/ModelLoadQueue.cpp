#include "screens/ModelLoadQueue.h"

cModelLoadQueue* GetModelLoadQueue() {
    return cModelLoadQueue::GetOrCreate();
}
