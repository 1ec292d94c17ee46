#include "script/ScriptValueVector.h"

void cScriptValueVector::Destroy() {
    for (cScriptValue& value : values)
        value.Release();
    std::vector<cScriptValue>().swap(values);
}
