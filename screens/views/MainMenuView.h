#pragma once
// The main-menu view of the front end (state 5): a vertical list of six entries over the front
// end's background ("Campaign", "Multiplayer", "Options", "Libraries", "Rewards", "Quit"), worked by
// the keyboard (arrows, Enter, Escape), the mouse (hover, click) and the pad (d-pad or stick, A, B),
// with the help line naming the buttons. "Campaign" opens the mission tree (interface 2); "Quit"
// asks through the dialog box; "Rewards" shows the debriefing of the last mission; "Options" hands
// over to the options view; "Libraries" shows the libraries menu in place of the list (and from it
// the library pages and the leaderboards). Entries whose
// screens are not built yet are greyed and say so in the help line when they are chosen.
//
// A mission chosen in the mission tree is not started at once: the view keeps its record, opens the
// libraries screen on the mission's order of battle (from the side the mission is played on) and
// starts the mission when the difficulty page after it is confirmed. The start-page value says
// where the view stands when its list comes back: 0 the list, 11 the libraries menu, 12 the mission
// choice (the mission tree on the chosen mission).
//
// The automation works the same list. Its entry numbers name what it wants of the main menu: 0
// japan, 1 usa, 2 and 3 the add-on campaigns, 4 training (each the campaign's missions in the
// mission tree), 5 the multiplayer menu, 6 leaving the game; the view maps them onto its entries.
#include "core/AutomationScreen.h"
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "screens/MissionTree.h"
#include "screens/View.h"

#include <array>
#include <memory>
#include <vector>

class GIAchievements;
class GILibrariesMenu;
class GIBriefing;
class GILeaderboards;
class GIRewards;
class cGuiElement;
class cGuiLayer;
class cGuiText;

class GVMainMenu : public GView, public cAutomationScreen, public cGuiEventHandler {
public:
    // Interface ids of the view.
    static constexpr int32_t INTF_MAINMENU = 1;
    static constexpr int32_t INTF_MISSIONTREE = 2;
    static constexpr int32_t INTF_BRIEFING = 3;
    static constexpr int32_t INTF_REWARDS = 4;
    // The leaderboards screen, opened from the libraries menu.
    static constexpr int32_t INTF_LEADERBOARDS = 10;
    // The libraries screen, selected by its screen id.
    static constexpr int32_t INTF_LIBRARIES = 11;
    // The entries, top to bottom.
    enum : int32_t { kCampaign, kMultiplayer, kOptions, kLibraries, kRewards, kQuit, kEntryCount };
    // The dialog box's slot of the quit question.
    static constexpr int32_t kQuitSlot = 1;

    GVMainMenu();
    // Takes the view's layout down and hides its screens.
    ~GVMainMenu() override;

    // Loads the layout "_MainMenu" and makes the mission tree.
    void Init() override;
    // Shows the backgrounds, the help line and the shown interface.
    void Activate() override;
    void Deactivate() override;
    // 1 the main menu's list, 2 the mission tree, 3 the briefing, 4 the rewards screen, 10 the
    // leaderboards, 11 the libraries screen.
    void SelectInterface(int32_t id) override;
    // The poll of a leaderboard read under way, the input of the shown list (none while the dialog
    // box is up or in the frame it closed), the deferred interface switch and the automation's report.
    void Update(float time) override;

    // The start-page values.
    static constexpr int32_t kStartPageList = 0;
    static constexpr int32_t kStartPageLibraries = 11;
    static constexpr int32_t kStartPageMissionChoice = 12;
    // Where the main menu stands when its list comes back: 12 after a mission's order of battle was
    // left (the mission choice), 11 in the libraries menu and after its pages, 0 on the list.
    int32_t startPage = kStartPageList;

    // Shows the libraries menu (start page 11) in place of the list.
    void OpenLibrariesMenu();
    // The leaderboards screen; leaving it comes back to the libraries menu.
    void OpenLeaderboards();
    // Opens the libraries screen on a page as the libraries menu's entries do: each writes the page
    // and both nose-art sides; the units page also forgets any mission, so it builds no order of
    // battle.
    void OpenLibrary(int32_t page);
    // Where the main menu stands when a library page opened without a mission is left: the
    // libraries menu, or the list for the page the rewards entry opened.
    int32_t LibraryReturnPage() const { return libraryReturnPage; }
    // Whether the rewards screen has a played mission's result to show (of this run or kept by
    // the profile from an earlier one).
    bool HasDebriefing() const;
    GILibrariesMenu* LibrariesMenu() const { return librariesMenu.get(); }

    // The mission choice: the view keeps the chosen mission's record, hands the briefing its side
    // and opens the libraries screen on the record's order of battle; false (the caller starts the
    // mission itself) without a libraries screen.
    bool ChooseMission(const sMissionRecord& record);
    // The side a mission is played on: 0 (American) when its record has a description of side 0,
    // else 1.
    static int32_t MissionSide(const sMissionRecord& record);
    // The naval academy of the mission choice: the libraries screen's tutorials page listing only the
    // mission's tutorials (the view keeps the record as it does for a mission chosen to be played).
    void OpenMissionTutorials(const sMissionRecord& record);
    // Starts the mission chosen last through the mission tree's launcher (after the difficulty
    // choice); false when none was chosen or nothing starts missions.
    bool StartSelectedMission();
    // The mission chosen last, or null.
    const sMissionRecord* SelectedMission() const { return missionSelected ? &selectedMission : nullptr; }

    // Brings the main-menu screen up to date after the front end loaded.
    void Refresh();
    int32_t RefreshCount() const { return refreshCount; }

    // The list: the highlighted entry, moving it (without wrapping; greyed entries can be
    // highlighted, so the help line can say why they are greyed), choosing it.
    int32_t Selected() const { return selected; }
    void MoveSelection(int32_t step);
    void Highlight(int32_t entry);
    void Choose();
    // Whether an entry's screen is there to open.
    bool IsAvailable(int32_t entry) const { return available[static_cast<size_t>(entry)]; }
    static const char* EntryKey(int32_t entry);
    // Leaves the main menu for the options view (game state 20).
    void OpenOptions();
    // Asks whether to quit (Escape on the list, B, or "Quit").
    void AskQuit();

    // The automation's steps.
    bool IsListReady() const override;
    int32_t CurrentEntry() const override;
    void SelectEntry(int32_t entry) override;
    void ActivateEntry() override;
    // 4 opens the campaign's missions, 6 goes back from them, 7 starts the chosen mission.
    void AutomationStep(int32_t event) override;
    void LeaveStep() override;
    void StartStep(bool multiplayerCampaign) override;
    // The campaign that "Campaign" opens at (empty: the mission tree's campaigns page).
    const cString& PendingCampaign() const { return pendingCampaign; }

    // A click on an entry chooses it; hovering highlights it.
    void OnPress(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;

    cGuiLayer* Root() const { return root; }
    // The rewards screen and the libraries' catalogue the view holds.
    GIRewards* Rewards() const { return rewards.get(); }
    GIAchievements* Achievements() const { return achievements.get(); }
    // The leaderboard screen; the game hands it the rows of a finished read.
    GILeaderboards* Leaderboards() const { return leaderboards.get(); }
    // The briefing screen, with the briefing layouts of every mission.
    GIBriefing* Briefing() const { return briefing.get(); }
    // After a mission the rewards screen comes first; leaving it returns here (else to the
    // multiplayer menus).
    bool returnToMenu = false;
    // The list stands on "Campaign" again after a finished mission: the mission tree keeps the
    // mission the debriefing moved it to.
    void ChooseReturnPosition();
    cGuiText* EntryText(int32_t entry) const { return entries[static_cast<size_t>(entry)]; }

    // The front end's own entries of the lobby settings: the name is an option number as decimal
    // text, the text its label. The multiplayer tuning appends them to the lobby's settings.
    struct sLobbyEntry {
        cString name;
        cString text;
    };
    std::vector<sLobbyEntry> lobbyEntries;

private:
    void ShowList(bool shown);
    void RefreshList();
    void RefreshHelp();
    int32_t EntryOf(const cGuiElement* element) const;
    // The mission tree was left: the list comes back without taking that frame's input.
    void OnTreeLeft();

    std::array<bool, kEntryCount> available{};
    int32_t selected = kCampaign;
    cString pendingCampaign;
    int32_t refreshCount = 0;
    bool skipInput = false;
    bool dialogWasShown = false;
    cGuiLayer* root = nullptr;
    std::array<cGuiText*, kEntryCount> entries{};
    cGuiElement* highlight = nullptr;
    // The chosen mission's record, which the libraries screen points to (declared first, it outlives
    // the screen).
    sMissionRecord selectedMission;
    bool missionSelected = false;
    // The briefing was opened from the mission list (B on a mission): leaving it goes back there.
    bool briefingFromTree = false;
    int32_t libraryReturnPage = kStartPageLibraries;
    std::unique_ptr<GILibrariesMenu> librariesMenu;
    std::unique_ptr<GIAchievements> achievements;
    std::unique_ptr<GIBriefing> briefing;
    std::unique_ptr<GIRewards> rewards;
    std::unique_ptr<GILeaderboards> leaderboards;
};

extern std::unique_ptr<GVMainMenu> g_MainMenuView;
