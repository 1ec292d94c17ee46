#pragma once
// The catalogue of achievements and awards, read from "Scripts\datatables\Achievements.lua" when
// the game object initialises: for each award code (the codes the scoring sets and the profile
// counts) its display data, its achievement id on the online service and its unlock information.
// It does not change once read.
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <cstdint>
#include <memory>
#include <vector>

struct AchievementDef {
    cString Name;
    int32_t ID = 0;
    cString Description;
    cString GUITexture;
    cString Sound;
    bool Multi = false;
    cString unlockType;
    std::vector<int32_t> unlockIndices;
    int32_t Score = 0;
    // The online service's achievement id; 1 to 99 can be uploaded, -1 is none.
    int32_t XLastAchievementID = -1;
    // Up to 21 numbers; when the entry has "Params" the first is always there (0 for a gap).
    std::vector<int32_t> Params;
};

class MAchievements {
public:
    static constexpr const char* kFileName = "Scripts\\datatables\\Achievements.lua";
    static constexpr int32_t kMaxParams = 21;

    // Reads the catalogue (Load).
    MAchievements();
    virtual ~MAchievements() = default;

    // Reads the global table "Achievements" of the data file, run with its content variants in a
    // private state; entries whose key is not a text are skipped. A missing file, one that fails
    // or one without the table leaves the catalogue empty.
    void Load();

    int32_t GetCount() const { return count; }
    // The definitions in the order of their codes.
    cStringNoCaseMap<AchievementDef>::const_iterator Begin() const { return definitions.begin(); }
    cStringNoCaseMap<AchievementDef>::const_iterator End() const { return definitions.end(); }
    // The codes in the order the table gave them.
    const std::vector<cString>& Codes() const { return codes; }

    // The code's online achievement id; 0 when the code has no definition.
    int32_t GetOnlineId(const cString& code) const;
    // The definition's name and texture; a code without a definition first gets an empty one.
    cString GetName(const cString& code);
    cString GetTexture(const cString& code);

private:
    std::vector<cString> codes;
    cStringNoCaseMap<AchievementDef> definitions;
    int32_t count = 0;
};

// The catalogue while one is loaded, else null.
MAchievements* GetAchievements();
// Reads the catalogue afresh (the game object's initialisation).
void LoadAchievements();
// Deletes the catalogue (the game object's de-initialisation and destruction).
void ReleaseAchievements();
