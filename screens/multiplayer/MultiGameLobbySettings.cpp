// The lobby's settings: which row shows which setting in each game mode, the defaults for a map,
// stepping a value past the ones the map withholds, the texts of the values, handing the block to
// the clients and taking a block from the host, and the table the mission scripts read.
//
// A map withholds values through its own availability table; a value its table does not list
// follows the value lists' offered flag, so a map names only the values it changes.
#include "screens/multiplayer/MultiGameLobby.h"

#include "ai/SupportManager.h"
#include "core/DebugLog.h"
#include "screens/MissionTree.h"
#include "screens/MultiGlobals.h"
#include "screens/MultiMapRecord.h"
#include "screens/multiplayer/LobbyHelpers.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "screens/views/MultiMenuView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"

namespace {

constexpr int32_t kModeDuel = 4;
constexpr int32_t kModeEscort = 5;
constexpr int32_t kModeSiege = 6;
constexpr int32_t kLastMapSize = 3;
// What a settings message carries of a value.
constexpr int32_t kLargestCarriedValue = 15;

// The settings of rows 1 to 8 by game mode; -1 ends a mode's rows.
constexpr int32_t kNone = -1;
constexpr std::array<int32_t, 8> kIslandCaptureRows{kSettingMapSize,       kSettingResourceLimit,  kSettingTimeLimitIc,
                                                    kSettingPointLimit,    kSettingEnablePowerups, kSettingEnableMap,
                                                    kSettingReloadPayload, kSettingWeather};
constexpr std::array<int32_t, 8> kDuelRows{kSettingUnitType,
                                           kSettingTimeLimit,
                                           kSettingRoundLimit,
                                           kSettingEnableMap,
                                           kSettingReloadPayload,
                                           kSettingWeather,
                                           kNone,
                                           kNone};
constexpr std::array<int32_t, 8> kEscortSiegeRows{
    kSettingEnableMap, kSettingReloadPayload, kSettingWeather, kNone, kNone, kNone, kNone, kNone};
constexpr std::array<int32_t, 8> kCompetitiveRows{kSettingTimeLimit,
                                                  kSettingPointLimit,
                                                  kSettingEnableMap,
                                                  kSettingReloadPayload,
                                                  kSettingWeather,
                                                  kNone,
                                                  kNone,
                                                  kNone};

const std::array<int32_t, 8>* RowsOfMode(int32_t mode) {
    if (mode >= 0 && mode <= lobby_helpers::kLastIslandCapture) return &kIslandCaptureRows;
    if (mode == kModeDuel) return &kDuelRows;
    if (mode == kModeEscort || mode == kModeSiege) return &kEscortSiegeRows;
    if (mode == lobby_helpers::kModeCompetitive) return &kCompetitiveRows;
    return nullptr;
}

// The script keys of ids 0 to 12.
constexpr std::array<const char*, kSettingWeather> kScriptKeys{
    "PlayerCount",  "Map",        "GameMode",   "MapSize",        "UnitType",  "ResourceLimit", "TimeLimit",
    "TimeLimit_IC", "PointLimit", "RoundLimit", "EnablePowerups", "EnableMap", "ReloadPayload"};

const MMultiGlobals::sLobbyOption* Option(int32_t id, int32_t value) {
    return GetMultiGlobals()->GetLobbyOption(id, value);
}

bool IsClient() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
}

bool HasCurrentScene() {
    return g_World && g_World->currentScene;
}

bool IsIslandCapture(int32_t mode) {
    return mode >= 0 && mode <= lobby_helpers::kLastIslandCapture;
}

const WorldParams* SceneAt(int32_t index) {
    const cGameFlow* flow = GetGameFlow();
    return flow && index >= 0 && index < flow->SceneCount() ? flow->SceneParams(index) : nullptr;
}

// Moves the value by step until the map offers it, at most count times; false (value unchanged)
// when no value is offered.
bool StepToOffered(int32_t id, int32_t step, bool startAtCurrent) {
    int32_t& value = GIMultiGameLobby::Settings().values[static_cast<size_t>(id)];
    const int32_t count = GIMultiGameLobby::ValueCount(id);
    if (count <= 0) return false;
    int32_t candidate = value;
    if (startAtCurrent && candidate >= 0 && candidate < count && GIMultiGameLobby::IsValueOffered(id, candidate))
        return true;
    for (int32_t tries = 0; tries < count; ++tries) {
        candidate = ((candidate + step) % count + count) % count;
        if (GIMultiGameLobby::IsValueOffered(id, candidate)) {
            value = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

LobbySettingsBlock& GIMultiGameLobby::Settings() {
    return GetMultiMenuValues()->lobbySettings;
}

int32_t GIMultiGameLobby::GameModeFor(int32_t modeSetting, int32_t mapSize) {
    return IsIslandCapture(modeSetting) ? mapSize : modeSetting;
}

void GIMultiGameLobby::SetGameModeSetting(int32_t mode) {
    LobbySettingsBlock& block = Settings();
    block.values[kSettingGameMode] = mode;
    // The world refuses a number that is no game mode.
    if (!g_World) return;
    g_World->SetGameMode(GameModeFor(mode, block.values[kSettingMapSize]), false);
    // The own slots' kinds follow the mode: island capture or not.
    g_World->UpdateSlotTypesForMode();
}

void GIMultiGameLobby::SetUnitTypeSetting(int32_t value) {
    Settings().values[kSettingUnitType] = value;
}

bool GIMultiGameLobby::IsValidBlock(const std::array<int32_t, kLobbySettingIds>& values, cString& reason) {
    for (int32_t id = 0; id < kLobbySettingIds; ++id) {
        const int32_t value = values[static_cast<size_t>(id)];
        int32_t limit = kLargestCarriedValue + 1;
        if (id == kSettingGameMode) {
            limit = lobby_helpers::kModeCompetitive + 1;
        } else if (id == kSettingMapSize) {
            limit = kLastMapSize + 1;
        } else if (id != kSettingMap && id != kSettingPlayerCount && id != kSettingWeather && ValueCount(id) > 0) {
            limit = ValueCount(id);
        }
        if (value >= 0 && value < limit) continue;
        reason = cString("setting ");
        reason = reason.Concat(cString::FromInt(id)).Concat(cString(" has value ")).Concat(cString::FromInt(value));
        return false;
    }
    return true;
}

bool GIMultiGameLobby::LoadSettingsFromSession(const std::array<int32_t, kLobbySettingIds>& settings) {
    cString reason;
    if (!IsValidBlock(settings, reason)) {
        DebugPrintf("GIMultiGameLobby: refused the session's settings: %s", reason.CStr());
        return false;
    }
    Settings().values = settings;
    return true;
}

int32_t GIMultiGameLobby::GetSettingRow(int32_t id, int32_t gameMode) {
    if (id == kSettingMap) return 0;
    const std::array<int32_t, 8>* rows = RowsOfMode(gameMode);
    if (!rows || id == kSettingPlayerCount || id == kSettingGameMode) return -1;
    for (size_t row = 0; row < rows->size(); ++row)
        if ((*rows)[row] == id) return static_cast<int32_t>(row) + 1;
    return -1;
}

int32_t GIMultiGameLobby::GetSettingRow(int32_t id) {
    return GetSettingRow(id, Settings().values[kSettingGameMode]);
}

int32_t GIMultiGameLobby::GetRowSetting(int32_t row) {
    for (int32_t id = 0; id < kLobbySettingIds; ++id)
        if (GetSettingRow(id) == row) return id;
    return -1;
}

int32_t GIMultiGameLobby::ValueCount(int32_t id) {
    const auto* options = GetMultiGlobals()->GetLobbyOptions(id);
    return options ? static_cast<int32_t>(options->size()) : 0;
}

int32_t GIMultiGameLobby::DefaultValue(int32_t id) {
    return GetMultiGlobals()->GetDefaultOption(id);
}

bool GIMultiGameLobby::IsValueOffered(const sMultiMapRecord* record, int32_t id, int32_t value) {
    if (record && record->hasUniqueSettings) {
        const auto setting = record->uniqueSettings.find(id);
        if (setting != record->uniqueSettings.end()) {
            const auto entry = setting->second.find(value);
            if (entry != setting->second.end()) return entry->second;
        }
    }
    const MMultiGlobals::sLobbyOption* option = Option(id, value);
    return option && option->shown;
}

bool GIMultiGameLobby::IsValueOffered(int32_t id, int32_t value) {
    return IsValueOffered(GetSelectedMapRecord(), id, value);
}

void GIMultiGameLobby::SetDefaultSettings() {
    LobbySettingsBlock& block = Settings();
    if (const cGameFlow* flow = GetGameFlow()) block.mapIndex = flow->SelectedScene();
    const sMultiMapRecord* record = GetSelectedMapRecord();
    for (int32_t id = 0; id < kLobbySettingIds; ++id) {
        const int32_t count = ValueCount(id);
        const int32_t fallback = DefaultValue(id);
        int32_t& value = block.values[static_cast<size_t>(id)];
        // The point limit falls back on its highest offered value, every other setting on its lowest.
        const bool upward = id == kSettingPointLimit;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t candidate = upward ? k : count - 1 - k;
            if (!IsValueOffered(record, id, candidate)) continue;
            value = candidate;
            if (candidate == fallback) break;
        }
    }
}

void GIMultiGameLobby::AdvanceToAvailableValue(int32_t id) {
    if (IsClient() || !HasCurrentScene() || id < 0 || id >= kLobbySettingIds) return;
    StepToOffered(id, 1, true);
}

void GIMultiGameLobby::ChangeSettingAtRow(int32_t row, int32_t dir) {
    if (IsClient() || !HasCurrentScene()) return;
    const int32_t id = GetRowSetting(row);
    if (id == kSettingMap) {
        StepMap(dir);
        ResetWeatherChoice();
    } else if (id == kSettingWeather) {
        StepWeather(dir);
    } else if (id >= 0) {
        // The command-point list runs from the most down: right moves to fewer points.
        StepToOffered(id, id == kSettingResourceLimit ? -dir : dir, false);
    }
    if (id >= 0) DebugPrintf("GIMultiGameLobby: setting %d value %d", id, Settings().values[static_cast<size_t>(id)]);
    RequestRefresh(kRefreshValues);
}

void GIMultiGameLobby::SetSettingAtRow1(int32_t value) {
    const int32_t id = GetRowSetting(1);
    if (id < 0) return;
    Settings().values[static_cast<size_t>(id)] = value;
    RequestRefresh(kRefreshValues);
}

int32_t GIMultiGameLobby::CurrentValueNumber(int32_t id) {
    const MMultiGlobals::sLobbyOption* option = Option(id, Settings().values[static_cast<size_t>(id)]);
    return option && !option->hasLabelKey ? option->value : 0;
}

cString GIMultiGameLobby::GetSettingValueText(int32_t id) {
    return id == kSettingWeather ? shownText : SettingValueText(id);
}

cString GIMultiGameLobby::SettingValueText(int32_t id) {
    const LobbySettingsBlock& block = Settings();
    if (id == kSettingMap) {
        const WorldParams* scene = SceneAt(block.mapIndex);
        if (!scene || !scene->exists) return cString("FE.unknown_mapname");
        return scene->title.Length() != 0 ? scene->title : scene->path;
    }
    if (id == kSettingPlayerCount) {
        if (!g_World) return cString("-");
        if (g_World->session.skirmish) {
            if (IsIslandCapture(block.values[kSettingGameMode])) return cString("2");
            int32_t players = 0;
            for (const PlayerRecord* record : g_World->players)
                if (record && record->IsParticipant()) ++players;
            return cString::FromInt(players);
        }
        const MSessionInfo& info = g_World->session.info;
        return cString::FromInt(info.players).Concat(cString("/")).Concat(cString::FromInt(info.maxPlayers));
    }
    if (id < 0 || id >= kSettingWeather || !SceneAt(block.mapIndex)) return cString("-");
    if (!IsValueOffered(id, block.values[static_cast<size_t>(id)])) AdvanceToAvailableValue(id);
    const MMultiGlobals::sLobbyOption* first = Option(id, 0);
    const MMultiGlobals::sLobbyOption* current = Option(id, block.values[static_cast<size_t>(id)]);
    if (first && first->hasLabelKey) return current ? current->labelKey : cString();
    return cString::FromInt(current ? current->value : 0);
}

void GIMultiGameLobby::PublishSettings() {
    if (!g_World || g_World->session.Mode() != MMultiPlayer::kModeHost) return;
    LobbySettingsBlock& block = Settings();
    g_World->SetGameMode(GameModeFor(block.values[kSettingGameMode], block.values[kSettingMapSize]), false);
    std::array<uint32_t, MSessionInfo::kSettingsWords> words{};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t>(block.values[i]);
    if (cGameFlow* flow = GetGameFlow()) flow->SetLobbySettings(words.data());
    MMultiPlayer& session = g_World->session;
    session.ServerSendSettings(words);
    session.info.SetRequiredContent(mapMask | unitMask);
    session.ServerSendSceneIndex();
    if (HasCurrentScene()) session.ServerSendSubScene(chosenId.CStr(), CurrentSceneUniqueId());
}

void GIMultiGameLobby::OnSettingsReceived(const std::array<int32_t, kLobbySettingIds>& values) {
    cString reason;
    if (!IsValidBlock(values, reason)) {
        DebugPrintf("GIMultiGameLobby: refused the host's settings: %s", reason.CStr());
        return;
    }
    LobbySettingsBlock& block = Settings();
    if (g_World && values != block.values) g_World->session.SetReady(g_World->LocalSlot(), false, false);
    const bool pageChanged = values[kSettingMap] != block.values[kSettingMap] ||
                             values[kSettingGameMode] != block.values[kSettingGameMode] ||
                             values[kSettingMapSize] != block.values[kSettingMapSize] ||
                             values[kSettingUnitType] != block.values[kSettingUnitType];
    block.values = values;
    if (g_World) {
        g_World->SetGameMode(GameModeFor(values[kSettingGameMode], values[kSettingMapSize]), false);
        g_World->UpdateSlotTypesForMode();
    }
    // The libraries screen over the lobby builds its page for the new map, mode or duel class (after
    // they are taken, so that it reads them).
    if (pageChanged && g_MultiMenuView) g_MultiMenuView->RefreshLibrary();
    if (GIMultiGameLobby* lobby = Instance(); lobby && lobby->IsShown()) lobby->RequestRefresh(kRefreshLists);
}

void GIMultiGameLobby::WriteScriptSettings() {
    cScriptContext* context = GetGameScriptContext();
    if (!g_World) return;
    cScriptValue globals;
    if (context && context->State()) globals = context->Globals();
    if (globals.IsValid()) globals.SetFieldNil("LobbySettings");
    // A match the command line started never opened the multiplayer menus, which read the value
    // lists: the table's texts and numbers need them.
    if (!GetMultiGlobals()->GetLobbyOptions(kSettingGameMode)) GetMultiGlobals()->Load();
    LobbySettingsBlock& block = Settings();
    const bool forced = g_World->gameModeFlag;
    if (g_World->session.Mode() == MMultiPlayer::kModeNone && !forced) {
        g_World->powerupsEnabled = true;
        g_World->tacticalMapEnabled = true;
        g_World->payloadReloadEnabled = false;
    } else {
        if (forced) {
            const int32_t mode = g_World->gameMode;
            block.values[kSettingGameMode] = mode;
            if (IsIslandCapture(mode)) block.values[kSettingMapSize] = mode;
        }
        g_World->powerupsEnabled = block.values[kSettingEnablePowerups] == 0;
        g_World->tacticalMapEnabled = block.values[kSettingEnableMap] == 0;
        g_World->payloadReloadEnabled = block.values[kSettingReloadPayload] == 0;
        if (globals.IsValid()) {
            globals.SetFieldNewTable("LobbySettings");
            const cScriptValue table = globals.Field("LobbySettings");
            for (int32_t id = 0; id < kSettingWeather; ++id) {
                const char* key = kScriptKeys[static_cast<size_t>(id)];
                if (GetSettingRow(id) < 0 && id != kSettingPlayerCount && id != kSettingGameMode) {
                    table.SetFieldNil(key);
                    continue;
                }
                const MMultiGlobals::sLobbyOption* first = Option(id, 0);
                if (first && !first->hasLabelKey && first->value != 0) {
                    table.SetFieldInt(key, CurrentValueNumber(id));
                } else {
                    table.SetFieldString(key, SettingValueText(id));
                }
            }
        }
    }
    const int32_t mode = g_World->GetGameMode();
    MSupportManager::SetSupportPointTotal(static_cast<float>(
        IsIslandCapture(mode) ? 2 * CurrentValueNumber(kSettingResourceLimit) : kDefaultCommandPoints));
}

cString GIMultiGameLobby::SettingDescription(int32_t id) {
    const int32_t mode = Settings().values[kSettingGameMode];
    if (id == kSettingMap) {
        if (IsIslandCapture(mode)) return cString("mp.hint_ic_desc_map");
        if (mode == kModeDuel) return cString("mp.hint_duel_desc_map");
        const sMultiMapRecord* record = GetSelectedMapRecord();
        const cString base = record ? record->descriptionKey : cString();
        if (mode == kModeEscort) return base.Concat(cString("_escort_desc_map"));
        if (mode == kModeSiege) return base.Concat(cString("_siege_desc_map"));
        if (mode == lobby_helpers::kModeCompetitive) return base.Concat(cString("_comp_desc_map"));
        return base;
    }
    if (id == kSettingWeather) return cString("FE.multi_weather_desc");
    if (id == kSettingPointLimit && IsIslandCapture(mode)) return cString("FE.multi_victorypointlimit_desc");
    if (id < 0 || id >= kSettingWeather) return cString();
    const MMultiGlobals::sLobbyOption* option = Option(id, Settings().values[static_cast<size_t>(id)]);
    return option ? option->label : cString();
}
