#pragma once
// Minimal: keeps the dialog requests in their slots and the queue of shown dialogs and answers the
// current one; it lacks the screen itself (drawing, buttons, input, timeouts, localised texts).
//
// The dialog box: questions and notices for the player. A request carries a localised-text key, an
// option set and the callback that receives the player's answer. Requests either open at once or
// wait in one of seven slots until they are moved into the queue of shown dialogs.
#include "core/Singleton.h"
#include "core/String.h"

#include <cstdint>
#include <deque>
#include <optional>

struct sDialogRequest {
    // Option sets.
    static constexpr int32_t kYesNo = 1;
    static constexpr int32_t kAcknowledge = 2;
    static constexpr int32_t kNotice = 3; // no answer

    cString key;
    int32_t optionSet = kAcknowledge;
    void (*callback)(int32_t answer) = nullptr;
    cString secondText;
    // Seconds until the dialog closes by itself; 0 for never.
    int32_t timeout = 0;
};

class GIDialogBox : public cSingleton<GIDialogBox> {
public:
    static constexpr int32_t kSlotCount = 7;

    // Opens a request: the requests waiting in the slots join the queue first, then this one. A
    // notice has been seen once anything follows it, so a new request closes the notices before it.
    void ShowRequest(const sDialogRequest& request);
    // Leaves a request waiting in a slot (0 to 6), replacing the one there.
    void PutInSlot(int32_t slot, const sDialogRequest& request);
    // Moves the request waiting in that slot into the queue; an empty slot changes nothing.
    void EnqueueSlot(int32_t slot);
    // Closes the current dialog and calls its callback with the answer (0 or 1).
    void Answer(int32_t answer);

    // Puts the cursor on the last option of the dialog shown now.
    void SelectLastOption();

    // The dialog shown now, or null.
    const sDialogRequest* Current() const { return shown.empty() ? nullptr : &shown.front(); }
    int32_t ShownCount() const { return static_cast<int32_t>(shown.size()); }
    bool IsSlotUsed(int32_t slot) const { return slot >= 0 && slot < kSlotCount && slots[slot].has_value(); }
    bool IsShown() const { return !shown.empty(); }
    // A shown dialog takes all input.
    bool IsModal() const { return IsShown(); }
    bool IsBusy() const { return false; }
    int32_t SelectedOption() const { return selectedOption; }

    bool focus = false;
    // Set while the box holds the game paused for the dialog it shows; the pause to restore when
    // that dialog closes.
    bool holdsPause = false;
    bool pauseToRestore = false;

private:
    std::optional<sDialogRequest> slots[kSlotCount];
    std::deque<sDialogRequest> shown;
    int32_t selectedOption = 0;
};

// The dialog-box screen, made on first use.
GIDialogBox* GetDialogBoxScreen();
// Deletes the dialog-box screen (the game object's destruction); a later GetDialogBoxScreen makes a
// new one.
void DestroyDialogBoxScreen();
