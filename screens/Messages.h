#pragma once
// The messages screen (screen 51): puts the radio traffic on screen. While it exists it is the
// warning manager's display, the display of the dialogue queue and of the caption sequence it is
// given. It owns three layouts: "GUI_blackout" (the stack of radio-message entries and the black
// picture), "GUI_subtitle" (the subtitle pane) and "GUI_narrative" (the caption). Radio messages
// stack up in arrival order, each spoken on the screen's one speech channel with the radio noise of
// its reporter, and slide up as older ones expire; a dialogue's steps show their timed subtitle
// lines in the speakers' colours and advance once speech, wait and hold are over (action 230 cuts
// a step short). It also darkens the picture and fades the game's sound, both by the game's time.
#include "core/RefCounted.h"
#include "core/String.h"
#include "media/SoundResource.h"
#include "mission/CaptionDisplay.h"
#include "mission/DialogDisplay.h"
#include "mission/MessageSpeech.h"
#include "screens/BlackoutFader.h"
#include "screens/Interface.h"
#include "screens/MessageRecord.h"
#include "screens/SoundFader.h"
#include "screens/SubtitlePane.h"
#include "world/WarningDisplay.h"
#include "world/WarningMessage.h"

#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <vector>

class MCaptionSequence;
class MDialogManager;
class RadioMessage;
class SEntity;

class GIMessages : public GInterface, public cWarningDisplay, public cDialogDisplay, public cCaptionDisplay {
public:
    static constexpr int32_t GIID_MESSAGES = 51;
    // The action that cuts a dialogue step short.
    static constexpr int32_t kSkipAction = 230;
    // The radio-noise banks, by the reporter of a message.
    enum RadioBank : int32_t { kBankPlane = 0, kBankSubmarine, kBankLand, kBankShip, kBankEnemy, kRadioBanks };
    static const char* const kRadioBankFiles[kRadioBanks];

    GIMessages();
    ~GIMessages() override;

    bool ManagesOwnVisibility() const override { return true; }
    // Loads the three layouts, finds their elements and reads the dialogue timing; the fades start
    // clear, the sound at level 0 rising to 1 at 8 a second.
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    // The pane's visibility, then (only while the game runs) the subtitles, the stack, the
    // blackout and the sound fade.
    void Update(float frameTime) override;

    // The scene's dialogue queue and caption sequence that this screen plays (null: none); the
    // screen registers itself as their display and leaves them when replaced or deleted, so they
    // must outlive the screen or be taken back first.
    void SetDialogManager(MDialogManager* manager);
    void SetCaptionSequence(MCaptionSequence* captions);
    // The player's "subtitle" option: without it only lines marked "always" show.
    bool subtitlesOn = true;

    // --- The radio-message stack (the warning manager's display).
    bool CanShowWarning(const std::vector<WarningPart>& parts) override { return !dialogBusy && CanShowMessage(parts); }
    void ShowWarning(const std::vector<WarningPart>& parts, SEntity* shortcut, SEntity* reporter) override {
        Keep({parts, shortcut, reporter, nullptr});
        AddMessage(parts, shortcut, reporter);
    }
    void PlayAmbientWarning(const WarningPart& part, SEntity* entity) override {
        Keep({{part}, nullptr, nullptr, entity});
        AddAmbientMessage(part, entity);
    }
    void ClearWarnings() override {
        ++clearCount;
        ClearMessages();
    }
    // The warnings handed over, newest last (at most kKept), as the warning manager gave them.
    struct ShownWarning {
        std::vector<WarningPart> parts;
        SEntity* shortcut = nullptr;
        SEntity* reporter = nullptr;
        // The entity an ambient warning plays at (null for a shown one).
        SEntity* ambient = nullptr;
    };
    static constexpr size_t kKept = 64;
    const std::vector<ShownWarning>& Shown() const { return shown; }
    int32_t ClearCount() const { return clearCount; }
    // Set by its owner to hold the warnings back as a radio dialogue does.
    bool dialogBusy = false;

    void AddMessage(const std::vector<WarningPart>& parts, SEntity* shortcut, SEntity* reporter);
    // A voiced part said as a message of its own when its source is within 1,500 of the camera
    // (its volume (2000 - d) / 2000 at least 0.25).
    void AddAmbientMessage(const WarningPart& part, SEntity* source);
    // False while a dialogue runs, waits or holds the channel, or while the channel speaks.
    bool CanShowMessage(const std::vector<WarningPart>& parts);
    void ClearMessages();
    // Starts the part's voice on the channel (with the radio noise when a bank is given).
    void PlayMessageSound(int32_t channel, const WarningPart& part, cSoundResource* bank);
    void UpdateMessages(float dt);
    // The bank for a reporter, by the table of kRadioBankFiles; -1 without a reporter.
    static int32_t RadioBankFor(const SEntity* reporter, int32_t localParty);
    // The channel when its speech has ended (or never started), else -1.
    int32_t FreeSpeechChannel();
    bool IsChannelBusy(int32_t channel);
    void StopChannel(int32_t channel);
    cSoundResource* RadioBank(int32_t index) const;
    // The radio message of a part (a placeholder for an unknown id), null without a manager.
    static const RadioMessage* MessageOf(const WarningPart& part);

    const std::list<std::unique_ptr<GMessageRecord>>& Records() const { return records; }
    // An entry of the stack is up (the hint triggers hold back meanwhile).
    bool WarningOnScreen() const { return !records.empty(); }

    // --- The dialogue's subtitles (the dialogue queue's display).
    void StartStep(uint32_t pane, const RadioMessage* step, float hold);
    void ClearPane(uint32_t pane);
    void ClearAllPanes();
    void HidePane(uint32_t pane, bool shown, const cString& text, int32_t picture);
    void StopSpeech();
    // Shows the text as a key in the pane, sized to it, unless it is empty or the subtitles are
    // off and always is false: then the pane is hidden and emptied.
    void SetPaneText(const cString& text, bool always);
    // The step's lines, its wait and hold; when all are over the queue's next step. True while a
    // dialogue goes on.
    bool UpdateSubtitles(float dt);
    // A line "<n>^<text>" names speaker n (0 when n is no number or does not fit) and shows text; a
    // line without "^" after its first character names no speaker (-1) and shows as it is.
    static int32_t SplitSpeaker(const cString& line, cString& shown);

    void ShowDialogMessage(int32_t panel, const RadioMessage& message, float defaultPause) override {
        StartStep(static_cast<uint32_t>(panel), &message, defaultPause);
    }
    // A pause step holds the dialogue for its time.
    void SetPauseTimer(float seconds) override { stepHold = seconds > 0.0f ? seconds : 0.0f; }
    void ClearPanelText(int32_t panel) override { ClearPane(static_cast<uint32_t>(panel)); }
    void SetPanel(int32_t panel, bool shown, const cString& name, int32_t picture) override {
        HidePane(static_cast<uint32_t>(panel), shown, name, picture);
    }
    int32_t PanelCount() const override { return static_cast<int32_t>(panes.size()); }
    void ClearAllPanels() override { ClearAllPanes(); }
    void StopCurrentMessage() override { StopSpeech(); }

    // A dialogue step holds the screen: its speech, its wait or its hold.
    bool DialogueOnScreen() const {
        return currentPane >= 0 || pendingStep || speechChannelInUse >= 0 || stepHold > 0.0f;
    }
    const GSubtitlePane& Pane() const { return panes.front(); }
    bool SubtitleRootShown() const;
    int32_t SpeechChannelInUse() const { return speechChannelInUse; }
    const RadioMessage* PendingStep() const { return pendingStep; }
    int32_t CurrentPane() const { return currentPane; }
    float StepHold() const { return stepHold; }
    float StepWait() const { return stepWait; }
    // The text the pane shows (its key), empty when hidden.
    cString PaneText() const;
    bool PaneShown() const;
    int32_t PaneIconState() const;

    // --- Captions (the caption sequence's display).
    Times ShowCaption(const cString& text) override;
    void SetCaptionAlpha(float alpha) override;
    void HideCaption() override;
    // The countdown belongs to the counters screen, which draws its line and time.
    void ShowCountdownLine(const cString& label) override;
    void HideCountdownLine() override;
    void ShowCountdownTime(float share, float secondsLeft) override;
    void HideCountdownTime() override;
    bool CaptionShown() const;

    float DialogFadeTime = 0.3f;
    float TempCharWait = 0.06f;
    float TempWaitBase = 1.5f;
    // The reading time of a text of n characters.
    float ReadingTime(size_t characters) const { return static_cast<float>(characters) * TempCharWait + TempWaitBase; }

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
    friend class GMessageRecord;
    // After a blackout step: the switch back to the controlled unit's view.
    void AfterBlackoutStep();
    void StartLines(const RadioMessage* step);
    bool IsSpeechBusy();
    void ReadDialogGlobals();
    void DeleteRecord(std::list<std::unique_ptr<GMessageRecord>>::iterator at);
    void Keep(ShownWarning warning) {
        if (shown.size() >= kKept) shown.erase(shown.begin());
        shown.push_back(std::move(warning));
    }
    std::vector<ShownWarning> shown;
    int32_t clearCount = 0;

    cGuiElement* blackoutLayer = nullptr;
    cGuiElement* subtitleLayer = nullptr;
    cGuiElement* narrativeLayer = nullptr;
    cGuiElement* messageTemplate = nullptr;
    cGuiElement* paneGroup = nullptr;
    cGuiElement* paneText = nullptr;
    cGuiElement* paneTextAlt = nullptr;
    cGuiElement* paneFrame = nullptr;
    cGuiElement* paneIcon = nullptr;
    std::array<float, 4> defaultTextColour{1.0f, 1.0f, 1.0f, 1.0f};
    cGuiElement* blackoutIcon = nullptr;
    cGuiElement* captionGroup = nullptr;
    cGuiElement* captionText = nullptr;
    cGuiElement* captionFrame = nullptr;

    // The one speech channel, shared by the stack and the dialogue.
    std::array<cMessageSpeech, 1> speech;
    std::list<std::unique_ptr<GMessageRecord>> records;
    bool relayoutPending = false;
    std::array<cRefPtr<cSoundResource>, kRadioBanks> radioBanks;

    int32_t speechChannelInUse = -1;
    const RadioMessage* pendingStep = nullptr;
    int32_t currentPane = -1;
    float stepHold = 0.0f;
    float stepWait = 0.0f;
    std::vector<GSubtitlePane> panes;

    MDialogManager* dialogs = nullptr;
    MCaptionSequence* captions = nullptr;
    // Without the layouts (a test of the timing alone) the pane's state is kept here.
    cString paneTextKey;
    bool paneShown = false;
    int32_t paneIconState = 0;
    bool subtitleRootShown = false;
    bool captionShown = false;
    // The caption box's opacity in the layout, which its fade scales.
    float captionFrameAlpha = 1.0f;
};
