#include "environment/terrain/Terrain.h"

#include "core/DebugLog.h"
#include "environment/terrain/TerrainNodeFactory.h"
#include "environment/vegetation/FoliageManager.h"
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/ChunkWriter.h"
#include "files/FileArchive.h"
#include "files/FileSystem.h"
#include "files/MemoryFile.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncation toward zero of a sample coordinate that may be NaN or far outside any grid: such
// points give an index outside every grid, which reads as no ground.
int32_t TruncateIndex(float value) {
    if (!(std::fabs(value) < 1e9f)) return INT32_MIN / 2;
    return static_cast<int32_t>(value);
}

// The corners of the world box of an object: its mesh box (or its own) through its world matrix.
void AddObjectBox(cBoundingBox& box, c3dObject& object) {
    // The mesh's own box (measured from its vertices when the file gave none) is the tight one;
    // the node's box may come from its bounding sphere.
    cBoundingBox local = object.GetLocalBoundingBox();
    if (cMesh* mesh = object.GetMesh()) {
        mesh->ComputeBoundingBox();
        const cBoundingBox& measured = mesh->GetBoundingBox();
        if (measured.min.x <= measured.max.x && measured.min.y <= measured.max.y && measured.min.z <= measured.max.z)
            local = measured;
    }
    if (local.min.x > local.max.x || local.min.y > local.max.y || local.min.z > local.max.z) return;
    const cMatrix4& world = object.WorldMatrix();
    for (int32_t corner = 0; corner < 8; ++corner) {
        const cVector3 p{(corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                         (corner & 4) ? local.max.z : local.min.z};
        cVector3 out;
        TransformPoint(out, p, world);
        box.AddPoint(out);
    }
}

// Sample (i, j) of a grid that holds it, read as GetSampleHeight reads it (the last sample of a
// column or row of nodes from its last node) without the range checks.
[[gnu::always_inline]] inline float NodeSample(const cTerrain& terrain, int32_t i, int32_t j, float lift) {
    int32_t column = i >> 5, ni = i & (cTerrain::kNodeCells - 1);
    if (column >= terrain.GetWidth()) column = terrain.GetWidth() - 1, ni = cTerrain::kNodeCells;
    int32_t row = j >> 5, nj = j & (cTerrain::kNodeCells - 1);
    if (row >= terrain.GetHeightInNodes()) row = terrain.GetHeightInNodes() - 1, nj = cTerrain::kNodeCells;
    const cTerrainNode* node = terrain.GetNode(column, row);
    if (!node || !node->GetGrid()) return cHeightField::kNoGround;
    if (const float* samples = node->FloatSamples()) return samples[ni + nj * cTerrain::kNodeSamples] + lift;
    float h;
    node->GetGrid()->Get(h, ni, nj);
    return h + lift;
}

} // namespace

cTerrain::cTerrain(cScene* scene, const cString& mapName) : cHeightField(scene), mapName(mapName) {}

cTerrain::~cTerrain() {
    Clear();
}

void cTerrain::Clear() {
    nodes.assign(nodes.size(), cRefPtr<cTerrainNode>());
    modifiedNodes.clear();
    // The vegetation on this terrain goes with it (its nodes hang under the group node).
    if (foliage) {
        foliage->UnloadMap(this);
        foliage->SetScene(nullptr);
    }
    foliage = nullptr;
    modelResource.Reset();
    quadTree.Clear();
    if (groupNode) {
        groupNode->Detach();
        groupNode = nullptr;
    }
}

cVector3 cTerrain::GroupTranslation() const {
    return groupNode ? groupNode->WorldMatrix().Translation() : cVector3{};
}

cTerrainNode* cTerrain::GetNode(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return nullptr;
    return nodes[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width)].Get();
}

cTerrainNode* cTerrain::MakeNode(int32_t column, int32_t row) {
    cTerrainNodeFactory* factory = cTerrainNodeFactory::Instance();
    return factory ? factory->CreateNode(this, column, row) : new cTerrainNode(this, column, row);
}

// --- Heightmap file ---

bool cTerrain::Load(const cString& path, const cString&, const cString& colourName, float, float, int32_t, float) {
    colourTexture = colourName;
    cFileSystem* files = GetFileSystem();
    if (!files) return false;
    cRefPtr<cFile> disk;
    disk.Attach(files->OpenFile(path, cFileArchive::kModeRead));
    if (!disk) return false;
    cRefPtr<cFile> file;
    file.Attach(LoadToMemoryFile(disk.Get()));
    if (!file) return false;
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    if (!root) return false;

    float newOriginX = 0.0f, newOriginZ = 0.0f;
    // Without a measured model (no landscape model, or one with nothing drawable) the grid starts at
    // the group's origin.
    if (root->Name().EqualsNoCase("TRNV2") && modelBox.min.x <= modelBox.max.x) {
        newOriginX = std::floor(modelBox.min.x / kNodeSize - 1.0f) * kNodeSize;
        newOriginZ = std::floor(modelBox.min.z / kNodeSize - 1.0f) * kNodeSize;
    }
    const uint32_t newWidth = root->ReadUInt();
    const uint32_t newHeight = root->ReadUInt();
    // The sides size the node grid: refuse what no island needs (and no memory holds).
    if (newWidth > kMaxGridSide || newHeight > kMaxGridSide) {
        DebugPrintf("Terrain grid too large: %u x %u\n", newWidth, newHeight);
        return false;
    }
    modifiedNodes.clear();
    quadTree.Clear();
    originX = newOriginX;
    originZ = newOriginZ;
    width = static_cast<int32_t>(newWidth);
    height = static_cast<int32_t>(newHeight);
    nodes.assign(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight), cRefPtr<cTerrainNode>());

    while (root->Remaining() > 0) {
        cRefPtr<cChunkNode> child = root->OpenChild();
        if (!child) break;
        if (child->Name().Length() == 0 || !child->Name().EqualsNoCase("NODE"))
            DebugPrintf("Skip chunk %s\n", child->Name().CStr());
        else
            ReadNode(*child);
        child->Close();
    }
    UpdateHeightRange();
    RebuildQuadTree();
    return true;
}

bool cTerrain::ReadNode(cChunkNode& chunk) {
    const uint32_t column = chunk.ReadUInt();
    const uint32_t row = chunk.ReadUInt();
    // A node outside the grid has no slot: it is skipped.
    if (column >= static_cast<uint32_t>(width) || row >= static_cast<uint32_t>(height)) return true;
    if (groupNode) groupNode->WorldMatrix();
    cRefPtr<cTerrainNode> node;
    node.Attach(MakeNode(static_cast<int32_t>(column), static_cast<int32_t>(row)));
    while (chunk.Remaining() > 0) {
        cRefPtr<cChunkNode> samples = chunk.OpenChild();
        if (!samples) break;
        cRefPtr<cHeightGrid> grid;
        if (samples->Name().EqualsNoCase("F32"))
            grid.Attach(new cHeightGridF32(kNodeSamples, kNodeSamples));
        else if (samples->Name().EqualsNoCase("U16"))
            grid.Attach(new cHeightGridU16(kNodeSamples, kNodeSamples));
        else if (samples->Name().EqualsNoCase("U8"))
            grid.Attach(new cHeightGridU8(kNodeSamples, kNodeSamples));
        // A quantised grid with an unusable scale would make every height infinite: the node keeps
        // what it had.
        if (grid && grid->Read(*samples)) {
            node->SetGrid(grid.Get());
            if (grid->Kind() == cHeightGrid::kKindF32 && !fromModel) node->Build();
        }
        samples->Close();
    }
    // A later node at the same place replaces the earlier one; a node without samples stays out.
    if (node->GetGrid())
        nodes[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width)] = node;
    return true;
}

bool cTerrain::Export(const cString& path) const {
    cFileSystem* files = GetFileSystem();
    cRefPtr<cFile> file;
    if (files) file.Attach(files->OpenFile(path, cFileArchive::kModeWrite));
    if (!file) {
        DebugPrintf("Terrain export unsuccessful due to read only file: %s\n", path.CStr());
        return false;
    }
    cChunkWriter writer(file.Get());
    int32_t counter = 0;
    writer.BeginChunk(cString("TRNV2"));
    writer.WriteUInt32(static_cast<uint32_t>(width), counter);
    writer.WriteUInt32(static_cast<uint32_t>(height), counter);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) {
            const cTerrainNode* node = GetNode(column, row);
            if (!node || !node->GetGrid()) continue;
            writer.BeginChunk(cString("NODE"));
            writer.WriteUInt32(static_cast<uint32_t>(column), counter);
            writer.WriteUInt32(static_cast<uint32_t>(row), counter);
            node->GetGrid()->Write(writer);
            writer.EndChunk();
        }
    writer.EndChunk();
    return true;
}

void cTerrain::RebuildQuadTree() {
    // A single node gets depth 1 too: the tree's leaves are single nodes only below the root.
    const int32_t n = std::max(width, height);
    int32_t depth = 1;
    while ((1 << depth) < n)
        ++depth;
    const float size = static_cast<float>(1 << depth) * kNodeSize;
    quadTree.Build(this, {0.0f, kNoGround, 0.0f}, {size, maxHeight, size}, depth);
    quadTree.BuildCells();
}

// --- Set-up ---

void cTerrain::CreateGroupNode(const cMatrix4& localMatrix) {
    if (groupNode) return;
    groupNode = new c3dNode(cString(kGroupNodeName));
    groupNode->SetLocalMatrix(localMatrix);
    if (scene) groupNode->SetScene(scene.Get());
}

void cTerrain::SetUpFromModel(const cString& name, cRefCounted* resource, c3dNode* modelRoot, float extentA,
                              float extentB, const cMatrix4& localMatrix) {
    mapName = name;
    fromModel = true;
    modelResource.Assign(resource);
    CreateGroupNode(localMatrix);
    if (modelRoot) modelRoot->SetParent(groupNode);
    LoadForModel(cString("terrain/").Concat(name).Concat(cString("_heightmap.tdt")), extentA, extentB);
}

void cTerrain::LoadForModel(const cString& path, float extentA, float extentB) {
    originX = originZ = 0.0f;
    if (groupNode) groupNode->GetWorldMatrix();
    modelBox = cBoundingBox{{1e10f, 1e10f, 1e10f}, {-1e10f, -1e10f, -1e10f}};
    // Depth first over the group's subtree: every drawable object extends the box.
    c3dNode* node = groupNode ? groupNode->GetFirstChild() : nullptr;
    while (node) {
        if (c3dObject* object = ClassCast<c3dObject>(node)) AddObjectBox(modelBox, *object);
        if (node->GetFirstChild()) {
            node = node->GetFirstChild();
            continue;
        }
        while (node && node != groupNode && !node->GetNextSibling())
            node = node->GetParent();
        node = (node && node != groupNode) ? node->GetNextSibling() : nullptr;
    }
    cFileSystem* files = GetFileSystem();
    if (files && files->FileExists(path))
        Load(path, cString("dummy"), cString("white.tga"), extentA, extentB, 0, 255.0f);
}

int32_t cTerrain::AttachFoliage(const cString&) {
    // The foliage manager places its groups from the terrain's map name, bounds and group node.
    foliage = cFoliageManager::Instance();
    if (foliage) {
        foliage->SetScene(scene.Get());
        foliage->LoadMap(this);
    }
    return 0;
}

// --- Queries ---

void cTerrain::UpdateHeightRange() {
    minHeight = 100000.0f;
    maxHeight = -100000.0f;
    for (const cRefPtr<cTerrainNode>& node : nodes)
        if (node) {
            minHeight = std::min(minHeight, node->MinHeight());
            maxHeight = std::max(maxHeight, node->MaxHeight());
        }
}

void cTerrain::GetBounds(cBoundingBox& box) const {
    const cVector3 at = GroupTranslation();
    // The maximum corner leaves the origin out, as the vegetation's quadtree expects.
    box.min = {at.x + originX, kNoGround, at.z + originZ};
    box.max = {at.x + kNodeSize * static_cast<float>(width), maxHeight, at.z + kNodeSize * static_cast<float>(height)};
}

void cTerrain::WorldToSample(int32_t& i, int32_t& j, float x, float z) const {
    const cVector3 at = GroupTranslation();
    i = TruncateIndex((x - at.x - originX) / kSampleSpacing);
    j = TruncateIndex((z - at.z - originZ) / kSampleSpacing);
}

void cTerrain::SampleToWorld(float& x, float& z, int32_t i, int32_t j) const {
    const cVector3 local{kSampleSpacing * static_cast<float>(i) + originX, 0.0f,
                         kSampleSpacing * static_cast<float>(j) + originZ};
    cVector3 out = local;
    if (groupNode) TransformPoint(out, local, groupNode->WorldMatrix());
    x = out.x;
    z = out.z;
}

void cTerrain::SplitSampleIndex(int32_t& column, int32_t& row, int32_t& i, int32_t& j, int32_t sampleI,
                                int32_t sampleJ) const {
    column = sampleI >> 5;
    i = sampleI - kNodeCells * column;
    if (column >= width) {
        column = width - 1;
        i = kNodeCells;
    }
    row = sampleJ >> 5;
    j = sampleJ - kNodeCells * row;
    if (row >= height) {
        row = height - 1;
        j = kNodeCells;
    }
}

float cTerrain::GetSampleHeight(int32_t i, int32_t j) const {
    if (i < 0 || i >= GetSampleCountX() || j < 0 || j >= GetSampleCountZ()) return kNoGround;
    int32_t column, row, ni, nj;
    SplitSampleIndex(column, row, ni, nj, i, j);
    const cTerrainNode* node = GetNode(column, row);
    if (!node || !node->GetGrid()) return kNoGround;
    float h;
    node->GetGrid()->Get(h, ni, nj);
    return h + GroupTranslation().y;
}

float cTerrain::GetHeightAtSample(float a, float b) const {
    return HeightAtSample(a, b);
}

inline float cTerrain::HeightAtSample(float a, float b) const {
    float h;
    if (ReadCellInNode(a, b, groupNode ? GroupTranslation().y : 0.0f, h)) return h;
    return ReadHeightAtSample(a, b);
}

float cTerrain::ReadHeightAtSample(float a, float b) const {
    // Inside the grid (NaN fails the range test) the four samples are read straight from the nodes.
    if (a >= 0.0f && b >= 0.0f && a < static_cast<float>(kNodeCells * width) &&
        b < static_cast<float>(kNodeCells * height)) {
        const int32_t i = static_cast<int32_t>(a), j = static_cast<int32_t>(b);
        return ReadCell(i, j, a - static_cast<float>(i), b - static_cast<float>(j),
                        groupNode ? GroupTranslation().y : 0.0f);
    }
    if (!std::isfinite(a) || !std::isfinite(b)) return kNoGround;
    const int32_t i = TruncateIndex(a);
    const int32_t j = TruncateIndex(b);
    if (i == INT32_MIN / 2 || j == INT32_MIN / 2) return kNoGround;
    const float fx = a - static_cast<float>(i);
    const float fz = b - static_cast<float>(j);
    const float h00 = GetSampleHeight(i, j);
    const float h10 = GetSampleHeight(i + 1, j);
    const float h01 = GetSampleHeight(i, j + 1);
    const float h11 = GetSampleHeight(i + 1, j + 1);
    const float h0 = h00 + (h10 - h00) * fx;
    const float h1 = h01 + (h11 - h01) * fx;
    return h0 + (h1 - h0) * fz;
}

float cTerrain::GetHeightLocal(float x, float z) const {
    return HeightAtSample((x - originX) / kSampleSpacing, (z - originZ) / kSampleSpacing);
}

float cTerrain::ReadCell(int32_t i, int32_t j, float fx, float fz, float lift) const {
    // One node for a cell inside it, the neighbours' first row or column for a node's last cell
    // (the sample a node shares with the next one is the next node's, as GetSampleHeight reads it).
    const int32_t ni = i & (kNodeCells - 1), nj = j & (kNodeCells - 1);
    float h00, h10, h01, h11;
    if (ni < kNodeCells - 1 && nj < kNodeCells - 1) {
        const cTerrainNode* node =
            nodes[static_cast<size_t>(i >> 5) + static_cast<size_t>(j >> 5) * static_cast<size_t>(width)].Get();
        if (!node) return kNoGround;
        if (const float* samples = node->FloatSamples()) {
            const float* at = samples + ni + nj * kNodeSamples;
            h00 = at[0], h10 = at[1], h01 = at[kNodeSamples], h11 = at[kNodeSamples + 1];
        } else {
            const cHeightGrid* grid = node->GetGrid();
            if (!grid) return kNoGround;
            grid->Get(h00, ni, nj);
            grid->Get(h10, ni + 1, nj);
            grid->Get(h01, ni, nj + 1);
            grid->Get(h11, ni + 1, nj + 1);
        }
        h00 += lift, h10 += lift, h01 += lift, h11 += lift;
    } else {
        h00 = NodeSample(*this, i, j, lift);
        h10 = NodeSample(*this, i + 1, j, lift);
        h01 = NodeSample(*this, i, j + 1, lift);
        h11 = NodeSample(*this, i + 1, j + 1, lift);
    }
    const float h0 = h00 + (h10 - h00) * fx;
    const float h1 = h01 + (h11 - h01) * fx;
    return h0 + (h1 - h0) * fz;
}

float cTerrain::ReadHeight(float x, float z) const {
    // Without a group node GetHeight has already tried the cell inside a node.
    if (!groupNode) return ReadHeightAtSample((x - originX) / kSampleSpacing, (z - originZ) / kSampleSpacing);
    const cVector3 at = GroupTranslation();
    return HeightAtSample((x - at.x - originX) / kSampleSpacing, (z - at.z - originZ) / kSampleSpacing);
}

float cTerrain::GetHeightWithLayer(float x, float z) const {
    const cVector3 at = GroupTranslation();
    const float a = (x - at.x - originX) / kSampleSpacing;
    const float b = (z - at.z - originZ) / kSampleSpacing;
    return GetHeightAtSample(a, b) + GetLayerInterpolated(a, b);
}

float cTerrain::GetLayerAtSample(int32_t i, int32_t j) const {
    if (i < 0 || i >= GetSampleCountX() || j < 0 || j >= GetSampleCountZ()) return 0.0f;
    int32_t column, row, ni, nj;
    SplitSampleIndex(column, row, ni, nj, i, j);
    const cTerrainNode* node = GetNode(column, row);
    if (!node || !node->GetGrid()) return 0.0f;
    const uint8_t value = node->GetGrid()->GetLayer(std::clamp(ni, 0, kNodeCells), std::clamp(nj, 0, kNodeCells));
    return static_cast<float>(value) * 60.0f / 255.0f;
}

float cTerrain::GetLayerInterpolated(float a, float b) const {
    if (!std::isfinite(a) || !std::isfinite(b)) return 0.0f;
    const int32_t i = TruncateIndex(a);
    const int32_t j = TruncateIndex(b);
    if (i == INT32_MIN / 2 || j == INT32_MIN / 2) return 0.0f;
    const float fx = a - static_cast<float>(i);
    const float fz = b - static_cast<float>(j);
    const float h00 = GetLayerAtSample(i, j);
    const float h10 = GetLayerAtSample(i + 1, j);
    const float h01 = GetLayerAtSample(i, j + 1);
    const float h11 = GetLayerAtSample(i + 1, j + 1);
    const float h0 = h00 + (h10 - h00) * fx;
    const float h1 = h01 + (h11 - h01) * fx;
    return h0 + (h1 - h0) * fz;
}

void cTerrain::GetSampleNormal(cVector3& normal, int32_t i, int32_t j) const {
    const float s = kSampleSpacing;
    const float h = GetSampleHeight(i, j);
    const float dx = GetSampleHeight(i + 1, j) - h;
    const float dz = GetSampleHeight(i, j + 1) - h;
    const cVector3 n{-s * dx, s * s, -s * dz};
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    normal = length > 0.0f ? cVector3{n.x / length, n.y / length, n.z / length} : cVector3{};
}

void cTerrain::GetNormalLocal(cVector3& normal, float x, float z) const {
    GetSampleNormal(normal, TruncateIndex((x - originX) / kSampleSpacing),
                    TruncateIndex((z - originZ) / kSampleSpacing));
}

void cTerrain::GetNormal(cVector3& normal, float x, float z) const {
    const cVector3 at = GroupTranslation();
    GetSampleNormal(normal, TruncateIndex((x - at.x - originX) / kSampleSpacing),
                    TruncateIndex((z - at.z - originZ) / kSampleSpacing));
}
