#pragma once
// The multiplayer game lobby (screen 22, interface 20): the eight player rows, the match settings
// with the map's radar picture, the chat pane (the event pane in a skirmish), the unit-library and
// nose-art entries and the button-help line; the host opens the settings page over it to change the
// settings. The operations on the settings block work on the one process-wide block, so the other
// multiplayer screens and the game's mission loading call them while the lobby is not shown; the
// weather choice belongs to the lobby object.
//
// The value lists are the options of "MultiLobbySettings" (MMultiGlobals): the data's setting
// number is the setting id (1 Map ... 12 ReloadPayload; PlayerCount and Weather have no list) and
// its option number the value index from 0. The Map setting's options are keyed by the maps'
// numeric ids for the session browser; the lobby chooses a map by the map index instead.
//
// Code: MultiGameLobby.cpp (object, weather table and choice), MultiGameLobbySettings.cpp (rows,
// defaults, stepping, texts, publishing, receiving, the script table), MultiGameLobbyMaps.cpp (map
// records, map stepping, pictures), MultiGameLobbyContent.cpp (the content rule),
// MultiGameLobbyScreen.cpp (layouts, rows, lists, the frame), MultiGameLobbyActions.cpp (start,
// swaps, kicks, computer players, the settings page, leaving) and MultiGameLobbyInput.cpp (focus,
// the inputs, the help line, the mouse and the automation).
#include "core/AutomationScreen.h"
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"
#include "screens/ScrollBar.h"
#include "screens/multiplayer/LobbyRequests.h"
#include "screens/multiplayer/LobbySettingsBlock.h"
#include "screens/multiplayer/WeatherRecord.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GIAchievements;
class cGuiLayer;
class cScriptValue;
class cSessionOwner;
struct PlayerRecord;
struct sMissionRecord;
struct sMultiMapRecord;

class GIMultiGameLobby : public GInterface,
                         public cGuiListboxListener,
                         public cGuiEventHandler,
                         public cAutomationScreen {
public:
    static constexpr int32_t GIID_MULTIGAMELOBBY = 22;
    static constexpr const char* kLayout = "FE_lobby";
    static constexpr const char* kSettingsLayout = "FE_lobby_settings";
    static constexpr int32_t kRows = 8;
    // The six panes; kPaneNone before the first focus.
    enum : int32_t {
        kPaneNone = -1,
        kPanePlayers = 0,
        kPaneSettings = 1,
        kPaneUnlock = 2,
        kPaneNoseArt = 3,
        kPaneChat = 4,
        kPaneEvent = 5,
        kPaneCount = 6,
    };
    // A request may be asked again, and a pending one is forgotten, after this long.
    static constexpr float kSwapSeconds = 30.0f;
    // The host publishes the settings when the timer reaches this.
    static constexpr float kPublishSeconds = 100.0f;
    // The computer difficulties.
    static constexpr int32_t kSkillEasy = 1;
    static constexpr int32_t kSkillEasyOther = 3;
    static constexpr int32_t kSkillNormal = 4;
    static constexpr int32_t kSkillHard = 5;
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
    // The process-wide swap and kick state.
    static sLobbyRequests& Requests();
    // The game whose records the rows show: the session's owner (the game object, else the world).
    static cSessionOwner* Game();

    // --- The screen (MultiGameLobbyScreen.cpp) ---
    void Create() override;
    void BuildGui() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    void Update(float time) override;
    // The settings lists of the lobby (level 1) and of the settings page.
    void RebuildSettingsLists();
    void RefreshPlayerRows();
    void UpdatePlayersHeader();
    void UpdateNoseArtIcon();
    void UpdateUnlockIcon();
    void PlaceMapIcons();
    void UpdateMapPictures(bool bothLayers);

    // What a player row shows: texts, colour and which icons.
    struct sRowView {
        cString name;
        cString tag;
        // The name's colour (red when the player lacks content).
        std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
        bool flagUs = false;
        bool flagJp = false;
        bool check = false;
        bool rank = false;
        int32_t rankFrame = 0;
        // -1 hidden, else the state.
        int32_t speak = -1;
        bool connection = false;
        float roundTrip = 0.0f;
    };
    // Row i of the game's rows as the lobby shows it (the pending-swap text included).
    sRowView DescribeRow(int32_t row);
    // The number of rows that hold a human player.
    static int32_t OccupiedRows();

    // --- Actions (MultiGameLobbyActions.cpp) ---
    // The session calls these.
    void OnPlayersChanged();
    void OnSceneChanged();
    void OnSwapRequested(int32_t player, int32_t row);
    void OnSwapRefused(int32_t row);
    void CancelPendingDialog();
    // A player row chosen (accept or double click).
    void ChooseRow(int32_t row);
    // Asks the host whether to kick the record's player.
    void ConfirmKick(const PlayerRecord& record);
    void KickSelected();
    // Kicks every other human player with a connection whose name is the kick target's.
    static void KickTarget();
    void ChangeComputerPlayer(bool next, bool previous);
    static void FillComputerPlayers();
    bool StartOrReady();
    static bool CanStart();
    void ShowSettingsPage(bool show);
    bool IsSettingsPageOpen() const;
    void AcceptSettingsPage();
    void CancelSettingsPage();
    void Back();
    void LeaveAsHost();
    void LeaveToMenu();
    // The libraries screen has a unit choice for the current map and the local player's side.
    bool IsUnitLibraryAvailable() const;
    bool UnitLibraryAvailable() const { return unitLibraryAvailable; }
    // The unit choice (page 6 of the libraries screen) and the nose art (page 8) pushed over the
    // lobby; the unit choice only while it has a class to offer.
    void OpenUnitLibrary();
    void OpenNoseArt();
    // The opener's fields of the libraries screen for the shown page: the nose art's side, or the
    // unit choice's map, side and mode.
    void WriteLibraryContext(GIAchievements& library) const;
    // The order of battle's lists of a map (its two sides' unit lists), as the libraries screen
    // reads a mission.
    static std::unique_ptr<sMissionRecord> LibraryMission(const sMultiMapRecord* record);
    // The local player's side flag (0 American, 1 Japanese).
    static int32_t LocalSide();
    void PrepareMissionInfo();

    // --- Inputs (MultiGameLobbyInput.cpp) ---
    void SetFocusPane(int32_t pane);
    int32_t FocusPane() const { return focusPane; }
    // The inputs of one frame; true when they started the game or accepted the settings page.
    bool HandleInputs();
    void UpdateHelpLine();
    // The help line's buttons as built last.
    const std::array<int32_t, 5>& HelpGlyphs() const { return helpGlyphs; }
    int32_t HighlightedRow() const;
    void HighlightRow(int32_t row);

    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    void OnItemSecondAction(cGuiElement* item, cGuiListbox* list) override;
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnDoubleClick(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;
    void OnLayoutRefreshed() override;

    // The automation's chat word: types the line into the chat and sends it; false while the chat
    // cannot take it yet.
    bool SayLine(const std::string& line);

    // The automation: its wait step readies or starts; the start steps open the settings page and
    // accept it; the option is the value of the mode's first row.
    void AutomationStep(int32_t event) override;
    bool IsEntryDone() const override { return starting; }
    void SetOption(int32_t value) override { SetSettingAtRow1(value); }
    void StartSteps() override;

    bool IsStarting() const { return starting; }
    bool IsLeaving() const { return leaving; }
    float PublishTimer() const { return publishTimer; }
    cGuiElement* Element(const char* name) const;
    cGuiListbox* PlayersList() const { return playersList; }
    cGuiListbox* SettingsList() const { return settingsList; }
    cGuiListbox* PageList() const { return pageList; }
    const cString& PreparedMission() const { return preparedMission; }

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
    // The description key the settings page shows for a setting's row.
    static cString SettingDescription(int32_t id);
    void ShowSettingDescription(int32_t id);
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

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void SetChoice(int32_t record, int32_t weather);
    void ClearChoice();
    void BuildPlayerRows();
    void ReleaseSettingRows();
    void ClearPanes();
    bool HandleSettingsPageInputs();
    // The accept input (or its help text) on the focused pane.
    void AcceptPane();
    void MoveFocus();
    void MouseOnElement(cGuiElement* element, bool doubleClick);
    cGuiElement* PaneFrame(int32_t pane) const;
    int32_t PaneOf(const cGuiElement* element) const;
    bool IsSkirmish() const;
    bool IsHost() const;
    // The chat screen's part of the lobby (MultiGameLobbyChat.cpp).
    void ClearLobbyChat();
    void LayoutLobbyChat();
    void ChatEnterPane();
    void ChatLeavePane();
    bool IsChatTyping() const;
    void SetChatTeam(bool team);
    // The chat redraws its lines and the chat-mode icons show its mode.
    void ShowChatState();

    cGuiLayer* root = nullptr;
    cGuiLayer* settingsRoot = nullptr;
    cGuiListbox* playersList = nullptr;
    cGuiListbox* settingsList = nullptr;
    cGuiListbox* pageList = nullptr;
    std::array<cGuiElement*, kPaneCount> paneFrames{};
    int32_t focusPane = kPaneNone;
    int32_t lastFocusPane = kPaneNone;
    GScrollBar settingsBar;
    GScrollBar eventBar;
    GScrollBar chatBar;
    std::array<cGuiElement*, kRows> rowGroups{};
    std::vector<cGuiElement*> lobbyMapIcons;
    std::vector<cGuiElement*> pageMapIcons;
    std::vector<cGuiElement*> settingRows;
    std::vector<int32_t> rowSettings;
    int32_t savedPlayersRow = 0;
    bool leaving = false;
    bool starting = false;
    bool locked = false;
    std::array<int32_t, kLobbySettingIds> savedValues{};
    int32_t savedMapIndex = 0;
    float publishTimer = 0.0f;
    int32_t preparedScene = -1;
    int32_t preparedSide = -1;
    cString preparedMission;
    bool unitLibraryAvailable = false;
    bool pageOpen = false;
    std::array<int32_t, 5> helpGlyphs{};
    // The occupied rows logged last (-1 none yet).
    int32_t lastOccupied = -1;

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
