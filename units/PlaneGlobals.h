#pragma once
// Minimal: exists only; it lacks the plane tuning values it reads.
//
// The plane tuning singleton, made on first use (GetPlaneGlobals); DestroyPlaneGlobals deletes it
// so that it is read again after a return to the title.
#include "core/Singleton.h"

class cPlaneGlobals : public cSingleton<cPlaneGlobals> {
public:
    cPlaneGlobals() = default;
    ~cPlaneGlobals() override = default;
};

cPlaneGlobals* GetPlaneGlobals();
// Deletes the plane tuning singleton when it exists.
void DestroyPlaneGlobals();
