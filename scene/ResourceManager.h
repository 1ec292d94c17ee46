#pragma once
// Minimal: keeps its loaders; it lacks the resources, their cache and their statistics.
//
// The resource manager, made on first use (GetResourceManager).
#include "core/Singleton.h"
#include "scene/ResourceLoader.h"

#include <memory>
#include <vector>

class cResourceManager : public cSingleton<cResourceManager> {
public:
    cResourceManager() = default;
    ~cResourceManager() override = default;

    void AddLoader(std::unique_ptr<cResourceLoader> loader) { loaders.push_back(std::move(loader)); }
    const std::vector<std::unique_ptr<cResourceLoader>>& Loaders() const { return loaders; }

private:
    std::vector<std::unique_ptr<cResourceLoader>> loaders;
};

cResourceManager* GetResourceManager();
