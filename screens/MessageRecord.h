#pragma once
// One entry of the messages screen's radio-message stack: the parts it says, its copy of the
// stack's template, the speech it runs on the screen's channel, its display and fade times and
// the unit it is about (its shortcut). Deleting it deletes its widget and asks the screen to lay
// the stack out again.
#include "world/WarningMessage.h"

#include <cstdint>
#include <memory>
#include <vector>

class GIMessages;
class RadioMessage;
class SEntity;
class cClearingEntityLink;
class cGuiElement;
class cSoundResource;

class GMessageRecord {
public:
    GMessageRecord(GIMessages& screen, const std::vector<WarningPart>& parts, SEntity* shortcut, cSoundResource* bank);
    virtual ~GMessageRecord();
    GMessageRecord(const GMessageRecord&) = delete;
    GMessageRecord& operator=(const GMessageRecord&) = delete;

    // The copy of the template under the stack, the pane filled with the text, stacked under the
    // newest entry that has a widget.
    void BuildWidget(const cString& text);
    // True while the record still speaks: its channel is busy, or a later voiced part starts.
    bool ContinueSpeech();
    SEntity* Shortcut() const;
    void ClearShortcut();

    std::vector<WarningPart> parts;
    cGuiElement* widget = nullptr;
    int32_t speechChannel = -1;
    int32_t currentPart = 0;
    float fadeTime = 0.0f;
    float displayTime = 0.0f;
    float y = 0.0f;
    cGuiElement* shortcutIcon = nullptr;
    // The text the parts make, joined by "|".
    cString text;

private:
    GIMessages& screen;
    std::unique_ptr<cClearingEntityLink> shortcut;
};
