#pragma once
// The support manager's minimap: how the radar shot (map_geometry::RadarShotTexture) is cut and
// sized to the scene's map area, and where a world point lies on it.
#include <array>
#include <cstdint>

class GSupportMinimap {
public:
    // The radar shots cover a square of this many world units centred on the origin.
    static constexpr float kShotExtent = 30000.0f;

    // The map area's corners: the first has the smallest x and the largest z.
    struct Corners {
        float x1 = 0.0f, z1 = 0.0f, x2 = 0.0f, z2 = 0.0f;
    };
    // The picture's size factors (the longer side keeps the layout's size) and the part of the
    // radar shot it shows (left, top, right, bottom).
    struct Fit {
        float width = 1.0f, height = 1.0f;
        std::array<float, 4> uv{0.0f, 0.0f, 1.0f, 1.0f};
    };
    static Fit FitArea(const Corners& corners);
    // A world point's position inside a picture of size (w, h): the smallest x at the left edge, the
    // largest z at the top. An area without width or depth keeps that axis at 0.
    static void WorldToMinimap(const Corners& corners, float w, float h, float x, float z, float& u, float& v);
};
