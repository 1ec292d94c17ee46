#pragma once
// The text chat of multiplayer games (screen 21). One instance lives with the multiplayer view. In
// the lobby the lobby screen draws the chat history into its own pane (LayoutLines) and the player
// types into this screen's lobby input line; in game the newest lines show over the game view for
// a few seconds, and the chat key opens the full view with the last 15 lines and an input line.
//
// Modes: 0 off (front end outside the lobby), 1 lobby, 2 lobby typing, 3 in game (recent lines
// fading), 4 in game typing (overlay history and input line). Typed lines go to everybody (kind 0,
// routing 8) or, in game or with team chat in the lobby, to the own party (kind 1, routing 9 or 10).
// System messages (joins, departures, swaps, party notices) are sent by the host only.
//
// The line editor is cTextEntry: its key preview is the chat's key filter.
#include "core/String.h"
#include "core/WString.h"
#include "core/math/Vector4.h"
#include "media/TextEntry.h"
#include "screens/Interface.h"

#include <cstdint>
#include <deque>
#include <vector>

class cGuiElement;
class cGuiLayer;
class cGuiText;
class GVMultiMenu;

struct ChatMessage {
    // The shown text, without the sender's name.
    cWString text;
    // Empty for system messages.
    cString name;
    int32_t kind = 0;
};

struct TimedChatMessage {
    float timeLeft = 6.0f;
    cWString text;
    cString name;
    int32_t kind = 0;
};

class GIMultiChatPC : public GInterface, public cTextEntry {
public:
    static constexpr int32_t GIID_MULTICHATPC = 21;
    static constexpr const char* kLayout = "_Chat";

    static constexpr int32_t kModeOff = 0;
    static constexpr int32_t kModeLobby = 1;
    static constexpr int32_t kModeLobbyTyping = 2;
    static constexpr int32_t kModeGame = 3;
    static constexpr int32_t kModeGameTyping = 4;

    // Message kinds; each picks its entry of the globals' "ChatColors".
    static constexpr int32_t kKindAll = 0;
    static constexpr int32_t kKindParty = 1;
    static constexpr int32_t kKindPing = 4;
    static constexpr int32_t kKindPartyNotice = 5;
    static constexpr int32_t kKindSwap = 6;
    static constexpr int32_t kKindJoin = 7;
    static constexpr int32_t kKindLeft = 8;
    static constexpr int32_t kKindSurrender = 9;
    static constexpr int32_t kKindNotSurrender = 10;

    // Routing of a sent line: everybody, party 0, party 1.
    static constexpr int32_t kRouteAll = 8;
    static constexpr int32_t kRouteParty0 = 9;
    static constexpr int32_t kRouteParty1 = 10;

    // List limits: recent lines over the game, the full in-game view, the lobby pane.
    static constexpr size_t kRecentLines = 7;
    static constexpr size_t kOverlayLines = 15;
    static constexpr size_t kLobbyLines = 43;
    // A recent line shows fully for 5 s and fades out during the sixth.
    static constexpr float kLineTime = 6.0f;
    static constexpr int32_t kMaxTypedCharacters = 60;

    // The chat key and the menus' back action.
    static constexpr int32_t kChatAction = 249;
    static constexpr int32_t kBackAction = 75;

    explicit GIMultiChatPC(GVMultiMenu* view);
    ~GIMultiChatPC() override;

    bool ManagesOwnVisibility() const override { return true; }
    // Registers the screen, loads "_Chat" and builds it.
    void Create() override;
    void BuildGui() override;
    void Update(float time) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // --- Messages ---
    // Every chat message the session shows here; dropped when the local player and the sender
    // muted each other either way (system messages carry the id ~0 and always pass).
    void OnChatMessage(const cString& name, int32_t routing, int32_t kind, const cString& text, const cString& extra,
                       uint64_t senderId);
    // Stores a message in the three lists and raises the warning manager's "chat" event in a
    // session.
    void AddMessage(const cString& name, int32_t kind, const cString& text, const cString& extra);
    // Host only: a message without sender through the session (joins 7, departures 8, swaps 6 with
    // routing 8).
    static void SendSystemMessage(int32_t routing, int32_t kind, const cString& text, const cString& extra);
    // Party 0 or 1 gets a kind 5 notice (routing 9 or 10); any other party nothing.
    static void SendPartyMessage(int32_t party, const cString& text, const cString& extra);
    // Enter with a typed line: sends it and empties the line (the error sound without a local
    // player, the line kept).
    void SendTypedMessage();
    // The text a message shows for its kind (localised for system kinds and keys).
    static cWString ShownText(const cString& name, int32_t kind, const cString& text, const cString& extra);
    // The colour of a kind: its "ChatColors" entry; white for kinds above 10 and entries the data
    // lacks.
    static cVector4 KindColour(int32_t kind);

    // --- Modes and input (the lobby's calls) ---
    void SetMode(int32_t newMode);
    int32_t GetMode() const { return mode; }
    // The lobby's all (false) or party (true) chat.
    void SetTeamChat(bool on);
    bool IsTeamChat() const { return teamChat; }
    bool IsInputActive() const { return inputActive; }
    const cString& TypedText() const { return text; }
    // The lobby leaves the chat pane: the line input gets an Escape.
    void SendEscape() { HandleInput(27, false); }
    // Types the line and presses Enter, as the player would (automation).
    void SayLine(const cString& line);
    // Both input lines show the local player's prefix and the fitting part of the typed text.
    void RefreshInputLine();

    // --- Lines ---
    void MarkDirty() { dirty = true; }
    bool IsDirty() const { return dirty; }
    // When dirty: the current mode's list as clones of the template inside the group (lobby:
    // oldest first going down; in game: newest at the template going up). False when not dirty.
    bool LayoutLines(cGuiElement* lineTemplate, cGuiElement* group);
    // The line shows name + ": " + text (text alone without a name) in the kind's colour.
    static void FormatLine(cGuiText& line, const cString& name, int32_t kind, const cWString& text);
    // Deletes the cloned lines, empties the lists, marks dirty.
    void ClearMessages();

    const std::deque<TimedChatMessage>& RecentLines() const { return recent; }
    const std::deque<ChatMessage>& OverlayHistory() const { return overlay; }
    const std::deque<ChatMessage>& LobbyHistory() const { return lobby; }

    cGuiLayer* Root() const { return root; }
    cGuiElement* ChatModeOnGroup() const { return onGroup; }
    cGuiElement* ChatModeOffGroup() const { return offGroup; }
    cGuiElement* LobbyGroup() const { return lobbyGroup; }
    cGuiText* InputLine() const { return inputLine; }
    cGuiText* LobbyInputLine() const { return lobbyInputLine; }

protected:
    void OnHide() override;
    // The key filter: Up in the front end, the Tab character and Escape change the mode; true
    // consumes the key.
    bool PreviewInput(uint16_t code, bool isKey) override;
    // The text changed: cut to 60 characters.
    void OnChanged() override;
    void OnEnter() override;
    void OnEscape() override;

private:
    bool InGame() const;
    // The mode that Tab and Escape return to: 3 in game, 1 in the front end.
    int32_t ClosedMode() const;
    void UpdateRecentLines(float time);
    void DeleteLines(cGuiElement* group);

    GVMultiMenu* view;
    cGuiLayer* root = nullptr;
    int32_t mode = kModeOff;
    cGuiElement* onGroup = nullptr;
    cGuiElement* offGroup = nullptr;
    cGuiElement* lobbyGroup = nullptr;
    cGuiElement* offTemplate = nullptr;
    cGuiElement* onTemplate = nullptr;
    cGuiText* inputLine = nullptr;
    cGuiText* lobbyInputLine = nullptr;
    bool inputActive = false;
    // Newest first.
    std::deque<TimedChatMessage> recent;
    // Newest first.
    std::deque<ChatMessage> overlay;
    // Newest last.
    std::deque<ChatMessage> lobby;
    bool teamChat = false;
    bool dirty = false;
};
