#pragma once
// Minimal: it records the warnings it is handed (and the ambient ones with their entity) and holds
// the one on screen until its next update; it lacks the panels, subtitles, speech, portraits, the
// blackout and sound faders and the radio dialogues.
//
// The messages screen (screen 51): puts the radio traffic on screen. While it exists it is the
// warning manager's display.
#include "core/String.h"
#include "screens/Interface.h"
#include "world/WarningDisplay.h"
#include "world/WarningMessage.h"

#include <cstddef>
#include <vector>

class SEntity;

class GIMessages : public GInterface, public cWarningDisplay {
public:
    static constexpr int32_t GIID_MESSAGES = 51;
    // How many shown warnings the screen remembers, newest last.
    static constexpr size_t kKept = 64;

    struct ShownWarning {
        std::vector<WarningPart> parts;
        SEntity* shortcut = nullptr;
        SEntity* reporter = nullptr;
        // The entity an ambient warning plays at (null for a shown one).
        SEntity* ambient = nullptr;
    };

    GIMessages() : GInterface(GIID_MESSAGES) { SetWarningDisplay(this); }
    ~GIMessages() override {
        if (GetWarningDisplay() == this) SetWarningDisplay(nullptr);
    }

    // Free unless a warning is on screen or a radio dialogue holds the screen.
    bool CanShowWarning(const std::vector<WarningPart>&) override { return !warningOnScreen && !dialogBusy; }
    void ShowWarning(const std::vector<WarningPart>& parts, SEntity* shortcut, SEntity* reporter) override {
        Keep({parts, shortcut, reporter, nullptr});
        warningOnScreen = true;
    }
    void PlayAmbientWarning(const WarningPart& part, SEntity* entity) override {
        Keep({{part}, nullptr, nullptr, entity});
    }
    void ClearWarnings() override {
        warningOnScreen = false;
        ++clearCount;
    }
    // The warning on screen is done with at the next frame.
    void Update(float) override { warningOnScreen = false; }

    const std::vector<ShownWarning>& Shown() const { return shown; }
    bool WarningOnScreen() const { return warningOnScreen; }
    int32_t ClearCount() const { return clearCount; }

    // Set while a radio dialogue runs or waits: warnings wait.
    bool dialogBusy = false;

private:
    void Keep(ShownWarning warning) {
        if (shown.size() >= kKept) shown.erase(shown.begin());
        shown.push_back(std::move(warning));
    }

    std::vector<ShownWarning> shown;
    bool warningOnScreen = false;
    int32_t clearCount = 0;
};
