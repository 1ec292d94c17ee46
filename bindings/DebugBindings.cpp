// Debugging aids that scripts call (most of them do nothing), the random number source, the
// distance unit, the depth-of-field settings and the game-flow functions of the debug menu.
#include "bindings/DebugBindings.h"
#include "bindings/PerfTimings.h"

#include "ai/AIDebugSwitches.h"
#include "bindings/BindingFrame.h"
#include "core/DebugLog.h"
#include "core/Util.h"
#include "core/random/RandomThreads.h"
#include "core/view/FocusControl.h"
#include "files/FileSystem.h"
#include "media/PlayerSettings.h"
#include "net/NetworkStatistics.h"
#include "platform/clock/PerformanceCounter.h"
#include "render/PostProcessPipeline.h"
#include "script/ScriptWatchList.h"
#include "world/GameWorld.h"
#include "world/update/WorldClock.h"

#include <cstdio>

namespace {

// What StartMeasure stored; StopMeasure measures from it (zero before any start).
struct sMeasureStart {
    int32_t frame = 0;
    float gameTime = 0.0f;
    int64_t counter = 0;
};
sMeasureStart g_measure;

int32_t TruncateFloat(float value) {
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return 0;
    return static_cast<int32_t>(value);
}

} // namespace

cString FormatMeasure(int32_t frames, double seconds) {
    char text[160];
    const double fps = seconds != 0.0 ? frames / seconds : 0.0;
    std::snprintf(text, sizeof text, "tickcount:%d realtime:%f ms fps:%f\n", frames, seconds * 1000.0, fps);
    return cString(text);
}

int32_t ScriptRandom(int32_t count, int32_t min, int32_t max) {
    if (count == 0) return TruncateFloat(RandomFloat(1, 0.0f, 32767.0f));
    if (count == 1) return TruncateFloat(RandomFloat(1, 0.0f, static_cast<float>(min) + 1.0f));
    return TruncateFloat(RandomFloat(1, static_cast<float>(min), static_cast<float>(max) + 1.0f));
}

// The debug aids that do nothing, whatever they are given.
SCRIPT_BINDING(Log) {
    return 0;
}
SCRIPT_BINDING(LogToFile) {
    return 0;
}
SCRIPT_BINDING(SETLOG) {
    return 0;
}
SCRIPT_BINDING(LogToConsole) {
    return 0;
}
SCRIPT_BINDING(Assert) {
    return 0;
}
SCRIPT_BINDING(UnlockAllMission) {
    return 0;
}
SCRIPT_BINDING(Dump) {
    return 0;
}
SCRIPT_BINDING(Loading_Progress) {
    return 0;
}
SCRIPT_BINDING(MemoryStatus) {
    return 0;
}
SCRIPT_BINDING(dprintf) {
    return 0;
}
SCRIPT_BINDING(PirraAction) {
    return 0;
}
SCRIPT_BINDING(TSetCamMode) {
    return 0;
}
SCRIPT_BINDING(TAddCamPos) {
    return 0;
}
SCRIPT_BINDING(TAddLookatPos) {
    return 0;
}

SCRIPT_BINDING(DoFileOutsideMPAK) {
    const char* name = f.Text(0);
    if (name) f.Context().RunFileAll(cString(name), false);
    return 0;
}

SCRIPT_BINDING(random) {
    const int32_t count = f.Count();
    if (count >= 3) return 0;
    f.PushInt(ScriptRandom(count, count >= 1 ? f.Integer(0) : 0, count >= 2 ? f.Integer(1) : 0));
    return f.Results();
}

SCRIPT_BINDING(GetMeasure) {
    f.PushText(sPlayerSettings::Current().imperial ? "globals.mile" : "globals.kilometer");
    return f.Results();
}

SCRIPT_BINDING(SETDOF) {
    GetFocusState().SetParameters(f.Number(0), f.Number(1));
    return 0;
}

SCRIPT_BINDING(GameTime) {
    f.PushFloat(GetWorldClock().worldTime);
    return f.Results();
}

SCRIPT_BINDING(TerminateExecution) {
    if (cGameFlow* flow = GetGameFlow()) flow->RequestQuit();
    return 0;
}

SCRIPT_BINDING(Mpak) {
    const char* name = f.Text(0);
    if (cFileSystem* fileSystem = GetFileSystem(); fileSystem && name) fileSystem->BeginFileBlock(cString(name), true);
    return 0;
}

SCRIPT_BINDING(Region) {
    f.PushText(GetSalesRegion());
    return f.Results();
}

SCRIPT_BINDING(StartMeasure) {
    g_measure.frame = g_World ? g_World->frameCounter : 0;
    g_measure.gameTime = g_World ? g_World->gameTime : 0.0f;
    g_measure.counter = platform::QueryPerformanceCounter();
    return 0;
}

SCRIPT_BINDING(StopMeasure) {
    const int32_t frames = (g_World ? g_World->frameCounter : 0) - g_measure.frame;
    const int64_t frequency = platform::QueryPerformanceFrequency();
    const double seconds =
        frequency > 0 ? static_cast<double>(platform::QueryPerformanceCounter() - g_measure.counter) / frequency : 0.0;
    DebugPrintf("%s", FormatMeasure(frames, seconds).CStr());
    return 0;
}

SCRIPT_BINDING(SetMotionBlurParams) {
    const float start = f.Number(0);
    const float end = f.Number(1);
    const float scale = f.Number(2);
    cPostProcessPipeline::sMotionBlurSettings record;
    record.maxVelocity = 1.0f;
    record.velocityScale = 0.5f;
    record.minSpeed = start;
    // A scale of 0 or less (or none) would make the divider infinite or meaningless: it is 1 then.
    record.divider = scale > 0.0f ? (end - start) / scale : 1.0f;
    record.maxBlur = scale;
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance()) pipeline->SetMotionBlurSettings(record);
    return 0;
}

SCRIPT_BINDING(SetShipDebugFilter) {
    AIDebugSwitches::shipFilter = f.Integer(0);
    return 0;
}

SCRIPT_BINDING(AvoidZoneDebugLayer) {
    AIDebugSwitches::avoidZoneLayer = f.Integer(0);
    return 0;
}

SCRIPT_BINDING(AddWatch) {
    const char* name = f.Text(0);
    if (cScriptWatchList* watches = g_World ? g_World->ScriptWatches() : nullptr; watches && name)
        watches->Add(cString(name));
    return 0;
}

SCRIPT_BINDING(RemoveWatch) {
    const char* name = f.Text(0);
    if (cScriptWatchList* watches = g_World ? g_World->ScriptWatches() : nullptr; watches && name)
        watches->Remove(cString(name));
    return 0;
}

SCRIPT_BINDING(NetworkLog) {
    cNetworkStatistics* statistics = cNetworkStatistics::Instance();
    if (statistics && f.Count() == 1) statistics->SetLogName(f.String(0));
    const bool host = g_World && g_World->session.Mode() == MMultiPlayer::kModeHost;
    f.PushBool(statistics && statistics->OpenNetLogFiles(host));
    return f.Results();
}

SCRIPT_BINDING(PerfTimingStart) {
    GetPerfTimings()->Start(f.String(0));
    return 0;
}

SCRIPT_BINDING(PerfTimingEnd) {
    GetPerfTimings()->End(f.String(0));
    return 0;
}
