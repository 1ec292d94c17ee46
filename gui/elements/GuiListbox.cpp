#include "gui/elements/GuiListbox.h"

#include "gui/core/GuiManager.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiHighlight.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputDevice.h"
#include "media/InputDeviceManager.h"
#include "scene/3dObject.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <unordered_set>

namespace {

cGuiListbox::NavigationQuery& GlobalNavigation() {
    static cGuiListbox::NavigationQuery query;
    return query;
}

cGuiListbox::FeedbackCallback& GlobalFeedback() {
    static cGuiListbox::FeedbackCallback callback;
    return callback;
}

cGuiListbox::AcceptQuery& GlobalAccept() {
    static cGuiListbox::AcceptQuery query;
    return query;
}

void Feedback(bool moved, bool accepted) {
    if (GlobalFeedback()) GlobalFeedback()(moved, accepted);
}

// Keeps the listener away for a scope: the changes inside report nothing to the screen.
class cMuteListener {
public:
    explicit cMuteListener(cGuiListboxListener*& slot) : slot(slot), saved(slot) { slot = nullptr; }
    ~cMuteListener() { slot = saved; }
    cMuteListener(const cMuteListener&) = delete;
    cMuteListener& operator=(const cMuteListener&) = delete;

private:
    cGuiListboxListener*& slot;
    cGuiListboxListener* saved;
};

// A node's visibility weight times its ancestors'.
float EffectiveWeight(const c3dNode* node) {
    float weight = 1.0f;
    for (; node; node = node->GetParent())
        weight *= node->GetDissolve();
    return weight;
}

bool DeviceButtonDown(int32_t type) {
    const cInputDeviceManager* devices = cInputDeviceManager::Instance();
    if (!devices) return false;
    const cInputDevice* device = devices->GetDevice(type, 0);
    return device && device->AnyButtonDown();
}

bool WheelMoving() {
    const cInputDeviceManager* devices = cInputDeviceManager::Instance();
    if (!devices) return false;
    const cInputDevice* mouse = devices->GetDevice(cInputDevice::kMouse, 0);
    return mouse && mouse->GetValue(10) != 0.0f;
}

std::vector<int32_t> ChildPlaces(const std::vector<cGuiElement*>& list, const std::vector<cGuiElement*>& children) {
    std::vector<int32_t> places;
    for (const cGuiElement* item : list) {
        auto at = std::find(children.begin(), children.end(), item);
        places.push_back(at == children.end() ? -1 : static_cast<int32_t>(at - children.begin()));
    }
    return places;
}

std::vector<cGuiElement*> FromPlaces(const std::vector<int32_t>& places, const std::vector<cGuiElement*>& children) {
    std::vector<cGuiElement*> list;
    for (int32_t place : places)
        if (place >= 0 && place < static_cast<int32_t>(children.size())) list.push_back(children[place]);
    return list;
}

} // namespace

cGuiListbox::cGuiListbox(const cGuiListbox& other)
    : cGuiElement(other), cPooledObject<cGuiListbox, 16>(), horizontal(other.horizontal),
      scrollAware(other.scrollAware), mouseEnabled(other.mouseEnabled),
      clicksOnlyOnSelected(other.clicksOnlyOnSelected), clickNeedsButtonDown(other.clickNeedsButtonDown),
      secondAction(other.secondAction), highlightOnDisabled(other.highlightOnDisabled), itemNames(other.itemNames),
      dontMoveTheItems(other.dontMoveTheItems), centerVertical(other.centerVertical),
      autoControl(other.autoControl), newHighlightIndex(other.newHighlightIndex), itemWidth(other.itemWidth),
      heightPlus(other.heightPlus), lineDistance(other.lineDistance) {
    std::copy(std::begin(other.highlightOffset), std::end(other.highlightOffset), highlightOffset);
    // The source's items are the source's children: the copy takes its own, found by place.
    itemPlaces = ChildPlaces(other.items, other.children);
    fullPlaces = ChildPlaces(other.fullList, other.children);
    if (other.scrollMode) {
        scrollMode = true;
        windowSize = other.windowSize;
        firstVisible = other.firstVisible;
        total = other.total;
    }
    highlight = -1;
}

void cGuiListbox::AfterClone() {
    cGuiElement::AfterClone();
    items = FromPlaces(itemPlaces, children);
    fullList = FromPlaces(fullPlaces, children);
    itemPlaces.clear();
    fullPlaces.clear();
    total = static_cast<int32_t>(fullList.size());
    if (scrollMode) FindArrows();
    if (!items.empty()) highlight = 0;
}

void cGuiListbox::SetNavigationQuery(NavigationQuery query) { GlobalNavigation() = std::move(query); }
void cGuiListbox::SetFeedbackCallback(FeedbackCallback callback) { GlobalFeedback() = std::move(callback); }
void cGuiListbox::SetAcceptQuery(AcceptQuery query) { GlobalAccept() = std::move(query); }

bool cGuiListbox::QueryAccept() { return GlobalAccept() && GlobalAccept()(); }

void cGuiListbox::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    dontMoveTheItems = table.Field("DontMoveTheItems").ToBoolOr(false);
    autoControl = table.Field("AutoControl").ToBoolOr(false);
    newHighlightIndex = table.Field("NewHighlightIndex").ToIntOr(1);
    centerVertical = table.Field("CenterVertical").ToBoolOr(false);
    const cScriptValue distance = table.Field("LineDistance");
    if (distance.IsNumber()) lineDistance = distance.ToFloat();
    const cScriptValue plus = table.Field("HeightPlus");
    if (plus.IsNumber()) heightPlus = plus.ToFloat();
    const cScriptValue names = table.Field("Items");
    if (names.IsTable()) {
        itemNames.clear();
        for (int32_t i = 1;; ++i) {
            const cScriptValue name = names.Index(i);
            if (!name.IsString()) break;
            itemNames.emplace_back(name.ToString());
        }
        for (const cString& name : itemNames)
            // A listed name without its child is skipped: the layout lists what it meant to hold.
            if (cGuiElement* child = FindChild(name.CStr())) InsertItem(child);
    }
    NotifyHighlight(true);
}

int32_t cGuiListbox::IndexOf(const cGuiElement* item) const {
    auto at = std::find(items.begin(), items.end(), item);
    return at == items.end() ? -1 : static_cast<int32_t>(at - items.begin());
}

void cGuiListbox::InsertItem(cGuiElement* item, cGuiElement* position, bool after) {
    if (!item) return;
    item->SetVisible(true);
    if (item->GetParent() != this) AddChild(item);
    auto at = std::find(items.begin(), items.end(), position);
    if (!position || at == items.end())
        items.push_back(item);
    else
        items.insert(after ? at + 1 : at, item);
    // Inserting before the highlighted item keeps the same item highlighted.
    if (highlight >= 0 && position && IndexOf(item) <= highlight && items.size() > 1) ++highlight;
    if (items.size() == 1 && !item->IsDisabled()) {
        highlight = 0;
        NotifyHighlight(false);
    }
    LayoutItems();
}

void cGuiListbox::InsertItemWithId(cGuiElement* item, int32_t id, cGuiElement* position, bool after) {
    if (!item) return;
    bool found = false;
    for (auto& entry : ids)
        if (entry.first == item) {
            entry.second = id;
            found = true;
        }
    if (!found) ids.emplace_back(item, id);
    InsertItem(item, position, after);
}

int32_t cGuiListbox::GetItemId(const cGuiElement* item) const {
    for (const auto& entry : ids)
        if (entry.first == item) return entry.second;
    return -1;
}

void cGuiListbox::RemoveItem(cGuiElement* item) {
    const int32_t n = IndexOf(item);
    if (n < 0) return;
    item->SetVisible(false);
    items.erase(items.begin() + n);
    highlight = -1;
    lastReported = nullptr;
    LayoutItems();
}

void cGuiListbox::RemoveAllItems() {
    {
        cMuteListener mute(listener);
        for (cGuiElement* item : items)
            item->SetVisible(false);
        items.clear();
        highlight = -1;
        lastReported = nullptr;
    }
    NotifyHighlight(false);
}

void cGuiListbox::Clear() {
    {
        cMuteListener mute(listener);
        // The scrolled-out items are the list box's too: none may outlive the list that names it.
        std::vector<cGuiElement*> doomed = items;
        std::unordered_set<const cGuiElement*> listed(items.begin(), items.end());
        for (cGuiElement* item : fullList)
            if (listed.insert(item).second) doomed.push_back(item);
        items.clear();
        fullList.clear();
        total = 0;
        ids.clear();
        for (cGuiElement* item : doomed) {
            if (item == prevArrow) prevArrow = nullptr;
            if (item == nextArrow) nextArrow = nullptr;
            delete item;
        }
        highlight = -1;
        lastReported = nullptr;
    }
    NotifyHighlight(false);
}

cGuiElement* cGuiListbox::GetItem(int32_t n) const {
    return n >= 0 && n < static_cast<int32_t>(items.size()) ? items[n] : nullptr;
}

void cGuiListbox::SetItemEnabled(int32_t n, bool enabled) {
    if (cGuiElement* item = GetItem(n)) item->SetDisabled(!enabled);
}

void cGuiListbox::SelectItem(cGuiElement* item) {
    if (!item) return;
    const int32_t n = IndexOf(item);
    if (n >= 0 && !item->IsDisabled()) highlight = n;
    NotifyHighlight(false);
}

void cGuiListbox::SelectIndex(int32_t n) {
    highlight = -1;
    if (const cGuiElement* item = GetItem(n); item && !item->IsDisabled()) highlight = n;
    NotifyHighlight(false);
}

void cGuiListbox::SelectId(int32_t id) {
    highlight = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (GetItemId(items[i]) == id) {
            if (!items[i]->IsDisabled()) highlight = static_cast<int32_t>(i);
            break;
        }
    NotifyHighlight(false);
}

void cGuiListbox::SelectIndexSilently(int32_t n) {
    cMuteListener mute(listener);
    SelectIndex(n);
}

int32_t cGuiListbox::GetSelectedId() const {
    return highlight >= 0 ? GetItemId(items[highlight]) : -1;
}

void cGuiListbox::HighlightFirstEnabled() {
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i]->IsDisabled()) {
            highlight = static_cast<int32_t>(i);
            break;
        }
    NotifyHighlight(false);
}

void cGuiListbox::ClearHighlight() {
    highlight = -1;
    SetSelected(false);
}

void cGuiListbox::ActivateExclusive(cGuiListbox* other, cGuiListbox* other2, cGuiListbox* other3) {
    for (cGuiListbox* list : {other, other2, other3})
        if (list && list != this) list->ClearHighlight();
    SetSelected(true);
}

void cGuiListbox::SetItemWidth(float width, bool apply) {
    itemWidth = width;
    if (!apply) return;
    for (cGuiElement* item : items)
        FitItem(item, true);
}

void cGuiListbox::FitItemWidth(bool apply, bool applyToItems) {
    itemWidth = 0.0f;
    if (!apply) return;
    float widest = 0.0f;
    const cGuiManager* gui = cGuiManager::Instance();
    // Without the frame there is nothing to measure with: the items keep their natural width.
    if (cGuiFrameBox* frame = gui ? gui->GetHighlightFrame(newHighlightIndex) : nullptr) {
        for (const cGuiElement* item : items) {
            GuiFitHighlight(*item, *frame, 0.0f);
            widest = std::max(widest, frame->GetWidth());
        }
    }
    SetItemWidth(widest, applyToItems);
}

void cGuiListbox::ShiftItems(int32_t count) {
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(items.size()); ++i)
        items[i]->SetPosY(items[i]->GetPosition().y + items[i]->GetHeight() / 2.0f);
}

void cGuiListbox::SpreadItems(int32_t count, float gap, bool always) {
    if (!centerVertical && !always) {
        ShiftItems(static_cast<int32_t>(items.size()) - count);
        return;
    }
    if (items.empty()) return;
    if (gap <= 0.001f) gap = items[0]->GetHeight() / 4.0f;
    for (int32_t i = 0; i < static_cast<int32_t>(items.size()); ++i)
        items[i]->SetPosY(items[i]->GetPosition().y + (i < count ? -gap : gap));
}

void cGuiListbox::SetFlags(bool dontMove, bool center, bool autoColour) {
    dontMoveTheItems = dontMove;
    centerVertical = center;
    autoControl = autoColour;
}

bool cGuiListbox::FitItem(cGuiElement* item, bool apply) {
    if (!item) return false;
    cGuiText* text = nullptr;
    if (item->GetKind() == kGuiText) {
        text = static_cast<cGuiText*>(item);
    } else {
        for (cGuiElement* child : item->Children())
            if (child->GetKind() == kGuiText) {
                text = static_cast<cGuiText*>(child);
                break;
            }
    }
    if (!text) return false;
    if (apply) {
        text->fitHitRect = false;
        if (itemWidth != 0.0f) {
            text->SetSize(itemWidth, text->GetHeight());
            if (text->align == cGuiText::kLeft) {
                text->hitOffset[0] = -0.009375f;
                text->hitOffset[1] = 0.0f;
            }
        }
    }
    return true;
}

void cGuiListbox::FindArrows() {
    prevArrow = FindChild(horizontal ? "ScrollLeft_Icon" : "ScrollUp_Icon");
    nextArrow = FindChild(horizontal ? "ScrollRight_Icon" : "ScrollDown_Icon");
}

void cGuiListbox::EnableScrolling(int32_t size) {
    scrollCounter = 0;
    scrollMode = true;
    fullList = items;
    total = static_cast<int32_t>(fullList.size());
    windowSize = std::max(size, 0);
    FindArrows();
    firstVisible = 0;
    repeatTimer = 0.0f;
    SelectIndex(0);
    RebuildWindow();
}

void cGuiListbox::RebuildWindow() {
    {
        cMuteListener mute(listener);
        cGuiElement* remembered = GetSelectedItem();
        for (cGuiElement* item : std::vector<cGuiElement*>(items))
            RemoveItem(item);
        for (int32_t i = firstVisible; i < total && i < firstVisible + windowSize; ++i)
            if (i >= 0) InsertItem(fullList[i]);
        const int32_t again = IndexOf(remembered);
        if (remembered && again >= 0) highlight = again;
    }
    NotifyHighlight(false);
    // A layout without one of the arrows scrolls all the same.
    if (prevArrow) prevArrow->SetVisible(true);
    if (nextArrow) nextArrow->SetVisible(true);
}

void cGuiListbox::SelectIndexScrolled(int32_t index, bool centre) {
    if (!centre) {
        const int32_t last = std::max(total - windowSize, 0);
        if (index > last) {
            firstVisible = last;
            index -= last;
        } else {
            firstVisible = index;
            index = 0;
        }
        RebuildWindow();
        SelectIndex(index);
        return;
    }
    // The row above the middle of the window: the wanted item shows in the middle.
    const int32_t above = (windowSize + 1) / 2 - 1;
    if (above < index) {
        SelectIndexScrolled(index - above, false);
        index = GetSelectedIndex() + above;
    } else {
        SelectIndexScrolled(0, false);
    }
    SelectIndex(index);
}

void cGuiListbox::ApplyOwnState(cGuiElement* element, int32_t state) {
    if (element->GetKind() == kGuiText) {
        auto* text = static_cast<cGuiText*>(element);
        // The live marker is a lone character that keeps its own white whatever the item's state.
        if (text->GetWideText().size() == 1 && text->GetTextKey().EqualsNoCase("globals.live"))
            text->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
        else
            text->ApplyStateColour(state);
    } else if (element->GetKind() == kGuiIcon) {
        static_cast<cGuiIcon*>(element)->ShowState(state, cGuiIcon::kWhole, 1.0f);
    }
}

void cGuiListbox::SetItemState(cGuiElement* item, int32_t state) {
    if (!item) return;
    if (item->GetKind() != kGuiGroup) {
        ApplyOwnState(item, state);
        return;
    }
    for (cGuiElement* child : item->Children())
        ApplyOwnState(child, state);
}

void cGuiListbox::SetVisible(bool shown) {
    cGuiElement::SetVisible(shown);
    if (cGuiManager* gui = cGuiManager::Instance())
        if (cGuiFrameBox* frame = gui->GetHighlightFrame(newHighlightIndex)) frame->SetVisible(shown);
}

void cGuiListbox::SetSelected(bool value) {
    cGuiElement::SetSelected(value);
    if (value || !autoControl) return;
    for (size_t i = 0; i < items.size(); ++i)
        SetItemState(items[i], static_cast<int32_t>(i) == highlight ? kFocus : kDisabled);
}

void cGuiListbox::Build() {
    cGuiElement::Build();
    LayoutItems();
    if (!items.empty()) highlight = 0;
    NotifyHighlight(false);
}

void cGuiListbox::InsertGap(int32_t index, float gap) {
    for (size_t i = static_cast<size_t>(std::max(index, 0)); i < items.size(); ++i)
        items[i]->SetPosY(items[i]->GetPosition().y + gap);
}

void cGuiListbox::LayoutItems() {
    if (dontMoveTheItems) return;
    float sum = 0.0f;
    for (cGuiElement* item : items) {
        if (horizontal) {
            item->SetPosXY(sum, 0.0f);
            const float textWidth = item->GetKind() == kGuiText ? static_cast<cGuiText*>(item)->GetTextWidth() : 0.0f;
            sum += textWidth / 960.0f + 0.02f;
        } else {
            item->SetPosXY(0.0f, sum);
            sum += item->GetHeight() + lineDistance;
        }
    }
    if (!centerVertical) return;
    float y = -sum / 2.0f;
    for (cGuiElement* item : items) {
        item->SetPosY(y);
        y += item->GetHeight() + lineDistance;
    }
}

void cGuiListbox::NotifyHighlight(bool force) {
    cGuiElement* current = GetSelectedItem();
    if (!force && current == lastReported && !scrollMode) return;
    if (listener) listener->OnHighlightChanged(current, this);
    if (!items.empty() && current) Feedback(true, false);
    lastReported = current;
}

bool cGuiListbox::HasEnabledItem() const {
    return std::any_of(items.begin(), items.end(), [](const cGuiElement* item) { return !item->IsDisabled(); });
}

void cGuiListbox::MoveHighlight(bool down) {
    if (!HasEnabledItem()) {
        highlight = -1;
        NotifyHighlight(false);
        return;
    }
    const int32_t last = static_cast<int32_t>(items.size()) - 1;
    const int32_t before = highlight;
    if (down) {
        if (highlight == last) return;
        highlight = highlight < 0 ? 0 : highlight + 1;
    } else {
        if (highlight == 0) return;
        highlight = highlight < 0 ? last : highlight - 1;
    }
    if (IsItemDisabled(highlight)) {
        highlight = before;
        return;
    }
    NotifyHighlight(false);
}

void cGuiListbox::MoveHighlightScrolled(bool down) {
    if (!scrollAware) {
        MoveHighlight(down);
        return;
    }
    if (!HasEnabledItem()) {
        highlight = -1;
        NotifyHighlight(false);
        return;
    }
    const auto stepOn = [this] { return IsItemDisabled(highlight) && !highlightOnDisabled; };
    if (down) {
        do {
            const int32_t count = static_cast<int32_t>(items.size());
            if (highlight < 0) highlight = 0;
            if (++highlight < count) continue;
            if (windowSize < total && scrollCounter != total - windowSize) ++scrollCounter;
            if (!scrollMode) {
                highlight = 0;
                continue;
            }
            if (firstVisible >= total - windowSize) {
                highlight = count - 1;
                if (listener) listener->OnScrollLimit(false, true, this);
                break;
            }
            ++firstVisible;
            RebuildWindow();
            highlight = static_cast<int32_t>(items.size()) - 1;
            if (highlight < 0) break;
        } while (stepOn());
        if (scrollMode)
            while (highlight > 0 && IsItemDisabled(highlight))
                --highlight;
    } else {
        do {
            if (highlight < 0) highlight = static_cast<int32_t>(items.size()) - 1;
            if (--highlight >= 0) continue;
            if (scrollCounter > 0) --scrollCounter;
            if (!scrollMode) {
                highlight = static_cast<int32_t>(items.size()) - 1;
                continue;
            }
            if (firstVisible < 1) {
                highlight = 0;
                if (listener) listener->OnScrollLimit(true, false, this);
                break;
            }
            --firstVisible;
            RebuildWindow();
            highlight = items.empty() ? -1 : 0;
            if (highlight < 0) break;
        } while (stepOn());
        if (scrollMode)
            while (highlight >= 0 && highlight + 1 < static_cast<int32_t>(items.size()) && IsItemDisabled(highlight))
                ++highlight;
    }
    NotifyHighlight(false);
}

void cGuiListbox::Update(float dt) {
    const cGuiManager* gui = cGuiManager::Instance();
    if (disabled || !selected || !IsShown() || (gui && gui->IsGuiOnlyUpdate())) return;
    cGuiElement::Update(dt);
    if (scrollMode && repeatTimer > 0.0f) repeatTimer -= dt;
    if (HasEnabledItem()) {
        if (highlight < 0) HighlightFirstEnabled();
    } else {
        highlight = -1;
        NotifyHighlight(false);
    }
    bool up = false;
    bool down = false;
    bool accept = false;
    if (inputCallback)
        inputCallback(up, down, accept);
    else if (GlobalNavigation())
        GlobalNavigation()(up, down, accept);
    if (accept && (DeviceButtonDown(cInputDevice::kKeyboard) || DeviceButtonDown(cInputDevice::kController))) {
        if (cGuiElement* item = GetSelectedItem(); item && !item->IsDisabled() && listener)
            listener->OnItemActivated(item, this);
        Feedback(false, true);
    } else if (up != down && highlight >= 0) {
        MoveHighlightScrolled(down);
        NotifyHighlight(false);
    }
    if (autoControl && selected && !disabled)
        for (size_t i = 0; i < items.size(); ++i) {
            const int32_t state = static_cast<int32_t>(i) == highlight ? kFocus
                                  : items[i]->IsDisabled()              ? kDisabled
                                                                        : kNormal;
            SetItemState(items[i], state);
        }
    PlaceHighlight(GetSelectedItem());
}

void cGuiListbox::PlaceHighlight(cGuiElement* item) {
    const cGuiManager* gui = cGuiManager::Instance();
    // Only the two frames exist; another index marks nothing.
    cGuiFrameBox* frame = gui ? gui->GetHighlightFrame(newHighlightIndex) : nullptr;
    if (!frame) return;
    if (!item) {
        frame->SetVisible(false);
        return;
    }
    frame->SetVisible(EffectiveWeight(item->GetNode()) != 0.0f);
    GuiFitHighlight(*item, *frame, itemWidth);
    const cVector3 fitted = frame->GetAbsolutePosition();
    lastHighlightPos[0] = fitted.x;
    lastHighlightPos[1] = fitted.y;
    lastHighlightPos[2] = fitted.z;
    frame->SetAbsolutePosition({fitted.x + highlightOffset[0],
                                fitted.y + highlightOffset[1] + (scrollMode ? 0.001f : -0.002f),
                                fitted.z + highlightOffset[2]});
    frame->SetSize(frame->GetWidth(), frame->GetHeight() - (scrollMode ? 0.002f : 0.006f) + heightPlus);
}

cGuiElement* cGuiListbox::ClickedChild() const {
    const cGuiManager* gui = cGuiManager::Instance();
    cGuiElement* at = gui ? gui->MouseState().hit : nullptr;
    while (at && at->GetParent() != this)
        at = at->GetParent();
    return at;
}

void cGuiListbox::Activate() {
    if (!mouseEnabled || disabled) return;
    const cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    cGuiElement* clicked = ClickedChild();
    if (clicksOnlyOnSelected && (!clicked || !clicked->IsSelected())) return;
    if (WheelMoving()) return;
    const sGuiMouseInput& mouse = gui->MouseInput();
    if (clickNeedsButtonDown && !mouse.leftDown) return;
    if (scrollMode && clicked && (clicked == prevArrow || clicked == nextArrow)) {
        // A held arrow repeats its move at a steady pace rather than once a frame.
        if (mouse.leftDown && repeatTimer <= 0.0f) {
            MoveHighlightScrolled(clicked == nextArrow);
            repeatTimer = kArrowRepeat;
        }
        return;
    }
    if (QueryAccept()) {
        if (clicked != GetSelectedItem()) {
            SelectItem(clicked);
            NotifyHighlight(false);
        }
        if (cGuiElement* item = GetSelectedItem(); item && !item->IsDisabled() && listener)
            listener->OnItemActivated(item, this);
        Feedback(false, true);
    }
    if (secondAction && mouse.RightPressed()) {
        if (cGuiElement* item = GetSelectedItem(); item && !item->IsDisabled() && listener)
            listener->OnItemSecondAction(item, this);
        Feedback(false, true);
    }
}
