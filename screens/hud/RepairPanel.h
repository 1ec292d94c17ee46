#pragma once
// The repair cross of the ship HUD: while the repair key is held on a ship that can repair, a
// cross of five fields (hull in the middle, engine or periscope south, armament west, fire east,
// water north) shows around the crew; the player points at one and the key's release sends that
// priority to the ship. The panel then blinks the chosen field and fades out over a second, after
// which the priority is applied. While it is open, warnings pulse on the arms whose damage has
// become critical.
#include "screens/CrossCursor.h"

#include <array>
#include <cstdint>
#include <functional>

class cGuiElement;
class cGuiText;

// What a frame of the panel reads of the ship and the input.
struct sRepairFrame {
    float dt = 0.0f;
    // The repair key (action 239) is active, and was released this frame.
    bool keyHeld = false;
    bool keyReleased = false;
    // The order cross or the formation screen has the input.
    bool inputTaken = false;
    // The hint level of the player's options, and whether the first-use hint was seen or is on
    // screen (the hint system's answers).
    int32_t hintLevel = 0;
    bool firstUseHintStored = true;
    bool firstUseHintActive = false;
    bool permanentHintActive = false;
    // The ship.
    bool submarine = false;
    bool noRepairGui = false;
    float leak = 0.0f;
    float fire = 0.0f;
    bool engineOrPeriscopeBroken = false;
    bool gunBroken = false;
    sCrossInput pointing;
};

// What the panel asks of the screen around it.
struct sRepairHooks {
    // The priority chosen on release, to post to the ship (mode 7).
    std::function<void(int32_t)> sendPriority;
    // The end of the fade: the priority is written to the ship's repair block directly.
    std::function<void(int32_t)> applyPriority;
    // Hints: show the first-use hint forced (true) or the permanent hint (false); close the hint.
    std::function<void(bool)> showHint;
    std::function<void()> closeHint;
    // The panel opened (layers and input lists taken, the order cross hidden) or closed.
    std::function<void()> opened;
    std::function<void()> closed;
    // A frame in which the critical states were read (the gun sights and weapon text hide).
    std::function<void()> suppressWeaponDisplay;
};

class cRepairPanel {
public:
    // Priorities of the ship's repair block, and the fields that choose them.
    enum Priority : int32_t { kHull = 0, kEngine = 1, kArmament = 2, kFire = 3, kWater = 4 };

    // The layout's elements (any may be missing).
    struct sElements {
        cGuiElement* root = nullptr;
        // By priority: middle, south, west, east, north.
        std::array<cGuiElement*, 5> highlights{};
        cGuiElement* periscopeIcon = nullptr;
        cGuiElement* engineIcon = nullptr;
        // West, east, north, south.
        std::array<cGuiElement*, 4> warnings{};
        cGuiText* text = nullptr;
    };

    void SetElements(const sElements& found) { elements = found; }
    void SetHooks(sRepairHooks newHooks) { hooks = std::move(newHooks); }

    // Back to closed without sending anything (the screen's creation and hiding).
    void Reset();
    // One frame; false when the first-use hint took the frame (the screen's update skips its rest).
    bool Update(const sRepairFrame& frame);
    // The end of the fade, also asked by the pause screen: the panel closes and the selection is
    // applied to the ship.
    void ClosePanel();

    bool IsOpen() const { return open; }
    bool IsClosing() const { return closing; }
    int32_t Selection() const { return selection; }
    // The text key of a field.
    static const char* TextKey(int32_t priority, bool submarine);
    // The critical states shown by the warnings: leak (north), fire (east), engine (south), guns (west).
    bool WarnLeak() const { return warnLeak; }
    bool WarnFire() const { return warnFire; }
    bool WarnEngine() const { return warnEngine; }
    bool WarnArmament() const { return warnArmament; }
    float WarningPulse() const { return warnPulse; }
    float Alpha() const { return alpha; }
    // The chosen field's blink while the panel closes.
    float Blink() const { return blinkValue; }

    cCrossCursor cursor;

private:
    void Open(const sRepairFrame& frame);
    void Point(const sRepairFrame& frame);
    void Pulse(float dt);
    void Close(float dt);

    sElements elements;
    sRepairHooks hooks;
    bool warnLeak = false;
    bool warnFire = false;
    bool warnEngine = false;
    bool warnArmament = false;
    float warnPulse = 0.0f;
    bool warnPulseRising = false;
    float blinkValue = 0.0f;
    bool blinkRising = false;
    int32_t selection = kHull;
    bool open = false;
    bool closing = false;
    float closeTimer = 0.0f;
    // The whole panel's alpha while it fades.
    float alpha = 1.0f;
};
