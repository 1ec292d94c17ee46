#pragma once
// Minimal: exists only; it lacks Create and the scene geometry resources it makes.
//
// The factory through which the particle loader's numbered model sequences create their scene
// geometry resources; the entry point installs it as g_DefaultGeometryFactory.
#include "core/Singleton.h"

class cSceneGeometryFactory : public cSingleton<cSceneGeometryFactory> {
public:
    cSceneGeometryFactory() = default;
    ~cSceneGeometryFactory() override = default;
};

// Made on first use and registered with the singleton registry.
cSceneGeometryFactory* GetSceneGeometryFactory();

// The process-wide default factory of the particle loader, null until the entry point sets it.
extern cSceneGeometryFactory* g_DefaultGeometryFactory;
