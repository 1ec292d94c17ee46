#include "ai/AiMap.h"

AiMap* GetAiMap() {
    return AiMap::GetOrCreate();
}
