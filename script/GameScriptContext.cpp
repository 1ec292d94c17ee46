#include "script/GameScriptContext.h"

#include "script/ScriptContext.h"

namespace {

cScriptContext* gameContext = nullptr;

} // namespace

cScriptContext* GetGameScriptContext() {
    return gameContext && gameContext->State() ? gameContext : nullptr;
}

void SetGameScriptContext(cScriptContext* context) {
    gameContext = context;
}
