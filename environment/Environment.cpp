#include "environment/Environment.h"

#include "environment/EnvironmentHost.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr double kDay = 24.0;

float Number(const cScriptValue& table, const char* key) {
    const cScriptValue value = table.Field(key);
    return value.IsNumber() ? value.ToFloat() : 0.0f;
}

// Every pair of the table goes into the map through its index operator: the key's text names the
// entry, the value's number is stored. A number key is named as the script would print it.
void ReadNamedNumbers(const cScriptValue& table, cStringNoCaseMap<float>& map) {
    cScriptValue key, value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        cString name;
        if (key.IsString()) {
            const char* text = key.ToString();
            name = cString(text ? text : "");
        } else if (key.IsNumber()) {
            char text[32];
            std::snprintf(text, sizeof text, "%.14g", static_cast<double>(key.ToFloat()));
            name = cString(text);
        } else {
            continue;
        }
        map[name] = value.IsNumber() ? value.ToFloat() : 0.0f;
    }
}

} // namespace

bool MEnvironment::Load() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) return false;
    context.RunFileAll(kFile, false);
    bool found = false;
    {
        const cScriptValue globals = context.Globals().Field("Globals");
        if (globals.IsTable()) {
            Read(globals);
            found = true;
        }
    }
    context.Close();
    return found;
}

void MEnvironment::Read(const cScriptValue& globals) {
    {
        const cScriptValue table = globals.Field("DayTime");
        dayTime = Number(table, "StartDayTimeDefault");
        morningStart = Number(table, "MorningStart");
        morningEnd = Number(table, "MorningEnd");
        eveningStart = Number(table, "EveningStart");
        eveningEnd = Number(table, "EveningEnd");
        nightVisibility = Number(table, "NightVisibility");
        fireMaxModifier = Number(table, "FireMaxModifier");
        smokeMaxModifier = Number(table, "SmokeMaxModifier");
        fireSmokeModifierDuration = Number(table, "FireSmokeModifierDuration");
        highNoonMaxVisionRange = Number(table, "HighNoonMaxVisionRange");
    }
    ReadNamedNumbers(globals.Field("WeatherReconModifiers"), weatherReconModifiers);
    // The map is not asked here: "default" starts at 1 whatever the table says.
    weatherName = cString("default");
    weatherReconModifier = 1.0f;
    {
        const cScriptValue shake = globals.Field("CameraHimbilimbi");
        const cScriptValue frequencies = shake.Field("Frequencies");
        const cScriptValue amplitudes = shake.Field("BaseAmplitudes");
        for (int32_t i = 0; i < 3; ++i) {
            const cScriptValue frequency = frequencies.Index(i + 1);
            shakeFrequencies[i] = frequency.IsNumber() ? frequency.ToFloat() : 0.0f;
            const cScriptValue amplitude = amplitudes.Index(i + 1);
            baseAmplitudes[i] = amplitude.IsNumber() ? amplitude.ToFloat() : 0.0f;
        }
        ReadNamedNumbers(shake.Field("ViewModeAmpMultipliers"), viewModeAmpMultipliers);
        ReadNamedNumbers(shake.Field("WeatherAmpMultipliers"), weatherAmpMultipliers);
    }
    simplifiedReconMultiplier = 1.0f;
    simplifiedSonarMultiplier = 1.0f;
    WrapDayTime();
}

float MEnvironment::WrapHours(double hours) {
    // Whole days come off by division rather than one at a time: subtracting 24 no longer changes a
    // float above about 5e8, and never ends for an infinite time. The results are those of adding
    // or subtracting days one by one: below 0 up into [0, 24), above 24 down into (0, 24].
    if (!std::isfinite(hours)) return 0.0f;
    if (hours < 0.0) {
        const double rest = std::fmod(hours, kDay);
        return static_cast<float>(rest < 0.0 ? rest + kDay : 0.0);
    }
    if (hours > kDay) {
        const double rest = std::fmod(hours, kDay);
        return static_cast<float>(rest == 0.0 ? kDay : rest);
    }
    return static_cast<float>(hours);
}

void MEnvironment::SetDayTime(double hours, double minutes, double seconds, double milliseconds) {
    const double time = hours + minutes / 60.0 + seconds / 3600.0 + milliseconds / 3600000.0;
    if (!std::isfinite(time)) return;
    dayTime = WrapHours(time);
}

void MEnvironment::AddDayTime(double hours, double minutes, double seconds, double milliseconds) {
    const double time = hours + minutes / 60.0 + seconds / 3600.0 + milliseconds / 3600000.0;
    if (!std::isfinite(time)) return;
    dayTime = WrapHours(static_cast<double>(dayTime) + time);
}

void MEnvironment::GetDayTime(int32_t* hours, int32_t* minutes, int32_t* seconds, int32_t* milliseconds) const {
    if (!hours) return;
    *hours = static_cast<int32_t>(dayTime);
    if (!minutes) return;
    const float minuteTime = (dayTime - static_cast<float>(*hours)) * 60.0f;
    *minutes = static_cast<int32_t>(minuteTime);
    if (!seconds) return;
    const float secondTime = (minuteTime - static_cast<float>(*minutes)) * 60.0f;
    *seconds = static_cast<int32_t>(secondTime);
    if (!milliseconds) return;
    *milliseconds = static_cast<int32_t>((secondTime - static_cast<float>(*seconds)) * 1000.0f);
}

float MEnvironment::GetDaylight() const {
    const float d = dayTime;
    if (morningStart > d) return 0.0f;
    if (d < morningEnd) return (d - morningStart) / (morningEnd - morningStart);
    if (d < eveningStart) return 1.0f;
    if (d < eveningEnd) return (eveningEnd - d) / (eveningEnd - eveningStart);
    return 0.0f;
}

void MEnvironment::SetWeather(const cString& name) {
    weatherName = name;
    weatherReconModifier = weatherReconModifiers[name];
    cEnvironmentHost* host = cEnvironmentHost::Current();
    SetViewer(host ? host->Viewer() : nullptr);
}

void MEnvironment::SetViewer(cShakeViewer* camera) {
    if (!camera) return;
    const float m = viewModeAmpMultipliers[cString(camera->GetViewModeName())] * weatherAmpMultipliers[weatherName];
    camera->SetShakeWave(baseAmplitudes[0] * m, baseAmplitudes[1] * m, baseAmplitudes[2] * m, shakeFrequencies[0],
                         shakeFrequencies[1], shakeFrequencies[2]);
}

void MEnvironment::SaveState(cPropertySink& writer) const {
    writer.WriteField("dayTime", cTypedValue::Float(dayTime));
    writer.WriteField("actWeather", cTypedValue::Text(weatherName.CStr()));
}

void MEnvironment::VisitState(cPropertyVisitor& reader) {
    reader.Read("dayTime", cTypedRef::Float(&dayTime));
    cString weather;
    reader.Read("actWeather", cTypedRef::String(&weather));
    SetWeather(weather);
    // A saved time is outside data: it is wrapped like any other, huge or infinite ones included.
    WrapDayTime();
}
