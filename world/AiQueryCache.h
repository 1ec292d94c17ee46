#pragma once
// Minimal: a list of records holding the four tuning values and the table that the AI's queries
// fill; it lacks the queries that fill them.
//
// The AI's cache of query results. Anything that changes the world's static geometry (a landscape
// leaving the spatial grid) resets every record.
#include "core/Singleton.h"

#include <array>
#include <cstdint>
#include <vector>

class AiQueryCache : public cSingleton<AiQueryCache> {
public:
    struct Record {
        float range = 12000.0f;
        float count = 10.0f;
        float nearRange = 2400.0f;
        float factor = 2.0f;
        std::array<uint8_t, 100> table{};
    };

    // Every record back to its starting values with an empty table.
    void ResetRecords();
    // ResetRecords on the cache, when one exists.
    static void ResetAll();

    std::vector<Record> records;
};

AiQueryCache* GetAiQueryCache();
