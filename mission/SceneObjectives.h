#pragma once
// The mission results that the end-of-mission screens show, as the host sends them to its clients
// (MT_SCENEOBJECTIVE): six text lists, three flag lists and three byte lists, and the screens'
// request to rebuild their pages.
#include "core/String.h"

#include <cstdint>
#include <vector>

class MSceneObjectiveMsg;

// The mission script's sub-tables of objectives, in this order.
enum ObjectiveCategory : int32_t {
    kObjectivePrimary = 0,
    kObjectiveSecondary = 1,
    kObjectiveHidden = 2,
    kObjectiveCategories = 3,
};

// One objective of one player as the end-of-mission screens count it: the player's letter ('@'
// plus the player index) followed by the objective's text key, its result, the player and the
// objective's id.
struct ObjectiveResultRow {
    cString text;
    bool success = false;
    int32_t playerIndex = 0;
    cString id;
};

// The rows of each category are kept as parallel lists, the form in which they travel: a
// category's ObjectiveResultList is its texts (text list c), ids (text list c + 3), success flags
// (flag list c) and player indices (byte list c, their low bytes).
class MSceneObjectives {
public:
    static constexpr int32_t kTextLists = 6;
    static constexpr int32_t kValueLists = 3;

    // Appends a row to its category's four lists.
    void AppendRow(ObjectiveCategory category, const ObjectiveResultRow& row);
    // The rows of a category: as many as it has texts. A row whose other lists fell short (a
    // client's table cut in transit) takes an empty id, no success and player index -1.
    size_t RowCount(ObjectiveCategory category) const;
    ObjectiveResultRow Row(ObjectiveCategory category, size_t row) const;
    // Empties all twelve lists.
    void Clear();

    // Lists 0..5 append the message's text; list 6 appends its values to the flag lists and then
    // the byte lists, as many to each as its counts say; list 7 with value 0 empties every list but
    // text lists 3..5, with value 1 asks for a rebuild. Anything else changes nothing.
    void Process(const MSceneObjectiveMsg& message);

    std::vector<cString> texts[kTextLists];
    std::vector<bool> flags[kValueLists];
    std::vector<uint8_t> bytes[kValueLists];
    // Set by a rebuild request; the screens clear it when they have rebuilt their pages.
    bool rebuildRequested = false;
};
