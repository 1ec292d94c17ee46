#include "screens/map/FormationMenu.h"

#include "core/math/Vector4.h"
#include "gui/core/GuiElement.h"
#include "gui/text/GuiText.h"

#include <algorithm>
#include <cmath>

const char* const cFormationMenu::kElementNames[kElementCount] = {"ship_plane_agressive_Icon",
                                                                  "ship_plane_defensive_Icon",
                                                                  "all_ship_leave_form_Icon",
                                                                  "form_line_Icon",
                                                                  "form_side_Icon",
                                                                  "form_gem_Icon",
                                                                  "cancel_Icon",
                                                                  "repair_glass_Icon",
                                                                  "repair_frame_Icon",
                                                                  "info_Text",
                                                                  "repair_hl_west_Icon",
                                                                  "repair_hl_east_Icon",
                                                                  "repair_hl_north_Icon",
                                                                  "repair_hl_south_Icon",
                                                                  "repair_hl_middle_Icon"};

void cFormationMenu::Bind(cGuiElement* layoutRoot) {
    root = layoutRoot;
    for (int32_t i = 0; i < kElementCount; ++i)
        elements[static_cast<size_t>(i)] = root ? root->FindChild(kElementNames[i]) : nullptr;
}

void cFormationMenu::Reset() {
    cursor.Reset();
    closing = false;
    closeTimer = 0.0f;
    mode = kClosed;
    item = kCancel;
    alpha = 1.0f;
}

void cFormationMenu::SetShown(Element e, bool on) {
    shown[static_cast<size_t>(e)] = on;
    if (cGuiElement* element = elements[static_cast<size_t>(e)]) element->SetVisible(on);
}

void cFormationMenu::ShowOrdersMenu(bool stance) {
    for (Element e : {kLineIcon, kSideIcon, kGemIcon, kHighlightWest, kHighlightEast, kHighlightNorth, kHighlightSouth})
        SetShown(e, false);
    SetShown(kAggressive, stance);
    SetShown(kDefensive, !stance);
    for (Element e : {kDisband, kCancelIcon, kHighlightMiddle, kGlass, kFrame, kInfoText})
        SetShown(e, true);
}

void cFormationMenu::ShowFormationMenu() {
    for (Element e :
         {kAggressive, kDefensive, kDisband, kHighlightWest, kHighlightEast, kHighlightNorth, kHighlightSouth})
        SetShown(e, false);
    for (Element e : {kLineIcon, kGemIcon, kSideIcon, kCancelIcon, kHighlightMiddle, kGlass, kFrame, kInfoText})
        SetShown(e, true);
}

void cFormationMenu::HideMenuItems() {
    for (int32_t i = 0; i < kElementCount; ++i)
        SetShown(static_cast<Element>(i), false);
}

void cFormationMenu::CloseMenu() {
    closing = false;
    mode = kClosed;
    HideMenuItems();
}

bool cFormationMenu::TryOpen(const sInput& input, bool stance) {
    if (mode != kClosed) return false;
    if (input.ordersDown) {
        item = kCancel;
        ShowOrdersMenu(stance);
        mode = kOrders;
    } else if (input.formationDown) {
        item = kCancel;
        ShowFormationMenu();
        mode = kFormation;
    } else {
        return false;
    }
    pulseAlpha = 0.0f;
    pulseRising = true;
    // Each opening points afresh: a flick kept from the last one would choose without a push.
    cursor.Reset();
    return true;
}

const char* cFormationMenu::ItemText(int32_t menuMode, int32_t menuItem, bool stance) {
    switch (menuItem) {
    case kUp:
        return "ingame.formation_line";
    case kLeft:
        if (menuMode == kFormation) return "ingame.formation_diamond";
        return stance ? "ingame.orders_aggressive" : "ingame.orders_defensive";
    case kRight:
        return menuMode == kOrders ? "ingame.formation_disband" : "ingame.formation_column";
    default:
        return "ingame.orders_cancel";
    }
}

void cFormationMenu::Highlight(int32_t lit, bool stance) {
    for (Element e : {kHighlightWest, kHighlightEast, kHighlightNorth, kHighlightSouth, kHighlightMiddle})
        SetShown(e, false);
    static constexpr Element kHighlights[] = {kHighlightMiddle, kHighlightNorth, kHighlightMiddle, kHighlightWest,
                                              kHighlightEast};
    const Element highlight = kHighlights[lit];
    SetShown(highlight, true);
    if (cGuiElement* element = elements[highlight]) element->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    infoText = ItemText(mode, lit, stance);
    if (auto* text = dynamic_cast<cGuiText*>(elements[kInfoText])) text->SetText(cString(infoText), true);
}

cFormationMenu::Choice cFormationMenu::Choose(bool stance) const {
    if (mode == kOrders) {
        if (item == kLeft && (Visible(kAggressive) || Visible(kDefensive))) return Choice::kToggleStance;
        if (item == kRight && Visible(kDisband)) return Choice::kAskDisband;
        return Choice::kNone;
    }
    if (item == kLeft && Visible(kLineIcon)) return Choice::kDiamond;
    if (item == kUp && Visible(kGemIcon)) return Choice::kLine;
    if (item == kRight && Visible(kSideIcon)) return Choice::kColumn;
    return Choice::kNone;
}

void cFormationMenu::Fade(float dt) {
    float g = dt;
    // A cancel skips the lit half second and fades twice as fast.
    if (item == kCancel) {
        closeTimer = std::max(closeTimer, 1.0f);
        g = 2.0f * dt;
    }
    closeTimer += g;
    if (closeTimer > 0.5f) alpha -= 2.0f * g;
    if (alpha <= 0.0f) {
        CloseMenu();
        alpha = 1.0f;
    }
    if (root) {
        cVector4 colour = root->GetColor();
        colour.w = alpha;
        root->SetColorRecursive(colour);
    }
    pulseAlpha += pulseRising ? 7.0f * g : -7.0f * g;
    if (pulseAlpha > 0.99f) pulseRising = false;
    if (pulseAlpha < 0.01f) pulseRising = true;
    if (item == kCancel) {
        pulseAlpha = 0.5f;
        pulseRising = true;
    }
    if (cGuiElement* west = elements[kHighlightWest]) {
        cVector4 colour = west->GetColor();
        colour.w = pulseAlpha;
        for (Element e : {kHighlightWest, kHighlightEast, kHighlightNorth, kHighlightSouth, kHighlightMiddle})
            if (cGuiElement* element = elements[e]) element->SetColor(colour.x, colour.y, colour.z, colour.w);
    }
}

cFormationMenu::Choice cFormationMenu::Step(const sInput& input, float dt, bool stance) {
    if (mode == kClosed) return Choice::kNone;
    if (!closing) {
        cursor.Step(input.pointing, dt);
        const float ax = std::fabs(cursor.x);
        const float ay = std::fabs(cursor.y);
        if (ay < 0.4f && ax < 0.4f) {
            item = kCancel;
        } else if (ay > ax) {
            // Down is no item of either menu: the lit item stays.
            if (cursor.y < -0.4f && Visible(kGemIcon)) item = kUp;
        } else if (cursor.x > 0.4f) {
            if (Visible(kDisband) || Visible(kSideIcon)) item = kRight;
        } else if (cursor.x < -0.4f) {
            if (Visible(kAggressive) || Visible(kDefensive) || Visible(kLineIcon)) item = kLeft;
        }
        if ((item == kUp && mode == kOrders) || item == 2) item = kCancel;
        Highlight(item, stance);
    }
    Choice choice = Choice::kNone;
    // The menu stays in its mode while it fades, so a second release repeats the choice.
    const bool released = mode == kOrders ? input.ordersReleased : input.formationReleased;
    if (released) {
        closing = true;
        closeTimer = 0.0f;
        choice = Choose(stance);
    }
    if (closing) Fade(dt);
    return choice;
}
