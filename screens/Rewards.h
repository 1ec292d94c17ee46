#pragma once
// The rewards screen of the front end (screen 4, layout "FE_scoring"): the debriefing after a
// mission or a match. Its pages (single-player result, multiplayer result with the players, the
// objectives, a detailed score that is never enabled, the rank progress of a ranked match and the
// awards) are turned with the page actions; a pop-up layer first announces a promotion and each
// unit the mission unlocked, and the debriefing voice plays. Leaving it goes back to the main menu
// or to the multiplayer menus; the profile is saved a few frames after the showing began.
//
// The class also keeps the objective table of the end-of-mission pages (built from the mission
// script, sent to a host's clients, stored in the player's score record).
#include "core/RefCounted.h"
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "media/SoundObject.h"
#include "media/SoundResource.h"
#include "screens/Interface.h"
#include "screens/ScrollBar.h"

#include "net/messages/SessionMsgs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GIAchievements;
class MSceneObjectives;
class MScoreRecord;
class cGuiIcon;
class cGuiText;
class cRewardsHost;
class cScriptValue;
struct sMissionRecord;

// One pop-up: a promotion (isUnlock 0) or an unlocked unit (its class and name key).
struct RewardsPopup {
    int32_t isUnlock = 0;
    int32_t unitClassId = 0;
    cString text;
};

// One player of a match's result page.
struct RewardsPlayerRow {
    uint64_t xuid = 0;
    cString name;
    cString clan;
    int32_t party = 0;
    int32_t score = 0;
    int32_t rank = 0;
    bool isComputer = false;
};

class GIRewards : public GInterface, public cGuiListboxListener, public cGuiEventHandler {
public:
    static constexpr int32_t GIID_REWARDS = 4;
    static constexpr const char* kLayout = "FE_scoring";
    // Menu actions: continue, previous and next page, gamer card, player review.
    static constexpr int32_t kActionContinue = 74;
    static constexpr int32_t kActionPrevious = 76;
    static constexpr int32_t kActionNext = 77;
    static constexpr int32_t kActionGamerCard = 79;
    static constexpr int32_t kActionReview = 80;
    // Glyphs of the help line's buttons (the first character of a pressed help text).
    static constexpr unsigned char kGlyphContinue = 0xA2;
    static constexpr unsigned char kGlyphGamerCard = 0xA5;
    static constexpr unsigned char kGlyphReview = 0xA7;
    static constexpr unsigned char kGlyphNavigate = 0xB3;

    GIRewards() : GInterface(GIID_REWARDS) {}
    ~GIRewards() override;

    void SetHost(cRewardsHost* newHost) { host = newHost; }
    cRewardsHost* Host() const { return host; }
    // The libraries' catalogue that gives the unit and power-up pictures.
    void SetLibrary(const GIAchievements* newLibrary) { library = newLibrary; }
    // Registers the screen, loads the layout, finds its elements and fills the page titles.
    void Create() override;
    void BuildGui() override;
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // Shows one page: its title, its group alone, its help line.
    void ShowPage(int32_t page);
    // To the next (step > 0) or previous (step < 0) enabled page; 0 shows the current one again.
    void TurnPage(int32_t step);
    // The confirm action: the next pop-up, closing the last one, or leaving the screen.
    void Continue();
    void ShowNextPopup();
    // The unit classes of "VehicleClass" whose "Unlock" is true and whose "UnlockID" holds the name
    // (without regard to case); unless countOnly, their ids and name keys go into the last entries
    // of the pop-up queue, the first class found into the very last.
    int32_t CollectUnlockedUnits(const cString& unlockName, bool countOnly);
    // The selected row of the players list: its online id (0 without one), and whether its gamer
    // card can be shown.
    uint64_t GetSelectedPlayerXuid() const;
    bool CanShowGamerCard() const;
    // The debriefing voice: plays a loaded file on "GUITestSpeech"; the file store's completion
    // hands the file to the main menu's rewards screen and drops it from the store.
    void PlayDebriefingSpeech(const cString& fileName);
    static void OnDebriefingSpeechLoaded(const cString& fileName, const cString& requestName);
    // A mission starts: the objective table is emptied.
    static void SetMission(MSceneObjectives& table);
    // Refills the players of a match from the player slots (score from each slot's record).
    void BuildPlayerRows();
    // Descending by score; rows of equal score keep their order.
    static void SortPlayerRows(std::vector<RewardsPlayerRow>& rows);
    // The spacing of the objectives page's blocks for that many rows, blocks and header gap.
    static float ObjectiveSpacing(int32_t rows, int32_t blocks, float gap);

    // The list's selection changed; pointer events of the screen's elements.
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool on) override;
    void OnLayoutRefreshed() override;

    // State of the showing, as the pages and the tests read it.
    int32_t CurrentPage() const { return currentPage; }
    bool PopupShown() const { return popupShown; }
    const std::vector<RewardsPopup>& PopupQueue() const { return popupQueue; }
    std::vector<RewardsPopup>& MutablePopupQueue() { return popupQueue; }
    const std::vector<RewardsPopup>& ShownUnlocks() const { return shownUnlocks; }
    const std::vector<RewardsPlayerRow>& PlayerRows() const { return playerRows; }
    bool NavigateShown() const { return navigateShown; }
    bool MissionWon() const { return missionWon; }
    bool GroupCompleted() const { return groupCompleted; }
    bool CampaignAdvanced() const { return campaignAdvanced; }
    bool MissionAdvanced() const { return missionAdvanced; }
    int32_t ProfileSaveCountdown() const { return profileSaveCountdown; }
    size_t ClonedCount() const { return clonedElements.size(); }
    cGuiElement* Root() const { return root; }
    cGuiElement* PageGroup(int32_t page) const { return pageGroups[static_cast<size_t>(page)]; }
    cGuiElement* AwardsContent() const { return awardsContent; }
    cGuiListbox* PlayersList() const { return playersList; }
    bool leaveAtOnce = false;

    // Class-wide: which pages can be turned to, and their titles.
    static std::array<bool, 6> pageEnabled;
    static std::array<cString, 6> pageTitleKeys;
    static const std::array<const char*, 6> pageGroupNames;

    // The three objective categories in table order.
    static constexpr int32_t kCategories = 3;

    // Rebuilds the table from the script's "Mission.Objectives" (categories "primary",
    // "secondary", "hidden"; entries in the order of their keys as whole numbers). An entry counts
    // when it is "Active" and has no "HideFromRewards" at all; it gives a row for its
    // "PlayerIndex", else for every slot of its "Party", else for the local player. A row's text
    // is the player's letter ('@' + index) and the entry's "Text"; its id the entry's "ID". A
    // client keeps the table its host sent; a host sends the rebuilt table to its clients.
    static void BuildObjectiveResults(MSceneObjectives& table);
    // The same from a given "Mission" table (nil or not a table: an empty table).
    static void BuildObjectiveResults(MSceneObjectives& table, const cScriptValue& mission);

    // The rows of the record's player go into its objective maps (the allied maps when the record
    // played the allied party, else the Japanese ones): under the row's text, the id as the state
    // and the success as the count (1 or 0).
    static void StoreObjectiveResults(const MSceneObjectives& table, MScoreRecord& record);

    // The messages that bring a client's table to the host's: an emptying step, the texts and ids
    // list by list, then the success bits and player indices of the rows.
    static std::vector<std::unique_ptr<MSceneObjectiveMsg>> ClientMessages(const MSceneObjectives& table);

    // --- Paging ---
    // The pages: single-player result, multiplayer result, objectives, detailed score, rank, awards.
    enum RewardsPage : int32_t { kPageSingle, kPageMulti, kPageObjectives, kPageDetail, kPageRank, kPageAwards };
    static constexpr int32_t kPageCount = 6;
    // The page a turn by step leads to: the next (step > 0) or previous (step < 0) enabled page,
    // wrapping round; the current page when no other is enabled, or for step 0.
    static int32_t NextPage(int32_t current, int32_t step, const std::array<bool, kPageCount>& enabled);

    // --- The rank page ---
    static constexpr int32_t kRanks = 20;
    struct sRankProgress {
        // The rank's index (0 to 19), whose name and picture the page shows.
        int32_t rankIndex = 0;
        // The points of the next rank (0 at the top) and of the current one.
        int32_t next = 0;
        int32_t base = 0;
        // The bar's parts: before this result and after it (0 to 1 once clamped).
        float oldShare = 1.0f;
        float newShare = 1.0f;
        // The gain of this result and the points shown ("points / next", or the points at the top).
        int32_t gain = 0;
        cString pointsText;
    };
    // The rank page of a profile of that rank (0 none, 1 to 20) with those points, the points it
    // showed last time (-1 never) and the rank thresholds ("RANK" "Params": index i for rank i + 1).
    // A rank whose next threshold is missing counts as the top rank; two equal thresholds fill the
    // bar.
    static sRankProgress RankProgress(int32_t rank, const std::vector<int32_t>& thresholds, int32_t points,
                                      int32_t previous);
    // The picture state and name index of a promotion to that rank (ranks outside 1..20 clamped).
    static int32_t PromotionRankIndex(int32_t rank);
    // The text key of a rank's name: "FE.playerrank_01" to "FE.playerrank_20" for index 0 to 19.
    static cString RankNameKey(int32_t rankIndex);

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void ShowHelpLine();
    // The layout is still the GUI's (else every element pointer is forgotten).
    bool LayoutAlive();
    void FillSinglePage(MScoreRecord& record, const sMissionRecord* mission);
    void FillMultiPage(MScoreRecord& record);
    void AddPlayerLine(size_t index, int32_t position, int32_t flagState, int32_t rankNumber);
    void FillObjectivesPage(MScoreRecord& record, MScoreRecord& best, const sMissionRecord* mission);
    void FillRankPage();
    void FillAwardsPage(MScoreRecord& record);
    void AddAwardBlock(float x, float& y, float z, cGuiElement*& block);
    void QueueUnlocks(const cString& name);
    void StopSpeech();
    GScrollBar* ScrollerOf(const cGuiElement* element);
    bool IsUpArrow(const cGuiElement* element) const;
    bool IsDownArrow(const cGuiElement* element) const;
    bool IsSlider(const cGuiElement* element) const;
    void OpenGamerCard();
    void OpenPlayerReview();

    cRewardsHost* host = nullptr;
    const GIAchievements* library = nullptr;
    cRefPtr<cSoundResource> speechResource;
    cRefPtr<cSoundObject> speechHandle;
    int32_t speechCategory = -2;
    bool noPlayTime = false;
    bool missionWon = false;
    bool groupCompleted = false;
    bool navigateShown = false;
    cGuiElement* root = nullptr;
    bool unlocksPending = false;
    bool campaignAdvanced = false;
    bool missionAdvanced = false;
    cString missionName;
    cString profileMissionName;
    int32_t profileSaveCountdown = -1;
    std::array<cGuiElement*, kPageCount> pageGroups{};
    int32_t currentPage = kPageSingle;
    cGuiElement* prevPageIcon = nullptr;
    cGuiElement* nextPageIcon = nullptr;
    float arrowFlashTime = 0.0f;
    GScrollBar debriefingBar;
    cGuiElement* debriefingUpIcon = nullptr;
    cGuiElement* debriefingDownIcon = nullptr;
    cGuiElement* debriefingSlider = nullptr;
    float debriefingClipHeight = 0.0f;
    cGuiListbox* playersList = nullptr;
    cGuiElement* playerTemplate = nullptr;
    cGuiElement* objectiveTemplate = nullptr;
    std::array<cGuiElement*, kCategories> objectiveFrames{};
    std::array<cGuiElement*, kCategories> objectiveHeaders{};
    std::vector<cGuiElement*> clonedElements;
    cGuiElement* detailClip = nullptr;
    cGuiElement* detailContent = nullptr;
    cGuiElement* detailUpIcon = nullptr;
    cGuiElement* detailDownIcon = nullptr;
    cGuiElement* detailSlider = nullptr;
    GScrollBar detailBar;
    cGuiElement* awardsClip = nullptr;
    cGuiElement* awardsContent = nullptr;
    cGuiElement* awardTemplate = nullptr;
    cGuiElement* awardsUpIcon = nullptr;
    cGuiElement* awardsDownIcon = nullptr;
    cGuiElement* awardsSlider = nullptr;
    GScrollBar awardsBar;
    cGuiElement* rankPlayerGroup = nullptr;
    cGuiText* multiscoreValueText = nullptr;
    cGuiText* playerNameValueText = nullptr;
    cGuiText* rankValueText = nullptr;
    cGuiIcon* rankIcon = nullptr;
    cGuiIcon* rankProgressIcon = nullptr;
    cGuiIcon* rankProgressNewIcon = nullptr;
    cGuiElement* rankGraphFrame = nullptr;
    bool rankPulseUp = false;
    float rankBarTargetWidth = 0.0f;
    std::vector<RewardsPlayerRow> playerRows;
    std::array<bool, 8> gamerCardAllowed{};
    std::vector<RewardsPopup> popupQueue;
    std::vector<RewardsPopup> shownUnlocks;
    bool popupShown = false;
    cGuiElement* popupGroup = nullptr;
    // The frame the screen came up in takes no actions.
    bool skipInput = false;
};
