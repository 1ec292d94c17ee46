#pragma once
// Minimal: it records the warnings it is handed (and the ambient ones with their entity) and holds
// the one on screen until its next update; of a radio dialogue it records the messages and panels,
// speaks each message's voice and waits for its end and the pause before it asks the queue for the
// next step. It lacks the radio-message stack and its speech, the subtitle pane and the captions
// of its layouts.
//
// The messages screen (screen 51): puts the radio traffic on screen. While it exists it is the
// warning manager's display, and the display of the dialogue queue it is given. It also darkens the
// picture ("Blackout_Icon" of "GUI_blackout") and fades the game's sound, both by the game's time.
#include "core/String.h"
#include "mission/DialogDisplay.h"
#include "mission/MessageSpeech.h"
#include "screens/BlackoutFader.h"
#include "screens/Interface.h"
#include "screens/SoundFader.h"
#include "world/WarningDisplay.h"
#include "world/WarningMessage.h"

#include <array>
#include <cstddef>
#include <vector>

class MDialogManager;
class SEntity;

class GIMessages : public GInterface, public cWarningDisplay, public cDialogDisplay {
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

    // A dialogue message as handed over: its panel and text.
    struct ShownDialogMessage {
        int32_t panel = 0;
        cString text;
    };
    // A speaker panel's state.
    struct Panel {
        bool shown = false;
        cString name;
        int32_t picture = -1;
    };
    static constexpr int32_t kPanels = 2;

    GIMessages() : GInterface(GIID_MESSAGES) { SetWarningDisplay(this); }
    ~GIMessages() override;

    bool ManagesOwnVisibility() const override { return true; }
    // Loads the three layouts and finds the blackout's element; the fades start clear, the sound
    // at level 0 rising to 1 at 8 a second.
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The scene's dialogue queue that this screen plays (null: none); the screen registers itself
    // as the queue's display and leaves it when replaced or deleted, so the queue must outlive the
    // screen or be taken back first.
    void SetDialogManager(MDialogManager* manager);

    // Free unless a warning is on screen or a radio dialogue holds the screen.
    bool CanShowWarning(const std::vector<WarningPart>&) override {
        return !warningOnScreen && !dialogBusy && !DialogueOnScreen();
    }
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
    // The warning on screen is done with at the next frame. A dialogue message lasts while its
    // voice speaks, then its pause runs down by the frame time; with nothing left to show or wait
    // for, the queue is asked for its next step.
    void Update(float frameTime) override;

    // --- The dialogue queue's display.
    void ShowDialogMessage(int32_t panel, const RadioMessage& message, float defaultPause) override;
    void SetPauseTimer(float seconds) override { pauseLeft = seconds > 0.0f ? seconds : 0.0f; }
    void ClearPanelText(int32_t panel) override;
    void SetPanel(int32_t panel, bool shown, const cString& name, int32_t picture) override;
    int32_t PanelCount() const override { return kPanels; }
    void ClearAllPanels() override;
    void StopCurrentMessage() override;

    const std::vector<ShownDialogMessage>& DialogMessages() const { return dialogMessages; }
    const Panel& PanelAt(int32_t panel) const { return panels[static_cast<size_t>(panel)]; }
    bool DialogMessagePlaying() const { return messagePlaying; }
    // A dialogue message speaks or its pause runs.
    bool DialogueOnScreen() const { return messagePlaying || pauseLeft > 0.0f; }
    float PauseLeft() const { return pauseLeft; }

    const std::vector<ShownWarning>& Shown() const { return shown; }
    bool WarningOnScreen() const { return warningOnScreen; }
    int32_t ClearCount() const { return clearCount; }

    // Set by its owner to hold the warnings back as a radio dialogue does.
    bool dialogBusy = false;

    // --- Faders: a fade started while another runs replaces it (its callback is never called);
    // a finished fade calls its script function once, with no arguments.
    // The picture toward alpha over time seconds (0: at once, its callback in the next update;
    // below 0: at once with the callback now). A host sends it to its clients.
    void StartBlackout(float alpha, float time, const cString& callback);
    // A host's blackout on a client: values that are not finite are refused, alpha is held to 0..1.
    void ApplyRemoteBlackout(float alpha, float time);
    // One step of the blackout and its drawing; true while its fade runs.
    bool UpdateBlackout(float dt);
    // The picture covered opaque black (the scene's end).
    void ShowFullBlackout();
    bool IsBlackoutActive() const { return blackout.level != 0.0f; }
    // From the sound system's scene fade toward target at speed level units a second.
    void StartSoundFade(float target, float speed, const cString& callback);
    void UpdateSoundFade(float dt);
    // Both faders' steps of the frame.
    void StepFaders(float frameTime);
    cBlackoutFader blackout;
    cSoundFader soundFade;
    // What the blackout's element shows: its opacity, and whether it is shown.
    float blackoutDrawnAlpha = 0.0f;
    bool blackoutShown = false;

protected:
    void OnShow() override;

private:
    // After a blackout step: the switch back to the controlled unit's view.
    void AfterBlackoutStep();
    void Keep(ShownWarning warning) {
        if (shown.size() >= kKept) shown.erase(shown.begin());
        shown.push_back(std::move(warning));
    }

    cGuiElement* blackoutLayer = nullptr;
    cGuiElement* subtitleLayer = nullptr;
    cGuiElement* narrativeLayer = nullptr;
    cGuiElement* blackoutIcon = nullptr;
    cGuiElement* captionGroup = nullptr;

    std::vector<ShownWarning> shown;
    bool warningOnScreen = false;
    int32_t clearCount = 0;

    MDialogManager* dialogs = nullptr;
    std::vector<ShownDialogMessage> dialogMessages;
    std::array<Panel, kPanels> panels{};
    cMessageSpeech speech;
    bool messagePlaying = false;
    // The pause that follows the message on screen, and the pause left to wait.
    float messagePause = 0.0f;
    float pauseLeft = 0.0f;
};
