#include "screens/map/MultiInGame.h"

#include "core/Automation.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "mission/HintSystem.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/SessionChecks.h"
#include "screens/map/Pause.h"
#include "screens/map/PauseMenuHost.h"
#include "screens/map/PauseMenuShared.h"
#include "screens/views/MultiMenuView.h"
#include "screens/views/OptionsView.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <algorithm>

int32_t GIMultiInGame::rememberedIndex = 0;

namespace {

constexpr const char* kLayout = "GUI_pause_multi";
constexpr const char* kItemKeys[GIMultiInGame::kItemCount] = {
    "^FE.multi_ingame_resume",    "^FE.multi_ingame_players", "^ingame.pause_tips",
    "^FE.multi_ingame_points",    "ingame.pause_options",     "^ingame.pause_surrender",
    "^ingame.pause_notsurrender", "^FE.multi_ingame_quit",    "^FE.multi_ingame_exitprogram"};
constexpr const char* kSurrenderQuestion = "ingame.pause_surrender_yesno";

bool LocalVoted() {
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    return local && local->surrenderVote != 0;
}

void SetLocalVote(int32_t vote) {
    if (!g_World || !g_World->HasLocalPlayerSlot()) return;
    g_World->session.RequestSurrender(g_World->localPlayer, vote);
}

GIMultiInGame* MultiPauseScreen() {
    const cScreenTable* table = cScreenTable::Instance();
    return table ? static_cast<GIMultiInGame*>(table->Get(GInterface::GIID_MULTIINGAME)) : nullptr;
}

bool NoTips() {
    const MHintSystem* hints = GetHintSystem();
    return !hints || hints->KnownHintsByType().empty();
}

} // namespace

GIMultiInGame::~GIMultiInGame() {
    if (cGuiManager* gui = cGuiManager::Instance(); gui && root) gui->DeleteElement(root);
    rememberedIndex = 0;
}

const char* GIMultiInGame::ItemKey(int32_t item) {
    return item >= 0 && item < kItemCount ? kItemKeys[item] : "";
}

cString GIMultiInGame::QuitQuestion(bool endsSession) {
    std::string text = "globals.quit|.\n|";
    if (endsSession) text += "globals.willendsession|.\n|";
    text += "globals.areyousurequit";
    return cString(text.c_str());
}

cString GIMultiInGame::ExitQuestion(bool endsSession) {
    std::string text = "globals.exitprogram|.\n|";
    if (endsSession) text += "globals.willendsession";
    text += "|.\n|globals.areyousureexit";
    return cString(text.c_str());
}

void GIMultiInGame::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen(cString(kLayout), true, false);
    SetShown(root, false);
}

void GIMultiInGame::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIMultiInGame::OnShow() {
    GetBackgroundsScreen()->Select(
        0, 0, 0, cString(session_checks::InSkirmish() ? "ingame.paused" : "ingame.pause_multi_title"));
    list = ClassCast<cGuiListbox>(FindBelow(root, "Main_Listbox"));
    leftArrow = FindBelow(list, "felki_bal_Icon");
    rightArrow = FindBelow(list, "felki_jobb_Icon");
    SetShown(leftArrow, false);
    SetShown(rightArrow, false);
    if (list) list->SetListener(this);
    hidden = false;
    itemEnabled.fill(true);
    itemEnabled[kPlayers] = false;
    const bool voted = LocalVoted();
    itemEnabled[kSurrender] = !session_checks::InSkirmish() && !voted;
    itemEnabled[kWithdraw] = !session_checks::InSkirmish() && voted;
    BuildList(0);
    // The arrows flank the tips item: its list index counts the enabled items before it.
    const int32_t tipsIndex = (itemEnabled[kResume] ? 1 : 0) + (itemEnabled[kPlayers] ? 1 : 0);
    if (const cGuiElement* tips = list ? list->GetItem(tipsIndex) : nullptr) {
        const float d = tips->GetWidth() * 0.5f + 0.015f;
        const cVector3 p = tips->GetAbsolutePosition();
        if (leftArrow) leftArrow->SetAbsolutePosition({p.x - d, p.y - 0.001f, p.z});
        if (rightArrow) rightArrow->SetAbsolutePosition({p.x + d, p.y - 0.001f, p.z});
    }
    inputDelay = kInputDelay;
}

void GIMultiInGame::OnHide() {
    hidden = true;
    if (GIPause* pause = pause_menu::PauseScreen(); pause && pause->InTipMode()) pause->ShowTips(false, true);
    if (GIHelp* help = FindHelpLine()) help->ShowText(cString());
}

void GIMultiInGame::BuildList(int32_t selectIndex) {
    if (!list) return;
    list->SetListener(nullptr);
    list->Clear();
    auto* itemTemplate = ClassCast<cGuiText>(FindBelow(list, "MainListbox_Text"));
    if (!itemTemplate) return;
    itemTemplate->SetVisible(false);
    int32_t chosen = 0;
    int32_t position = 0;
    for (int32_t item = 0; item < kItemCount; ++item) {
        if (!itemEnabled[static_cast<size_t>(item)]) continue;
        auto* text = ClassCast<cGuiText>(itemTemplate->Clone(nullptr));
        if (!text) continue;
        list->InsertItem(text);
        text->SetTextC(kItemKeys[item], true);
        if (item == kTips && NoTips()) text->SetDisabled(true);
        if (item == selectIndex) chosen = position;
        ++position;
    }
    if (selectIndex == 0) {
        const int32_t count = static_cast<int32_t>(list->GetItemList().size());
        if (rememberedIndex >= count) rememberedIndex = count;
        chosen = rememberedIndex;
    }
    list->SelectIndex(chosen);
    list->SetSelected(true);
    list->SetListener(this);
    list->FitItemWidth(true, true);
}

bool GIMultiInGame::TipsOpen() const {
    const GIPause* pause = pause_menu::PauseScreen();
    return pause && pause->InTipMode();
}

void GIMultiInGame::Close() {
    rememberedIndex = 0;
    if (host) host->TogglePause();
}

void GIMultiInGame::Update(float dt) {
    if (!isShown) return;
    GIPause* pause = pause_menu::PauseScreen();
    if (pause && pause->InTipMode()) {
        pause->UpdateTips(dt);
    } else {
        const MHintSystem* hints = GetHintSystem();
        bool arrows = false;
        if (hints)
            for (const auto& [category, ids] : hints->NewHintsByType())
                arrows = arrows || !ids.empty();
        SetShown(leftArrow, arrows);
        SetShown(rightArrow, arrows);
    }
    if (inputDelay > 0.0f && !session_checks::InSkirmish()) {
        inputDelay -= dt;
        return;
    }
    const cInputActionMap* input = cInputActionMap::Instance();
    const bool back = input && (input->IsActionDown(kBackAction) || input->IsActionDown(kPauseAction));
    const GIDialogBox* dialog = GIDialogBox::Instance();
    if (back && !(dialog && dialog->IsShown())) {
        if (pause && pause->InTipMode()) {
            pause->ShowTips(false, true);
            SetShown(root, true);
        } else {
            Close();
        }
        return;
    }
    SetHelpButtons();
    if (cAutomation* automation = GetAutomation()) automation->OnScreenEvent(cAutomation::kEventMultiPause, this);
}

void GIMultiInGame::SetHelpButtons() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    std::array<GIHelp::sButton, GIHelp::kButtonCount> buttons;
    buttons[0] = {GIHelp::kGlyphSelect, cString("globals.select"), 0};
    buttons[1] = {0, cString(), 1};
    buttons[2] = {GIHelp::kGlyphNavigate, cString("globals.navigate"), 1};
    buttons[3] = {GIHelp::kGlyphBack, cString("globals.back"), 2};
    buttons[4] = {0, cString(), 1};
    help->SetButtons(buttons);
    help->ShowText(cString());
}

void GIMultiInGame::OnHighlightChanged(cGuiElement* /*item*/, cGuiListbox* changed) {
    if (changed) rememberedIndex = changed->GetSelectedIndex();
}

void GIMultiInGame::OnItemActivated(cGuiElement* item, cGuiListbox* /*activated*/) {
    if (!item || !list || item->IsDisabled()) return;
    // The list holds the enabled items in order: the n-th entry is the n-th enabled item.
    const auto& items = list->GetItemList();
    const auto at = std::find(items.begin(), items.end(), item);
    if (at == items.end()) return;
    int32_t index = static_cast<int32_t>(at - items.begin());
    int32_t chosen = -1;
    for (int32_t n = 0; n < kItemCount && chosen < 0; ++n)
        if (itemEnabled[static_cast<size_t>(n)] && index-- == 0) chosen = n;
    const bool endsSession = host && host->WouldLeavingEndSession() && !session_checks::InSkirmish();
    switch (chosen) {
    case kResume:
        Close();
        break;
    case kPoints:
    case kPlayers:
        if (g_MultiMenuView)
            g_MultiMenuView->PushRequestInterface(chosen == kPoints ? kPointsInterface : kPlayersInterface);
        break;
    case kOptions:
        if (!g_OptionsView) {
            g_OptionsView = std::make_unique<GVOptions>();
            g_OptionsView->Init();
        }
        g_OptionsView->mode = 0;
        g_OptionsView->Activate();
        break;
    case kTips:
        if (GIPause* pause = pause_menu::PauseScreen()) {
            pause->BuildHintList();
            pause->ShowTips(true, true);
        }
        SetShown(leftArrow, false);
        SetShown(rightArrow, false);
        break;
    case kSurrender:
        Ask(kQuestionSlot, cString(kSurrenderQuestion), &GIMultiInGame::OnSurrenderAnswer);
        break;
    case kWithdraw:
        SetLocalVote(0);
        itemEnabled[kSurrender] = true;
        itemEnabled[kWithdraw] = false;
        BuildList(kSurrender);
        break;
    case kQuit:
        Ask(kQuestionSlot, QuitQuestion(endsSession), &GIMultiInGame::OnQuitAnswer);
        break;
    case kExitProgram:
        Ask(kExitSlot, ExitQuestion(endsSession), &GIMultiInGame::OnExitAnswer);
        break;
    default:
        break;
    }
}

void GIMultiInGame::Ask(int32_t slot, const cString& message, void (*callback)(int32_t)) {
    GIDialogBox* dialog = GetDialogBoxScreen();
    dialog->ShowRequest(slot, message, sDialogRequest::kYesNo, callback, cString(), 0.0f, 0, cString(), true);
    dialog->SelectLastOption();
}

void GIMultiInGame::OnSurrenderAnswer(int32_t answer) {
    if (answer != GIDialogBox::kAnswerYes) return;
    SetLocalVote(1);
    if (GIMultiInGame* menu = MultiPauseScreen()) menu->Close();
}

void GIMultiInGame::OnQuitAnswer(int32_t answer) {
    if (answer != GIDialogBox::kAnswerYes) return;
    if (g_MultiMenuView) g_MultiMenuView->PopRequestInterface();
    if (cGameFlow* flow = GetGameFlow()) flow->EndScene(true);
}

void GIMultiInGame::OnExitAnswer(int32_t answer) {
    if (answer != GIDialogBox::kAnswerYes) return;
    if (cGameFlow* flow = GetGameFlow()) flow->RequestQuit();
}

void GIMultiInGame::OnPress(cGuiElement* element) {
    if (!element) return;
    if (auto* text = ClassCast<cGuiText>(element)) {
        const std::u16string& shown = text->GetWideText();
        const char16_t first = shown.empty() ? 0 : shown[0];
        if (first == pause_menu::kSelectGlyph && list && list->GetSelectedItem())
            OnItemActivated(list->GetSelectedItem(), list);
        else if (first == pause_menu::kBackGlyph)
            Close();
        return;
    }
    SetFrame(element, 2);
}

void GIMultiInGame::OnRelease(cGuiElement* element) {
    OnHoverChanged(element, false);
}

void GIMultiInGame::OnHoverChanged(cGuiElement* element, bool /*inside*/) {
    if (!element) return;
    const bool pressed = element->IsUnderMouse();
    if (ClassCast<cGuiText>(element))
        element->SetAlpha(pressed ? 0.5f : 1.0f);
    else
        SetFrame(element, pressed ? 1 : 0);
}

bool GIMultiInGame::IsListReady() const {
    return list && !hidden && !list->GetItemList().empty();
}

int32_t GIMultiInGame::CurrentEntry() const {
    return list ? list->GetSelectedIndex() : -1;
}

void GIMultiInGame::SelectEntry(int32_t entry) {
    if (list) list->SelectIndex(entry);
}

void GIMultiInGame::ActivateEntry() {
    if (list && list->GetSelectedItem()) OnItemActivated(list->GetSelectedItem(), list);
}
