#pragma once
// A menu or list: an ordered list of item elements (usually texts or groups) with one highlighted.
// The highlight moves by the navigation inputs and by mouse clicks; items are coloured by state,
// the GUI manager's highlight frame is placed around the highlighted item, a long list may show a
// window of its items with scroll arrows, and a listener hears of highlight changes and
// activations.
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"

#include <functional>
#include <utility>
#include <vector>

class cGuiListbox;

// What a screen implements to hear of a list box.
class cGuiListboxListener {
public:
    virtual ~cGuiListboxListener() = default;
    // The highlighted item was accepted.
    virtual void OnItemActivated(cGuiElement* item, cGuiListbox* list) {}
    // The highlighted item changed (item null: none).
    virtual void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) {}
    // A move was refused at the start (true, false) or the end (false, true) of a scrolled list.
    virtual void OnScrollLimit(bool atTop, bool atBottom, cGuiListbox* list) {}
    // The second mouse action on the highlighted item.
    virtual void OnItemSecondAction(cGuiElement* item, cGuiListbox* list) {}
};

class cGuiListbox : public cGuiElement, public cPooledObject<cGuiListbox, 16> {
public:
    using cPooledObject<cGuiListbox, 16>::operator new;
    using cPooledObject<cGuiListbox, 16>::operator delete;

    // Fills up, down and accept from the game's input actions.
    using NavigationQuery = std::function<void(bool& up, bool& down, bool& accept)>;
    // The game plays its move or accept sound.
    using FeedbackCallback = std::function<void(bool moved, bool accepted)>;
    using AcceptQuery = std::function<bool()>;

    // Item states for SetItemState.
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kFocus = 1;
    static constexpr int32_t kDisabled = 3;
    // Seconds between two moves by a held scroll arrow.
    static constexpr float kArrowRepeat = 0.1f;

    cGuiListbox() : cGuiElement(kGuiListbox) {}
    // Copies the settings; the copy's items are its own children at the places the source's are.
    cGuiListbox(const cGuiListbox& other);
    ~cGuiListbox() override = default;
    cGuiElement* Copy() const override { return new cGuiListbox(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void SetVisible(bool shown) override;
    void Update(float dt) override;
    void SetSelected(bool value) override;
    // A click on an item or a scroll arrow (the item is the child of the list box under the pointer).
    void Activate() override;
    void Build() override;
    void AfterClone() override;

    // Items. Position is an item of the list (null or not listed: append).
    void InsertItem(cGuiElement* item, cGuiElement* position = nullptr, bool after = false);
    void InsertItemWithId(cGuiElement* item, int32_t id, cGuiElement* position = nullptr, bool after = false);
    void RemoveItem(cGuiElement* item);
    void RemoveAllItems();
    // Deletes the item elements.
    void Clear();
    cGuiElement* GetItem(int32_t n) const;
    const std::vector<cGuiElement*>& GetItemList() const { return items; }
    void SetItemEnabled(int32_t n, bool enabled);
    int32_t GetItemId(const cGuiElement* item) const;

    // Highlight.
    void SelectItem(cGuiElement* item);
    void SelectIndex(int32_t n);
    void SelectId(int32_t id);
    void SelectIndexSilently(int32_t n);
    int32_t GetSelectedIndex() const { return highlight; }
    int32_t GetSelectedId() const;
    cGuiElement* GetSelectedItem() const { return highlight >= 0 ? items[highlight] : nullptr; }
    void HighlightFirstEnabled();
    void ClearHighlight();
    // Takes the highlight from the other list boxes and selects this one.
    void ActivateExclusive(cGuiListbox* other, cGuiListbox* other2, cGuiListbox* other3 = nullptr);

    // Layout and size.
    void SetItemWidth(float width, bool apply);
    void FitItemWidth(bool apply, bool applyToItems);
    void ShiftItems(int32_t count);
    void SpreadItems(int32_t count, float gap, bool always);
    void SetFlags(bool dontMove, bool centerVertical, bool autoControl);
    // Fits the item's text to the item width; whether the item has a text element.
    bool FitItem(cGuiElement* item, bool apply);

    // Scrolling.
    void EnableScrolling(int32_t windowSize);
    void RebuildWindow();
    void SelectIndexScrolled(int32_t index, bool centre);

    // Callbacks.
    void SetListener(cGuiListboxListener* value) { listener = value; }
    void SetInputCallback(NavigationQuery query) { inputCallback = std::move(query); }
    static void SetNavigationQuery(NavigationQuery query);
    static void SetFeedbackCallback(FeedbackCallback callback);
    static void SetAcceptQuery(AcceptQuery query);
    static bool QueryAccept();

    void SetItemState(cGuiElement* item, int32_t state);

    // Shifts the entries from index on down by gap (a gap between groups of entries); a later
    // LayoutItems lays them out without it again.
    void InsertGap(int32_t index, float gap);
    virtual void LayoutItems();
    virtual void NotifyHighlight(bool force);
    virtual void MoveHighlightScrolled(bool down);
    virtual void MoveHighlight(bool down);
    virtual bool HasEnabledItem() const;
    // Places the highlight frame around the item (hides it for null).
    void PlaceHighlight(cGuiElement* item);

    bool IsScrollMode() const { return scrollMode; }
    int32_t GetFirstVisible() const { return firstVisible; }
    int32_t GetScrollCounter() const { return scrollCounter; }
    int32_t GetNewHighlightIndex() const { return newHighlightIndex; }
    float GetItemWidth() const { return itemWidth; }
    float GetLineDistance() const { return lineDistance; }
    float GetHeightPlus() const { return heightPlus; }
    bool IsAutoControl() const { return autoControl; }
    bool IsCenterVertical() const { return centerVertical; }
    bool IsDontMoveTheItems() const { return dontMoveTheItems; }
    cGuiElement* GetPrevArrow() const { return prevArrow; }
    cGuiElement* GetNextArrow() const { return nextArrow; }

    bool horizontal = false;
    bool scrollAware = true;
    bool mouseEnabled = true;
    bool clicksOnlyOnSelected = false;
    bool clickNeedsButtonDown = false;
    bool secondAction = false;
    bool highlightOnDisabled = false;
    float highlightOffset[3] = {0.0f, 0.0f, 0.0f};
    float lastHighlightPos[3] = {0.0f, 0.0f, 0.0f};

private:
    int32_t IndexOf(const cGuiElement* item) const;
    bool IsItemDisabled(int32_t n) const { return items[n]->IsDisabled(); }
    void ApplyOwnState(cGuiElement* element, int32_t state);
    // The direct child through which the pointer's hit element hangs below the list box.
    cGuiElement* ClickedChild() const;
    void FindArrows();

    std::vector<cGuiElement*> items;
    std::vector<cString> itemNames;
    std::vector<std::pair<cGuiElement*, int32_t>> ids;
    int32_t highlight = -1;
    cGuiElement* lastReported = nullptr;
    cGuiListboxListener* listener = nullptr;
    NavigationQuery inputCallback;
    bool dontMoveTheItems = false;
    bool centerVertical = false;
    bool autoControl = false;
    int32_t newHighlightIndex = 1;
    float itemWidth = 0.0f;
    float heightPlus = 0.0f;
    float lineDistance = 0.0f;
    bool scrollMode = false;
    std::vector<cGuiElement*> fullList;
    int32_t windowSize = 0;
    int32_t total = 0;
    int32_t firstVisible = 0;
    int32_t scrollCounter = 0;
    cGuiElement* prevArrow = nullptr;
    cGuiElement* nextArrow = nullptr;
    float repeatTimer = 0.0f;
    // Where the copy's items sit among the source's children, until AfterClone finds them.
    std::vector<int32_t> itemPlaces;
    std::vector<int32_t> fullPlaces;
};    // Shifts the entries from index on down by gap (a gap between groups of entries); a later
    // LayoutItems lays them out without it again.
    void InsertGap(int32_t index, float gap);

