#include "environment/Environment.h"

#include <cmath>

float MEnvironment::FoldDayTime(double hours) {
    // Whole days are taken off by division, not one at a time: a huge time would otherwise keep
    // the loop running for ages (and for ever once a day no longer changes it).
    if (hours < 0.0) {
        const double rest = std::fmod(hours, 24.0);
        return static_cast<float>(rest < 0.0 ? rest + 24.0 : 0.0);
    }
    if (hours > 24.0) {
        const double rest = std::fmod(hours, 24.0);
        return static_cast<float>(rest == 0.0 ? 24.0 : rest);
    }
    return static_cast<float>(hours);
}

void MEnvironment::SetDayTime(double hours, double minutes, double seconds, double milliseconds) {
    const double time = hours + minutes / 60.0 + seconds / 3600.0 + milliseconds / 3600000.0;
    if (!std::isfinite(time)) return;
    dayTime = FoldDayTime(time);
}

void MEnvironment::GetDayTime(int32_t& hours, int32_t& minutes, int32_t& seconds) const {
    hours = static_cast<int32_t>(dayTime);
    const float minuteTime = (dayTime - static_cast<float>(hours)) * 60.0f;
    minutes = static_cast<int32_t>(minuteTime);
    seconds = static_cast<int32_t>((minuteTime - static_cast<float>(minutes)) * 60.0f);
}

void MEnvironment::SetWeather(const cString& name) {
    weather = name;
    weatherRecon = reconModifiers[name.CStr()];
}
