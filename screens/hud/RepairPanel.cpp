#include "screens/hud/RepairPanel.h"

#include "core/String.h"
#include "core/math/Vector4.h"
#include "gui/core/GuiElement.h"
#include "gui/text/GuiText.h"

#include <algorithm>

namespace {

void Show(cGuiElement* element, bool shown) {
    if (element) element->SetVisible(shown);
}

// The priority of each arm of the cross (middle, north, south, west, east).
constexpr int32_t kArmPriority[] = {cRepairPanel::kHull, cRepairPanel::kWater, cRepairPanel::kEngine,
                                    cRepairPanel::kArmament, cRepairPanel::kFire};

// The colour of the element with another alpha (white for a missing one).
cVector4 WithAlpha(const cGuiElement* element, float alpha) {
    cVector4 colour = element ? element->GetColor() : cVector4{1.0f, 1.0f, 1.0f, 1.0f};
    colour.w = alpha;
    return colour;
}

} // namespace

void cRepairPanel::Reset() {
    open = false;
    closing = false;
    closeTimer = 0.0f;
    selection = kHull;
    cursor.Reset();
    alpha = 1.0f;
}

const char* cRepairPanel::TextKey(int32_t priority, bool submarine) {
    switch (priority) {
    case kEngine:
        return submarine ? "ingame.repair_periscope" : "ingame.repair_engine";
    case kArmament:
        return "ingame.repair_armament";
    case kFire:
        return "ingame.repair_fire";
    case kWater:
        return "ingame.repair_water";
    default:
        return "ingame.repair_body";
    }
}

bool cRepairPanel::Update(const sRepairFrame& frame) {
    if (!closing) {
        if (!frame.keyHeld || frame.inputTaken) {
            if (frame.keyReleased && open) {
                if (hooks.sendPriority) hooks.sendPriority(selection);
                open = false;
                closing = true;
                closeTimer = 0.0f;
                if (hooks.closeHint) hooks.closeHint();
            }
        } else {
            // The first use explains the cross before it opens; while that hint is up the key does
            // nothing else.
            if (frame.hintLevel > 1) {
                if (!frame.firstUseHintStored) {
                    if (hooks.showHint) hooks.showHint(true);
                    return false;
                }
                if (frame.firstUseHintActive) return false;
            }
            if (!open) {
                if (frame.noRepairGui) return true;
                Open(frame);
            }
            warnLeak = frame.leak > 0.9f;
            warnFire = frame.fire > 0.9f;
            warnEngine = frame.engineOrPeriscopeBroken;
            warnArmament = frame.gunBroken;
            if (hooks.suppressWeaponDisplay) hooks.suppressWeaponDisplay();
            Show(elements.warnings[0], warnArmament);
            Show(elements.warnings[1], warnFire);
            Show(elements.warnings[2], warnLeak);
            Show(elements.warnings[3], warnEngine);
            Point(frame);
        }
    }
    Pulse(frame.dt);
    if (closing) Close(frame.dt);
    return true;
}

void cRepairPanel::Open(const sRepairFrame& frame) {
    if (hooks.showHint && !frame.permanentHintActive && !frame.firstUseHintActive) hooks.showHint(false);
    if (hooks.opened) hooks.opened();
    if (elements.root) {
        elements.root->SetVisible(true);
        elements.root->SetAlphaRecursive(1.0f);
    }
    alpha = 1.0f;
    cursor.Reset();
    Show(elements.periscopeIcon, frame.submarine);
    Show(elements.engineIcon, !frame.submarine);
    selection = kHull;
    open = true;
    closing = false;
    Show(elements.highlights[kHull], true);
}

void cRepairPanel::Point(const sRepairFrame& frame) {
    cursor.Step(frame.pointing, frame.dt);
    const cCrossCursor::Arm arm = cursor.Pointed();
    if (arm != cCrossCursor::kKeep) selection = kArmPriority[arm];
    for (cGuiElement* highlight : elements.highlights)
        Show(highlight, false);
    Show(elements.highlights[static_cast<size_t>(selection)], true);
    if (elements.text) elements.text->SetText(cString(TextKey(selection, frame.submarine)), true);
}

void cRepairPanel::Pulse(float dt) {
    if (!warnLeak && !warnFire && !warnEngine && !warnArmament) return;
    warnPulse += (warnPulseRising ? 2.0f : -2.0f) * dt;
    if (warnPulse > 0.7f) warnPulseRising = false;
    if (warnPulse < 0.2f) warnPulseRising = true;
    const cVector4 colour = WithAlpha(elements.warnings[0], warnPulse);
    for (cGuiElement* warning : elements.warnings)
        if (warning) warning->SetColor(colour.x, colour.y, colour.z, colour.w);
}

void cRepairPanel::Close(float dt) {
    closeTimer += dt;
    if (closeTimer > 0.5f) alpha -= 2.0f * dt;
    if (alpha <= 0.0f) {
        alpha = 1.0f;
        if (elements.root) elements.root->SetAlphaRecursive(1.0f);
        ClosePanel();
        return;
    }
    if (elements.root) elements.root->SetAlphaRecursive(alpha);
    // The chosen field blinks fast while the panel goes.
    blinkValue += (blinkRising ? 7.0f : -7.0f) * dt;
    if (blinkValue < 0.01f) blinkRising = true;
    if (blinkValue > 0.99f) blinkRising = false;
    const cVector4 colour = WithAlpha(elements.highlights[kArmament], blinkValue);
    for (cGuiElement* highlight : elements.highlights)
        if (highlight) highlight->SetColor(colour.x, colour.y, colour.z, colour.w);
}

void cRepairPanel::ClosePanel() {
    Show(elements.root, false);
    open = false;
    closing = false;
    if (hooks.applyPriority) hooks.applyPriority(selection);
    if (hooks.closed) hooks.closed();
}
