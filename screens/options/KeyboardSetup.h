#pragma once
// The keyboard and controller setup (screen 15, the options view's interface 14): the player binds
// every control of a category to keys, mouse buttons and axes or controller buttons and axes, in
// two slots each, sees conflicts, inverts axes, sets sensitivities and loads control presets. It
// works on the control setup (cControlSetup); the game's input tables are rebuilt from it when the
// player leaves or answers the accept-changes question.
//
// Levels: 0 the categories, 1 the presets, 2 the rows of a category, 3 waiting for the new input of
// a binding, 4 the warning that the category uses a controller that is not there.
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"
#include "screens/ScrollBar.h"
#include "screens/options/Options.h"

#include <array>
#include <cstdint>
#include <vector>

class cControlSetup;
class cGuiLayer;
class cGuiText;
class cKeyboardSetupHost;

class GIKeyboardSetup : public GInterface, public cGuiListboxListener, public cGuiEventHandler {
public:
    enum : int32_t { kCategories = 0, kPresets = 1, kSettings = 2, kRebinding = 3, kControllerWarning = 4 };
    // The kinds of rows of a category.
    enum : int32_t { kBindingRow = 0, kHeadingRow = 1, kBlankRow = 2, kInvertRow = 3, kSensitivityRow = 4 };

    static constexpr float kShowDelay = 0.25f;
    static constexpr float kAnswerDelay = 0.5f;
    static constexpr float kSettleTime = 0.5f;
    // What a frame over the paused game counts for the delays (its game time stands).
    static constexpr float kPausedFrameStep = 1.0f / 30.0f;
    static constexpr float kSensitivityStep = 0.25f;
    static constexpr float kMinSensitivity = 0.25f;
    static constexpr float kMaxSensitivity = 2.75f;
    // Entries of the preset list (built-in and files together), in the front end and while paused.
    static constexpr int32_t kPresetRoom = 10;
    static constexpr int32_t kPausedPresetRoom = 7;
    // The id of the category list's load-preset item.
    static constexpr int32_t kLoadPresetId = 1;
    // Keyboard codes.
    static constexpr int32_t kEscapeKey = 1;
    static constexpr int32_t kReturnKey = 28;
    static constexpr int32_t kDeleteKey = 211;
    static constexpr int32_t kBackAction = 75;
    static constexpr int32_t kLeftAction = 76;
    static constexpr int32_t kRightAction = 77;
    static constexpr int32_t kDialogSlot = 0;
    static constexpr int32_t kWarningSlot = 3;
    // Answers of the accept-changes question.
    static constexpr int32_t kAnswerAccept = 1;
    static constexpr int32_t kAnswerDiscard = 3;

    struct sRow {
        int32_t kind = kBlankRow;
        // The control, heading or sensitivity it shows.
        cString name;
        cGuiElement* element = nullptr;
        bool selectable = false;
        bool visible = true;
    };

    // Null hosts take the installed one.
    explicit GIKeyboardSetup(cKeyboardSetupHost* host = nullptr);
    ~GIKeyboardSetup() override;

    // The screen the options view holds now, or null (dialog answers after it went do nothing).
    static GIKeyboardSetup* Current();

    void Create() override;
    void BuildGui() override;
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The options view: interface 12 when the player leaves or opens the general page.
    void SetViewLink(GIOptions::cViewLink* link) { viewLink = link; }
    // Whether the screen counts as shown over a paused game; by default the game flow's pause.
    void SetPaused(bool value) { pausedOverride = value ? 1 : 0; }

    void SetLevel(int32_t newLevel);
    void BuildSettingsRows();
    void RefreshRows();
    void UpdateSelection();
    void ChangeValue(int32_t step);
    bool UpdateVisibleRows(bool force);
    void Back();
    // The category list's and the preset list's choice of the item at index (its text, for the
    // preset list).
    void ChooseItem(int32_t index);
    static void OnPresetConfirm(int32_t answer);
    void ApplyChosenPreset();
    static void OnBackAnswer(int32_t answer);
    // Selects a row of the settings list (and the slot); the row must be selectable to be taken by
    // the list's navigation, but any row can be chosen so.
    void SelectRow(int32_t row, int32_t newSlot);

    int32_t Level() const { return level; }
    int32_t Slot() const { return slot; }
    int32_t SelectedRow() const;
    const cString& SelectedName() const { return selectedName; }
    bool SelectedIsNoBinding() const { return noBinding; }
    bool Changed() const { return changed; }
    float InputDelay() const { return inputDelay; }
    const cString& OpenCategory() const;
    const std::vector<sRow>& Rows() const { return rows; }
    // The list of levels 0 and 1 and the texts of its items.
    cGuiListbox* LevelList() const { return levelList; }
    const std::vector<cString>& LevelItems() const { return levelItems; }
    cGuiListbox* SettingsList() const { return settingsList; }
    // The texts a row shows: "main_Text", "var_1_Text", "var_2_Text", "var_Text" (empty without).
    cString RowText(int32_t row, const char* part) const;
    bool RowShowsConflict(int32_t row, int32_t slotIndex) const;
    // The slider position of a sensitivity row (4 x value - 1).
    int32_t RowSlider(int32_t row) const;
    cGuiText* ConflictText() const { return conflictText; }
    cGuiElement* HighlightFrame() const { return columnFrame; }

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
    bool Paused() const;
    bool PadStyle() const;
    void RebuildInputTables();
    void SetHelpButtons();
    void ShowLevelList();
    void FillCategoryList();
    void FillPresetList();
    void LeaveToOptions(int32_t page);
    void RefreshConflictText();
    void RefreshBindingRow(const sRow& row);
    void PlaceHighlight(cGuiElement* element);
    cGuiElement* AppendRow(cGuiElement* model, int32_t kind, const cString& name, bool selectable);
    int32_t RowOf(const cGuiElement* element) const;
    void ClickRow(int32_t row);
    void Rebind();
    void ReadSettingsInput();
    bool ControllerPresent() const;
    bool IsScrollElement(const cGuiElement* element) const;

    cKeyboardSetupHost* host = nullptr;
    GIOptions::cViewLink* viewLink = nullptr;
    cControlSetup* controls = nullptr;
    int32_t pausedOverride = -1;

    float inputDelay = 0.0f;
    cGuiLayer* listRoot = nullptr;
    cGuiLayer* pageRoot = nullptr;
    cGuiListbox* mainList = nullptr;
    cGuiListbox* ingameMainList = nullptr;
    cGuiListbox* levelList = nullptr;
    cGuiElement* itemTemplate = nullptr;
    cGuiListbox* settingsList = nullptr;
    cGuiElement* settingTemplate = nullptr;
    cGuiElement* sliderTemplate = nullptr;
    cGuiElement* toggleTemplate = nullptr;
    cGuiText* conflictText = nullptr;
    bool builtInPreset = true;
    cString presetPath;
    int32_t level = kCategories;
    std::array<int32_t, 5> remembered{};
    int32_t openCategory = -1;
    int32_t slot = 1;
    cString selectedName;
    bool noBinding = true;
    cGuiElement* highlighted = nullptr;
    bool inputSeen = false;
    bool skipFrame = false;
    // Return started the rebinding and has not been let go since: a slow frame can use up the
    // settle time while it is still held, and it would be bound in place of the key the player
    // is about to press.
    bool startKeyHeld = false;
    float settleTime = 0.0f;
    bool changed = false;
    bool warningDismissed = false;
    GScrollBar scrollBar;
    cGuiElement* scrollGroup = nullptr;
    cGuiElement* scrollUp = nullptr;
    cGuiElement* scrollDown = nullptr;
    cGuiElement* scrollThumb = nullptr;
    cGuiElement* columnFrame = nullptr;
    cGuiElement* listboxFrame = nullptr;
    cGuiElement* clipBox = nullptr;
    // The selected row (the list cannot highlight the rows that are not selectable).
    int32_t selectedRow = -1;
    int32_t firstVisible = -1;
    int32_t lastVisible = -1;
    float sliderStartValue = 0.0f;

    std::vector<sRow> rows;
    std::vector<cString> levelItems;
};
