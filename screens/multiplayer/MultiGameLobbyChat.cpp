// The lobby's side of the text chat: its history laid out into the chat pane (the event pane in a
// skirmish), typing while the chat pane has the focus, and the chat-mode icons.
#include "screens/multiplayer/MultiGameLobby.h"

void GIMultiGameLobby::ClearLobbyChat() {}

void GIMultiGameLobby::LayoutLobbyChat() {}

void GIMultiGameLobby::ChatEnterPane() {}

void GIMultiGameLobby::ChatLeavePane() {}

bool GIMultiGameLobby::IsChatTyping() const {
    return false;
}

void GIMultiGameLobby::SetChatTeam(bool team) {
    (void)team;
}

bool GIMultiGameLobby::SayLine(const std::string& line) {
    (void)line;
    return false;
}
