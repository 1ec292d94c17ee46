#pragma once
// Minimal: exists only; it lacks the texture-source kinds it registers with the data-source factories.
//
// The registry of named texture sources, created by the application's Init and deleted by its Deinit.
#include "core/RegisteredSingleton.h"

class cTextureSourceRegistry : public cRegisteredSingleton<cTextureSourceRegistry> {
public:
    cTextureSourceRegistry() = default;
    ~cTextureSourceRegistry() override = default;
};
