#pragma once
// Minimal: keeps its loaders and its scene-resource factories; it lacks the resources, their cache
// and their statistics.
//
// The resource manager, made on first use (GetResourceManager).
#include "core/Singleton.h"
#include "scene/ResourceLoader.h"
#include "scene/SceneResource.h"

#include <memory>
#include <vector>

class cResourceManager : public cSingleton<cResourceManager> {
public:
    cResourceManager() = default;
    ~cResourceManager() override = default;

    void AddLoader(std::unique_ptr<cResourceLoader> loader) { loaders.push_back(std::move(loader)); }
    const std::vector<std::unique_ptr<cResourceLoader>>& Loaders() const { return loaders; }

    // Files the factory under its short name; false (and nothing changes) when a factory of that
    // name, compared without case, is registered already. Factories live as long as the process.
    bool RegisterFactory(cSceneResourceFactory* factory);
    // The factory of the chunk name (without case), or null.
    cSceneResourceFactory* FindFactory(const char* shortName) const;
    // The registered factories in the order of registration.
    const std::vector<cSceneResourceFactory*>& Factories() const { return factories; }

private:
    std::vector<std::unique_ptr<cResourceLoader>> loaders;
    std::vector<cSceneResourceFactory*> factories;
};

cResourceManager* GetResourceManager();
