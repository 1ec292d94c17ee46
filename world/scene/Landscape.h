#pragma once
// Minimal: a game entity of type 68 in the world's landscape list whose ground answers heights
// through a height function standing in for its terrain; it lacks the terrain itself, the physics
// bodies, the shallow water, the grid item and the segment tests.
//
// The entity that brings one map's ground into a world.
#include "world/entity/GameEntity.h"

#include <functional>

class MLandscape : public SGameEntity {
public:
    // The height of the ground at (x, z); at or below -1000 where the terrain does not reach.
    using HeightFunction = std::function<float(float x, float z)>;

    explicit MLandscape(int32_t wantedId = 0);
    ~MLandscape() override;

    bool IsType(int32_t code) const override { return code == EntityType::kLandscape || SGameEntity::IsType(code); }
    // Game entities and landscapes (list 68).
    void JoinWorldList() override;
    void LeaveWorldList() override;

    // The terrain's height at (x, z); -1000 (no ground) while the landscape has no terrain yet.
    float GetHeightAt(float x, float z) const;
    void SetTerrain(HeightFunction function) { terrain = std::move(function); }

private:
    HeightFunction terrain;
    bool inLandscapeList = false;
};
