#pragma once
// Minimal: counts its updates; it lacks the unit viewer's model loads and their thread.
//
// The unit viewer's model-loading queue, made on first use (GetModelLoadQueue); the application
// frame advances it.
#include "core/Singleton.h"

#include <cstdint>

class cModelLoadQueue : public cSingleton<cModelLoadQueue> {
public:
    cModelLoadQueue() = default;
    ~cModelLoadQueue() override = default;

    void Update() { ++updates; }
    uint32_t Updates() const { return updates; }

private:
    uint32_t updates = 0;
};

cModelLoadQueue* GetModelLoadQueue();
