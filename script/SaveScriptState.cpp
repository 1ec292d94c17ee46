#include "script/SaveScriptState.h"

#include "files/SaveData.h"

bool cSaveScriptState::Run(const uint8_t* text, int32_t size) {
    if (!context.Open(cScriptContext::kMaskBase)) return false;
    const int32_t top = context.GetTop();
    if (context.DoBufferProtected(reinterpret_cast<const char*>(text), size)) {
        context.CloseState();
        return false;
    }
    // The tables stay in the globals; whatever the chunk returned is dropped.
    lua_settop(context.State(), top);
    return true;
}

cScriptContext* GetSaveScriptContext() {
    cSaveData* saveData = cSaveData::Instance();
    auto* state = saveData ? dynamic_cast<cSaveScriptState*>(saveData->GetTextRunner()) : nullptr;
    return state ? &state->Context() : nullptr;
}
