#pragma once
// Minimal: makes empty model resources; it lacks the loading of model files by name through the
// resource manager.
//
// The loader of model files: the factory through which the particle loader's numbered model
// sequences and the units create their scene geometry resources; the entry point installs it as
// g_DefaultGeometryFactory.
#include "core/Singleton.h"

class cSceneGeometryResource;

class cSceneGeometryFactory : public cSingleton<cSceneGeometryFactory> {
public:
    cSceneGeometryFactory() = default;
    ~cSceneGeometryFactory() override = default;

    // A new, empty model resource (reference count 1) for a model file's loading to fill.
    cSceneGeometryResource* Create();
};

// Made on first use and registered with the singleton registry.
cSceneGeometryFactory* GetSceneGeometryFactory();

// The process-wide default factory of the particle loader, null until the entry point sets it.
extern cSceneGeometryFactory* g_DefaultGeometryFactory;
