#include "screens/options/Options.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/PlayerSettings.h"
#include "online/XenonSystemManager.h"
#include "online/telemetry/MetricsSystem.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/PleaseWait.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/multiplayer/OnlineChecks.h"
#include "screens/options/ControlLayout.h"
#include "screens/options/SettingsPageParts.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int32_t GIOptions::pageNumber = 0;

namespace {

constexpr const char* kOptionsLayout = "_Options";
constexpr const char* kOptionsPageLayout = "FE_options";
constexpr const char* kRowTemplates[4] = {"text_Group", "toggle_text_Group", "toggle_chkbox_Group", "slider_Group"};
constexpr const char* kMainItems[GIOptions::kMainItemCount] = {"^FE.opt_game",
                                                               "^FE.opt_audio",
                                                               "^FE.opt_video",
                                                               "^FE.opt_controls",
                                                               "^FE.opt_controllayout",
                                                               "^FE.opt_clantext",
                                                               "^FE.opt_downloaded_content"};
constexpr const char* kMainHelp[GIOptions::kMainItemCount] = {"FE.opt_game_help",
                                                              "FE.opt_audio_help",
                                                              "FE.opt_video_help",
                                                              "FE.opt_control_help",
                                                              "FE.opt_ctrl_layout",
                                                              "FE.opt_clantext_help",
                                                              "FE.opt_downloaded_content_help"};
constexpr const char* kMainTitle = "FE.opt_title_main";
constexpr int32_t kNotchCount = 9;
constexpr int32_t kDialogSlot = 0;
constexpr int32_t kClanTagSlot = 2;
constexpr int32_t kClanTagLength = 3;
constexpr float kMaxDelayStep = 0.03f;
constexpr const char* kClanTagLocale = "en-US";

GIOptions* g_currentOptions = nullptr;

const char* PageTitle(int32_t page) {
    switch (page) {
    case cOptionsHost::kGamePage:
        return "FE.opt_title_game";
    case cOptionsHost::kAudioPage:
        return "FE.opt_title_audio";
    case cOptionsHost::kVideoPage:
        return "FE.opt_title_video";
    case cOptionsHost::kControlPage:
        return "FE.opt_title_control";
    case cOptionsHost::kContentPage:
        return "FE.opt_title_dlc";
    default:
        return kMainTitle;
    }
}

bool ActionDown(int32_t action) {
    const cInputActionMap* input = cInputActionMap::Instance();
    return input && input->IsActionDown(action);
}

bool DialogShown() {
    const GIDialogBox* dialog = GIDialogBox::Instance();
    return dialog && dialog->IsShown();
}

bool OnlineActive() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    return online && online->IsActive();
}

void Ask(const char* message, void (*callback)(int32_t)) {
    GetDialogBoxScreen()->ShowRequest(kDialogSlot, cString(message), sDialogRequest::kYesNo, callback, cString());
}

cGuiText* TextOf(cGuiElement* parent, const char* name) {
    return ClassCast<cGuiText>(FindBelow(parent, name));
}

char16_t FirstCharacter(const cGuiElement* element) {
    const auto* text = ClassCast<cGuiText>(element);
    if (!text) return 0;
    if (!text->GetWideText().empty()) return text->GetWideText()[0];
    const cString& key = text->GetTextKey();
    return key.Length() > 0 ? static_cast<unsigned char>(key.CStr()[0]) : 0;
}

} // namespace

GIOptions::GIOptions(cOptionsHost* host) : GInterface(GIID_OPTIONS), host(host ? host : cOptionsHost::Installed()) {
    g_currentOptions = this;
}

GIOptions::~GIOptions() {
    if (g_currentOptions == this) g_currentOptions = nullptr;
    // The service must not finish an operation whose record goes with this screen.
    if (keyboardPending || verificationPending) CancelClanTagOperations();
    if (cOnlineKeyboard::Installed() == &keyboardEntry) cOnlineKeyboard::Install(nullptr);
    if (cGuiManager* gui = cGuiManager::Instance())
        for (cGuiLayer* root : {optionsRoot, pageRoot})
            if (root) gui->DeleteElement(root);
}

GIOptions* GIOptions::Current() {
    return g_currentOptions;
}

void GIOptions::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !optionsRoot) {
        optionsRoot = gui->GetScreen(cString(kOptionsLayout), true, false);
        pageRoot = gui->GetScreen(cString(kOptionsPageLayout), true, false);
    }
    rememberedMainIndex = 0;
    openedInGame = false;
    returnToKeyboardSetup = false;
    cOnlineKeyboard::Install(&keyboardEntry);
    BuildGui();
}

void GIOptions::BuildGui() {
    mainList = ClassCast<cGuiListbox>(FindBelow(optionsRoot, "Main_Listbox"));
    ingameMainList = ClassCast<cGuiListbox>(FindBelow(optionsRoot, "Ingame_Main_Listbox"));
    mainItemTemplate = FindBelow(optionsRoot, "MainListbox_Text");
    sfxSample = FindBelow(optionsRoot, "SfxVolume_Sound");
    speechSample = FindBelow(optionsRoot, "SpeechVolume_Sound");
    settingsList = ClassCast<cGuiListbox>(FindBelow(pageRoot, "Settings_Listbox"));
    newFrameBox = FindBelow(pageRoot, "New_FrameBox");
    newText = FindBelow(pageRoot, "New_Text");
    if (settingsList) settingsList->SetItemWidth(0.5f, true);
    for (int32_t kind = 0; kind < 4; ++kind) {
        rowTemplates[kind] = FindBelow(pageRoot, kRowTemplates[kind]);
        SetShown(rowTemplates[kind], false);
    }
    SetShown(mainItemTemplate, false);
    SetShown(newFrameBox, false);
    SetShown(newText, false);
    if (cGuiElement* notches = FindBelow(rowTemplates[cOptionsHost::kSliderRow], settings_page::kNotchGroup))
        notches->SetEventHandler(this, false);
    for (cGuiLayer* root : {optionsRoot, pageRoot})
        SetShown(root, false);
}

void GIOptions::CollectElements(std::vector<cGuiElement*>& out) {
    for (cGuiLayer* root : {optionsRoot, pageRoot})
        if (root) out.push_back(root);
}

bool GIOptions::InGame() const {
    if (inGameOverride >= 0) return inGameOverride != 0;
    const cGameFlow* flow = GetGameFlow();
    return flow && flow->IsPaused();
}

bool GIOptions::SceneRunning() const {
    const cGameFlow* flow = GetGameFlow();
    return flow && flow->State() >= cGameFlow::kStateLoadScene && flow->State() <= cGameFlow::kStatePause;
}

void GIOptions::SelectInterface(int32_t id) {
    DebugPrintf("GIOptions: select interface %d", id);
    if (viewLink) viewLink->SelectInterface(id);
}

void GIOptions::OnShow() {
    if (!openedInGame)
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance())
            backgrounds->Select(settings_page::kFrontEndBackground, 0, 0, cString(kMainTitle));
    if (host) host->TakeActive();
    const bool inGame = InGame();
    categoryList = inGame ? ingameMainList : mainList;
    SetShown(inGame ? mainList : ingameMainList, false);
    SetShown(optionsRoot, true);
    SetShown(categoryList, true);
    // The main menu hides its help line as it leaves; the options name their own keys there.
    if (GIHelp* help = FindHelpLine()) help->Show();
    if (pageNumber == cOptionsHost::kGamePage || pageNumber == cOptionsHost::kControlPage)
        OpenPage(pageNumber);
    else
        ShowMainPage();
    inputDelay = kInputDelay;
    rebuild = false;
}

void GIOptions::OnHide() {
    if (!InGame())
        if (GIHelp* help = FindHelpLine()) {
            help->SetInGameStyle(false);
            help->Hide();
        }
    for (cGuiLayer* root : {optionsRoot, pageRoot})
        SetShown(root, false);
}

void GIOptions::ShowMainPage() {
    contentChanged = false;
    // The press that brought the page up is still down this frame: the list must not take it.
    inputDelay = kInputDelay;
    if (GIHelp* help = FindHelpLine()) help->SetInGameStyle(InGame());
    if (returnToKeyboardSetup) {
        returnToKeyboardSetup = false;
        SelectInterface(INTF_KEYBOARDSETUP);
        return;
    }
    if (!host) return;
    host->TakeActive();
    pageNumber = cOptionsHost::kMainPage;
    if (cOptionsHost::ControlValues values; controlLayout && controlLayout->TakeControlValues(values))
        host->SetWorkingControlValues(values);
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) {
        if (InGame())
            backgrounds->Select(0, 0, 0, cString(kMainTitle));
        else
            backgrounds->SetTitleText(cString(kMainTitle));
    }
    const int32_t count = InGame() ? kMainItemCount - 1 : kMainItemCount;
    mainGreyed.assign(static_cast<size_t>(count), false);
    mainGreyed[4] = !host->PadStyle();
    if (count > 6) mainGreyed[6] = !host->HasContent();
    if (categoryList) {
        categoryList->SetListener(nullptr);
        categoryList->Clear();
        for (int32_t i = 0; i < count && mainItemTemplate; ++i) {
            cGuiElement* item = mainItemTemplate->Clone(nullptr);
            item->SetName(cString("Elem_").ConcatInt(i).Concat("_Text"));
            if (auto* text = ClassCast<cGuiText>(item)) text->SetText(cString(kMainItems[i]), true);
            categoryList->InsertItemWithId(item, i);
            item->SetVisible(true);
            categoryList->SetItemEnabled(i, !mainGreyed[static_cast<size_t>(i)]);
        }
        categoryList->LayoutItems();
        categoryList->FitItemWidth(true, true);
        categoryList->SetListener(this);
        categoryList->SetDisabled(false);
        // The list reads the arrows and Enter only while it has the focus.
        categoryList->SetSelected(true);
        categoryList->SelectIndexSilently(rememberedMainIndex);
    }
    rows.clear();
    rowValues.clear();
    rowElements.clear();
    highlightedRow = -1;
    if (settingsList) {
        settingsList->SetListener(nullptr);
        settingsList->SetSelected(false);
        settingsList->Clear();
    }
    for (cGuiElement* hidden : {sfxSample, speechSample, static_cast<cGuiElement*>(settingsList), newFrameBox, newText})
        SetShown(hidden, false);
    SetShown(pageRoot, false);
    RefreshHelpLine();
    ShowHelpText(rememberedMainIndex);
    DebugPrintf("GIOptions: main page, %d items", count);
}

void GIOptions::OpenPage(int32_t page) {
    if (!host) return;
    pageNumber = page;
    BuildPage(cString(PageTitle(page)), host->Rows(page));
}

void GIOptions::BuildPage(const cString& title, const std::vector<cOptionsHost::sRow>& pageRows) {
    if (categoryList) {
        categoryList->SetListener(nullptr);
        categoryList->Clear();
        categoryList->SetSelected(false);
        categoryList->SetDisabled(true);
    }
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) backgrounds->SetTitleText(title);
    rows = pageRows;
    // The Enter that opened the page must not accept it in the same frame.
    inputDelay = kInputDelay;
    rowElements.assign(rows.size(), nullptr);
    rowValues.assign(rows.size(), cString());
    if (settingsList) {
        settingsList->SetListener(nullptr);
        settingsList->Clear();
        for (size_t i = 0; i < rows.size(); ++i) {
            cGuiElement* model = rowTemplates[std::clamp(rows[i].kind, 0, 3)];
            if (!model) continue;
            cGuiElement* row = model->Clone(nullptr);
            row->SetEventHandler(this, false);
            for (const char* arrow : {"arrow_left_Icon", "arrow_right_Icon", settings_page::kNotchGroup})
                if (cGuiElement* element = FindBelow(row, arrow)) element->SetEventHandler(this, false);
            if (cGuiText* label = TextOf(row, "main_Text")) label->SetText(rows[i].label, true);
            settingsList->InsertItemWithId(row, static_cast<int32_t>(i));
            row->SetVisible(true);
            rowElements[i] = row;
        }
        settingsList->LayoutItems();
        SetShown(pageRoot, true);
        settingsList->SetVisible(true);
        settingsList->SetListener(this);
        settingsList->SetDisabled(false);
        // The page's rows take the focus from the categories: the arrows step them now.
        settingsList->SetSelected(true);
    }
    SetShown(newFrameBox, true);
    SetShown(newText, InGame());
    RefreshValues();
    highlightedRow = -1;
    // The first row that can be changed: a row a running scene holds (the language) is passed over.
    int32_t first = rows.empty() ? -1 : 0;
    while (first >= 0 && first < static_cast<int32_t>(rows.size()) && !host->IsRowActive(pageNumber, first))
        ++first;
    HighlightRow(first < static_cast<int32_t>(rows.size()) ? first : -1);
    RefreshHelpLine();
    if (rebuild)
        rebuild = false;
    else
        dirty = false;
    DebugPrintf("GIOptions: page %d, %d rows", pageNumber, static_cast<int32_t>(rows.size()));
}

void GIOptions::HighlightRow(int32_t row) {
    if (row >= static_cast<int32_t>(rows.size()) || (row >= 0 && host && !host->IsRowActive(pageNumber, row))) row = -1;
    highlightedRow = row;
    if (settingsList && row >= 0) settingsList->SelectIndexSilently(row);
    ShowHelpText(row);
    if (pageNumber == cOptionsHost::kAudioPage) {
        SetShown(speechSample, row == 2);
        SetShown(sfxSample, row == 3);
    }
}

void GIOptions::ShowHelpText(int32_t row) {
    if (pageNumber == cOptionsHost::kMainPage)
        helpText = row >= 0 && row < kMainItemCount ? cString(kMainHelp[row]) : cString();
    else
        helpText =
            row >= 0 && row < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(row)].help : cString();
    if (GIHelp* help = FindHelpLine()) help->ShowText(helpText);
}

void GIOptions::RefreshHelpLine() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    using B = GIHelp::sButton;
    if (pageNumber == cOptionsHost::kMainPage) {
        help->SetButtons({{B{GIHelp::kGlyphBack, cString("globals.back"), 2},
                           B{GIHelp::kGlyphNavigate, cString("globals.navigate"), 2},
                           B{GIHelp::kGlyphSelect, cString("globals.select"), 2}, B{}, B{}}});
    } else if (pageNumber == cOptionsHost::kContentPage) {
        help->SetButtons({{B{GIHelp::kGlyphSelect, cString("globals.accept"), 2},
                           B{GIHelp::kGlyphNavigate, cString("globals.navigate"), 2},
                           B{GIHelp::kGlyphChange, cString("globals.change"), 2},
                           B{GIHelp::kGlyphBack, cString("globals.cancel"), 2}, B{}}});
    } else {
        const bool layout = pageNumber == cOptionsHost::kControlPage && host && host->PadStyle();
        help->SetButtons(
            {{B{GIHelp::kGlyphSelect, cString("globals.accept"), 2},
              B{GIHelp::kGlyphView, cString("globals.default"), 2},
              B{GIHelp::kGlyphNavigate, cString("globals.navigate"), 2},
              layout ? B{kLayoutGlyph, cString("FE.layout"), 2} : B{GIHelp::kGlyphChange, cString("globals.change"), 2},
              B{GIHelp::kGlyphBack, cString("globals.cancel"), 2}}});
    }
}

void GIOptions::RefreshValues() {
    if (!host || pageNumber == cOptionsHost::kMainPage) return;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t row = static_cast<int32_t>(i);
        rowValues[i] = host->ValueText(pageNumber, row);
        cGuiElement* element = i < rowElements.size() ? rowElements[i] : nullptr;
        if (!element) continue;
        if (rows[i].kind == cOptionsHost::kSliderRow)
            SetSliderValue(element, host->SliderValue(pageNumber, row));
        else if (cGuiText* value = TextOf(element, "var_Text"))
            value->SetText(rowValues[i], true);
        const bool active = host->IsRowActive(pageNumber, row);
        element->SetDisabled(!active);
        if (settingsList) settingsList->SetItemEnabled(row, active);
    }
    host->Preview(pageNumber);
}

void GIOptions::ChangeValue(int32_t direction) {
    if (!host || pageNumber == cOptionsHost::kMainPage || highlightedRow < 0 ||
        !host->IsRowActive(pageNumber, highlightedRow))
        return;
    dirty = true;
    host->Step(pageNumber, highlightedRow, direction);
    // A speech or effects step plays its sample again.
    if (pageNumber == cOptionsHost::kAudioPage && highlightedRow >= 2) {
        cGuiElement* sample = highlightedRow == 2 ? speechSample : sfxSample;
        SetShown(sample, false);
        SetShown(sample, true);
    }
    RefreshValues();
}

void GIOptions::SetSliderValue(cGuiElement* row, int32_t value) {
    cGuiElement* notches = FindBelow(row, settings_page::kNotchGroup);
    for (int32_t i = 1; i <= kNotchCount; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "slider0%d_Icon", i);
        SetFrame(FindBelow(notches ? notches : row, name), i < value ? 1 : (i == value ? 2 : 0));
    }
}

int32_t GIOptions::NotchStep(int32_t notch, int32_t frame) {
    if (frame == 0) return notch == 1 ? 0 : 1;
    if (frame == 1) return notch == kNotchCount ? 0 : -1;
    if (frame == 2) return notch == 1 ? -1 : (notch == kNotchCount ? 1 : 0);
    return 0;
}

int32_t GIOptions::SliderHitDirection(cGuiElement* notchGroup, bool buttonDown, const cGuiElement* hovered) {
    if (!notchGroup || notchGroup->GetKind() != kGuiGroup || !buttonDown || !hovered) return 0;
    for (int32_t i = 1; i <= kNotchCount; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "slider0%d_Icon", i);
        const auto* icon = ClassCast<cGuiIcon>(notchGroup->FindChild(name));
        if (icon && icon == hovered) return NotchStep(i, icon->GetCurrentState());
    }
    return 0;
}

void GIOptions::ChooseMainItem(int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(mainGreyed.size()) || mainGreyed[static_cast<size_t>(item)]) return;
    // The Enter that ends the clan tag's entry box reaches the list too: while the tag is still
    // being typed or checked, it must not open the box again over the tag.
    if (keyboardPending || verificationPending) return;
    rememberedMainIndex = item;
    openedInGame = InGame();
    switch (item) {
    case 0:
        OpenPage(cOptionsHost::kGamePage);
        break;
    case 1:
        OpenPage(cOptionsHost::kAudioPage);
        break;
    case 2:
        OpenPage(cOptionsHost::kVideoPage);
        break;
    case 3:
        SelectInterface(INTF_KEYBOARDSETUP);
        break;
    case 4:
        PassControlValuesToLayout();
        SelectInterface(INTF_CONTROLLAYOUT);
        break;
    case 5:
        // The clan tag is the online service's: without a link or a signed-in online user the
        // check's dialog says why, and nothing else happens.
        if (!CheckNetworkLink() || !CheckOnlineSignIn(false)) return;
        openedInGame = false;
        OpenClanTagKeyboard();
        break;
    case 6:
        OpenPage(cOptionsHost::kContentPage);
        break;
    default:
        break;
    }
    if (openedInGame)
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) backgrounds->Select(-1, -1, 0, cString());
}

void GIOptions::PassControlValuesToLayout() {
    if (host && controlLayout) controlLayout->SetControlValues(host->WorkingControlValues());
}

void GIOptions::Default() {
    if (!host || pageNumber < cOptionsHost::kGamePage || pageNumber > cOptionsHost::kControlPage) return;
    dirty = true;
    rebuild = true;
    host->ResetPage(pageNumber);
    host->ApplyWorking();
}

void GIOptions::AskOrCommit() {
    if (host && (host->PadStyle() || contentChanged)) {
        if (contentChanged)
            Ask("FE_xbox.xsm_dlcchanged", &CommitAnswer);
        else if (OnlineActive())
            Ask("FE_xbox.xsm_saveconfirm", &CommitAnswer);
        else
            Commit();
    } else {
        Commit();
    }
    inputDelay = kInputDelay;
}

void GIOptions::Accept(bool throughList) {
    if (!host) return;
    if (throughList && inputDelay > 0.0f) return;
    if (pageNumber == cOptionsHost::kMainPage) {
        ChooseMainItem(categoryList ? categoryList->GetSelectedId() : rememberedMainIndex);
        return;
    }
    if (pageNumber == cOptionsHost::kContentPage) contentChanged = true;
    if (pageNumber == cOptionsHost::kVideoPage) {
        const bool changed = host->ResolutionChanged();
        host->ApplyWorking();
        if (throughList) {
            FinishVideoApply(changed);
            return;
        }
    }
    AskOrCommit();
}

void GIOptions::FinishVideoApply(bool resolutionChanged) {
    if (!host->PadStyle() && !contentChanged && !resolutionChanged) {
        Commit();
    } else if (contentChanged) {
        Ask("FE_xbox.xsm_dlcchanged", &CommitAnswer);
    } else if (resolutionChanged) {
        GetDialogBoxScreen()->ShowRequest(kDialogSlot, cString("FE.opt_vid_res_confirm"), sDialogRequest::kYesNo,
                                          &ResolutionConfirmAnswer, cString(), kResolutionTimeout,
                                          GIDialogBox::kAnswerNo, cString(kCountdownName));
    } else if (OnlineActive()) {
        Ask("FE_xbox.xsm_saveconfirm", &CommitAnswer);
    } else {
        Commit();
    }
    inputDelay = kInputDelay;
}

void GIOptions::ResolutionConfirmAnswer(int32_t answer) {
    GIOptions* options = Current();
    if (!options) return;
    options->RefreshHelpLine();
    if (answer == GIDialogBox::kAnswerYes)
        options->Commit();
    else if (answer == GIDialogBox::kAnswerNo)
        options->RevertResolution();
}

void GIOptions::RevertResolution() {
    DebugPrintf("GIOptions: the display mode goes back");
    if (host) host->RevertResolution();
}

void GIOptions::SaveOptions() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    if (!sPlayerSettings::Current().XboxCompatibilityMode || !online || !online->IsActive()) {
        SaveOptionsAnswer(GIDialogBox::kAnswerYes);
        return;
    }
    GetDialogBoxScreen()->ShowRequest(0, cString("FE_xbox.xsm_saveconfirm"), sDialogRequest::kYesNo,
                                      &GIOptions::SaveOptionsAnswer, cString());
}

void GIOptions::SaveOptionsAnswer(int32_t answer) {
    if (answer != GIDialogBox::kAnswerYes) {
        sPlayerSettings::RestorePreviousInputModifiers();
        return;
    }
    // Without a host (no game object) there is nothing to apply the options to or save them in.
    cOptionsHost* host = cOptionsHost::Installed();
    if (!host) return;
    host->ApplyActive();
    host->Save(false);
}

void GIOptions::CommitAnswer(int32_t answer) {
    GIOptions* options = Current();
    if (options && answer == GIDialogBox::kAnswerYes) options->Commit();
}

void GIOptions::Commit() {
    if (!host) return;
    const cOptionsHost::sCommit commit = host->MakeWorkingActive();
    if (commit.reportHardware) SendSettingsRecord();
    host->Save(commit.restartNeeded);
    DebugPrintf("GIOptions: committed page %d", pageNumber);
    if (!contentChanged) {
        host->ApplyActive();
        ShowMainPage();
        return;
    }
    host->ClearNewContent();
    if (settingsList) {
        settingsList->SetDisabled(true);
        settingsList->SetVisible(false);
    }
    contentChanged = false;
    // The content's data is read anew from the title on.
    if (cGameFlow* flow = GetGameFlow()) {
        if (SceneRunning()) flow->RequestState(cGameFlow::kStateTerminate);
        flow->RequestState(cGameFlow::kStateTitle);
    }
}

void GIOptions::SendSettingsRecord() {
    const cOptionsHost::Pairs pairs = host->SettingsRecord();
    DebugPrintf("GIOptions: settings record, %d fields", static_cast<int32_t>(pairs.size()));
    if (MMetricsSystem* metrics = MMetricsSystem::Instance()) metrics->SendHardware(pairs);
    host->MarkHardwareReported();
}

void GIOptions::Discard() {
    if (!host) return;
    if (!dirty) {
        host->ApplyActive();
        ShowMainPage();
        return;
    }
    Ask("FE.opt_discardchanges", &DiscardAnswer);
}

void GIOptions::DiscardAnswer(int32_t answer) {
    GIOptions* options = Current();
    if (!options) return;
    if (answer == GIDialogBox::kAnswerYes) {
        options->host->ApplyActive();
        options->ShowMainPage();
    }
    options->RefreshHelpLine();
}

void GIOptions::Leave() {
    ShowPleaseWait(false);
    helpText = cString();
    if (GIHelp* help = FindHelpLine()) help->ShowText(cString());
    rememberedMainIndex = 0;
    openedInGame = false;
    DebugPrintf("GIOptions: leave");
    if (viewLink) viewLink->Leave();
}

void GIOptions::ShowPleaseWait(bool shown) {
    const cScreenTable* table = cScreenTable::Instance();
    auto* wait = table ? static_cast<GIPleaseWait*>(table->Get(GIID_PLEASEWAIT)) : nullptr;
    if (!wait) return;
    if (shown)
        wait->Show(true);
    else
        wait->Hide();
}

void GIOptions::OpenClanTagKeyboard() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    const int32_t user = online && online->IsActive() ? online->GetActiveUserIndex() : 0;
    keyboardOperation = sOnlineOperation{};
    clanTagDefault.clear();
    if (host) {
        const cString text = host->ActiveClanText();
        for (int32_t i = 0; i < text.Length(); ++i)
            clanTagDefault.push_back(static_cast<unsigned char>(text.CStr()[i]));
    }
    clanTagBuffer.assign(kClanTagLength + 1, u'\0');
    const uint32_t answer =
        cOnlineService::Get().ShowKeyboardUI(user, 0, clanTagDefault.c_str(), nullptr, nullptr, clanTagBuffer.data(),
                                             kClanTagLength + 1, &keyboardOperation);
    // A keyboard refused outright leaves nothing to wait for.
    keyboardPending = answer == kOnlineIoPending;
}

void GIOptions::StartClanTagVerification() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    const int32_t user = online && online->IsActive() ? online->GetActiveUserIndex() : 0;
    verificationOperation = sOnlineOperation{};
    std::fill(verificationResults.begin(), verificationResults.end(), uint8_t{0});
    const std::vector<std::u16string> strings = {std::u16string(clanTagBuffer.c_str())};
    const uint32_t answer = cOnlineService::Get().StringVerify(user, kClanTagLocale, strings,
                                                               static_cast<uint32_t>(verificationResults.size()),
                                                               verificationResults.data(), &verificationOperation);
    // A call refused outright finishes as a verification without a result, which is tried again.
    if (answer != kOnlineIoPending) verificationOperation.result = answer;
    verificationPending = true;
}

void GIOptions::ClanTagRetryAnswer(int32_t answer) {
    if (answer == GIDialogBox::kAnswerAccept)
        if (GIOptions* options = Current()) options->OpenClanTagKeyboard();
}

void GIOptions::CancelClanTagOperations() {
    cOnlineService& service = cOnlineService::Get();
    if (keyboardPending) service.CancelOperation(&keyboardOperation);
    if (verificationPending) service.CancelOperation(&verificationOperation);
    clanTagBuffer.assign(kClanTagLength + 1, u'\0');
    keyboardOperation = sOnlineOperation{};
    verificationOperation = sOnlineOperation{};
    keyboardPending = false;
    verificationPending = false;
}

bool GIOptions::ClanTagBack() {
    if (!verificationPending || !ActionDown(kBackAction)) return false;
    ShowPleaseWait(false);
    CancelClanTagOperations();
    return true;
}

int32_t GIOptions::ClanTagVerificationResult() const {
    if (cOnlineService::Get().GetOperationResult(&verificationOperation, nullptr) != kOnlineSuccess)
        return kNoVerification;
    uint16_t count = 0;
    std::memcpy(&count, verificationResults.data(), sizeof(count));
    if (count == 0) return kNoVerification;
    int32_t code = 0;
    std::memcpy(&code, verificationResults.data() + 2, sizeof(code));
    return code;
}

void GIOptions::ClanTagSteps(float time) {
    cOnlineService& service = cOnlineService::Get();
    verificationTimer += time;
    if (keyboardPending && service.OperationFinished(&keyboardOperation)) {
        keyboardPending = false;
        if (service.GetOperationResult(&keyboardOperation, nullptr) != kOnlineSuccess) return;
        clanTagBuffer[kClanTagLength] = u'\0';
        bool failed = false;
        for (int32_t i = 0; i < kClanTagLength && !failed; ++i)
            failed = FilterNameCharacter(&clanTagBuffer[static_cast<size_t>(i)]);
        if (failed) {
            GetDialogBoxScreen()->ShowRequest(kClanTagSlot, cString("fe.clantag_chars"), sDialogRequest::kAcknowledge,
                                              &ClanTagRetryAnswer, cString());
            return;
        }
        verificationTimer = 0.0f;
        StartClanTagVerification();
        ShowPleaseWait(true);
        return;
    }
    if (!verificationPending || !service.OperationFinished(&verificationOperation)) return;
    verificationPending = false;
    const int32_t result = ClanTagVerificationResult();
    if (result == kNoVerification) {
        if (verificationTimer > kClanTagTimeout) {
            ShowPleaseWait(false);
            GetDialogBoxScreen()->ShowRequest(kClanTagSlot, cString("FE.clantag_verto"), sDialogRequest::kAcknowledge,
                                              &IgnoreAnswer, cString());
        } else {
            StartClanTagVerification();
        }
        return;
    }
    ShowPleaseWait(false);
    if (result != 0) {
        GetDialogBoxScreen()->ShowRequest(kClanTagSlot, cString("fe.clantag_filter"), sDialogRequest::kAcknowledge,
                                          &ClanTagRetryAnswer, cString());
        return;
    }
    std::string narrow;
    for (char16_t c : std::u16string(clanTagBuffer.c_str()))
        narrow.push_back(static_cast<char>(c & 0xFF));
    if (host) host->SetWorkingClanText(cString(narrow.c_str()));
    DebugPrintf("GIOptions: clan tag \"%s\" accepted", narrow.c_str());
    AskOrCommit();
}

void GIOptions::Update(float time) {
    if (!IsShown()) return;
    if (ClanTagBack()) return;
    ClanTagSteps(time);
    if (inputDelay > 0.0f) {
        // The paused game's screens are updated with its game time, which stands: there the
        // delay counts frames at the longest step, or the pause menu's options would never take
        // a key again.
        const float step = time <= 0.0f && InGame() ? kMaxDelayStep : std::min(time, kMaxDelayStep);
        inputDelay = std::max(0.0f, inputDelay - step);
        return;
    }
    RefreshValues();
    if (DialogShown() || verificationPending || keyboardPending) return;
    const bool settingsPage = pageNumber != cOptionsHost::kMainPage;
    if (ActionDown(kBackAction)) {
        if (settingsPage)
            Discard();
        else
            Leave();
        return;
    }
    if (pageNumber >= cOptionsHost::kGamePage && pageNumber <= cOptionsHost::kControlPage && ActionDown(kDefaultAction))
        Default();
    if (host && host->PadStyle() && pageNumber == cOptionsHost::kControlPage && ActionDown(kLayoutAction)) {
        PassControlValuesToLayout();
        SelectInterface(INTF_CONTROLLAYOUT);
        return;
    }
    if (settingsPage) {
        if (ActionDown(kLeftAction)) ChangeValue(-1);
        if (ActionDown(kRightAction)) ChangeValue(1);
    }
    if (rebuild) OpenPage(pageNumber);
}

void GIOptions::OnItemActivated(cGuiElement* item, cGuiListbox* list) {
    if (inputDelay > 0.0f) return;
    if (list == categoryList && pageNumber == cOptionsHost::kMainPage)
        ChooseMainItem(list->GetItemId(item));
    else if (list == settingsList)
        Accept(true);
}

void GIOptions::OnHighlightChanged(cGuiElement* item, cGuiListbox* list) {
    const int32_t index = item ? list->GetItemId(item) : -1;
    if (list == settingsList && pageNumber != cOptionsHost::kMainPage)
        HighlightRow(index);
    else if (list == categoryList)
        ShowHelpText(index);
}

void GIOptions::OnPress(cGuiElement* element) {
    if (!element) return;
    const cString& name = element->GetName();
    if (name.EqualsNoCase("arrow_left_Icon") || name.EqualsNoCase("arrow_right_Icon")) {
        for (size_t i = 0; i < rowElements.size(); ++i)
            if (rowElements[i] && FindBelow(rowElements[i], name.CStr()) == element)
                HighlightRow(static_cast<int32_t>(i));
        ChangeValue(name.EqualsNoCase("arrow_left_Icon") ? -1 : 1);
        SetFrame(element, 2);
        return;
    }
    if (element->GetKind() == kGuiGroup && name.EqualsNoCase(settings_page::kNotchGroup)) return;
    if (element->GetKind() == kGuiGroup) {
        for (size_t i = 0; i < rowElements.size(); ++i)
            if (rowElements[i] == element && !element->IsDisabled()) HighlightRow(static_cast<int32_t>(i));
        return;
    }
    if (element->GetKind() != kGuiText || inputDelay > 0.0f) return;
    switch (FirstCharacter(element)) {
    case kDefaultGlyph:
        Default();
        break;
    case kAcceptGlyph:
        Accept(false);
        break;
    case kBackGlyph:
        if (pageNumber == cOptionsHost::kMainPage)
            Leave();
        else
            Discard();
        break;
    case kLayoutGlyph:
        if (pageNumber == cOptionsHost::kControlPage) {
            PassControlValuesToLayout();
            SelectInterface(INTF_CONTROLLAYOUT);
        }
        break;
    default:
        break;
    }
}

void GIOptions::OnActivate(cGuiElement* element) {
    if (!element || !element->GetName().EqualsNoCase(settings_page::kNotchGroup)) return;
    const cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    const int32_t step = SliderHitDirection(element, gui->MouseInput().leftDown, gui->MouseState().hit);
    if (step == 0) return;
    for (size_t i = 0; i < rowElements.size(); ++i)
        if (rowElements[i] && FindBelow(rowElements[i], settings_page::kNotchGroup) == element)
            HighlightRow(static_cast<int32_t>(i));
    ChangeValue(step);
}

void GIOptions::OnRelease(cGuiElement* element) {
    OnHoverChanged(element, element && element->IsHovered());
}

void GIOptions::OnHoverChanged(cGuiElement* element, bool hovered) {
    if (!element || element->GetKind() == kGuiGroup) return;
    if (element->GetKind() == kGuiText)
        element->SetAlpha(hovered ? 0.5f : 1.0f);
    else if (element->GetKind() == kGuiIcon)
        SetFrame(element, hovered ? 1 : 0);
}
