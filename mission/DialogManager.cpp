#include "mission/DialogManager.h"

#include "core/text/TextHelpers.h"
#include "mission/DialogDisplay.h"
#include "mission/DialogForward.h"
#include "mission/MessageManager.h"
#include "script/ScriptContext.h"
#include "script/ScriptHost.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

void MDialogManager::LoadGlobals() {
    globalsLoaded = true;
    characters.clear();
    colors.clear();
    defaultPause = 0.0f;
    dialogState = 0;
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(cString(kGlobalsFile), false);
    const cScriptValue globals = context.Globals();
    cScriptValue key, value;
    const cScriptValue list = globals.Field("DialogCharacters");
    for (bool more = list.First(key, value); more; more = list.Next(key, value)) {
        if (!key.IsString()) continue;
        int32_t picture = 0;
        if (value.IsTable()) picture = value.Field("picture").ToIntOr(0);
        characters[cString(key.ToString())] = picture;
    }
    defaultPause = globals.Field("DialogDefaultPauseTime").ToFloatOr(0.0f);
    const cScriptValue palette = globals.Field("DialogColors");
    for (bool more = palette.First(key, value); more; more = palette.Next(key, value)) {
        int32_t number = 0;
        if (!key.IsNumber() || !key.GetWholeNumber(number) || !value.IsTable()) continue;
        std::array<float, 4>& color = colors[number];
        for (int32_t i = 0; i < 4; ++i)
            color[static_cast<size_t>(i)] = value.Index(i + 1).ToFloatOr(0.0f) / 255.0f;
    }
}

cString MDialogManager::DefaultCharacter() const {
    // An empty character list gives the empty character.
    return characters.empty() ? cString() : characters.begin()->first;
}

int32_t MDialogManager::Picture(const cString& character) {
    return characters[character];
}

const std::array<float, 4>& MDialogManager::Color(int32_t number) {
    return colors[number];
}

bool MDialogManager::IsQueued(const DialogRequest* request) const {
    for (const auto& entry : dialogs)
        if (entry.second.get() == request) return true;
    return false;
}

DialogRequest* MDialogManager::Find(const cString& id) {
    const auto found = dialogs.find(id);
    return found == dialogs.end() ? nullptr : found->second.get();
}

void MDialogManager::Start(const cString& id, const cScriptValue& table, float now) {
    if (id.Length() == 0) return;
    std::unique_ptr<DialogRequest>& request = dialogs[id];
    if (!request) request = std::make_unique<DialogRequest>();
    request->Read(table, now, defaultPause, DefaultCharacter());
}

bool MDialogManager::ReadDialogs(const cString& dialogId, const cString& script, float now) {
    std::vector<cString> messages;
    if (dialogId.Length() == 0 ||
        !ReadDialogForwardText(script.CStr(), static_cast<size_t>(script.Length()), dialogId, messages))
        return false;
    std::unique_ptr<DialogRequest>& request = dialogs[dialogId];
    if (!request) request = std::make_unique<DialogRequest>();
    // What the host's table would give without its other keys: the defaults.
    request->priority = 0.0f;
    request->requestTime = now;
    request->suppressInterruptMsg = false;
    request->defaultPause = defaultPause;
    request->nextUnit = 0;
    request->breakRequested = false;
    request->lastPanel = 0;
    auto opening = std::make_unique<DialogSetPanelStep>();
    opening->character = DefaultCharacter();
    request->sequence.push_back(std::move(opening));
    for (const cString& message : messages) {
        auto step = std::make_unique<DialogMsgStep>();
        step->message = message;
        request->sequence.push_back(std::move(step));
    }
    return true;
}

void MDialogManager::Break(const cString& id) {
    const auto found = dialogs.find(id);
    if (found == dialogs.end()) return;
    if (actDialogID.Length() > 0 && StrCmpNoCaseNull(found->first.CStr(), actDialogID.CStr()) == 0)
        found->second->breakRequested = true;
    else
        dialogs.erase(found);
}

void MDialogManager::Kill(const cString& id) {
    const auto found = dialogs.find(id);
    if (found == dialogs.end()) return;
    const bool playing = actDialogID.Length() > 0 && StrCmpNoCaseNull(found->first.CStr(), actDialogID.CStr()) == 0;
    dialogs.erase(found);
    if (!playing) return;
    actDialogID = cString();
    if (display) display->StopCurrentMessage();
    dialogState = 0;
}

void MDialogManager::Clear() {
    dialogs.clear();
    actDialogID = cString();
    if (display) display->StopCurrentMessage();
    dialogState = 0;
}

void MDialogManager::GetActiveDialogIds(std::vector<cString>& ids) const {
    for (const auto& entry : dialogs)
        ids.push_back(entry.first);
}

void MDialogManager::ChooseNext() {
    if (actDialogID.Length() > 0) return;
    const cString* candidate = nullptr;
    const DialogRequest* chosen = nullptr;
    float best = kLowestPriority;
    for (const auto& [id, request] : dialogs) {
        // Without a candidate only a priority above the floor counts: there is no time to compare.
        const bool better = request->priority > best ||
                            (chosen && request->priority == best && request->requestTime < chosen->requestTime);
        if (!better) continue;
        candidate = &id;
        chosen = request.get();
        best = request->priority;
    }
    if (candidate) actDialogID = *candidate;
}

bool MDialogManager::RunInstantSteps(DialogRequest& request) {
    while (request.nextUnit < request.StepCount()) {
        DialogStep& step = *request.sequence[static_cast<size_t>(request.nextUnit)];
        const int32_t type = step.GetType();
        if (type == DialogStep::kMsg || type == DialogStep::kPause) {
            RefreshPanels(request);
            return true;
        }
        if (type == DialogStep::kSetPanel) {
            const auto& set = static_cast<const DialogSetPanelStep&>(step);
            if (set.panel >= static_cast<int32_t>(request.panelStates.size()))
                request.panelStates.resize(static_cast<size_t>(set.panel) + 1);
            DialogPanelState& state = request.panelStates[static_cast<size_t>(set.panel)];
            state.active = true;
            state.name = set.name;
            state.characterID = set.character;
            if (display) display->ClearPanelText(set.panel);
        } else if (type == DialogStep::kHidePanel) {
            if (step.panel < static_cast<int32_t>(request.panelStates.size()))
                request.panelStates[static_cast<size_t>(step.panel)].active = false;
        } else if (type == DialogStep::kCallback) {
            // The callback may start, break or kill dialogues, this one too: the step is passed
            // before it runs, and the walk ends when the request is gone.
            const cString path = static_cast<const DialogCallbackStep&>(step).callback;
            ++request.nextUnit;
            if (MScriptHost* host = MScriptHost::Current()) host->Call(nullptr, path);
            if (!IsQueued(&request)) return false;
            continue;
        }
        ++request.nextUnit;
    }
    return false;
}

void MDialogManager::PlayNextStep(DialogRequest& request) {
    if (!RunInstantSteps(request)) return;
    DialogStep& step = *request.sequence[static_cast<size_t>(request.nextUnit)];
    if (step.GetType() == DialogStep::kMsg) {
        request.lastPanel = step.panel;
        MMessageManager* messages = GetMessageManager();
        if (display && messages)
            display->ShowDialogMessage(step.panel,
                                       *messages->FindMessage(static_cast<const DialogMsgStep&>(step).message),
                                       request.defaultPause);
    } else if (display) {
        display->SetPauseTimer(static_cast<const DialogPauseStep&>(step).time - request.defaultPause);
    }
    ++request.nextUnit;
}

void MDialogManager::RefreshPanels(DialogRequest& request) {
    if (!display) return;
    const int32_t count = display->PanelCount();
    for (int32_t i = 0; i < count; ++i) {
        if (i < static_cast<int32_t>(request.panelStates.size())) {
            const DialogPanelState& state = request.panelStates[static_cast<size_t>(i)];
            display->SetPanel(i, state.active && subtitlesShown, state.name, Picture(state.characterID));
        } else {
            display->SetPanel(i, false, cString(), -1);
        }
    }
}

void MDialogManager::ClearAllPanels() {
    if (display) display->ClearAllPanels();
}

bool MDialogManager::Update() {
    if (dialogState == 0) {
        if (dialogs.empty()) return false;
        ChooseNext();
        // Only dialogues at the lowest priority wait: none starts.
        DialogRequest* request = Find(actDialogID);
        if (actDialogID.Length() == 0 || !request) return false;
        PlayNextStep(*request);
        dialogState = 1;
        return true;
    }
    if (DialogRequest* request = actDialogID.Length() > 0 ? Find(actDialogID) : nullptr) {
        if (request->nextUnit >= request->StepCount()) {
            dialogs.erase(actDialogID);
            actDialogID = cString();
        } else if (request->breakRequested) {
            dialogs.erase(actDialogID);
            actDialogID = cString();
            return true;
        }
    } else {
        actDialogID = cString();
    }
    const bool wasEmpty = actDialogID.Length() == 0;
    ChooseNext();
    DialogRequest* next = actDialogID.Length() > 0 ? Find(actDialogID) : nullptr;
    if (!next) {
        actDialogID = cString();
        ClearAllPanels();
        dialogState = 0;
        return false;
    }
    if (!wasEmpty) {
        PlayNextStep(*next);
        return true;
    }
    ClearAllPanels();
    if (next->nextUnit <= 0)
        PlayNextStep(*next);
    else
        RunInstantSteps(*next);
    return true;
}
