#pragma once
// The texture manager, created by the application's Init: the load by name of the textures a
// service keeps for long (the fonts' glyph pages, the mission's precache) and the figures of what
// the loaded textures hold, which the game logs under a label at the ends of scenes.
//
// The textures themselves live in the renderer's texture cache (one entry per file name, error.tga
// standing in for a missing file); the manager adds no copy of its own.
#include "core/RegisteredSingleton.h"
#include "core/String.h"

#include <cstdint>

class cTexture;

class cTextureManager : public cRegisteredSingleton<cTextureManager> {
public:
    cTextureManager() = default;
    ~cTextureManager() override = default;

    // The texture of the file through the texture search folders, with one reference for the
    // caller; flags 0 is the only kind. Null without a renderer and for an empty name.
    cTexture* Load(const cString& name, uint32_t flags = 0);

    struct sFigures {
        int32_t textures = 0; // entries of the texture cache
        int64_t bytes = 0;    // their file sizes, as each texture reports it
    };
    static sFigures Figures();
    // Logs "<label>: <n> textures, <k> KiB" (the bytes rounded up to whole KiB).
    static void PrintStats(const char* label);
    // The line PrintStats logs.
    static cString StatsLine(const char* label, const sFigures& figures);
};

// The texture manager's load when the application made one; else the renderer's cache directly, as
// the tools and tests that run without the application have it.
cTexture* LoadManagedTexture(const cString& name);
