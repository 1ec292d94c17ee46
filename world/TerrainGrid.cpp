#include "world/TerrainGrid.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Clamps in float so that NaN and far coordinates never reach an integer conversion.
float ClampCell(float v, float hi) {
    if (!(v > 0.0f)) return 0.0f;
    return v > hi ? hi : v;
}

// The greatest cell byte.
constexpr float kMaxCellValue = 255.0f;

bool FinitePositive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// Little-endian reads that refuse to run past the end.
class NavReader {
public:
    NavReader(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool Int(int32_t& out) {
        uint32_t bits = 0;
        if (!Bytes(&bits, 4)) return false;
        out = static_cast<int32_t>(FromLittle(bits));
        return true;
    }
    bool Float(float& out) {
        uint32_t bits = 0;
        if (!Bytes(&bits, 4)) return false;
        bits = FromLittle(bits);
        std::memcpy(&out, &bits, 4);
        return true;
    }
    // A length-prefixed string, which must equal the expected name.
    bool Name(const char* expected) {
        int32_t length = 0;
        if (!Int(length) || length < 0 || static_cast<size_t>(length) > size - offset) return false;
        const bool same = static_cast<size_t>(length) == std::strlen(expected) &&
                          std::memcmp(data + offset, expected, static_cast<size_t>(length)) == 0;
        offset += static_cast<size_t>(length);
        return same;
    }
    bool Bytes(void* out, size_t count) {
        if (count > size - offset) return false;
        std::memcpy(out, data + offset, count);
        offset += count;
        return true;
    }

private:
    static uint32_t FromLittle(uint32_t bits) {
        const auto* b = reinterpret_cast<const uint8_t*>(&bits);
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
    }

    const uint8_t* data;
    size_t size;
    size_t offset = 0;
};

} // namespace

void TerrainGridLayer::WorldToCell(float x, float z, float& cx, float& cz) const {
    const float hi = static_cast<float>(n - 2);
    cx = ClampCell((x + halfExtent) / cellSize, hi);
    cz = ClampCell((z + halfExtent) / cellSize, hi);
}

float TerrainGridLayer::CellHeight(int32_t i, int32_t j) const {
    i = std::clamp(i, 0, n - 1);
    j = std::clamp(j, 0, n - 1);
    return static_cast<float>(cells[static_cast<size_t>(i + n * j)]) * heightStep;
}

float TerrainGridLayer::HeightAt(float x, float z) const {
    float cx = 0.0f, cz = 0.0f;
    WorldToCell(x, z, cx, cz);
    const int32_t i = static_cast<int32_t>(cx);
    const int32_t j = static_cast<int32_t>(cz);
    const float fx = cx - static_cast<float>(i);
    const float fz = cz - static_cast<float>(j);
    const float h00 = CellHeight(i, j), h10 = CellHeight(i + 1, j);
    const float h01 = CellHeight(i, j + 1), h11 = CellHeight(i + 1, j + 1);
    const float a = h00 + (h10 - h00) * fx;
    const float b = h01 + (h11 - h01) * fx;
    return a + (b - a) * fz;
}

void TerrainGridLayer::Reset() {
    halfExtent = 12000.0f;
    n = 10;
    cellSize = 2400.0f;
    heightStep = 2.0f;
    cells.assign(100, 0);
}

TerrainGrid::TerrainGrid() {
    for (const float angle : {0.17453294f, 0.34906587f, 1.2217306f}) {
        auto layer = std::make_unique<TerrainGridLayer>();
        layer->slope = std::tan(angle);
        layers.push_back(std::move(layer));
    }
}

bool TerrainGrid::Load(const cString& file) {
    cFileSystem* fs = GetFileSystem();
    uint32_t size = 0;
    uint8_t* data = fs ? fs->ReadWholeFile(file, &size) : nullptr;
    if (!data) {
        DebugPrintf("TerrainGrid::Load %s: cannot read the file", file.CStr());
        return false;
    }
    const bool loaded = LoadFromMemory(data, size, file.CStr());
    fs->FreeFileData(data);
    return loaded;
}

bool TerrainGrid::LoadFromMemory(const uint8_t* data, size_t size, const char* name) {
    NavReader reader(data, size);
    auto refuse = [name](const char* what) {
        DebugPrintf("TerrainGrid::Load %s: %s; the previous layers stay", name, what);
        return false;
    };
    if (!reader.Name("TerrainGrid")) return refuse("not a terrain grid");
    int32_t count = 0;
    if (!reader.Int(count)) return refuse("the file ends early");
    if (count < 1 || count > kMaxLayers) return refuse("the layer count is not 1 to 16");
    std::vector<std::unique_ptr<TerrainGridLayer>> read;
    for (int32_t l = 0; l < count; ++l) {
        auto layer = std::make_unique<TerrainGridLayer>();
        if (!reader.Name("TerrainGridLayer")) return refuse("a layer record is damaged");
        if (!reader.Float(layer->halfExtent) || !reader.Int(layer->n) || !reader.Float(layer->cellSize) ||
            !reader.Float(layer->heightStep) || !reader.Float(layer->slope))
            return refuse("the file ends early");
        if (layer->n < 2 || layer->n > kMaxCells) return refuse("a layer's size is not 2 to 4096 cells a side");
        if (!FinitePositive(layer->halfExtent) || !FinitePositive(layer->cellSize) ||
            !FinitePositive(layer->heightStep) || !std::isfinite(layer->slope))
            return refuse("a layer's extent, cell size, height step or slope is not a usable number");
        // A cell of 255 must still have a height: beyond the float range the interpolation would
        // subtract infinities.
        if (!std::isfinite(kMaxCellValue * layer->heightStep))
            return refuse("a layer's height step gives heights beyond the float range");
        const size_t cellCount = static_cast<size_t>(layer->n) * static_cast<size_t>(layer->n);
        layer->cells.resize(cellCount);
        if (!reader.Bytes(layer->cells.data(), cellCount)) return refuse("the file ends early");
        read.push_back(std::move(layer));
    }
    layers = std::move(read);
    maxHeight = 10.0f;
    const TerrainGridLayer& first = *layers.front();
    for (const uint8_t cell : first.cells)
        maxHeight = std::max(maxHeight, first.heightStep * static_cast<float>(cell));
    DebugPrintf("TerrainGrid::Load %s: %d layers", name, static_cast<int>(layers.size()));
    return true;
}

void TerrainGrid::ResetLayers() {
    for (auto& layer : layers)
        layer->Reset();
}

void TerrainGrid::ResetAll() {
    if (TerrainGrid* grid = Instance()) grid->ResetLayers();
}

TerrainGridLayer* TerrainGrid::FindLayer(float value, bool isAngle) const {
    return GetLayer(FindLayerIndex(value, isAngle));
}

int32_t TerrainGrid::FindLayerIndex(float value, bool isAngle) const {
    const float s = isAngle ? std::tan(value) : value;
    int32_t best = -1;
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const float slope = layers[static_cast<size_t>(i)]->slope;
        if (slope > 0.0f && slope < s && (best < 0 || slope > layers[static_cast<size_t>(best)]->slope)) best = i;
    }
    return best < 0 ? 0 : best;
}

TerrainGrid* GetTerrainGrid() {
    return TerrainGrid::GetOrCreate();
}
