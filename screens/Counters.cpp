#include "screens/Counters.h"

#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "screens/views/InGameView.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"

#include <cstdio>

namespace {

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < 8;
}

bool Deliver(MCounterMsg& message) {
    if (g_World) g_World->session.SendCounter(message);
    return true;
}

} // namespace

GICounters* GICounters::Get() {
    if (!g_InGameView) return nullptr;
    if (!g_InGameView->counters) g_InGameView->counters = std::make_unique<GICounters>();
    return g_InGameView->counters.get();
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
        }
        item.x = x;
        laid.push_back(item);
    };
    if (unitDisplayShown) add(ItemKind::kHitPoints, 0, kHitPointsX);
    for (const auto& [counter, display] : scores)
        add(ItemKind::kScore, counter, kScoresX);
    if (timerShown) add(ItemKind::kCountdown, 0, kCountdownX);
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
