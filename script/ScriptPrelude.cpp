#include "script/ScriptPrelude.h"

#include "files/FileRef.h"

cScriptPrelude::cScriptPrelude() {
    cFileRef file(kFileName, cFileArchive::kModeRead);
    if (!file) return;
    uint32_t high = 0;
    const uint32_t size = file->GetSize(&high);
    if (high != 0 || size > static_cast<uint32_t>(INT32_MAX)) return;
    bytes.resize(size);
    // A short read leaves no half prelude behind.
    if (size > 0 && file->Read(bytes.data(), size) != size) bytes.clear();
}

cScriptPrelude* GetScriptPrelude() {
    return cScriptPrelude::GetOrCreate();
}
