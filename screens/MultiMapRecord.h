#pragma once
// The multiplayer maps of the mission tree (the script table "multiMissionInfos"): one record per
// map with its id, texts, scene file and content package, the corners of the area each game mode
// plays in, the map's own availability of the lobby's setting values and its unit and hint lists.
// The lobby, the session browser's details panel and the mode selector read them; the scene list
// of a hosted session has one scene per record in record order.
#include "core/String.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class cScriptValue;

struct sMultiMapRecord {
    // The corner pairs by game mode: island capture 1v1 to 4v4, duel, escort, siege, competitive.
    enum eArea : int32_t {
        kAreaIslandCapture1v1 = 0,
        kAreaIslandCapture2v2,
        kAreaIslandCapture3v3,
        kAreaIslandCapture4v4,
        kAreaDuel,
        kAreaEscort,
        kAreaSiege,
        kAreaCompetitive,
        kAreaCount,
    };
    // The names of the corner pairs in "MultiPlayMapSizes" ("_nw" and "_se" follow).
    static const char* AreaName(int32_t area);

    struct sCorners {
        bool present = false;
        cVector3 nw;
        cVector3 se;
    };

    // The "id" text (the scene's numeric id as decimal text).
    cString id;
    cString name;
    cString descriptionKey;
    cString sceneFile;
    cString contentId;
    std::array<sCorners, kAreaCount> areas{};
    // "UniqueMultiSettings": the map's own offered flags by setting id and value index.
    bool hasUniqueSettings = false;
    std::map<int32_t, std::map<int32_t, bool>> uniqueSettings;
    // The unit class ids of each game mode's list ("multiunitsidIC1v1" ... "multiunitsidCompetitive")
    // per side, and the loading screen's hint keys per side.
    std::map<std::string, std::array<std::vector<cString>, 2>> unitLists;
    std::array<std::vector<cString>, 2> hints;

    // The record's id as a number; false when the text is no whole decimal number.
    bool NumericId(int32_t& out) const;
    // The picture base: the scene file's name after its last "/" (or "\"), cut before ".scn" when
    // it has one, then to its first 20 characters.
    cString PictureBase() const;
};

// Reads the records of "multiMissionInfos" in order (an array from 1); a record without an "id" or a
// "sceneFile" text is left out with a log line. At most kMaxMultiMaps are read.
constexpr int32_t kMaxMultiMaps = 64;
std::vector<sMultiMapRecord> ReadMultiMapRecords(const cScriptValue& table);
