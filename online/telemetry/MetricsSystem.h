#pragma once
// The game's telemetry session: gives every mission a session id that the host hands to its
// clients, and queues the metrics "MissionStart", "Hardwares" and the nine mission-end records,
// which the transmitter thread posts to the telemetry endpoint. Metrics are made only for an
// active, signed-in user.
//
// Telemetry is off unless an endpoint is configured: with an empty endpoint no library, queue,
// thread or socket is started, and only the session ids are made. Created last by the
// application's Init, deleted last by its Deinit.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "online/telemetry/MetricsGameSource.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace xqmetrics {
class ZQueue;
class ZHttpTransmitter;
} // namespace xqmetrics

// The endpoint: the environment value VARDECK_TELEMETRY_URL when set, else the settings store's
// value "TelemetryUrl" under the game's key; empty means off.
std::string ReadTelemetryEndpoint();

class MMetricsSystem : public cRegisteredSingleton<MMetricsSystem> {
public:
    // A moment in UTC.
    struct sTime {
        int32_t year = 2008, month = 1, day = 1, hour = 0, minute = 0, second = 0, milliseconds = 0;
    };
    using Clock = std::function<sTime()>;
    using Pairs = std::vector<std::pair<cString, cString>>;

    static constexpr int32_t kRecordCount = 10;
    static constexpr int32_t kUnitKindCount = 20;
    static constexpr int32_t kEndpointSize = 150;
    static constexpr const char* kVersion = "ZKT_PC_RELEASE_v1.2";

    // Runs Init with the endpoint; the source may be null (no game: no scene, no score record).
    explicit MMetricsSystem(std::string endpoint = std::string(), std::unique_ptr<cMetricsGameSource> source = nullptr,
                            Clock clock = Clock());
    ~MMetricsSystem() override;
    MMetricsSystem(const MMetricsSystem&) = delete;
    MMetricsSystem& operator=(const MMetricsSystem&) = delete;

    static char EncodeSymbol(int32_t value);
    // The unit-kind key of the mission-end records ("cv" ... "sy"), empty for kinds 18 and above.
    static const char* UnitKindName(int32_t kind);
    // The metric name of a mission-end record (empty for 9).
    static const char* RecordName(int32_t index);
    static const char* GameModeName(int32_t mode);

    bool IsEligible() const;
    void MissionStart(int32_t kind, bool fromCheckpoint);
    void SetSessionId(const cString& id);
    void SendHardware(const Pairs& pairs);
    void MissionEnd();
    // One built mission-end record a frame to the queue.
    void Upload(float time);

    void GenerateSessionId();
    void MakeTimeStamp();

    bool IsInitialised() const { return initialised; }
    const char* GetSessionId() const { return sessionId; }
    const cString& GetTimeStamp() const { return timeStamp; }
    int32_t GetUploadIndex() const { return uploadIndex; }
    bool IsRecordReady(int32_t index) const { return recordReady[index]; }
    const Pairs& GetRecord(int32_t index) const;
    bool IsUnitKindUsed(int32_t kind) const { return unitKindUsed[kind]; }
    bool IsKillPairUsed(int32_t attacker, int32_t victim) const { return killPairUsed[attacker][victim]; }
    xqmetrics::ZQueue* GetQueue() const { return queue; }
    xqmetrics::ZHttpTransmitter* GetTransmitter() const { return transmitter; }

private:
    void Init(const std::string& endpoint);
    void AddRecordHeader(Pairs& pairs) const;
    cString PlayerIdText() const;

    std::map<int32_t, Pairs> records;
    char endpointText[kEndpointSize] = {};
    int32_t geoId = 0;
    cString timeStamp;
    bool unitKindUsed[kUnitKindCount] = {};
    bool killPairUsed[kUnitKindCount][kUnitKindCount] = {};
    bool recordReady[kRecordCount] = {};
    char sessionId[24] = {};
    char mapName[54] = {};
    int32_t uploadIndex = kRecordCount;
    xqmetrics::ZQueue* queue = nullptr;
    xqmetrics::ZHttpTransmitter* transmitter = nullptr;
    bool initialised = false;
    bool fromCheckpoint = false;
    bool sessionStarted = false;
    std::unique_ptr<cMetricsGameSource> source;
    Clock clock;
};
