#pragma once
// Minimal: exists only; it lacks the textures, their loading and their memory statistics.
//
// The texture manager, created by the application's Init.
#include "core/RegisteredSingleton.h"

class cTextureManager : public cRegisteredSingleton<cTextureManager> {
public:
    cTextureManager() = default;
    ~cTextureManager() override = default;
};
