#include "screens/MessageRecord.h"

#include "core/DebugLog.h"
#include "core/classes/Root.h"
#include "gui/core/GuiElement.h"
#include "gui/text/GuiText.h"
#include "mission/RadioMessage.h"
#include "screens/Messages.h"
#include "screens/hud/Selector.h"
#include "units/PlayerUnit.h"
#include "world/entity/ClearingEntityLink.h"

namespace {

// The characters the pane's text shows (its key without a GUI).
size_t CharactersOf(const cGuiElement* element, const cString& key) {
    const cGuiText* text = ClassCast<cGuiText>(element);
    return text ? text->GetWideText().size() : key.Length();
}

} // namespace

GMessageRecord::GMessageRecord(GIMessages& owner, const std::vector<WarningPart>& given, SEntity* unit,
                               cSoundResource* bank)
    : parts(given), screen(owner) {
    if (unit && unit != GetControlledEntity() && IsUnitSelectable(unit, true))
        shortcut = std::make_unique<cClearingEntityLink>(unit);
    bool voiced = false;
    for (const WarningPart& part : parts) {
        const RadioMessage* message = GIMessages::MessageOf(part);
        if (text.Length() != 0) text = text.Concat(cString("|"));
        text = text.Concat(message ? message->text : part.text);
        if (message && message->voiceState >= 0) voiced = true;
    }
    if (text.Length() != 0) BuildWidget(text);
    if (voiced) {
        for (currentPart = 0; currentPart < static_cast<int32_t>(parts.size()); ++currentPart) {
            const RadioMessage* message = GIMessages::MessageOf(parts[static_cast<size_t>(currentPart)]);
            if (message && message->voiceState >= 0) break;
        }
        speechChannel = screen.FreeSpeechChannel();
        if (speechChannel >= 0) screen.PlayMessageSound(speechChannel, parts[static_cast<size_t>(currentPart)], bank);
    }
    DebugPrintf("Message displayed: %s", text.CStr());
}

GMessageRecord::~GMessageRecord() {
    if (widget) delete widget;
    widget = nullptr;
    screen.relayoutPending = true;
}

void GMessageRecord::BuildWidget(const cString& shownText) {
    if (cGuiElement* pattern = screen.messageTemplate) {
        widget = pattern->Clone(pattern->GetParent());
        if (widget) {
            widget->SetVisible(true);
            shortcutIcon = widget->FindChild("Shortcut_Icon");
        }
    }
    screen.SetPaneText(shownText, false);
    // Under the newest entry that has a widget (the record is not in the list yet).
    y = 0.0f;
    for (auto it = screen.records.rbegin(); it != screen.records.rend(); ++it)
        if ((*it)->widget) {
            y = (*it)->y + (*it)->widget->GetHeight();
            break;
        }
    if (widget) {
        widget->SetPosXY(widget->GetPosition().x, y);
        widget->SetVisible(true);
    }
    displayTime = screen.ReadingTime(CharactersOf(screen.paneText, screen.paneTextKey));
    fadeTime = screen.DialogFadeTime;
    screen.relayoutPending = true;
    if (shortcutIcon) shortcutIcon->SetVisible(shortcut != nullptr);
}

bool GMessageRecord::ContinueSpeech() {
    if (speechChannel < 0) return false;
    if (screen.IsChannelBusy(speechChannel)) return true;
    for (++currentPart; currentPart < static_cast<int32_t>(parts.size()); ++currentPart) {
        const RadioMessage* message = GIMessages::MessageOf(parts[static_cast<size_t>(currentPart)]);
        if (!message || message->voiceState < 0) continue;
        screen.PlayMessageSound(speechChannel, parts[static_cast<size_t>(currentPart)], nullptr);
        return true;
    }
    speechChannel = -1;
    return false;
}

SEntity* GMessageRecord::Shortcut() const {
    return shortcut ? shortcut->Target() : nullptr;
}

void GMessageRecord::ClearShortcut() {
    shortcut.reset();
    if (shortcutIcon) shortcutIcon->SetVisible(false);
}
