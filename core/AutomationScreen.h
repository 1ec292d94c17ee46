#pragma once
// The operations a screen offers to the automation: the screen that reports an event passes itself,
// and the automation's action for that event works its list and its own automated steps. A screen
// offers only what it has; the rest does nothing.
#include <cstdint>

class cAutomationScreen {
public:
    virtual ~cAutomationScreen() = default;

    // The screen's list: whether it can be worked yet, its current entry, selecting an entry and
    // activating the current one.
    virtual bool IsListReady() const { return true; }
    virtual int32_t CurrentEntry() const { return -1; }
    virtual void SelectEntry(int32_t entry) {}
    virtual void ActivateEntry() {}
    // Selects the entry and activates it at once (the pause menus).
    virtual void ChooseEntry(int32_t entry) {
        SelectEntry(entry);
        ActivateEntry();
    }

    // One automated step of the screen, named by the event that asks for it: the main menu's
    // (events 4, 6 and 7), the multiplayer mode selector's (8), the lobby's (9) and the
    // multiplayer menus' (13).
    virtual void AutomationStep(int32_t event) {}
    // The main menu's leave step and its start step (another one in the multiplayer campaign).
    virtual void LeaveStep() {}
    virtual void StartStep(bool multiplayerCampaign) {}

    // The dialog box: whether its answer flag is set, and closing it with an answer (0 or 1).
    virtual bool AnswerFlag() const { return false; }
    virtual void Answer(int32_t answer) {}

    // The lobby: whether the chosen entry is done, its option value and its start steps.
    virtual bool IsEntryDone() const { return false; }
    virtual void SetOption(int32_t value) {}
    virtual void StartSteps() {}
};
