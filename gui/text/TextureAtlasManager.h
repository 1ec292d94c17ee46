#pragma once
// The texture atlases: ".ats" text files that each name one texture and the rectangles ("items")
// cut from it. One instance, created by the application's Init and deleted by its Deinit, loads
// them, finds items by short name and unloads the items of a file.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "gui/text/TextureAtlasItem.h"

#include <memory>
#include <vector>

class cParticleDefReader;
class cTexture;

class cTextureAtlasManager : public cRegisteredSingleton<cTextureAtlasManager> {
public:
    cTextureAtlasManager() = default;
    ~cTextureAtlasManager() override;

    // Loads every ".ats" file beside path whose name is path's or path's followed by "_" (its
    // pages). Paths not ending in ".ats" load nothing. Loading an atlas twice holds its items twice.
    void LoadAtlas(const cString& path);
    // Loads every ".ats" file of the folder and its subfolders.
    void LoadAtlasesIn(const cString& folder);
    // Loads one ".ats" file; false when it is missing or no atlas.
    bool LoadAtlasFile(const cString& path);
    // Parses the lines of an atlas file read from path; false when its first line is no
    // "TextureAtlas" line.
    bool ParseAtlas(cParticleDefReader& reader, const cString& path);
    // The first item, in load order, of the name (extension, leading "/" and case ignored; a
    // folder-less request also finds an item by the part after its last "/").
    cTextureAtlasItem* FindItem(const char* name) const;
    // Removes the items of the atlas and of its pages and releases their textures.
    void UnloadAtlas(const cString& path);
    // The first held texture whose name contains text.
    cTexture* FindTextureContaining(const char* text) const;

    static bool AtlasFileMatches(const cString& requested, const cString& candidate);
    static bool ItemMatches(const cTextureAtlasItem& item, const std::string& name);

    const std::vector<std::unique_ptr<cTextureAtlasItem>>& Items() const { return items; }
    size_t TextureCount() const { return textures.size(); }

private:
    std::vector<std::unique_ptr<cTextureAtlasItem>> items;
    // One reference per loaded ".ats" file (null when no renderer gave a texture).
    std::vector<cTexture*> textures;
};
