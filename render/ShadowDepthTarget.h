#pragma once
// Minimal: keeps its size and whether shadows are switched on; it lacks the depth texture and the
// shadow-buffer pass.
//
// The shadow depth target, created by the application's Init as a square of 4,096 texels (option
// "HiResShadow") or 2,048.
#include "core/RegisteredSingleton.h"

#include <cstdint>

class cShadowDepthTarget : public cRegisteredSingleton<cShadowDepthTarget> {
public:
    explicit cShadowDepthTarget(int32_t size) : size(size) {}
    ~cShadowDepthTarget() override = default;

    int32_t Size() const { return size; }
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

private:
    int32_t size;
    bool enabled = false;
};
