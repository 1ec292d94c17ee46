#pragma once
// The height field of one map's islands: a grid of square nodes of 300 world units, each with
// 33 x 33 samples 9.375 units apart (neighbouring nodes share their edge samples), placed under the
// group node "Terrain Visibility Group". It is read from "terrain/" + map + "_heightmap.tdt" (a
// chunk tree, see Load), answers height, normal, layer and segment queries, and carries the
// editing operations and the export that terrain tools build on.
//
// Coordinates: world; group-local (world minus the group's world translation); grid-local
// (group-local minus the grid origin); sample (grid-local / 9.375).
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "environment/terrain/HeightField.h"
#include "environment/terrain/TerrainNode.h"
#include "environment/terrain/TerrainQuadTree.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cImage;
class cLightSet;
class cFoliageManager;

class cTerrain final : public cHeightField {
public:
    static constexpr int32_t kNodeSamples = 33;
    static constexpr int32_t kNodeCells = 32;
    static constexpr float kNodeSize = 300.0f;
    static constexpr float kSampleSpacing = kNodeSize / kNodeCells;
    static constexpr const char* kGroupNodeName = "Terrain Visibility Group";
    // The largest grid side a file may ask for, in nodes.
    static constexpr uint32_t kMaxGridSide = 1024;

    cTerrain(cScene* scene, const cString& mapName);
    ~cTerrain() override;

    // --- Set-up ---
    // Reads the heightmap; false (the terrain unchanged) when the file cannot be read or its grid
    // is refused. The second name, the extents and the height range are not used.
    bool Load(const cString& path, const cString& secondName, const cString& colourTexture, float extentA,
              float extentB, int32_t low, float high);
    // Writes the node grid as a heightmap; false when the file cannot be opened for writing.
    bool Export(const cString& path) const;
    // The terrain of a landscape model: the group node takes the local matrix and the model's root,
    // joins the scene, and the map's heightmap is loaded with its origin taken from the model.
    void SetUpFromModel(const cString& mapName, cRefCounted* modelResource, c3dNode* modelRoot, float extentA,
                        float extentB, const cMatrix4& localMatrix);
    // Measures the group's drawable contents, then loads the heightmap when it exists.
    void LoadForModel(const cString& path, float extentA, float extentB);
    // Hands the terrain to the foliage manager; 0.
    int32_t AttachFoliage(const cString& mapName);
    // Releases every node and leaves the scene's group.
    void Clear();

    // --- Queries (cHeightField) ---
    void UpdateHeightRange() override;
    void GetBounds(cBoundingBox& box) const override;
    int32_t GetSampleCountX() const override { return width > 0 ? kNodeCells * width + 1 : 0; }
    int32_t GetSampleCountZ() const override { return height > 0 ? kNodeCells * height + 1 : 0; }
    void WorldToSample(int32_t& i, int32_t& j, float x, float z) const override;
    void SampleToWorld(float& x, float& z, int32_t i, int32_t j) const override;
    float GetSampleHeight(int32_t i, int32_t j) const override;
    float GetHeightLocal(float x, float z) const override;
    float GetHeight(float x, float z) const override {
        // The common case inline: no group node (its translation would be zero: neither the
        // subtraction nor the samples' lift changes a value) and a cell inside one node of float
        // samples. Other cells inside the grid go to ReadCell without repeating these steps.
        if (!groupNode) {
            const float a = (x - originX) / kSampleSpacing, b = (z - originZ) / kSampleSpacing;
            if (a >= 0.0f && b >= 0.0f && a < static_cast<float>(kNodeCells * width) &&
                b < static_cast<float>(kNodeCells * height)) {
                const int32_t i = static_cast<int32_t>(a), j = static_cast<int32_t>(b);
                const int32_t ni = i & (kNodeCells - 1), nj = j & (kNodeCells - 1);
                const float fx = a - static_cast<float>(i), fz = b - static_cast<float>(j);
                if (ni < kNodeCells - 1 && nj < kNodeCells - 1) {
                    const cTerrainNode* node =
                        nodes[static_cast<size_t>(i >> 5) + static_cast<size_t>(j >> 5) * static_cast<size_t>(width)]
                            .Get();
                    if (const float* samples = node ? node->FloatSamples() : nullptr) {
                        const float* at = samples + ni + nj * kNodeSamples;
                        const float h0 = at[0] + (at[1] - at[0]) * fx;
                        const float h1 = at[kNodeSamples] + (at[kNodeSamples + 1] - at[kNodeSamples]) * fx;
                        return h0 + (h1 - h0) * fz;
                    }
                }
                return ReadCell(i, j, fx, fz, 0.0f);
            }
        }
        return ReadHeight(x, z);
    }
    float GetHeightWithLayer(float x, float z) const override;
    void GetSampleNormal(cVector3& normal, int32_t i, int32_t j) const override;
    void GetNormalLocal(cVector3& normal, float x, float z) const override;
    void GetNormal(cVector3& normal, float x, float z) const override;
    bool IntersectSegment(const cVector3& from, const cVector3& to, cVector3& point) const override;
    c3dNode* GetGroupNode() const override { return groupNode; }

    void SplitSampleIndex(int32_t& column, int32_t& row, int32_t& i, int32_t& j, int32_t sampleI,
                          int32_t sampleJ) const;
    float GetHeightAtSample(float i, float j) const;
    float GetLayerAtSample(int32_t i, int32_t j) const;
    float GetLayerInterpolated(float i, float j) const;

    int32_t GetWidth() const { return width; }
    int32_t GetHeightInNodes() const { return height; }
    cTerrainNode* GetNode(int32_t column, int32_t row) const;
    const cString& GetMapName() const { return mapName; }
    bool IsSetUpFromModel() const { return fromModel; }
    const cString& GetColourTextureName() const { return colourTexture; }
    float OriginX() const { return originX; }
    float OriginZ() const { return originZ; }
    const cBoundingBox& GetModelBox() const { return modelBox; }
    const cTerrainQuadTree& QuadTree() const { return quadTree; }
    cFoliageManager* GetFoliageManager() const { return foliage; }

    // --- Editing (tools) ---
    cTerrainNode* CreateNodeAt(int32_t column, int32_t row);
    // Sets sample (i, j) of node (column, row), creating the node; the node's index in the
    // modified list, -1 outside the grid.
    int32_t SetHeightAt(float height, int32_t column, int32_t row, int32_t i, int32_t j);
    int32_t AddModified(cTerrainNode* node);
    void MarkPending() { pending = true; }
    bool IsModified() const { return modified; }
    void SetModified(bool on) { modified = on; }
    void FlushModified();
    int32_t ModifiedCount() const { return static_cast<int32_t>(modifiedNodes.size()); }
    void RemoveNodeAt(int32_t column, int32_t row);
    void PaintLayer(float x, float z, float value);
    // Resizes the grid (sides above kMaxGridSide or below 0 are refused); nodes keep their slots
    // where these still exist.
    bool SetGridSize(int32_t newWidth, int32_t newHeight);
    // Adds columns and rows before the existing ones, moving every node.
    bool GrowGrid(int32_t addColumns, int32_t addRows);
    // Sets the grid origin in group-local coordinates (tools that build a terrain in code).
    void SetOrigin(float x, float z) {
        originX = x;
        originZ = z;
    }
    // Rebuilds the quadtree of the segment queries after nodes changed.
    void RebuildQuadTree();
    // Builds a grid from an 8-bit grey image of 32 n + 1 pixels a side; false when it cannot be read.
    bool ImportGreyImage(const cString& imagePath, const cString& name, const cString& colourTexture, float lowHeight,
                         float highHeight, float lowValue, float highValue);
    // Builds a grid of (targetWidth / 32) x (targetHeight / 32) nodes from a float image (format
    // D3DFMT_R32F, values 1000 above the height, rows from the bottom): nodes only where a block
    // holds land, each a 16-bit grid over the model's height range. False for another format or an
    // empty image or target.
    bool ImportFloatImage(const cImage& image, int32_t targetWidth, int32_t targetHeight);
    // Hands the light set to every node's drawable with its subtree; the game's nodes have none.
    void SetNodesLightSet(cLightSet* lightSet);
    // Writes the heights as an 8-bit TGA image (lowest ground black, highest white).
    bool ExportImage(const cString& path);
    // A flat 4 x 4 test terrain at height 0.
    void MakeTestTerrain();

private:
    // The bilinear height at sample coordinates (a, b) plus lift when the cell lies inside one node
    // of float samples; false otherwise (a node's last row or column, other grid kinds, a missing
    // node, outside the grid, NaN), leaving h unset.
    bool ReadCellInNode(float a, float b, float lift, float& h) const {
        if (!(a >= 0.0f && b >= 0.0f && a < static_cast<float>(kNodeCells * width) &&
              b < static_cast<float>(kNodeCells * height)))
            return false;
        const int32_t i = static_cast<int32_t>(a), j = static_cast<int32_t>(b);
        const int32_t ni = i & (kNodeCells - 1), nj = j & (kNodeCells - 1);
        if (ni >= kNodeCells - 1 || nj >= kNodeCells - 1) return false;
        const cTerrainNode* node =
            nodes[static_cast<size_t>(i >> 5) + static_cast<size_t>(j >> 5) * static_cast<size_t>(width)].Get();
        const float* samples = node ? node->FloatSamples() : nullptr;
        if (!samples) return false;
        const float fx = a - static_cast<float>(i);
        const float fz = b - static_cast<float>(j);
        const float* at = samples + ni + nj * kNodeSamples;
        const float h00 = at[0] + lift, h10 = at[1] + lift;
        const float h01 = at[kNodeSamples] + lift, h11 = at[kNodeSamples + 1] + lift;
        const float h0 = h00 + (h10 - h00) * fx;
        const float h1 = h01 + (h11 - h01) * fx;
        h = h0 + (h1 - h0) * fz;
        return true;
    }
    // GetHeight beyond its inline case.
    float ReadHeight(float x, float z) const;
    // The bilinear height of cell (i, j) inside the grid at (fx, fz) within it, each sample
    // lifted: any node kind, a node's last row or column read from its neighbours, a missing
    // node's samples as no ground.
    [[gnu::noinline]] float ReadCell(int32_t i, int32_t j, float fx, float fz, float lift) const;
    // GetHeightAtSample: ReadCellInNode, then the full reader.
    [[gnu::always_inline]] float HeightAtSample(float a, float b) const;
    [[gnu::noinline]] float ReadHeightAtSample(float a, float b) const;
    friend class cTerrainQuadTree;

    cTerrainNode* MakeNode(int32_t column, int32_t row);
    // The group's world translation; zero without group.
    cVector3 GroupTranslation() const;
    void CreateGroupNode(const cMatrix4& localMatrix);
    // Reads one NODE chunk; false only when the whole file must be refused.
    bool ReadNode(cChunkNode& chunk);
    bool IntersectVertical(const cVector3& from, const cVector3& to, cVector3& point) const;

    cString mapName;
    bool fromModel = false;
    c3dNode* groupNode = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<cRefPtr<cTerrainNode>> nodes;
    std::vector<cTerrainNode*> modifiedNodes;
    bool pending = false;
    bool modified = false;
    cString colourTexture;
    cFoliageManager* foliage = nullptr;
    cRefPtr<cRefCounted> modelResource;
    cBoundingBox modelBox{{1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}};
    float originX = 0.0f;
    float originZ = 0.0f;
    cTerrainQuadTree quadTree;
};
