#pragma once
// Minimal: records the atlas files it was asked to load; it lacks the atlases themselves.
//
// The texture atlases, created by the application's Init with "interface/textures/common.ats".
#include "core/RegisteredSingleton.h"
#include "core/String.h"

#include <vector>

class cTextureAtlasManager : public cRegisteredSingleton<cTextureAtlasManager> {
public:
    cTextureAtlasManager() = default;
    ~cTextureAtlasManager() override = default;

    void Load(const cString& name) { loaded.push_back(name); }
    const std::vector<cString>& Loaded() const { return loaded; }

private:
    std::vector<cString> loaded;
};
