#pragma once
// Minimal: a game entity of type 68 in the world's landscape list whose ground answers heights
// from its terrain, and which derives the AI map's blocked-cell grids from the terrain's heights;
// it lacks the loading of its terrain, the physics bodies, the shallow water, the grid item and the
// segment tests.
//
// The entity that brings one map's ground into a world.
#include "core/RefCounted.h"
#include "environment/Terrain.h"
#include "world/entity/GameEntity.h"

#include <cstdint>

// One clearance layer of the AI map's blocked-cell grids.
struct BlockedGridLayer {
    // Water shallower than this is blocked.
    float depth = 0.0f;
    // The world size of one cell.
    float cellSize = 1.0f;
    // Edge of the coarsening squares, in cells.
    int32_t blockStep = 1;
    // The distance to keep from blocked water.
    float clearance = 0.0f;
    // Gaps narrower than this are closed.
    float closingWidth = 0.0f;
};

class MLandscape : public SGameEntity {
public:
    explicit MLandscape(int32_t wantedId = 0);
    ~MLandscape() override;

    bool IsType(int32_t code) const override { return code == EntityType::kLandscape || SGameEntity::IsType(code); }
    // Game entities and landscapes (list 68).
    void JoinWorldList() override;
    void LeaveWorldList() override;

    // The terrain's height at (x, z); -1000 (no ground) while the landscape has no terrain yet.
    float GetHeightAt(float x, float z) const;
    void SetTerrain(cTerrain* terrain) { this->terrain = cRefPtr<cTerrain>(terrain); }
    cTerrain* GetTerrain() const { return terrain.Get(); }

    // With a shallow-water patch, gives the patch the named texture; nothing without one. The
    // patch is the ocean renderer's: until it makes patches, the landscape keeps the name.
    void SetShallowWaterTexture(const cString& name) {
        if (shallowWaterHandle != 0) shallowWaterTexture = name;
    }
    // The ocean renderer's handle of the patch; 0 when there is none.
    int32_t shallowWaterHandle = 0;
    cString shallowWaterTexture;

    // Fills the caller's grid (rows along the terrain's x samples, one byte per cell along z;
    // (samplesX - 1) / step + 1 rows of (samplesZ - 1) / step + 1 cells) with 1 where a ship of the
    // layer may not go and 0 elsewhere. Without terrain the grid is left as it is.
    void BuildBlockedGrid(int8_t** rows, int32_t step, const BlockedGridLayer& layer) const;
    // Raises every cell to the largest of its own value and each other cell's value less their
    // distance in king moves.
    static void PropagateDistances(int8_t** rows, int32_t rowCount, int32_t columnCount);
    // Sets every whole aligned blockStep x blockStep square that holds a nonzero cell to 1.
    static void BlockDilate(int8_t** rows, int32_t rowCount, int32_t columnCount, int32_t blockStep);

private:
    cRefPtr<cTerrain> terrain;
    bool inLandscapeList = false;
};
