#include "screens/options/KeyboardSetup.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/ControlPresetFiles.h"
#include "media/ControlSetup.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "media/XInputPad.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/ScreenHelpers.h"
#include "screens/options/KeyboardSetupHost.h"
#include "screens/options/SettingsPageParts.h"
#include "screens/views/MenuInput.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <utility>

namespace {

constexpr const char* kKeyboardListLayout = "FE_controls_PC_listbox";
constexpr const char* kKeyboardPageLayout = "FE_controls_PC";
constexpr float kReferenceWidth = 960.0f;
constexpr float kRowSpacing = 1.0f / 360.0f;
constexpr float kExtentMargin = 0.015f;
constexpr float kPresetItemWidth = 350.0f / kReferenceWidth;
constexpr float kPointerSlotSplit = 0.625f;
constexpr int32_t kSensitivityInvert = 3;
constexpr int32_t kSensitivityInvertPad = 4;
constexpr int32_t kControllerSlots = 8;
constexpr const char* kCancelItem = "FE.opt_cancel";

GIKeyboardSetup* g_current = nullptr;

bool IsInvertKind(int32_t kind) {
    return kind == kSensitivityInvert || kind == kSensitivityInvertPad;
}

cGuiText* TextOf(const cGuiElement* parent, const char* name) {
    return ClassCast<cGuiText>(FindBelow(parent, name));
}

unsigned char FirstCharacter(const cGuiText* text) {
    if (!text) return 0;
    if (!text->GetWideText().empty()) return static_cast<unsigned char>(text->GetWideText()[0] & 0xFF);
    const cString& key = text->GetTextKey();
    return key.Length() > 0 ? static_cast<unsigned char>(key.CStr()[0]) : 0;
}

cString Capitalised(const cString& name) {
    return cString("^").Concat(name);
}

// The slider position of a sensitivity value: 0 to 10 for 0.25 to 2.75.
int32_t SliderPosition(float value) {
    return static_cast<int32_t>(4.0f * value + 0.5f) - 1;
}

} // namespace

GIKeyboardSetup::GIKeyboardSetup(cKeyboardSetupHost* host)
    : GInterface(GIID_KEYBOARDSETUP), host(host ? host : cKeyboardSetupHost::Installed()) {
    g_current = this;
}

GIKeyboardSetup::~GIKeyboardSetup() {
    if (g_current == this) g_current = nullptr;
    if (cGuiManager* gui = cGuiManager::Instance())
        for (cGuiLayer* root : {listRoot, pageRoot})
            if (root) gui->DeleteElement(root);
}

GIKeyboardSetup* GIKeyboardSetup::Current() {
    return g_current;
}

void GIKeyboardSetup::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !listRoot) {
        listRoot = gui->GetScreen(cString(kKeyboardListLayout), true, false);
        pageRoot = gui->GetScreen(cString(kKeyboardPageLayout), true, false);
    }
    remembered.fill(0);
    slot = 1;
    BuildGui();
}

void GIKeyboardSetup::BuildGui() {
    mainList = ClassCast<cGuiListbox>(FindBelow(listRoot, "Main_Listbox"));
    ingameMainList = ClassCast<cGuiListbox>(FindBelow(listRoot, "Ingame_Main_Listbox"));
    conflictText = TextOf(listRoot, "SelectedConflict_Text");
    clipBox = FindBelow(pageRoot, "clipbox_Clipbox");
    settingsList = ClassCast<cGuiListbox>(FindBelow(clipBox, "Settings_Listbox"));
    settingTemplate = FindBelow(settingsList, "setting_Group");
    sliderTemplate = FindBelow(settingsList, "slider_Group");
    toggleTemplate = FindBelow(settingsList, "toggle_text_Group");
    // The scroll group is the page's own "slider_Group", not the row template of that name.
    scrollGroup = pageRoot ? pageRoot->FindChild("slider_Group") : nullptr;
    scrollUp = FindBelow(scrollGroup, "scroll_up_Icon");
    scrollDown = FindBelow(scrollGroup, "scroll_down_Icon");
    scrollThumb = FindBelow(scrollGroup, "slider_FrameBox");
    const cGuiElement* track = FindBelow(scrollGroup, "back_Icon");
    columnFrame = FindBelow(pageRoot, "column_FrameBox");
    listboxFrame = FindBelow(pageRoot, "listbox_FrameBox");
    if (settingsList) {
        settingsList->SetItemWidth(0.75f, false);
        scrollBar.Reset(settingsList);
    }
    SetShown(columnFrame, false);
    SetShown(listboxFrame, false);
    for (cGuiElement* element : {scrollUp, scrollDown, scrollThumb})
        if (element) element->SetEventHandler(this, false);
    scrollBar.Attach(scrollThumb, track && scrollThumb ? track->GetHeight() - scrollThumb->GetHeight() : 0.0f, scrollUp,
                     scrollDown);
    for (const char* name : {"main_Text", "var_1_Text", "var_2_Text"})
        if (cGuiText* text = TextOf(settingTemplate, name)) text->SetText(cString(), false);
    SetShown(FindBelow(settingTemplate, "conflict_1_Group"), false);
    SetShown(FindBelow(settingTemplate, "conflict_2_Group"), false);
    for (cGuiElement* model : {sliderTemplate, toggleTemplate})
        for (const char* name : {"arrow_left_Icon", "arrow_right_Icon", settings_page::kNotchGroup})
            if (cGuiElement* element = FindBelow(model, name)) element->SetEventHandler(this, false);
    for (cGuiElement* model : {settingTemplate, sliderTemplate, toggleTemplate})
        SetShown(model, false);
    for (cGuiLayer* root : {listRoot, pageRoot})
        SetShown(root, false);
}

void GIKeyboardSetup::CollectElements(std::vector<cGuiElement*>& out) {
    for (cGuiLayer* root : {listRoot, pageRoot})
        if (root) out.push_back(root);
}

bool GIKeyboardSetup::Paused() const {
    if (pausedOverride >= 0) return pausedOverride != 0;
    const cGameFlow* flow = GetGameFlow();
    return flow && flow->IsPaused();
}

bool GIKeyboardSetup::PadStyle() const {
    return host && host->PadStyle();
}

void GIKeyboardSetup::RebuildInputTables() {
    if (host) host->RebuildInputTables();
}

bool GIKeyboardSetup::ControllerPresent() const {
    const cInputDeviceManager* manager = cInputDeviceManager::Instance();
    if (!manager) return false;
    // The pads' slots always hold a device; only a connected one counts.
    for (int32_t i = 0; i < kControllerSlots; ++i) {
        const cInputDevice* device = manager->GetDevice(cInputDevice::kController, i);
        const auto* pad = dynamic_cast<const cXInputPad*>(device);
        if (device && (!pad || pad->IsConnected())) return true;
    }
    return false;
}

const cString& GIKeyboardSetup::OpenCategory() const {
    static const cString none;
    if (!controls || openCategory < 0 || openCategory >= static_cast<int32_t>(controls->CategoryOrder().size()))
        return none;
    return controls->CategoryOrder()[static_cast<size_t>(openCategory)];
}

void GIKeyboardSetup::OnShow() {
    controls = GetControlSetup();
    const bool paused = Paused();
    levelList = paused ? ingameMainList : mainList;
    SetShown(paused ? mainList : ingameMainList, false);
    itemTemplate = FindBelow(levelList, "MainListbox_Text");
    SetShown(itemTemplate, false);
    for (cGuiLayer* root : {listRoot, pageRoot})
        SetShown(root, true);
    if (levelList) {
        levelList->SetListener(this);
        levelList->SetVisible(true);
    }
    // The options page hides the help line as the view switches over to this screen: it names
    // this screen's keys from here on.
    if (GIHelp* help = FindHelpLine()) {
        help->SetInGameStyle(paused);
        help->Show();
    }
    SetLevel(kCategories);
    inputDelay = kShowDelay;
    builtInPreset = true;
    presetPath = cString();
}

void GIKeyboardSetup::OnHide() {
    SetShown(columnFrame, false);
    for (cGuiLayer* root : {listRoot, pageRoot})
        SetShown(root, false);
}

void GIKeyboardSetup::SetHelpButtons() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    using B = GIHelp::sButton;
    if (level == kSettings)
        help->SetButtons({{B{GIHelp::kGlyphBack, cString("globals.back"), 2},
                           B{GIHelp::kGlyphNavigate, cString("globals.navigate"), 2}, B{}, B{}, B{}}});
    else if (level == kRebinding)
        help->SetButtons({{B{}, B{}, B{}, B{}, B{}}});
    else
        help->SetButtons({{B{GIHelp::kGlyphSelect, cString("globals.select"), 2},
                           B{GIHelp::kGlyphNavigate, cString("globals.navigate"), 2},
                           B{GIHelp::kGlyphBack, cString("globals.back"), 2}, B{}, B{}}});
}

void GIKeyboardSetup::SetLevel(int32_t newLevel) {
    if (cInputActionMap* input = cInputActionMap::Instance()) input->Update(0.0f);
    settleTime = kSettleTime;
    skipFrame = true;
    const bool paused = Paused();
    SetFrame(listboxFrame, paused ? 1 : 0);
    if (newLevel == kSettings && level != kRebinding && level != kControllerWarning && !ControllerPresent() &&
        !warningDismissed && controls && controls->UsesController(OpenCategory())) {
        GetDialogBoxScreen()->ShowRequest(kWarningSlot, cString("FE_pc.cs_touchcontroller"), sDialogRequest::kNotice,
                                          nullptr, cString());
        level = kControllerWarning;
        return;
    }
    const int32_t before = level;
    level = newLevel;
    SetHelpButtons();
    if (levelList) {
        levelList->SetListener(nullptr);
        levelList->SetVisible(false);
        levelList->SetDisabled(true);
    }
    const bool betweenSettings =
        (before == kSettings || before == kRebinding) && (level == kSettings || level == kRebinding);
    if (settingsList && !betweenSettings) {
        settingsList->SetListener(nullptr);
        settingsList->SetVisible(false);
        settingsList->SetDisabled(true);
    }
    if (GIHelp* help = FindHelpLine()) help->ShowText(cString());
    SetShown(conflictText, false);
    SetShown(listboxFrame, level == kSettings || level == kRebinding);
    GIBackgrounds* backgrounds = GIBackgrounds::Instance();
    switch (level) {
    case kCategories:
        if (backgrounds)
            backgrounds->Select(settings_page::kFrontEndBackground, 0, 0, cString("^FE_pc.controls_categories"));
        FillCategoryList();
        break;
    case kPresets:
        if (backgrounds)
            backgrounds->Select(settings_page::kFrontEndBackground, 0, 0, cString("^FE_pc.controls_loadpreset"));
        FillPresetList();
        break;
    case kSettings:
        if (backgrounds && !paused) backgrounds->SetTitleText(Capitalised(OpenCategory()));
        if (before == kRebinding) {
            if (settingsList) settingsList->SetDisabled(false);
        } else {
            BuildSettingsRows();
        }
        if (settingsList) {
            settingsList->SetDisabled(false);
            settingsList->SetVisible(true);
            settingsList->SetListener(this);
        }
        SetShown(scrollGroup, true);
        break;
    case kRebinding:
        if (backgrounds && !paused) backgrounds->SetTitleText(cString("^FE_pc.controls_adjust"));
        // The list stays in sight, but no row can be chosen while the new input is awaited.
        if (settingsList) settingsList->SetDisabled(true);
        SetShown(scrollGroup, true);
        break;
    default:
        break;
    }
    if (level == kCategories || level == kPresets) ShowLevelList();
    DebugPrintf("GIKeyboardSetup: level %d", level);
}

void GIKeyboardSetup::ShowLevelList() {
    SetShown(scrollGroup, false);
    if (!levelList) return;
    levelList->LayoutItems();
    levelList->FitItemWidth(true, true);
    levelList->SetVisible(true);
    levelList->SetDisabled(false);
    levelList->SelectIndexSilently(std::clamp(remembered[static_cast<size_t>(level)], 0,
                                              std::max(0, static_cast<int32_t>(levelItems.size()) - 1)));
    levelList->SetListener(this);
    levelList->SetSelected(true);
}

void GIKeyboardSetup::FillCategoryList() {
    levelItems.clear();
    levelItems.emplace_back("FE_pc.controls_general");
    if (controls)
        for (const cString& name : controls->CategoryOrder())
            levelItems.push_back(name);
    levelItems.emplace_back("FE_pc.controls_loadpreset");
    if (!levelList) return;
    levelList->Clear();
    for (size_t i = 0; i < levelItems.size() && itemTemplate; ++i) {
        cGuiElement* item = itemTemplate->Clone(nullptr);
        if (auto* text = ClassCast<cGuiText>(item)) text->SetText(levelItems[i], true);
        levelList->InsertItemWithId(item, i + 1 == levelItems.size() ? kLoadPresetId : 0);
        item->SetVisible(true);
    }
}

void GIKeyboardSetup::FillPresetList() {
    levelItems = controls ? controls->PresetOrder() : std::vector<cString>();
    const int32_t builtIn = static_cast<int32_t>(levelItems.size());
    const int32_t room = (Paused() ? kPausedPresetRoom : kPresetRoom) - builtIn;
    const std::vector<cString> files = cControlPresetFiles::List(room);
    levelItems.insert(levelItems.end(), files.begin(), files.end());
    if (levelList) {
        levelList->Clear();
        for (size_t i = 0; i < levelItems.size() && itemTemplate; ++i) {
            cGuiElement* item = itemTemplate->Clone(nullptr);
            auto* text = ClassCast<cGuiText>(item);
            if (static_cast<int32_t>(i) < builtIn) {
                if (text) text->SetText(levelItems[i], true);
            } else {
                item->SetSize(kPresetItemWidth, item->GetHeight());
                if (text) text->SetTextWithWidth(levelItems[i], item->GetWidth(), false);
            }
            levelList->InsertItemWithId(item, 0);
            item->SetVisible(true);
        }
    }
    if (GIHelp* help = FindHelpLine()) help->ShowText(cString("FE_pc.cs_loadcontrollerpreset_help"));
}

cGuiElement* GIKeyboardSetup::AppendRow(cGuiElement* model, int32_t kind, const cString& name, bool selectable) {
    sRow row;
    row.kind = kind;
    row.name = name;
    row.selectable = selectable;
    const int32_t index = static_cast<int32_t>(rows.size());
    if (model && settingsList) {
        row.element = model->Clone(nullptr);
        row.element->SetEventHandler(this, false);
        settingsList->InsertItemWithId(row.element, static_cast<int32_t>(0xFFFF0000u | static_cast<uint32_t>(index)));
        row.element->SetVisible(true);
        settingsList->SetItemEnabled(index, selectable);
        // A heading is no item to choose, yet it reads as a heading rather than as a dimmed row.
        if (kind == kHeadingRow)
            if (cGuiText* main = TextOf(row.element, "main_Text"))
                main->SetStateColour(cGuiListbox::kDisabled, cVector4(0.85f, 0.7f, 0.3f, 1.0f));
        for (const char* part :
             {"var_1_Text", "var_2_Text", "arrow_left_Icon", "arrow_right_Icon", settings_page::kNotchGroup})
            if (cGuiElement* element = FindBelow(row.element, part)) element->SetEventHandler(this, false);
    }
    rows.push_back(row);
    return row.element;
}

void GIKeyboardSetup::BuildSettingsRows() {
    rows.clear();
    selectedRow = -1;
    if (settingsList) {
        settingsList->SetListener(nullptr);
        settingsList->Clear();
    }
    const ControlCategory* category = controls ? std::as_const(*controls).FindCategory(OpenCategory()) : nullptr;
    if (!category) return;
    for (const cString& name : category->entryOrder) {
        const bool control = category->actions.count(name) != 0;
        cGuiElement* element = AppendRow(settingTemplate, control ? kBindingRow : kHeadingRow, name, control);
        if (cGuiText* main = TextOf(element, "main_Text")) main->SetText(control ? name : Capitalised(name), true);
        if (control) RefreshBindingRow(rows.back());
    }
    if (!category->sensitivityOrder.empty()) {
        AppendRow(settingTemplate, kBlankRow, cString(), false);
        const size_t invertHeading = rows.size();
        cGuiElement* heading = AppendRow(settingTemplate, kHeadingRow, cString("FE_pc.cs_invert"), false);
        if (cGuiText* main = TextOf(heading, "main_Text")) main->SetText(cString("^FE_pc.cs_invert"), true);
        bool anyInvert = false;
        for (const cString& name : category->sensitivityOrder) {
            if (!IsInvertKind(category->sensitivities.at(name).kind)) continue;
            anyInvert = true;
            cGuiElement* element = AppendRow(toggleTemplate, kInvertRow, name, true);
            if (cGuiText* main = TextOf(element, "main_Text")) main->SetText(name, true);
            if (cGuiText* value = TextOf(element, "var_Text"))
                value->SetText(cString(controls->GetSensitivity(OpenCategory(), name) > 0.0f ? "FE.opt_normal"
                                                                                             : "FE.opt_inverted"),
                               true);
        }
        size_t sensitivityHeading = invertHeading;
        if (anyInvert) {
            AppendRow(settingTemplate, kBlankRow, cString(), false);
            AppendRow(settingTemplate, kHeadingRow, cString(), false);
            sensitivityHeading = rows.size() - 1;
        }
        rows[sensitivityHeading].name = "FE_pc.controls_sensitivities";
        if (cGuiText* main = TextOf(rows[sensitivityHeading].element, "main_Text"))
            main->SetText(cString("^FE_pc.controls_sensitivities"), true);
        for (const cString& name : category->sensitivityOrder) {
            if (IsInvertKind(category->sensitivities.at(name).kind)) continue;
            cGuiElement* element = AppendRow(sliderTemplate, kSensitivityRow, name, true);
            if (cGuiText* main = TextOf(element, "main_Text")) main->SetText(name, true);
            GIOptions::SetSliderValue(element, SliderPosition(controls->GetSensitivity(OpenCategory(), name)));
        }
    }
    if (settingsList) {
        settingsList->LayoutItems();
        settingsList->SetDisabled(false);
        settingsList->SetListener(this);
        settingsList->SetSelected(true);
    }
    const int32_t last = static_cast<int32_t>(rows.size()) - 1;
    SelectRow(std::min(remembered[kSettings], last), slot);
    scrollBar.Reset();
    if (!rows.empty() && rows.front().element && rows.back().element && clipBox) {
        const float extent = rows.back().element->GetCorner().y - rows.front().element->GetCorner().y +
                             rows.front().element->GetHeight() + kExtentMargin - clipBox->GetHeight();
        scrollBar.SetExtent(extent);
    } else {
        scrollBar.SetExtent(0.0f);
    }
    UpdateVisibleRows(false);
}

void GIKeyboardSetup::RefreshBindingRow(const sRow& row) {
    if (!controls || row.kind != kBindingRow) return;
    const cString& category = OpenCategory();
    for (int32_t s = 0; s < 2; ++s) {
        cGuiText* text = TextOf(row.element, s == 0 ? "var_1_Text" : "var_2_Text");
        if (text) text->SetText(controls->GetInputText(category, row.name, s), true);
        cGuiElement* conflict = FindBelow(row.element, s == 0 ? "conflict_1_Group" : "conflict_2_Group");
        SetShown(conflict, controls->FindConflict(category, row.name, s, nullptr));
        const float width = text ? text->GetTextWidth() / kReferenceWidth : 0.0f;
        if (cGuiElement* right = FindBelow(conflict, "Right_Text")) right->SetPosX(width + 10.0f / kReferenceWidth);
        if (cGuiElement* left = FindBelow(conflict, "Left_Text")) left->SetPosX(-width);
    }
}

void GIKeyboardSetup::RefreshRows() {
    for (const sRow& row : rows)
        RefreshBindingRow(row);
    RefreshConflictText();
}

int32_t GIKeyboardSetup::SelectedRow() const {
    return selectedRow;
}

void GIKeyboardSetup::SelectRow(int32_t row, int32_t newSlot) {
    if (row < 0 || row >= static_cast<int32_t>(rows.size())) return;
    selectedRow = row;
    slot = newSlot;
    if (settingsList) settingsList->SelectIndexSilently(row);
    remembered[kSettings] = row;
    UpdateSelection();
}

void GIKeyboardSetup::UpdateSelection() {
    const int32_t row = SelectedRow();
    if (row < 0 || row >= static_cast<int32_t>(rows.size())) return;
    const sRow& selected = rows[static_cast<size_t>(row)];
    selectedName = selected.name;
    noBinding = selected.kind != kBindingRow;
    if (noBinding) {
        slot = 1;
        highlighted = FindBelow(selected.element, "main_Text");
    } else {
        highlighted = FindBelow(selected.element, slot == 1 ? "var_2_Text" : "var_1_Text");
    }
    RefreshConflictText();
}

void GIKeyboardSetup::RefreshConflictText() {
    cString text;
    const bool conflict = !noBinding && controls && controls->FindConflict(OpenCategory(), selectedName, slot, &text);
    SetShown(conflictText, conflict);
    if (conflict && conflictText) conflictText->SetText(cString("FE_pc.controls_conflict|.: |").Concat(text), true);
}

void GIKeyboardSetup::ChangeValue(int32_t step) {
    const int32_t row = SelectedRow();
    if (!controls || row < 0 || row >= static_cast<int32_t>(rows.size())) return;
    const sRow& selected = rows[static_cast<size_t>(row)];
    if (selected.kind != kInvertRow && selected.kind != kSensitivityRow) return;
    const cString& category = OpenCategory();
    float value = controls->GetSensitivity(category, selected.name);
    if (selected.kind == kInvertRow) {
        value = -value;
        if (cGuiText* text = TextOf(selected.element, "var_Text"))
            text->SetText(cString(value > 0.0f ? "FE.opt_normal" : "FE.opt_inverted"), true);
    } else {
        value = std::clamp(value + static_cast<float>(step) * kSensitivityStep, kMinSensitivity, kMaxSensitivity);
        GIOptions::SetSliderValue(selected.element, SliderPosition(value));
    }
    controls->SetSensitivity(category, selected.name, value);
    changed = true;
}

cString GIKeyboardSetup::RowText(int32_t row, const char* part) const {
    if (row < 0 || row >= static_cast<int32_t>(rows.size())) return cString();
    const cGuiText* text = TextOf(rows[static_cast<size_t>(row)].element, part);
    return text ? text->GetTextKey() : cString();
}

bool GIKeyboardSetup::RowShowsConflict(int32_t row, int32_t slotIndex) const {
    if (row < 0 || row >= static_cast<int32_t>(rows.size())) return false;
    const cGuiElement* group =
        FindBelow(rows[static_cast<size_t>(row)].element, slotIndex == 0 ? "conflict_1_Group" : "conflict_2_Group");
    return group && group->IsShown();
}

int32_t GIKeyboardSetup::RowSlider(int32_t row) const {
    if (!controls || row < 0 || row >= static_cast<int32_t>(rows.size())) return -1;
    return SliderPosition(controls->GetSensitivity(OpenCategory(), rows[static_cast<size_t>(row)].name));
}

bool GIKeyboardSetup::UpdateVisibleRows(bool force) {
    if (!clipBox || rows.empty()) return false;
    const float clipTop = clipBox->GetCorner().y;
    const float clipBottom = clipTop + clipBox->GetHeight();
    firstVisible = lastVisible = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        sRow& row = rows[i];
        if (!row.element) continue;
        const float top = row.element->GetCorner().y;
        row.visible = top >= clipTop - 1e-4f && top + row.element->GetHeight() <= clipBottom + 1e-4f;
        if (!row.visible) continue;
        if (firstVisible < 0) firstVisible = static_cast<int32_t>(i);
        lastVisible = static_cast<int32_t>(i);
    }
    const int32_t selected = SelectedRow();
    if (firstVisible < 0 || selected < 0) return false;
    if (scrollBar.IsMoving() || force) {
        int32_t target = -1;
        if (selected < firstVisible) {
            for (int32_t i = firstVisible; i <= lastVisible && target < 0; ++i)
                if (rows[static_cast<size_t>(i)].selectable) target = i;
        } else if (selected > lastVisible) {
            for (int32_t i = lastVisible; i >= firstVisible && target < 0; --i)
                if (rows[static_cast<size_t>(i)].selectable) target = i;
        }
        if (target < 0) return false;
        SelectRow(target, slot);
        return true;
    }
    const float before = scrollBar.Offset();
    if (selected < firstVisible)
        scrollBar.ScrollUp(rows[static_cast<size_t>(selected)].element->GetHeight());
    else if (selected > lastVisible)
        scrollBar.ScrollDown(rows[static_cast<size_t>(selected)].element->GetHeight());
    // A bar at its end cannot bring the row in: the repetition stops.
    return scrollBar.Offset() != before;
}

void GIKeyboardSetup::PlaceHighlight(cGuiElement* element) {
    if (!columnFrame) return;
    if (!element) {
        SetShown(columnFrame, false);
        return;
    }
    const cVector3 corner = element->GetCorner();
    columnFrame->SetSize(element->GetWidth(), element->GetHeight() + kRowSpacing);
    columnFrame->SetAbsolutePosition({corner.x + columnFrame->GetPivotX() * columnFrame->GetWidth(),
                                      corner.y + columnFrame->GetPivotY() * columnFrame->GetHeight(),
                                      corner.z + 0.01f});
    SetShown(columnFrame, true);
}

void GIKeyboardSetup::LeaveToOptions(int32_t page) {
    GIOptions::pageNumber = page;
    if (!PadStyle()) RebuildInputTables();
    remembered.fill(0);
    SetShown(columnFrame, false);
    if (viewLink) viewLink->SelectInterface(GIOptions::INTF_OPTIONS);
}

void GIKeyboardSetup::Update(float time) {
    if (!IsShown()) return;
    // Over the paused game the screens get its standing game time: the delays count frames then,
    // or Return would never start a rebinding there.
    if (time <= 0.0f && Paused()) time = kPausedFrameStep;
    inputDelay = std::max(0.0f, inputDelay - time);
    const cInputDeviceManager* manager = cInputDeviceManager::Instance();
    const bool anyDown = manager && manager->AnyAssignedInputDown();
    settleTime = std::max(0.0f, settleTime - time);
    const bool wasDown = inputSeen;
    inputSeen = anyDown;
    if (wasDown && settleTime > 0.0f && (level == kSettings || (level == kRebinding && !noBinding))) return;
    if (skipFrame) {
        skipFrame = false;
        return;
    }
    const GIDialogBox* dialog = GIDialogBox::Instance();
    const bool dialogOpen = dialog && dialog->IsShown() && level != kControllerWarning;
    switch (level) {
    case kCategories:
        if (dialogOpen) return;
        if (IsMenuActionTriggered(kBackAction))
            LeaveToOptions(cOptionsHost::kMainPage);
        else
            SetShown(columnFrame, false);
        break;
    case kPresets:
        if (!dialogOpen && IsMenuActionTriggered(kBackAction)) SetLevel(kCategories);
        break;
    case kSettings:
        if (dialogOpen) return;
        ReadSettingsInput();
        if (level != kSettings) return;
        scrollBar.HandleInput(time);
        if (scrollBar.IsMoving()) UpdateVisibleRows(false);
        PlaceHighlight(noBinding ? nullptr : highlighted);
        break;
    case kRebinding:
        if (startKeyHeld) {
            const cInputDevice* keyboard = manager ? manager->GetAssignedDevice(cInputDevice::kKeyboard, 0) : nullptr;
            startKeyHeld = keyboard && keyboard->IsDown(kReturnKey);
            if (startKeyHeld) break;
        }
        if (!noBinding && anyDown) Rebind();
        break;
    case kControllerWarning:
        if (IsMenuActionTriggered(kBackAction) || ControllerPresent()) {
            if (IsMenuActionTriggered(kBackAction)) warningDismissed = true;
            GetDialogBoxScreen()->EnqueueSlot(kWarningSlot);
            SetLevel(kSettings);
        }
        break;
    default:
        break;
    }
}

void GIKeyboardSetup::ReadSettingsInput() {
    cInputDeviceManager* manager = cInputDeviceManager::Instance();
    int32_t type = -1, index = 0, key = -1;
    float value = 0.0f;
    if (manager && manager->FindMostActiveInput(type, index, key, value)) {
        const cInputRef input{type, index, nullptr, key, false};
        cString name;
        if (controls && type == cInputDevice::kController && input.IsAxis()) {
            controls->GetDeviceInputName(input, name);
            if (name.EqualsNoCase("Slider")) sliderStartValue = value;
        }
    }
    const cInputDevice* keyboard = manager ? manager->GetAssignedDevice(cInputDevice::kKeyboard, 0) : nullptr;
    if (keyboard && !noBinding && controls) {
        if (IsButtonNewlyPressed(*keyboard, kDeleteKey)) {
            controls->ClearInput(OpenCategory(), selectedName, slot);
            changed = true;
            RefreshRows();
        } else if (IsButtonNewlyPressed(*keyboard, kReturnKey) && inputDelay <= 0.0f) {
            UpdateSelection();
            SetLevel(kRebinding);
            startKeyHeld = true;
            return;
        }
    }
    if (IsMenuActionTriggered(kBackAction)) {
        Back();
        return;
    }
    if (IsMenuActionTriggered(kLeftAction)) {
        if (noBinding)
            ChangeValue(-1);
        else
            SelectRow(SelectedRow(), 0);
    }
    if (IsMenuActionTriggered(kRightAction)) {
        if (noBinding)
            ChangeValue(1);
        else
            SelectRow(SelectedRow(), 1);
    }
}

void GIKeyboardSetup::Rebind() {
    cInputDeviceManager* manager = cInputDeviceManager::Instance();
    int32_t type = -1, index = 0, key = -1;
    float value = 0.0f;
    if (!manager || !controls || !manager->FindMostActiveInput(type, index, key, value)) return;
    cInputRef input{type, index, nullptr, key, false};
    cString name;
    if (type == cInputDevice::kController) controls->GetDeviceInputName(input, name);
    input.slider = name.EqualsNoCase("Slider");
    // A slider rests where it was left: only a move away from there binds it.
    if (input.slider && value == sliderStartValue) return;
    if (type != cInputDevice::kKeyboard || key != kEscapeKey) {
        controls->SetInput(OpenCategory(), selectedName, slot, input, value);
        changed = true;
    }
    SetLevel(kSettings);
    RefreshRows();
}

void GIKeyboardSetup::Back() {
    if (!controls) return;
    if (!changed) {
        controls->RestoreBackup();
        remembered[kCategories] = openCategory + 1;
        SetLevel(kCategories);
        return;
    }
    // The labels go in as the box fills its options from the last: accept, discard, cancel.
    GIDialogBox* box = GetDialogBoxScreen();
    for (const char* label : {"FE.opt_cancel", "FE.opt_discard", "globals.accept"})
        box->PushOptionLabel(cString(label));
    box->ShowRequest(kDialogSlot, cString("FE.opt_acceptchanges"), sDialogRequest::kCheckpoint, &OnBackAnswer,
                     cString());
}

void GIKeyboardSetup::OnBackAnswer(int32_t answer) {
    GIKeyboardSetup* screen = Current();
    if (!screen || !screen->controls) return;
    if (answer == kAnswerAccept) {
        if (screen->host) screen->host->SaveProfile();
        screen->changed = false;
        screen->remembered[kCategories] = screen->openCategory + 1;
        screen->SetLevel(kCategories);
    } else if (answer == kAnswerDiscard) {
        screen->controls->RestoreBackup();
        screen->changed = false;
        screen->remembered[kCategories] = screen->openCategory + 1;
        screen->SetLevel(kCategories);
    }
    screen->inputDelay = kAnswerDelay;
    screen->RebuildInputTables();
}

void GIKeyboardSetup::ChooseItem(int32_t index) {
    if (!controls) return;
    if (level == kCategories) {
        const int32_t count = static_cast<int32_t>(levelItems.size());
        if (index < 0 || index >= count) return;
        remembered[kCategories] = index;
        if (index == count - 1) {
            SetLevel(kPresets);
            return;
        }
        if (index == 0) {
            if (GIOptions* options = GIOptions::Current()) options->returnToKeyboardSetup = true;
            if (Paused())
                if (GIBackgrounds* backgrounds = GIBackgrounds::Instance())
                    backgrounds->Select(-1, -1, 0, cString("FE.opt_title_main"));
            LeaveToOptions(cOptionsHost::kControlPage);
            return;
        }
        openCategory = index - 1;
        remembered[kSettings] = 0;
        changed = false;
        controls->SaveBackup();
        SetLevel(kSettings);
        if (Paused())
            if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) backgrounds->Select(-1, -1, 0, cString());
        return;
    }
    if (level != kPresets) return;
    if (index < 0 || index >= static_cast<int32_t>(levelItems.size()) ||
        levelItems[static_cast<size_t>(index)].EqualsNoCase(kCancelItem)) {
        SetLevel(kCategories);
        return;
    }
    remembered[kPresets] = index;
    const cString& name = levelItems[static_cast<size_t>(index)];
    builtInPreset = index < static_cast<int32_t>(controls->PresetOrder().size());
    if (!builtInPreset) {
        presetPath = cControlPresetFiles::PathOf(name);
        // Opened rather than looked up: the file system's listing may still hold a file gone since.
        if (presetPath.Length() == 0 || !cControlPresetFiles::HasHeader(presetPath)) return;
    }
    GIDialogBox* box = GetDialogBoxScreen();
    box->ShowRequest(kDialogSlot, cString("FE_pc.cs_loadpreset_confirm"), sDialogRequest::kYesNo, &OnPresetConfirm,
                     cString());
    box->SelectLastOption();
}

void GIKeyboardSetup::OnPresetConfirm(int32_t answer) {
    GIKeyboardSetup* screen = Current();
    if (!screen || answer != GIDialogBox::kAnswerYes) return;
    screen->ApplyChosenPreset();
    if (screen->host) screen->host->SaveProfile();
}

void GIKeyboardSetup::ApplyChosenPreset() {
    if (!controls) return;
    if (builtInPreset) {
        const int32_t index = remembered[kPresets];
        if (index >= 0 && index < static_cast<int32_t>(levelItems.size()))
            controls->ApplyBuiltInPreset(levelItems[static_cast<size_t>(index)]);
    } else {
        cControlPresetFiles files;
        files.Apply(presetPath, *controls);
    }
    SetLevel(kCategories);
}

int32_t GIKeyboardSetup::RowOf(const cGuiElement* element) const {
    for (const cGuiElement* e = element; e; e = e->GetParent())
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].element == e) return static_cast<int32_t>(i);
    return -1;
}

void GIKeyboardSetup::OnItemActivated(cGuiElement* item, cGuiListbox* list) {
    if (list != levelList || !list) return;
    const auto& items = list->GetItemList();
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return;
    ChooseItem(static_cast<int32_t>(found - items.begin()));
}

void GIKeyboardSetup::OnHighlightChanged(cGuiElement* item, cGuiListbox* list) {
    if (!list || !item) return;
    const auto& items = list->GetItemList();
    const auto found = std::find(items.begin(), items.end(), item);
    if (found == items.end()) return;
    const int32_t index = static_cast<int32_t>(found - items.begin());
    GIHelp* help = FindHelpLine();
    if (list == levelList && level == kCategories) {
        remembered[kCategories] = index;
        if (help && index < static_cast<int32_t>(levelItems.size()))
            help->ShowText(levelItems[static_cast<size_t>(index)].Concat("_help"));
    } else if (list == levelList && level == kPresets) {
        remembered[kPresets] = index;
        if (help) help->ShowText(cString("FE_pc.cs_loadcontrollerpreset_help"));
    } else if (list == settingsList && level == kSettings) {
        remembered[kSettings] = index;
        selectedRow = index;
        UpdateSelection();
        if (index < static_cast<int32_t>(rows.size())) rows[static_cast<size_t>(index)].visible = true;
        for (size_t guard = 0; guard <= rows.size() && UpdateVisibleRows(false); ++guard) {
        }
    }
}

bool GIKeyboardSetup::IsScrollElement(const cGuiElement* element) const {
    return element && (element == scrollUp || element == scrollDown || element == scrollThumb);
}

void GIKeyboardSetup::ClickRow(int32_t row) {
    const cGuiManager* gui = cGuiManager::Instance();
    const float x = gui ? gui->MouseState().x : 0.0f;
    SelectRow(row, x > kPointerSlotSplit ? 1 : 0);
}

void GIKeyboardSetup::OnPress(cGuiElement* element) {
    if (!element || level == kRebinding) return;
    if (element->GetKind() == kGuiClipBox) return;
    if (IsScrollElement(element)) {
        if (element == scrollUp) scrollBar.StartScroll(1);
        if (element == scrollDown) scrollBar.StartScroll(2);
        if (element == scrollThumb) scrollBar.BeginDrag();
        SetFrame(element, 2);
        return;
    }
    const cString& name = element->GetName();
    if (element->GetKind() == kGuiIcon) {
        const int32_t row = RowOf(element);
        if (row < 0) return;
        ClickRow(row);
        const auto* icon = ClassCast<cGuiIcon>(element);
        if (icon && icon->GetStateCount() > 1) {
            if (name.MatchesAt("arrow_left_Icon", 0)) ChangeValue(-1);
            if (name.MatchesAt("arrow_right_Icon", 0)) ChangeValue(1);
        }
        SetFrame(element, 2);
        return;
    }
    if (element->GetKind() == kGuiGroup) {
        if (const int32_t row = RowOf(element); row >= 0) ClickRow(row);
        return;
    }
    auto* text = ClassCast<cGuiText>(element);
    if (!text) return;
    text->SetAlpha(1.0f);
    switch (FirstCharacter(text)) {
    case GIHelp::kGlyphSelect:
        if ((level == kCategories || level == kPresets) && levelList) ChooseItem(levelList->GetSelectedIndex());
        return;
    case GIHelp::kGlyphBack:
        if (level == kCategories)
            LeaveToOptions(cOptionsHost::kMainPage);
        else if (level == kPresets)
            SetLevel(kCategories);
        else if (level == kSettings)
            Back();
        return;
    case GIHelp::kGlyphView:
        return;
    default:
        break;
    }
    const int32_t row = RowOf(element);
    if (row < 0 || level != kSettings) return;
    const bool second = name.EqualsNoCase("var_2_Text");
    if (!second && !name.EqualsNoCase("var_1_Text")) return;
    SelectRow(row, second ? 1 : 0);
    PlaceHighlight(highlighted);
    if (!noBinding) SetLevel(kRebinding);
}

void GIKeyboardSetup::OnRelease(cGuiElement* element) {
    if (!element || element->GetKind() == kGuiGroup || element->GetKind() == kGuiClipBox) return;
    if (element == scrollUp || element == scrollDown) scrollBar.StartScroll(0);
    if (element == scrollThumb) scrollBar.EndDrag();
    OnHoverChanged(element, element->IsHovered());
}

void GIKeyboardSetup::OnHoverChanged(cGuiElement* element, bool hovered) {
    if (!element || element->GetKind() == kGuiGroup || element->GetKind() == kGuiClipBox) return;
    if (element->GetKind() == kGuiText) {
        element->SetAlpha(hovered ? 0.5f : 1.0f);
        return;
    }
    if (element == scrollThumb && scrollBar.IsDragging()) return;
    SetFrame(element, hovered ? 1 : 0);
}

void GIKeyboardSetup::OnActivate(cGuiElement* element) {
    if (!element || !element->GetName().EqualsNoCase(settings_page::kNotchGroup) || level != kSettings) return;
    const int32_t row = RowOf(element);
    if (row < 0 || row != SelectedRow()) return;
    const cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    const int32_t step = GIOptions::SliderHitDirection(element, gui->MouseInput().leftDown, gui->MouseState().hit);
    if (step != 0) ChangeValue(step);
}
