#pragma once
// Minimal: a height grid of 300 m tiles of 33 x 33 samples handed over in code (directly, or for a
// map name through the terrain manager); it lacks the height-map, colour-map and model files, the
// second height layer, drawing and the node quadtree. Its scene node is an empty group node.
//
// The ground of a map: tiles on a square grid from an origin, neighbouring tiles sharing their edge
// samples, so that the whole terrain has tiles x 32 + 1 samples along each axis. A tile keeps its
// samples as floats (format 0) or as 16-bit words scaled by a divisor above an offset (format 2).
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/BoundingBox.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cScene;
class cSceneGeometryInstance;

class cTerrain : public cRefCounted {
public:
    static constexpr int32_t kTileSamples = 33;
    static constexpr float kTileSize = 300.0f;
    static constexpr float kSampleSpacing = kTileSize / (kTileSamples - 1);
    // The height where there is no ground.
    static constexpr float kNoGround = -1000.0f;
    static constexpr int32_t kFormatFloat = 0;
    static constexpr int32_t kFormatWords = 2;
    static constexpr const char* kGroupNodeName = "Terrain Visibility Group";

    struct Tile {
        int32_t format = kFormatFloat;
        std::vector<float> heights;
        std::vector<uint16_t> words;
        float heightOffset = 0.0f;
        float heightDivisor = 1.0f;

        // The samples in the tile's own format, 33 x 33 with x running fastest.
        const void* Samples() const {
            return format == kFormatWords ? static_cast<const void*>(words.data()) : heights.data();
        }
        float Height(int32_t index) const {
            const size_t i = static_cast<size_t>(index);
            return format == kFormatWords ? heightOffset + static_cast<float>(words[i]) / heightDivisor : heights[i];
        }
    };

    // The terrain of a map, without tiles until an initialisation gives it its ground.
    cTerrain(cScene* scene, const cString& name);
    // A terrain of tilesX x tilesZ tiles, none of them present yet.
    cTerrain(int32_t tilesX, int32_t tilesZ, float originX, float originZ);
    ~cTerrain() override;
    cTerrain(const cTerrain&) = delete;
    cTerrain& operator=(const cTerrain&) = delete;

    // --- Initialisation ---
    // A terrain drawn by the map's model: the group node takes the local matrix and joins the
    // terrain's scene; the ground is the one given for the map name. The instance (whose nodes the
    // group does not hold yet) and the extents are not used.
    void InitFromModel(const cString& mapName, cSceneGeometryInstance* instance, float extentA, float extentB,
                       const cMatrix4& localMatrix);
    // A terrain from its height and colour maps: the paths are kept, the ground is the one given
    // for the map name. The extents and the height range are not used.
    void InitFromHeightMap(const cString& heightMapPath, const cString& detailPath, const cString& colourMapPath,
                           float extentA, float extentB, float heightMin, float heightMax);
    const cString& GetName() const { return name; }
    bool IsFromModel() const { return fromModel; }
    const cString& HeightMapPath() const { return heightMapPath; }
    const cString& ColourMapPath() const { return colourMapPath; }
    // The node under which the terrain is drawn; null for a terrain from its maps.
    c3dNode* GetSceneNode() const { return groupNode; }
    // Takes the tiles and the layout of another terrain (the samples are copied).
    void CopyGroundFrom(const cTerrain& other);

    // --- Tiles ---
    // Gives tile (k, i) its samples, 33 x 33 heights with x running fastest; false (and nothing
    // changes) for a tile outside the terrain or a wrong count.
    bool SetTile(int32_t k, int32_t i, std::vector<float> samples);
    // The same for 16-bit samples: height = offset + word / divisor; a divisor that is not a
    // positive finite number is refused too.
    bool SetTileWords(int32_t k, int32_t i, std::vector<uint16_t> words, float heightOffset, float heightDivisor);
    // Tile k, i (element i x tilesX + k of the table), or null where there is none.
    const Tile* GetTile(int32_t k, int32_t i) const;

    int32_t TilesX() const { return tilesX; }
    int32_t TilesZ() const { return tilesZ; }
    float OriginX() const { return originX; }
    float OriginZ() const { return originZ; }
    int32_t GetSampleCountX() const { return tilesX * (kTileSamples - 1) + 1; }
    int32_t GetSampleCountZ() const { return tilesZ * (kTileSamples - 1) + 1; }

    // --- Queries ---
    // The box of the present tiles (x and z of their squares, y of their samples); an empty box
    // (minimum above maximum) without tiles.
    void GetBounds(cVector3& minimum, cVector3& maximum) const;
    // The height of the sample at grid indices (ix, iz); kNoGround outside the terrain or its tiles.
    float GetSampleHeight(int32_t ix, int32_t iz) const;
    // The world x and z of grid indices (ix, iz).
    void GridToWorld(int32_t ix, int32_t iz, float& x, float& z) const;
    // The height at (x, z), bilinear between the four surrounding samples; kNoGround outside the
    // terrain or where one of them is missing.
    float GetHeight(float x, float z) const;
    // The same with the scene node's world position taken off x and z first.
    float GetWorldHeight(float x, float z) const;
    // Both height layers at (x, z), node position taken off; the terrain has only the first.
    float GetCombinedHeight(float x, float z) const { return GetWorldHeight(x, z); }
    // The normalised cross product of the edges from the grid point under (x, z) to the next grid
    // points in z and in x (upwards on flat ground); zero when degenerate or off the ground.
    cVector3 GetNormal(float x, float z) const;
    // The first point where the segment from start to end meets the ground surface (coming from
    // above or from below); false when it meets none. The surface is bilinear in each cell, so the
    // answer is exact per cell.
    bool TestSegment(const cVector3& start, const cVector3& end, cVector3& hitPoint) const;

private:
    // Takes the ground given in code for the map name, when there is one.
    void TakeGivenGround();
    // The first crossing of the segment with the cell (ix, iz) between the parameters t0 and t1.
    bool CrossCell(int32_t ix, int32_t iz, const cVector3& start, const cVector3& delta, float t0, float t1,
                   float& t) const;

    cRefPtr<cScene> scene;
    cString name;
    bool fromModel = false;
    cString heightMapPath;
    cString colourMapPath;
    // The group node of a model terrain; the terrain holds one reference.
    c3dNode* groupNode = nullptr;
    int32_t tilesX = 0;
    int32_t tilesZ = 0;
    float originX = 0.0f;
    float originZ = 0.0f;
    // Element i x tilesX + k; format 0 with no heights where there is no tile.
    std::vector<Tile> tiles;
};
