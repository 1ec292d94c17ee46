#pragma once
// The root loader of the world's model files: the resource manager asks it for the root that a
// model file fills, a cSceneGeometryResource. ToResource loads through it; the particle loader's
// numbered model sequences use the process-wide default set by the entry point.
#include "core/Singleton.h"
#include "core/String.h"
#include "scene/ModelResource.h"

class cSceneGeometryResource;

class cSceneGeometryFactory : public cSingleton<cSceneGeometryFactory>, public cModelLoader {
public:
    cSceneGeometryFactory() = default;
    ~cSceneGeometryFactory() override = default;

    // A new, empty model resource (reference count 1) for a model file's loading to fill.
    cSceneGeometryResource* Create();
    // The same, named after the file.
    cModelResource* CreateRoot(const cString& name) override;
};

// Made on first use and registered with the singleton registry.
cSceneGeometryFactory* GetSceneGeometryFactory();

// The model of the file (a ".mmod" name as the game gives it), loaded on first use through the
// resource manager and shared while anything holds it; the caller owns one reference. Null when
// the file cannot be opened.
cSceneGeometryResource* ToResource(const cString& fileName);

// The process-wide default factory of the particle loader, null until the entry point sets it.
extern cSceneGeometryFactory* g_DefaultGeometryFactory;
