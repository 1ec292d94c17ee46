#pragma once
// The briefing screen (screen 3, interface 3): the chosen mission's briefing layout in the variant
// of the game mode, with a list that steps from objective to objective. The briefing layouts of
// every mission in the mission tree are loaded once, when the front end is built, and kept for the
// screen's life; the main menu reads them by name too.
//
// A briefing layout holds one group per game mode ("Duel_Group", "Escort_Group", "Siege_Group",
// "Competitive_Group", "Island_Capture_Group"); in the shown group, "BG_01_Group" is the picture,
// the direct children "<n>_pri_objective_Group" and "<n>_sec_objective_Group" (n from 1, without
// gaps) are the objectives, each with a "Text" child, and "<n>_pri_Group" / "<n>_sec_Group" the
// groups that go with them. A layout that is missing or lacks the groups shows the grid and a list
// holding only "BACK".
#include "core/String.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class cGuiElement;
class cGuiLayer;
class cGuiText;
struct sMissionRecord;
struct sMissionGroup;

class GIBriefing : public GInterface, public cGuiListboxListener {
public:
    static constexpr int32_t INTF_BRIEFING = 3;
    static constexpr const char* kListLayout = "FE_briefing_listbox";
    static constexpr const char* kGridLayout = "FE_briefing_grid";
    // The layout every mission shows with the start switch "skipBriefings".
    static constexpr const char* kSkipLayout = "IJN05";
    // The loading bar's place at the first layout and its rise per layout.
    static constexpr float kProgressStart = 0.55f;
    static constexpr float kProgressStep = 0.005f;
    // The background set of the briefing.
    static constexpr int32_t kBackgroundSet = 3;
    // Opacity of the objectives that are not emphasised.
    static constexpr float kDimmed = 0.5f;
    // The menu's back input.
    static constexpr int32_t kBackAction = 75;

    // What SetMission keeps of a mission record.
    struct sMission {
        cString name;
        std::array<int32_t, 3> date{};
        cString briefingLayout;
        std::vector<cString> primaryObjectives;
        std::vector<cString> secondaryObjectives;
    };

    GIBriefing() : GInterface(GIID_BRIEFING) {}
    // Takes the two roots and every preloaded layout down.
    ~GIBriefing() override;

    // Loads the list and the grid and, the first time, every mission's briefing layout from the
    // mission tree (the campaigns' missions in order), raising the loading bar by each.
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // The back input while the screen is shown.
    void Update(float time) override;

    // The mission to brief, from its side's table (0 allied, 1 japanese).
    void SetMission(const sMissionRecord& record, int32_t side);
    const sMission& Mission() const { return mission; }

    // The preloaded layouts by briefing layout name; null for a name that was not loaded.
    cGuiLayer* Layout(const cString& name) const;
    const std::map<std::string, cGuiLayer*>& Layouts() const { return layouts; }

    // "BACK" goes back; the other entries do nothing.
    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    // Emphasises the highlighted objective.
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;

    // Back to the multiplayer menu's previous interface in a session, else to the mission tree.
    void GoBack();

    // What OnShow found: the mode's group, the objectives (primaries first) and the emphasised one.
    cGuiElement* ModeGroup() const { return modeGroup; }
    const std::vector<cGuiElement*>& ObjectiveGroups() const { return objectiveGroups; }
    const std::vector<cGuiElement*>& MarkerGroups() const { return markerGroups; }
    int32_t PrimaryCount() const { return primaryCount; }
    int32_t SecondaryCount() const { return secondaryCount; }
    int32_t CurrentObjective() const { return currentObjective; }
    cGuiListbox* ObjectiveList() const { return objectiveList; }
    cGuiLayer* GridRoot() const { return gridRoot; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void Preload(const std::vector<sMissionGroup>& groups);
    // Finds "<n><objectiveSuffix>" (direct children of the mode's group) and "<n><markerSuffix>",
    // n from 1 while the objective groups follow each other; shows both; the number found.
    int32_t CollectObjectives(const char* objectiveSuffix, const char* markerSuffix);
    void Emphasise(int32_t objective, bool emphasised);
    void AddEntry(const char* key);

    cGuiLayer* listRoot = nullptr;
    cGuiLayer* gridRoot = nullptr;
    cGuiListbox* objectiveList = nullptr;
    cGuiText* entryTemplate = nullptr;
    cGuiElement* modeGroup = nullptr;
    cGuiElement* backgroundGroup = nullptr;
    cGuiLayer* missionLayout = nullptr;
    std::vector<cGuiElement*> objectiveGroups;
    std::vector<cGuiElement*> markerGroups;
    int32_t primaryCount = 0;
    int32_t secondaryCount = 0;
    int32_t currentObjective = 0;
    sMission mission;
    std::map<std::string, cGuiLayer*> layouts;
};

// The start switch "skipBriefings" (the game sets it from the command line): every mission shows
// the one layout kSkipLayout, as a whole.
extern bool g_SkipBriefings;
