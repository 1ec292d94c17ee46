#pragma once
// Whether a score category or relation number read from a message or a file names a real slot.
#include "mission/ScoreRecord.h"

#include <cstdint>

namespace score_index {

inline bool IsCategory(int32_t category) {
    return category >= 0 && category < kScoreCategoryCount;
}
inline bool IsRelation(int32_t relation) {
    return relation >= 0 && relation < kScoreRelationCount;
}

} // namespace score_index
