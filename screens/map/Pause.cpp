#include "screens/map/Pause.h"

#include "core/Automation.h"
#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputActionMap.h"
#include "media/PlayerSettings.h"
#include "mission/HintSystem.h"
#include "mission/Objective.h"
#include "mission/Objectives.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/SessionChecks.h"
#include "screens/map/MultiInGame.h"
#include "screens/map/PauseMenuHost.h"
#include "screens/map/PauseMenuShared.h"
#include "screens/views/InGameView.h"
#include "screens/views/OptionsView.h"
#include "script/ScriptHost.h"
#include "script/ScriptState.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kSingleLayout = "GUI_pause_single";
constexpr const char* kTipLayout = "GUI_pause_tip";
constexpr const char* kObjectivesLayout = "GUI_pause_objectives";
constexpr const char* kEntryKeys[GIPause::kEntryCount] = {
    "ingame.pause_resume",  "ingame.pause_tips", "ingame.pause_points", "ingame.pause_options",
    "ingame.pause_restart", "ingame.pause_quit", "ingame.pause_exit"};
constexpr const char* kPausedTitle = "ingame.paused";
constexpr const char* kMultiTitle = "ingame.pause_multi_title";
constexpr const char* kRestartQuestion = "globals.restartmission|.\n|FE_xbox.ingame_quitting|.\n|globals.areyousure";
constexpr const char* kQuitQuestion = "globals.quit|.\n|FE_xbox.ingame_quitting|.\n|globals.areyousure";
constexpr const char* kExitQuestion = "globals.exitprogram|.\n|globals.areyousure";
// A category key holding this sorts first and shows without its first six characters.
constexpr const char* kSortPrefix = "AAAAAA";
template <class T> T* FindBelowAs(const cGuiElement* parent, const char* name) {
    return ClassCast<T>(FindBelow(parent, name));
}

void HideHintPanel() {
    const cScreenTable* table = cScreenTable::Instance();
    GInterface* panel = table ? table->Get(GInterface::GIID_HINTSYSTEM) : nullptr;
    if (panel && panel->ShouldBeVisible()) panel->Hide();
}

// Opening and leaving the menu sound as a menu's start does.
void RequestStartSound() {
    if (cGuiSoundPlayer* sounds = GetGuiSoundPlayer()) sounds->request[cGuiSoundPlayer::kStart] = true;
}

bool ContainsNoCase(const std::vector<cString>& list, const cString& key) {
    return std::any_of(list.begin(), list.end(), [&](const cString& entry) { return entry.EqualsNoCase(key.CStr()); });
}

} // namespace

GIPause::~GIPause() {
    if (cGuiManager* gui = cGuiManager::Instance()) {
        for (cGuiLayer* root : {singleRoot, tipRoot, objectivesRoot})
            if (root) gui->DeleteElement(root);
    }
}

void GIPause::AdoptHost(std::unique_ptr<cPauseMenuHost> newHost) {
    ownedHost = std::move(newHost);
    host = ownedHost.get();
}

void GIPause::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || singleRoot) return;
    singleRoot = gui->GetScreen(cString(kSingleLayout), true, false);
    if (MHintSystem* hints = GetHintSystem()) hints->ClearNewHints();
    rememberedEntry = kResume;
    LoadTipPage();
    tipMode = false;
    objectivesRoot = gui->GetScreen(cString(kObjectivesLayout), true, false);
    cGuiElement* frame = FindBelow(objectivesRoot, "GUI_pause_objectives_FrameBox");
    objectiveRowTemplate = FindBelowAs<cGuiText>(frame, "objectives_listbox_Text");
    primaryList = FindBelowAs<cGuiListbox>(frame, "Primary_Listbox");
    secondaryList = FindBelowAs<cGuiListbox>(frame, "Secondary_Listbox");
    for (cGuiListbox* list : {primaryList, secondaryList})
        if (list) list->SetFlags(false, false, false);
    SetShown(objectiveRowTemplate, false);
    SetShown(objectivesRoot, false);
    SetShown(singleRoot, false);
}

void GIPause::LoadTipPage() {
    tipRoot = cGuiManager::Instance()->GetScreen(cString(kTipLayout), true, false);
    titleGroup = FindBelow(tipRoot, "title_Group");
    hintTitleText = FindBelowAs<cGuiText>(titleGroup, "hint_title_Text");
    parentRowTemplate = FindBelow(titleGroup, "parent_Group");
    childRowTemplate = FindBelow(titleGroup, "child_Group");
    hintList = FindBelowAs<cGuiListbox>(titleGroup, "HintTitle_Listbox");
    for (cGuiElement* hidden : {static_cast<cGuiElement*>(hintTitleText), parentRowTemplate, childRowTemplate})
        SetShown(hidden, false);
    if (hintList) {
        hintList->SetFlags(false, false, false);
        hintList->mouseEnabled = false;
        hintList->SetEventHandler(nullptr, false);
    }
    cGuiElement* titleSlider = FindBelow(titleGroup, "slider_Group");
    titleSliderBar = FindBelow(titleSlider, "slider_FrameBox");
    if (const cGuiElement* track = FindBelow(titleSlider, "back_Icon")) titleTrackHeight = track->GetHeight();
    if (titleSliderBar) {
        titleSliderPos = titleSliderBar->GetAbsolutePosition();
        titleSliderSize = {titleSliderBar->GetWidth(), titleSliderBar->GetHeight()};
    }

    infoGroup = FindBelow(tipRoot, "info_Group");
    cGuiElement* clip = FindBelow(infoGroup, "info_Clipbox");
    infoTextGroup = FindBelow(clip, "info_text_group");
    infoText = FindBelowAs<cGuiText>(infoTextGroup, "info_Text");
    separator = FindBelow(infoTextGroup, "silverline_FrameBox");
    titleText = FindBelowAs<cGuiText>(infoTextGroup, "title_Text");
    cGuiElement* infoSlider = infoGroup ? infoGroup->FindChild("slider_Group") : nullptr;
    infoSliderBar = FindBelow(infoSlider, "slider_FrameBox");
    scrollUp = FindBelow(infoGroup, "ScrollUp_Icon");
    scrollDown = FindBelow(infoGroup, "ScrollDown_Icon");
    for (cGuiElement* element : {infoGroup, infoSliderBar, scrollUp, scrollDown})
        if (element) {
            element->SetEventHandler(this, false);
            element->SetMouseHit(true);
        }
    if (infoText) {
        infoTextPos = infoText->GetAbsolutePosition();
        infoTextSize = {infoText->GetWidth(), infoText->GetHeight()};
    }
    const cGuiElement* infoTrack = FindBelow(infoSlider, "back_Icon");
    if (infoTrack) infoTrackHeight = infoTrack->GetHeight();
    infoScroll.Reset(infoTextGroup);
    const float barHeight = infoSliderBar ? infoSliderBar->GetHeight() : 0.0f;
    infoScroll.Attach(infoSliderBar, infoTrackHeight - barHeight, scrollUp, scrollDown);
    SetShown(tipRoot, false);
}

void GIPause::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(singleRoot);
    out.push_back(tipRoot);
    out.push_back(objectivesRoot);
}

void GIPause::Open() {
    // The crosses give the pointer up to the menu before it keeps layer 3: the order cross
    // closes, and a repair cross still open applies its choice at once.
    if (g_InGameView) {
        if (g_InGameView->overlayShortcut && g_InGameView->overlayShortcut->IsActive())
            g_InGameView->overlayShortcut->Close();
        if (g_InGameView->shipCommon && g_InGameView->shipCommon->IsRepairActive())
            g_InGameView->shipCommon->ClosePanel();
    }
    if (cInputActionMap* input = cInputActionMap::Instance()) input->SetLayerLevel(kInputRequester, 5);
    RequestStartSound();
    Show();
    if (const cScreenTable* table = cScreenTable::Instance()) savedLayer3 = table->Layer(3);
    if (host) savedActionList3 = host->ActionSet(3);
    opened = true;
}

void GIPause::Resume() {
    if (GIHelp* help = FindHelpLine()) help->Hide();
    if (cInputActionMap* input = cInputActionMap::Instance()) input->SetLayerLevel(kInputRequester, 0);
    if (cGameFlow* flow = GetGameFlow()) flow->SetPause(false, false, true);
    if (host) host->SetMenuMode(false);
    RequestStartSound();
    if (tipMode) ShowTips(false, false);
    Hide();
    // What the menu took over comes back; a resume without an opening (the cheat pause) keeps
    // the layer and the actions as they are.
    if (!opened) return;
    opened = false;
    SetInterfaceLayer3(savedLayer3);
    if (host) host->SetActionSet(3, savedActionList3);
}

void GIPause::OnShow() {
    GetBackgroundsScreen()->Select(0, 0, 0, cString(kPausedTitle));
    mainList = FindBelowAs<cGuiListbox>(singleRoot, "Main_Listbox");
    leftMark = FindBelow(mainList, "felki_bal_Icon");
    rightMark = FindBelow(mainList, "felki_jobb_Icon");
    SetShown(leftMark, false);
    SetShown(rightMark, false);
    SetShown(tipRoot, false);
    tipMode = false;
    entries.fill(nullptr);
    if (!mainList) return;
    // The entries are made anew for every showing: the old ones go with their list.
    mainList->Clear();
    auto* entryTemplate = FindBelowAs<cGuiText>(mainList, "MainListbox_Text");
    if (!entryTemplate) return;
    entryTemplate->SetVisible(false);
    const MHintSystem* hints = GetHintSystem();
    const bool noCategories = !hints || hints->KnownHintsByType().empty();
    for (int32_t entry = 0; entry < kEntryCount; ++entry) {
        auto* text = ClassCast<cGuiText>(entryTemplate->Clone(nullptr));
        if (!text) continue;
        text->SetTextC(kEntryKeys[entry], true);
        if (entry == kTips && noCategories) text->SetDisabled(true);
        if (entry == kPoints && !(host && host->HasScoreboard())) text->SetDisabled(true);
        mainList->InsertItem(text);
        entries[static_cast<size_t>(entry)] = text;
    }
    mainList->SetSelected(true);
    mainList->SelectIndex(rememberedEntry);
    mainList->SetListener(this);
    mainList->LayoutItems();
    mainList->FitItemWidth(true, true);
    ColourEntries();
    if (cGuiText* tips = entries[kTips]) {
        // Half the text's width and a little more either side of its middle (the entry's position
        // is its left edge).
        const float half = tips->GetTextWidth() / 960.0f / 2.0f;
        const float d = half + 0.015f;
        cVector3 p = tips->GetAbsolutePosition();
        p.x += half;
        if (leftMark) leftMark->SetAbsolutePosition({p.x - d - (leftMark->GetWidth()), p.y - 0.001f, p.z});
        if (rightMark) rightMark->SetAbsolutePosition({p.x + d, p.y - 0.001f, p.z});
    }
    if (GIHelp* help = FindHelpLine()) {
        help->SetInGameStyle(true);
        help->Show();
    }
    FillObjectives();
    SetShown(objectivesRoot, true);
}

void GIPause::FillObjectives() {
    for (cGuiListbox* list : {primaryList, secondaryList})
        if (list) list->Clear();
    MObjectives* objectives = host ? host->LocalObjectives() : nullptr;
    if (!objectives || !objectiveRowTemplate) return;
    for (const auto& objective : objectives->Objectives()) {
        if (!objective || objective->state != MObjective::kActive) continue;
        cGuiListbox* list = objective->type == MObjective::kPrimary     ? primaryList
                            : objective->type == MObjective::kSecondary ? secondaryList
                                                                        : nullptr;
        if (!list || static_cast<int32_t>(list->GetItemList().size()) >= kObjectiveRows) continue;
        auto* row = ClassCast<cGuiText>(objectiveRowTemplate->Clone(nullptr));
        if (!row) continue;
        row->SetText(objective->text, true);
        // A long objective runs onto a second line: its row grows with it, so that the rows below
        // it move down instead of being written over it.
        row->SetSize(row->GetWidth(), std::max(row->GetHeight(), row->GetTextHeight()));
        list->InsertItem(row);
    }
    for (cGuiListbox* list : {primaryList, secondaryList})
        if (list) list->LayoutItems();
}

void GIPause::OnHide() {
    GetBackgroundsScreen()->Select(-1, -1, -1, cString());
}

void GIPause::UpdateMarks() {
    const MHintSystem* hints = GetHintSystem();
    bool anyNew = false;
    if (hints)
        for (const auto& [category, ids] : hints->NewHintsByType())
            if (!ids.empty()) {
                anyNew = true;
                break;
            }
    SetShown(leftMark, anyNew);
    SetShown(rightMark, anyNew);
}

void GIPause::Update(float dt) {
    tipsJustOpened = false;
    if (!isShown) return;
    if (tipMode) {
        infoScroll.HandleInput(dt);
        UpdateTipPage();
    } else {
        UpdateMarks();
    }
    const MHintSystem* hints = GetHintSystem();
    const bool tipsOff = (host && host->IsEngineMoviePlaying()) || !hints || hints->KnownHintsByType().empty();
    if (mainList && entries[kTips]) mainList->SetItemEnabled(kTips, !tipsOff);
    ColourEntries();

    const cInputActionMap* input = cInputActionMap::Instance();
    const bool back = input && input->IsActionDown(kBackAction);
    const bool pause = input && input->IsActionDown(kPauseAction);
    if (back) {
        if (tipMode) {
            ShowTips(false, false);
            return;
        }
    } else if (!pause) {
        SetHelpButtons();
        if (cAutomation* automation = GetAutomation()) automation->OnScreenEvent(cAutomation::kEventPauseMenu, this);
        return;
    } else if (tipMode) {
        return;
    }
    Resume();
    rememberedEntry = kResume;
}

void GIPause::ColourEntries() {
    if (!mainList || tipMode) return;
    const int32_t highlighted = mainList->GetSelectedIndex();
    for (int32_t entry = 0; entry < kEntryCount; ++entry)
        if (cGuiText* text = entries[static_cast<size_t>(entry)])
            text->ApplyStateColour(entry == highlighted ? cGuiListbox::kFocus : cGuiListbox::kNormal);
}

void GIPause::SetHelpButtons() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    std::array<GIHelp::sButton, GIHelp::kButtonCount> buttons;
    if (!tipMode)
        buttons[0] = {GIHelp::kGlyphSelect, cString("globals.select"), 0};
    else
        buttons[0] = {0, cString(), 1};
    buttons[1] = {0, cString(), 1};
    buttons[2] = {GIHelp::kGlyphNavigate, cString("globals.navigate"), 1};
    buttons[3] = {GIHelp::kGlyphBack, cString("globals.back"), 2};
    buttons[4] = {0, cString(), 1};
    help->SetButtons(buttons);
    if (!tipMode) help->ShowText(cString());
}

void GIPause::OnItemActivated(cGuiElement* item, cGuiListbox* list) {
    if (tipsJustOpened && list == hintList) return;
    OnItemChosen(item);
}

void GIPause::OnItemChosen(cGuiElement* item) {
    if (!item) return;
    if (tipMode) {
        savedFirstRow = hintList ? hintList->GetFirstVisible() : 0;
        savedHighlight = hintList ? std::max(hintList->GetSelectedIndex(), 0) : 0;
        const auto found = rowCategory.find(savedFirstRow + savedHighlight);
        if (found == rowCategory.end()) return;
        const cString key = found->second;
        const auto before = expanded.size();
        expanded.erase(std::remove_if(expanded.begin(), expanded.end(),
                                      [&](const cString& entry) { return entry.EqualsNoCase(key.CStr()); }),
                       expanded.end());
        if (expanded.size() == before) expanded.push_back(key);
        DebugPrintf("GIPause tips: %s %s", key.CStr(), expanded.size() > before ? "open" : "closed");
        BuildHintList();
        hintList->SelectIndexScrolled(savedFirstRow, false);
        const int32_t shift = savedFirstRow - hintList->GetFirstVisible();
        hintList->SelectIndex(savedHighlight + shift);
        hintList->LayoutItems();
        return;
    }
    const auto chosen = std::find(entries.begin(), entries.end(), item);
    if (chosen == entries.end() || item->IsDisabled()) return;
    switch (static_cast<int32_t>(chosen - entries.begin())) {
    case kResume:
        rememberedEntry = kResume;
        Resume();
        break;
    case kTips:
        OpenTips();
        break;
    case kPoints:
        rememberedEntry = kPoints;
        // The game stays paused under the sheet; its back brings this menu up again.
        Hide();
        if (const cScreenTable* table = cScreenTable::Instance())
            if (GInterface* sheet = table->Get(GIID_POINTSSHEET)) sheet->Show();
        if (cInputActionMap* input = cInputActionMap::Instance()) input->Update(0.0f);
        break;
    case kOptions:
        rememberedEntry = kOptions;
        shouldBeVisible = false;
        Hide();
        if (!g_OptionsView) {
            g_OptionsView = std::make_unique<GVOptions>();
            g_OptionsView->Init();
        }
        g_OptionsView->mode = 0;
        g_OptionsView->Activate();
        break;
    case kRestart:
        Ask(kQuestionSlot, kRestartQuestion, &GIPause::OnRestartAnswer);
        break;
    case kQuit:
        Ask(kQuestionSlot, kQuitQuestion, &GIPause::OnQuitAnswer);
        break;
    case kExit:
        Ask(kExitSlot, kExitQuestion, &GIPause::OnExitAnswer);
        break;
    default:
        break;
    }
}

void GIPause::Ask(int32_t slot, const char* message, void (*callback)(int32_t)) {
    GIDialogBox* dialog = GetDialogBoxScreen();
    dialog->ShowRequest(slot, cString(message), sDialogRequest::kYesNo, callback, cString(), 0.0f, 0, cString(), true);
    dialog->SelectLastOption();
}

void GIPause::OnRestartAnswer(int32_t answer) {
    if (answer != GIDialogBox::kAnswerYes) return;
    GIPause* pause = pause_menu::PauseScreen();
    if (pause && pause->host) pause->host->StoreCheckpoint();
    HideHintPanel();
    if (cGameFlow* flow = GetGameFlow()) {
        flow->EndScene(false);
        flow->RequestState(cGameFlow::kStateReloadScene);
    }
    if (pause) pause->Resume();
}

void GIPause::OnQuitAnswer(int32_t answer) {
    if (answer != GIDialogBox::kAnswerYes) return;
    HideHintPanel();
    if (cGameFlow* flow = GetGameFlow()) flow->EndScene(true);
    if (GIPause* pause = pause_menu::PauseScreen()) pause->Resume();
}

void GIPause::OnExitAnswer(int32_t answer) {
    if (answer != GIDialogBox::kAnswerYes) return;
    if (cGameFlow* flow = GetGameFlow()) flow->RequestQuit();
}

// --- The tips pages ---

cString GIPause::CategoryName(const cString& key) {
    const char* text = key.CStr();
    if (std::strstr(text, kSortPrefix) && key.Length() >= 6) return cString(text + 6);
    return key;
}

cString GIPause::HintTitle(const MHintSystemHint& hint, const cString& id, int32_t side) {
    if (side == 0 && hint.AlliedTitle.Length() > 0) return hint.AlliedTitle;
    if (side == 1 && hint.JapaneseTitle.Length() > 0) return hint.JapaneseTitle;
    return hint.Title.Length() > 0 ? hint.Title : id;
}

float GIPause::SliderHeight(float trackHeight, int32_t rows) {
    return rows > kHintPage ? trackHeight * static_cast<float>(kHintPage) / static_cast<float>(rows) : trackHeight;
}

void GIPause::OpenTips() {
    rememberedEntry = kTips;
    lastHighlightRow = 0.0f;
    BuildHintList();
    tipMode = true;
    tipsJustOpened = true;
    SetShown(singleRoot, false);
    // The tips' panes take the middle of the screen: the menu's objectives would stand out at
    // their right.
    SetShown(objectivesRoot, false);
    SetShown(tipRoot, true);
    GetBackgroundsScreen()->Select(-1, -1, -1, cString());
    if (hintList) {
        hintList->SetSelected(true);
        hintList->SelectIndex(0);
        hintList->SetListener(this);
        hintList->LayoutItems();
    }
    SetShown(leftMark, false);
    SetShown(rightMark, false);
    // The first category opens at once (or closes, when it was left open).
    if (hintList && hintList->GetItem(0)) OnItemChosen(hintList->GetItem(0));
}

void GIPause::BuildHintList() {
    if (!hintList || !parentRowTemplate || !childRowTemplate) return;
    {
        // The rows are made anew: the old ones go with the list, unheard.
        hintList->SetListener(nullptr);
        hintList->Clear();
    }
    rowCategory.clear();
    categoryNewIds.clear();
    const MHintSystem* hints = GetHintSystem();
    const int32_t side = host ? host->LocalSide() : 0;
    int32_t row = 0;
    if (hints) {
        for (const auto& [key, ids] : hints->KnownHintsByType()) {
            cGuiElement* categoryRow = parentRowTemplate->Clone(nullptr);
            auto* text = FindBelowAs<cGuiText>(categoryRow, "hint_Text");
            SetShown(FindBelow(categoryRow, "felkialtojel_Text"), false);
            if (text) {
                text->SetSize(text->GetWidth() - 1.0f / 48.0f, text->GetHeight());
                text->SetTextWithWidth(CategoryName(key), -1.0f, true);
                text->SetPosXY(-0.030208332f, 0.0f);
                text->SetSize(0.19791667f, text->GetHeight());
            }
            hintList->InsertItem(categoryRow);
            rowCategory[row] = key;
            ++row;
            const auto fresh = hints->NewHintsByType().find(key);
            if (fresh != hints->NewHintsByType().end() && !fresh->second.empty()) {
                SetShown(FindBelow(categoryRow, "felkialtojel_Text"), true);
                categoryNewIds[key] = fresh->second;
            }
            cGuiElement* button = FindBelow(categoryRow, "button_Icon");
            SetFrame(button, 0);
            if (!ContainsNoCase(expanded, key)) continue;
            SetFrame(button, 1);
            for (const cString& id : ids) {
                cGuiElement* hintRow = childRowTemplate->Clone(nullptr);
                auto* hintText = FindBelowAs<cGuiText>(hintRow, "hint_Text");
                cGuiElement* mark = FindBelow(hintRow, "felkialtojel_Text");
                SetShown(mark, false);
                const MHintSystemHint* record = hints->Find(id);
                const MHintSystemHint none;
                if (hintText) {
                    hintText->SetSize(hintText->GetWidth() - 1.0f / 60.0f, hintText->GetHeight());
                    hintText->SetTextWithWidth(HintTitle(record ? *record : none, id, side), -1.0f, true);
                    hintText->SetPosXY(-0.009375f, 0.0f);
                    hintText->SetSize(0.18541667f, hintText->GetHeight());
                }
                hintList->InsertItem(hintRow);
                if (IsNewHint(key, id)) SetShown(mark, true);
                ++row;
            }
        }
    }
    hintRowCount = row;
    hintList->EnableScrolling(kHintPage);
    hintList->SetListener(this);
    if (titleSliderBar) {
        const float height = SliderHeight(titleTrackHeight, row);
        titleSliderBar->SetSize(titleSliderBar->GetWidth(), height);
        titleSliderSize = {titleSliderBar->GetWidth(), height};
    }
}

bool GIPause::IsNewHint(const cString& key, const cString& id) const {
    const auto found = categoryNewIds.find(key);
    return found != categoryNewIds.end() && ContainsNoCase(found->second, id);
}

int32_t GIPause::HighlightedRow() const {
    if (!hintList) return -1;
    return hintList->GetFirstVisible() + hintList->GetSelectedIndex();
}

bool GIPause::HintOfRow(int32_t row, int32_t& categoryRow, cString& key, cString& id) const {
    if (rowCategory.empty() || row < 0 || rowCategory.count(row)) return false;
    auto above = rowCategory.upper_bound(row);
    if (above == rowCategory.begin()) return false;
    --above;
    categoryRow = above->first;
    key = above->second;
    id = cString();
    const MHintSystem* hints = GetHintSystem();
    if (!hints) return true;
    const auto category = hints->KnownHintsByType().find(key);
    const size_t index = static_cast<size_t>(row - categoryRow - 1);
    if (category != hints->KnownHintsByType().end() && index < category->second.size()) id = category->second[index];
    return true;
}

void GIPause::OnHighlightChanged(cGuiElement* item, cGuiListbox* list) {
    if (!tipMode || !hintList || list != hintList) return;
    const int32_t visible = std::max(hintList->GetSelectedIndex(), 0);
    const int32_t row = hintList->GetFirstVisible() + visible;
    infoScroll.Reset();
    int32_t categoryRow = 0;
    cString key;
    cString id;
    if (HintOfRow(row, categoryRow, key, id)) {
        const MHintSystem* hints = GetHintSystem();
        const MHintSystemHint* record = hints && id.Length() > 0 ? hints->Find(id) : nullptr;
        const MHintSystemHint none;
        const MHintSystemHint& hint = record ? *record : none;
        const int32_t side = host ? host->LocalSide() : 0;
        cString command;
        cString description(kNoDescription);
        bool found = true;
        if (side == 0 && hint.AlliedDescription.Length() > 0) {
            if (titleText) titleText->SetText(hint.AlliedTitle, true);
            command = hint.AlliedLuaCommand;
            description = hint.AlliedDescription;
        } else if (side == 1 && hint.JapaneseDescription.Length() > 0) {
            if (titleText) titleText->SetText(hint.JapaneseTitle, true);
            command = hint.JapaneseLuaCommand;
            description = hint.JapaneseDescription;
        } else if (hint.Description.Length() > 0) {
            if (titleText) titleText->SetText(hint.Title, true);
            command = hint.LuaCommand;
            description = hint.Description;
        } else {
            found = false;
        }
        if (found && !sPlayerSettings::Current().XboxCompatibilityMode) {
            const cString pcKey(std::string(description.CStr()).append("_pc").c_str());
            if (const cLocText* texts = cLocText::Instance(); texts && texts->Find(pcKey.CStr())) description = pcKey;
        }
        RunHintCommand(command);
        if (infoText) {
            infoText->SetText(cString(), false);
            infoText->SetText(description, true);
            infoText->SetVisible(true);
            const float h1 = titleText ? titleText->GetTextHeight() : 0.0f;
            const float h2 = infoText->GetTextHeight();
            infoText->SetSize(infoTextSize[0], infoTextSize[1] - (h1 + 0.01f));
            infoText->SetAbsolutePosition({infoTextPos.x, infoTextPos.y + h1 + 0.01f, infoTextPos.z});
            if (separator) {
                cVector3 at = separator->GetAbsolutePosition();
                at.y = infoText->GetAbsolutePosition().y - 0.001f;
                separator->SetAbsolutePosition(at);
            }
            const float groupHeight = infoTextGroup ? infoTextGroup->GetHeight() : 0.0f;
            infoScroll.SetExtent(h1 + h2 + 0.03f - groupHeight);
        }
    } else if (const auto category = rowCategory.find(row); category != rowCategory.end()) {
        if (titleText) titleText->SetText(CategoryName(category->second), true);
        SetShown(infoText, false);
    }
    if (hintTitleText) {
        const float x = hintTitleText->GetAbsolutePosition().x + 0.018f;
        for (int32_t n = 0; cGuiElement* shown = hintList->GetItem(n); ++n) {
            if (rowCategory.count(hintList->GetFirstVisible() + n)) continue;
            cVector3 at = shown->GetAbsolutePosition();
            at.x = x;
            shown->SetAbsolutePosition(at);
        }
    }
    MoveTitleSlider(visible);
}

void GIPause::MoveTitleSlider(int32_t visibleRow) {
    if (!titleSliderBar || !hintList) return;
    const int32_t total = hintRowCount;
    const int32_t rows = hintList->GetFirstVisible();
    const int32_t absolute = rows + visibleRow;
    const float travel = titleTrackHeight - titleSliderBar->GetHeight();
    cVector3 at = titleSliderBar->GetAbsolutePosition();
    bool moved = false;
    if (visibleRow == kHintPage - 1 && total > kHintPage) {
        at.y = titleSliderPos.y +
               travel * static_cast<float>(absolute - (kHintPage - 1)) / static_cast<float>(total - kHintPage);
        moved = true;
    } else if (visibleRow == 0 && lastHighlightRow != static_cast<float>(kHintPage - 1) && total != kHintPage) {
        at.y = titleSliderPos.y + travel * static_cast<float>(absolute) / static_cast<float>(total - kHintPage);
        moved = true;
    }
    if (moved) {
        at.x = titleSliderPos.x;
        at.z = titleSliderPos.z;
        if (at.y + titleSliderBar->GetHeight() >= titleSliderPos.y + titleTrackHeight)
            at.y = titleSliderPos.y + titleTrackHeight - titleSliderBar->GetHeight();
        titleSliderBar->SetAbsolutePosition(at);
    }
    lastHighlightRow = static_cast<float>(visibleRow);
}

void GIPause::UpdateTipPage() {
    if (!hintList || hintList->GetItemList().empty()) return;
    cGuiElement* current = hintList->GetSelectedItem();
    cGuiElement* mark = FindBelow(current, "felkialtojel_Text");
    if (!mark || !mark->IsShown()) return;
    savedFirstRow = hintList->GetFirstVisible();
    savedHighlight = std::max(hintList->GetSelectedIndex(), 0);
    int32_t categoryRow = 0;
    cString key;
    cString id;
    if (!HintOfRow(savedFirstRow + savedHighlight, categoryRow, key, id)) return;
    if (MHintSystem* hints = GetHintSystem()) hints->MarkHintRead(key, id);
    auto fresh = categoryNewIds.find(key);
    if (fresh != categoryNewIds.end())
        fresh->second.erase(std::remove_if(fresh->second.begin(), fresh->second.end(),
                                           [&](const cString& entry) { return entry.EqualsNoCase(id.CStr()); }),
                            fresh->second.end());
    mark->SetVisible(false);
    const bool noneLeft = fresh == categoryNewIds.end() || fresh->second.empty();
    if (categoryRow >= savedFirstRow && noneLeft)
        SetShown(FindBelow(hintList->GetItem(categoryRow - savedFirstRow), "felkialtojel_Text"), false);
}

void GIPause::ShowTips(bool show, bool multiplayer) {
    if (!show) {
        // The multiplayer menu shows its own root again.
        if (!multiplayer) {
            SetShown(singleRoot, true);
            SetShown(objectivesRoot, true);
        }
        SetShown(tipRoot, false);
        if (hintList) {
            hintList->SetListener(nullptr);
            hintList->Clear();
        }
        rowCategory.clear();
        if (!multiplayer) {
            GetBackgroundsScreen()->Select(0, 0, 0, cString(kPausedTitle));
        } else {
            // A match menu that is going away takes its title with it.
            const cScreenTable* table = cScreenTable::Instance();
            const auto* menu =
                table ? dynamic_cast<const GIMultiInGame*>(table->Get(GInterface::GIID_MULTIINGAME)) : nullptr;
            if (!menu || !menu->IsBeingHidden())
                GetBackgroundsScreen()->Select(0, 0, 0,
                                               cString(session_checks::InSkirmish() ? kPausedTitle : kMultiTitle));
        }
        tipMode = false;
        return;
    }
    if (!multiplayer) {
        SetShown(singleRoot, false);
        SetShown(objectivesRoot, false);
    }
    tipMode = true;
    tipsJustOpened = true;
    SetShown(tipRoot, true);
    GetBackgroundsScreen()->Select(-1, -1, -1, cString());
    if (hintList) {
        hintList->SetSelected(true);
        hintList->SelectIndex(0);
        hintList->SetListener(this);
        hintList->LayoutItems();
    }
}

void GIPause::UpdateTips(float dt) {
    tipsJustOpened = false;
    infoScroll.HandleInput(dt);
    UpdateTipPage();
}

void GIPause::RunHintCommand(const cString& command) {
    if (command.Length() == 0) return;
    cGameFlow* flow = GetGameFlow();
    MScriptHost* scripts = flow ? flow->ScriptHost() : nullptr;
    cScriptState* state = scripts ? scripts->State() : nullptr;
    const bool ran = state && state->DoString(command.CStr(), nullptr, nullptr, 0) == 0;
    if (ran)
        DebugPrintf("%s lua parancs vegrehajtva az ingame pausemenuben.", command.CStr());
    else
        DebugPrintf("Nem sikerult vegrehajtani a: %s lua parancsot az ingame pausemenuben.", command.CStr());
}

// --- The elements' pointer events ---

void GIPause::OnPress(cGuiElement* element) {
    if (!element) return;
    if (auto* text = ClassCast<cGuiText>(element)) {
        text->SetAlpha(1.0f);
        const std::u16string& shown = text->GetWideText();
        const char16_t first = shown.empty() ? 0 : shown[0];
        if (first == pause_menu::kSelectGlyph && mainList && mainList->GetSelectedItem()) {
            OnItemChosen(mainList->GetSelectedItem());
        } else if (first == pause_menu::kBackGlyph) {
            rememberedEntry = kResume;
            Resume();
        }
    } else {
        SetFrame(element, 2);
    }
    if (element == infoSliderBar) infoScroll.BeginDrag();
    if (element == scrollDown) infoScroll.ScrollDown(0.5f);
    if (element == scrollUp) infoScroll.ScrollUp(0.5f);
}

void GIPause::OnRelease(cGuiElement* element) {
    if (!element) return;
    const bool over = element->IsUnderMouse();
    if (ClassCast<cGuiText>(element))
        element->SetAlpha(over ? 0.5f : 1.0f);
    else
        SetFrame(element, over ? 1 : 0);
    if (element == infoSliderBar) infoScroll.EndDrag();
}

void GIPause::OnHoverChanged(cGuiElement* element, bool inside) {
    if (!element) return;
    if (ClassCast<cGuiText>(element))
        element->SetAlpha(inside ? 0.5f : 1.0f);
    else
        SetFrame(element, inside ? 1 : 0);
}

void GIPause::OnLayoutRefreshed() {
    infoScroll.RefreshPositions();
}

// --- The automation ---

bool GIPause::IsListReady() const {
    return isShown && mainList && !tipMode;
}

int32_t GIPause::CurrentEntry() const {
    return mainList ? mainList->GetSelectedIndex() : -1;
}

void GIPause::SelectEntry(int32_t entry) {
    if (mainList) mainList->SelectIndex(entry);
}

void GIPause::ActivateEntry() {
    if (mainList) OnItemChosen(mainList->GetSelectedItem());
}
