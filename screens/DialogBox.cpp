#include "screens/DialogBox.h"

#include "core/Automation.h"
#include "core/Clock.h"
#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "media/PlayerSettings.h"
#include "net/MultiPlayer.h"
#include "screens/Help.h"
#include "screens/multiplayer/MultiChatPC.h"
#include "screens/views/InGameView.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "screens/views/OptionsView.h"
#include "screens/views/TitleView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <cmath>
#include <utility>

extern "C" {
#include <lua.h>
}

namespace {

// Inputs of the box: the no, accept, checkpoint and yes buttons of the controller, the menu's
// accept and back, and the list's up and down.
constexpr int32_t kInputCheckpoint = 245;
constexpr int32_t kInputYes = 246;
constexpr int32_t kInputNo = 247;
constexpr int32_t kInputAccept = 248;
constexpr int32_t kMenuAccept = 74;
constexpr int32_t kMenuBack = 75;
constexpr int32_t kListUp = 76;
constexpr int32_t kListDown = 77;
// The menus' confirm (Enter or Space) chooses the highlighted option as the accept does.
constexpr int32_t kMenuConfirm = 85;
constexpr int32_t kBoxInputLevel = 5;

bool IsBlockingSet(int32_t optionSet) {
    return optionSet == sDialogRequest::kYesNo || optionSet == sDialogRequest::kAcknowledge ||
           optionSet == sDialogRequest::kCheckpoint;
}

void SetRequesterLevel(int32_t level) {
    if (cInputActionMap* input = cInputActionMap::Instance()) input->SetLayerLevel(GIDialogBox::kInputRequester, level);
}

// The menus whose help line stands whenever they are up.
bool MenuViewActive() {
    return (g_MainMenuView && g_MainMenuView->IsActive()) || (g_MultiMenuView && g_MultiMenuView->IsActive()) ||
           (g_OptionsView && g_OptionsView->IsActive()) || (g_TitleView && g_TitleView->IsActive());
}

cTimeValue ClockNow() {
    const cClock* clock = cClock::Instance();
    return clock ? clock->Now() : cTimeValue();
}

// The answer of each option label.
constexpr int32_t kOptionAnswer[GIDialogBox::kOptionCount] = {GIDialogBox::kAnswerYes, GIDialogBox::kAnswerNo,
                                                              GIDialogBox::kAnswerAccept, GIDialogBox::kAnswerRestart};

} // namespace

const std::array<const char*, 7>& GIDialogBox::LabelSet(int32_t mode) {
    static const std::array<const char*, 7> keyboard = {
        "globals.yes",        "globals.no",       "globals.accept", "globals.restartmission",
        "globals.exittomenu", "globals.exitgame", "globals.back"};
    static const std::array<const char*, 7> controller = {"globals.dialog_yes",        "globals.dialog_no",
                                                          "globals.dialog_accept",     "globals.dialog_restartmission",
                                                          "globals.dialog_exittomenu", "globals.dialog_exitgame",
                                                          "globals.dialog_back"};
    return mode == 1 ? controller : keyboard;
}

// The label elements of the four options, in option order.
constexpr const char* kLabelNames[GIDialogBox::kOptionCount] = {"Yes_Text", "No_Text", "Accept_Text",
                                                                "Checkpoint_Text"};
// The labels' order across the box.
constexpr int32_t kLabelRow[GIDialogBox::kOptionCount] = {GIDialogBox::kYes, GIDialogBox::kAccept,
                                                          GIDialogBox::kCheckpointOption, GIDialogBox::kNo};
// Reference screen pixels across the picture.
constexpr float kReferenceWidth = 960.0f;

GIDialogBox::GIDialogBox() : GInterface(GIID_DIALOGBOX) {
    Create();
    BuildGui();
}

GIDialogBox::~GIDialogBox() {
    // The manager may have gone first at shut-down; its layers went with it.
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    for (cGuiLayer* layer : {root, farPlane})
        if (layer && gui->FindLayer(layer->GetLayerName()) == layer) gui->DeleteElement(layer);
}

void GIDialogBox::BuildGui() {
    // Made before the GUI exists (the platform watch may ask at start-up), the box loads its layouts
    // with the first request it shows.
    cGuiManager* gui = cGuiManager::Instance();
    if (root || !gui) return;
    root = gui->GetScreen("_DialogueBox", true, false);
    root->SetVisible(false);
    frameBox = root->FindChild("dialog_BG_FrameBox");
    backgroundIcon = root->FindChild("background_Icon");
    if (frameBox) {
        gamertagText = ClassCast<cGuiText>(frameBox->FindChild("Gamertag_Text"));
        messageText = ClassCast<cGuiText>(frameBox->FindChild("Message_Text"));
        optionList = frameBox->FindChild("Options_Listbox");
    }
    for (int32_t option = 0; option < kOptionCount; ++option) {
        cGuiText* label = optionList ? ClassCast<cGuiText>(optionList->FindChild(kLabelNames[option])) : nullptr;
        labelTexts[static_cast<size_t>(option)] = label;
        if (!label) continue;
        label->SetEventHandler(this, false);
        label->SetMouseHit(true);
    }
    farPlane = gui->GetScreen("_DialogueFarBlackPlane", true, false);
    farPlane->SetVisible(false);
}

void GIDialogBox::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIDialogBox::ShowOnElements(const sDialogRequest& request) {
    if (gamertagText) gamertagText->SetText(request.secondText, true);
    if (messageText) messageText->SetText(request.key, true);
    for (int32_t option = 0; option < kOptionCount; ++option) {
        cGuiText* label = labelTexts[static_cast<size_t>(option)];
        if (!label) continue;
        const bool shown = enabled[static_cast<size_t>(option)];
        label->SetText(labels[static_cast<size_t>(option)], true);
        label->SetVisible(shown);
        label->SetAlpha(1.0f);
    }
    LayOutLabels();
    ShowSelection();
}

void GIDialogBox::LayOutLabels() {
    if (!frameBox) return;
    // Equal gaps before, between and after the shown labels.
    float width = 0.0f;
    int32_t count = 0;
    for (int32_t option : kLabelRow) {
        const cGuiText* label = labelTexts[static_cast<size_t>(option)];
        if (!label || !enabled[static_cast<size_t>(option)]) continue;
        width += label->GetTextWidth() / kReferenceWidth;
        ++count;
    }
    if (count == 0) return;
    const float gap = (frameBox->GetWidth() - width) / static_cast<float>(count + 1);
    float x = gap;
    for (int32_t option : kLabelRow) {
        cGuiText* label = labelTexts[static_cast<size_t>(option)];
        if (!label || !enabled[static_cast<size_t>(option)]) continue;
        label->SetPosX(x);
        x += label->GetTextWidth() / kReferenceWidth + gap;
    }
}

void GIDialogBox::ShowSelection() {
    // The highlighted item in full colour, the others dimmed.
    for (size_t item = 0; item < itemOptions.size(); ++item) {
        cGuiText* label = labelTexts[static_cast<size_t>(itemOptions[item])];
        if (!label) continue;
        const bool selected = static_cast<int32_t>(item) == selectedItem;
        label->SetColor(1.0f, selected ? 0.85f : 1.0f, selected ? 0.3f : 1.0f, 1.0f);
    }
}

void GIDialogBox::OnPress(cGuiElement* element) {
    cGuiText* label = ClassCast<cGuiText>(element);
    if (!label || activeSlot < 0) return;
    label->SetAlpha(1.0f);
    if (label == labelTexts[kCheckpointOption] && enabled[kCheckpointOption])
        Answer(kAnswerRestart);
    else if (label == labelTexts[kAccept] && enabled[kAccept])
        Answer(kAnswerAccept);
    else if (label == labelTexts[kYes] && enabled[kYes])
        Answer(kAnswerYes);
    else if (label == labelTexts[kNo] && enabled[kNo])
        Answer(kAnswerNo);
}

void GIDialogBox::OnHoverChanged(cGuiElement* element, bool hovered) {
    if (cGuiText* label = ClassCast<cGuiText>(element)) label->SetAlpha(hovered ? 0.5f : 1.0f);
}

bool GIDialogBox::IsSlotOccupied(int32_t slot) const {
    return ValidSlot(slot) && slots[static_cast<size_t>(slot)].optionSet != sDialogRequest::kNone;
}

const sDialogRequest* GIDialogBox::Current() const {
    return activeSlot >= 0 ? &slots[static_cast<size_t>(activeSlot)] : nullptr;
}

void GIDialogBox::ShowRequest(int32_t slot, const cString& message, int32_t optionSet, void (*callback)(int32_t answer),
                              const cString& caption, float timeout, int32_t timeoutAnswer, cString countdownVariable,
                              bool dropWhenDisplaced) {
    // Callers name their slot; one outside the seven would write past them.
    if (!ValidSlot(slot)) {
        DebugPrintf("GIDialogBox: request for slot %d refused", slot);
        return;
    }
    // The displaced requests wait in the queue until the box is free again: refiling one of them
    // while this request is being filed would show it over this one, or lose it under this one
    // when both name the same slot.
    DebugPrintf("GIDialogBox: slot %d asks %s", slot, message.CStr());
    ++filing;
    EnqueueAllSlots();
    --filing;
    sDialogRequest& record = slots[static_cast<size_t>(slot)];
    record.slotIndex = slot;
    record.key = message;
    record.optionSet = optionSet;
    record.callback = callback;
    record.secondText = caption;
    record.hasTimeout = timeout != 0.0f;
    record.timeout = timeout;
    record.timeoutAnswer = timeoutAnswer;
    record.countdownVariable = std::move(countdownVariable);
    record.dropWhenDisplaced = dropWhenDisplaced;
    Refresh();
}

void GIDialogBox::ShowRequest(const sDialogRequest& request) {
    ShowRequest(request.slotIndex, request.key, request.optionSet, request.callback, request.secondText,
                request.timeout, request.timeoutAnswer, request.countdownVariable, request.dropWhenDisplaced);
}

void GIDialogBox::EnqueueSlot(int32_t slot) {
    if (!IsSlotOccupied(slot)) return;
    sDialogRequest& record = slots[static_cast<size_t>(slot)];
    void (*dropped)(int32_t) = nullptr;
    if (!record.dropWhenDisplaced)
        queue.push_back(record);
    else if (record.optionSet != sDialogRequest::kNotice)
        dropped = record.callback;
    record = sDialogRequest();
    if (dropped) dropped(kAnswerAccept);
    if (filing == 0) Refresh();
}

void GIDialogBox::EnqueueAllSlots() {
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        EnqueueSlot(slot);
}

void GIDialogBox::Refresh() {
    if (IsShown()) listInput = false;
    cGameFlow* flow = GetGameFlow();
    if (!blocking) savedPause = flow && flow->IsPaused();

    activeSlot = -1;
    for (int32_t slot = kSlotCount - 1; slot >= 0; --slot)
        if (IsSlotOccupied(slot)) {
            activeSlot = slot;
            break;
        }
    blocking = false;
    for (int32_t slot = 0; slot <= activeSlot; ++slot)
        if (IsBlockingSet(slots[static_cast<size_t>(slot)].optionSet)) blocking = true;

    const bool singlePlay = g_World && g_World->session.Mode() == MMultiPlayer::kModeNone;
    if (flow && singlePlay && g_InGameView) {
        if (blocking) {
            // The game defers its pause requests to the box while the box holds the pause: this one
            // is the box's own, so it goes through before the box takes the hold.
            holdsPause = false;
            flow->SetPause(true, false, true);
            holdsPause = true;
        } else {
            holdsPause = false;
            if (savedPause != flow->IsPaused()) flow->SetPause(savedPause, false, true);
        }
    } else if (!blocking) {
        holdsPause = false;
    }

    if (activeSlot < 0) {
        if (!queue.empty()) {
            sDialogRequest next = std::move(queue.front());
            queue.pop_front();
            ShowRequest(next);
            return;
        }
        SetRequesterLevel(0);
        HideNow();
        return;
    }

    SetRequesterLevel(kBoxInputLevel);
    BuildGui();
    Show();
    sDialogRequest& request = slots[static_cast<size_t>(activeSlot)];
    request.shownAt = ClockNow();
    FillOptions(request);
    ShowOnElements(request);
}

void GIDialogBox::FillOptions(const sDialogRequest& request) {
    const int32_t set = request.optionSet;
    enabled[kYes] = set == sDialogRequest::kYesNo || set == sDialogRequest::kCheckpoint;
    enabled[kNo] = enabled[kYes];
    enabled[kAccept] = set == sDialogRequest::kAcknowledge;
    enabled[kCheckpointOption] = set == sDialogRequest::kCheckpoint;

    const auto& texts = LabelSet(controllerMode);
    if (activeSlot == 6) {
        labels[kYes] = texts[kLabelExitGame];
        labels[kNo] = texts[kLabelBack];
    } else {
        labels[kYes] = texts[kLabelYes];
        labels[kNo] = texts[set == sDialogRequest::kCheckpoint ? kLabelExitToMenu : kLabelNo];
    }
    labels[kAccept] = texts[kLabelAccept];
    labels[kCheckpointOption] = texts[kLabelRestart];

    itemOptions.clear();
    itemTexts.clear();
    selectedItem = -1;
    if (controllerMode != 0) return;
    for (int32_t option : {kYes, kAccept, kCheckpointOption, kNo}) {
        if (!enabled[static_cast<size_t>(option)]) continue;
        // A caller's own label replaces the next label inserted.
        if (!customLabels.empty()) {
            labels[static_cast<size_t>(option)] = customLabels.back();
            customLabels.pop_back();
        }
        itemOptions.push_back(option);
        itemTexts.push_back(labels[static_cast<size_t>(option)]);
    }
    customLabels.clear();
    const int32_t count = static_cast<int32_t>(itemOptions.size());
    if (preselectIndex >= 0 && preselectIndex < count) {
        selectedItem = preselectIndex;
        preselectIndex = -1;
    } else {
        selectedItem = count - 1;
    }
    listInput = true;
}

void GIDialogBox::SelectFirstOption() {
    if (controllerMode == 0 && !itemOptions.empty()) selectedItem = 0;
}

void GIDialogBox::SelectLastOption() {
    if (controllerMode == 0 && !itemOptions.empty()) selectedItem = static_cast<int32_t>(itemOptions.size()) - 1;
}

void GIDialogBox::ChooseOption(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(itemOptions.size())) return;
    Answer(kOptionAnswer[static_cast<size_t>(itemOptions[static_cast<size_t>(item)])]);
}

void GIDialogBox::SetMessage(int32_t slot, const cString& message) {
    if (!ValidSlot(slot) || slots[static_cast<size_t>(slot)].optionSet == sDialogRequest::kNone) return;
    slots[static_cast<size_t>(slot)].key = message;
    if (slot == activeSlot && messageText) messageText->SetText(message, true);
}

void GIDialogBox::Answer(int32_t code) {
    if (activeSlot < 0) return;
    sDialogRequest& request = slots[static_cast<size_t>(activeSlot)];
    void (*callback)(int32_t) = request.callback;
    request.callback = nullptr;
    request.dropWhenDisplaced = true;
    EnqueueSlot(activeSlot);
    if (callback) callback(code);
    // The press that answered must not act again on what comes next.
    if (cInputActionMap* input = cInputActionMap::Instance()) input->Update(0.0f);
}

void GIDialogBox::UpdateCountdown(const sDialogRequest& request, float secondsLeft) {
    if (request.countdownVariable.Length() == 0) return;
    cScriptContext* context = GetGameScriptContext();
    lua_State* state = context ? context->State() : nullptr;
    if (!state) return;
    lua_pushinteger(state, static_cast<lua_Integer>(std::floor(secondsLeft)));
    lua_setfield(state, LUA_GLOBALSINDEX, request.countdownVariable.CStr());
}

void GIDialogBox::Update(float /*time*/) {
    if (activeSlot < 0) return;
    farPlaneShown = dimBackground;
    if (farPlane) farPlane->SetVisible(farPlaneShown);
    const sDialogRequest& request = slots[static_cast<size_t>(activeSlot)];
    if (request.hasTimeout) {
        const float elapsed = ClockNow().Difference(request.shownAt).ToSeconds();
        if (elapsed > request.timeout) {
            Answer(request.timeoutAnswer);
            return;
        }
        UpdateCountdown(request, request.timeout - elapsed);
        // The message may show the countdown's global: emptied and set again, it is built anew.
        if (messageText) {
            messageText->SetText(cString(), false);
            messageText->SetText(request.key, true);
        }
    }

    if (enabled[kNo] && (InputIsActionDown(kInputNo) || InputIsActionDown(kMenuBack))) {
        Answer(kAnswerNo);
        return;
    }
    if (enabled[kAccept] &&
        (InputIsActionDown(kInputAccept) || InputIsActionDown(kMenuAccept) || InputIsActionDown(kMenuBack))) {
        Answer(kAnswerAccept);
        return;
    }
    if (enabled[kCheckpointOption] && InputIsActionDown(kInputCheckpoint)) {
        Answer(kAnswerRestart);
        return;
    }
    if (controllerMode != 0 && enabled[kYes] && (InputIsActionDown(kInputYes) || InputIsActionDown(kMenuAccept))) {
        Answer(kAnswerYes);
        return;
    }

    // Keyboard and mouse: the option list moves its highlight and chooses the highlighted item.
    if (listInput && !itemOptions.empty()) {
        const int32_t count = static_cast<int32_t>(itemOptions.size());
        const int32_t before = selectedItem;
        if (IsMenuActionTriggered(kListUp) && selectedItem > 0) --selectedItem;
        if (IsMenuActionTriggered(kListDown) && selectedItem < count - 1) ++selectedItem;
        if (selectedItem != before) ShowSelection();
        if ((IsMenuActionTriggered(kMenuAccept) || InputIsActionDown(kMenuConfirm)) && selectedItem >= 0) {
            ChooseOption(selectedItem);
            return;
        }
    }

    if (cAutomation* automation = cAutomation::Instance())
        automation->OnScreenEvent(cAutomation::kEventDialogBox, this);
}

void GIDialogBox::OnShow() {
    farPlaneShown = dimBackground;
    if (farPlane) farPlane->SetVisible(farPlaneShown);
    backgroundIconShown = showBackgroundIcon;
    if (backgroundIcon) backgroundIcon->SetVisible(backgroundIconShown);
    showBackgroundIcon = false;
    if (optionList) optionList->SetVisible(true);
    // The line names the buttons of the screen below, which the box's question does not take.
    // Shown again for each new question, the box keeps what it found under the first.
    if (GIHelp* help = FindHelpLine(); help && help->IsShown()) {
        helpLineWasShown = true;
        help->Hide();
    }
    // A line half typed into the lobby's chat would take the keys that answer the box.
    if (GIMultiChatPC* chat = g_MultiMenuView ? g_MultiMenuView->Chat() : nullptr; chat && chat->IsShown()) {
        if (chat->GetMode() == GIMultiChatPC::kModeLobbyTyping) chat->SetMode(GIMultiChatPC::kModeLobby);
        if (chat->GetMode() == GIMultiChatPC::kModeGameTyping) chat->SetMode(GIMultiChatPC::kModeGame);
    }
    controllerMode = sPlayerSettings::Current().XboxCompatibilityMode ? 1 : 0;
    if (controllerMode != 0)
        if (cGuiManager* gui = cGuiManager::Instance()) gui->HideMousePointers();
    for (cGuiText* label : labelTexts)
        if (label) label->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void GIDialogBox::OnHide() {
    farPlaneShown = false;
    if (farPlane) farPlane->SetVisible(false);
    if (optionList) optionList->SetVisible(false);
    listInput = false;
    // The menus ask for their line again; a line an in-game screen had up (the pause menu's)
    // comes back too, as that screen shows it only when it opens.
    if (GIHelp* help = FindHelpLine(); help && (MenuViewActive() || helpLineWasShown)) help->Show();
    helpLineWasShown = false;
    showBackgroundIcon = false;
    preselectIndex = -1;
}

GIDialogBox* GetDialogBoxScreen() {
    return GIDialogBox::GetOrCreate();
}

void DestroyDialogBoxScreen() {
    if (!GIDialogBox::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    // The singleton base takes the box off the registry.
    delete GIDialogBox::Instance();
}
