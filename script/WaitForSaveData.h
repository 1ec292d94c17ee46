#pragma once
// The one wait every storage operation of the game goes through (profile, options, checkpoints,
// mission saves): it drives the save container until it settles, shows each of its messages in
// the dialog box and then runs the caller's completion step. A message that needs an answer
// suspends the wait: it returns at once and the dialog's callback, OnSaveDataDialog, resumes it,
// so frames keep running while the dialog is up. One wait exists at a time; main thread only.
#include "core/String.h"
#include "files/SaveData.h"

#include <cstdint>

// A caller's completion step. It runs once the container has settled (or is ready for the text
// of a save) and looks at the status itself: a failed request ends with status 1.
using tSaveDataStep = void (*)(cSaveData* saveData);

// What the wait needs of the layers above the script side: the dialog box and the game's frame.
// The application installs it; without one, messages are not shown and questions stay open.
class cSaveDataWaitHost {
public:
    // Option sets of a dialog.
    static constexpr int32_t kOptionsYesNo = 1;
    static constexpr int32_t kOptionsAcknowledge = 2;
    static constexpr int32_t kOptionsNotice = 3; // no answer

    virtual ~cSaveDataWaitHost() = default;

    // Opens a dialog: a localised-text key, an option set, the callback taking the player's
    // answer, a second text and a timeout (0 for none).
    virtual void ShowDialog(const cString& key, int32_t optionSet, void (*callback)(int32_t answer),
                            const cString& secondText, int32_t timeout) = 0;
    // Moves the dialog request waiting in that slot into the queue of shown dialogs.
    virtual void EnqueueDialogSlot(int32_t slot) = 0;
    // Draws one frame of the game at once, so that a notice is seen.
    virtual void DrawFrame() = 0;
};

void SetSaveDataWaitHost(cSaveDataWaitHost* host);
cSaveDataWaitHost* GetSaveDataWaitHost();

// Drives the save container until its status is 0, 1 or 2, then calls step (when not null) with
// it. A container that stays waiting for an answer no dialog will ever give is given up after a
// few updates and ends as failed, so the wait always ends.
void WaitForSaveData(tSaveDataStep step);
// The dialog's callback: answer 1 is "yes" (1), 0 is "no" (2), anything else "seen" (3); then the
// suspended wait goes on with its completion step.
void OnSaveDataDialog(int32_t answer);
