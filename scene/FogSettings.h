#pragma once
// The fog a camera carries: a linear distance fog and a height fog above water, an exponential-style
// fog under water, the fog colours and four directional fog colours (+x, -x, +z, -z of the
// horizontal view direction). The setters only store; the renderer packs the values per camera.
#include "core/RefCounted.h"

#include <cstdint>

class cFogSettings : public cRefCounted {
public:
    const float (&GetFogColor() const)[4] { return fogColor; }
    void SetFogColor(const float (&rgba)[4]) { Copy(fogColor, rgba); }
    const float (&GetUnderwaterFogColor() const)[4] { return underwaterFogColor; }
    void SetUnderwaterFogColor(const float (&rgba)[4]) { Copy(underwaterFogColor, rgba); }
    // Indices outside 0 to 3 are ignored (and read as the first colour).
    const float (&GetDirFogColor(int32_t index) const)[4] { return dirFogColor[index >= 0 && index < 4 ? index : 0]; }
    void SetDirFogColor(int32_t index, const float (&rgba)[4]) {
        if (index >= 0 && index < 4) Copy(dirFogColor[index], rgba);
    }

    float GetDistDensity() const { return distDensity; }
    void SetDistDensity(float value) { distDensity = value; }
    float GetDistStart() const { return distStart; }
    void SetDistStart(float value) { distStart = value; }
    float GetDistEnd() const { return distEnd; }
    void SetDistEnd(float value) { distEnd = value; }
    float GetHeightEnd() const { return heightEnd; }
    void SetHeightEnd(float value) { heightEnd = value; }
    float GetHeightDensity() const { return heightDensity; }
    void SetHeightDensity(float value) { heightDensity = value; }
    float GetUnderwaterHeightEnd() const { return underwaterHeightEnd; }
    void SetUnderwaterHeightEnd(float value) { underwaterHeightEnd = value; }
    float GetUnderwaterDistMax() const { return underwaterDistMax; }
    void SetUnderwaterDistMax(float value) { underwaterDistMax = value; }
    float GetUnderwaterDistMinValue() const { return underwaterDistMinValue; }
    void SetUnderwaterDistMinValue(float value) { underwaterDistMinValue = value; }
    float GetUnderwaterCutDepth() const { return underwaterCutDepth; }
    void SetUnderwaterCutDepth(float value) { underwaterCutDepth = value; }
    float GetUnderwaterMaxDepth() const { return underwaterMaxDepth; }
    void SetUnderwaterMaxDepth(float value) { underwaterMaxDepth = value; }
    float GetUnderwaterMaxValue() const { return underwaterMaxValue; }
    void SetUnderwaterMaxValue(float value) { underwaterMaxValue = value; }

private:
    static void Copy(float (&to)[4], const float (&from)[4]) {
        for (int32_t i = 0; i < 4; ++i)
            to[i] = from[i];
    }

    float fogColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float underwaterFogColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float dirFogColor[4][4] = {};
    float distDensity = 0.4f;
    float distStart = 200.0f;
    float distEnd = 7000.0f;
    float heightEnd = 200.0f;
    float heightDensity = 0.4f;
    float underwaterHeightEnd = -120.0f;
    float underwaterDistMax = 800.0f;
    float underwaterDistMinValue = 0.97f;
    float underwaterCutDepth = -200.0f;
    float underwaterMaxDepth = -140.0f;
    float underwaterMaxValue = 0.995f;
};
