#pragma once
// The two directional menus of the formation overlay: held open by an input action, pointed with the
// shared cross cursor, chosen by releasing the action, then held lit for half a second and faded
// out. The orders menu toggles the stance (left) or asks to disband (right); the formation menu lays
// the formation out as a line (up), a diamond (left) or a column (right). The centre cancels.
//
// The menu decides; the overlay carries the choice out. Elements may be missing (a test without a
// GUI): the menu then keeps only its own state.
#include "screens/CrossCursor.h"

#include <array>
#include <cstddef>
#include <cstdint>

class cGuiElement;

class cFormationMenu {
public:
    // Modes: the action numbers that opened them.
    static constexpr int32_t kClosed = 296;
    static constexpr int32_t kOrders = 236;
    static constexpr int32_t kFormation = 239;
    // Items: the centre (cancel) and three directions (down is never kept).
    static constexpr int32_t kCancel = 0;
    static constexpr int32_t kUp = 1;
    static constexpr int32_t kLeft = 3;
    static constexpr int32_t kRight = 4;

    // What a release chose, for the overlay to carry out.
    enum class Choice : int32_t { kNone, kToggleStance, kAskDisband, kLine, kColumn, kDiamond };

    // The elements of "GUI_formationOvrly", in this order.
    enum Element : int32_t {
        kAggressive,
        kDefensive,
        kDisband,
        kLineIcon,
        kSideIcon,
        kGemIcon,
        kCancelIcon,
        kGlass,
        kFrame,
        kInfoText,
        kHighlightWest,
        kHighlightEast,
        kHighlightNorth,
        kHighlightSouth,
        kHighlightMiddle,
        kElementCount
    };
    static const char* const kElementNames[kElementCount];

    // One frame's input of the menu.
    struct sInput {
        // The opening actions are held, and were released in this frame.
        bool ordersDown = false;
        bool formationDown = false;
        bool ordersReleased = false;
        bool formationReleased = false;
        sCrossInput pointing;
    };

    // Binds the elements of the overlay layout's root (null: none).
    void Bind(cGuiElement* root);
    // Closed, nothing chosen, the selection cleared.
    void Reset();

    // Opens the orders menu (stance: the leader's stance flag) or the formation menu; only while
    // closed.
    bool TryOpen(const sInput& input, bool stance);
    // One frame: pointing and highlight while open, the choice on release, then the fade; the
    // choice of this frame (kNone without one). stance is the overlay's current stance flag.
    Choice Step(const sInput& input, float dt, bool stance);

    void ShowOrdersMenu(bool stance);
    void ShowFormationMenu();
    void HideMenuItems();
    void CloseMenu();

    // The item's text key shown in "info_Text".
    static const char* ItemText(int32_t mode, int32_t item, bool stance);

    bool Visible(Element e) const { return shown[static_cast<size_t>(e)]; }
    int32_t Mode() const { return mode; }
    int32_t Item() const { return item; }
    bool Closing() const { return closing; }
    float CloseTimer() const { return closeTimer; }
    float Alpha() const { return alpha; }
    float PulseAlpha() const { return pulseAlpha; }
    const char* InfoText() const { return infoText; }
    const cCrossCursor& Cursor() const { return cursor; }

private:
    void SetShown(Element e, bool on);
    void Highlight(int32_t item, bool stance);
    Choice Choose(bool stance) const;
    void Fade(float dt);

    // Selection vector and flick memory (the cross cursor's x, y and timers) and its input mode.
    cCrossCursor cursor;
    float pulseAlpha = 0.0f;
    bool pulseRising = true;
    float closeTimer = 0.0f;
    bool closing = false;
    int32_t item = kCancel;
    int32_t mode = kClosed;
    // The overlay root's alpha.
    float alpha = 1.0f;
    const char* infoText = "";

    cGuiElement* root = nullptr;
    std::array<cGuiElement*, kElementCount> elements{};
    std::array<bool, kElementCount> shown{};
};
