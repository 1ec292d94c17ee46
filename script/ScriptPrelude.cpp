#include "script/ScriptPrelude.h"

#include "script/ScriptCore.h"

cScriptPrelude::cScriptPrelude() {
    ReadScriptFile(kFileName, bytes);
}

cScriptPrelude* GetScriptPrelude() {
    return cScriptPrelude::GetOrCreate();
}
