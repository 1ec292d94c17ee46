#pragma once
// The dialog box (screen 85): the one modal message box of the program, in the front end and in
// play. Callers file a request (message, caption, option set, callback, optional time-out) into one
// of seven slots; the box shows the request of the highest occupied slot, takes the input (requester
// 28 at level 5), holds single play paused while a question is open and hands the player's answer to
// the request's callback. A newer request displaces every open one: dropped (its callback hears 2)
// or queued to be shown again once the box is free.
//
// The layout "_DialogueBox" shows the caption, the message and the enabled option labels in a row;
// "_DialogueFarBlackPlane" darkens the screen behind it. The option list is kept as the order of its
// items, which is what the input, the answers and the automation work on; the labels show it.
#include "core/AutomationScreen.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/TimeValue.h"
#include "gui/core/GuiEventHandler.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class cGuiElement;
class cGuiLayer;
class cGuiText;

struct sDialogRequest {
    // Option sets; 0 marks an empty slot.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kYesNo = 1;
    static constexpr int32_t kAcknowledge = 2;
    static constexpr int32_t kNotice = 3;     // no options
    static constexpr int32_t kCheckpoint = 4; // yes, exit to menu and restart mission
    static constexpr int32_t kNoSlot = 7;

    // Text key or composed text (keys joined with literal parts), shown translated.
    cString key;
    int32_t optionSet = kNone;
    void (*callback)(int32_t answer) = nullptr;
    // The caption: a player name or a title, shown translated.
    cString secondText;
    bool hasTimeout = false;
    // Application-clock time when the request was displayed.
    cTimeValue shownAt;
    // Seconds; 0 for none.
    float timeout = 0.0f;
    int32_t timeoutAnswer = 0;
    // Name of a script global that receives the whole seconds left while the time runs.
    cString countdownVariable;
    bool dropWhenDisplaced = true;
    // The slot the request is filed in (0 to 6); kNoSlot for none.
    int32_t slotIndex = kNoSlot;
};

class GIDialogBox : public GInterface,
                    public cAutomationScreen,
                    public cGuiEventHandler,
                    public cSingleton<GIDialogBox> {
public:
    static constexpr int32_t kSlotCount = 7;
    // Answer codes.
    static constexpr int32_t kAnswerNo = 0;
    static constexpr int32_t kAnswerYes = 1;
    static constexpr int32_t kAnswerAccept = 2; // also: dropped by a newer request
    static constexpr int32_t kAnswerRestart = 3;
    // The input requester the box raises to level 5 while it is shown.
    static constexpr int32_t kInputRequester = 28;
    // Label indexes of the label sets.
    enum : int32_t {
        kLabelYes = 0,
        kLabelNo = 1,
        kLabelAccept = 2,
        kLabelRestart = 3,
        kLabelExitToMenu = 4,
        kLabelExitGame = 5,
        kLabelBack = 6,
    };
    // The four option labels: yes, no, accept, checkpoint.
    enum : int32_t { kYes = 0, kNo = 1, kAccept = 2, kCheckpointOption = 3, kOptionCount = 4 };

    GIDialogBox();
    ~GIDialogBox() override;

    // Files a request into its slot (0 to 6) and shows the box's highest request. Every open request
    // is displaced first. A slot outside 0 to 6 is refused with a log line.
    void ShowRequest(int32_t slot, const cString& message, int32_t optionSet, void (*callback)(int32_t answer),
                     const cString& caption, float timeout = 0.0f, int32_t timeoutAnswer = 0,
                     cString countdownVariable = cString(), bool dropWhenDisplaced = true);
    // The same with the fields of a record (its slotIndex names the slot).
    void ShowRequest(const sDialogRequest& request);
    // Displaces the request of one slot: queued when it is not to be dropped, else dropped with
    // answer 2 (a notice without options hears nothing). An empty slot changes nothing.
    void EnqueueSlot(int32_t slot);
    void EnqueueAllSlots();
    // Replaces the message of a slot's request; the request shown shows the new one at once (an
    // edit field in the box retypes its text so).
    void SetMessage(int32_t slot, const cString& message);
    // Closes the active request and hands its callback the answer.
    void Answer(int32_t code) override;

    // Keyboard-and-mouse mode: highlights the first or the last item of the option list.
    void SelectFirstOption();
    void SelectLastOption();
    // Chooses an item of the option list (the list's listener): the answer of its label.
    void ChooseOption(int32_t item);

    bool IsBlocking() const { return blocking; }
    // Holds the game paused for an open question (single play in a scene); the game then stores its
    // own pause requests here (SetSavedPause) and they take effect once the question closes.
    bool HoldsPause() const { return holdsPause; }
    void SetHoldsPause(bool hold) { holdsPause = hold; }
    void SetSavedPause(bool pause) { savedPause = pause; }
    bool SavedPause() const { return savedPause; }
    bool IsSlotOccupied(int32_t slot) const;
    void SetShowBackgroundIcon(bool show) { showBackgroundIcon = show; }
    void SetPreselectedOption(int32_t index) { preselectIndex = index; }
    void PushOptionLabel(const cString& key) { customLabels.push_back(key); }

    // The request shown now, or null.
    const sDialogRequest* Current() const;
    int32_t ActiveSlot() const { return activeSlot; }
    // Requests open: the shown one and those queued behind it.
    int32_t ShownCount() const { return (activeSlot >= 0 ? 1 : 0) + static_cast<int32_t>(queue.size()); }
    bool IsModal() const { return IsShown(); }
    bool IsBusy() const { return false; }
    bool IsOptionEnabled(int32_t option) const { return enabled[static_cast<size_t>(option)]; }
    // The text key an option label shows.
    const cString& OptionLabel(int32_t option) const { return labels[static_cast<size_t>(option)]; }
    // The option list of keyboard-and-mouse mode: the texts of its items in order, and the
    // highlighted item (-1 none; the list is empty in controller mode).
    const std::vector<cString>& OptionItems() const { return itemTexts; }
    int32_t SelectedOption() const { return selectedItem; }
    bool InControllerMode() const { return controllerMode != 0; }
    bool IsBackgroundDimmed() const { return farPlaneShown; }

    // The pointer's flag of the cut-scene and the scene start (cleared by them).
    bool focus = false;
    // The background behind the box is darkened while it is shown.
    bool dimBackground = true;

    // The label keys of the two modes (0 keyboard and mouse, 1 controller), by label index.
    static const std::array<const char*, 7>& LabelSet(int32_t mode);

    void Update(float time) override;
    // The box decides its own visibility.
    bool ManagesOwnVisibility() const override { return true; }
    // Loads the two layouts (once; without a GUI manager they wait for the first request shown).
    void BuildGui() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // A click on an option label answers by the label; hovering dims it.
    void OnPress(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;

    // The elements (null before the layouts are loaded, or when they lack them).
    cGuiText* MessageText() const { return messageText; }
    cGuiText* CaptionText() const { return gamertagText; }
    cGuiText* LabelText(int32_t option) const { return labelTexts[static_cast<size_t>(option)]; }
    cGuiLayer* Root() const { return root; }
    cGuiLayer* FarPlane() const { return farPlane; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void Refresh();
    // Sets the labels, the enabled options and the option list for the active request.
    void FillOptions(const sDialogRequest& request);
    void UpdateCountdown(const sDialogRequest& request, float secondsLeft);
    bool ValidSlot(int32_t slot) const { return slot >= 0 && slot < kSlotCount; }
    // Writes the request's texts and the options to the elements and lays the labels out.
    void ShowOnElements(const sDialogRequest& request);
    void LayOutLabels();
    void ShowSelection();

    std::array<sDialogRequest, kSlotCount> slots;
    std::deque<sDialogRequest> queue;
    int32_t activeSlot = -1;
    // Above 0 while ShowRequest displaces the open requests.
    int32_t filing = 0;
    bool blocking = false;
    bool holdsPause = false;
    bool savedPause = false;
    int32_t controllerMode = 0;
    std::array<bool, kOptionCount> enabled{};
    std::array<cString, kOptionCount> labels;
    // The option list: the option of each item and its text.
    std::vector<int32_t> itemOptions;
    std::vector<cString> itemTexts;
    int32_t selectedItem = -1;
    bool listInput = false;
    std::vector<cString> customLabels;
    int32_t preselectIndex = -1;
    bool showBackgroundIcon = false;
    bool backgroundIconShown = false;
    bool farPlaneShown = false;
    // The help line was up when the box took the screen: it comes back with the box's going.
    bool helpLineWasShown = false;

    cGuiLayer* root = nullptr;
    cGuiLayer* farPlane = nullptr;
    cGuiElement* frameBox = nullptr;
    cGuiElement* backgroundIcon = nullptr;
    cGuiText* gamertagText = nullptr;
    cGuiText* messageText = nullptr;
    cGuiElement* optionList = nullptr;
    std::array<cGuiText*, kOptionCount> labelTexts{};
};

// The dialog-box screen, made on first use.
GIDialogBox* GetDialogBoxScreen();
// Deletes the dialog-box screen (the game object's destruction); a later GetDialogBoxScreen makes a
// new one.
void DestroyDialogBoxScreen();
