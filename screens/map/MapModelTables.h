#pragma once
// The tactical map's models and textures, by unit kind: a model and a low-detail model per unit type
// number, the land forts' and command buildings' models by their kind, the paratroop plane, the
// icon models (leader arrow, objective markers), the side textures (ship, plane, buildings and
// bullet rows; us, jap and neutral) and the ships' three bow-wave frames. An entry that fails to load
// stays null: markers of that kind have no model and the map works without it.
//
// ChooseModel is the rule that picks a unit's models and side-texture row.
#include "core/RefCounted.h"
#include "render/Texture.h"
#include "scene/ModelResource.h"

#include <array>
#include <cstdint>

class SEntity;

class MapModelTables {
public:
    static constexpr int32_t kTypeCount = 97;
    // Side-texture rows; kNoRow for a unit without side textures.
    enum Row : int32_t { kNoRow = -1, kShipRow = 0, kPlaneRow = 1, kBuildingRow = 2, kBulletRow = 3 };
    static constexpr int32_t kRows = 4;
    static constexpr int32_t kSides = 3;

    // What a unit is drawn with.
    struct sChoice {
        // The type number the models were taken by (a squadron's leading plane's, the torpedo's
        // for a submarine drawn as one).
        int32_t typeCode = 0;
        int32_t row = kNoRow;
        bool torpedoLook = false;
        cModelResource* model = nullptr;
        cModelResource* lowModel = nullptr;
    };

    MapModelTables() = default;
    MapModelTables(const MapModelTables&) = delete;
    MapModelTables& operator=(const MapModelTables&) = delete;

    // Loads every entry through the resource manager and the renderer (entries without them stay
    // null).
    void Load();
    void Release();

    cModelResource* Model(int32_t typeCode) const;
    cModelResource* LowModel(int32_t typeCode) const;
    cTexture* SideTexture(int32_t row, int32_t side) const;
    cTexture* BowWaveFrame(int32_t frame) const;

    // The models and row of a unit: by its type number, a squadron by its leading plane's, a land fort
    // and a command building by their kind, a bomber carrying paratroopers as the paratroop plane,
    // and a submarine without torpedoes, bombs or a positive class value as a torpedo.
    sChoice ChooseModel(SEntity& unit) const;

    std::array<cRefPtr<cModelResource>, kTypeCount> models;
    std::array<cRefPtr<cModelResource>, kTypeCount> lowModels;
    // Land forts by kind 0 to 5 (0 has none), command buildings by kind 0 to 4 (4 has none).
    std::array<cRefPtr<cModelResource>, 6> fortModels;
    std::array<cRefPtr<cModelResource>, 5> commandBuildingModels;
    cRefPtr<cModelResource> paratroopModel;
    cRefPtr<cModelResource> leaderArrowModel;
    cRefPtr<cModelResource> primaryObjectiveModel;
    cRefPtr<cModelResource> secondaryObjectiveModel;
    std::array<std::array<cRefPtr<cTexture>, kSides>, kRows> sideTextures;
    std::array<cRefPtr<cTexture>, 3> bowWaveFrames;
};
