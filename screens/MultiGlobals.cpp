#include "screens/MultiGlobals.h"

#include "core/DebugLog.h"
#include "net/LatencySimulation.h"
#include "net/NetworkConsoleSend.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <atomic>

namespace {

constexpr const char* kMultiGlobalsFile = "Scripts\\datatables\\MultiGlobals.lua";
constexpr float kDefaultLatencyMin = 0.0f;
constexpr float kDefaultLatencyMax = 1000.0f;
constexpr float kDefaultPacketDrop = 0.0f;
constexpr float kDefaultSyncSendWeight = 1.0f;

std::atomic<bool> g_loaded{false};

// The key as a whole number, or false with a log line naming the table it was found in.
bool WholeKey(const cScriptValue& key, const char* table, int32_t& out) {
    if (key.GetWholeNumber(out)) return true;
    DebugPrintf("MultiGlobals: %s: skipped the entry with key %s: not a whole number", table,
                key.ToDisplayText().CStr());
    return false;
}

} // namespace

MMultiGlobals* GetMultiGlobals() {
    return MMultiGlobals::GetOrCreate();
}

bool MMultiGlobals::IsLoaded() {
    return g_loaded.load(std::memory_order_acquire);
}

void MMultiGlobals::Load() {
    cScriptContext context;
    if (context.Open(cScriptContext::kMaskBase, kDataScriptLimits)) {
        context.RunFileAll(kMultiGlobalsFile, false);
        const cScriptValue globals = context.Globals();
        cScriptValue key;
        cScriptValue value;

        const cScriptValue latency = globals.Field("LatencyLevel");
        for (bool more = latency.First(key, value); more; more = latency.Next(key, value)) {
            int32_t n = 0;
            if (!WholeKey(key, "LatencyLevel", n)) continue;
            const float minLatency = value.Field("Latency_Min").ToFloatOr(kDefaultLatencyMin);
            const float maxLatency = value.Field("Latency_Max").ToFloatOr(kDefaultLatencyMax);
            const float drop = value.Field("Packet_Drop").ToFloatOr(kDefaultPacketDrop);
            const float weight = value.Field("Sync_Send_Weight").ToFloatOr(kDefaultSyncSendWeight);
            if (!SetLatencySimulationLevel(n - 1, maxLatency, minLatency, drop, weight))
                DebugPrintf("MultiGlobals: LatencyLevel: skipped level %d: the network has levels 1 to %d", n,
                            kLatencyLevelCount);
            else if (cNetworkConsoleSend* transport = cNetworkConsoleSend::Instance())
                transport->SetLatencyLevel(n - 1, maxLatency, minLatency, drop, weight);
        }

        const cScriptValue bandwidth = globals.Field("BandwithLevels");
        for (bool more = bandwidth.First(key, value); more; more = bandwidth.Next(key, value)) {
            int32_t n = 0;
            int32_t level = 0;
            if (!WholeKey(key, "BandwithLevels", n)) continue;
            if (value.GetWholeNumber(level)) {
                bandwidthLevels[n] = level;
            } else {
                DebugPrintf("MultiGlobals: BandwithLevels: skipped level %d: not a whole number", n);
            }
        }

        const cScriptValue ping = globals.Field("PingLevelsForLobby");
        for (bool more = ping.First(key, value); more; more = ping.Next(key, value)) {
            int32_t n = 0;
            if (!WholeKey(key, "PingLevelsForLobby", n)) continue;
            if (value.IsNumber()) {
                pingLevels[n] = value.ToFloat();
            } else {
                DebugPrintf("MultiGlobals: PingLevelsForLobby: skipped level %d: not a number", n);
            }
        }

        for (auto& [setting, option] : defaultOptions)
            option = 0;
        const cScriptValue lobby = globals.Field("MultiLobbySettings");
        for (bool more = lobby.First(key, value); more; more = lobby.Next(key, value)) {
            int32_t setting = 0;
            if (!WholeKey(key, "MultiLobbySettings", setting) || !value.IsTable()) continue;
            std::map<int32_t, sLobbyOption>& options = lobbyOptions[setting];
            cScriptValue optionKey;
            cScriptValue optionTable;
            for (bool more2 = value.First(optionKey, optionTable); more2; more2 = value.Next(optionKey, optionTable)) {
                int32_t number = 0;
                if (!WholeKey(optionKey, "MultiLobbySettings", number) || !optionTable.IsTable()) continue;
                sLobbyOption& option = options[number];
                option.shown = optionTable.Field("MenuDIS").IsNil();
                if (!optionTable.Field("Default").IsNil()) defaultOptions[setting] = number;
                cScriptValue entryKey;
                cScriptValue entry;
                for (bool more3 = optionTable.First(entryKey, entry); more3;
                     more3 = optionTable.Next(entryKey, entry)) {
                    if (!entry.IsString()) continue;
                    int32_t entryValue = 0;
                    if (entryKey.IsString()) {
                        if (entryKey.Equals("MenuDIS") || entryKey.Equals("Default")) continue;
                        option.hasLabelKey = true;
                        option.labelKey.AssignText(entryKey.ToString());
                        option.label.AssignText(entry.ToString());
                        option.value = 0;
                    } else if (entryKey.GetWholeNumber(entryValue)) {
                        option.hasLabelKey = false;
                        option.labelKey.Release();
                        option.label.AssignText(entry.ToString());
                        option.value = entryValue;
                    }
                }
            }
        }

        const cScriptValue dropRate = globals.Field("DropRateSettings");
        dropRatePlayedMinimum = kDefaultDropRatePlayedMinimum;
        cScriptValue played = dropRate.Field("DropRatePlayedMinimum");
        played.GetWholeNumber(dropRatePlayedMinimum);
        highDropRatePercent = dropRate.Field("HighDropRatePercent").ToFloatOr(kDefaultHighDropRatePercent);
        fallbackCapturePower =
            globals.Field("CaptureSettings").Field("FallbackCapturePower").ToFloatOr(kDefaultFallbackCapturePower);
    }
    context.Close();
    if (g_MainMenuView) AppendLobbyEntries(g_MainMenuView->lobbyEntries);
    g_loaded.store(true, std::memory_order_release);
}

void MMultiGlobals::AppendLobbyEntries(const std::vector<GVMainMenu::sLobbyEntry>& entries) {
    int32_t appended = 0;
    std::map<int32_t, sLobbyOption>& options = lobbyOptions[kFrontEndLobbySetting];
    for (const GVMainMenu::sLobbyEntry& entry : entries) {
        const int32_t number = entry.name.ToInt();
        if (number == 0) continue;
        sLobbyOption& option = options[number];
        option.shown = true;
        option.hasLabelKey = false;
        option.labelKey.Release();
        option.label = entry.text;
        option.value = ++appended;
    }
}

int32_t MMultiGlobals::GetBandwidthLevel(int32_t n) const {
    const auto found = bandwidthLevels.find(n);
    return found == bandwidthLevels.end() ? 0 : found->second;
}

float MMultiGlobals::GetLobbyPingLevel(int32_t n) const {
    const auto found = pingLevels.find(n);
    return found == pingLevels.end() ? 0.0f : found->second;
}

const MMultiGlobals::sLobbyOption* MMultiGlobals::GetLobbyOption(int32_t setting, int32_t option) const {
    const std::map<int32_t, sLobbyOption>* options = GetLobbyOptions(setting);
    if (!options) return nullptr;
    const auto found = options->find(option);
    return found == options->end() ? nullptr : &found->second;
}

const std::map<int32_t, MMultiGlobals::sLobbyOption>* MMultiGlobals::GetLobbyOptions(int32_t setting) const {
    const auto found = lobbyOptions.find(setting);
    return found == lobbyOptions.end() ? nullptr : &found->second;
}

int32_t MMultiGlobals::GetDefaultOption(int32_t setting) const {
    const auto found = defaultOptions.find(setting);
    return found == defaultOptions.end() ? 0 : found->second;
}
