#pragma once
// The mission tree (screen 2 of the front end): the single-player campaigns and their missions, read
// from "Scripts/datatables/MissionTree.lua", and the screen that lists them. Its first page lists
// the campaigns, its second the missions of one campaign with the chosen mission's picture, name and
// description. A mission whose scene file is missing stays in the list, greyed, with the reason;
// starting it does nothing but say why.
//
// The tree outlives the menus (it is a singleton): the choice is still there when a mission ends and
// the front end comes back.
#include "core/AutomationScreen.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "screens/Interface.h"
#include "screens/MultiMapRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class cGuiElement;
class cGuiLayer;
class cGuiText;
class MScoreFiles;
class cScriptValue;

// One mission of a campaign.
struct sMissionRecord {
    // The mission's name ("demo01"), which the game and the profile know it by.
    cString name;
    // Text keys of its name, its description and the loading screen's text.
    cString nameKey;
    cString descriptionKey;
    cString loadingTextKey;
    // Its picture (a texture file) and its scene file.
    cString picture;
    cString sceneFile;
    // The scene file was found when the tree was read.
    bool sceneExists = false;
    // The rewards screen's debriefing: its text key and its voice file.
    cString debriefingText;
    cString debriefingVoice;
    // The mission has an Allied side (its "allied" section is missing or holds something).
    bool hasAlliedSide = true;
    // The mission's date: day, month, year (zeros when the record has none).
    std::array<int32_t, 3> date{};
    // The naval academy's tutorials that go with the mission, by their index.
    std::vector<int32_t> tutorials;
    // A side's part of the record ("allied" 0, "japanese" 1): whether the record has that table,
    // the name of its briefing layout and the text keys of its objectives.
    struct sSide {
        bool present = false;
        cString briefingLayout;
        std::vector<cString> primaryObjectives;
        std::vector<cString> secondaryObjectives;
        // The order of battle's lists by name ("allunitsid", ..., "multiunitsidCompetitive"), each
        // text kept at its position.
        std::map<std::string, std::vector<cString>> orderOfBattle;
    };
    static constexpr int32_t kSideAllied = 0;
    static constexpr int32_t kSideJapanese = 1;
    std::array<sSide, 2> sides;
    // The briefing layout's name: the Allied side's when the record has that table, else the
    // Japanese side's.
    const cString& BriefingLayout() const {
        return sides[kSideAllied].present ? sides[kSideAllied].briefingLayout : sides[kSideJapanese].briefingLayout;
    }
};

// A campaign: its name ("training", "usa", "japan"), its text key and its missions in order.
struct sMissionGroup {
    cString name;
    cString textKey;
    std::vector<sMissionRecord> missions;
};

// The game's side of a start: loads the mission through the game's state machine.
class cMissionLauncher {
public:
    virtual ~cMissionLauncher() = default;
    virtual void StartMission(const sMissionRecord& mission) = 0;
};

class GIMissionTree : public cSingleton<GIMissionTree>,
                      public GInterface,
                      public cAutomationScreen,
                      public cGuiEventHandler {
public:
    static constexpr int32_t GIID_MISSIONTREE = 2;
    static constexpr const char* kTreeFile = "Scripts/datatables/MissionTree.lua";
    // The campaigns a tree may hold, which the load test names too.
    static constexpr std::array<const char*, 3> kCampaigns = {"training", "usa", "japan"};
    // Rows of the list on the screen at once.
    static constexpr int32_t kRows = 8;
    // The pages: the campaigns, the missions of one.
    static constexpr int32_t kPageGroups = 0;
    static constexpr int32_t kPageMissions = 1;

    GIMissionTree() : GInterface(GIID_MISSIONTREE) {}
    ~GIMissionTree() override;

    // Reads the tree from the script file (kTreeFile in the game); a campaign the load test does not
    // know, a campaign without missions and a record without a name or a ".scn" scene file are left
    // out with a log line. The choice is kept when the chosen mission is still there.
    void Load(const char* file = kTreeFile);
    // The same from the script table "MissionTree" (any other value gives an empty tree). At most
    // kMaxGroups campaigns and kMaxMissions missions of each are read.
    void Read(const cScriptValue& tree);
    static constexpr int32_t kMaxGroups = 16;
    static constexpr int32_t kMaxMissions = 256;
    const std::vector<sMissionGroup>& Groups() const { return groups; }
    // The multiplayer maps ("multiMissionInfos" of the same file), in record order.
    const std::vector<sMultiMapRecord>& MultiMaps() const { return multiMaps; }
    void ReadMultiMaps(const cScriptValue& table) { multiMaps = ReadMultiMapRecords(table); }

    // Registers the screen and loads the layout "_MissionTree" (once the GUI exists).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // The menu input while the screen is shown, and the automation's report.
    void Update(float time) override;

    // Opens the screen on a page: the missions page of a campaign (by name) or the campaigns page
    // (an empty name or one the tree does not hold).
    void Open(const cString& campaign);
    int32_t Page() const { return page; }
    int32_t SelectedGroup() const { return group; }
    int32_t SelectedMission() const { return mission; }
    // The highlighted campaign's or mission's row.
    int32_t SelectedRow() const { return page == kPageGroups ? group : mission; }
    int32_t RowCount() const;
    // The mission the choice stands on, or null.
    const sMissionRecord* CurrentMission() const;
    // The name of the campaign the choice stands in (empty in an empty tree).
    cString CurrentCampaign() const;
    // The mission just played: the chosen one, or the one of that name when the choice stands on
    // another (the load test). A mission started outside the tree under a name the tree does not
    // know (the command line) is the one whose scene file it played, else none: never another
    // mission's debriefing. Null in an empty tree.
    const sMissionRecord* GetCurrentMission(const cString& currentName, const cString& scenePath = cString()) const;
    // The choice goes to the named mission and, when it has a stored score, on to the next of its
    // campaign (never past the last); true when it moved on.
    bool AdvanceMission(const cString& currentName, const MScoreFiles& scores);
    // Every mission of the named mission's campaign has a stored score.
    bool IsGroupCompleted(const cString& missionName, const MScoreFiles& scores) const;
    // The mission is played from the Japanese side only.
    static bool HasNoAlliedSide(const sMissionRecord& record);

    // The list's input: up and down move the highlight (without wrapping), accept opens the
    // campaign or starts the mission, back returns to the campaigns or leaves the screen.
    void MoveSelection(int32_t step);
    void Accept();
    void Back();
    // Plays the chosen mission: the chosen handler takes it first (the main menu opens its order of
    // battle, which starts it after the difficulty choice), else the launcher starts it at once;
    // false (and the help line says why) when its scene file is missing or there is none.
    bool StartCurrent();
    // Starts a mission through the launcher; false without one.
    bool Launch(const sMissionRecord& mission);

    // What the screen does when it is left and who starts missions.
    void SetBackHandler(std::function<void()> handler) { onBack = std::move(handler); }
    void SetLauncher(cMissionLauncher* newLauncher) { launcher = newLauncher; }
    // Told of the mission chosen to be played; true when it takes the start over (the launcher is
    // then left to it), false when the launcher starts the mission now.
    void SetChosenHandler(std::function<bool(const sMissionRecord&)> handler) { onChosen = std::move(handler); }
    // Told when the naval academy of the highlighted mission is asked for (the view action, 80, on
    // the missions page of a mission with tutorials).
    void SetAcademyHandler(std::function<void(const sMissionRecord&)> handler) { onAcademy = std::move(handler); }
    // Asks for the highlighted mission's naval academy; false when it has no tutorials.
    bool OpenAcademy();
    static constexpr int32_t kAcademyAction = 80;
    // Told when the highlighted mission's briefing is asked for (the briefing action, 78: B or the
    // pad's Y, on the missions page of a mission whose side names a briefing layout).
    void SetBriefingHandler(std::function<void(const sMissionRecord&)> handler) { onBriefing = std::move(handler); }
    // Asks for the highlighted mission's briefing; false when it names no briefing layout.
    bool OpenBriefing();
    static constexpr int32_t kBriefingAction = 78;

    // The automation works the missions of the open campaign.
    bool IsListReady() const override { return page == kPageMissions && isShown; }
    int32_t CurrentEntry() const override { return page == kPageMissions ? mission : -1; }
    void SelectEntry(int32_t entry) override;
    void ActivateEntry() override;
    void StartStep(bool) override { StartCurrent(); }

    // A click on a row chooses it; hovering highlights it.
    void OnPress(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;

    // The elements (null before the layout is loaded, or when it lacks them).
    cGuiText* RowText(int32_t row) const { return rows[static_cast<size_t>(row)]; }
    cGuiText* ReasonText() const { return reason; }
    cGuiLayer* Root() const { return root; }
    // The first mission or campaign shown in the top row.
    int32_t FirstShownRow() const { return firstRow; }

protected:
    void OnShow() override;

private:
    // Writes the page to the elements and the help line.
    void Refresh();
    void RefreshHelp();
    int32_t RowOf(const cGuiElement* element) const;

    std::vector<sMissionGroup> groups;
    std::vector<sMultiMapRecord> multiMaps;
    int32_t page = kPageGroups;
    int32_t group = 0;
    int32_t mission = 0;
    int32_t firstRow = 0;
    bool skipInput = false;
    std::function<void()> onBack;
    std::function<bool(const sMissionRecord&)> onChosen;
    std::function<void(const sMissionRecord&)> onAcademy;
    std::function<void(const sMissionRecord&)> onBriefing;
    cMissionLauncher* launcher = nullptr;

    cGuiLayer* root = nullptr;
    cGuiText* header = nullptr;
    std::array<cGuiText*, kRows> rows{};
    cGuiElement* highlight = nullptr;
    cGuiElement* picture = nullptr;
    cGuiText* nameText = nullptr;
    cGuiText* description = nullptr;
    cGuiText* reason = nullptr;
};

// The mission tree, made and read on first use.
GIMissionTree* GetMissionTree();
