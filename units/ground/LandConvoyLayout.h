#pragma once
// The block a land convoy drives in: rows along the path and columns across it, which vehicle
// class stands in which slot, and where row 0 is along the path. The scene's values are
// untrusted: the row and column counts are kept to the byte the creation message carries them
// in, slot numbers beyond the block are ignored, and a path without length never moves the block.
#include "core/String.h"

#include <cstdint>
#include <vector>

class CPropTree;

class LandConvoyLayout {
public:
    // The widest block side the creation message can carry.
    static constexpr int32_t kMaxSide = 255;
    // Member names are cut to this many characters.
    static constexpr int32_t kMaxNameLength = 127;

    // "Reverse", "Speed", "Columns", "Rows", "ColumnGap", "HP", "RowGap", "Offset" and the slot
    // classes of the tables "Type1" .. "Type4" (each a "Type" and "Position1" .. "Position4":
    // 0 every slot, n slot n, below 0 none; later ones win).
    static LandConvoyLayout FromProperties(const CPropTree& properties);

    // Rows and columns clamped to 0 .. 255.
    void SetSize(int32_t newRows, int32_t newColumns);
    int32_t Rows() const { return rows; }
    int32_t Columns() const { return columns; }
    int32_t SlotCount() const { return rows * columns; }
    // The "VehicleClass" index of each slot (below 1 for an empty one).
    const std::vector<int32_t>& SlotClasses() const { return slotClasses; }

    // The offset after dt seconds at the speed (against the path when reversed), in
    // [0, pathLength); unchanged without a path length.
    static float Advance(float offset, float speed, bool reverse, float dt, float pathLength);
    // Where along the path the row stands: rowGap ahead of the row before it in the direction of
    // travel, in [0, pathLength) (0 without a path length).
    float RowDistance(int32_t row, float pathLength) const;
    // The sideways place of the column, the block centred on the path.
    float Lateral(int32_t column) const;

    // "convoy-IV": the convoy's name, "-" and the Roman numeral of the member's count from 1.
    static cString MemberName(const char* convoyName, int32_t count);

    bool reverse = false;
    float speed = 0.0f;
    float columnGap = 0.0f;
    float hp = 0.0f;
    float rowGap = 0.0f;
    float offset = 0.0f;

private:
    int32_t rows = 0;
    int32_t columns = 0;
    std::vector<int32_t> slotClasses;
};

// The standard Roman numeral of 1 .. 3999; "N/A" outside.
cString RomanNumeral(int32_t value);
