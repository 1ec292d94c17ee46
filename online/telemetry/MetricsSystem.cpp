#include "online/telemetry/MetricsSystem.h"

#include "core/DebugLog.h"
#include "core/random/RandomThreads.h"
#include "mission/ScoreRecord.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "online/XenonSystemManager.h"
#include "online/stdnet/MemoryPoolAllocator.h"
#include "online/stdnet/Runtime.h"
#include "online/stdnet/Url.h"
#include "online/telemetry/HttpTransmitter.h"
#include "online/telemetry/Queue.h"
#include "online/telemetry/StoredValues.h"
#include "platform/env/Environment.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

namespace {

const char* const kUnitKindNames[MMetricsSystem::kUnitKindCount] = {
    "cv",      "dd",    "pt",   "bb",  "cacl",     "ak",    "landing", "lbomb", "dbomb", "tbomb",
    "fighter", "recon", "kami", "sub", "lvehicle", "lfort", "af",      "sy",    "",      ""};
// The kinds that take part in a kill or damage pair: 0 to 17.
constexpr int32_t kNamedKinds = 18;

const char* const kRecordNames[MMetricsSystem::kRecordCount] = {
    "Score_MissionEnd", "Score_Spawns",       "Score_AISpawns",    "Score_UnitSells",     "Score_RemainingUnits",
    "Score_UnitUsages", "Score_SuicideUnits", "Score_PlayerKills", "Score_PlayerDamages", ""};

// The stored endpoint: a text value under the game's key.
constexpr const char* kTelemetryUrlValue = "TelemetryUrl";

const char* const kGameModeNames[] = {
    "IslandCapture1v1", "IslandCapture2v2", "IslandCapture3v3", "IslandCapture4v4", "Duel", "Escort", "Siege",
    "Competitive",      "SINGLEGame",       "EngineMovie"};

// The library's memory: one pool over a static buffer, kept until the process ends.
void StartTelemetryLibrary() {
    alignas(16) static unsigned char buffer[1048576];
    static xqstdnet::ZMemoryPoolAllocator MetricsPoolAllocator(buffer, sizeof buffer);
    // Installed at every start: a test may have put its own allocator in the slot meanwhile.
    xqstdnet::SetAllocator(&MetricsPoolAllocator);
    xqstdnet::StartSockets();
}

MMetricsSystem::sTime SystemTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    MMetricsSystem::sTime time;
    time.year = utc.tm_year + 1900;
    time.month = utc.tm_mon + 1;
    time.day = utc.tm_mday;
    time.hour = utc.tm_hour;
    time.minute = utc.tm_min;
    time.second = utc.tm_sec;
    time.milliseconds =
        int32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return time;
}

xqstdnet::ZString Text(const cString& text) {
    return xqstdnet::ZString(text.CStr());
}

cString Decimal(int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return cString(text);
}

} // namespace

std::string ReadTelemetryEndpoint() {
    std::string value;
    if (platform::GetEnvironmentValue("VARDECK_TELEMETRY_URL", value)) return value;
    if (platform::cSettingsStore* store = platform::GetSettingsStore())
        if (store->ReadText(platform::kGameSettingsKey, kTelemetryUrlValue, value)) return value;
    return std::string();
}

MMetricsSystem::MMetricsSystem(std::string endpoint, std::unique_ptr<cMetricsGameSource> gameSource, Clock timeSource)
    : source(std::move(gameSource)), clock(timeSource ? std::move(timeSource) : Clock(SystemTime)) {
    Init(endpoint);
}

MMetricsSystem::~MMetricsSystem() {
    if (initialised) {
        // Flushed first, so that the transmitter's stop still posts what is queued.
        queue->Flush();
        transmitter->Stop();
        delete queue;
        delete transmitter;
        xqmetrics::SetTransmitter(nullptr);
        xqstdnet::WaitForThreads();
        xqstdnet::StopSockets();
        xqstdnet::DestroySingletons();
    }
}

void MMetricsSystem::Init(const std::string& endpoint) {
    for (int32_t a = 0; a < kUnitKindCount; ++a) {
        unitKindUsed[a] = a < kNamedKinds;
        for (int32_t v = 0; v < kUnitKindCount; ++v) {
            // Attackers that never kill anything counted here (ak, lvehicle, af, sy) and a landing
            // craft against a battleship have no pair name.
            const bool silentAttacker = a == 5 || a == 14 || a == 16 || a == 17;
            killPairUsed[a][v] = a < kNamedKinds && v < kNamedKinds && !silentAttacker && !(a == 6 && v == 3);
        }
    }
    if (!initialised && !endpoint.empty()) {
        if (endpoint.size() >= sizeof endpointText) {
            DebugPrintf("MetricsSystem endpoint longer than %d characters: telemetry stays off", kEndpointSize - 1);
        } else {
            StartTelemetryLibrary();
            std::memcpy(endpointText, endpoint.c_str(), endpoint.size() + 1);
            const xqstdnet::ZUrl url(endpointText);
            if (!url.IsValid()) {
                DebugPrintf("MetricsSystem endpoint %s is no HTTP address: telemetry stays off", endpointText);
                xqstdnet::StopSockets();
            } else {
                queue = new xqmetrics::ZQueue();
                transmitter = new xqmetrics::ZHttpTransmitter(url);
                if (queue && transmitter) {
                    xqmetrics::SetTransmitter(transmitter);
                    initialised = true;
                    DebugPrintf("MetricsSystem ... Initialised ... %s", endpointText);
                } else {
                    delete queue;
                    delete transmitter;
                    queue = nullptr;
                    transmitter = nullptr;
                    xqstdnet::StopSockets();
                }
            }
        }
    }
    // The locale layer has no nation id: Windows' "unknown" case, which is 0.
    geoId = 0;
    std::strcpy(sessionId, "NULL");
    uploadIndex = kRecordCount;
}

char MMetricsSystem::EncodeSymbol(int32_t value) {
    if (value >= 0 && value <= 9) return char('0' + value);
    if (value >= 10 && value <= 36) return char(value + 55);
    if (value >= 37 && value <= 52) return char(value + 29);
    static const char kMarks[] = "+-[]{}_!.,()";
    if (value >= 53 && value <= 64) return kMarks[value - 53];
    return '@';
}

const char* MMetricsSystem::UnitKindName(int32_t kind) {
    return kind >= 0 && kind < kUnitKindCount ? kUnitKindNames[kind] : "";
}

const char* MMetricsSystem::RecordName(int32_t index) {
    return index >= 0 && index < kRecordCount ? kRecordNames[index] : "";
}

const char* MMetricsSystem::GameModeName(int32_t mode) {
    return mode >= 0 && mode < int32_t(sizeof kGameModeNames / sizeof kGameModeNames[0]) ? kGameModeNames[mode] : "";
}

bool MMetricsSystem::IsEligible() const {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    if (!online || !online->IsActive()) return false;
    const int32_t state = online->GetSigninState();
    return (state == 1 || state == 2) && online->GetSigninInfoFlag();
}

void MMetricsSystem::GenerateSessionId() {
    const cString name = source ? source->PlayerName() : cString();
    const int32_t length = name.Length();
    const char* units = name.CStr();
    const sTime now = clock();
    sessionId[0] = ' ';
    sessionId[1] = EncodeSymbol(now.year - 2008);
    sessionId[2] = EncodeSymbol(now.month);
    sessionId[3] = EncodeSymbol(now.day);
    sessionId[4] = EncodeSymbol(now.hour);
    sessionId[5] = EncodeSymbol(now.minute);
    sessionId[6] = EncodeSymbol(now.second);
    sessionId[7] = EncodeSymbol(now.milliseconds % 64);
    sessionId[8] = now.milliseconds > 64 ? EncodeSymbol((now.milliseconds - 64) % 64) : '0';
    for (int32_t position = 9, i = 1; position < 23; ++position, i += 2) {
        if (i < length) {
            const int32_t sum =
                int32_t(static_cast<signed char>(units[i])) + static_cast<signed char>(units[i - 1]) - 64;
            sessionId[position] = EncodeSymbol(sum % 64);
        } else {
            sessionId[position] = EncodeSymbol(int32_t(RandomUInt(0) % 64));
        }
    }
    sessionId[23] = 0;
    DebugPrintf("Generated Session id %s", sessionId);
}

void MMetricsSystem::MakeTimeStamp() {
    const sTime now = clock();
    char text[64];
    std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    timeStamp = cString(text);
}

cString MMetricsSystem::PlayerIdText() const {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    if (!online || !online->IsActive()) return cString("none");
    char text[24];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(online->GetUserXuid()));
    return cString(text);
}

void MMetricsSystem::SetSessionId(const cString& id) {
    const int32_t length = id.Length() < 23 ? id.Length() : 23;
    std::memcpy(sessionId, id.CStr(), size_t(length));
    sessionId[length] = 0;
}

void MMetricsSystem::MissionStart(int32_t kind, bool checkpoint) {
    if (!IsEligible()) return;
    DebugPrintf("MMetricsSystem MissionStart Call");
    const int32_t mode = source ? source->MultiplayerMode() : 0;
    if (mode == 0 || mode == 1) {
        GenerateSessionId();
        if (mode == 1 && source) {
            // Sent before anything else, with the blank still at position 0.
            MMetricsSessionMsg message;
            message.sessionId = cString(sessionId);
            source->SendToAllClients(message);
        }
    }
    fromCheckpoint = checkpoint;
    if (!initialised) return;
    queue->SetTransmitThreshold(1);
    xqmetrics::ZMetric* metric = queue->CreateMetric("MissionStart");
    if (!metric) return;
    sessionId[0] = 'A';
    const cString scene = source ? source->SceneName() : cString();
    std::snprintf(mapName, sizeof mapName, "%.53s", scene.CStr());
    switch (kind) {
    case 1:
        metric->Set(xqstdnet::ZString("ModString"), new StoredText(xqstdnet::ZString("Single")));
        sessionId[0] = 'S';
        break;
    case 5:
        metric->Set(xqstdnet::ZString("ModString"), new StoredText(xqstdnet::ZString("TranindGround")));
        sessionId[0] = 'T';
        break;
    case 3:
        metric->Set(xqstdnet::ZString("ModString"), new StoredText(xqstdnet::ZString("Skirmish")));
        sessionId[0] = 'K';
        break;
    case 9: {
        metric->Set(xqstdnet::ZString("ModString"), new StoredText(xqstdnet::ZString("Multi")));
        const int32_t gameMode = source ? source->GameMode() : 0;
        static const char kLetters[] = "IIIIDEGC";
        sessionId[0] = gameMode >= 0 && gameMode <= 7 ? kLetters[gameMode] : 'X';
        break;
    }
    default:
        break;
    }
    const cString unit = source ? source->LocalUnitClassName(kind, fromCheckpoint) : cString();
    metric->Set(xqstdnet::ZString("SiD"), new StoredText(xqstdnet::ZString(sessionId)));
    metric->Set(xqstdnet::ZString("Mod"), new StoredText(Text(Decimal(static_cast<signed char>(sessionId[0])))));
    metric->Set(xqstdnet::ZString("MapName"), new StoredText(xqstdnet::ZString(mapName)));
    metric->Set(xqstdnet::ZString("Version"), new StoredText(xqstdnet::ZString(kVersion)));
    metric->Set(xqstdnet::ZString("PlayerName"), new StoredText(Text(PlayerIdText())));
    metric->Set(xqstdnet::ZString("Unit"), new StoredText(unit.Length() > 0 ? Text(unit) : xqstdnet::ZString("none")));
    metric->Set(xqstdnet::ZString("Diff"), new StoredText(Text(Decimal(source ? source->Difficulty() : 0))));
    metric->Set(xqstdnet::ZString("CheckPoint"), new StoredChar(fromCheckpoint ? 1 : 0));
    metric->Set(xqstdnet::ZString("Location"), new StoredInt(geoId));
    MakeTimeStamp();
    metric->Set(xqstdnet::ZString("TimeStamp"), new StoredText(Text(timeStamp)));
    if (!queue->Add(metric)) {
        DebugPrintf("Metrics_System Error Add Metrics to Q state %s", "refused");
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    sessionStarted = true;
}

void MMetricsSystem::SendHardware(const Pairs& pairs) {
    if (!initialised || !IsEligible()) return;
    queue->SetTransmitThreshold(1);
    xqmetrics::ZMetric* metric = queue->CreateMetric("Hardwares");
    if (!metric) return;
    for (const auto& [key, value] : pairs) {
        DebugPrintf("Hardwares %s %s", key.CStr(), value.CStr());
        metric->Set(Text(key), new StoredText(Text(value)));
    }
    metric->Set(xqstdnet::ZString("Location"), new StoredInt(geoId));
    MakeTimeStamp();
    metric->Set(xqstdnet::ZString("TimeStamp"), new StoredText(Text(timeStamp)));
    queue->Add(metric);
}

const MMetricsSystem::Pairs& MMetricsSystem::GetRecord(int32_t index) const {
    static const Pairs empty;
    const auto found = records.find(index);
    return found == records.end() ? empty : found->second;
}

void MMetricsSystem::AddRecordHeader(Pairs& pairs) const {
    pairs.emplace_back("SiD", sessionId);
    pairs.emplace_back("Mod", Decimal(static_cast<signed char>(sessionId[0])));
    pairs.emplace_back("Version", kVersion);
}

void MMetricsSystem::MissionEnd() {
    DebugPrintf("Metrics_System MissionEnd Called");
    if (!initialised || !IsEligible()) return;
    if (!sessionStarted) GenerateSessionId();
    for (int32_t i = 0; i < kRecordCount; ++i)
        recordReady[i] = false;
    records.clear();
    uploadIndex = 0;
    const MScoreRecord* score = source ? source->LocalScoreRecord() : nullptr;
    if (score) {
        Pairs& summary = records[0];
        AddRecordHeader(summary);
        summary.emplace_back("MapName", "OMMBIE");
        summary.emplace_back("PlayerName", PlayerIdText());
        summary.emplace_back("Mode", GameModeName(source->GameMode()));
        summary.emplace_back("Unit", "ladik");
        summary.emplace_back("Bandwidth_up", "0");
        summary.emplace_back("Bandwidth_down", "0");
        summary.emplace_back("End_State", "Normal");
        summary.emplace_back("play_time", Decimal(int32_t(score->playTime)));
        summary.emplace_back("mission_completed", Decimal(score->missionCompleted));
        summary.emplace_back("ranking", Decimal(score->ranking));
        summary.emplace_back("completion_time", Decimal(int32_t(score->completionTime)));
        summary.emplace_back("slot", Decimal(score->playerSlot));
        summary.emplace_back("map_usage", Decimal(int32_t(score->mapUsage)));
        summary.emplace_back("total_action_score", Decimal(score->totals[MScoreRecord::kTotalAction]));
        summary.emplace_back("total_ship_score", Decimal(score->totals[MScoreRecord::kTotalShip]));
        summary.emplace_back("total_plane_score", Decimal(score->totals[MScoreRecord::kTotalPlane]));
        summary.emplace_back("total_command_score", Decimal(score->totals[MScoreRecord::kTotalCommand]));
        summary.emplace_back("total_badge_score", Decimal(score->totals[MScoreRecord::kTotalBadge]));
        summary.emplace_back("total_score", Decimal(score->totals[MScoreRecord::kTotalAll]));
        summary.emplace_back("CheckPoint", fromCheckpoint ? "1" : "0");
        summary.emplace_back("Location", Decimal(geoId));
        MakeTimeStamp();
        summary.emplace_back("TimeStamp", timeStamp);
        recordReady[0] = true;

        // Kinds outside 0-17 have no name and are left out before they index anything.
        auto named = [](int32_t kind) { return kind >= 0 && kind < kNamedKinds; };
        auto counts = [&](int32_t index, const MScoreRecord::CategoryCounts& source) {
            if (source.empty()) return;
            Pairs& pairs = records[index];
            AddRecordHeader(pairs);
            for (const auto& [kind, count] : source)
                if (named(kind) && unitKindUsed[kind]) pairs.emplace_back(kUnitKindNames[kind], Decimal(count));
            recordReady[index] = true;
        };
        counts(1, score->supportGroups);
        counts(2, score->generatedGroups);
        counts(3, score->soldUnits);
        if (!score->unitsRemaining.empty()) {
            Pairs& pairs = records[4];
            AddRecordHeader(pairs);
            const auto group = score->unitsRemaining.find(0);
            if (group != score->unitsRemaining.end())
                for (const auto& [kind, count] : group->second)
                    if (named(kind) && unitKindUsed[kind]) pairs.emplace_back(kUnitKindNames[kind], Decimal(count));
            recordReady[4] = true;
        }
        if (!score->unitUsage.empty()) {
            Pairs& pairs = records[5];
            AddRecordHeader(pairs);
            for (const auto& [kind, usage] : score->unitUsage)
                if (usage > 1.0f && named(kind) && unitKindUsed[kind])
                    pairs.emplace_back(kUnitKindNames[kind], Decimal(int32_t(usage)));
            recordReady[5] = true;
        }
        counts(6, score->unitsLostByOwnFault);
        auto pairName = [](int32_t attacker, int32_t victim) {
            return cString((std::string(kUnitKindNames[attacker]) + "-" + kUnitKindNames[victim]).c_str());
        };
        if (!score->playerKills.empty()) {
            Pairs& pairs = records[7];
            AddRecordHeader(pairs);
            const auto group = score->playerKills.find(1);
            if (group != score->playerKills.end())
                for (const auto& [attacker, victims] : group->second)
                    for (const auto& [victim, count] : victims)
                        if (named(attacker) && named(victim) && killPairUsed[attacker][victim])
                            pairs.emplace_back(pairName(attacker, victim), Decimal(count));
            recordReady[7] = true;
        }
        if (!score->playerDamage.empty()) {
            Pairs& pairs = records[8];
            AddRecordHeader(pairs);
            for (const auto& [attacker, groups] : score->playerDamage) {
                const auto group = groups.find(1);
                if (group == groups.end()) continue;
                for (const auto& [victim, count] : group->second)
                    if (named(attacker) && named(victim) && killPairUsed[attacker][victim])
                        pairs.emplace_back(pairName(attacker, victim), Decimal(count));
            }
            recordReady[8] = true;
        }
    }
    DebugPrintf("Metrics_System MissionEnd Call End");
    uploadIndex = 0;
}

void MMetricsSystem::Upload(float) {
    if (!initialised || uploadIndex >= kRecordCount) return;
    DebugPrintf("Metrics_System UpLoading %s Metrics", kRecordNames[uploadIndex]);
    if (!queue->HasRoom()) return;
    if (!recordReady[uploadIndex]) {
        ++uploadIndex;
        return;
    }
    xqmetrics::ZMetric* metric = queue->CreateMetric(kRecordNames[uploadIndex]);
    if (!metric) return;
    for (const auto& [key, value] : GetRecord(uploadIndex))
        metric->Set(Text(key), new StoredText(Text(value)));
    if (!queue->Add(metric)) {
        DebugPrintf("Metrics_System Error Add %s Metrics to Q", kRecordNames[uploadIndex]);
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        return;
    }
    ++uploadIndex;
}
