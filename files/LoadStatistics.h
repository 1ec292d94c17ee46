#pragma once
// Minimal: keeps its two construction values; it lacks the loading figures the resource manager reads.
//
// The file layer's loading statistics, constructed by the application's Init; the resource manager
// consults it while loading.
#include "core/RegisteredSingleton.h"

#include <cstdint>

class cLoadStatistics : public cRegisteredSingleton<cLoadStatistics> {
public:
    cLoadStatistics(float factor, int32_t start) : factor(factor), start(start) {}
    ~cLoadStatistics() override = default;

    float Factor() const { return factor; }
    int32_t Start() const { return start; }

private:
    float factor;
    int32_t start;
};
