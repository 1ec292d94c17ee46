#pragma once
// The gameplay tuning that belongs to no one unit class (GetGlobals): camera speed, difficulty
// tables, damage thresholds, minimap and sight ranges, camera shake, line-of-sight rules, kill
// messages, target markers, field-of-view ratios, map and chat colours, spawn delays. Read once
// from the table "Globals" of "Scripts/datatables/Globals.lua" while the game object is made;
// readers use the fields directly.
#include "core/Singleton.h"
#include "core/String.h"

#include <array>
#include <cstdint>
#include <vector>

class cScriptValue;

class MGlobals : public cSingleton<MGlobals> {
public:
    static constexpr const char* kFile = "Scripts/datatables/Globals.lua";
    // Base field of view of the game camera (radians) that the field-of-view ratios divide by.
    static constexpr float kBaseFieldOfView = 3.14159265f / 3.0f;

    // Red, green, blue and alpha, each 0 to 1.
    struct sColour {
        float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    };

    MGlobals() = default;
    ~MGlobals() override = default;
    MGlobals(const MGlobals&) = delete;
    MGlobals& operator=(const MGlobals&) = delete;

    // Runs the file in a private script state and reads "Globals". A required sub-table or colour
    // that is missing reads as zeros and is reported once per load.
    void Load();
    // Reads an already loaded "Globals" table.
    void Read(const cScriptValue& globals);

    // An entry of a difficulty table; a level outside the table reads 1.
    static float ForDifficulty(const std::vector<float>& table, int32_t level);

    float unitCameraSpeedMul = 0.0f;
    float limboMinTime = 0.0f;
    std::vector<cString> extraEffects;
    // One entry per difficulty level, from the first (0).
    std::vector<float> hpDivisors;
    std::vector<float> scoreMultipliers;
    std::vector<float> lockRadiusMultipliers;
    std::vector<float> playerDamageDivisors;
    float lockRadiusZoomModifier = 0.8f;
    float damageYellow = 0.0f;
    float damageRed = 0.0f;
    float malfunctionRepairThreshold = 0.0f;
    float minimapRange = 0.0f;
    float minimapVisibilityRange = 0.0f;
    float cameraShakeMultiplier = 0.0f;
    float cameraShakeStrengthMax = 0.0f;
    float cameraShakeDecay = 0.0f;
    float warningScrollActual = 0.0f;
    float warningScrollHistory = 0.0f;
    float weaponDirectorThinkTime = 0.0f;
    float safeToFireCacheTimeOut = 0.0f;
    float targetHeightAdd = 5.0f;
    float viewerHeightAdd = 5.0f;
    float targetHeightMul = 0.0f;
    float viewerHeightMul = 0.0f;
    float visibleTimeOut = 0.0f;
    float invisibleTimeOut = 0.0f;
    // "harm", "landed", "soft", "exited", "captured", "sold", "other".
    std::array<cString, 7> killMessages;
    float blackoutDefaultTime = 0.0f;
    float markTargetsRadiusSquared = 0.0f;
    float normalSizeDist = 0.0f;
    float minIconZoom = 0.0f;
    float maxIconZoom = 0.0f;
    // 1, then the ship's and the plane's field of view over the base one.
    std::array<float, 3> fovRatios{};
    float unitSellTime = 0.0f;
    float unitSellTimeSingle = 0.0f;
    // us, usAI, jap, japAI, neutral, selected, target, usTarget, japTarget, dead.
    std::array<sColour, 10> mapUnitColours{};
    std::array<sColour, 6> mapMarkerColours{};
    std::array<sColour, 11> chatColours{};
    // Which chat colours the data gave (the chat draws the others white).
    std::array<bool, 11> chatColourGiven{};
    // At most three; further names are ignored.
    // The objective sounds by their definition names: the objectives look them up in the sound
    // container when they are made (mission/ObjectiveSounds.h), where they are played, since the
    // container holds its definitions only once the game's sounds have loaded.
    std::array<cString, 3> objectiveSounds;
    float mapZoomTime = 0.0f;
    float mapGlobalScale = 0.0f;
    float spawnAttemptDelay = 0.8f;
    float spawnPlaneDelayRange = 300.0f;
    float spawnPlaneDelayDistance = 300.0f;

private:
    // A required sub-table or colour is missing: reported once per load.
    void ReportMissing(const char* what);
    bool reported = false;
};

MGlobals* GetGlobals();
// The row of the difficulty tables in use: 2 in a multiplayer session, otherwise the player's chosen
// difficulty (0 without a game object).
int32_t GetDifficultyIndex();
