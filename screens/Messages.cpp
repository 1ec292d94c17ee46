#include "screens/Messages.h"

#include "core/DebugLog.h"
#include "core/math/Vector4.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "media/SoundSystem.h"
#include "mission/DialogManager.h"
#include "mission/RadioMessage.h"
#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "screens/ScreenTable.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "script/ScriptHost.h"
#include "units/PlayerUnit.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

namespace {

// A dialogue's messages speak in the streamed dialogues' voice slot.
constexpr int32_t kDialogueVoiceSlot = 0;

} // namespace

GIMessages::~GIMessages() {
    SetDialogManager(nullptr);
    speech.Stop();
    if (GetWarningDisplay() == this) SetWarningDisplay(nullptr);
    if (cGuiManager* gui = cGuiManager::Instance())
        for (cGuiElement* root : {blackoutLayer, subtitleLayer, narrativeLayer})
            if (auto* layer = dynamic_cast<cGuiLayer*>(root); layer && gui->FindLayer(layer->GetLayerName()) == layer)
                gui->DeleteElement(layer);
}

void GIMessages::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance()) {
        blackoutLayer = gui->GetScreen("GUI_blackout", true, false);
        subtitleLayer = gui->GetScreen("GUI_subtitle", true, false);
        narrativeLayer = gui->GetScreen("GUI_narrative", true, false);
    }
    blackoutIcon = blackoutLayer ? blackoutLayer->FindChild("Blackout_Icon") : nullptr;
    captionGroup = narrativeLayer ? narrativeLayer->FindChild("MissionInfoTitle_Group") : nullptr;
    // The mission's sound rises from silence within its first eighth of a second.
    soundFade.level = 0.0f;
    soundFade.target = 1.0f;
    soundFade.stepPerSecond = 8.0f;
    soundFade.callback = cString();
    blackout = cBlackoutFader{};
    blackoutShown = false;
    blackoutDrawnAlpha = 0.0f;
    if (blackoutIcon) blackoutIcon->SetVisible(false);
    shouldBeVisible = true;
}

void GIMessages::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(blackoutLayer);
    out.push_back(narrativeLayer);
}

void GIMessages::OnShow() {
    if (subtitleLayer) subtitleLayer->SetVisible(false);
    if (captionGroup) captionGroup->SetVisible(false);
    if (narrativeLayer) narrativeLayer->SetVisible(true);
    // The shown state reaches the blackout layout; its element keeps the fade's state.
    if (blackoutIcon) blackoutIcon->SetVisible(blackoutShown);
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
        if (g_InGameView->selector) g_InGameView->selector->SetCrewToggleState(0);
        g_InGameView->SelectInterface(INTF_SCENE3D, unit);
    }
}

namespace {

int32_t SessionModeNow() {
    return g_World ? g_World->session.Mode() : MMultiPlayer::kModeNone;
}

} // namespace

void GIMessages::StartBlackout(float alpha, float time, const cString& callback) {
    DebugPrintf("GIMessages blackout %g", alpha);
    cString call = blackout.Start(alpha, time, callback);
    AfterBlackoutStep();
    if (call.Length() != 0) {
        DebugPrintf("GIMessages blackout callback");
        CallScript(call);
    }
    UpdateBlackout(0.0f);
    // The clients darken alike; the callback stays here.
    if (SessionModeNow() == MMultiPlayer::kModeHost) {
        MBlackoutMsg message;
        message.first = alpha;
        message.second = time;
        g_World->session.SendToAll(message);
    }
}

void GIMessages::ApplyRemoteBlackout(float alpha, float time) {
    if (!std::isfinite(alpha) || !std::isfinite(time)) return;
    StartBlackout(std::clamp(alpha, 0.0f, 1.0f), time, cString());
}

bool GIMessages::UpdateBlackout(float dt) {
    if (dt > 0.0f) {
        const cString call = blackout.Step(dt);
        AfterBlackoutStep();
        if (call.Length() != 0) {
            DebugPrintf("GIMessages blackout callback");
            CallScript(call);
        }
    }
    const float alpha = blackout.level;
    blackoutShown = alpha > 0.0f;
    if (blackoutShown) {
        const bool session = SessionModeNow() != MMultiPlayer::kModeNone;
        // In a session the picture stays half visible; a dark one says why the game waits.
        blackoutDrawnAlpha = session ? alpha * 0.5f : alpha;
        if (session && alpha > 0.75f)
            if (cScreenTable* screens = cScreenTable::Instance())
                if (GInterface* wait = screens->Get(GInterface::GIID_PLEASEWAIT); wait && !wait->IsShown())
                    wait->Show();
        if (blackoutIcon) {
            cVector4 colour = blackoutIcon->GetColor();
            colour.w = blackoutDrawnAlpha;
            blackoutIcon->SetVisible(true);
            blackoutIcon->SetColor(colour.x, colour.y, colour.z, colour.w);
        }
    } else {
        blackoutDrawnAlpha = 0.0f;
        if (blackoutIcon) blackoutIcon->SetVisible(false);
    }
    return blackout.timeLeft > 0.0f;
}

void GIMessages::ShowFullBlackout() {
    blackoutShown = true;
    blackoutDrawnAlpha = 1.0f;
    if (blackoutIcon) {
        blackoutIcon->SetVisible(true);
        blackoutIcon->SetColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

void GIMessages::StartSoundFade(float target, float speed, const cString& callback) {
    const cSoundSystem* sound = cSoundSystem::Instance();
    const float current = sound ? sound->sceneFade : soundFade.level;
    const cString call = soundFade.Start(current, target, speed, callback);
    if (soundFade.level != current) ApplySoundLevel(soundFade.level);
    CallScript(call);
}

void GIMessages::UpdateSoundFade(float dt) {
    bool changed = false;
    const cString call = soundFade.Step(dt, changed);
    CallScript(call);
    const cSoundSystem* sound = cSoundSystem::Instance();
    if (sound ? sound->sceneFade != soundFade.level : changed) ApplySoundLevel(soundFade.level);
}

void GIMessages::StepFaders(float frameTime) {
    UpdateBlackout(frameTime);
    UpdateSoundFade(frameTime);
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
