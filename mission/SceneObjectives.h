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

// The rows of one category as four parallel lists in row order, the form in which they travel.
struct ObjectiveResultList {
    std::vector<cString> texts;
    std::vector<bool> successes;
    // The low byte of each row's player index (a byte on the wire).
    std::vector<uint8_t> playerIndices;
    std::vector<cString> ids;
};

// The table of every category. On the wire, text lists 0..2 are the categories' texts and 3..5
// their ids; the value message carries the three success lists and then the three player lists.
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
    // Text list n of the wire (0..5).
    std::vector<cString>& TextList(int32_t n);
    const std::vector<cString>& TextList(int32_t n) const;

    // Lists 0..5 append the message's text; list 6 appends its values to the success lists and
    // then the player lists, as many to each as its counts say; list 7 with value 0 empties every
    // list but the ids, with value 1 asks for a rebuild. Anything else changes nothing.
    void Process(const MSceneObjectiveMsg& message);

    ObjectiveResultList lists[kObjectiveCategories];
    // Set by a rebuild request; the screens clear it when they have rebuilt their pages.
    bool rebuildRequested = false;
};
