#include "script/ScriptFunctionNames.h"

cScriptFunctionNames* GetScriptFunctionNames() {
    return cScriptFunctionNames::GetOrCreate();
}
