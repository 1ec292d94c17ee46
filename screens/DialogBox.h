#pragma once
// Minimal: one dialog at a time with its request slot, key, options and answer callback; it lacks
// the layout, the queue of request slots, timeouts and the input that picks an option (Answer
// stands in for the player's choice).
//
// The dialog box (screen 85): questions and messages by text key, shown above every other screen.
// It can hold the game paused while it shows a dialog and restore the pause afterwards.
#include "core/Singleton.h"
#include "core/String.h"
#include "screens/Interface.h"

#include <functional>

class GIDialogBox : public cSingleton<GIDialogBox>, public GInterface {
public:
    using AnswerCallback = std::function<void(int32_t answer)>;
    // Option set 1: yes (answer 1) and no (answer 0).
    static constexpr int32_t kYesNo = 1;

    GIDialogBox() : GInterface(GIID_DIALOGBOX) {}
    ~GIDialogBox() override = default;

    // Shows a dialog in a request slot; the answer goes to the callback.
    void ShowRequest(int32_t slot, const cString& key, int32_t optionSet, AnswerCallback callback,
                     const cString& secondText, float timeout, const cString& playerName);
    // Puts the cursor on the last option of the dialog being shown.
    void SelectLastOption();
    // The player's choice: the dialog closes, then the callback hears the answer.
    void Answer(int32_t answer);

    bool IsModal() const { return isShown; }
    bool IsBusy() const { return false; }
    int32_t Slot() const { return slot; }
    const cString& Key() const { return key; }
    int32_t SelectedOption() const { return selectedOption; }

    bool focus = false;
    // Set while the box holds the game paused for its dialog; the pause to restore afterwards.
    bool holdsPause = false;
    bool pauseToRestore = false;

private:
    AnswerCallback callback;
    cString key;
    int32_t slot = -1;
    int32_t optionSet = 0;
    int32_t selectedOption = 0;
};

// The dialog box, created by the game object's one-time start-up.
GIDialogBox* GetDialogBoxScreen();
// Deletes the dialog box (the game object's destruction); a later GetDialogBoxScreen makes a new one.
void DestroyDialogBoxScreen();
