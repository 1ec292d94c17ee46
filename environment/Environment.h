#pragma once
// The environment of one mission: the time of day, the weather with its recon modifier, the
// day-time constants that the visibility rules read, the simplified recon and sonar multipliers, and
// the tuning of camera shake by camera view mode and by weather. The game makes one per scene (its
// manager slot 8), loads it from the table "Globals" and deletes it with the scene's other managers.
//
// The three maps are keyed without case, the empty name first. Looking a name up inserts it with
// 0, so an unknown weather or view mode reads as 0 (no recon bonus, no shake) and stays known.
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <array>
#include <cstdint>

class cShakeViewer;
class cPropertySink;
class cPropertyVisitor;
class cScriptValue;

class MEnvironment {
public:
    static constexpr const char* kFile = "Scripts/datatables/Globals.lua";

    // An empty weather name and empty maps; Load sets the rest.
    MEnvironment() = default;
    virtual ~MEnvironment() = default;
    MEnvironment(const MEnvironment&) = delete;
    MEnvironment& operator=(const MEnvironment&) = delete;

    // Runs the globals file in a private script state (never the game's) and reads its "Globals".
    // False when the file gives no such table; the values then stay as they were.
    bool Load();
    // Reads an already loaded "Globals" table: the values of "DayTime", the weather recon
    // modifiers, the camera-shake tuning of "CameraHimbilimbi"; the weather becomes "default" with
    // modifier 1, both multipliers 1, and the day time is wrapped. Missing values read as 0.
    void Read(const cScriptValue& globals);

    // --- Day time ---
    // Sets or adds hours + minutes / 60 + seconds / 3600 + milliseconds / 3,600,000, then wraps.
    // Whole numbers are expected; a sum that is not finite changes nothing.
    void SetDayTime(double hours, double minutes = 0.0, double seconds = 0.0, double milliseconds = 0.0);
    void AddDayTime(double hours, double minutes = 0.0, double seconds = 0.0, double milliseconds = 0.0);
    // The whole hours, then the whole minutes, seconds and milliseconds of what remains. Each output
    // after the first may be null; the first null one ends the computation.
    void GetDayTime(int32_t* hours, int32_t* minutes = nullptr, int32_t* seconds = nullptr,
                    int32_t* milliseconds = nullptr) const;
    float DayTime() const { return dayTime; }
    // Brings the day time into [0, 24] by whole days; 24 itself stays 24 (and so does any positive
    // multiple of it), a time that is not finite becomes 0.
    void WrapDayTime() { dayTime = WrapHours(dayTime); }
    static float WrapHours(double hours);
    // 0 at night, rising from morning start to 1 at morning end, 1 through the day, falling from
    // evening start to 0 at evening end.
    float GetDaylight() const;

    // --- Weather ---
    // The weather and its recon modifier (an unknown name joins the map with 0); the camera mover's
    // shake follows the new weather.
    void SetWeather(const cString& name);
    cString GetWeatherName() const { return weatherName; }
    float WeatherReconModifier() const { return weatherReconModifier; }
    // The map entry of the weather; an unknown name joins the map with 0.
    float& ReconModifierFor(const cString& name) { return weatherReconModifiers[name]; }
    bool HasWeatherReconModifier(const cString& name) const { return weatherReconModifiers.count(name) != 0; }

    // --- Camera shake ---
    // Gives the camera the base amplitudes times the multipliers of its view mode and of the
    // weather, with the shake frequencies; nothing for no camera.
    void SetViewer(cShakeViewer* camera);

    // --- Saved state: "dayTime" and "actWeather" ---
    void SaveState(cPropertySink& writer) const;
    // Reads what SaveState wrote (a missing time reads as 0, a missing weather as the empty name),
    // sets the weather as SetWeather does and wraps the day time.
    void VisitState(cPropertyVisitor& reader);

    // The times of the daylight ramps, hours.
    float morningStart = 0.0f;
    float morningEnd = 0.0f;
    float eveningStart = 0.0f;
    float eveningEnd = 0.0f;
    // Stored as read for the visibility rules.
    float nightVisibility = 0.0f;
    float fireMaxModifier = 0.0f;
    float smokeMaxModifier = 0.0f;
    float fireSmokeModifierDuration = 0.0f;
    float highNoonMaxVisionRange = 0.0f;
    std::array<float, 3> baseAmplitudes{};
    std::array<float, 3> shakeFrequencies{};
    cStringNoCaseMap<float> viewModeAmpMultipliers;
    cStringNoCaseMap<float> weatherAmpMultipliers;
    // Read and written directly by the script functions and the recon tests.
    float simplifiedReconMultiplier = 1.0f;
    float simplifiedSonarMultiplier = 1.0f;

private:
    float dayTime = 0.0f;
    cString weatherName;
    float weatherReconModifier = 1.0f;
    cStringNoCaseMap<float> weatherReconModifiers;
};
