#pragma once
// Minimal: the lobby's interface (screen 22, interface 20) with its settings, maps, weather and
// content rule; it lacks the layouts, the player rows, the settings page, the chat pane and every
// input.
//
// The multiplayer game lobby. The operations on the settings block work on the one process-wide
// block, so the other multiplayer screens and the game's mission loading call them while the lobby
// is not shown; the weather choice belongs to the lobby object.
//
// The value lists are the options of "MultiLobbySettings" (MMultiGlobals): the data's setting
// number is the setting id (1 Map ... 12 ReloadPayload; PlayerCount and Weather have no list) and
// its option number the value index from 0. The Map setting's options are keyed by the maps'
// numeric ids for the session browser; the lobby chooses a map by the map index instead.
//
// Code: MultiGameLobby.cpp (object, weather table and choice), MultiGameLobbySettings.cpp (rows,
// defaults, stepping, texts, publishing, receiving, the script table), MultiGameLobbyMaps.cpp (map
// records, map stepping, pictures) and MultiGameLobbyContent.cpp (the content rule).
#include "core/String.h"
#include "screens/Interface.h"
#include "screens/multiplayer/LobbySettingsBlock.h"
#include "screens/multiplayer/WeatherRecord.h"

#include <array>
#include <cstdint>
#include <vector>

class cScriptValue;
struct sMultiMapRecord;

class GIMultiGameLobby : public GInterface {
public:
    static constexpr int32_t GIID_MULTIGAMELOBBY = 22;
    // The rows of the settings lists: the map row and eight more.
    static constexpr int32_t kSettingRows = 9;
    // The command-point budget outside island capture.
    static constexpr int32_t kDefaultCommandPoints = 2400;
    // The refresh levels the screen carries out: values only, or the settings lists rebuilt.
    static constexpr int32_t kRefreshLists = 1;
    static constexpr int32_t kRefreshValues = 2;

    // Reads the weather table and sets the block's defaults for the game's current scene.
    GIMultiGameLobby();
    ~GIMultiGameLobby() override;

    // The lobby object, while one exists.
    static GIMultiGameLobby* Instance();

    // --- The block and the rows (MultiGameLobbySettings.cpp) ---
    static LobbySettingsBlock& Settings();
    // Stores the mode as the game-mode setting; the game plays the island-capture size for modes
    // 0-3, else the mode itself (not forced). A mode outside 0-9 (the mode selector's "any", -1)
    // leaves the game's mode alone.
    static void SetGameModeSetting(int32_t mode);
    // The game mode the game plays for a game-mode setting and an island-capture size.
    static int32_t GameModeFor(int32_t modeSetting, int32_t mapSize);
    static void SetUnitTypeSetting(int32_t value);
    // The fourteen values of a found session replace the block's unless one lies outside its
    // setting's list (then the block stays and false is returned).
    static bool LoadSettingsFromSession(const std::array<int32_t, kLobbySettingIds>& settings);
    // False, with the reason, when a value lies outside its setting's list: GameMode 0-7, MapSize
    // 0-3, a listed setting below its value count, the others 0-15 (what the messages carry).
    static bool IsValidBlock(const std::array<int32_t, kLobbySettingIds>& values, cString& reason);
    // The row of the setting in a game mode (the block's mode for the one-argument form), or -1.
    static int32_t GetSettingRow(int32_t id, int32_t gameMode);
    static int32_t GetSettingRow(int32_t id);
    // The first setting id whose row in the block's mode is row, or -1.
    static int32_t GetRowSetting(int32_t row);
    // The number of values in the setting's list.
    static int32_t ValueCount(int32_t id);
    // The setting's default value index (its "Default" entry; 0 when none).
    static int32_t DefaultValue(int32_t id);
    // Whether the map offers the value: its own table where it lists the value, else the value
    // lists' offered flags. A null record reads the value lists alone.
    static bool IsValueOffered(const sMultiMapRecord* record, int32_t id, int32_t value);
    // The same for the map at the block's map index.
    static bool IsValueOffered(int32_t id, int32_t value);
    // Every setting takes its default for the map at the game's scene index (see the .cpp).
    static void SetDefaultSettings();
    // Moves the value forward until the map offers it (host, with a scene); restored when none.
    static void AdvanceToAvailableValue(int32_t id);
    // The text the settings lists show as the value (a text key, a number or a map name); the
    // weather's is the lobby's choice, the others' need no lobby.
    cString GetSettingValueText(int32_t id);
    static cString SettingValueText(int32_t id);
    // The host steps the setting of the highlighted row, or of a row, by dir (-1 or +1).
    void ChangeSetting(int32_t dir) { ChangeSettingAtRow(selectedRow, dir); }
    void ChangeSettingAtRow(int32_t row, int32_t dir);
    void SetSelectedRow(int32_t row) { selectedRow = row; }
    // The automation sets the setting of row 1 of the mode.
    void SetSettingAtRow1(int32_t value);
    // Host: the block to the game's copy and to every client, with the scene and the weather.
    void PublishSettings();
    // A settings block from the host: refused when a value lies outside its list.
    static void OnSettingsReceived(const std::array<int32_t, kLobbySettingIds>& values);
    // Mission loading: the script table "LobbySettings", the mission switches and the budget.
    static void WriteScriptSettings();
    // The number of the current value of a listed setting (0 when it has none).
    static int32_t CurrentValueNumber(int32_t id);

    // --- Maps and pictures (MultiGameLobbyMaps.cpp) ---
    static int32_t MissionIndexForScene(int32_t sceneIndex);
    // The record of the game's current scene and of the block's map index; null without records.
    static const sMultiMapRecord* GetCurrentMapRecord();
    static const sMultiMapRecord* GetSelectedMapRecord();
    // The numeric id of the scene at the index, 0 when the list has no such scene.
    static int32_t SceneUniqueId(int32_t sceneIndex);
    static int32_t CurrentSceneUniqueId();
    static void StepMap(int32_t dir);
    static void ValidateMapForMode();

    struct sMapPicture {
        // The state texture: 0 "_C" ... 7 "_S"; -1 when the mode has no picture.
        int32_t state = -1;
        // The crop in texture coordinates, top left and bottom right.
        float u0 = 0.0f;
        float v0 = 0.0f;
        float u1 = 1.0f;
        float v1 = 1.0f;
        // The icon's size in screen units.
        float width = 0.0f;
        float height = 0.0f;
    };
    static constexpr int32_t kPictureStates = 8;
    // The picture of a map in a game mode and island-capture size.
    static sMapPicture MapPictureFor(const sMultiMapRecord& record, int32_t gameMode, int32_t mapSize);
    // "gui/radarshots/" + the record's picture base + the state's suffix.
    static cString PictureTexture(const sMultiMapRecord& record, int32_t state);

    // --- Content (MultiGameLobbyContent.cpp) ---
    // The bit of the package a text names (after its last "_"): 0 outside 1-64.
    static uint64_t PackageBit(const cString& text);
    static uint64_t GetMapContentMask(int32_t gameMode);
    static uint64_t GetUnitContentMask(int32_t gameMode);
    // The session's required mask (its scene words) from the two parts.
    void UpdateRequiredContent();
    static uint64_t RequiredContentMask();
    static bool AllPlayersHaveContent();

    // --- Weather (MultiGameLobby.cpp) ---
    // Reads "SCRIPTS\datatables\Weather.lua" anew; a missing file leaves no records.
    void LoadWeatherTable();
    // The records of the table "Weathers" (an array from 1): an entry without a whole "UniqueID"
    // is skipped; a sub-scene that is no table gives an empty id and text.
    static std::vector<WeatherRecord> ReadWeatherTable(const cScriptValue& table);
    int32_t CountWeathers(int32_t sceneId) const;
    bool SelectCurrentWeather();
    void SelectFirstWeather();
    // The weather choice made while the settings lists are built.
    void ChooseWeatherForLists();
    // The sub-scene id and scene id of a weather from the host.
    void OnWeatherReceived(const cString& id, int32_t sceneId);
    // The map changed: the weather saved when the settings page opened, when it is the current
    // scene's, else none.
    void ResetWeatherChoice();
    // The settings page opens, is accepted or cancelled.
    void SaveWeatherChoice();
    void AcceptWeatherChoice();
    void CancelWeatherChoice();
    void StepWeather(int32_t dir);

    const std::vector<WeatherRecord>& Weathers() const { return weathers; }
    int32_t ChosenRecord() const { return chosenRecord; }
    int32_t ChosenWeather() const { return chosenWeather; }
    const cString& WeatherText() const { return shownText; }
    const cString& ChosenWeatherId() const { return chosenId; }
    // What the screen is to refresh at its next update (0 nothing).
    int32_t RefreshLevel() const { return refreshLevel; }
    void ClearRefresh() { refreshLevel = 0; }
    void RequestRefresh(int32_t level);
    uint64_t MapContentMask() const { return mapMask; }
    uint64_t UnitContentMask() const { return unitMask; }

private:
    void SetChoice(int32_t record, int32_t weather);
    void ClearChoice();

    std::vector<WeatherRecord> weathers;
    int32_t chosenRecord = -1;
    int32_t chosenWeather = -1;
    int32_t savedRecord = -1;
    int32_t savedWeather = -1;
    cString shownText;
    cString chosenId;
    int32_t refreshLevel = 0;
    // The highlighted row of the settings page.
    int32_t selectedRow = 0;
    uint64_t mapMask = 0;
    uint64_t unitMask = 0;
};
