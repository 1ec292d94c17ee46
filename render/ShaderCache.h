#pragma once
// Minimal: the session and the two developer flags; it lacks the compiled-shader cache file.
//
// The compiled-shader cache, opened for one batch of shader loads (BeginSession) and closed and
// deleted after it (EndSession).
#include "core/RegisteredSingleton.h"

class cShaderCache : public cRegisteredSingleton<cShaderCache> {
public:
    cShaderCache() = default;
    ~cShaderCache() override = default;

    // Creates and opens the cache when none is open.
    static void BeginSession();
    // Closes and deletes the open cache.
    static void EndSession();

    // Developer switches "genshaders" and "devshaders" (also set by "devrr").
    static inline bool genShaders = false;
    static inline bool devShaders = false;
};
