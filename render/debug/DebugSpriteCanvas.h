#pragma once
// Where the profiler overlay draws its bars: the renderer's flat screen rectangles.
#include "core/Profiler.h"
#include "render/Renderer.h"

class cDebugSpriteCanvas : public cProfilerCanvas {
public:
    explicit cDebugSpriteCanvas(cRenderer* renderer) : renderer(renderer) {}
    void DrawRectangle(float x, float y, float width, float height, uint32_t colour) override {
        if (renderer) renderer->AddDebugSprite(nullptr, x, y, width, height, colour, 0.0f, 0.0f, 1.0f, 1.0f);
    }

private:
    cRenderer* renderer;
};
