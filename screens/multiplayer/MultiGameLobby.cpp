// The lobby object and its weather: the weather table read once, and the choice that travels to
// the clients as the scene's sub-scene name. A choice is a record index and a weather index into
// the table; the shown text and the chosen id follow it.
#include "screens/multiplayer/MultiGameLobby.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "online/SessionManager.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"

namespace {

constexpr const char* kWeatherFile = "SCRIPTS\\datatables\\Weather.lua";

GIMultiGameLobby* g_lobby = nullptr;

// The sub-scene name the mission will load.
void SetGameSubScene(const cString& name) {
    if (cGameFlow* flow = GetGameFlow()) flow->SetSubScene(name.CStr(), flow->SubSceneNumber());
}

cString GameSubScene() {
    const cGameFlow* flow = GetGameFlow();
    return cString(flow && flow->SubSceneName() ? flow->SubSceneName() : "");
}

bool HasCurrentScene() {
    return g_World && g_World->currentScene;
}

bool IsClient() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
}

} // namespace

GIMultiGameLobby::GIMultiGameLobby() : GInterface(GIID_MULTIGAMELOBBY) {
    g_lobby = this;
    if (CSessionManager* manager = CSessionManager::Instance()) manager->joinsClosed = false;
    LoadWeatherTable();
    SetDefaultSettings();
}

GIMultiGameLobby::~GIMultiGameLobby() {
    if (g_lobby == this) g_lobby = nullptr;
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    // The layers go with their rows and pictures.
    for (cGuiLayer* layer : {root, settingsRoot})
        if (layer && gui->FindLayer(layer->GetName()) == layer) gui->DeleteElement(layer);
}

GIMultiGameLobby* GIMultiGameLobby::Instance() {
    return g_lobby;
}

void GIMultiGameLobby::RequestRefresh(int32_t level) {
    // Rebuilding the lists refreshes the values too.
    if (refreshLevel == 0 || level < refreshLevel) refreshLevel = level;
}

void GIMultiGameLobby::LoadWeatherTable() {
    weathers.clear();
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseTable, kDataScriptLimits)) return;
    context.RunFileAll(cString(kWeatherFile), false);
    weathers = ReadWeatherTable(context.Globals().Field("Weathers"));
}

std::vector<WeatherRecord> GIMultiGameLobby::ReadWeatherTable(const cScriptValue& table) {
    std::vector<WeatherRecord> records;
    if (!table.IsTable()) return records;
    for (int32_t i = 1;; ++i) {
        const cScriptValue entry = table.Index(i);
        if (entry.IsNil() || entry.IsInvalid()) break;
        if (!entry.IsTable()) continue;
        WeatherRecord record;
        if (!entry.Field("UniqueID").GetWholeNumber(record.sceneId)) continue;
        const cScriptValue subScenes = entry.Field("SubScenes");
        for (int32_t k = 1; subScenes.IsTable(); ++k) {
            const cScriptValue sub = subScenes.Index(k);
            if (sub.IsNil() || sub.IsInvalid()) break;
            cString id;
            cString text;
            if (sub.IsTable()) {
                sub.Field("ID").ToStringOr(id, "");
                sub.Field("Text").ToStringOr(text, "");
            }
            record.subSceneIds.push_back(id);
            record.textKeys.push_back(text);
        }
        records.push_back(std::move(record));
    }
    return records;
}

int32_t GIMultiGameLobby::CountWeathers(int32_t sceneId) const {
    for (const WeatherRecord& record : weathers)
        if (record.sceneId == sceneId) return record.Count();
    return 0;
}

void GIMultiGameLobby::SetChoice(int32_t record, int32_t weather) {
    chosenRecord = record;
    chosenWeather = weather;
    const WeatherRecord& chosen = weathers[static_cast<size_t>(record)];
    shownText = chosen.textKeys[static_cast<size_t>(weather)];
    chosenId = chosen.subSceneIds[static_cast<size_t>(weather)];
}

void GIMultiGameLobby::ClearChoice() {
    chosenRecord = -1;
    chosenWeather = -1;
    shownText = cString();
    chosenId = cString();
}

bool GIMultiGameLobby::SelectCurrentWeather() {
    if (chosenRecord >= 0 && chosenWeather >= 0) {
        shownText = weathers[static_cast<size_t>(chosenRecord)].textKeys[static_cast<size_t>(chosenWeather)];
        if (IsClient())
            SetGameSubScene(
                weathers[static_cast<size_t>(chosenRecord)].subSceneIds[static_cast<size_t>(chosenWeather)]);
        return true;
    }
    ClearChoice();
    const int32_t sceneId = CurrentSceneUniqueId();
    const cString current = GameSubScene();
    for (size_t r = 0; r < weathers.size(); ++r) {
        if (weathers[r].sceneId != sceneId) continue;
        for (int32_t k = 0; k < weathers[r].Count(); ++k) {
            if (!weathers[r].subSceneIds[static_cast<size_t>(k)].EqualsNoCaseStr(current)) continue;
            SetChoice(static_cast<int32_t>(r), k);
            return true;
        }
    }
    return false;
}

void GIMultiGameLobby::SelectFirstWeather() {
    const int32_t sceneId = CurrentSceneUniqueId();
    for (size_t r = 0; r < weathers.size(); ++r) {
        if (weathers[r].sceneId != sceneId || weathers[r].Count() == 0) continue;
        SetChoice(static_cast<int32_t>(r), 0);
        if (savedRecord < 0) {
            savedRecord = chosenRecord;
            savedWeather = chosenWeather;
        }
        SetGameSubScene(chosenId);
        return;
    }
}

void GIMultiGameLobby::ChooseWeatherForLists() {
    if (HasCurrentScene() && CountWeathers(CurrentSceneUniqueId()) >= 1) {
        if (!SelectCurrentWeather()) SelectFirstWeather();
        return;
    }
    SetGameSubScene(cString());
    ClearChoice();
    savedRecord = -1;
    savedWeather = -1;
}

void GIMultiGameLobby::OnWeatherReceived(const cString& id, int32_t sceneId) {
    ClearChoice();
    if (id.Length() == 0) return;
    for (size_t r = 0; r < weathers.size(); ++r) {
        if (weathers[r].sceneId != sceneId) continue;
        for (int32_t k = 0; k < weathers[r].Count(); ++k) {
            if (!weathers[r].subSceneIds[static_cast<size_t>(k)].EqualsNoCaseStr(id)) continue;
            SetChoice(static_cast<int32_t>(r), k);
            return;
        }
    }
    // A weather this table does not know plays the plain scene.
    SetGameSubScene(cString());
}

void GIMultiGameLobby::ResetWeatherChoice() {
    ClearChoice();
    if (savedRecord < 0 || savedRecord >= static_cast<int32_t>(weathers.size())) return;
    const WeatherRecord& saved = weathers[static_cast<size_t>(savedRecord)];
    if (saved.sceneId != CurrentSceneUniqueId() || savedWeather < 0 || savedWeather >= saved.Count()) return;
    SetChoice(savedRecord, savedWeather);
}

void GIMultiGameLobby::SaveWeatherChoice() {
    savedRecord = chosenRecord;
    savedWeather = chosenWeather;
}

void GIMultiGameLobby::AcceptWeatherChoice() {
    SetGameSubScene(chosenId);
}

void GIMultiGameLobby::CancelWeatherChoice() {
    if (savedRecord >= 0 && savedRecord < static_cast<int32_t>(weathers.size()) && savedWeather >= 0 &&
        savedWeather < weathers[static_cast<size_t>(savedRecord)].Count()) {
        SetChoice(savedRecord, savedWeather);
    } else {
        ClearChoice();
    }
    SetGameSubScene(chosenId);
}

void GIMultiGameLobby::StepWeather(int32_t dir) {
    if (chosenRecord < 0 || chosenWeather < 0) return;
    const int32_t count = weathers[static_cast<size_t>(chosenRecord)].Count();
    if (count <= 0) return;
    SetChoice(chosenRecord, ((chosenWeather + dir) % count + count) % count);
}
