#pragma once
// Minimal: records the atlas files and folders it was asked to load; it lacks the atlases
// themselves.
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
    // Loads every atlas of a folder whose file name ends with the extension.
    void LoadFolder(const cString& folder, const cString& extension) { loadedFolders.push_back(folder); }
    // Unloads one atlas by name.
    void Unload(const cString& name) {
        std::erase_if(loaded, [&name](const cString& atlas) { return atlas.EqualsNoCaseStr(name); });
    }
    const std::vector<cString>& Loaded() const { return loaded; }
    const std::vector<cString>& LoadedFolders() const { return loadedFolders; }

private:
    std::vector<cString> loaded;
    std::vector<cString> loadedFolders;
};
