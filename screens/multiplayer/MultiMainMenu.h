#pragma once
// The multiplayer main menu (screen 16, interface 15): the kinds of match to look for or create,
// the player's name and rank, and the grid of multiplayer achievements with their locks. On the
// online service it has two list levels (ranked or player match, then quick, custom or create);
// on the local network only the second. The same object starts the three ways into multiplayer
// that the front end's main menu offers.
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"
#include "screens/ScrollBar.h"

#include <cstdint>
#include <vector>

class cGuiIcon;
class cGuiLayer;
class cGuiText;
class cMultiMenuHost;
class GVMultiMenu;

class GIMultiMainMenu : public GInterface, public cGuiListboxListener, public cGuiEventHandler {
public:
    static constexpr int32_t GIID_MULTIMAINMENU = 16;
    static constexpr const char* kListLayout = "FE_multimenu_listbox";
    static constexpr const char* kLayout = "FE_multimenu";
    // The grid: three columns, cells this far apart, three rows in view.
    static constexpr int32_t kColumns = 3;
    static constexpr int32_t kVisibleRows = 3;
    static constexpr float kCellWidth = 0.084375f;
    static constexpr float kCellHeight = 0.102778f;
    // Main-list entry ids.
    static constexpr int32_t kQuickMatch = 0;
    static constexpr int32_t kCustomMatch = 1;
    static constexpr int32_t kCreateMatch = 2;

    // What the rank panel shows.
    struct sRankPanel {
        // The rank's index (0 to 19): its name "FE.playerrank_01" + index and its icon frame.
        int32_t index = 0;
        cString nameKey;
        // Bar fractions before and after the points since the panel was last shown (0 to 1).
        float oldFraction = 1.0f;
        float newFraction = 1.0f;
        // "points / next", or the points alone at the top rank.
        cString pointsText;
    };
    // The panel of a rank entry over the "RANK" thresholds, the present points and those shown last
    // (-1: never, which shows the present points in both bars).
    static sRankPanel RankPanel(int32_t rank, const std::vector<int32_t>& thresholds, int32_t points,
                                int32_t lastShown);
    // Rounds to the nearest whole number, an exact half down.
    static int32_t RoundHalfDown(float value);
    // The scroll that keeps a cell at this offset below the grid's top within the rows in view: the
    // least of d, d - one row and d - two rows (a tie goes to the later).
    static float ScrollToShow(float offset);
    // The shown icon a cursor cell stands for, at most the last; column and row follow a cell past
    // the end to that icon's real cell. -1 for an empty grid.
    static int32_t CellIcon(int32_t shownIcons, int32_t& column, int32_t& row);

    explicit GIMultiMainMenu(GVMultiMenu* view) : GInterface(GIID_MULTIMAINMENU), view(view) {}
    ~GIMultiMainMenu() override;

    void Create() override;
    void BuildGui() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    void Update(float time) override;

    // The ways in from the main menu; each answers whether the switch to the multiplayer view began.
    static bool StartSkirmish();
    bool StartLanMultiplayer();
    bool StartLiveMultiplayer();
    // The back action: one list level up on the online service, else out of multiplayer.
    void Back();
    // An entry of the active list was chosen.
    void ChooseHighlighted();

    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;
    void OnLayoutRefreshed() override;

    bool IsOnline() const { return online; }
    cGuiListbox* RankedList() const { return rankedList; }
    cGuiListbox* MainList() const { return mainList; }
    bool IsGridFocused() const;
    int32_t Column() const { return column; }
    int32_t Row() const { return row; }
    int32_t RowCount() const { return rowCount; }
    float PendingScroll() const { return pendingScroll; }
    const std::vector<cGuiElement*>& Icons() const { return icons; }
    // The award codes of the icons, whose profile counts unlock them.
    const std::vector<cString>& IconCodes() const { return iconCodes; }
    cGuiElement* SelectedIcon() const { return selectedIcon; }
    int32_t RememberedIndex() const { return rememberedIndex; }
    const GScrollBar& ScrollBar() const { return scrollBar; }
    cGuiElement* Element(const char* name) const;
    // Moves the cursor into the grid, or within it (column and row steps).
    void MoveGridCursor(int32_t columnStep, int32_t rowStep);

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void FillList(cGuiListbox* list, const std::vector<std::pair<int32_t, const char*>>& entries, float width);
    void SetListState(cGuiListbox* list, bool enabled);
    void ShowScoreElements(bool shown);
    void ShowPlayerPanel();
    void ShowHelp(cGuiListbox* list);
    void LayoutGrid();
    void SelectCell();
    void SelectIcon(cGuiElement* icon);
    void LeaveGrid();
    void HelpButtons();
    cMultiMenuHost* Host() const;

    GVMultiMenu* view;
    cGuiLayer* listRoot = nullptr;
    cGuiLayer* root = nullptr;
    cGuiListbox* rankedList = nullptr;
    cGuiListbox* mainList = nullptr;
    cGuiElement* iconTemplate = nullptr;
    cGuiElement* selectFrame = nullptr;
    std::vector<cGuiElement*> icons;
    std::vector<cString> iconCodes;
    std::vector<cString> iconNames;
    std::vector<cString> iconDescriptions;
    GScrollBar scrollBar;
    bool online = false;
    int32_t column = 0;
    int32_t row = 0;
    int32_t rowCount = 0;
    cGuiElement* selectedIcon = nullptr;
    float gridTop = 0.0f;
    float pendingScroll = 0.0f;
    int32_t rememberedIndex = -1;
};
