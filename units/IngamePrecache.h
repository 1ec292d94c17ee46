#pragma once
// The in-game precache: before the first mission it loads what missions use everywhere (ship foam
// and wake textures, cockpit glass, gun and crew textures, environment sound banks, the models of
// common guns, structures and obstacles) inside the file block "IngamePrecache", and holds them for
// the rest of the program so that none of them loads in the middle of a battle. Every resource is
// one step of the loading screen's bar.
//
// The sound banks are the program's own; the texture and model names come from the data set's
// table "IngamePrecache" (Scripts\datatables\IngamePrecache.lua: Textures and Models, arrays from 1).
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/String.h"

#include <array>
#include <cstdint>
#include <vector>

class cScriptValue;
class cSceneGeometryResource;
class cSoundResource;
class cTexture;

class IngamePrecache : public cRegisteredSingleton<IngamePrecache> {
public:
    static constexpr int32_t kTextureCount = 84;
    static constexpr int32_t kSoundBankCount = 9;
    static constexpr int32_t kModelCount = 60;
    static constexpr int32_t kResourceCount = kTextureCount + kSoundBankCount + kModelCount;
    static constexpr const char* kListsFile = "Scripts\\datatables\\IngamePrecache.lua";
    static const std::array<const char*, kSoundBankCount> kSoundBanks;

    IngamePrecache();
    ~IngamePrecache() override;

    // Takes the texture and model names of the table (its "Textures" and "Models" arrays); an entry
    // past the list's size or that is no text is skipped with a log line and leaves its slot
    // unnamed. A name may stand in several slots: each slot loads and holds its own handle.
    void ReadLists(const cScriptValue& table);
    // Loads the three lists once (textures, sound banks, models), reporting one loading step per
    // resource (0/153 ... 152/153), and reads the data set's lists first when none were given.
    // False when it had loaded before: then it does nothing and reports nothing. A resource that
    // cannot be found keeps what its loader answered (none or a stand-in) and loading goes on;
    // an unnamed slot stays empty.
    bool Load();
    bool Loaded() const { return !textures.empty(); }

    const cString& TextureName(int32_t slot) const { return textureNames[static_cast<size_t>(slot)]; }
    const cString& ModelName(int32_t slot) const { return modelNames[static_cast<size_t>(slot)]; }
    // The held handles (none before Load, or for a slot whose loader gave none).
    cTexture* Texture(int32_t slot) const;
    cSoundResource* SoundBank(int32_t slot) const;
    cSceneGeometryResource* Model(int32_t slot) const;

private:
    void ReadListsFromFile();

    bool listsRead = false;
    std::vector<cString> textureNames;
    std::vector<cString> modelNames;
    std::vector<cRefPtr<cTexture>> textures;
    std::vector<cRefPtr<cSoundResource>> soundBanks;
    std::vector<cRefPtr<cSceneGeometryResource>> models;
};

// The precache, made on first use and registered with the singleton registry.
IngamePrecache* GetIngamePrecache();
// GetIngamePrecache()->Load(): the start-up calls it once before the title and again on start.
void RunIngamePrecache();
