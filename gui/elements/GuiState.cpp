#include "gui/elements/GuiState.h"

#include "gui/core/GuiPropertyWriter.h"
#include "script/ScriptValue.h"

void sGuiState::Place(const float* statePivot, const float* stateSize, const float elementPivot[2],
                      const float elementSize[2]) {
    const float* p = statePivot ? statePivot : elementPivot;
    const float* s = stateSize ? stateSize : elementSize;
    pivot[0] = p[0];
    pivot[1] = p[1];
    size[0] = s[0];
    size[1] = s[1];
}

void sGuiState::WritePlacement(cGuiPropertyWriter& out, const float elementPivot[2], const float elementSize[2]) const {
    out.String("Texture", textureName.CStr());
    if (size[0] != elementSize[0] || size[1] != elementSize[1]) out.Vector("Size", size, 2);
    if (pivot[0] != elementPivot[0] || pivot[1] != elementPivot[1]) out.Vector("Pivot", pivot, 2);
}

void sGuiState::ReadPlacement(const cScriptValue& entry, const float elementPivot[2], const float elementSize[2],
                              float statePivot[2], float stateSize[2]) {
    const auto readPair = [&entry](const char* key, const float fallback[2], float out[2]) {
        const cScriptValue value = entry.Field(key);
        out[0] = value.IsTable() ? value.Index(1).ToFloat() : fallback[0];
        out[1] = value.IsTable() ? value.Index(2).ToFloat() : fallback[1];
    };
    readPair("Pivot", elementPivot, statePivot);
    readPair("Size", elementSize, stateSize);
}
