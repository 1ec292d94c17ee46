#pragma once
// Minimal: the day time and the weather with its recon modifier; it lacks the sky, light, fog and
// wave settings that follow the day time and the weather, and the camera shake of the weather.
//
// The world's environment settings that scripts change during a mission.
#include "core/String.h"

#include <cstdint>
#include <map>
#include <string>

class MEnvironment {
public:
    // The day time becomes hours + minutes / 60 + seconds / 3600 + milliseconds / 3600000, folded
    // into [0, 24] by whole days (24 itself stays 24). A time that is not finite changes nothing.
    void SetDayTime(double hours, double minutes, double seconds, double milliseconds);
    // The whole hours, minutes and seconds of the day time, each truncated.
    void GetDayTime(int32_t& hours, int32_t& minutes, int32_t& seconds) const;
    float DayTime() const { return dayTime; }

    // The weather and its recon modifier from the modifiers map; a name the map lacks joins it with
    // the modifier 0.
    void SetWeather(const cString& name);
    const cString& Weather() const { return weather; }
    float WeatherReconModifier() const { return weatherRecon; }
    void SetWeatherReconModifier(const cString& name, float modifier) { reconModifiers[name.CStr()] = modifier; }
    bool HasWeatherReconModifier(const cString& name) const { return reconModifiers.count(name.CStr()) != 0; }

    // The day time folded as SetDayTime folds it.
    static float FoldDayTime(double hours);

private:
    float dayTime = 12.0f;
    cString weather = cString("default");
    float weatherRecon = 1.0f;
    std::map<std::string, float> reconModifiers;
};
