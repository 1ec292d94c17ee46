#pragma once
// Writes the vegetation placement files the foliage manager reads: the items (a bush's six
// vertices, a tree's instance record) reordered so that every node of a quadtree over the
// terrain's bounds covers one contiguous range, followed by the quadtree's node records. The
// quadrants halve at each node's centre, as the reader derives them from the terrain's bounds.
#include "core/math/BoundingBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace island {

class cFoliagePlacementWriter {
public:
    // bounds: what cTerrain::GetBounds gives for the terrain (without a group node: group-local).
    // unitsPerItem: vertices per bush (6) or instances per tree (1); a leaf holds at most leafItems.
    cFoliagePlacementWriter(const cBoundingBox& bounds, uint32_t unitsPerItem, uint32_t leafItems = 16,
                            int32_t maxDepth = 8);

    // One item standing at (x, z) with heights low..high (group-local), and its bytes.
    void Add(float x, float z, float low, float high, const std::string& bytes);
    size_t Count() const { return items.size(); }

    // A bushes file: count, the two texture names, the vertices, the quadtree (only the count 0
    // without bushes).
    std::string BushesFile(const std::string& textureName1, const std::string& textureName2) const;
    // One block of a trees file (count, model type, model name, instances, quadtree); a trees file
    // is its blocks followed by a count of 0.
    std::string TreesBlock(uint32_t modelType, const std::string& modelName) const;

    static void PutU32(std::string& out, uint32_t value);
    static void PutF32(std::string& out, float value);
    static void PutString(std::string& out, const std::string& text);

private:
    struct sItem {
        float x, z, low, high;
        std::string bytes;
    };
    // The items in quadtree order and the node records.
    void Build(std::string& data, std::string& tree) const;
    void WriteNode(std::vector<const sItem*>& order, std::vector<const sItem*> members, float x0, float z0, float x1,
                   float z1, int32_t depth, std::string& tree) const;

    cBoundingBox bounds;
    uint32_t unitsPerItem;
    uint32_t leafItems;
    int32_t maxDepth;
    std::vector<sItem> items;
};

} // namespace island
