#pragma once
// What every visual state of a textured element holds: its texture and the texture's name, and
// the pivot and size the element takes while the state is shown. Layouts give the two as "Size"
// and "Pivot" of the state's table; missing, they are the element's own.
#include "core/RefCounted.h"
#include "core/String.h"
#include "render/Texture.h"

class cGuiPropertyWriter;
class cScriptValue;

struct sGuiState {
    cRefPtr<cTexture> texture;
    cString textureName;
    float pivot[2] = {0.0f, 0.0f};
    float size[2] = {0.0f, 0.0f};

    // Takes the pivot and size given, or the element's where none is given.
    void Place(const float* statePivot, const float* stateSize, const float elementPivot[2],
               const float elementSize[2]);
    // Writes "Texture", then "Size" and "Pivot" where they differ from the element's.
    void WritePlacement(cGuiPropertyWriter& out, const float elementPivot[2], const float elementSize[2]) const;

    // The "Pivot" and "Size" of a state's layout table, the element's where the table has none.
    static void ReadPlacement(const cScriptValue& entry, const float elementPivot[2], const float elementSize[2],
                              float statePivot[2], float stateSize[2]);
};
