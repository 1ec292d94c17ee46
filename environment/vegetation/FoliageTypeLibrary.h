#pragma once
// The catalogue of vegetation kinds: the table "Foliages" of "Effects\foliage\FoliageTypes.lua",
// read once when the foliage manager is made and held for the whole run. Each type lists its
// variants in the order of their numbers, each a model (with its model type) or a textured kind
// (top and side texture with scale and heights), with the share of the type it makes up. The
// placement files carry their own models, so drawing does not consult it.
#include "core/RegisteredSingleton.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

struct FoliageVariant {
    uint8_t isModel = 0;
    int32_t percent = 0;
    int32_t modelType = 0;
    cString model;
    cString topTexture;
    cString sideTexture;
    float scale = 0.0f;
    float height = 0.0f;
    float topHeight = 0.0f;
};

struct FoliageType {
    cString name;
    std::vector<FoliageVariant> variants;
};

class cFoliageTypeLibrary : public cRegisteredSingleton<cFoliageTypeLibrary> {
public:
    // The file is asked for under this name, trailing blank included; the file system's name
    // normalisation finds it stored without one.
    static constexpr const char* kFileName = "Effects\\foliage\\FoliageTypes.lua ";

    cFoliageTypeLibrary() = default;
    ~cFoliageTypeLibrary() override = default;

    // Empties the catalogue and reads the file; a missing file or table leaves it empty.
    void Load();
    const std::vector<FoliageType>& Types() const { return types; }

private:
    std::vector<FoliageType> types;
};
