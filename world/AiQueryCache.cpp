#include "world/AiQueryCache.h"

void AiQueryCache::ResetRecords() {
    for (Record& record : records)
        record = Record{};
}

void AiQueryCache::ResetAll() {
    if (AiQueryCache* cache = Instance()) cache->ResetRecords();
}

AiQueryCache* GetAiQueryCache() {
    return AiQueryCache::GetOrCreate();
}
