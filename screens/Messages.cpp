#include "screens/Messages.h"

#include "core/DebugLog.h"
#include "media/SoundSystem.h"
#include "mission/DialogManager.h"
#include "mission/RadioMessage.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "script/ScriptHost.h"
#include "units/PlayerUnit.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <algorithm>

namespace {

// A dialogue's messages speak in the streamed dialogues' voice slot.
constexpr int32_t kDialogueVoiceSlot = 0;

} // namespace

GIMessages::~GIMessages() {
    SetDialogManager(nullptr);
    speech.Stop();
    if (GetWarningDisplay() == this) SetWarningDisplay(nullptr);
}

void GIMessages::SetDialogManager(MDialogManager* manager) {
    if (dialogs == manager) return;
    if (dialogs) dialogs->SetDisplay(nullptr);
    dialogs = manager;
    if (dialogs) dialogs->SetDisplay(this);
}

namespace {

void CallScript(const cString& name) {
    if (name.Length() == 0) return;
    cGameFlow* flow = GetGameFlow();
    if (MScriptHost* host = flow ? flow->ScriptHost() : nullptr) host->Call(nullptr, name);
}

// The sound's fade follows the fader's level; every category takes its volume again.
void ApplySoundLevel(float level) {
    if (cSoundSystem* sound = cSoundSystem::Instance()) {
        sound->sceneFade = level;
        sound->MarkCategories(0xFFFFFFFFu);
    }
}

} // namespace

// A fade that ends on a dark picture hands the view back to the controlled unit (the fade hid the
// change), unless a free or movie camera shows the scene.
void GIMessages::AfterBlackoutStep() {
    if (!blackout.ended || !(blackout.level > 0.0f) || !g_InGameView) return;
    SEntity* unit = GetControlledEntity();
    if (!unit) return;
    switch (g_InGameView->ShownInterface()) {
    case INTF_FREECAMERA:
    case INTF_MOVIECAMERA:
    case INTF_MOVIECAMERANEW:
    case INTF_ENGINEMOVIECAMERA:
        return;
    default:
        g_InGameView->SelectInterface(INTF_SCENE3D, unit);
    }
}

void GIMessages::StartBlackout(float level, float time, const cString& callback) {
    const cString call = blackout.Start(level, time, callback);
    AfterBlackoutStep();
    CallScript(call);
}

void GIMessages::StartSoundFade(float target, float pace, const cString& callback) {
    const cSoundSystem* sound = cSoundSystem::Instance();
    const float current = sound ? sound->sceneFade : soundFade.level;
    const cString call = soundFade.Start(current, target, pace, callback);
    if (soundFade.level != current) ApplySoundLevel(soundFade.level);
    CallScript(call);
}

void GIMessages::StepFaders(float frameTime) {
    const cString blackoutCall = blackout.Step(frameTime);
    AfterBlackoutStep();
    CallScript(blackoutCall);
    bool changed = false;
    const cString call = soundFade.Step(frameTime, changed);
    if (changed) ApplySoundLevel(soundFade.level);
    CallScript(call);
}

void GIMessages::Update(float frameTime) {
    StepFaders(frameTime);
    warningOnScreen = false;
    if (messagePlaying && speech.Update() == cMessageSpeech::kIdle) {
        messagePlaying = false;
        pauseLeft = messagePause;
    }
    if (!messagePlaying && pauseLeft > 0.0f) pauseLeft = std::max(pauseLeft - frameTime, 0.0f);
    // Nothing left to show or wait for: the queue's next step (which may hand over a message or a
    // pause at once).
    if (dialogs && !messagePlaying && pauseLeft <= 0.0f) dialogs->Update();
}

void GIMessages::ShowDialogMessage(int32_t panel, const RadioMessage& message, float defaultPause) {
    if (dialogMessages.size() >= kKept) dialogMessages.erase(dialogMessages.begin());
    dialogMessages.push_back({panel, message.text});
    DebugPrintf("dialog message %d %s", panel, message.text.CStr());
    speech.Stop();
    speech = cMessageSpeech(&message, kDialogueVoiceSlot);
    if (speech.state == cMessageSpeech::kIdle)
        DebugPrintf("Message sound NOT FOUND for: %s (%d)", message.voice.CStr(), kDialogueVoiceSlot);
    messagePlaying = true;
    messagePause = defaultPause > 0.0f ? defaultPause : 0.0f;
    pauseLeft = 0.0f;
}

void GIMessages::ClearPanelText(int32_t panel) {
    if (panel < 0 || panel >= kPanels) return;
    panels[static_cast<size_t>(panel)].name = cString();
}

void GIMessages::SetPanel(int32_t panel, bool shown, const cString& name, int32_t picture) {
    if (panel < 0 || panel >= kPanels) return;
    panels[static_cast<size_t>(panel)] = {shown, name, picture};
}

void GIMessages::ClearAllPanels() {
    panels = {};
}

void GIMessages::StopCurrentMessage() {
    speech.Stop();
    messagePlaying = false;
    pauseLeft = 0.0f;
}
