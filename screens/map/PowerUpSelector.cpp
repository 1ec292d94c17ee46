#include "screens/map/PowerUpSelector.h"
#include "core/classes/Root.h"
#include "gui/core/GuiElement.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiSection.h"
#include "media/InputActionMap.h"
#include "screens/ScreenHelpers.h"
#include "screens/hud/SupportManager.h"
#include "screens/hud/SupportWheel.h"
#include "screens/map/PowerUpSelectionListener.h"
#include "screens/map/PowerUps.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"
#include "world/update/WorldClock.h"

#include <cstdio>

#include <algorithm>

namespace {

constexpr float kA = GSupportWheel::kBaseAngle;
constexpr float kW = GSupportWheel::kStepAngle;

int32_t Wrap(int32_t i, int32_t n) {
    return ((i % n) + n) % n;
}

GPowerUpSelector::Window Fill(int32_t n, int32_t selected, int32_t slot, bool forwardsPastShortList) {
    GPowerUpSelector::Window out;
    out.fill(-1);
    if (n <= 0) return out;
    slot = std::clamp(slot, 0, GPowerUpSelector::kSlots - 1);
    selected = Wrap(selected, n);
    out[static_cast<size_t>(slot)] = selected;
    int32_t i = selected;
    for (int32_t s = slot - 1; s >= 0; --s) {
        i = Wrap(i - 1, n);
        out[static_cast<size_t>(s)] = i;
    }
    i = selected;
    for (int32_t s = slot + 1; s < GPowerUpSelector::kSlots; ++s) {
        if (forwardsPastShortList) {
            if (s >= n) break;
            i = Wrap(i + 1, n);
        } else {
            if (n < GPowerUpSelector::kSlots && i + 1 >= n) break;
            i = Wrap(i + 1, n);
        }
        out[static_cast<size_t>(s)] = i;
    }
    return out;
}

} // namespace

GPowerUpSelector::Window GPowerUpSelector::LayoutWindow(int32_t n, int32_t selected, int32_t slot) {
    return Fill(n, selected, slot, true);
}

GPowerUpSelector::Window GPowerUpSelector::CooldownWindow(int32_t n, int32_t selected, int32_t slot) {
    return Fill(n, selected, slot, false);
}

GPowerUpSelector::Step GPowerUpSelector::Previous(int32_t n, int32_t selected, int32_t slot) {
    Step step;
    if (n <= 0 || !(n > kSlots || selected != 0)) return step;
    step.allowed = true;
    step.selected = Wrap(selected - 1, n);
    step.turns = slot <= 0;
    step.slot = step.turns ? 0 : slot - 1;
    return step;
}

GPowerUpSelector::Step GPowerUpSelector::Next(int32_t n, int32_t selected, int32_t slot) {
    Step step;
    if (n <= 0 || !(n > kSlots || selected != n - 1)) return step;
    step.allowed = true;
    step.selected = Wrap(selected + 1, n);
    step.turns = slot >= kSlots - 1;
    step.slot = step.turns ? kSlots - 1 : slot + 1;
    return step;
}

float GPowerUpSelector::ReadyRestAngle(int32_t k) {
    return kA - static_cast<float>(k + 1) * kW;
}

float GPowerUpSelector::SideRestAngle(int32_t k) {
    return kA + static_cast<float>(k + 1) * kW;
}

GPowerUpSelector::TurnAngles GPowerUpSelector::ReadyTurn(float p, bool direction) {
    TurnAngles out;
    out.leaving = direction ? kA - (5.0f - p) * kW : kA - p * kW;
    for (int32_t k = 0; k < kSlots; ++k)
        out.slots[static_cast<size_t>(k)] = kA - (static_cast<float>(k + 1) + (direction ? -p : p)) * kW;
    return out;
}

GPowerUpSelector::TurnAngles GPowerUpSelector::SideTurn(float p, bool direction) {
    TurnAngles out;
    out.leaving = direction ? kA + p * kW : kA + (5.0f - p) * kW;
    for (int32_t k = 0; k < kSlots; ++k)
        out.slots[static_cast<size_t>(k)] = kA + (static_cast<float>(k + 1) + (direction ? p : -p)) * kW;
    return out;
}

float GPowerUpSelector::CooldownArcStart(int32_t k, bool turning, float p, bool direction) {
    float c = kW;
    if (turning) c = direction ? kW * (1.0f - p) : kW * (1.0f + p);
    return kA - (c + static_cast<float>(k) * kW);
}

void GPowerUpSelector::SetItems(const std::vector<const MPowerupClass*>& newItems,
                                const std::vector<int32_t>& newItemsB) {
    items = newItems;
    itemsB = newItemsB;
    Layout();
}

void GPowerUpSelector::Layout() {
    if (items.empty() || (turning && !relayoutPending)) return;
    relayoutPending = false;
    const int32_t n = Count();
    if (selectedIndex >= n) slotPosition = selectedIndex = 0;
    if (display) {
        for (cGuiElement* icon : display->readySlotIcon)
            SetShown(icon, false);
        display->ShowName(items[static_cast<size_t>(selectedIndex)]);
        const Window window = LayoutWindow(n, selectedIndex, slotPosition);
        for (int32_t k = 0; k < kSlots; ++k) {
            const int32_t i = window[static_cast<size_t>(k)];
            if (i < 0) continue;
            cGuiElement* icon = display->readySlotIcon[static_cast<size_t>(k)];
            const MPowerupClass* powerupClass = items[static_cast<size_t>(i)];
            if (auto* picture = ClassCast<cGuiIcon>(icon); picture && powerupClass) {
                const auto found = display->readyIconIndex.find(powerupClass->name);
                if (found != display->readyIconIndex.end()) picture->ShowState(found->second, cGuiIcon::kWhole, 1.0f);
            }
            SetShown(icon, true);
        }
        SetShown(display->readyHighlight[static_cast<size_t>(std::clamp(slotPosition, 0, kSlots - 1))], true);
    }
    if (listener && moved && !items.empty()) {
        moved = false;
        listener->OnSelectionChanged(selectedIndex);
    }
}

bool GPowerUpSelector::ApplyStep(bool next) {
    const int32_t n = Count();
    const Step step = next ? Next(n, selectedIndex, slotPosition) : Previous(n, selectedIndex, slotPosition);
    if (!step.allowed) return false;
    if (display) {
        display->PlaySelectionSound();
        SetShown(display->readyHighlight[static_cast<size_t>(std::clamp(slotPosition, 0, kSlots - 1))], false);
    }
    moved = true;
    selectedIndex = step.selected;
    slotPosition = step.slot;
    if (step.turns) {
        turnDirection = !next;
        StartRotation();
        relayoutPending = true;
    }
    Layout();
    return true;
}

void GPowerUpSelector::Update(float dt) {
    if (turning) {
        AnimateRotation(dt);
        UpdateCooldownArcs();
        return;
    }
    UpdateCooldownArcs();
    if (!InputIsActionDown(GIPowerUps::kPrevious) || !ApplyStep(false))
        if (InputIsActionDown(GIPowerUps::kNext)) ApplyStep(true);
    if (display && !items.empty())
        display->ShowDetail(items[static_cast<size_t>(std::clamp(selectedIndex, 0, Count() - 1))]);
}

void GPowerUpSelector::UpdateCooldownArcs() {
    if (!display) return;
    const int32_t n = Count();
    const Window window = CooldownWindow(n, selectedIndex, slotPosition);
    MPowerupManager* manager = GetPowerupManager();
    const int32_t player = g_World && g_World->HasLocalPlayerSlot() ? g_World->localPlayer : 0;
    const float now = GetWorldClock().worldTime;
    for (int32_t k = 0; k < kSlots; ++k) {
        cGuiElement* section = display->readyCooldownSection[static_cast<size_t>(k)];
        const int32_t i = window[static_cast<size_t>(k)];
        float fraction = 0.0f;
        if (i >= 0 && manager && items[static_cast<size_t>(i)])
            fraction = manager->Cooldown(player, items[static_cast<size_t>(i)]).GetCooldownFraction(now);
        if (fraction <= 0.0f) {
            SetShown(section, false);
            continue;
        }
        SetShown(section, true);
        if (auto* arc = ClassCast<cGuiSection>(section)) {
            arc->SetValues(fraction, CooldownArcStart(k, turning, turnProgress, turnDirection), 0.0f, 1.0f);
            if (!display->readyFading) arc->SetAlpha(0.5f);
        }
    }
}

void GPowerUpSelector::StartRotation() {
    turning = true;
    if (!display) {
        turnProgress = 1.0f;
        return;
    }
    display->SetArrows("up_2_Icon", "up_3_Icon", false);
    auto& groups = display->readySlotGroup;
    auto& icons = display->readySlotIcon;
    auto& highlights = display->readyHighlight;
    auto& sections = display->readyCooldownSection;
    // The sections a slot's group holds are numbered by slot: after the shift each slot finds its
    // own number's section in the group it took over.
    const auto refind = [&](int32_t k) {
        char name[32];
        std::snprintf(name, sizeof name, "circle_full_%d_Section", k);
        sections[static_cast<size_t>(k)] = FindBelow(groups[static_cast<size_t>(k)], name);
    };
    const int32_t entering = turnDirection ? 0 : kSlots - 1;
    if (turnDirection) {
        display->readyLeavingGroup = groups[3];
        display->readyLeavingIcon = icons[3];
        SetShown(highlights[3], false);
        for (int32_t k = kSlots - 1; k > 0; --k) {
            groups[static_cast<size_t>(k)] = groups[static_cast<size_t>(k - 1)];
            icons[static_cast<size_t>(k)] = icons[static_cast<size_t>(k - 1)];
            highlights[static_cast<size_t>(k)] = highlights[static_cast<size_t>(k - 1)];
            refind(k);
        }
    } else {
        display->readyLeavingGroup = groups[0];
        display->readyLeavingIcon = icons[0];
        SetShown(highlights[0], false);
        for (int32_t k = 0; k < kSlots - 1; ++k) {
            groups[static_cast<size_t>(k)] = groups[static_cast<size_t>(k + 1)];
            icons[static_cast<size_t>(k)] = icons[static_cast<size_t>(k + 1)];
            highlights[static_cast<size_t>(k)] = highlights[static_cast<size_t>(k + 1)];
            refind(k);
        }
    }
    const MPowerupClass* selected =
        items.empty() ? nullptr : items[static_cast<size_t>(std::clamp(selectedIndex, 0, Count() - 1))];
    int32_t state = 0;
    if (selected) {
        const auto found = display->readyIconIndex.find(selected->name);
        if (found != display->readyIconIndex.end()) state = found->second;
    }
    const GIPowerUps::Clone clone = display->CloneSlot(display->readyClassByIndex, state);
    const auto e = static_cast<size_t>(entering);
    groups[e] = clone.group;
    icons[e] = clone.icon;
    highlights[e] = clone.highlight;
    for (int32_t n = 0; n < kSlots; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "circle_full_%d_Section", n);
        SetShown(FindBelow(clone.group, name), false);
    }
    cGuiElement* section = FindBelow(clone.group, turnDirection ? "circle_full_0_Section" : "circle_full_3_Section");
    sections[e] = section;
    SetShown(section, true);
    if (section) section->SetAlpha(0.5f);
    const TurnAngles angles = ReadyTurn(1.0f, turnDirection);
    if (clone.group) clone.group->SetRotate(angles.slots[e]);
    if (clone.icon) clone.icon->SetRotate(-angles.slots[e]);
    if (GISupportManager* screen = display->SupportManager()) screen->SetItemAlpha(clone.group, 0.0f);
    turnProgress = 1.0f;
}

void GPowerUpSelector::AnimateRotation(float dt) {
    turnProgress = std::max(0.0f, turnProgress - kTurnRate * dt);
    const float p = turnProgress;
    if (display) {
        const TurnAngles angles = ReadyTurn(p, turnDirection);
        if (display->readyLeavingGroup) display->readyLeavingGroup->SetRotate(angles.leaving);
        if (display->readyLeavingIcon) display->readyLeavingIcon->SetRotate(-angles.leaving);
        for (int32_t k = 0; k < kSlots; ++k) {
            const auto i = static_cast<size_t>(k);
            if (display->readySlotGroup[i]) display->readySlotGroup[i]->SetRotate(angles.slots[i]);
            if (display->readySlotIcon[i]) display->readySlotIcon[i]->SetRotate(-angles.slots[i]);
        }
        if (GISupportManager* screen = display->SupportManager()) {
            screen->SetItemAlpha(display->readyLeavingGroup, p);
            screen->SetItemAlpha(display->readySlotGroup[turnDirection ? 0 : kSlots - 1], 1.0f - p);
        }
    }
    if (p > 0.0f) return;
    turning = false;
    if (display) {
        delete display->readyLeavingGroup;
        display->readyLeavingGroup = display->readyLeavingIcon = nullptr;
        display->SetArrows("up_2_Icon", "up_3_Icon", true);
    }
}
