#pragma once
// Minimal: it notes that its globals were asked for and keeps the message ids of the last dialogue
// a host forwarded; the dialogues, their requests, steps and globals are not there yet.
//
// The dialogue manager of a scene (the game's manager slot 16).
#include "core/String.h"
#include "mission/DialogForward.h"

#include <vector>

class MDialogManager {
public:
    MDialogManager() = default;
    virtual ~MDialogManager() = default;
    MDialogManager(const MDialogManager&) = delete;
    MDialogManager& operator=(const MDialogManager&) = delete;

    void LoadGlobals() { globalsLoaded = true; }
    bool GlobalsLoaded() const { return globalsLoaded; }

    // A client's reading of a forwarded dialogue (MT_MANAGE_DIALOGS): only the message ids of
    // the named dialogue are taken from the text; false, keeping nothing, for a text that fails.
    bool ReadDialogs(const cString& dialogId, const cString& script) {
        forwardedId = dialogId;
        const bool read =
            ReadDialogForwardText(script.CStr(), static_cast<size_t>(script.Length()), dialogId, forwardedMessages);
        if (!read) forwardedId = cString();
        return read;
    }
    const cString& ForwardedId() const { return forwardedId; }
    const std::vector<cString>& ForwardedMessages() const { return forwardedMessages; }

private:
    bool globalsLoaded = false;
    cString forwardedId;
    std::vector<cString> forwardedMessages;
};
