#pragma once
// The entity that brings one map's ground into a world: a game entity of type 68 in the world's
// landscape list. Its first initialisation phase reads the map name from the scene file, builds the
// terrain (from the map's terrain model when its file exists, else from the height and colour
// maps) with the static physics bodies of the model's hulls and of the terrain's tiles, the copy of
// the terrain drawn in the ocean's reflections, the optional shallow-water patch on the ocean and
// the terrain's shading constants, then makes its decal list. It answers ground heights and
// segment tests from its terrain, and derives the AI map's blocked-cell grids from the heights.
//
// Bodies are made directly in the game's physics scene and released by queueing them on its
// removal list; the ocean parts (patch, reflection) are skipped when the game has no water
// environment.
#include "core/RefCounted.h"
#include "environment/terrain/Terrain.h"
#include "world/SpatialGrid.h"
#include "world/entity/GameEntity.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Dyn {
class Body;
class Scene;
} // namespace Dyn
class CPropTree;
class MEntityModel;
class c3dNode;
class cSceneGeometryInstance;
class cSceneGeometryResource;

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
    // Added to the top of the terrain's box for the landscape's spatial-grid box.
    static constexpr float kGridBoxHeadroom = 42.0f;
    // A segment test against the ground reports this zone and value.
    static constexpr int32_t kHitZone = 10;
    static constexpr int32_t kHitValue = -1;

    explicit MLandscape(int32_t wantedId = 0);
    // ReleaseTerrain, and out of the spatial grid also when the world deletes the landscape
    // without marking it first.
    ~MLandscape() override;

    // --- Overrides ---
    bool IsType(int32_t code) const override { return code == EntityType::kLandscape || SGameEntity::IsType(code); }
    // Game entities and landscapes (list 68).
    void JoinWorldList() override;
    void LeaveWorldList() override;
    // The landscape's load: the first initialisation phase (see the file's comment). Only scene-file
    // properties are read: a landscape restored from a save or made over the network gets an
    // empty map name and no patch.
    void ReadProperties() override;
    // On the terrain's scene node.
    void AddDecal(int32_t decalClass, const cVector3& position, const cVector3& direction) override;
    // Keeps the reflection copy at the landscape's local matrix.
    void UpdateFrame(float frameTime) override;
    // Out of the spatial grid, without its segment-test part; the AI's query cache is reset.
    void OnMarkedForDeletion() override;
    void* GetGridItem() override { return &gridItem; }
    // The ground between start and start + direction x length: the record's hit point, the
    // landscape as the hit entity, zone 10 and value -1; false (record untouched) when the segment
    // meets no ground or there is no terrain.
    bool TestSegment(const cEntitySegment& segment, HitRecord& out) override;

    // --- Terrain ---
    // Releases the current terrain, then builds the one of the map (the file name after its last
    // folder separator) with its bodies and render nodes. Neither the spatial grid nor the decal
    // list is touched.
    void LoadTerrain(const cString& fileName);
    // Queues every body for removal, drops the reflection copy, the shallow-water patch, the
    // collision model, the model and the terrain.
    void ReleaseTerrain();
    // The path of the terrain model of a map name.
    static cString ModelFilePath(const cString& mapName);
    // A static body for each hull part of the instance, in order, at the world matrix moved by the
    // hull's centre (group 1, no mask, no friction or bounce), with the user data; appended to the
    // list. Parts whose points span no volume have no hull and make no body.
    static void MakeHullBodies(Dyn::Scene& scene, const cSceneGeometryInstance& instance, const cMatrix4& world,
                               void* user, std::vector<Dyn::Body*>& bodies);

    // --- Ground queries (without terrain the heights are -1000, the combined height -1) ---
    // The terrain's height at (x, z) relative to the terrain's group node.
    float GetHeightAt(float x, float z) const;
    // The same with the terrain node's world position taken off x and z first.
    float GetWorldHeightAt(float x, float z) const;
    float GetCombinedHeightAt(const float point[2]) const;
    cVector3& GetNormalAt(cVector3& out, float x, float z) const;
    // The world x and z of a grid position (0, 0 without terrain).
    void GridToWorld(float out[2], int32_t gridX, int32_t gridZ) const;
    // The distance between grid positions (0, 0) and (1, 0); 0 when its square is 1e-10 or less.
    float GetGridSpacing() const;
    // The segment test between two points that the spatial grid's segment queries run.
    bool TestSegmentPart(const cVector3& start, const cVector3& end, HitRecord& out);

    void SetTerrain(cTerrain* newTerrain) { terrain = cRefPtr<cTerrain>(newTerrain); }
    cTerrain* GetTerrain() const { return terrain.Get(); }

    // With a shallow-water patch, gives it the named texture through the water environment.
    void SetShallowWaterTexture(const cString& textureName);

    // --- Render passes over a node tree, depth first ---
    // Hands the terrain shading constants to the material of every subset of the tree's meshes.
    static void ApplyTerrainShaderConstants(c3dNode* node);
    // Hides (dissolve 0, the node alone) every mesh node with a subset whose shader definition's
    // file name (after its last "/") contains "oceanwavedamp".
    static void HideOceanWaveDampParts(c3dNode* node);

    // --- AI map ---
    // Fills the caller's grid (rows along the terrain's x samples, one byte per cell along z;
    // (samplesX - 1) / step + 1 rows of (samplesZ - 1) / step + 1 cells) with 1 where a ship of the
    // layer may not go and 0 elsewhere. Without terrain the grid is left as it is.
    void BuildBlockedGrid(int8_t** rows, int32_t step, const BlockedGridLayer& layer) const;
    // Raises every cell to the largest of its own value and each other cell's value less their
    // distance in king moves.
    static void PropagateDistances(int8_t** rows, int32_t rowCount, int32_t columnCount);
    // Sets every whole aligned blockStep x blockStep square that holds a nonzero cell to 1.
    static void BlockDilate(int8_t** rows, int32_t rowCount, int32_t columnCount, int32_t blockStep);

    // --- State, read by tests and tools ---
    const std::vector<Dyn::Body*>& PartBodies() const { return partBodies; }
    const std::vector<Dyn::Body*>& TileBodies() const { return tileBodies; }
    const cString& TerrainName() const { return terrainName; }
    const cString& ModelPath() const { return modelPath; }
    bool IsTerrainFromModel() const { return terrainFromModel; }
    // The model a model terrain was made from and the root of the world's instance of it (both null
    // for a terrain of map files); the tactical map draws its islands from them.
    cSceneGeometryResource* ModelResource() const { return modelResource.Get(); }
    c3dNode* ModelRoot() const;
    c3dNode* ReflectionNode() const { return reflectionNode; }
    const cMatrix4& WorldMatrixCopy() const { return worldMatrixCopy; }
    const cSpatialGridItem& GridItem() const { return gridItem; }

    // The water environment's handle of the patch; 0 when there is none.
    int32_t shallowWaterHandle = 0;

private:
    // The part through which the grid's segment queries reach the ground.
    class SegmentPart : public cGridShape {
    public:
        explicit SegmentPart(MLandscape& landscape) : landscape(landscape) {}
        bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
            return landscape.TestSegmentPart(start, end, hit);
        }

    private:
        MLandscape& landscape;
    };

    // Makes the patch from the properties' "ShallowWater" block (releasing an earlier one).
    void CreateShallowWater(const CPropTree& properties);
    void MakePartBodies();
    void MakeTileBodies();
    // Gives the grid item its part and the terrain's box and enters the grid.
    void EnterGrid();

    std::vector<Dyn::Body*> partBodies;
    std::vector<Dyn::Body*> tileBodies;
    cMatrix4 worldMatrixCopy;
    cString terrainName;
    // The copy of the terrain's node drawn in the ocean's reflections; the landscape holds it.
    c3dNode* reflectionNode = nullptr;
    // The terrain's group node (the placed model) handed to the sea's wave damping: the ocean
    // takes the model's damp meshes out of it, until the terrain goes.
    c3dNode* dampSourceRoot = nullptr;
    cRefPtr<cTerrain> terrain;
    bool terrainFromModel = false;
    std::unique_ptr<MEntityModel> collisionModel;
    cRefPtr<cSceneGeometryResource> modelResource;
    cRefPtr<cSceneGeometryInstance> modelInstance;
    cString modelPath;
    // The part before the item: the item leaves the grid before the part goes.
    SegmentPart segmentPart{*this};
    cSpatialGridItem gridItem{this};
    bool inLandscapeList = false;
};
