#pragma once
// What the save container needs of the script side: a state of its own in which a loaded save text
// runs, and from which the readers then take its tables. The file layer knows no script, so the
// script side hands an implementation down (cSaveData::SetTextRunner).
#include <cstdint>

class cSaveTextRunner {
public:
    virtual ~cSaveTextRunner() = default;

    // Opens a fresh state and runs text as one chunk in it. True when it ran; on any error the
    // state is closed again and false returned, with nothing of the text left behind.
    virtual bool Run(const uint8_t* text, int32_t size) = 0;
};
