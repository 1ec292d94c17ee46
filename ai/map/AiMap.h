#pragma once
// Minimal: it remembers whether it was built for the scene or loaded from the scene's ".nav" file;
// the avoid zones, the grid layers and the navigation data themselves are not there yet.
//
// The AI map of the loaded scene, which the ship AI plans its routes on. It is built at mission
// loading unless the scene skips it, and cleared at the scene's termination.
#include "core/Singleton.h"
#include "core/String.h"

class AiMap : public cSingleton<AiMap> {
public:
    AiMap() = default;
    ~AiMap() override = default;

    void Build() { built = true; }
    // Loads the map of the scene from its ".nav" file.
    void Load(const cString& navPath) {
        loadedFrom = navPath;
        loaded = true;
    }
    void Clear() {
        built = false;
        loaded = false;
        loadedFrom = cString();
    }
    bool IsBuilt() const { return built; }
    bool IsLoaded() const { return loaded; }
    const cString& LoadedFrom() const { return loadedFrom; }

private:
    cString loadedFrom;
    bool built = false;
    bool loaded = false;
};

AiMap* GetAiMap();
