#pragma once
// The libraries screen of the front end (screen 11) and its catalogue: the unit, power-up,
// tutorial, movie, achievement and nose-art lists with their group names, the unit catalogue with
// its unlocks, the order of battle's slots and choice, and the screen's nine pages (achievements,
// power-ups, units, movies, tutorials, order of battle, the lobby's unit choice, difficulty, nose
// art) with their list on the left, the three-card carousel, the text box and the 3-D unit viewer.
// Pictures are kept as GUI texture names with their UV rectangles: the icon that shows one looks
// the texture up.
#include "core/AutomationScreen.h"
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "render/Simple3dSceneHandler.h"
#include "screens/Interface.h"
#include "screens/ScrollBar.h"
#include "screens/frontend/LibraryCarousel.h"
#include "screens/frontend/LibraryEntry.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class cGuiElement;
class cGuiFrameBox;
class cGuiIcon;
class cGuiLayer;
class cGuiMovie;
class cGuiText;
class cLibraryHost;
class cScriptValue;
class cUnitViewer;
struct sMissionRecord;

// The lists of one side of a mission that the order of battle reads, by name: "allunitsid",
// "allunitsnum", "changeables", "allunitslockid", "allunitslocknum", "allunitslockhint" and the
// unit-choice offers "multiunitsidIC1v1" ... "multiunitsidCompetitive"; class ids and counts are
// decimal texts.
using OrderOfBattleLists = std::map<std::string, std::vector<cString>>;

// One row of the order of battle.
struct OrderOfBattleSlot {
    static constexpr int32_t kChoice = 0;
    static constexpr int32_t kUnlockable = 1;
    static constexpr int32_t kFixed = 2;
    static constexpr int32_t kChangeable = 3;
    // The class id of the unit-choice slot.
    static constexpr int32_t kChoiceClass = -10;

    int32_t classId = 0;
    // -1 for a locked unlockable class and the choice slot.
    int32_t count = 0;
    bool changeable = false;
    // False only for an unlockable class not yet unlocked.
    bool reached = false;
    // "fixed", "change", an unlock hint key (with "_reached" once unlocked) or empty.
    cString state;
    // The classes the carousel offers besides the slot's own; the choice slot's whole offer, -1 first.
    std::vector<int32_t> alternatives;
    int32_t kind = kFixed;
};

// Texts of script tables: a text or a number gives its text, anything else the empty text.
cString ReadTableString(const char* key, const cScriptValue& table);
cString ReadTableStringAt(int32_t n, const cScriptValue& table);
// t[n] as text, defaultText when t[n] is nil.
cString ReadTableStringAtOr(int32_t n, const cScriptValue& table, const char* defaultText);

// True only when "HeavyCruiser" of the class in "VehicleClass" is the boolean true.
bool IsHeavyCruiserClass(int32_t classId);

class GIAchievements : public GInterface,
                       public cGuiListboxListener,
                       public cGuiEventHandler,
                       public cAutomationScreen {
public:
    static constexpr int32_t GIID_ACHIEVEMENTS = 11;
    // The pages.
    static constexpr int32_t kPageAchievements = 0;
    static constexpr int32_t kPagePowerUps = 1;
    static constexpr int32_t kPageUnits = 2;
    static constexpr int32_t kPageMovies = 3;
    static constexpr int32_t kPageTutorials = 4;
    static constexpr int32_t kPageOrderOfBattle = 5;
    static constexpr int32_t kPageUnitChoice = 6;
    static constexpr int32_t kPageDifficulty = 7;
    static constexpr int32_t kPageNoseArt = 8;
    static constexpr int32_t kPageCount = 9;
    // noseArtSide: both sides; missionSide: no order of battle.
    static constexpr int32_t kBothSides = 99;
    static constexpr int32_t kNoSide = 2;
    // The name of a list entry that is no data (activating it backs out).
    static constexpr int32_t kNoDataEntry = 99999;
    // The menu actions the screen reads.
    static constexpr int32_t kActionConfirm = 74;
    static constexpr int32_t kActionBack = 75;
    static constexpr int32_t kActionPrevious = 76;
    static constexpr int32_t kActionNext = 77;
    static constexpr int32_t kActionView = 80;
    // The tutorial page's carousel moves at most once per this many seconds; the mission starts
    // this long after the difficulty is confirmed.
    static constexpr float kMoveCooldown = 0.5f;
    static constexpr float kStartDelay = 0.5f;
    static constexpr int32_t kAchievementGroups = 8;
    static constexpr const char* kLayouts[3] = {"FE_tactical", "FE_tactical_text", "FE_tactical_listbox"};
    static constexpr const char* kViewerTextures[4] = {"colourremap.tga", "oceannormalmap04.tga",
                                                       "hdr_rcs_usn_04_defend_g_ocean.tga",
                                                       "hdr_RCS_usn_04_Defend_G.tga"};
    static constexpr const char* kUnitLibrary = "Scripts\\datatables\\UnitLib.lua";
    static constexpr const char* kPowerUpLibrary = "Scripts\\datatables\\PowerUpLib.lua";
    static constexpr const char* kTutorialLibrary = "Scripts\\datatables\\TutorialLib.lua";
    static constexpr int32_t kUnitGroups = 5;
    static constexpr int32_t kPowerUpGroups = 3;
    static constexpr int32_t kTutorialGroups = 13;
    static constexpr int32_t kMovieCount = 4;
    // Nose-art positions 0 to 999 are read.
    static constexpr int32_t kNoseArtPositions = 1000;
    // At most this many items of a group are read.
    static constexpr int32_t kMaxItems = 1024;
    // The class id of no class (an empty order-of-battle choice).
    static constexpr int32_t kNoClass = -1;

    GIAchievements();
    // Takes the three layouts down and lets the viewer's models go.
    ~GIAchievements() override;

    // --- The screen
    // Loads the three layouts, finds the elements, builds the achievement entries and runs the
    // library loaders and the viewer's set-up.
    void Create() override;
    void BuildGui() override;
    // Timers, input and the carousel's slide of a frame (frame time in seconds).
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // List notifications and the pointer events of the screen's elements.
    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override { OnListActivate(item, list); }
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override { OnListSelect(item, list); }
    void OnListActivate(cGuiElement* entry, cGuiListbox* list);
    void OnListSelect(cGuiElement* entry, cGuiListbox* list);
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool over) override;
    void OnLayoutRefreshed() override;

    // The automation's steps: on the order-of-battle page (event 6) its confirm, on the difficulty
    // page (event 7) the difficulty's confirm.
    void AutomationStep(int32_t event) override;

    // Cards and 3-D view on pages 2, 5 and 6; the flip itself.
    void ToggleView();
    void SwitchViewMode();
    // Leaves the 3-D view, or the screen; LeaveScreen always leaves (both do nothing in a session
    // whose menus do not hold this screen).
    void Back();
    void LeaveScreen();
    // Builds the shown page again from the openers' fields (a session's players, map or mode
    // changed under it); the 3-D view goes back to the cards. Nothing while hidden.
    void Refresh();

    // The carousel: one entry back or forward, the list entry whose entries it shows, the cards'
    // pictures, arrows and text, the slide of a frame, the entries of the current category.
    void MoveCarousel(bool back);
    void SelectListEntry(int32_t listEntry);
    void RefreshCards();
    void AnimateCarousel(float time);
    void FilterEntries(const LibraryEntryList& source);

    // Page actions.
    void ShowDifficultyPage();
    void CloseDifficultyPage();
    void PlayMovie();
    void ChooseNoseArt();
    // Each achievement entry is locked unless the profile counts it as achieved.
    void UpdateAchievementLocks();
    // The unit choice's confirm: sends the carousel's class; false (nothing sent) when its entry
    // cannot be chosen.
    bool ConfirmOrderOfBattleChoice();
    // Rewrites the class text of every order-of-battle row, the selected one showing classId.
    void UpdateOrderOfBattleRowTexts(int32_t classId);
    // The row position of a slot among the list's rows; -1 when none.
    int32_t FindRowOfSlot(int32_t slotIndex) const;
    // The order of battle's carousel replaces the highlighted slot's class; the reset undoes it.
    void ApplyClassReplacement();
    void ResetClassReplacement();

    // --- The unit viewer
    void SetupViewer();
    void BuildViewerScene();
    void ShowSelectedVehicle();
    void ReleaseViewerModel();
    // The frame's drawing of the viewer's scene (GGame::Render, before the GUI).
    void DrawViewer();
    // Ends the model loads in work and waits until the queue is empty.
    void StopLoadingThread();
    cUnitViewer& Viewer() const { return *viewer; }
    // 0 the cards, 1 the 3-D unit view.
    int32_t ViewMode() const;
    int32_t ViewedClass() const;

    // --- What the openers write before showing the screen (read by OnShow).
    int32_t page = kPageMovies;
    int32_t noseArtSide = kBothSides;
    const sMissionRecord* mission = nullptr;
    int32_t missionSide = kNoSide;
    bool unitChoiceMode = false;
    // An opener whose mission has no record of the mission tree (the lobby's map) hands the screen
    // one to keep; mission then points at it.
    void SetOwnedMission(std::unique_ptr<sMissionRecord> record);

    // --- State, for the screen's views and tests
    LibraryCarousel carousel;
    LibraryCarousel::RowChoice rowChoice{};
    int32_t currentCategory = 0;
    float moveCooldown = 0.0f;
    float startTimer = -1.0f;
    // Set by OnShow: the next update takes no input.
    bool skipInput = false;
    bool sideArrowsEnabled = true;
    int32_t shownRowClass = 0;
    int32_t centreMovieEntry = -1;
    // The card whose text the box last showed, for the log line of a newly shown one.
    cString loggedCard;
    int32_t loggedPage = -1;
    int32_t rightMovieEntry = -1;
    const LibraryEntryList& AchievementEntries() const { return achievementEntries; }
    void ReadAchievementEntries(const std::vector<std::pair<cString, cString>>& namesAndTextures);
    cGuiListbox* CurrentList() const { return currentList; }
    cGuiListbox* DifficultyList() const { return difficultyList; }
    cGuiText* ContentText() const { return contentText; }
    const std::array<cGuiElement*, 3>& Cards() const { return cards; }
    cGuiIcon* CardPicture(int32_t card) const { return cardPictures[static_cast<size_t>(card)]; }
    cGuiIcon* LockMark(int32_t card) const { return lockMarks[static_cast<size_t>(card)]; }
    cGuiIcon* SideArrow(bool right) const { return right ? rightArrow : leftArrow; }
    cGuiIcon* RowArrow(int32_t slot, bool right) const {
        return (right ? rowArrowsRight : rowArrowsLeft)[static_cast<size_t>(slot)];
    }
    cGuiElement* Group(const char* name) const;
    const GScrollBar& ScrollBar() const { return scrollBar; }
    cGuiLayer* Root(int32_t n) const { return roots[static_cast<size_t>(n)]; }

    // The grouped libraries, each run in a private script state with the base and table libraries:
    // "UnitLib" (5 groups), "PowerupClasses" (3) and "TutorialLib" (13), each group a table with
    // its "GroupName" and its items from 1 up to the first nil. A missing or failing file, or a
    // missing group, adds nothing.
    void LoadUnitLibrary(const char* file = kUnitLibrary);
    void LoadPowerUpLibrary(const char* file = kPowerUpLibrary);
    void LoadTutorialLibrary(const char* file = kTutorialLibrary);
    // The same from the files' tables.
    void ReadUnitLibrary(const cScriptValue& table);
    void ReadPowerUpLibrary(const cScriptValue& table);
    void ReadTutorialLibrary(const cScriptValue& table);
    // The nose arts of the game's global "NoseArt" (positions 0 to 999, gaps skipped).
    void LoadNoseArtLibrary();
    void ReadNoseArtLibrary(const cScriptValue& noseArt);
    // The four movies of the front end.
    void LoadMovieLibrary();
    // The movie file that the movie page plays for movie entry index; empty outside 0-3.
    static const char* MovieFile(int32_t index);

    // The first unit entry of the class, or null.
    const LibraryEntry* FindUnitEntry(int32_t classId) const;
    // The first power-up entry of the name (same length, without regard to case), or null.
    const LibraryEntry* FindPowerUpEntry(const cString& name) const;
    // The index of the first entry whose id is key; -1 when none.
    static int32_t FindEntryIndex(const std::vector<LibraryEntry>& entries, int32_t key);
    // Visual state 0 of the icon shows the class's or the power-up's picture; nothing without an
    // entry or an icon.
    void SetUnitImage(int32_t classId, cGuiIcon* icon) const;
    void SetPowerUpImage(const cString& name, cGuiIcon* icon) const;
    // The picture of the class chosen on the order-of-battle page; false (both untouched) when the
    // class has no entry.
    bool GetSelectedClassImage(cString& image, std::array<float, 4>& uv) const;
    // The nose art the profile chose for the local player's side; false when no entry has that id.
    bool GetNoseArtImage(cString& image, std::array<float, 4>& uv) const;
    // False when a listed tutorial of the group exists.
    bool IsTutorialUnlisted(int32_t group) const;

    // Class queries of "VehicleClass" in the game's script state, read afresh each time.
    static cString GetClassType(int32_t classId);
    // "FE.unitlib_nounlock" for no class.
    static cString GetClassNameKey(int32_t classId);
    // Appends the classes the player has unlocked, in the table's order: id, "Type" and side flag
    // (1 for "Race" 1 or 4, else 0).
    void CollectUnlockedClasses(std::vector<int32_t>& ids, std::vector<cString>& types,
                                std::vector<int32_t>& sides) const;
    // The order of battle of a mission side (0 American, 1 Japanese): the force in list order, then
    // the unlocked and then the locked unlockable classes; a changeable class offers the unlocked
    // classes of its type and side. At most kMaxSlots slots are kept.
    void BuildOrderOfBattle(const OrderOfBattleLists& lists, int32_t side);
    // The unit choice of a multiplayer side: one slot offering no class, then the unlocked classes
    // matching the game mode's offer (in a duel, the lobby's duel class setting 0-6 picks one).
    void BuildOrderOfBattleChoice(const OrderOfBattleLists& lists, int32_t side, int32_t gameMode,
                                  int32_t duelClassSetting);
    // Builds the choice; true when it offers at least one class.
    bool HasOrderOfBattleChoice(const OrderOfBattleLists& lists, int32_t side, int32_t gameMode,
                                int32_t duelClassSetting);
    static bool IsChangeableClass(const OrderOfBattleLists& lists, int32_t classId);
    // The carousel's entries of an order-of-battle row: the slot's own class, then its alternatives;
    // of the unit choice: each offered class once, the placeholder for no class.
    void FillSlotEntries(int32_t slotIndex, std::vector<LibraryEntry>& shown) const;
    void FillChoiceEntries(std::vector<LibraryEntry>& shown) const;
    // Tells the session the local player's chosen class (-1 none): a client sends it to the host,
    // the host or single play takes it at once (and the host passes it on); then remembers it with
    // its carousel target.
    void SendOrderOfBattleChoice(int32_t classId, int32_t carouselTarget);
    // Keeps the last choice while it is still offered, else withdraws it.
    void ValidateOrderOfBattleChoice(bool choiceAvailable);
    // The unit-choice list of a game mode (0-7); empty for any other.
    static const char* ChoiceListName(int32_t gameMode);
    const std::vector<OrderOfBattleSlot>& FixedSlots() const { return fixedSlots; }
    const std::vector<OrderOfBattleSlot>& ChoiceSlots() const { return choiceSlots; }
    // The rows a page lists.
    static constexpr int32_t kMaxSlots = 40;

    // A movie is locked while none of its unlock names is unlocked.
    void UpdateMovieLocks();
    void UpdateUnitAvailability();

    // The profile's side of the queries; without one nothing is unlocked and the nose-art choice is 1.
    void SetHost(cLibraryHost* newHost) { host = newHost; }

    const std::vector<LibraryEntry>& UnitEntries() const { return unitEntries; }
    const std::vector<LibraryEntry>& PowerUpEntries() const { return powerUpEntries; }
    const std::vector<LibraryEntry>& TutorialEntries() const { return tutorialEntries; }
    const std::vector<LibraryEntry>& MovieEntries() const { return movieEntries; }
    const std::vector<LibraryEntry>& NoseArtEntries() const { return noseArtEntries; }
    const std::array<cString, kUnitGroups>& UnitGroupNames() const { return unitGroupNames; }
    const std::array<cString, kPowerUpGroups>& PowerUpGroupNames() const { return powerUpGroupNames; }
    const std::array<cString, kTutorialGroups>& TutorialGroupNames() const { return tutorialGroupNames; }
    const LibraryEntry& NoUnlockEntry() const { return noUnlockEntry; }

    // The class chosen on the order-of-battle page and its carousel target (the last choice sent).
    int32_t selectedClass = kNoClass;
    int32_t choiceValue = 0;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    bool IsAnyUnlocked(const cString& names) const;
    // Parts of OnShow and the pages' fillers.
    void PreparePage();
    void FillCategoryList();
    void AddListEntry(int32_t name, const cString& textKey);
    void FillOrderOfBattleList();
    void AddOrderOfBattleRow(int32_t slotIndex);
    void FillUnitChoiceList();
    void SetOrderOfBattleButtons();
    void SetUnitChoiceButtons();
    void SetViewButtons();
    void RestoreViewButtons();
    void BuildCards();
    void DeleteCards();
    void PlaceRowArrows();
    void MarkNoseArtCard();
    void ShowNoseArtChoice();
    void ApplyTutorialListing();
    // The group of the last of the mission's tutorials that the academy holds; -1 when none.
    int32_t MissionTutorialGroup() const;
    void UpdateTutorialPreviews(int32_t centred);
    void RefreshCardsText();
    void RefreshScrollExtent();
    // The page's confirm (action 74 or the confirm glyph text).
    void Confirm();
    const LibraryEntryList* PageEntries() const;
    int32_t HighlightedListEntry() const;
    bool IsRowArrow(const cGuiElement* element, int32_t& slot, bool& right) const;
    bool InSessionWithoutThisScreen() const;

    cLibraryHost* host = nullptr;
    std::unique_ptr<sMissionRecord> ownedMission;
    std::vector<LibraryEntry> movieEntries;
    std::vector<LibraryEntry> powerUpEntries;
    std::vector<LibraryEntry> unitEntries;
    std::vector<LibraryEntry> tutorialEntries;
    std::vector<LibraryEntry> noseArtEntries;
    std::array<cString, kUnitGroups> unitGroupNames;
    std::array<cString, kPowerUpGroups> powerUpGroupNames;
    std::array<cString, kTutorialGroups> tutorialGroupNames;
    LibraryEntry noUnlockEntry;
    std::vector<OrderOfBattleSlot> fixedSlots;
    std::vector<OrderOfBattleSlot> choiceSlots;
    LibraryEntryList achievementEntries;

    // The viewer's small scene (fields it binds by address: kept in place) and the viewer drawing it.
    std::unique_ptr<Simple3dSceneHandler> viewerScene;
    std::unique_ptr<cUnitViewer> viewer;
    std::array<cString, 4> viewerTextures;

    // Elements of the layouts (owned by the GUI manager's trees unless said).
    std::array<cGuiLayer*, 3> roots{};
    cGuiListbox* currentList = nullptr;
    cGuiListbox* orderOfBattleList = nullptr;
    cGuiListbox* mainList = nullptr;
    cGuiListbox* difficultyList = nullptr;
    cGuiElement* itemTemplate = nullptr;
    cGuiElement* difficultyTemplate = nullptr;
    std::array<cGuiElement*, 3> groupHeadings{};
    cGuiElement* pageGroupsParent = nullptr;
    std::array<cGuiElement*, kPageCount> pageGroups{};
    cGuiElement* backgroundGroup = nullptr;
    cGuiElement* infoBox = nullptr;
    cGuiElement* clipBox = nullptr;
    cGuiElement* textBox = nullptr;
    cGuiText* contentText = nullptr;
    cGuiIcon* rowArrowTemplates[2] = {nullptr, nullptr};
    cGuiIcon* leftArrow = nullptr;
    cGuiIcon* rightArrow = nullptr;
    std::array<cGuiElement*, 3> scrollIcons{};
    GScrollBar scrollBar;
    // Per showing: the cards and row arrows are clones (deleted by OnHide), their parts found in them.
    std::array<cGuiElement*, 3> cards{};
    std::array<cGuiIcon*, 3> cardIcons{};
    std::array<cGuiIcon*, 3> cardPictures{};
    std::array<cGuiIcon*, 3> cardIcons2{};
    std::array<cGuiFrameBox*, 3> cardFrames{};
    std::array<cGuiIcon*, 3> lockMarks{};
    std::array<cGuiIcon*, 3> hideMarks{};
    std::array<cGuiMovie*, 3> cardMovies{};
    std::array<cGuiElement*, 3> cardCovers{};
    std::array<cGuiIcon*, LibraryCarousel::kRows> rowArrowsLeft{};
    std::array<cGuiIcon*, LibraryCarousel::kRows> rowArrowsRight{};
};
