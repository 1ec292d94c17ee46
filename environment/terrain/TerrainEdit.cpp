// The editing operations of cTerrain: what terrain tools build and change terrains with, outside
// the heightmap file. The game itself does not call them.
#include "environment/terrain/Terrain.h"

#include "core/math/FloatToInt.h"
#include "files/Image.h"
#include "platform/graphics/PixelFormat.h"
#include "scene/3dNode.h"

#include <algorithm>
#include <cmath>

cTerrainNode* cTerrain::CreateNodeAt(int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= width || row >= height) return nullptr;
    cRefPtr<cTerrainNode>& slot =
        nodes[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width)];
    if (!slot) {
        slot.Attach(MakeNode(column, row));
        cRefPtr<cHeightGrid> grid, second;
        grid.Attach(new cHeightGridF32(kNodeSamples, kNodeSamples));
        second.Attach(new cHeightGridF32(kNodeSamples, kNodeSamples));
        slot->SetGrid(grid.Get());
        slot->SetSecondGrid(second.Get());
        slot->UpdateRange();
        slot->Build();
    }
    return slot.Get();
}

int32_t cTerrain::SetHeightAt(float value, int32_t column, int32_t row, int32_t i, int32_t j) {
    if (i < 0 || j < 0 || i >= kNodeSamples || j >= kNodeSamples) return -1;
    cTerrainNode* node = CreateNodeAt(column, row);
    if (!node) return -1;
    node->GetGrid()->Set(value - GroupTranslation().y, i, j);
    const int32_t index = AddModified(node);
    modified = true;
    return index;
}

int32_t cTerrain::AddModified(cTerrainNode* node) {
    const auto found = std::find(modifiedNodes.begin(), modifiedNodes.end(), node);
    if (found != modifiedNodes.end()) return static_cast<int32_t>(found - modifiedNodes.begin());
    modifiedNodes.push_back(node);
    return static_cast<int32_t>(modifiedNodes.size()) - 1;
}

void cTerrain::FlushModified() {
    if (!pending) return;
    for (cTerrainNode* node : modifiedNodes) {
        node->UpdateRange();
        node->Build();
    }
    modifiedNodes.clear();
    pending = false;
}

void cTerrain::RemoveNodeAt(int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= width || row >= height) return;
    cRefPtr<cTerrainNode>& slot =
        nodes[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width)];
    if (!slot) return;
    modifiedNodes.erase(std::remove(modifiedNodes.begin(), modifiedNodes.end(), slot.Get()), modifiedNodes.end());
    slot.Reset();
}

void cTerrain::PaintLayer(float x, float z, float value) {
    const int32_t countX = GetSampleCountX(), countZ = GetSampleCountZ();
    if (countX == 0 || countZ == 0 || !std::isfinite(x) || !std::isfinite(z)) return;
    auto index = [](float coordinate, int32_t count) {
        const float sample = coordinate / kSampleSpacing;
        if (!(sample >= 1.0f)) return 0;
        return static_cast<int32_t>(std::min(sample, static_cast<float>(count - 1)));
    };
    int32_t column, row, i, j;
    SplitSampleIndex(column, row, i, j, index(x, countX), index(z, countZ));
    cTerrainNode* node = GetNode(column, row);
    if (!node || !node->GetGrid()) return;
    const uint8_t byte = FloatToInt<uint8_t>(value * 255.0f / 60.0f);
    cHeightGrid& grid = *node->GetGrid();
    for (int32_t corner = 0; corner < 4; ++corner) {
        const int32_t ci = std::min(i + ((corner == 1 || corner == 2) ? 1 : 0), grid.Width() - 1);
        const int32_t cj = std::min(j + (corner >= 2 ? 1 : 0), grid.Height() - 1);
        if (grid.GetLayer(ci, cj) < byte) grid.SetLayer(byte, ci, cj);
    }
}

bool cTerrain::SetGridSize(int32_t newWidth, int32_t newHeight) {
    if (newWidth < 0 || newHeight < 0 || newWidth > static_cast<int32_t>(kMaxGridSide) ||
        newHeight > static_cast<int32_t>(kMaxGridSide))
        return false;
    std::vector<cRefPtr<cTerrainNode>> grown(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight));
    for (int32_t row = 0; row < std::min(height, newHeight); ++row)
        for (int32_t column = 0; column < std::min(width, newWidth); ++column)
            grown[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(newWidth)] =
                nodes[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width)];
    // Nodes whose slots went are no longer the terrain's to update.
    modifiedNodes.erase(
        std::remove_if(modifiedNodes.begin(), modifiedNodes.end(),
                       [&](cTerrainNode* node) { return node->Column() >= newWidth || node->Row() >= newHeight; }),
        modifiedNodes.end());
    nodes = std::move(grown);
    width = newWidth;
    height = newHeight;
    return true;
}

bool cTerrain::GrowGrid(int32_t addColumns, int32_t addRows) {
    if (addColumns < 0 || addRows < 0) return false;
    const int32_t oldWidth = width, oldHeight = height;
    std::vector<cRefPtr<cTerrainNode>> old = std::move(nodes);
    nodes.clear();
    width = height = 0;
    if (!SetGridSize(oldWidth + addColumns, oldHeight + addRows)) {
        nodes = std::move(old);
        width = oldWidth;
        height = oldHeight;
        return false;
    }
    for (int32_t row = 0; row < oldHeight; ++row)
        for (int32_t column = 0; column < oldWidth; ++column) {
            cRefPtr<cTerrainNode>& from =
                old[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(oldWidth)];
            if (!from) continue;
            from->SetPosition(column + addColumns, row + addRows);
            nodes[static_cast<size_t>(column + addColumns) +
                  static_cast<size_t>(row + addRows) * static_cast<size_t>(width)] = from;
        }
    return true;
}

bool cTerrain::ImportGreyImage(const cString& imagePath, const cString&, const cString& colourName, float lowHeight,
                               float highHeight, float lowValue, float highValue) {
    colourTexture = colourName;
    cRefPtr<cImage> image = ReadTga(imagePath);
    if (!image || image->GetFormat() != D3DFMT_L8) return false;
    const int32_t imageWidth = static_cast<int32_t>(image->GetWidth());
    const int32_t imageHeight = static_cast<int32_t>(image->GetHeight());
    if (!SetGridSize(imageWidth / kNodeCells, imageHeight / kNodeCells)) return false;
    nodes.assign(nodes.size(), cRefPtr<cTerrainNode>());
    CreateGroupNode(cMatrix4{});
    const uint8_t* pixels = image->GetData();
    // Upside down: the image's last row is the terrain's row 0.
    auto pixel = [&](int32_t x, int32_t y) {
        return static_cast<float>(pixels[static_cast<size_t>(imageHeight - 1 - y) * static_cast<size_t>(imageWidth) +
                                         static_cast<size_t>(x)]);
    };
    // Equal low and high values make every pixel the low height.
    const float span = highValue - lowValue;
    const float perValue = span != 0.0f ? (highHeight - lowHeight) / span : 0.0f;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) {
            const int32_t bx = column * kNodeCells, by = row * kNodeCells;
            if (bx >= imageWidth - 1 || by >= imageHeight - 1) continue;
            cTerrainNode* node = CreateNodeAt(column, row);
            cHeightGrid& grid = *node->GetGrid();
            for (int32_t j = 0; j < kNodeSamples; ++j)
                for (int32_t k = 0; k < kNodeSamples; ++k) {
                    const int32_t x = std::min(bx + k, imageWidth - 1), y = std::min(by + j, imageHeight - 1);
                    const float value =
                        std::clamp(pixel(x, y), std::min(lowValue, highValue), std::max(lowValue, highValue));
                    grid.Set(lowHeight + (value - lowValue) * perValue, k, j);
                }
            node->UpdateRange();
            node->Build();
        }
    UpdateHeightRange();
    RebuildQuadTree();
    return true;
}

bool cTerrain::ExportImage(const cString& path) {
    float low = 1e10f, high = kNoGround;
    for (const cRefPtr<cTerrainNode>& node : nodes)
        if (node) {
            low = std::min(low, node->MinHeight());
            high = std::max(high, node->MaxHeight());
        }
    low = std::max(low, 0.0f);
    const float span = high - low;
    const int32_t countX = GetSampleCountX(), countZ = GetSampleCountZ();
    if (countX == 0 || countZ == 0) return false;
    cRefPtr<cImage> image = cImage::Create(static_cast<uint32_t>(countX), static_cast<uint32_t>(countZ), 1, D3DFMT_L8);
    if (!image) return false;
    uint8_t* pixels = image->GetData();
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) {
            const cTerrainNode* node = GetNode(column, row);
            if (!node || !node->GetGrid()) continue;
            for (int32_t j = 0; j < kNodeSamples; ++j)
                for (int32_t i = 0; i < kNodeSamples; ++i) {
                    float h;
                    node->GetGrid()->Get(h, i, j);
                    // A flat terrain has no span: all of it maps to black.
                    const float level = span > 0.0f ? (std::max(h, 0.0f) - low) / span * 255.0f : 0.0f;
                    pixels[static_cast<size_t>(row * kNodeCells + j) * static_cast<size_t>(countX) +
                           static_cast<size_t>(column * kNodeCells + i)] =
                        static_cast<uint8_t>(std::clamp(level, 0.0f, 255.0f));
                }
        }
    return SaveTga(path, image.Get());
}

void cTerrain::MakeTestTerrain() {
    CreateGroupNode(cMatrix4{});
    nodes.clear();
    width = height = 0;
    SetGridSize(4, 4);
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t column = 0; column < 4; ++column)
            CreateNodeAt(column, row);
    UpdateHeightRange();
    RebuildQuadTree();
}

bool cTerrain::ImportFloatImage(const cImage& image, int32_t targetWidth, int32_t targetHeight) {
    const int32_t imageWidth = static_cast<int32_t>(image.GetWidth());
    const int32_t imageHeight = static_cast<int32_t>(image.GetHeight());
    if (image.GetFormat() != D3DFMT_R32F || !image.GetData() || imageWidth <= 0 || imageHeight <= 0 ||
        targetWidth < kNodeCells || targetHeight < kNodeCells)
        return false;
    if (!SetGridSize(targetWidth / kNodeCells, targetHeight / kNodeCells)) return false;
    nodes.assign(nodes.size(), cRefPtr<cTerrainNode>());
    const float* values = reinterpret_cast<const float*>(image.GetData());
    // Nearest pixel of a sample; image rows run from the bottom.
    const float stepX = static_cast<float>(imageWidth) / static_cast<float>(targetWidth);
    const float stepZ = static_cast<float>(imageHeight) / static_cast<float>(targetHeight);
    auto pixel = [&](int32_t px, int32_t pz) {
        px = std::clamp(px, 0, imageWidth - 1);
        pz = std::clamp(pz, 0, imageHeight - 1);
        const float v = values[static_cast<size_t>(imageHeight - 1 - pz) * static_cast<size_t>(imageWidth) +
                               static_cast<size_t>(px)];
        return std::isfinite(v) ? v : 0.0f;
    };
    auto sample = [&](int32_t i, int32_t j, int32_t& px, int32_t& pz) {
        px = static_cast<int32_t>(std::floor(static_cast<float>(i) * stepX + 0.5f));
        pz = static_cast<int32_t>(std::floor(static_cast<float>(j) * stepZ + 0.5f));
        return pixel(px, pz);
    };
    // Land: above 0, or the shore of a pixel at most 0.01 whose neighbours hold land.
    auto isLand = [&](int32_t i, int32_t j) {
        int32_t px, pz;
        const float own = sample(i, j, px, pz);
        if (own > 0.0f) return true;
        float around = 0.0f;
        for (int32_t dz = -1; dz <= 1; ++dz)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dz != 0) around += pixel(px + dx, pz + dz);
        return around > 0.0f && own <= 0.01f;
    };
    // The 16-bit grids span the model's height range (that of the image when there is no model).
    float low = modelBox.min.y, high = modelBox.max.y;
    if (!(low < high)) {
        low = 1e10f, high = -1e10f;
        for (int32_t k = 0; k < imageWidth * imageHeight; ++k) {
            const float v = std::isfinite(values[k]) ? values[k] - 1000.0f : 0.0f;
            low = std::min(low, v);
            high = std::max(high, v);
        }
        if (!(low < high)) high = low + 1.0f;
    }
    const float scale = 65534.0f / (high - low);
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column) {
            bool land = false;
            for (int32_t j = 0; j < kNodeSamples && !land; ++j)
                for (int32_t i = 0; i < kNodeSamples && !land; ++i)
                    land = isLand(column * kNodeCells + i, row * kNodeCells + j);
            if (!land) continue;
            cRefPtr<cHeightGridU16> grid;
            grid.Attach(new cHeightGridU16(kNodeSamples, kNodeSamples));
            if (!grid->SetBaseScale(low, scale)) return false;
            for (int32_t j = 0; j < kNodeSamples; ++j)
                for (int32_t i = 0; i < kNodeSamples; ++i) {
                    int32_t px, pz;
                    const float v = sample(column * kNodeCells + i, row * kNodeCells + j, px, pz);
                    grid->Set(std::clamp(v - 1000.0f, low, high), i, j);
                }
            cRefPtr<cTerrainNode> node;
            node.Attach(MakeNode(column, row));
            node->SetGrid(grid.Get());
            node->UpdateRange();
            nodes[static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(width)] = node;
        }
    UpdateHeightRange();
    RebuildQuadTree();
    return true;
}

void cTerrain::SetNodesLightSet(cLightSet* lightSet) {
    for (const cRefPtr<cTerrainNode>& node : nodes)
        if (c3dNode* drawable = node ? node->GetDrawable() : nullptr) drawable->SetLightSet(lightSet, true);
}
