#pragma once
// The mission results that the end-of-mission screens show, as the host sends them to its clients
// (MT_SCENEOBJECTIVE): six text lists, three flag lists and three byte lists, and the screens'
// request to rebuild their pages.
#include "core/String.h"

#include <cstdint>
#include <vector>

class MSceneObjectiveMsg;

class MSceneObjectives {
public:
    static constexpr int32_t kTextLists = 6;
    static constexpr int32_t kValueLists = 3;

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
