#include "world/Globals.h"

#include "core/DebugLog.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kDegreesToRadians = 3.14159265f / 180.0f;

float Number(const cScriptValue& table, const char* key, float missing = 0.0f) {
    const cScriptValue value = table.Field(key);
    if (value.IsNil() || value.IsInvalid()) return missing;
    return value.ToFloat();
}

cString Text(const cScriptValue& table, const char* key) {
    const cScriptValue value = table.Field(key);
    const char* text = value.IsString() ? value.ToString() : nullptr;
    return cString(text ? text : "");
}

// Four numbers on the scale 0 to 255, each truncated and kept to its low 8 bits; missing ones are 0.
MGlobals::sColour ReadColour(const cScriptValue& entry) {
    float c[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < 4; ++i) {
        const cScriptValue value = entry.Index(i + 1);
        if (!value.IsNumber()) continue;
        const double number = value.ToFloat();
        // Out-of-range numbers have no integer to truncate to; they read as 0.
        const int64_t whole = std::isfinite(number) && std::fabs(number) < 9.0e18 ? static_cast<int64_t>(number) : 0;
        c[i] = static_cast<float>(static_cast<uint8_t>(whole & 0xff)) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

MGlobals* GetGlobals() {
    return MGlobals::GetOrCreate();
}

int32_t GetDifficultyIndex() {
    if (!g_World || !g_World->flow) return 0;
    return g_World->session.Mode() != MMultiPlayer::kModeNone ? 2 : GetGameFlow()->Difficulty();
}

float MGlobals::ForDifficulty(const std::vector<float>& table, int32_t level) {
    if (level < 0 || level >= static_cast<int32_t>(table.size())) return 1.0f;
    return table[static_cast<size_t>(level)];
}

void MGlobals::ReportMissing(const char* what) {
    if (reported) return;
    reported = true;
    DebugPrintf("MGlobals::Load: \"%s\" is missing; its values read as 0", what);
}

void MGlobals::Load() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return;
    context.RunFileAll(kFile, false);
    {
        const cScriptValue globals = context.Globals().Field("Globals");
        if (globals.IsTable())
            Read(globals);
        else
            ReportMissing("Globals");
    }
    context.Close();
}

void MGlobals::Read(const cScriptValue& globals) {
    reported = false;
    unitCameraSpeedMul = Number(globals, "UnitCameraSpeedMul");
    limboMinTime = Number(globals, "LimboMinTime");
    {
        const cScriptValue effects = globals.Field("ExtraEffects");
        cScriptValue key, value;
        for (bool more = effects.First(key, value); more; more = effects.Next(key, value)) {
            const char* text = value.IsString() || value.IsNumber() ? value.ToString() : nullptr;
            extraEffects.emplace_back(text ? text : "");
        }
    }
    {
        const cScriptValue difficulty = globals.Field("Difficulty");
        if (!difficulty.IsTable()) ReportMissing("Difficulty");
        const cScriptValue hp = difficulty.Field("HPMultipliers");
        const cScriptValue score = difficulty.Field("ScoreMultipliers");
        const cScriptValue lock = difficulty.Field("LockRadiusMultipliers");
        const cScriptValue cheat = difficulty.Field("PlayerCheatMultipliers");
        for (int32_t i = 1;; ++i) {
            const cScriptValue level = hp.Index(i);
            if (level.IsNil() || level.IsInvalid()) break;
            hpDivisors.push_back(1.0f / level.ToFloat());
            const cScriptValue s = score.Index(i);
            scoreMultipliers.push_back(s.ToFloat());
            const cScriptValue l = lock.Index(i);
            lockRadiusMultipliers.push_back(l.ToFloat());
            const cScriptValue c = cheat.Index(i);
            playerDamageDivisors.push_back(1.0f / c.ToFloat());
        }
        lockRadiusZoomModifier = Number(difficulty, "LockRadiusZoomModifier", 0.8f);
    }
    // The sub-tables of plain values, each required.
    struct sEntry {
        const char* key;
        float* field;
        float missing;
    };
    struct sTable {
        const char* name;
        std::vector<sEntry> entries;
    };
    const sTable tables[] = {
        {"Damage",
         {{"Yellow", &damageYellow, 0.0f},
          {"Red", &damageRed, 0.0f},
          {"MalfunctionRepairTreshold", &malfunctionRepairThreshold, 0.0f}}},
        {"Minimap", {{"MinimapRange", &minimapRange, 0.0f}, {"VisibilityRange", &minimapVisibilityRange, 0.0f}}},
        {"CameraShake",
         {{"GlobalMultiplier", &cameraShakeMultiplier, 0.0f},
          {"StrengthMax", &cameraShakeStrengthMax, 0.0f},
          {"Decay", &cameraShakeDecay, 0.0f}}},
        {"WarningScrollSpeeds", {{"actual", &warningScrollActual, 0.0f}, {"history", &warningScrollHistory, 0.0f}}},
        {"WeaponSystems",
         {{"WeaponDirectorThinkTime", &weaponDirectorThinkTime, 0.0f},
          {"SafeToFireCacheTimeOut", &safeToFireCacheTimeOut, 0.0f}}},
        {"LineOfSight",
         {{"TargetHeightAdd", &targetHeightAdd, 5.0f},
          {"ViewerHeightAdd", &viewerHeightAdd, 5.0f},
          {"TargetHeightMul", &targetHeightMul, 0.0f},
          {"ViewerHeightMul", &viewerHeightMul, 0.0f},
          {"VisibleTimeOut", &visibleTimeOut, 0.0f},
          {"InvisibleTimeOut", &invisibleTimeOut, 0.0f}}},
    };
    for (const sTable& table : tables) {
        const cScriptValue sub = globals.Field(table.name);
        if (!sub.IsTable()) ReportMissing(table.name);
        for (const sEntry& entry : table.entries)
            *entry.field = Number(sub, entry.key, entry.missing);
    }
    {
        static constexpr const char* kKillKeys[7] = {"harm", "landed", "soft", "exited", "captured", "sold", "other"};
        const cScriptValue kills = globals.Field("KillReasonMessages");
        if (!kills.IsTable()) ReportMissing("KillReasonMessages");
        for (size_t i = 0; i < killMessages.size(); ++i)
            killMessages[i] = Text(kills, kKillKeys[i]);
    }
    blackoutDefaultTime = Number(globals, "BlackoutDefaultTime");
    {
        const cScriptValue markers = globals.Field("TargetMarkers");
        if (!markers.IsTable()) ReportMissing("TargetMarkers");
        const float radius = Number(markers, "MarkTargetsRadius");
        markTargetsRadiusSquared = radius * radius;
        normalSizeDist = Number(markers, "NormalSizeDist");
        minIconZoom = Number(markers, "MinIconZoom");
        maxIconZoom = Number(markers, "MaxIconZoom");
    }
    {
        const cScriptValue fovs = globals.Field("FOVs");
        if (!fovs.IsTable()) ReportMissing("FOVs");
        fovRatios[0] = 1.0f;
        fovRatios[1] = Number(fovs, "Ship") * kDegreesToRadians / kBaseFieldOfView;
        fovRatios[2] = Number(fovs, "Plane") * kDegreesToRadians / kBaseFieldOfView;
    }
    unitSellTime = Number(globals, "UnitSellTime");
    unitSellTimeSingle = Number(globals, "UnitSellTimeSingle");
    {
        static constexpr const char* kUnitColourKeys[10] = {"us",       "usAI",   "jap",      "japAI",     "neutral",
                                                            "selected", "target", "usTarget", "japTarget", "dead"};
        const cScriptValue colours = globals.Field("MapUnitColors");
        if (!colours.IsTable()) ReportMissing("MapUnitColors");
        for (size_t i = 0; i < mapUnitColours.size(); ++i) {
            const cScriptValue entry = colours.Field(kUnitColourKeys[i]);
            if (!entry.IsTable()) ReportMissing(kUnitColourKeys[i]);
            mapUnitColours[i] = ReadColour(entry);
        }
    }
    const auto readIndexed = [this, &globals](const char* name, auto& out) {
        const cScriptValue colours = globals.Field(name);
        if (!colours.IsTable()) ReportMissing(name);
        for (size_t i = 0; i < out.size(); ++i) {
            const cScriptValue entry = colours.Index(static_cast<int32_t>(i));
            if (!entry.IsTable()) ReportMissing(name);
            out[i] = ReadColour(entry);
        }
    };
    readIndexed("MapMarkerColors", mapMarkerColours);
    readIndexed("ChatColors", chatColours);
    {
        const cScriptValue colours = globals.Field("ChatColors");
        for (size_t i = 0; i < chatColourGiven.size(); ++i)
            chatColourGiven[i] = colours.IsTable() && colours.Index(static_cast<int32_t>(i)).IsTable();
    }
    {
        const cScriptValue sounds = globals.Field("ObjectiveSounds");
        if (!sounds.IsTable()) ReportMissing("ObjectiveSounds");
        size_t n = 0;
        cScriptValue key, value;
        for (bool more = sounds.First(key, value); more; more = sounds.Next(key, value)) {
            if (n >= objectiveSounds.size()) continue;
            const char* text = value.IsString() ? value.ToString() : nullptr;
            objectiveSounds[n++] = cString(text ? text : "");
        }
    }
    mapZoomTime = Number(globals, "MapZoomTime");
    mapGlobalScale = Number(globals, "MapGlobalScale");
    spawnAttemptDelay = Number(globals, "SpawnAttemptDelay", 0.8f);
    spawnPlaneDelayRange = Number(globals, "SpawnPlaneDelayRange", 300.0f);
    spawnPlaneDelayDistance = Number(globals, "SpawnPlaneDelayDistance", 300.0f);
}
