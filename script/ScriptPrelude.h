#pragma once
// The bytes of "Scripts\fundamentals.lua", the prelude that every script state runs before
// anything else: read once per process through the file system on first use and kept until the
// singletons are destroyed. The game's state and every data loader's state share them.
#include "core/Singleton.h"

#include <cstdint>
#include <vector>

class cScriptPrelude : public cSingleton<cScriptPrelude> {
public:
    static constexpr const char* kFileName = "Scripts\\fundamentals.lua";

    // Reads the prelude file; when it cannot be opened (or there is no file system yet) the
    // prelude is empty and states run an empty chunk in its place.
    cScriptPrelude();

    const char* Bytes() const { return bytes.data(); }
    int32_t Size() const { return static_cast<int32_t>(bytes.size()); }

private:
    std::vector<char> bytes;
};

cScriptPrelude* GetScriptPrelude();
