#pragma once
// Minimal: the subsets with their materials; it lacks the vertex and index data, the drawing and
// the loading from model files.
//
// The geometry of a drawable: one subset per material.
#include "core/RefCounted.h"
#include "core/classes/Root.h"
#include "render/Material.h"

#include <cstdint>
#include <vector>

class cMesh : public cRefCounted, public cRoot {
    DECLARE_CLASS_INFO()

public:
    struct Subset {
        cRefPtr<cMaterial> material;

        cMaterial* GetMaterial() const { return material.Get(); }
    };

    // Appends a subset drawn with the material (one reference held).
    void AddSubset(cMaterial* material);
    int32_t GetSubsetCount() const { return static_cast<int32_t>(subsets.size()); }
    // Subset i; null outside 0 .. count - 1.
    Subset* GetSubset(int32_t index) {
        return index >= 0 && index < GetSubsetCount() ? &subsets[static_cast<size_t>(index)] : nullptr;
    }

private:
    std::vector<Subset> subsets;
};
