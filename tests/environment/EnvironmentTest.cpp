// The scene environment read from a real "Globals" table: the day time and its wrap (huge and
// infinite times included), the daylight ramps, the weather's recon modifier, the camera-shake
// tuning it gives the camera that moves the view, and its saved state.
#include "environment/Environment.h"

#include "camera/CameraEntity.h"
#include "core/SingletonRegistry.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "script/ScriptValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr const char* kGlobals = R"(
Globals = {
    DayTime = {
        StartDayTimeDefault = 30, MorningStart = 5, MorningEnd = 7, EveningStart = 19, EveningEnd = 21,
        NightVisibility = 0.3, FireMaxModifier = 2, SmokeMaxModifier = 0.5, FireSmokeModifierDuration = 60,
        HighNoonMaxVisionRange = 12000,
    },
    WeatherReconModifiers = { default = 0.25, Storm = 0.5 },
    CameraHimbilimbi = {
        Frequencies = { 7, 9, 5 },
        BaseAmplitudes = { 0.2, 0.3, 0.1 },
        ViewModeAmpMultipliers = { Default = 1, PlanePilot = 0.5 },
        WeatherAmpMultipliers = { default = 1, storm = 2 },
    },
}
)";

class cPilotCamera : public MCameraEntity {
public:
    const char* GetViewModeName() const override { return "PlanePilot"; }
};

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        ASSERT_EQ(context.DoString(kGlobals), 0);
        const cScriptValue globals = context.Globals().Field("Globals");
        environment.Read(globals);
    }
    void TearDown() override {
        context.Close();
        DestroySingletons();
    }

    cScriptContext context;
    MEnvironment environment;
};

} // namespace

TEST_F(EnvironmentTest, LoadReadsTheTablesAndStartsInTheDefaultWeather) {
    // The start time is wrapped like any other: 30 is 6 in the morning.
    EXPECT_EQ(environment.DayTime(), 6.0f);
    EXPECT_EQ(environment.morningStart, 5.0f);
    EXPECT_EQ(environment.eveningEnd, 21.0f);
    EXPECT_EQ(environment.highNoonMaxVisionRange, 12000.0f);
    EXPECT_FLOAT_EQ(environment.nightVisibility, 0.3f);
    EXPECT_STREQ(environment.GetWeatherName().CStr(), "default");
    // The map's own "default" entry is not asked at load.
    EXPECT_EQ(environment.WeatherReconModifier(), 1.0f);
    EXPECT_EQ(environment.simplifiedReconMultiplier, 1.0f);
    EXPECT_EQ(environment.simplifiedSonarMultiplier, 1.0f);
    EXPECT_EQ(environment.shakeFrequencies[1], 9.0f);
    EXPECT_FLOAT_EQ(environment.baseAmplitudes[2], 0.1f);
}

TEST_F(EnvironmentTest, DayTimeWrapsByWholeDaysWhateverItsSize) {
    const struct {
        double hours;
        float expected;
    } cases[] = {
        {25.0, 1.0f},
        {-1.0, 23.0f},
        {24.0, 24.0f},
        {48.0, 24.0f},
        {-24.0, 0.0f},
        {0.0, 0.0f},
        {24.5, 0.5f},
        // Too large for subtracting days one by one: 1e9 = 41,666,666 days and 16 hours.
        {1e9, 16.0f},
        {std::numeric_limits<double>::infinity(), 0.0f},
        {-std::numeric_limits<double>::infinity(), 0.0f},
        {std::numeric_limits<double>::quiet_NaN(), 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MEnvironment::WrapHours(c.hours), c.expected) << c.hours;

    environment.SetDayTime(1e9);
    EXPECT_EQ(environment.DayTime(), 16.0f);
    // A time that is no number leaves the day time as it was.
    environment.SetDayTime(std::numeric_limits<double>::infinity());
    EXPECT_EQ(environment.DayTime(), 16.0f);
    int32_t hours = -1, minutes = -1, seconds = -1, millis = -1;
    environment.SetDayTime(13, 30);
    environment.GetDayTime(&hours, &minutes, &seconds, &millis);
    EXPECT_EQ(hours * 1000000 + minutes * 10000 + seconds * 1000 + millis, 13300000);
    environment.SetDayTime(12, 90, 30, 500);
    int32_t h = -1, m = -1, s = -1, ms = -1;
    environment.GetDayTime(&h, &m, &s, &ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(m, 30);
    EXPECT_EQ(s, 30);
    EXPECT_NEAR(ms, 500, 2);
    // The first missing output ends the computation.
    h = m = s = -1;
    environment.GetDayTime(&h, nullptr, &s);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(s, -1);
    environment.AddDayTime(12);
    EXPECT_NEAR(environment.DayTime(), 1.5 + 1.0 / 120.0 + 0.5 / 3600.0, 1e-5);
}

TEST_F(EnvironmentTest, DaylightRampsUpInTheMorningAndDownInTheEvening) {
    const struct {
        double time;
        float daylight;
    } cases[] = {{0.0, 0.0f},  {5.0, 0.0f},  {6.0, 0.5f},   {6.5, 0.75f}, {7.0, 1.0f}, {12.0, 1.0f},
                 {19.0, 1.0f}, {20.0, 0.5f}, {20.5, 0.25f}, {21.0, 0.0f}, {24.0, 0.0f}};
    for (const auto& c : cases) {
        environment.SetDayTime(c.time);
        EXPECT_FLOAT_EQ(environment.GetDaylight(), c.daylight) << c.time;
    }
}

TEST_F(EnvironmentTest, TheViewerShakesByItsViewModeAndTheWeather) {
    cPilotCamera pilot;
    environment.SetViewer(&pilot);
    EXPECT_FLOAT_EQ(pilot.ShakeAmplitudes()[0], 0.1f);
    EXPECT_FLOAT_EQ(pilot.ShakeAmplitudes()[1], 0.15f);
    EXPECT_FLOAT_EQ(pilot.ShakeAmplitudes()[2], 0.05f);
    EXPECT_EQ(pilot.ShakeFrequencies()[0], 7.0f);
    EXPECT_EQ(pilot.ShakeFrequencies()[2], 5.0f);

    // Names are matched without case: "STORM" finds "Storm" and "storm".
    environment.SetWeather(cString("STORM"));
    EXPECT_EQ(environment.WeatherReconModifier(), 0.5f);
    environment.SetViewer(&pilot);
    EXPECT_FLOAT_EQ(pilot.ShakeAmplitudes()[1], 0.3f);

    // An unknown weather gives no recon bonus and no shake, and becomes known.
    environment.SetWeather(cString("fog"));
    EXPECT_EQ(environment.WeatherReconModifier(), 0.0f);
    EXPECT_TRUE(environment.HasWeatherReconModifier(cString("FOG")));
    MCameraEntity plain;
    environment.SetViewer(&plain);
    EXPECT_EQ(plain.ShakeAmplitudes()[0], 0.0f);
    environment.SetViewer(nullptr);
}

TEST_F(EnvironmentTest, SavedStateComesBackAndAHostileTimeIsWrapped) {
    environment.SetDayTime(18, 15);
    environment.SetWeather(cString("Storm"));
    ASSERT_EQ(context.DoString("saved = {}"), 0);
    {
        const cScriptValue saved = context.Globals().Field("saved");
        cScriptTableWriter writer(saved);
        environment.SaveState(writer);
    }
    MEnvironment restored;
    {
        const cScriptValue globals = context.Globals().Field("Globals");
        restored.Read(globals);
        const cScriptValue saved = context.Globals().Field("saved");
        cScriptTableReader reader(saved);
        restored.VisitState(reader);
    }
    EXPECT_FLOAT_EQ(restored.DayTime(), 18.25f);
    EXPECT_STREQ(restored.GetWeatherName().CStr(), "Storm");
    EXPECT_EQ(restored.WeatherReconModifier(), 0.5f);

    ASSERT_EQ(context.DoString("bad = { dayTime = 1 / 0 }"), 0);
    {
        const cScriptValue bad = context.Globals().Field("bad");
        cScriptTableReader reader(bad);
        restored.VisitState(reader);
    }
    EXPECT_EQ(restored.DayTime(), 0.0f);
    EXPECT_STREQ(restored.GetWeatherName().CStr(), "");
    EXPECT_EQ(restored.WeatherReconModifier(), 0.0f);
}
