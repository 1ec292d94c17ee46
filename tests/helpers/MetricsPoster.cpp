// A telemetry session over the in-process online service with a signed-in user: it reports one
// single-player mission start on the scene "demo01" and that mission's end with a small score
// record, uploads the records frame by frame and shuts down. The endpoint comes from
// VARDECK_TELEMETRY_URL (or the settings store), as in the game. The log goes to stderr; the exit
// code is 0 when the session was initialised, 1 when telemetry was off.
#include "core/DebugLog.h"
#include "mission/ScoreRecord.h"
#include "online/OnlineService.h"
#include "online/XenonSystemManager.h"
#include "online/telemetry/MetricsSystem.h"
#include "support/StillClock.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

class cPosterSource : public cMetricsGameSource {
public:
    cPosterSource() {
        record.playTime = 42.7f;
        record.missionCompleted = 1;
        record.ranking = 2;
        record.supportGroups = {{1, 3}};
        record.playerKills[1][9][0] = 2; // a torpedo bomber sank a carrier twice
    }
    int32_t MultiplayerMode() const override { return 0; }
    void SendToAllClients(MMultiMsg&) override {}
    int32_t GameMode() const override { return 8; }
    cString SceneName() const override { return cString("demo01"); }
    int32_t Difficulty() const override { return 1; }
    cString PlayerName() const override { return cString("Ann"); }
    cString LocalUnitClassName(int32_t, bool) const override { return cString(); }
    const MScoreRecord* LocalScoreRecord() const override { return &record; }

private:
    MScoreRecord record;
};

} // namespace

int main() {
    SetDebugLogSink([](const char* line) { std::fprintf(stderr, "%s\n", line); });
    auto clock = std::make_unique<cStillClock>();
    auto service = std::make_unique<cOnlineService>();
    service->userSigninState = 2;
    service->userName = "Ann";
    service->userId = 0x00090000000000AAull;
    cOnlineService::Install(std::move(service));
    auto online = std::make_unique<XenonSystemManager>([](int32_t) {}, [](int32_t) {});
    online->RequestSignIn(0);
    for (int i = 0; i < 12; ++i)
        online->Update();

    auto metrics = std::make_unique<MMetricsSystem>(ReadTelemetryEndpoint(), std::make_unique<cPosterSource>());
    const bool initialised = metrics->IsInitialised();
    metrics->MissionStart(1, false);
    metrics->MissionEnd();
    for (int frame = 0; frame < 20; ++frame) {
        metrics->Upload(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    metrics.reset();
    online.reset();
    cOnlineService::Install(nullptr);
    SetDebugLogSink(nullptr);
    return initialised ? 0 : 1;
}
