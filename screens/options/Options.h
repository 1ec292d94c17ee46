#pragma once
// The options screen (screen 13) of the front end and of the pause menus: a main page of
// categories and the settings pages of the game, the sound, the display, the controls and the
// content packages. It edits a working copy of the options (through cOptionsHost), previews some
// values at once, and on acceptance makes the copy active, applies and saves it and reports the
// machine to the telemetry session once. A new display mode must be confirmed within 15 s or the
// old one comes back; the clan tag is typed on the service's keyboard, checked and verified.
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "online/OnlineService.h"
#include "screens/Interface.h"
#include "screens/options/KeyboardEntryBox.h"
#include "screens/options/OptionsHost.h"

#include <cstdint>
#include <string>
#include <vector>

class GIControlLayout;
class cGuiLayer;
class cGuiText;

class GIOptions : public GInterface, public cGuiListboxListener, public cGuiEventHandler {
public:
    // The options view's interfaces.
    static constexpr int32_t INTF_OPTIONS = 12;
    static constexpr int32_t INTF_CONTROLLAYOUT = 13;
    static constexpr int32_t INTF_KEYBOARDSETUP = 14;
    // Input actions.
    static constexpr int32_t kBackAction = 75;
    static constexpr int32_t kLeftAction = 76;
    static constexpr int32_t kRightAction = 77;
    static constexpr int32_t kLayoutAction = 79;
    static constexpr int32_t kDefaultAction = 80;
    // Glyphs of the help line's texts.
    static constexpr unsigned char kAcceptGlyph = 162;
    static constexpr unsigned char kBackGlyph = 163;
    static constexpr unsigned char kLayoutGlyph = 165;
    static constexpr unsigned char kDefaultGlyph = 167;
    static constexpr float kInputDelay = 0.1f;
    static constexpr float kResolutionTimeout = 15.0f;
    static constexpr float kClanTagTimeout = 10.0f;
    static constexpr int32_t kMainItemCount = 7;
    static constexpr const char* kCountdownName = "ResolutionRevertTimer";

    // The view selects another interface (12, 13, 14) or leaves (game states 22 and 4).
    class cViewLink {
    public:
        virtual ~cViewLink() = default;
        virtual void SelectInterface(int32_t id) = 0;
        virtual void Leave() = 0;
    };

    // A null host takes the installed one.
    explicit GIOptions(cOptionsHost* host = nullptr);
    ~GIOptions() override;

    // The screen the options view holds now, or null (dialog answers after it went do nothing).
    static GIOptions* Current();

    void Create() override;
    void BuildGui() override;
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    void SetViewLink(cViewLink* link) { viewLink = link; }
    // The controller layout screen that the stick and inversion values go to and come back from.
    void SetControlLayout(GIControlLayout* screen) { controlLayout = screen; }
    // Whether the screen counts as opened from a pause menu; by default the game flow's pause.
    void SetInGame(bool value) { inGameOverride = value ? 1 : 0; }

    // The pages.
    void ShowMainPage();
    void OpenPage(int32_t page);
    void BuildPage(const cString& title, const std::vector<cOptionsHost::sRow>& rows);
    // The main page's item handling (the category list's accept).
    void ChooseMainItem(int32_t item);
    // Steps the highlighted row by -1 or +1 (nothing without one, or on an inactive row).
    void ChangeValue(int32_t direction);
    // Highlights a row of the settings page (-1 none).
    void HighlightRow(int32_t row);
    int32_t HighlightedRow() const { return highlightedRow; }

    // The default, accept, discard and leave flows.
    void Default();
    // throughList: the settings list's accept (the video page then asks for confirmation of a new
    // mode); else the accept glyph.
    void Accept(bool throughList);
    void Discard();
    void Leave();
    void Commit();
    void FinishVideoApply(bool resolutionChanged);
    void RevertResolution();
    void SendSettingsRecord();

    // The clan tag.
    void OpenClanTagKeyboard();
    void StartClanTagVerification();
    // The 16-bit text the keyboard returned, as it stands after the check (a refused character
    // becomes a blank).
    const std::u16string& ClanTagBuffer() const { return clanTagBuffer; }
    bool ClanTagKeyboardPending() const { return keyboardPending; }
    bool ClanTagVerificationPending() const { return verificationPending; }
    cKeyboardEntryBox& KeyboardEntry() { return keyboardEntry; }

    // Stores the active options after a script changed the stick flags (the previous four are kept
    // in the settings' backup): at once without pad style or an active online layer, else after the
    // player confirms; a declined save puts the four previous values back.
    static void SaveOptions();
    static void SaveOptionsAnswer(int32_t answer);

    // Dialog callbacks.
    static void ResolutionConfirmAnswer(int32_t answer);
    static void ClanTagRetryAnswer(int32_t answer);
    static void CommitAnswer(int32_t answer);
    static void DiscardAnswer(int32_t answer);

    // Sliders (also the keyboard setup's sensitivity rows): notch icon i of 1 to 9 of a row shows
    // frame 1 when i < value, 2 when i = value, else 0; the step that a press on a notch group asks
    // for (0 unless pressed on a notch).
    static void SetSliderValue(cGuiElement* row, int32_t value);
    static int32_t SliderHitDirection(cGuiElement* notchGroup, bool buttonDown, const cGuiElement* hovered);
    // The step from a notch's number (1 to 9) and its frame.
    static int32_t NotchStep(int32_t notch, int32_t frame);

    // The process-wide page number: 0 main, 1 game, 2 audio, 3 video, 4 control, 7 content; it
    // also tells the options view which page to open.
    static int32_t pageNumber;
    // Set by the keyboard setup: the next main page hands over to it instead.
    bool returnToKeyboardSetup = false;

    int32_t Page() const { return pageNumber; }
    bool IsDirty() const { return dirty; }
    bool ContentChanged() const { return contentChanged; }
    float InputDelay() const { return inputDelay; }
    void SetInputDelay(float seconds) { inputDelay = seconds; }
    cOptionsHost* Host() const { return host; }
    // The value text and slider of each row as last refreshed.
    const std::vector<cString>& RowValues() const { return rowValues; }
    // The main page's items and whether each is greyed.
    const std::vector<bool>& MainItemGreyed() const { return mainGreyed; }
    int32_t MainItemCount() const { return static_cast<int32_t>(mainGreyed.size()); }
    // The help text of the highlighted row.
    const cString& HelpText() const { return helpText; }

    // List answers and element events.
    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    void OnActivate(cGuiElement* element) override;
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    bool InGame() const;
    bool SceneRunning() const;
    void RefreshValues();
    void RefreshHelpLine();
    void ShowHelpText(int32_t row);
    void AskOrCommit();
    void ClanTagSteps(float time);
    bool ClanTagBack();
    void CancelClanTagOperations();
    // The first result code of the finished verification, or kNoVerification without a list.
    static constexpr int32_t kNoVerification = -1;
    int32_t ClanTagVerificationResult() const;
    void SelectInterface(int32_t id);
    void PassControlValuesToLayout();
    void ShowPleaseWait(bool shown);

    cOptionsHost* host = nullptr;
    cViewLink* viewLink = nullptr;
    GIControlLayout* controlLayout = nullptr;
    int32_t inGameOverride = -1;

    cGuiLayer* optionsRoot = nullptr;
    cGuiLayer* pageRoot = nullptr;
    cGuiListbox* mainList = nullptr;
    cGuiListbox* ingameMainList = nullptr;
    cGuiListbox* categoryList = nullptr;
    cGuiElement* mainItemTemplate = nullptr;
    cGuiListbox* settingsList = nullptr;
    cGuiElement* rowTemplates[4] = {};
    cGuiElement* newFrameBox = nullptr;
    cGuiElement* newText = nullptr;
    cGuiElement* sfxSample = nullptr;
    cGuiElement* speechSample = nullptr;
    std::vector<cGuiElement*> rowElements;

    std::vector<cOptionsHost::sRow> rows;
    std::vector<cString> rowValues;
    std::vector<bool> mainGreyed;
    cString helpText;
    int32_t highlightedRow = -1;
    int32_t rememberedMainIndex = 0;
    bool dirty = false;
    bool rebuild = false;
    bool contentChanged = false;
    bool openedInGame = false;
    float inputDelay = 0.0f;

    std::u16string clanTagDefault;
    // Three characters and the terminator.
    std::u16string clanTagBuffer = std::u16string(4, u'\0');
    sOnlineOperation keyboardOperation;
    sOnlineOperation verificationOperation;
    // The count of result codes (16 bits), then the code of the one string verified.
    std::vector<uint8_t> verificationResults = std::vector<uint8_t>(10, 0);
    // The service's keyboard, shown while this screen exists.
    cKeyboardEntryBox keyboardEntry;
    bool keyboardPending = false;
    bool verificationPending = false;
    float verificationTimer = 0.0f;
};
