#include "screens/HintSystem.h"

#include "core/Automation.h"
#include "core/DebugLog.h"
#include "core/classes/Root.h"
#include "core/text/TextHelpers.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/PlayerSettings.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "mission/HintSystem.h"
#include "net/MultiPlayer.h"
#include "net/SessionOwner.h"
#include "screens/Messages.h"
#include "screens/OverlayScreens.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/SessionChecks.h"
#include "screens/map/Objectives.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <algorithm>

const char* const GIHintSystem::kSoundFiles[2] = {"sound/environment/environment_warning_hint.fsb",
                                                  "sound/environment/environment_warning_critical.fsb"};

namespace {

cGuiElement* Child(cGuiElement* parent, const char* name) {
    return parent ? parent->FindChild(name) : nullptr;
}

void SetKey(cGuiElement* element, const cString& key) {
    if (cGuiText* text = ClassCast<cGuiText>(element)) text->SetText(key, true);
}

bool IsLiveLayer(const cGuiManager& gui, const cGuiElement* element) {
    for (const cGuiLayer* layer : gui.Layers())
        if (static_cast<const cGuiElement*>(layer) == element) return element != nullptr;
    return false;
}

bool SinglePlay() {
    return !g_World || g_World->session.Mode() == MMultiPlayer::kModeNone;
}

// The automation confirms every hint it sees.
bool AutomationConfirms() {
    cAutomation* automation = cAutomation::Instance();
    return automation && automation->OnScreenEvent(cAutomation::kEventHint);
}

} // namespace

GIHintSystem::GIHintSystem() : GInterface(GIID_HINTSYSTEM) {
    if (cSoundContainer* container = cSoundContainer::Instance())
        for (size_t i = 0; i < hintSounds.size(); ++i)
            hintSounds[i] = container->Find(cString(kSoundFiles[i]));
}

GIHintSystem::~GIHintSystem() {
    // The manager may have gone first at shut-down; its layers went with it.
    cGuiManager* gui = cGuiManager::Instance();
    // A panel that goes while it holds the other screens aside gives them back (the front end's
    // screens outlive the scene).
    if (gui && reducedInterface) ShiftScreens(HintOverlayScreens(), false);
    if (gui && IsLiveLayer(*gui, root)) gui->DeleteElement(root);
    for (cRefPtr<cSoundObject>& sound : playingSounds)
        if (sound) {
            sound->Stop(true);
            sound.Reset();
        }
}

void GIHintSystem::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance()) root = gui->GetScreen("GUI_hints", true, false);
    remaining = 0.0f;
    pausing = false;
    openTime = kOpenTime;
    staysOpen = false;
    BuildGui();
    if (pauseFrame) pauseFrameSize = {pauseFrame->GetWidth(), pauseFrame->GetHeight()};
    if (normalFrame) normalFrameSize = {normalFrame->GetWidth(), normalFrame->GetHeight()};
    if (normalText) {
        const cVector3& at = normalText->GetPosition();
        normalTextHome = {at.x, at.y, at.z};
    }
    if (normalGroup) normalGroupHomeY = normalGroup->GetPosition().y;
    shouldBeVisible = true;
}

void GIHintSystem::KeepBelow(float top) {
    static constexpr float kGap = 0.01f;
    if (!normalGroup) return;
    const float y = top < 0.0f ? normalGroupHomeY : std::max(normalGroupHomeY, top + kGap);
    if (normalGroup->GetPosition().y != y) normalGroup->SetPosXY(normalGroup->GetPosition().x, y);
}

void GIHintSystem::BuildGui() {
    pauseGroup = Child(root, "hints_pause_Group");
    normalGroup = Child(root, "hints_normal_Group");
    pauseTitle = Child(pauseGroup, "hints_title_Text");
    pauseText = Child(pauseGroup, "hints_description_Text");
    buttonText = Child(pauseGroup, "hints_button_Text");
    pauseIcon1 = Child(pauseGroup, "hints_1_Icon");
    pauseIcon2 = Child(pauseGroup, "hints_2_Icon");
    pauseFrame = Child(pauseGroup, "hints_FrameBox");
    normalText = Child(normalGroup, "hints_description_Text");
    normalIcon = Child(normalGroup, "hints_1_Icon");
    normalFrame = Child(normalGroup, "hints_FrameBox");
}

void GIHintSystem::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIHintSystem::OnShow() {
    SetShown(root, true);
    SetShown(pauseGroup, false);
    SetShown(normalGroup, false);
    pauseGroupShown = normalGroupShown = false;
    SetReducedInterface(false);
    if (MHintSystem* hints = MHintSystem::Instance()) hints->ClearQueue();
}

void GIHintSystem::OnHide() {
    SetShown(pauseGroup, false);
    pauseGroupShown = false;
    SetReducedInterface(false);
    if (MHintSystem* hints = MHintSystem::Instance()) {
        hints->ClearMissionShown();
        hints->ClearActiveHint();
    }
    SetShown(normalGroup, false);
    normalGroupShown = false;
}

void GIHintSystem::SetGamePause(bool pause) {
    pausedGame = pause;
    if (cGameFlow* flow = GetGameFlow()) flow->SetPause(pause, !pause ? false : true, true);
    if (cInputActionMap* input = GetInputManager()) input->SetLayerLevel(kInputRequester, pause ? 5 : 0);
}

void GIHintSystem::SetReducedInterface(bool on) {
    if (on == reducedInterface) return;
    // While a session ends the screens stay where they are.
    const cSessionOwner* game = g_World ? g_World->session.Owner() : nullptr;
    if (game && game->StartOverride() != 0) return;
    reducedInterface = on;
    ShiftScreens(HintOverlayScreens(), on);
}

float GIHintSystem::ReadingTime(const cGuiElement* element, const cString& key) const {
    const cGuiText* text = ClassCast<cGuiText>(element);
    const size_t characters = text ? text->GetWideText().size() : key.Length();
    cScreenTable* screens = cScreenTable::Instance();
    if (const auto* messages =
            screens ? dynamic_cast<const GIMessages*>(screens->Get(GIMessages::GIID_MESSAGES)) : nullptr)
        return messages->ReadingTime(characters);
    // The dialogue timing's defaults while no messages screen exists.
    return static_cast<float>(characters) * 0.06f + 1.5f;
}

float GIHintSystem::NormalBoxBottom() const {
    if (!isShown || !normalGroupShown || !normalFrame) return -1.0f;
    return normalFrame->GetAbsolutePosition().y + normalFrame->GetHeight();
}

void GIHintSystem::SizeFrame(float share) {
    const std::array<float, 2>& full = pausing ? pauseFrameSize : normalFrameSize;
    frameSize = {full[0] * share, full[1] * share};
    if (cGuiElement* frame = pausing ? pauseFrame : normalFrame) frame->SetSize(frameSize[0], frameSize[1]);
}

void GIHintSystem::ShowHintPanel(bool pausingStyle, const cString& text, const cString& title, int32_t time) {
    // A match runs on under its menus: a hint would open and time out unseen beneath them. A
    // skirmish's menu is the player's own pause.
    const cGameFlow* flow = GetGameFlow();
    if (session_checks::InSession() && !session_checks::InSkirmish() && flow && flow->IsMenuMode()) return;
    staysOpen = time == 0;
    openTime = kOpenTime;
    pausing = pausingStyle;
    openProgress = 0.0f;
    shownText = text;
    shownTitle = title;
    DebugPrintf("GIHintSystem %s %s", pausing ? "pausing" : "normal", text.CStr());
    if (pausing) {
        SetKey(pauseText, text);
        remaining = time == -1 ? 2.0f * ReadingTime(pauseText, text) : static_cast<float>(time);
        SetKey(pauseTitle, title);
        SetShown(pauseGroup, true);
        pauseGroupShown = true;
        SetReducedInterface(true);
        for (cGuiElement* element : {pauseText, pauseIcon1, pauseIcon2, buttonText, pauseTitle})
            SetShown(element, false);
        const cGuiText* description = ClassCast<cGuiText>(pauseText);
        const float h = description ? description->GetTextHeight() : 0.0f;
        pauseFrameSize[1] = h + 0.15f;
        SizeFrame(openTime > 0.0f ? openProgress / openTime : 1.0f);
        if (pauseFrame) {
            const cVector3& at = pauseFrame->GetPosition();
            if (pauseTitle) pauseTitle->SetPosXY(at.x, at.y - (h * 0.5f + 0.027f));
            // The confirm line stands below the description's last line: a description of two or
            // more lines ran into it when it was placed from the frame's top by half the height.
            const float below = pauseText ? pauseText->GetPosition().y + h + 0.015f : at.y + h * 0.5f + 0.037f;
            if (buttonText) buttonText->SetPosXY(at.x, std::max(at.y + h * 0.5f + 0.037f, below));
        }
        PlayHintSound(1);
        return;
    }
    SetKey(normalText, text);
    SetShown(normalText, true);
    remaining = time == -1 ? 2.0f * ReadingTime(normalText, text) : static_cast<float>(time);
    const bool timed = remaining != 0.0f;
    // The frame holds the text with the icon's margin on its left and a small one on its right: a
    // frame far wider than its text reached over the order cross and the power-up rings.
    const float textX = timed ? normalTextHome[0] : normalTextHome[0] - 0.025f;
    const float extra = textX + kNormalTextRightMargin;
    if (normalText) normalText->SetPosition(textX, normalTextHome[1], normalTextHome[2]);
    const cGuiText* description = ClassCast<cGuiText>(normalText);
    const float w = description ? description->GetTextWidth() / 960.0f : 0.0f;
    const float h = description ? description->GetTextHeight() : 0.0f;
    // As much room under the last line as over the first: a frame of the text's height and a hair
    // more cut the last line's foot off.
    normalFrameSize = {w + extra, h + 2.0f * normalTextHome[1]};
    SizeFrame(1.0f);
    SetShown(normalGroup, true);
    normalGroupShown = true;
    SetShown(normalIcon, false);
    normalIconShown = false;
    if (time != 0) PlayHintSound(0);
}

void GIHintSystem::PlayHintSound(int32_t index) {
    if (index < 0 || index >= 2) return;
    const auto k = static_cast<size_t>(index);
    if (playingSounds[k]) return;
    cSoundSystem* system = cSoundSystem::Instance();
    if (!system || !hintSounds[k]) return;
    static const int32_t group = system->FindCategory(cString("InGameGUI"));
    playingSounds[k] = system->Play(hintSounds[k].Get(), group, system->FindSoundType(cString("Normal")), false);
}

const char* GIHintSystem::NextInChain(const cString& id) {
    static constexpr const char* kChain[][2] = {
        {"BASICPLANE", "BASICPLANE2"},
        {"BASICPLANE2", "BASICPLANE3"},
        {"BASICSHIP", "BASICSHIP2"},
        {"BASICSUB", "BASICSUB2"},
    };
    for (const auto& link : kChain)
        if (StrCmpNoCaseNull(id.CStr(), link[0]) == 0) return link[1];
    return nullptr;
}

void GIHintSystem::ContinueChain() {
    MHintSystem* hints = MHintSystem::Instance();
    if (!hints) return;
    const cString id = hints->GetActiveHintId();
    hints->ClearActiveHint();
    if (const char* next = NextInChain(id)) hints->ShowHint(cString(next), false);
}

void GIHintSystem::Update(float dt) {
    // The objectives open in the same corner: the box waits below them.
    const cScreenTable* screens = cScreenTable::Instance();
    const auto* objectives =
        screens ? dynamic_cast<const GIObjectives*>(screens->Get(GIObjectives::GIID_OBJECTIVES)) : nullptr;
    KeepBelow(objectives ? objectives->OpenBoxBottom() : -1.0f);
    MHintSystem* hints = MHintSystem::Instance();
    if (!hints || hints->GetActiveHintId().Length() == 0) return;
    if (openProgress < openTime) {
        openProgress += dt;
        SizeFrame(0.5f + 0.5f * std::min(openProgress / openTime, 1.0f));
    }
    if (openProgress >= openTime) {
        openProgress = openTime;
        SizeFrame(1.0f);
        if (pausing) {
            for (cGuiElement* element : {pauseText, pauseIcon1, pauseIcon2, pauseTitle})
                SetShown(element, true);
            buttonKey = cString(sPlayerSettings::Current().XboxCompatibilityMode ? "hints.pressa" : "hints.pressenter");
            SetKey(buttonText, buttonKey);
            SetShown(buttonText, true);
            playingSounds[1].Reset();
        } else {
            SetShown(normalText, true);
            normalIconShown = remaining != 0.0f;
            SetShown(normalIcon, normalIconShown);
            playingSounds[0].Reset();
        }
    }
    if (pausing && SinglePlay()) {
        const cGameFlow* flow = GetGameFlow();
        if (openProgress >= openTime && flow && !flow->IsPaused()) SetGamePause(true);
        if (InputWasActionReleased(kConfirmAction) || AutomationConfirms()) {
            SetGamePause(false);
            SetReducedInterface(true);
            if (cGameFlow* game = GetGameFlow()) game->ShowGuiLayers(true);
            SetShown(pauseGroup, false);
            pauseGroupShown = false;
            pausing = false;
            SetReducedInterface(false);
            remaining = 0.0f;
            DebugPrintf("GIHintSystem confirmed %s", hints->GetActiveHintId().CStr());
            ContinueChain();
        }
        return;
    }
    if (pausing) {
        if (InputWasActionReleased(kConfirmAction))
            Dismiss();
        else if (AutomationConfirms())
            Dismiss(false);
    } else if (AutomationConfirms()) {
        Dismiss(false);
    }
    if (staysOpen) return;
    remaining = remaining > 0.0f ? remaining - dt : 0.0f;
    if (remaining < 0.0f) remaining = 0.0f;
    if (remaining == 0.0f) {
        if (pauseGroupShown) {
            SetShown(pauseGroup, false);
            pauseGroupShown = false;
            SetReducedInterface(false);
        }
        if (normalGroupShown) {
            SetShown(normalGroup, false);
            normalGroupShown = false;
        }
        hints->ClearActiveHint();
    }
}

void GIHintSystem::Dismiss(bool byKey) {
    SetShown(pauseGroup, false);
    pauseGroupShown = false;
    pausing = false;
    SetReducedInterface(false);
    remaining = 0.0f;
    if (cInputActionMap* input = byKey ? GetInputManager() : nullptr) {
        input->ResetActionState(kAnyKeyAction);
        input->ResetActionState(kConfirmAction);
    }
    ContinueChain();
}

void GIHintSystem::HideHint() {
    remaining = 0.0f;
    if (pauseGroupShown) {
        SetShown(pauseGroup, false);
        pauseGroupShown = false;
        SetReducedInterface(false);
        cGameFlow* flow = GetGameFlow();
        if (flow && flow->IsPaused() && pausedGame) {
            SetGamePause(false);
            flow->ShowGuiLayers(true);
        }
    } else if (normalGroupShown) {
        SetShown(normalGroup, false);
        normalGroupShown = false;
    }
    pausing = false;
    if (MHintSystem* hints = MHintSystem::Instance()) hints->ClearActiveHint();
}
