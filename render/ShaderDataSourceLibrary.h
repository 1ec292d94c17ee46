#pragma once
// Minimal: exists only; it lacks the named shader data sources and their time value.
//
// The shader texture library, made on first use (GetShaderTextureLibrary); the application's
// Deinit deletes it, and a later call makes a new one.
#include "core/Singleton.h"

class cShaderTextureLibrary : public cSingleton<cShaderTextureLibrary> {
public:
    cShaderTextureLibrary() = default;
    ~cShaderTextureLibrary() override = default;
};

cShaderTextureLibrary* GetShaderTextureLibrary();
