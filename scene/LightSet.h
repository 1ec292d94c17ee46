#pragma once
// Minimal: the ambient colours only; it lacks the lights it gathers for the "AllLights" node.
//
// The light set of a scene: the ambient colour above and below the water and the six colours of
// the ambient cube (left, right, top, bottom, front, back).
#include <cstdint>

class cLightSet {
public:
    void SetAmbient(const float (&rgba)[4]) { Copy(ambient, rgba); }
    void SetUnderwaterAmbient(const float (&rgba)[4]) { Copy(underwaterAmbient, rgba); }
    // Faces outside 0 to 5 are ignored.
    void SetAmbientCube(const float (&rgba)[4], int32_t face) {
        if (face >= 0 && face < 6) Copy(ambientCube[face], rgba);
    }

    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float underwaterAmbient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float ambientCube[6][4] = {};

private:
    static void Copy(float (&to)[4], const float (&from)[4]) {
        for (int32_t i = 0; i < 4; ++i)
            to[i] = from[i];
    }
};
