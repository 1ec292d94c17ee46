#pragma once
// The coarse kind of a unit (0..19) used by scoring, recon, warnings, AI groups and the interface,
// with its three parallel text tables (category name, display key, loss-warning key).
#include <cstdint>

using UnitCategory = int32_t;

namespace UnitCat {
constexpr UnitCategory kMothership = 0;
constexpr UnitCategory kPath = 18;
constexpr UnitCategory kOther = 19;
constexpr int32_t kCount = 20;
} // namespace UnitCat

// The three tables by category; a value outside 0..19 gives the empty text.
const char* GetUnitCategoryName(UnitCategory category);
const char* GetUnitCategoryDisplayKey(UnitCategory category);
const char* GetUnitCategoryLostWarningKey(UnitCategory category);

// By unit type name ("Destroyer", "SmallReconPlane" ...), without case; 19 for anything else.
UnitCategory GetUnitCategoryByName(const char* name);
// By category name ("mothership" ... "path"), without case; 19 for anything else, "other" too.
UnitCategory GetUnitCategoryByCategoryName(const char* name);
