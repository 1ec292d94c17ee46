#pragma once
// The ambient part of a light set: the ambient colour above and below the water and a six-colour
// ambient cube (+x, -x, +y, -y, +z, -z) that shaders weight by the squared normal components. It
// remembers the sets that use it.
#include "core/RefCounted.h"
#include "core/classes/Root.h"

#include <cstdint>
#include <vector>

class cLightSet;

class cAmbientLight : public cRefCounted, public cRoot {
    DECLARE_CLASS_INFO()

public:
    cAmbientLight();

    virtual cAmbientLight* Clone() const { return nullptr; }

    const float (&GetAmbientColor() const)[4] { return ambient; }
    void SetAmbientColor(const float (&rgba)[4]) { Copy(ambient, rgba); }
    const float (&GetUnderwaterAmbientColor() const)[4] { return underwaterAmbient; }
    void SetUnderwaterAmbientColor(const float (&rgba)[4]) { Copy(underwaterAmbient, rgba); }
    // Faces outside 0 to 5 are ignored (and read as the first face).
    const float (&GetAmbientCubeColor(int32_t face) const)[4] { return cube[face >= 0 && face < 6 ? face : 0]; }
    void SetAmbientCubeColor(int32_t face, const float (&rgba)[4]) {
        if (face >= 0 && face < 6) Copy(cube[face], rgba);
    }

    // Appends the set; RemoveLightSet takes out its first entry (the last entry fills the place).
    void AddLightSet(cLightSet* set) { lightSets.push_back(set); }
    void RemoveLightSet(cLightSet* set);
    const std::vector<cLightSet*>& LightSets() const { return lightSets; }

private:
    static void Copy(float (&to)[4], const float (&from)[4]) {
        for (int32_t i = 0; i < 4; ++i)
            to[i] = from[i];
    }

    std::vector<cLightSet*> lightSets;
    float ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float underwaterAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float cube[6][4];
};
