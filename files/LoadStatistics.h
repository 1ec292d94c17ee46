#pragma once
// The file layer's loading statistics, constructed by the application's Init with a factor of 2
// and a start of 0. It keeps only these two values: what the resource manager reads of it while
// loading belongs with the resource manager (41b), which reads no figure of it yet.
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
