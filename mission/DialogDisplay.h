#pragma once
// What the radio dialogue queue asks of the screen that plays it (the messages screen, which sits
// above the mission and registers itself with the queue while it exists).
#include "core/String.h"

#include <cstdint>

class RadioMessage;

class cDialogDisplay {
public:
    virtual ~cDialogDisplay() = default;
    // Shows a message step; the screen waits its display time, then the pause.
    virtual void ShowDialogMessage(int32_t panel, const RadioMessage& message, float defaultPause) = 0;
    // The wait of a pause step (seconds; nothing for 0 or less).
    virtual void SetPauseTimer(float seconds) = 0;
    virtual void ClearPanelText(int32_t panel) = 0;
    // A speaker panel's state: shown, the speaker's name and the character's picture (-1: none).
    virtual void SetPanel(int32_t panel, bool shown, const cString& name, int32_t picture) = 0;
    virtual int32_t PanelCount() const = 0;
    virtual void ClearAllPanels() = 0;
    // Cuts the message on screen.
    virtual void StopCurrentMessage() = 0;
};
