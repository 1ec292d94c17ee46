#pragma once
// The pause menu of single play (screen 60): it stops the game and lists resume, tips, points,
// options, restart, quit and exit, with up to three open primary and three open secondary
// objectives beside the list. Restart, quit and exit ask through the dialog box first. The same
// screen owns the tips pages: a tree of the hint system's categories that open and close, with the
// highlighted hint's title and scrolled description, and marks on the hints not read yet. The
// multiplayer pause menu borrows those pages.
//
// The automation reports the menu (event 15) and chooses its restart and leave entries.
#include "core/AutomationScreen.h"
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "core/math/Vector3.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"
#include "screens/ScrollBar.h"
#include "screens/map/PauseMenuHost.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class cGuiElement;
class cGuiLayer;
class cGuiText;
struct MHintSystemHint;

class GIPause : public GInterface, public cGuiListboxListener, public cGuiEventHandler, public cAutomationScreen {
public:
    // The entries of the main list, top to bottom.
    enum : int32_t { kResume, kTips, kPoints, kOptions, kRestart, kQuit, kExit, kEntryCount };
    // The menu's input requester, raised to level 5 while it is open.
    static constexpr int32_t kInputRequester = 27;
    static constexpr int32_t kBackAction = 75;
    static constexpr int32_t kPauseAction = 1;
    // The dialog box's slots of the questions.
    static constexpr int32_t kQuestionSlot = 4;
    static constexpr int32_t kExitSlot = 6;
    // Objective rows of each kind.
    static constexpr int32_t kObjectiveRows = 3;
    // Rows of the hint list shown at a time.
    static constexpr int32_t kHintPage = 16;
    static constexpr const char* kNoDescription = "Nincs description a hintben.";

    GIPause() : GInterface(GIID_PAUSE) {}
    ~GIPause() override;

    bool ManagesOwnVisibility() const override { return true; }
    // Loads the three layouts and finds their elements; the new-hint marks of the hint system are
    // cleared, so only hints that become new in this mission are marked.
    void Create() override;
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The game object's hand (the pause menu works without one: nothing of the game is asked);
    // AdoptHost hands the screen one it keeps.
    void SetHost(cPauseMenuHost* newHost) {
        ownedHost.reset();
        host = newHost;
    }
    void AdoptHost(std::unique_ptr<cPauseMenuHost> newHost);
    cPauseMenuHost* Host() const { return host; }

    // Opens the menu over the paused game; the caller has paused it.
    void Open();
    // Closes the menu and lets the game run.
    void Resume();

    // A list's entry was chosen: the main list's (the table of entries) or, on the tips pages, a
    // category row (opens or closes it).
    void OnItemChosen(cGuiElement* item);
    // A list's accept. The hint list is laid after the main list and hears the same frame's keys:
    // the Enter that opened the tips pages (and their first category) must not close it again.
    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    // On the tips pages: the highlighted row's title and description.
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;

    // The dialog answers (1 yes; anything else leaves the menu open).
    static void OnRestartAnswer(int32_t answer);
    static void OnQuitAnswer(int32_t answer);
    static void OnExitAnswer(int32_t answer);

    // --- The tips pages ---
    void BuildHintList();
    void ShowTips(bool show, bool multiplayer);
    // Per frame while the pages are shown: the highlighted new hint is marked read.
    void UpdateTipPage();
    // The open pages' input and update for the multiplayer menu, which borrows them.
    void UpdateTips(float dt);
    // Runs a hint's script command (nothing for an empty one) and logs whether it ran.
    void RunHintCommand(const cString& command);
    // The name a category key shows: without its first six characters when it holds "AAAAAA".
    static cString CategoryName(const cString& key);
    // The title a hint row shows for the side (0 Allied, 1 Japanese); the id without a title.
    static cString HintTitle(const MHintSystemHint& hint, const cString& id, int32_t side);
    // The height of the hint list's slider bar for n rows on a track of that height.
    static float SliderHeight(float trackHeight, int32_t rows);

    // The elements' pointer events (the tips pages' texts, icons, frame boxes and scroll arrows).
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool inside) override;
    void OnLayoutRefreshed() override;

    // --- The automation ---
    bool IsListReady() const override;
    int32_t CurrentEntry() const override;
    void SelectEntry(int32_t entry) override;
    void ActivateEntry() override;

    // What tests and the game read.
    bool InTipMode() const { return tipMode; }
    int32_t RememberedEntry() const { return rememberedEntry; }
    cGuiListbox* MainList() const { return mainList; }
    cGuiListbox* HintList() const { return hintList; }
    cGuiListbox* PrimaryList() const { return primaryList; }
    cGuiListbox* SecondaryList() const { return secondaryList; }
    cGuiText* Entry(int32_t entry) const { return entries[static_cast<size_t>(entry)]; }
    cGuiElement* LeftMark() const { return leftMark; }
    cGuiElement* RightMark() const { return rightMark; }
    cGuiText* TitleText() const { return titleText; }
    cGuiText* InfoText() const { return infoText; }
    cGuiElement* TitleSliderBar() const { return titleSliderBar; }
    const std::map<int32_t, cString>& RowCategories() const { return rowCategory; }
    const std::vector<cString>& Expanded() const { return expanded; }
    const GScrollBar& InfoScroll() const { return infoScroll; }
    cGuiLayer* SingleRoot() const { return singleRoot; }
    cGuiLayer* TipRoot() const { return tipRoot; }
    cGuiLayer* ObjectivesRoot() const { return objectivesRoot; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void LoadTipPage();
    void OpenTips();
    void FillObjectives();
    void UpdateMarks();
    void SetHelpButtons();
    // Highlighted, greyed and plain entries in their colours.
    void ColourEntries();
    void Ask(int32_t slot, const char* message, void (*callback)(int32_t));
    // The hint row r: its category row p and category key; false for a category row or no row.
    bool HintOfRow(int32_t row, int32_t& categoryRow, cString& key, cString& id) const;
    int32_t HighlightedRow() const;
    bool IsNewHint(const cString& key, const cString& id) const;
    void MoveTitleSlider(int32_t visibleRow);

    cPauseMenuHost* host = nullptr;
    std::unique_ptr<cPauseMenuHost> ownedHost;
    bool tipMode = false;
    // The tips pages opened in this frame: the hint list does not take the frame's accept.
    bool tipsJustOpened = false;
    int32_t rememberedEntry = kResume;
    bool opened = false;
    std::vector<int32_t> savedLayer3;
    std::vector<int32_t> savedActionList3;

    cGuiLayer* singleRoot = nullptr;
    cGuiLayer* tipRoot = nullptr;
    cGuiLayer* objectivesRoot = nullptr;
    cGuiElement* titleGroup = nullptr;
    cGuiElement* infoGroup = nullptr;
    cGuiElement* infoTextGroup = nullptr;
    cGuiListbox* hintList = nullptr;
    cGuiListbox* primaryList = nullptr;
    cGuiListbox* secondaryList = nullptr;
    cGuiElement* parentRowTemplate = nullptr;
    cGuiElement* childRowTemplate = nullptr;
    cGuiText* infoText = nullptr;
    cGuiText* hintTitleText = nullptr;
    cGuiText* titleText = nullptr;
    cGuiText* objectiveRowTemplate = nullptr;
    cGuiElement* leftMark = nullptr;
    cGuiElement* rightMark = nullptr;
    cGuiElement* scrollUp = nullptr;
    cGuiElement* scrollDown = nullptr;
    cGuiElement* infoSliderBar = nullptr;
    cGuiElement* titleSliderBar = nullptr;
    float titleTrackHeight = 0.0f;
    cVector3 titleSliderPos;
    std::array<float, 2> titleSliderSize{};
    GScrollBar infoScroll;
    cGuiElement* separator = nullptr;
    float lastHighlightRow = 0.0f;
    cVector3 infoTextPos;
    std::array<float, 2> infoTextSize{};
    float infoTrackHeight = 0.0f;
    std::map<int32_t, cString> rowCategory;
    std::vector<cString> expanded;
    // The new ids of each category row's category, as BuildHintList found them.
    cStringNoCaseMap<std::vector<cString>> categoryNewIds;
    int32_t hintRowCount = 0;
    int32_t savedFirstRow = 0;
    int32_t savedHighlight = 0;
    cGuiListbox* mainList = nullptr;
    std::array<cGuiText*, kEntryCount> entries{};
};
