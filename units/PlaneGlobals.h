#pragma once
// Minimal: only the range of the state value that plane state messages carry, at its default; it
// lacks the plane tuning values it reads.
//
// The plane tuning singleton, made on first use (GetPlaneGlobals); DestroyPlaneGlobals deletes it
// so that it is read again after a return to the title.
#include "core/Singleton.h"

class cPlaneGlobals : public cSingleton<cPlaneGlobals> {
public:
    cPlaneGlobals() = default;
    ~cPlaneGlobals() override = default;

    // The range of the value that a plane in state 4 sends with its state.
    float syncStateValueRange = 1.0f;
};

cPlaneGlobals* GetPlaneGlobals();
// Deletes the plane tuning singleton when it exists.
void DestroyPlaneGlobals();
