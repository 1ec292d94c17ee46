#include "screens/Messages.h"

#include "core/DebugLog.h"
#include "core/classes/Root.h"
#include "core/math/Vector4.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "mission/CaptionSequence.h"
#include "mission/DialogManager.h"
#include "mission/MessageManager.h"
#include "mission/RadioMessage.h"
#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "screens/Counters.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/hud/Selector.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "script/ScriptContext.h"
#include "script/ScriptHost.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"
#include "units/PlayerUnit.h"
#include "units/buildings/CommandBuildingScreenHook.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

const char* const GIMessages::kRadioBankFiles[kRadioBanks] = {
    "sound/messages/warning/warning_fighter_radio.fsb", "sound/messages/warning/warning_sub_radio.fsb",
    "sound/messages/warning/warning_land_radio.fsb",    "sound/messages/warning/warning_ship_radio.fsb",
    "sound/messages/warning/warning_enemy_radio.fsb",
};

namespace {

float Now() {
    return GetWorldClock().worldTime;
}

// Whether the element is one of the manager's layers (compared as pointers: a layer deleted with the
// manager is not looked at).
bool IsLiveLayer(const cGuiManager& gui, const cGuiElement* element) {
    for (const cGuiLayer* layer : gui.Layers())
        if (static_cast<const cGuiElement*>(layer) == element) return element != nullptr;
    return false;
}

cGuiElement* Child(cGuiElement* parent, const char* name) {
    return parent ? parent->FindChild(name) : nullptr;
}

void SetKey(cGuiElement* element, const cString& key) {
    if (cGuiText* text = ClassCast<cGuiText>(element)) text->SetText(key, true);
}

size_t CharactersOf(const cGuiElement* element) {
    const cGuiText* text = ClassCast<cGuiText>(element);
    return text ? text->GetWideText().size() : 0;
}

// The width in reference pixels over 960 and the height over 720 of a text element.
void TextExtent(const cGuiElement* element, float& w, float& h) {
    const cGuiText* text = ClassCast<cGuiText>(element);
    w = text ? text->GetTextWidth() / 960.0f : 0.0f;
    h = text ? text->GetTextHeight() : 0.0f;
}

// The speaker before a "^" of a subtitle line: its digits as a decimal number, 0 when there are
// none or the number does not fit.
int32_t SpeakerOf(const char* text, size_t length) {
    int32_t speaker = 0;
    const auto result = std::from_chars(text, text + length, speaker);
    return result.ec == std::errc() ? speaker : 0;
}

} // namespace

GIMessages::GIMessages() : GInterface(GIID_MESSAGES) {
    SetWarningDisplay(this);
    // The one pane exists before the layouts do (Create finds its elements).
    panes.assign(1, GSubtitlePane{});
    if (cSoundContainer* container = cSoundContainer::Instance())
        for (int32_t i = 0; i < kRadioBanks; ++i)
            radioBanks[static_cast<size_t>(i)] = container->Find(cString(kRadioBankFiles[i]));
}

GIMessages::~GIMessages() {
    SetDialogManager(nullptr);
    SetCaptionSequence(nullptr);
    // The manager may have gone first at shut-down: the entries' widgets went with its layers.
    cGuiManager* manager = cGuiManager::Instance();
    if (!manager || !IsLiveLayer(*manager, blackoutLayer))
        for (const auto& record : records)
            record->widget = nullptr;
    records.clear();
    for (cMessageSpeech& channel : speech)
        channel.Stop();
    if (GetWarningDisplay() == this) SetWarningDisplay(nullptr);
    if (cGuiManager* gui = cGuiManager::Instance())
        for (cGuiElement* root : {blackoutLayer, subtitleLayer, narrativeLayer})
            if (IsLiveLayer(*gui, root)) gui->DeleteElement(root);
}

void GIMessages::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance()) {
        blackoutLayer = gui->GetScreen("GUI_blackout", true, false);
        subtitleLayer = gui->GetScreen("GUI_subtitle", true, false);
        narrativeLayer = gui->GetScreen("GUI_narrative", true, false);
    }
    messageTemplate = Child(Child(blackoutLayer, "Warnings_Group"), "MessageBoxTemplate_Group");
    speech[0].Stop();
    relayoutPending = false;
    paneGroup = Child(subtitleLayer, "textbox_main_Group");
    paneText = Child(paneGroup, "textbox_main_Text");
    paneTextAlt = Child(paneGroup, "textbox_main_Text");
    paneFrame = Child(paneGroup, "textbox_main_FrameBox");
    paneIcon = Child(paneGroup, "textbox_main_Icon");
    if (paneText) {
        const cVector4 colour = paneText->GetColor();
        defaultTextColour = {colour.x, colour.y, colour.z, colour.w};
    }
    panes.assign(1, GSubtitlePane{});
    GSubtitlePane& pane = panes.front();
    pane.groupElement = paneGroup;
    pane.frameElement = Child(paneGroup, "textbox_main_FrameBox");
    pane.textElement = Child(paneGroup, "textbox_main_Text");
    pane.colour = defaultTextColour;
    pane.active = true;
    ReadDialogGlobals();
    currentPane = -1;
    stepHold = stepWait = 0.0f;
    pendingStep = nullptr;
    speechChannelInUse = -1;
    blackoutIcon = Child(blackoutLayer, "Blackout_Icon");
    captionGroup = Child(narrativeLayer, "MissionInfoTitle_Group");
    captionText = Child(captionGroup, "textbox_obj_Text");
    captionFrame = Child(captionGroup, "textbox_obj_FrameBox");
    if (captionFrame) captionFrameAlpha = captionFrame->GetColor().w;
    // The mission's sound rises from silence within its first eighth of a second.
    soundFade.level = 0.0f;
    soundFade.target = 1.0f;
    soundFade.stepPerSecond = 8.0f;
    soundFade.callback = cString();
    blackout = cBlackoutFader{};
    blackoutShown = false;
    blackoutDrawnAlpha = 0.0f;
    SetShown(blackoutIcon, false);
    shouldBeVisible = true;
}

void GIMessages::ReadDialogGlobals() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(cString(MDialogManager::kGlobalsFile), false);
    const cScriptValue globals = context.Globals();
    DialogFadeTime = globals.Field("DialogFadeTime").ToFloatOr(DialogFadeTime);
    TempCharWait = globals.Field("TempCharWait").ToFloatOr(TempCharWait);
    TempWaitBase = globals.Field("TempWaitBase").ToFloatOr(TempWaitBase);
}

void GIMessages::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(blackoutLayer);
    out.push_back(narrativeLayer);
}

void GIMessages::OnShow() {
    SetShown(subtitleLayer, false);
    subtitleRootShown = false;
    SetShown(captionGroup, false);
    captionShown = false;
    SetShown(narrativeLayer, true);
    // The shown state reaches the blackout layout; its element keeps the fade's state.
    SetShown(blackoutIcon, blackoutShown);
}

void GIMessages::SetDialogManager(MDialogManager* manager) {
    if (dialogs == manager) return;
    if (dialogs) dialogs->SetDisplay(nullptr);
    // The steps belong to the scene's messages, which go with the queue.
    StopSpeech();
    pendingStep = nullptr;
    currentPane = -1;
    speechChannelInUse = -1;
    for (GSubtitlePane& pane : panes) {
        pane.step = nullptr;
        pane.active = false;
    }
    dialogs = manager;
    if (dialogs) dialogs->SetDisplay(this);
}

void GIMessages::SetCaptionSequence(MCaptionSequence* sequence) {
    if (captions == sequence) return;
    if (captions && captions->Display() == this) captions->SetDisplay(nullptr);
    captions = sequence;
    if (captions) captions->SetDisplay(this);
}

void GIMessages::Update(float frameTime) {
    // A command building that changed hands told the local player: its title joins the mission's.
    for (const cString& title : TakeCommandBuildingTitles())
        if (captions) captions->Enqueue(title, cString());
    const bool wanted = !records.empty() || (dialogs && (dialogs->DialogState() != 0 || dialogs->QueuedCount() > 0));
    for (cGuiElement* element : {paneText, paneTextAlt, paneFrame, paneIcon})
        SetShown(element, wanted);
    if (!wanted) {
        SetKey(paneText, cString());
        SetKey(paneTextAlt, cString());
        paneTextKey = cString();
    }
    // The timed steps follow the time the game hands the screen (none while it is paused).
    const float dt = frameTime;
    if (!(dt > 0.0f)) return;
    UpdateSubtitles(dt);
    UpdateMessages(dt);
    UpdateBlackout(dt);
    UpdateSoundFade(dt);
}

// --- The speech channel.

int32_t GIMessages::FreeSpeechChannel() {
    return speech[0].Update() == cMessageSpeech::kIdle ? 0 : -1;
}

bool GIMessages::IsChannelBusy(int32_t channel) {
    if (channel < 0 || channel >= static_cast<int32_t>(speech.size())) return false;
    return speech[static_cast<size_t>(channel)].Update() != cMessageSpeech::kIdle;
}

void GIMessages::StopChannel(int32_t channel) {
    if (IsChannelBusy(channel)) speech[static_cast<size_t>(channel)].Stop();
}

cSoundResource* GIMessages::RadioBank(int32_t index) const {
    if (index < 0 || index >= kRadioBanks) return nullptr;
    return radioBanks[static_cast<size_t>(index)].Get();
}

const RadioMessage* GIMessages::MessageOf(const WarningPart& part) {
    MMessageManager* manager = GetMessageManager();
    return manager ? manager->FindMessage(part.text) : nullptr;
}

void GIMessages::PlayMessageSound(int32_t channel, const WarningPart& part, cSoundResource* bank) {
    if (channel < 0 || channel >= static_cast<int32_t>(speech.size())) return;
    const RadioMessage* message = MessageOf(part);
    cMessageSpeech& slot = speech[static_cast<size_t>(channel)];
    slot.Stop();
    slot = cMessageSpeech(message, part.whoSaysThat, bank);
    const char* text = message ? message->text.CStr() : part.text.CStr();
    if (slot.Update() == cMessageSpeech::kIdle)
        DebugPrintf("Message sound NOT FOUND for: %s (%d)", text, part.whoSaysThat);
    else
        DebugPrintf("Message sound played for: %s (%d)", text, part.whoSaysThat);
}

// --- The radio-message stack.

int32_t GIMessages::RadioBankFor(const SEntity* reporter, int32_t localParty) {
    if (!reporter) return -1;
    const bool own = reporter->party == localParty || localParty == Party::kNeutral;
    if (!own) return kBankEnemy;
    if (reporter->IsType(EntityType::kSubmarine)) return kBankSubmarine;
    if (reporter->IsType(26) || reporter->IsType(27) || reporter->IsType(25)) return kBankLand;
    if (reporter->IsType(EntityType::kShip)) return kBankShip;
    return kBankPlane;
}

void GIMessages::AddMessage(const std::vector<WarningPart>& parts, SEntity* shortcut, SEntity* reporter) {
    const cWarningUnitInfo* units = GetWarningUnitInfo();
    const int32_t bank = RadioBankFor(reporter, units ? units->LocalParty() : -1);
    if ((shortcut || reporter) && g_InGameView && g_InGameView->map)
        g_InGameView->map->RadioPing(shortcut, reporter, true);
    records.push_back(std::make_unique<GMessageRecord>(*this, parts, shortcut, RadioBank(bank)));
}

void GIMessages::AddAmbientMessage(const WarningPart& part, SEntity* source) {
    const RadioMessage* message = MessageOf(part);
    if (!message || message->voiceState < 0 || !source) return;
    cVector3 camera;
    cMatrix4 cameraMatrix;
    if (g_InGameView) g_InGameView->GetCamera(cameraMatrix, camera);
    const float d = (source->GetWorldMatrix().Translation() - camera).Length();
    const float volume = (2000.0f - d) / 2000.0f;
    if (volume < 0.25f || !(volume > 0.0f)) return;
    AddMessage({part}, nullptr, nullptr);
}

bool GIMessages::CanShowMessage(const std::vector<WarningPart>& parts) {
    if (dialogs && (dialogs->DialogState() != 0 || dialogs->QueuedCount() > 0)) return false;
    if (pendingStep) return false;
    for (size_t i = 0; i < parts.size(); ++i)
        if (IsChannelBusy(0)) return false;
    return true;
}

void GIMessages::DeleteRecord(std::list<std::unique_ptr<GMessageRecord>>::iterator at) {
    records.erase(at);
    relayoutPending = true;
}

void GIMessages::UpdateMessages(float dt) {
    for (auto it = records.begin(); it != records.end();) {
        GMessageRecord& record = **it;
        if (SEntity* unit = record.Shortcut(); unit && (unit == GetControlledEntity() || !IsUnitSelectable(unit, true)))
            record.ClearShortcut();
        if (record.displayTime > 0.0f) {
            record.displayTime -= dt;
        } else if (record.ContinueSpeech()) {
            record.displayTime -= dt;
        } else {
            record.fadeTime -= dt;
            if (record.fadeTime <= 0.0f || !record.widget) {
                DeleteRecord(it++);
                continue;
            }
        }
        ++it;
    }
    if (!relayoutPending) return;
    relayoutPending = false;
    const MGlobals* globals = GetGlobals();
    const float step = globals ? globals->warningScrollActual : 0.0f;
    float top = 0.0f;
    for (const auto& record : records) {
        if (!record->widget) continue;
        if (record->y > top) record->y -= step;
        if (record->y <= top)
            record->y = top;
        else
            relayoutPending = true;
        record->widget->SetPosXY(record->widget->GetPosition().x, record->y);
        top = record->y + record->widget->GetHeight();
    }
}

void GIMessages::ClearMessages() {
    for (const auto& record : records)
        if (record->speechChannel >= 0) StopChannel(record->speechChannel);
    records.clear();
    relayoutPending = true;
}

// --- The subtitle pane.

void GIMessages::SetPaneText(const cString& text, bool always) {
    if ((text.Length() == 0 || !subtitlesOn) && !always) {
        for (cGuiElement* element : {paneGroup, paneFrame, paneIcon})
            SetShown(element, false);
        SetKey(paneText, cString());
        SetKey(paneTextAlt, cString());
        paneTextKey = cString();
        paneShown = false;
        return;
    }
    for (cGuiElement* element : {paneGroup, paneFrame, paneIcon})
        SetShown(element, true);
    SetKey(paneText, text);
    SetKey(paneTextAlt, text);
    paneTextKey = text;
    paneShown = true;
    float w = 0.0f, h = 0.0f;
    TextExtent(paneText, w, h);
    if (paneFrame) paneFrame->SetSize(w + 0.0625f, h + 1.0f / 120.0f);
    if (paneFrame && paneIcon) {
        const cVector3 at = paneFrame->GetAbsolutePosition();
        paneIcon->SetAbsolutePosition({at.x - (w * 0.5f + 7.0f / 240.0f), at.y, at.z - 1.0f});
    }
}

cString GIMessages::PaneText() const {
    return paneTextKey;
}

bool GIMessages::PaneShown() const {
    return paneShown;
}

int32_t GIMessages::PaneIconState() const {
    return paneIconState;
}

bool GIMessages::SubtitleRootShown() const {
    return subtitleRootShown;
}

void GIMessages::StartLines(const RadioMessage* step) {
    if (!step) return;
    if (step->voiceState >= 0 && speechChannelInUse >= 0) {
        cMessageSpeech& slot = speech[static_cast<size_t>(speechChannelInUse)];
        slot.Stop();
        slot = cMessageSpeech(step, 0, nullptr);
    }
    if (currentPane < 0 || currentPane >= static_cast<int32_t>(panes.size())) return;
    GSubtitlePane& pane = panes[static_cast<size_t>(currentPane)];
    pane.speechChannel = speechChannelInUse;
    pane.active = !step->lines.empty();
    if (!step->lines.empty()) {
        pane.step = step;
        pane.lineIndex = 0;
        pane.startTime = Now();
    }
}

bool GIMessages::IsSpeechBusy() {
    if (pendingStep) {
        if (IsChannelBusy(0)) return true;
        speechChannelInUse = 0;
        const RadioMessage* step = pendingStep;
        pendingStep = nullptr;
        StartLines(step);
        return true;
    }
    if (speechChannelInUse >= 0) {
        if (IsChannelBusy(speechChannelInUse)) return true;
        speechChannelInUse = -1;
    }
    return false;
}

void GIMessages::StartStep(uint32_t paneIndex, const RadioMessage* step, float hold) {
    // The screen has one pane: a step for another has nothing to show it.
    if (paneIndex >= panes.size() || !step) return;
    currentPane = static_cast<int32_t>(paneIndex);
    DebugPrintf("GIMessages step %s", step->text.CStr());
    GSubtitlePane& pane = panes[paneIndex];
    pane.fadeTimer = DialogFadeTime;
    pane.colour = defaultTextColour;
    if (step->voiceState >= 0) {
        speechChannelInUse = FreeSpeechChannel();
        if (speechChannelInUse < 0)
            pendingStep = step;
        else
            StartLines(step);
    } else {
        StartLines(step);
    }
    stepHold = hold;
    if (!step->lines.empty()) {
        stepWait = step->lines.back().end;
        return;
    }
    SetPaneText(step->text, false);
    stepWait = IsSpeechBusy() ? 0.0f : ReadingTime(paneText ? CharactersOf(paneText) : paneTextKey.Length());
}

void GIMessages::ClearPane(uint32_t pane) {
    if (pane >= panes.size()) return;
    SetPaneText(cString(), false);
}

void GIMessages::ClearAllPanes() {
    for (uint32_t i = 0; i < panes.size(); ++i)
        ClearPane(i);
}

void GIMessages::HidePane(uint32_t pane, bool, const cString&, int32_t) {
    if (pane >= panes.size()) return;
    SetShown(panes[pane].groupElement, false);
    paneShown = false;
}

void GIMessages::StopSpeech() {
    stepHold = 0.0f;
    stepWait = 0.0f;
    StopChannel(speechChannelInUse);
}

namespace {

void CallLineScript(const cString& name) {
    if (name.Length() == 0) return;
    cGameFlow* flow = GetGameFlow();
    MScriptHost* host = flow ? flow->ScriptHost() : MScriptHost::Current();
    if (host) host->Call(nullptr, name);
}

} // namespace

int32_t GIMessages::SplitSpeaker(const cString& line, cString& shown) {
    const char* caret = line.Length() != 0 ? std::strchr(line.CStr(), '^') : nullptr;
    if (!caret || caret == line.CStr()) {
        shown = line;
        return -1;
    }
    shown = cString(caret + 1);
    return SpeakerOf(line.CStr(), static_cast<size_t>(caret - line.CStr()));
}

bool GIMessages::UpdateSubtitles(float dt) {
    if (InputIsActionDown(kSkipAction)) {
        stepHold = 0.0f;
        stepWait = 0.0f;
        StopChannel(speechChannelInUse);
    }
    for (size_t i = 0; i < panes.size(); ++i) {
        if (static_cast<int32_t>(i) == currentPane) continue;
        GSubtitlePane& pane = panes[i];
        // The group's shown state is the one the pane-text rule and HidePane gave it.
        if (!paneShown) continue;
        pane.fadeTimer = std::clamp(pane.fadeTimer - dt, 0.0f, DialogFadeTime);
        if (pane.fadeTimer > 0.0f && DialogFadeTime > 0.0f)
            pane.colour[3] = pane.fadeTimer / DialogFadeTime;
        else
            SetPaneText(cString(), false);
    }
    if (currentPane >= 0 && currentPane < static_cast<int32_t>(panes.size())) {
        GSubtitlePane& pane = panes[static_cast<size_t>(currentPane)];
        if (!pendingStep && pane.active && pane.step && pane.lineIndex < pane.step->lines.size()) {
            const float elapsed = Now() - pane.startTime;
            const RadioSubtitleLine& line = pane.step->lines[pane.lineIndex];
            // A line without an end lasts as long as the step's voice.
            const bool ended = line.end != 0.0f ? elapsed > line.end
                                                : elapsed > line.start + 0.1f && !IsChannelBusy(pane.speechChannel);
            if (ended) {
                SetPaneText(cString(), false);
                ++pane.lineIndex;
                CallLineScript(line.endScript);
            }
            if (pane.step && pane.lineIndex < pane.step->lines.size()) {
                const RadioSubtitleLine& shown = pane.step->lines[pane.lineIndex];
                if (elapsed > shown.start + 0.1f) {
                    cString text;
                    const int32_t speaker = SplitSpeaker(shown.text, text);
                    if (speaker >= 0) {
                        if (dialogs) pane.colour = dialogs->Color(speaker);
                        if (speaker != 0) {
                            paneIconState = speaker;
                            if (cGuiIcon* icon = ClassCast<cGuiIcon>(paneIcon)) icon->ShowState(speaker, 0, 1.0f);
                        }
                    }
                    SetPaneText(text, shown.alwaysShow);
                    if (paneText) paneText->SetColor(pane.colour[0], pane.colour[1], pane.colour[2], pane.colour[3]);
                }
            }
        }
    }
    stepWait -= dt;
    if (IsSpeechBusy() || stepWait > 0.0f) return true;
    currentPane = -1;
    stepHold -= dt;
    if (stepHold > 0.0f) return true;
    const bool running = dialogs && dialogs->Update();
    // The radio messages' text lies in the same pane: the root stays up while entries exist.
    subtitleRootShown = running || !records.empty();
    SetShown(subtitleLayer, subtitleRootShown);
    return running;
}

// --- Captions.

cCaptionDisplay::Times GIMessages::ShowCaption(const cString& text) {
    SetShown(captionGroup, true);
    captionShown = true;
    SetKey(captionText, cString());
    SetKey(captionText, text);
    float w = 0.0f, h = 0.0f;
    TextExtent(captionText, w, h);
    if (captionFrame) {
        // The text is centred on the group: so is its box, whatever the text's length.
        const float width = w + 2.0f / 15.0f;
        captionFrame->SetSize(width, h + 1.0f / 90.0f);
        captionFrame->SetPosX(-0.5f * width);
    }
    DebugPrintf("GIMessages caption %s", text.CStr());
    Times times;
    times.fadeIn = DialogFadeTime * 0.5f;
    times.hold = ReadingTime(captionText ? CharactersOf(captionText) : text.Length());
    times.fadeOut = DialogFadeTime;
    return times;
}

void GIMessages::SetCaptionAlpha(float alpha) {
    // The caption fades with the sequence, and its box with it: a box left dark without its text
    // would lie over whatever shows there.
    const float a = std::clamp(alpha, 0.0f, 1.0f);
    if (captionText) {
        const cVector4 colour = captionText->GetColor();
        captionText->SetColor(colour.x, colour.y, colour.z, a);
    }
    if (captionFrame) {
        const cVector4 colour = captionFrame->GetColor();
        captionFrame->SetColor(colour.x, colour.y, colour.z, a * captionFrameAlpha);
    }
}

void GIMessages::HideCaption() {
    SetShown(captionGroup, false);
    captionShown = false;
}

bool GIMessages::CaptionShown() const {
    return captionShown;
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

void GIMessages::ShowCountdownLine(const cString& label) {
    if (GICounters* counters = GICounters::Get()) counters->ShowCountdown(label);
}

void GIMessages::HideCountdownLine() {
    if (GICounters* counters = GICounters::Get()) counters->HideCountdown();
}

void GIMessages::ShowCountdownTime(float /*share*/, float secondsLeft) {
    if (GICounters* counters = GICounters::Get()) counters->SetCountdownLeft(secondsLeft);
}

void GIMessages::HideCountdownTime() {
    // The countdown ran out: its line goes with its time.
    if (GICounters* counters = GICounters::Get()) counters->HideCountdown();
}
