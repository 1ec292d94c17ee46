#pragma once
// The rectangle of the target that a camera draws into, in the layout of the Direct3D viewport,
// followed by the scissor settings. The renderer applies X, Y, width and height with the depth
// range 0 to 1 (the stored depth range is kept for its owner only) and the scissor test.
#include "core/RefCounted.h"

#include <cstdint>

class cViewport : public cRefCounted {
public:
    struct sPair {
        uint32_t first = 0;
        uint32_t second = 0;
        bool operator==(const sPair&) const = default;
    };
    struct sRect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };

    // At (0, 0), the size of the renderer's back buffer now (0 by 0 without a renderer).
    cViewport();

    void SetPosition(const sPair& corner) {
        x = corner.first;
        y = corner.second;
    }
    sPair GetPosition() const { return {x, y}; }
    void SetSize(const sPair& size) {
        width = size.first;
        height = size.second;
    }
    sPair GetSize() const { return {width, height}; }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    void SetMinZ(float value) { minZ = value; }
    float GetMinZ() const { return minZ; }
    void SetMaxZ(float value) { maxZ = value; }
    float GetMaxZ() const { return maxZ; }
    void SetScissorEnable(uint8_t enable) { scissorTest = enable; }
    uint8_t GetScissorEnable() const { return scissorTest; }
    void SetScissorRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        scissorRect = {left, top, right, bottom};
    }
    const sRect& GetScissorRect() const { return scissorRect; }

private:
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    uint8_t scissorTest = 0;
    sRect scissorRect;
};
