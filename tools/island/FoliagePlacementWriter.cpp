#include "tools/island/FoliagePlacementWriter.h"

#include <algorithm>
#include <cstring>

namespace island {

cFoliagePlacementWriter::cFoliagePlacementWriter(const cBoundingBox& bounds, uint32_t unitsPerItem, uint32_t leafItems,
                                                 int32_t maxDepth)
    : bounds(bounds), unitsPerItem(unitsPerItem), leafItems(std::max(1u, leafItems)), maxDepth(maxDepth) {}

void cFoliagePlacementWriter::Add(float x, float z, float low, float high, const std::string& bytes) {
    items.push_back({x, z, low, high, bytes});
}

void cFoliagePlacementWriter::PutU32(std::string& out, uint32_t value) {
    for (int32_t b = 0; b < 4; ++b)
        out.push_back(static_cast<char>((value >> (8 * b)) & 0xFF));
}

void cFoliagePlacementWriter::PutF32(std::string& out, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

void cFoliagePlacementWriter::PutString(std::string& out, const std::string& text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

void cFoliagePlacementWriter::WriteNode(std::vector<const sItem*>& order, std::vector<const sItem*> members, float x0,
                                        float z0, float x1, float z1, int32_t depth, std::string& tree) const {
    const uint32_t firstItem = static_cast<uint32_t>(order.size());
    const bool leaf = members.size() <= leafItems || depth >= maxDepth;
    PutU32(tree, leaf ? 1u : 0u);
    PutU32(tree, firstItem * unitsPerItem);
    float low = 0.0f, high = 0.0f;
    for (size_t k = 0; k < members.size(); ++k) {
        low = k == 0 ? members[k]->low : std::min(low, members[k]->low);
        high = k == 0 ? members[k]->high : std::max(high, members[k]->high);
    }
    if (leaf) {
        order.insert(order.end(), members.begin(), members.end());
    } else {
        const float mx = (x0 + x1) * 0.5f, mz = (z0 + z1) * 0.5f;
        const float rects[4][4] = {{x0, z0, mx, mz}, {mx, z0, x1, mz}, {mx, mz, x1, z1}, {x0, mz, mx, z1}};
        std::vector<const sItem*> quadrants[4];
        for (const sItem* item : members) {
            const bool east = item->x >= mx, south = item->z >= mz;
            quadrants[south ? (east ? 2 : 3) : (east ? 1 : 0)].push_back(item);
        }
        for (int32_t q = 0; q < 4; ++q) {
            PutU32(tree, quadrants[q].empty() ? 0u : 1u);
            if (!quadrants[q].empty())
                WriteNode(order, quadrants[q], rects[q][0], rects[q][1], rects[q][2], rects[q][3], depth + 1, tree);
        }
    }
    const uint32_t endItem = static_cast<uint32_t>(order.size());
    PutU32(tree, endItem * unitsPerItem - 1);
    PutF32(tree, low);
    PutF32(tree, high);
}

void cFoliagePlacementWriter::Build(std::string& data, std::string& tree) const {
    std::vector<const sItem*> members;
    for (const sItem& item : items)
        members.push_back(&item);
    std::vector<const sItem*> order;
    WriteNode(order, members, bounds.min.x, bounds.min.z, bounds.max.x, bounds.max.z, 0, tree);
    for (const sItem* item : order)
        data += item->bytes;
}

std::string cFoliagePlacementWriter::BushesFile(const std::string& textureName1,
                                                const std::string& textureName2) const {
    std::string out;
    PutU32(out, static_cast<uint32_t>(items.size()));
    if (items.empty()) return out;
    PutString(out, textureName1);
    PutString(out, textureName2);
    std::string data, tree;
    Build(data, tree);
    return out + data + tree;
}

std::string cFoliagePlacementWriter::TreesBlock(uint32_t modelType, const std::string& modelName) const {
    std::string out;
    if (items.empty()) return out;
    PutU32(out, static_cast<uint32_t>(items.size()));
    PutU32(out, modelType);
    PutString(out, modelName);
    std::string data, tree;
    Build(data, tree);
    return out + data + tree;
}

} // namespace island
