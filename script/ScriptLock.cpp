#include "script/ScriptLock.h"

cRecursiveLock* GetScriptLock() {
    cScriptLock* holder = cScriptLock::GetOrCreate();
    return holder ? &holder->Lock() : nullptr;
}
