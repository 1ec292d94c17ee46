// The lobby's side of the text chat: its history laid out into the chat pane (the event pane in a
// skirmish), typing while the chat pane has the focus, the chat-mode icons and the automation's
// chat line.
#include "screens/multiplayer/MultiGameLobby.h"

#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "screens/ScreenHelpers.h"
#include "screens/multiplayer/LobbyHelpers.h"
#include "screens/multiplayer/MultiChatPC.h"
#include "screens/views/MultiMenuView.h"

namespace {

GIMultiChatPC* Chat() {
    return g_MultiMenuView ? g_MultiMenuView->Chat() : nullptr;
}

} // namespace

void GIMultiGameLobby::ClearLobbyChat() {
    if (GIMultiChatPC* chat = Chat()) chat->ClearMessages();
}

void GIMultiGameLobby::LayoutLobbyChat() {
    GIMultiChatPC* chat = Chat();
    if (!chat) return;
    cGuiElement* pane = Element(IsSkirmish() ? "event_Clipbox" : "chat_Clipbox");
    cGuiElement* group = pane ? FindBelow(pane, "textbox_Group") : nullptr;
    cGuiElement* line = group ? FindBelow(group, "MessageTemplate_Text") : nullptr;
    if (!line || !chat->LayoutLines(line, group)) return;
    GScrollBar& bar = IsSkirmish() ? eventBar : chatBar;
    bar.SetExtent(group->GetHeight() - pane->GetHeight());
    bar.ScrollToEnd();
}

void GIMultiGameLobby::ChatEnterPane() {
    if (GIMultiChatPC* chat = Chat()) chat->SetMode(GIMultiChatPC::kModeLobbyTyping);
    if (cInputActionMap* input = GetInputManager()) input->SetLayerLevel(lobby_helpers::kChatRequester, 0);
}

void GIMultiGameLobby::ChatLeavePane() {
    if (GIMultiChatPC* chat = Chat()) chat->SendEscape();
}

bool GIMultiGameLobby::IsChatTyping() const {
    const GIMultiChatPC* chat = Chat();
    return chat && chat->IsInputActive();
}

void GIMultiGameLobby::SetChatTeam(bool team) {
    if (GIMultiChatPC* chat = Chat()) chat->SetTeamChat(team);
    SetFrame(Element("ChatModeGlobal_Icon"), team ? 0 : 2);
    SetFrame(Element("ChatModeUSA_Icon"), team ? 2 : 0);
    SetFrame(Element("ChatModeIJN_Icon"), team ? 2 : 0);
}

bool GIMultiGameLobby::SayLine(const std::string& line) {
    GIMultiChatPC* chat = Chat();
    if (!chat || !IsShown()) return false;
    chat->SayLine(cString(line.c_str()));
    return true;
}

void GIMultiGameLobby::ShowChatState() {
    GIMultiChatPC* chat = Chat();
    if (!chat) return;
    chat->MarkDirty();
    const bool team = chat->IsTeamChat();
    SetFrame(Element("ChatModeGlobal_Icon"), team ? 0 : 2);
    SetFrame(Element("ChatModeUSA_Icon"), team ? 2 : 0);
    SetFrame(Element("ChatModeIJN_Icon"), team ? 2 : 0);
}
