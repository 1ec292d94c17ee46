#pragma once
// The vertex of GUI geometry ("SimpleColor.mvfm"): a position in the GUI scene (x across, y = GUI
// y x 0.75, z depth), a colour as 0xAARRGGBB and a texture coordinate.
#include <cstdint>

struct sGuiVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Packs colour floats (clamped to 0..1) as 0xAARRGGBB.
inline uint32_t GuiColor(float r, float g, float b, float a) {
    auto byte = [](float value) -> uint32_t {
        if (!(value > 0.0f)) return 0;
        if (value >= 1.0f) return 255;
        return static_cast<uint32_t>(value * 255.0f + 0.5f);
    };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}
