// The lobby's inputs: the focus among its six panes, the menu actions of a frame (with the settings
// page open or closed), the Delete key, the button-help line, the mouse on panes, rows, arrows and
// help texts, and the automation's steps.
#include "screens/multiplayer/MultiGameLobby.h"

#include "core/Automation.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/InputDevice.h"
#include "media/InputDeviceManager.h"
#include "media/InputSetup.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/SessionOwner.h"
#include "online/SessionManager.h"
#include "screens/Help.h"
#include "screens/ScreenHelpers.h"
#include "screens/multiplayer/LobbyHelpers.h"
#include "screens/multiplayer/MultiMenuHelpers.h"
#include "screens/views/MenuInput.h"
#include "world/GameWorld.h"

namespace {

constexpr int32_t kGamerCardAction = 79;
constexpr int32_t kKickAction = 80;
constexpr int32_t kPreviousSkillAction = 81;
constexpr int32_t kNextSkillAction = 82;
constexpr int32_t kStartAction = 292;
constexpr int32_t kDeleteKey = 211;
constexpr int32_t kLastRow = 7;
constexpr float kArrowSpeed = 0.004f;

constexpr char16_t kGlyphAccept = 162;
constexpr char16_t kGlyphBack = 163;
constexpr char16_t kGlyphKick = 167;
constexpr char16_t kGlyphStart = GIHelp::kGlyphStart;

// The Delete key of the first keyboard went down this frame.
bool DeletePressed() {
    const cInputDeviceManager* devices = cInputDeviceManager::Instance();
    const cInputDevice* keyboard = devices ? devices->GetDevice(0, 0) : nullptr;
    return keyboard && IsButtonNewlyPressed(*keyboard, kDeleteKey);
}

} // namespace

int32_t GIMultiGameLobby::HighlightedRow() const {
    if (!playersList) return savedPlayersRow;
    const cGuiElement* item = playersList->GetSelectedItem();
    return item ? playersList->GetItemId(item) : savedPlayersRow;
}

void GIMultiGameLobby::HighlightRow(int32_t row) {
    if (playersList) playersList->SelectId(row);
    savedPlayersRow = row;
}

void GIMultiGameLobby::SetFocusPane(int32_t pane) {
    if (pane == focusPane) return;
    if (focusPane == kPanePlayers) savedPlayersRow = HighlightedRow();
    multi_menu::ReReadInput();
    if (auto* old = ClassCast<cGuiFrameBox>(PaneFrame(focusPane))) old->ApplyState(0);
    if (auto* now = ClassCast<cGuiFrameBox>(PaneFrame(pane))) now->ApplyState(1);
    focusPane = pane;
    lastFocusPane = pane;
    chatBar.SetInputEnabled(pane == kPaneChat);
    eventBar.SetInputEnabled(pane == kPaneEvent);
    settingsBar.SetInputEnabled(pane != kPaneChat && pane != kPaneEvent);
    if (cGuiElement* players = PaneFrame(kPanePlayers)) players->SetMouseHit(pane != kPanePlayers);
    if (IsSettingsPageOpen()) return;
    if (pane == kPanePlayers) {
        HighlightRow(savedPlayersRow);
        publishTimer += kPublishSeconds;
        if (playersList) playersList->SetSelected(true);
    } else {
        if (settingsList) settingsList->SetSelected(false);
        if (playersList) playersList->SetSelected(false);
    }
}

void GIMultiGameLobby::MoveFocus() {
    const bool skirmish = IsSkirmish();
    const int32_t lower = skirmish ? kPaneEvent : kPaneChat;
    int32_t target = kPaneNone;
    if (IsMenuActionTriggered(multi_menu::kLeftAction)) {
        if (focusPane == kPaneSettings) target = kPanePlayers;
        if (focusPane == kPaneNoseArt) target = kPaneUnlock;
        if (focusPane == kPaneUnlock) target = lower;
    } else if (IsMenuActionTriggered(multi_menu::kRightAction)) {
        if (focusPane == kPanePlayers) target = kPaneSettings;
        if (focusPane == kPaneUnlock) target = kPaneNoseArt;
        if (focusPane == kPaneChat || focusPane == kPaneEvent) target = kPaneUnlock;
    } else if (IsMenuActionTriggered(multi_menu::kUpAction)) {
        if (focusPane == kPaneUnlock || focusPane == kPaneNoseArt) target = kPaneSettings;
        if (focusPane == kPaneChat || focusPane == kPaneEvent) target = kPanePlayers;
    } else if (IsMenuActionTriggered(multi_menu::kDownAction)) {
        if (focusPane == kPaneSettings) target = kPaneUnlock;
        if (focusPane == kPanePlayers && HighlightedRow() == kLastRow) target = lower;
    }
    if (target == kPaneNone) return;
    if (focusPane == kPaneChat) ChatLeavePane();
    SetFocusPane(target);
    if (target == kPaneChat) ChatEnterPane();
}

bool GIMultiGameLobby::HandleSettingsPageInputs() {
    if (IsMenuActionTriggered(multi_menu::kLeftAction)) {
        ChangeSetting(-1);
    } else if (IsMenuActionTriggered(multi_menu::kRightAction)) {
        ChangeSetting(1);
    } else if (IsMenuActionTriggered(multi_menu::kAcceptAction)) {
        AcceptSettingsPage();
        return true;
    }
    // The arrows follow the highlighted row.
    const cGuiElement* row = pageList ? pageList->GetSelectedItem() : nullptr;
    if (row)
        for (const char* name : {"scroll_left_Icon", "scroll_right_Icon"})
            if (cGuiElement* arrow = Element(name))
                arrow->SetPosY(row->GetAbsolutePosition().y - arrow->GetParent()->GetAbsolutePosition().y);
    return false;
}

void GIMultiGameLobby::AcceptPane() {
    switch (focusPane) {
    case kPaneUnlock:
        OpenUnitLibrary();
        break;
    case kPaneSettings:
        multi_menu::ReReadInput();
        ShowSettingsPage(true);
        break;
    case kPaneNoseArt:
        OpenNoseArt();
        break;
    case kPanePlayers:
        ChooseRow(HighlightedRow());
        break;
    default:
        break;
    }
}

bool GIMultiGameLobby::HandleInputs() {
    if (IsSettingsPageOpen()) return HandleSettingsPageInputs();
    MoveFocus();
    if (IsMenuActionTriggered(multi_menu::kAcceptAction)) AcceptPane();
    if (IsMenuActionTriggered(kStartAction) && StartOrReady()) return true;
    if (IsChatTyping()) {
        SetFocusPane(kPaneChat);
    } else if (focusPane == kPaneChat) {
        SetFocusPane(kPanePlayers);
    }
    if (focusPane == kPanePlayers && g_World && IsHost()) {
        const PlayerRecord* record = Game()->PositionRecord(HighlightedRow());
        if (record && record->computer) {
            ChangeComputerPlayer(IsMenuActionTriggered(kNextSkillAction), IsMenuActionTriggered(kPreviousSkillAction));
        } else if (record && record->IsHuman() && record != Game()->LocalPlayerRecord() &&
                   (IsMenuActionTriggered(kKickAction) || DeletePressed())) {
            ConfirmKick(*record);
        }
    }
    (void)kGamerCardAction;
    return false;
}

void GIMultiGameLobby::UpdateHelpLine() {
    GIHelp* help = FindHelpLine();
    std::array<GIHelp::sButton, GIHelp::kButtonCount> buttons{};
    const MMultiPlayer* session = multi_menu::Session();
    const PlayerRecord* local = g_World ? Game()->LocalPlayerRecord() : nullptr;
    const bool host = IsHost();
    const bool skirmish = IsSkirmish();
    if (!skirmish || CanStart())
        buttons[0] = {kGlyphStart, cString(local && local->ready && host ? "FE.start" : "FE.ready"), 0};
    const PlayerRecord* highlighted = g_World ? Game()->PositionRecord(HighlightedRow()) : nullptr;
    if (focusPane != kPanePlayers)
        buttons[1] = {GIHelp::kGlyphNavigate, cString("globals.navigate"), 1};
    else if (highlighted != local)
        buttons[1] = {kGlyphAccept, cString("FE.multi_lobby_swapslot_help"), 1};
    if (focusPane == kPaneSettings && host) {
        buttons[2] = {kGlyphAccept, cString("FE.settings"), 1};
    } else if (focusPane == kPaneUnlock && unitLibraryAvailable) {
        buttons[2] = {kGlyphAccept, cString("FE.unlock"), 1};
    } else if (focusPane == kPaneNoseArt) {
        buttons[2] = {kGlyphAccept, cString("FE.noseart"), 1};
    } else if (focusPane == kPanePlayers && host && highlighted && highlighted->computer &&
               !lobby_helpers::IsRankedOnline()) {
        const int32_t row = HighlightedRow();
        const bool islandCapture = g_World && Game()->CurrentGameMode() >= 0 && Game()->CurrentGameMode() <= 3;
        if (!islandCapture || ((row == 0 || row == 4) && highlighted->aiEnabled))
            buttons[2] = {1, cString("FE.multi_lobby_change_ai"), 1};
    }
    if (focusPane == kPanePlayers && host && highlighted && highlighted->IsHuman() && highlighted != local) {
        buttons[3] = {kGlyphKick, cString("FE.multi_lobby_kickplayer_help"), 1};
    } else if ((focusPane == kPaneSettings && settingsBar.CanScroll()) ||
               (focusPane == kPaneChat && chatBar.CanScroll()) || (focusPane == kPaneEvent && eventBar.CanScroll())) {
        buttons[3] = {GIHelp::kGlyphScroll, cString("globals.scroll_menu"), 1};
    }
    buttons[4] = {kGlyphBack, cString("globals.back"), 2};
    if (IsSettingsPageOpen()) {
        buttons[0] = {kGlyphAccept, cString("globals.accept"), 0};
        buttons[2] = {GIHelp::kGlyphChange, cString("globals.change"), 1};
        buttons[4] = {kGlyphBack, cString("globals.cancel"), 2};
    }
    (void)session;
    for (size_t i = 0; i < buttons.size(); ++i)
        helpGlyphs[i] = buttons[i].glyph;
    if (help) help->SetButtons(buttons);
}

// --- Lists ---

void GIMultiGameLobby::OnItemActivated(cGuiElement* item, cGuiListbox* list) {
    if (list == playersList && playersList) ChooseRow(playersList->GetItemId(item));
}

void GIMultiGameLobby::OnHighlightChanged(cGuiElement* item, cGuiListbox* list) {
    if (list != pageList || !pageList) return;
    const int32_t index = pageList->GetSelectedIndex();
    if (index >= 0) selectedRow = index;
    const int32_t id =
        index >= 0 && index < static_cast<int32_t>(rowSettings.size()) ? rowSettings[static_cast<size_t>(index)] : -1;
    ShowSettingDescription(id);
    (void)item;
}

void GIMultiGameLobby::OnItemSecondAction(cGuiElement* item, cGuiListbox* list) {
    if (list == pageList && IsHost()) ChangeSetting(-1);
    (void)item;
}

// --- Mouse ---

void GIMultiGameLobby::MouseOnElement(cGuiElement* element, bool doubleClick) {
    if (auto* text = ClassCast<cGuiText>(element)) {
        const std::u16string& shown = text->GetWideText();
        const char16_t glyph = shown.empty() ? 0 : shown[0];
        if (glyph == kGlyphAccept) {
            if (IsSettingsPageOpen())
                AcceptSettingsPage();
            else
                AcceptPane();
        } else if (glyph == kGlyphBack) {
            Back();
        } else if (glyph == kGlyphStart) {
            StartOrReady();
        } else if (glyph == kGlyphKick && focusPane == kPanePlayers && IsHost() && g_World) {
            const PlayerRecord* record = Game()->PositionRecord(HighlightedRow());
            if (record && record->computer) {
                if (MMultiPlayer* session = multi_menu::Session())
                    session->SetAIEnabled(HighlightedRow(), !record->aiEnabled);
            } else if (record && record->IsHuman() && record != Game()->LocalPlayerRecord()) {
                ConfirmKick(*record);
            }
        }
        return;
    }
    if (IsSettingsPageOpen()) {
        if (element == Element("scroll_left_Icon")) ChangeSetting(-1);
        if (element == Element("scroll_right_Icon")) ChangeSetting(1);
        return;
    }
    for (int32_t row = 0; row < kRows; ++row) {
        if (element != rowGroups[static_cast<size_t>(row)]) continue;
        HighlightRow(row);
        SetFocusPane(kPanePlayers);
        if (doubleClick) ChooseRow(row);
        return;
    }
    const int32_t pane = PaneOf(element);
    if (pane == kPaneChat) {
        if (!IsSkirmish()) {
            SetFocusPane(kPaneChat);
            ChatEnterPane();
        }
        return;
    }
    if (pane != kPaneNone) {
        SetFocusPane(pane);
        if (doubleClick && pane == kPaneUnlock) OpenUnitLibrary();
        if (doubleClick && pane == kPaneSettings) ShowSettingsPage(true);
        if (doubleClick && pane == kPaneNoseArt) OpenNoseArt();
        return;
    }
    if (element == Element("ChatModeGlobal_Icon")) {
        SetChatTeam(false);
    } else if (element == Element("ChatModeUSA_Icon") || element == Element("ChatModeIJN_Icon")) {
        SetChatTeam(true);
    }
    for (GScrollBar* bar : {&settingsBar, &chatBar, &eventBar}) {
        if (element == bar->DownArrow()) bar->StartScroll(2, kArrowSpeed);
        if (element == bar->UpArrow()) bar->StartScroll(1, kArrowSpeed);
        if (element == bar->Bar()) bar->BeginDrag();
    }
}

void GIMultiGameLobby::OnPress(cGuiElement* element) {
    MouseOnElement(element, false);
}

void GIMultiGameLobby::OnDoubleClick(cGuiElement* element) {
    MouseOnElement(element, true);
}

void GIMultiGameLobby::OnRelease(cGuiElement* element) {
    for (GScrollBar* bar : {&settingsBar, &chatBar, &eventBar}) {
        if (element == bar->DownArrow() || element == bar->UpArrow()) bar->StopScroll();
        if (element == bar->Bar()) bar->EndDrag();
    }
}

void GIMultiGameLobby::OnHoverChanged(cGuiElement* element, bool hovered) {
    if (auto* text = ClassCast<cGuiText>(element)) {
        text->SetAlpha(hovered ? 0.5f : 1.0f);
        return;
    }
    if (IsSettingsPageOpen() && element != Element("scroll_left_Icon") && element != Element("scroll_right_Icon"))
        return;
    if (element == Element("ChatModeGlobal_Icon") || element == Element("ChatModeUSA_Icon") ||
        element == Element("ChatModeIJN_Icon"))
        return;
    SetFrame(element, hovered ? 1 : 0);
}

void GIMultiGameLobby::OnLayoutRefreshed() {
    PlaceMapIcons();
    for (GScrollBar* bar : {&settingsBar, &chatBar, &eventBar})
        bar->RefreshPositions();
}

// --- Automation ---

void GIMultiGameLobby::AutomationStep(int32_t event) {
    if (IsSettingsPageOpen()) {
        AcceptSettingsPage();
        return;
    }
    // Ready once; the host then starts as soon as the start rule holds.
    const PlayerRecord* local = g_World ? Game()->SlotRecord(Game()->LocalSlot()) : nullptr;
    if ((local && !local->ready) || (IsHost() && CanStart())) StartOrReady();
    (void)event;
}

void GIMultiGameLobby::StartSteps() {
    SetFocusPane(kPaneSettings);
    ShowSettingsPage(true);
}

void GIMultiGameLobby::ShowSettingDescription(int32_t id) {
    if (id < 0) return;
    if (auto* text = ClassCast<cGuiText>(Element("selected_description_Text")))
        text->SetText(SettingDescription(id), true);
}
