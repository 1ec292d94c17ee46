#pragma once
// The front end's list input, read the same way by every menu: up, down and accept through the
// list navigation of the menu actions (70, 71, 74: arrows, Enter, the pad's d-pad, left stick and A),
// back through action 75 (Escape, Backspace, the pad's B).
#include <cstdint>

struct sMenuInput {
    bool up = false;
    bool down = false;
    bool accept = false;
    bool back = false;

    // The menu actions of this frame.
    static sMenuInput Read();
};

// A menu action pressed this frame, or held long enough to repeat (the game's trigger rule, which
// also plays the menu's sounds); without the game, pressed this frame.
bool IsMenuActionTriggered(int32_t action);
