#include "ai/AiRegistry.h"

cAiRegistry* GetAiRegistry() {
    return cAiRegistry::GetOrCreate();
}
