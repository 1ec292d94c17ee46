#include "units/ground/LandConvoyLayout.h"

#include "script/proptree/PropTree.h"
#include "world/scene/PropRead.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// x brought into [0, length); 0 for a length that is not positive.
float Wrap(float x, float length) {
    if (!(length > 0.0f) || !std::isfinite(x)) return 0.0f;
    float wrapped = std::fmod(x, length);
    if (wrapped < 0.0f) wrapped += length;
    // A tiny negative remainder rounds up to the length itself.
    return wrapped < length ? wrapped : 0.0f;
}

} // namespace

LandConvoyLayout LandConvoyLayout::FromProperties(const CPropTree& properties) {
    LandConvoyLayout layout;
    layout.reverse = PropRead::Bool(properties, "Reverse");
    layout.speed = PropRead::Float(properties, "Speed");
    layout.SetSize(PropRead::Int(properties, "Rows"), PropRead::Int(properties, "Columns"));
    layout.columnGap = PropRead::Float(properties, "ColumnGap");
    layout.hp = PropRead::Float(properties, "HP");
    layout.rowGap = PropRead::Float(properties, "RowGap");
    layout.offset = PropRead::Float(properties, "Offset");
    const int32_t slots = layout.SlotCount();
    for (int32_t group = 1; group <= 4; ++group) {
        const CPropTree* table = PropRead::Table(properties, ("Type" + std::to_string(group)).c_str());
        if (!table) continue;
        const int32_t type = PropRead::Int(*table, "Type");
        for (int32_t n = 1; n <= 4; ++n) {
            const int32_t position = PropRead::Int(*table, ("Position" + std::to_string(n)).c_str());
            if (position == 0)
                std::fill(layout.slotClasses.begin(), layout.slotClasses.end(), type);
            else if (position > 0 && position <= slots)
                layout.slotClasses[static_cast<size_t>(position - 1)] = type;
        }
    }
    return layout;
}

void LandConvoyLayout::SetSize(int32_t newRows, int32_t newColumns) {
    rows = std::clamp(newRows, 0, kMaxSide);
    columns = std::clamp(newColumns, 0, kMaxSide);
    slotClasses.assign(static_cast<size_t>(rows * columns), -1);
}

float LandConvoyLayout::Advance(float offset, float speed, bool reverse, float dt, float pathLength) {
    if (!(pathLength > 0.0f)) return offset;
    return Wrap(offset + speed * (reverse ? -1.0f : 1.0f) * dt, pathLength);
}

float LandConvoyLayout::RowDistance(int32_t row, float pathLength) const {
    return Wrap(static_cast<float>(row) * (reverse ? -1.0f : 1.0f) * rowGap + offset, pathLength);
}

float LandConvoyLayout::Lateral(int32_t column) const {
    return (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * columnGap;
}

cString LandConvoyLayout::MemberName(const char* convoyName, int32_t count) {
    std::string name = std::string(convoyName ? convoyName : "") + "-" + RomanNumeral(count).CStr();
    if (name.size() > static_cast<size_t>(kMaxNameLength)) name.resize(static_cast<size_t>(kMaxNameLength));
    return cString(name.c_str());
}

cString RomanNumeral(int32_t value) {
    if (value < 1 || value > 3999) return cString("N/A");
    static const struct {
        int32_t value;
        const char* text;
    } kDigits[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                   {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string text;
    for (const auto& digit : kDigits)
        for (; value >= digit.value; value -= digit.value)
            text += digit.text;
    return cString(text.c_str());
}
