#include "script/SaveScriptState.h"

#include "files/SaveData.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptCore.h"

bool cSaveScriptState::Run(const uint8_t* text, int32_t size) {
    if (!context.Open(cScriptContext::kMaskBase)) return false;
    // Saved text may only define data: it runs sandboxed and its globals are copied in.
    cSavedTextRunner runner;
    if (size < 0 ||
        !runner.Run(context.State(), reinterpret_cast<const char*>(text), static_cast<size_t>(size), "save data")) {
        ReportScriptError("save data", runner.ErrorText().CStr());
        context.CloseState();
        return false;
    }
    return true;
}

cScriptContext* GetSaveScriptContext() {
    cSaveData* saveData = cSaveData::Instance();
    auto* state = saveData ? dynamic_cast<cSaveScriptState*>(saveData->GetTextRunner()) : nullptr;
    return state ? &state->Context() : nullptr;
}
