#include "screens/Counters.h"

#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "screens/ScreenTable.h"
#include "screens/views/InGameView.h"
#include "units/ReconLevels.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"

#include <cmath>
#include <cstdio>

namespace {

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < 8;
}

bool Deliver(MCounterMsg& message) {
    if (g_World) g_World->session.SendCounter(message);
    return true;
}

cGuiElement* Child(cGuiElement* parent, const char* name) {
    return parent ? parent->FindChild(name) : nullptr;
}

void SetText(cGuiElement* parent, const char* name, const cString& text, bool translate) {
    if (auto* element = ClassCast<cGuiText>(Child(parent, name))) element->SetText(text, translate);
}

void SetShown(cGuiElement* element, bool shown) {
    if (element) element->SetVisible(shown);
}

} // namespace

GICounters* GICounters::Get() {
    if (!g_InGameView) return nullptr;
    if (!g_InGameView->counters) {
        g_InGameView->counters = std::make_unique<GICounters>();
        g_InGameView->counters->BuildGui();
    }
    return g_InGameView->counters.get();
}

GICounters::~GICounters() {
    if (cGuiManager* gui = cGuiManager::Instance(); gui && root && gui->FindLayer(root->GetLayerName()) == root)
        gui->DeleteElement(root);
}

void GICounters::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen("GUI_counters", true, false);
    countdownGroup = Child(root, "counters_countdown_Group");
    hitPointGroup = Child(root, "counters_hp_Group");
    for (size_t i = 0; i < scoreGroups.size(); ++i) {
        const std::string name = "counters_score" + std::to_string(i + 1) + "_Group";
        scoreGroups[i] = Child(root, name.c_str());
    }
}

void GICounters::ShowCountdown(const cString& label) {
    countdownShown = true;
    countdownLabel = label;
    countdownLeft = 0.0f;
}

void GICounters::HideCountdown() {
    countdownShown = false;
    countdownLabel = cString();
}

void GICounters::SetCountdownLeft(float seconds) {
    countdownLeft = std::max(seconds, 0.0f);
}

cString GICounters::CountdownTimeText() const {
    if (timerShown) return timerText;
    const auto seconds = static_cast<int32_t>(std::ceil(countdownLeft));
    return TimerText(seconds, TimerFormat(static_cast<float>(seconds)));
}

void GICounters::Update(float time) {
    UpdateTimer(time);
    Layout();
    Draw();
}

void GICounters::Draw() {
    if (!root) return;
    // The counters belong to no numbered screen: while an overlay (a menu, a pausing hint, a
    // cut-scene) has moved the screens of play aside, they step aside with them.
    const cScreenTable* screens = cScreenTable::Instance();
    root->SetVisible(!items.empty() && !(screens && screens->AnyShiftedAside()));
    SetShown(countdownGroup, false);
    SetShown(hitPointGroup, false);
    for (cGuiElement* group : scoreGroups)
        SetShown(group, false);
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    const int32_t party = local ? local->party : 0;
    size_t score = 0;
    for (const Item& item : items) {
        if (!item.Visible()) continue;
        if (item.kind == ItemKind::kCountdown && countdownGroup) {
            SetShown(countdownGroup, true);
            countdownGroup->SetPosX(item.x);
            SetText(countdownGroup, "countdown_label_Text", countdownLabel, true);
            SetText(countdownGroup, "countdown_time_Text", CountdownTimeText(), false);
        } else if (item.kind == ItemKind::kHitPoints && hitPointGroup) {
            SetShown(hitPointGroup, true);
            hitPointGroup->SetPosX(item.x);
            SetText(hitPointGroup, "hp_title_Text", unitTitle, true);
            for (size_t row = 0; row < kHitPointRows; ++row) {
                const std::string name = "hp_name" + std::to_string(row + 1) + "_Text";
                const std::string value = "hp_value" + std::to_string(row + 1) + "_Text";
                SEntity* unit = row < unitIds.size() ? EntityFromGameId(unitIds[row]) : nullptr;
                SetShown(Child(hitPointGroup, name.c_str()), unit != nullptr);
                SetShown(Child(hitPointGroup, value.c_str()), unit != nullptr);
                if (!unit) continue;
                char share[16];
                std::snprintf(share, sizeof share, "%d%%",
                              static_cast<int32_t>(std::lround(unit->GetHpFraction() * 100.0f)));
                SetText(hitPointGroup, name.c_str(), GetReconDisplayName(party, unit), true);
                SetText(hitPointGroup, value.c_str(), cString(share), false);
            }
        } else if (item.kind == ItemKind::kScore && score < scoreGroups.size() && scoreGroups[score]) {
            cGuiElement* group = scoreGroups[score++];
            const auto found = scores.find(item.counter);
            if (found == scores.end()) continue;
            const ScoreDisplay& display = found->second;
            SetShown(group, true);
            group->SetPosX(item.x);
            SetText(group, "score_title_Text", display.title, true);
            SetText(group, "score_text_Text", display.text, true);
            char values[24] = "";
            if (display.hasValues) std::snprintf(values, sizeof values, "%d / %d", display.value1, display.value2);
            SetText(group, "score_values_Text", cString(values), false);
        }
    }
}

bool GICounters::DisplayUnitHP(int32_t slot, const std::vector<SEntity*>& units, const cString& title) {
    if (!IsSlot(slot) || units.size() > static_cast<size_t>(MCounterMsg::kMaxEntries)) return false;
    MCounterMsg message;
    message.operation = 0;
    message.slot = static_cast<uint32_t>(slot);
    for (SEntity* unit : units) {
        if (!unit) continue;
        // A larger id would arrive as another entity's.
        if (unit->Id() >= kEntityIdLimit) return false;
        message.entries.push_back(unit->Id());
    }
    message.text = title;
    return Deliver(message);
}

bool GICounters::HideUnitHP(int32_t slot) {
    if (!IsSlot(slot)) return false;
    MCounterMsg message;
    message.operation = 0;
    message.slot = static_cast<uint32_t>(slot);
    message.closing = true;
    return Deliver(message);
}

bool GICounters::DisplayScores(int32_t counter, int32_t slot, const cString& title, const cString& text, bool extended,
                               int32_t value1, int32_t value2) {
    if (!IsSlot(slot) || counter < 0 || counter > kMaxCounter) return false;
    MCounterMsg message;
    message.operation = 1;
    message.value = static_cast<uint32_t>(counter);
    message.slot = static_cast<uint32_t>(slot);
    message.title = title;
    message.caption = text;
    message.hasRange = extended;
    // Three bits each on the wire.
    message.rangeLow = static_cast<uint32_t>(value1) & 7u;
    message.rangeHigh = static_cast<uint32_t>(value2) & 7u;
    return Deliver(message);
}

bool GICounters::HideScoreDisplay(int32_t counter, int32_t slot) {
    if (!IsSlot(slot) || counter < 0 || counter > kMaxCounter) return false;
    MCounterMsg message;
    message.operation = 1;
    message.value = static_cast<uint32_t>(counter);
    message.slot = static_cast<uint32_t>(slot);
    message.closing = true;
    return Deliver(message);
}

void GICounters::ApplyCounter(const MCounterMsg& message) {
    if (message.operation == 0) {
        unitDisplayShown = !message.closing;
        unitIds = message.closing ? std::vector<uint16_t>{} : message.entries;
        unitTitle = message.closing ? cString() : message.text;
    } else if (message.operation == 1) {
        const int32_t counter = static_cast<int32_t>(message.value);
        if (message.closing) {
            scores.erase(counter);
            return;
        }
        ScoreDisplay& display = scores[counter];
        display.title = message.title;
        display.text = message.caption;
        display.hasValues = message.hasRange;
        display.value1 = message.hasRange ? static_cast<int32_t>(message.rangeLow) : 0;
        display.value2 = message.hasRange ? static_cast<int32_t>(message.rangeHigh) : 0;
    }
}

int32_t GICounters::TimerFormat(float seconds) {
    return seconds >= 3600.0f ? 0 : seconds >= 60.0f ? 1 : 2;
}

void GICounters::SetTimer(float seconds) {
    timerTime = seconds;
    timerFormat = TimerFormat(seconds);
}

cString GICounters::TimerText(int32_t seconds, int32_t format) {
    char text[32];
    if (format == 0)
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    else if (format == 1)
        std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%02d", seconds);
    return cString(text);
}

void GICounters::UpdateTimer(float time) {
    timerTime -= time;
    timerShown = timerTime > 0.0f;
    if (timerShown) timerText = TimerText(static_cast<int32_t>(timerTime), timerFormat);
}

const GICounters::Item* GICounters::FindItem(ItemKind kind, int32_t counter) const {
    for (const Item& item : items)
        if (item.kind == kind && (kind != ItemKind::kScore || item.counter == counter)) return &item;
    return nullptr;
}

void GICounters::Layout() {
    Layout(g_InGameView && g_InGameView->mapShown);
}

void GICounters::Layout(bool mapShown) {
    std::vector<Item> laid;
    const auto add = [this, &laid](ItemKind kind, int32_t counter, float x) {
        Item item;
        item.kind = kind;
        item.counter = counter;
        // An item that stays keeps its hidings.
        if (const Item* old = FindItem(kind, counter)) {
            item.coveredMark = old->coveredMark;
            item.mapMark = old->mapMark;
            item.overlayMark = old->overlayMark;
        }
        item.x = x;
        laid.push_back(item);
    };
    if (unitDisplayShown) add(ItemKind::kHitPoints, 0, kHitPointsX);
    for (const auto& [counter, display] : scores)
        add(ItemKind::kScore, counter, kScoresX);
    if (timerShown || countdownShown) add(ItemKind::kCountdown, 0, kCountdownX);
    if (mapShown)
        for (Item& item : laid)
            if (item.Visible() && item.x >= kMapCoveredX) item.mapMark = true;
    items = std::move(laid);
}

void GICounters::HideCoveredCounters(bool overlayShown, bool narrowLayout) {
    if (!overlayShown) return;
    const float limit = narrowLayout ? kCoveredLimitNarrow : kCoveredLimitWide;
    for (Item& item : items)
        if (item.Visible() && item.x > kCoveredFrom && item.x < limit) item.coveredMark = true;
}

void GICounters::RestoreHidden() {
    for (Item& item : items)
        item.coveredMark = false;
}

void GICounters::RestoreHiddenCounters() {
    for (Item& item : items)
        item.mapMark = false;
}

void GICounters::HideAllCounters() {
    for (Item& item : items)
        if (item.Visible()) item.overlayMark = true;
}

void GICounters::ShowHiddenCounters() {
    for (Item& item : items)
        item.overlayMark = false;
}
