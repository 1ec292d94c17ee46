// The text chat over its real layout, the game's script state and texts of the test: the three list
// limits, the shown text and colour of each kind (hostile kinds 11-15 included), typing (the 60
// characters, Enter, Tab, Escape, Up), sending to all and to the party over a real session with a
// client, system and party messages, muting, and the in-game modes: the chat key, Tab with Alt, the
// party routing and the fade of the recent lines.
#include "screens/multiplayer/MultiChatPC.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputActionMap.h"
#include "net/MultiPlayer.h"
#include "net/messages/SessionMsgs.h"
#include "screens/views/InGameView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/DataLayout.h"
#include "support/DebugLogCapture.h"
#include "support/EvenFont.h"
#include "support/InputDriver.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "support/SessionPair.h"
#include "world/GameWorld.h"
#include "world/Globals.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The chat with its key filter open to the test (the line editor offers every key to it first).
class cTestChat : public GIMultiChatPC {
public:
    cTestChat() : GIMultiChatPC(nullptr) {}
    // One key as the line editor takes it from the window's queue.
    void Key(uint16_t code, bool isKey) {
        if (!PreviewInput(code, isKey)) HandleInput(code, isKey);
    }
    void Type(const std::string& characters) {
        for (char c : characters)
            Key(static_cast<uint8_t>(c), false);
    }
};

std::string Narrow(const cWString& text) {
    std::string out;
    for (int32_t i = 0; i < text.Length(); ++i)
        out += static_cast<char>(text.CStr()[i]);
    return out;
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out += static_cast<char>(c);
    return out;
}

std::u16string Wide(const char* text) {
    std::u16string out;
    for (const char* c = text; *c; ++c)
        out += static_cast<char16_t>(static_cast<unsigned char>(*c));
    return out;
}

// A chat line as the session showed it.
struct sShown {
    std::string name;
    int32_t routing = 0;
    int32_t kind = 0;
    std::string text;
    std::string extra;
    uint64_t id = 0;
};

sShown Shown(MMultiMsg& message) {
    auto* chat = dynamic_cast<MChatMsg*>(&message);
    if (!chat) return {};
    return {chat->senderName.CStr(),
            static_cast<int32_t>(chat->chatMode),
            static_cast<int32_t>(chat->secondNumber),
            chat->text.CStr(),
            chat->secondText.CStr(),
            chat->senderId};
}

class MultiChatTest : public ::testing::Test {
protected:
    MultiChatTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "_Chat"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
        script.Open(cScriptContext::kMaskBase);
        SetGameScriptContext(&script);
        const struct {
            const char* key;
            const char* text;
        } kTexts[] = {
            {"globals.quit", "Quit"},
            {"globals.joinmessage", "#SwapPlayer1# joined the game"},
            {"globals.leftmessage", "#SwapPlayer1# left the game"},
            {"globals.swapmessage", "#SwapPlayer1# and #SwapPlayer2# swapped slots"},
            {"ingame.multi_surrender", "#SwapPlayer1# votes to surrender"},
            {"ingame.multi_notsurrender", "#SwapPlayer1# votes not to surrender"},
            {"globals.cblost_we", "#lostunitplayername# lost a command building"},
            {"globals.warn_uslost", "The Americans"},
        };
        for (const auto& t : kTexts)
            texts->SetEntry(cString(t.key), Wide(t.text));
        MGlobals* globals = GetGlobals();
        for (size_t i = 0; i < globals->chatColours.size(); ++i) {
            const float v = static_cast<float>(i) / 20.0f;
            globals->chatColours[i] = {v, 0.5f, 1.0f - v, 1.0f};
            globals->chatColourGiven[i] = true;
        }
        sounds = GetGuiSoundPlayer();
        chat = std::make_unique<cTestChat>();
        chat->Create();
    }
    ~MultiChatTest() override {
        pair.reset();
        chat.reset();
        g_InGameView.reset();
        SetGameScriptContext(nullptr);
        DestroyGuiManager();
        DestroyGuiSoundPlayer();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete MGlobals::Instance();
        delete cFontManager::Instance();
    }

    // The world's session hosts with one client; the host's own player sits at position 0 of
    // party 1 and the lines the session shows here reach the chat as the game hands them.
    void HostWithClient() {
        pair = std::make_unique<cSessionPair>(world.session);
        client = pair->AddClient("Client");
        pair->Client(client).game.onlineId = 0x22;
        ASSERT_TRUE(pair->Join(client));
        pair->Frames(10);
        cTestSessionGame& host = pair->host->game;
        ASSERT_EQ(host.localPosition, 0);
        PlayerRecord& own = *host.table[0];
        own.party = 1;
        std::snprintf(own.name, sizeof own.name, "%s", "Host");
        own.playerIdLow = 0x11;
        host.onShown = [this](MMultiMsg& message) {
            const sShown line = Shown(message);
            hostShown.push_back(line);
            chat->OnChatMessage(cString(line.name.c_str()), line.routing, line.kind, cString(line.text.c_str()),
                                cString(line.extra.c_str()), line.id);
        };
        pair->Client(client).game.onShown = [this](MMultiMsg& message) { clientShown.push_back(Shown(message)); };
    }

    std::string LineText(const cGuiElement* line) const {
        const auto* text = ClassCast<cGuiText>(line);
        return text ? Narrow(text->GetWideText()) : "(none)";
    }
    // The cloned lines of a group, in order.
    static std::vector<cGuiElement*> Lines(const cGuiElement* group) {
        std::vector<cGuiElement*> out;
        for (cGuiElement* child : group->Children())
            if (child->IsCopy()) out.push_back(child);
        return out;
    }
    std::string Global(const char* name) {
        const cScriptValue value = script.Globals().Field(name);
        return value.IsString() ? value.ToString() : "(nil)";
    }

    cInputDriver input;
    cScriptedRenderer gl;
    cScriptFolder folder;
    std::unique_ptr<cLocText> texts = std::make_unique<cLocText>();
    cScriptContext script;
    GameWorld world;
    // A second machine's world, for a client the test's code runs on.
    std::unique_ptr<GameWorld> clientWorld;
    cGuiSoundPlayer* sounds = nullptr;
    std::unique_ptr<cTestChat> chat;
    std::unique_ptr<cSessionPair> pair;
    int32_t client = -1;
    std::vector<sShown> hostShown;
    std::vector<sShown> clientShown;
};

TEST_F(MultiChatTest, TheEighthSixteenthAndFortyFourthMessagesDropTheOldestOfTheirList) {
    const struct {
        int32_t messages;
        size_t recent, overlay, lobby;
        // The oldest line left in each list.
        int32_t oldestRecent, oldestOverlay, oldestLobby;
    } kCases[] = {
        {7, 7, 7, 7, 0, 0, 0},    {8, 7, 8, 8, 1, 0, 0},      {15, 7, 15, 15, 8, 0, 0},
        {16, 7, 15, 16, 9, 1, 0}, {43, 7, 15, 43, 36, 28, 0}, {44, 7, 15, 43, 37, 29, 1},
    };
    for (const auto& c : kCases) {
        chat->ClearMessages();
        for (int32_t i = 0; i < c.messages; ++i)
            chat->AddMessage(cString("Ann"), 0, cString(("m" + std::to_string(i)).c_str()), cString());
        const std::string newest = "m" + std::to_string(c.messages - 1);
        ASSERT_EQ(chat->RecentLines().size(), c.recent) << c.messages;
        ASSERT_EQ(chat->OverlayHistory().size(), c.overlay) << c.messages;
        ASSERT_EQ(chat->LobbyHistory().size(), c.lobby) << c.messages;
        // Recent and overlay lines newest first, the lobby's newest last.
        EXPECT_EQ(Narrow(chat->RecentLines().front().text), newest);
        EXPECT_EQ(Narrow(chat->RecentLines().back().text), "m" + std::to_string(c.oldestRecent)) << c.messages;
        EXPECT_EQ(Narrow(chat->OverlayHistory().front().text), newest);
        EXPECT_EQ(Narrow(chat->OverlayHistory().back().text), "m" + std::to_string(c.oldestOverlay)) << c.messages;
        EXPECT_EQ(Narrow(chat->LobbyHistory().back().text), newest);
        EXPECT_EQ(Narrow(chat->LobbyHistory().front().text), "m" + std::to_string(c.oldestLobby)) << c.messages;
        EXPECT_FLOAT_EQ(chat->RecentLines().front().timeLeft, 6.0f);
        EXPECT_STREQ(chat->LobbyHistory().back().name.CStr(), "Ann");
        EXPECT_TRUE(chat->IsDirty());
    }
}

TEST_F(MultiChatTest, EachKindShowsItsTextAndSetsTheScriptGlobalsItsTextNames) {
    const struct {
        const char* name;
        int32_t kind;
        const char* text;
        const char* extra;
        const char* shown;
    } kCases[] = {
        {"Ann", 0, "globals.quit", "", "globals.quit"}, // typed: as typed
        {"", 0, "globals.quit", "", "Quit"},            // no sender: a text key
        {"Ann", 1, "hi there", "", "hi there"},
        {"", 4, "Bob has pinged", "", "Bob has pinged"}, // a text that is no key shows unchanged
        {"", 2, "globals.quit", "", "Quit"},
        {"", 5, "globals.cblost_we", "globals.warn_uslost", "The Americans lost a command building"},
        {"", 6, "Ann", "Bob", "Ann and Bob swapped slots"},
        {"", 7, "Bob", "", "Bob joined the game"},
        {"", 8, "Bob", "", "Bob left the game"},
        {"", 9, "Cid", "", "Cid votes to surrender"},
        {"", 10, "Cid", "", "Cid votes not to surrender"},
        // Kinds 11-15 fit the message's 4 bits: the rule of the typed kinds.
        {"Eve", 11, "globals.quit", "", "globals.quit"},
        {"", 15, "globals.quit", "", "Quit"},
    };
    for (const auto& c : kCases) {
        chat->AddMessage(cString(c.name), c.kind, cString(c.text), cString(c.extra));
        const ChatMessage& line = chat->LobbyHistory().back();
        EXPECT_EQ(Narrow(line.text), c.shown) << c.kind << " " << c.text;
        EXPECT_STREQ(line.name.CStr(), c.name);
        EXPECT_EQ(line.kind, c.kind);
    }
    EXPECT_EQ(Global("SwapPlayer1"), "Cid");
    EXPECT_EQ(Global("SwapPlayer2"), "Bob");
    EXPECT_EQ(Global("lostunitplayername"), "The Americans");
}

TEST_F(MultiChatTest, AKindPicksItsChatColourAndKindsBeyondTheTableOrMissingFromTheDataAreWhite) {
    GetGlobals()->chatColourGiven[4] = false;
    const struct {
        int32_t kind;
        cVector4 colour;
    } kCases[] = {
        {0, {0.0f, 0.5f, 1.0f, 1.0f}},  {3, {0.15f, 0.5f, 0.85f, 1.0f}}, {10, {0.5f, 0.5f, 0.5f, 1.0f}},
        {4, {1.0f, 1.0f, 1.0f, 1.0f}},  {11, {1.0f, 1.0f, 1.0f, 1.0f}},  {15, {1.0f, 1.0f, 1.0f, 1.0f}},
        {-1, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& c : kCases) {
        const cVector4 colour = GIMultiChatPC::KindColour(c.kind);
        EXPECT_FLOAT_EQ(colour.x, c.colour.x) << c.kind;
        EXPECT_FLOAT_EQ(colour.y, c.colour.y) << c.kind;
        EXPECT_FLOAT_EQ(colour.z, c.colour.z) << c.kind;
        EXPECT_FLOAT_EQ(colour.w, c.colour.w) << c.kind;
    }

    // The lobby lays the history out in its own pane, oldest first going down; a line with a
    // sender shows "name: text", a system line its text alone, each in its kind's colour.
    chat->AddMessage(cString("Ann"), 3, cString("hello"), cString());
    chat->AddMessage(cString(""), 7, cString("Bob"), cString());
    chat->AddMessage(cString("Eve"), 13, cString("bad"), cString());
    chat->SetMode(GIMultiChatPC::kModeLobby);
    cGuiElement* pane = chat->LobbyGroup();
    ASSERT_NE(pane, nullptr);
    auto* lineTemplate = ClassCast<cGuiText>(chat->LobbyInputLine());
    ASSERT_NE(lineTemplate, nullptr);
    ASSERT_TRUE(chat->LayoutLines(lineTemplate, pane));
    EXPECT_FALSE(chat->IsDirty());
    EXPECT_FALSE(chat->LayoutLines(lineTemplate, pane)) << "nothing new to lay out";
    const std::vector<cGuiElement*> lines = Lines(pane);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(LineText(lines[0]), "Ann: hello");
    EXPECT_EQ(LineText(lines[1]), "Bob joined the game");
    EXPECT_EQ(LineText(lines[2]), "Eve: bad");
    EXPECT_FLOAT_EQ(lines[0]->GetColor().x, 0.15f);
    EXPECT_FLOAT_EQ(lines[1]->GetColor().x, 0.35f);
    EXPECT_FLOAT_EQ(lines[2]->GetColor().y, 1.0f) << "kind 13 is drawn white";
    const float height = ClassCast<cGuiText>(lines[0])->GetTextHeight();
    ASSERT_GT(height, 0.0f);
    EXPECT_FLOAT_EQ(lines[0]->GetPosition().y, lineTemplate->GetPosition().y);
    EXPECT_FLOAT_EQ(lines[2]->GetPosition().y, lineTemplate->GetPosition().y + 2.0f * height);
    EXPECT_FLOAT_EQ(pane->GetHeight(), 3.0f * height);

    chat->ClearMessages();
    EXPECT_TRUE(chat->LobbyHistory().empty());
    EXPECT_TRUE(chat->RecentLines().empty());
    EXPECT_TRUE(chat->OverlayHistory().empty());
    EXPECT_TRUE(Lines(pane).empty());
}

TEST_F(MultiChatTest, TypingKeepsSixtyCharactersAndTabEscapeAndUpCloseTheLineWithoutSending) {
    HostWithClient();
    chat->SetMode(GIMultiChatPC::kModeLobbyTyping);
    ASSERT_TRUE(chat->IsInputActive());
    ASSERT_TRUE(chat->IsActive());

    chat->Type(std::string(61, 'x'));
    EXPECT_EQ(chat->TypedText().Length(), 60);
    EXPECT_EQ(chat->GetCursor(), 60);
    // The lobby's input line shows the local player's prefix.
    EXPECT_EQ(Narrow(chat->LobbyInputLine()->GetWideText()).rfind("Host: x", 0), 0u);

    const struct {
        uint16_t code;
        bool isKey;
        const char* what;
    } kClosers[] = {{9, false, "Tab"}, {27, false, "Escape"}, {38, true, "Up"}};
    chat->SetMode(GIMultiChatPC::kModeLobby);
    for (const auto& c : kClosers) {
        chat->SetMode(GIMultiChatPC::kModeLobbyTyping);
        EXPECT_EQ(chat->TypedText().Length(), 0) << c.what << ": opening clears the line";
        chat->Type("abc");
        chat->Key(c.code, c.isKey);
        EXPECT_EQ(chat->GetMode(), GIMultiChatPC::kModeLobby) << c.what;
        EXPECT_FALSE(chat->IsInputActive()) << c.what;
        EXPECT_FALSE(chat->IsActive()) << c.what;
    }
    // Enter on an empty line sends nothing.
    chat->SetMode(GIMultiChatPC::kModeLobbyTyping);
    chat->Key(13, false);
    pair->Frames(10);
    EXPECT_TRUE(hostShown.empty());
    EXPECT_TRUE(clientShown.empty());
    EXPECT_TRUE(chat->LobbyHistory().empty());
}

TEST_F(MultiChatTest, TypedLinesGoToEverybodyOrTheOwnPartyAndAClientsLineReachesTheHostsHistory) {
    cDebugLogCapture log;
    HostWithClient();
    chat->SetMode(GIMultiChatPC::kModeLobbyTyping);
    chat->Type("hello");
    chat->Key(13, false);
    pair->Frames(10);
    ASSERT_EQ(hostShown.size(), 1u);
    EXPECT_EQ(hostShown[0].name, "Host");
    EXPECT_EQ(hostShown[0].routing, 8);
    EXPECT_EQ(hostShown[0].kind, 0);
    EXPECT_EQ(hostShown[0].id, 0x11u);
    ASSERT_EQ(clientShown.size(), 1u);
    EXPECT_EQ(clientShown[0].text, "hello");
    EXPECT_EQ(chat->TypedText().Length(), 0);
    EXPECT_EQ(chat->GetCursor(), 0);
    EXPECT_EQ(Narrow(chat->LobbyHistory().back().text), "hello");
    EXPECT_TRUE(log.Has("GIMultiChatPC: Host: hello"));

    // Team chat: the own party (1 gives routing 10), kind 1.
    chat->SetTeamChat(true);
    chat->SayLine(cString("team"));
    pair->Frames(10);
    ASSERT_EQ(hostShown.size(), 2u);
    EXPECT_EQ(hostShown[1].routing, 10);
    EXPECT_EQ(hostShown[1].kind, 1);
    pair->host->game.table[0]->party = 0;
    chat->SayLine(cString("team0"));
    ASSERT_EQ(hostShown.size(), 3u);
    EXPECT_EQ(hostShown[2].routing, 9);
    EXPECT_EQ(hostShown[2].kind, 1);

    // A client speaks as itself: its line lands in the host's lobby history under its name.
    pair->ClientSession(client).SendChat("Mallory", 8, 0, "hi from client", "", 0x99);
    pair->Frames(10);
    const ChatMessage& last = chat->LobbyHistory().back();
    EXPECT_STREQ(last.name.CStr(), "Client");
    EXPECT_EQ(Narrow(last.text), "hi from client");
    EXPECT_TRUE(log.Has("GIMultiChatPC: Client: hi from client"));

    // A hostile kind keeps the typed rule and is drawn white.
    pair->ClientSession(client).SendChat("Client", 8, 14, "globals.quit", "", 0);
    pair->Frames(10);
    EXPECT_EQ(chat->LobbyHistory().back().kind, 14);
    EXPECT_EQ(Narrow(chat->LobbyHistory().back().text), "globals.quit");
}

TEST_F(MultiChatTest, WithoutALocalPlayerEnterSoundsTheErrorAndKeepsTheLine) {
    HostWithClient();
    pair->host->game.localPosition = -1;
    chat->SetMode(GIMultiChatPC::kModeLobbyTyping);
    chat->Type("lost");
    sounds->request = {};
    chat->Key(13, false);
    pair->Frames(10);
    EXPECT_TRUE(sounds->request[cGuiSoundPlayer::kError]);
    EXPECT_STREQ(chat->TypedText().CStr(), "lost");
    EXPECT_TRUE(hostShown.empty());
    EXPECT_TRUE(clientShown.empty());
}

TEST_F(MultiChatTest, OnlyTheHostSendsSystemAndPartyMessages) {
    // Outside a session nothing is sent.
    GIMultiChatPC::SendSystemMessage(8, GIMultiChatPC::kKindJoin, cString("Bob"), cString());
    EXPECT_TRUE(chat->LobbyHistory().empty());

    HostWithClient();
    GIMultiChatPC::SendSystemMessage(8, GIMultiChatPC::kKindJoin, cString("Bob"), cString());
    pair->Frames(10);
    ASSERT_EQ(hostShown.size(), 1u);
    EXPECT_EQ(hostShown[0].name, "");
    EXPECT_EQ(hostShown[0].id, ~uint64_t{0});
    EXPECT_EQ(Narrow(chat->LobbyHistory().back().text), "Bob joined the game");
    ASSERT_EQ(clientShown.size(), 1u);
    EXPECT_EQ(clientShown[0].kind, 7);

    const struct {
        int32_t party;
        int32_t routing;
    } kParties[] = {{0, 9}, {1, 10}, {2, -1}, {-1, -1}};
    for (const auto& p : kParties) {
        hostShown.clear();
        clientShown.clear();
        // The host shows party lines of its own party: it changes party with the case.
        pair->host->game.table[0]->party = p.party;
        GIMultiChatPC::SendPartyMessage(p.party, cString("globals.cblost_we"), cString("globals.warn_uslost"));
        pair->Frames(10);
        if (p.routing < 0) {
            EXPECT_TRUE(hostShown.empty()) << p.party;
            continue;
        }
        ASSERT_EQ(hostShown.size(), 1u) << p.party;
        EXPECT_EQ(hostShown[0].routing, p.routing);
        EXPECT_EQ(hostShown[0].kind, GIMultiChatPC::kKindPartyNotice);
        EXPECT_EQ(hostShown[0].extra, "globals.warn_uslost");
    }

    // A client sends neither: the host speaks for the match, a client's copy would come twice.
    clientWorld = std::make_unique<GameWorld>();
    g_World = &world;
    const int32_t second = pair->AddClient(clientWorld->session, "Second");
    ASSERT_TRUE(pair->Join(second));
    hostShown.clear();
    clientShown.clear();
    g_World = clientWorld.get();
    GIMultiChatPC::SendSystemMessage(8, GIMultiChatPC::kKindJoin, cString("Bob"), cString());
    GIMultiChatPC::SendPartyMessage(1, cString("globals.cblost_we"), cString());
    g_World = &world;
    pair->Frames(10);
    EXPECT_TRUE(hostShown.empty());
    EXPECT_TRUE(clientShown.empty());
}

TEST_F(MultiChatTest, LinesOfAMutedSenderAreDroppedAndSystemLinesAlwaysPass) {
    HostWithClient();
    world.session.talkers.Add(0x11);
    world.session.talkers.Add(0x22);
    world.session.talkers.SetMute(0x22, 0x11);
    chat->OnChatMessage(cString("Bob"), 8, 0, cString("muted"), cString(), 0x22);
    EXPECT_TRUE(chat->LobbyHistory().empty()) << "either way of muting drops the line";
    chat->OnChatMessage(cString("Cid"), 8, 0, cString("heard"), cString(), 0x33);
    chat->OnChatMessage(cString(""), 8, 7, cString("Bob"), cString(), ~uint64_t{0});
    ASSERT_EQ(chat->LobbyHistory().size(), 2u);
    EXPECT_EQ(Narrow(chat->LobbyHistory().front().text), "heard");
    world.session.talkers.ClearMute(0x22, 0x11);
    chat->OnChatMessage(cString("Bob"), 8, 0, cString("unmuted"), cString(), 0x22);
    EXPECT_EQ(chat->LobbyHistory().size(), 3u);
}

// In game: the chat key opens the full view (mode 4) and closes it; typing there goes to the own
// party whatever the lobby chose; Tab held with Alt keeps the key from toggling; the recent lines
// fade during their sixth second, only in mode 3.
class MultiChatInGameTest : public MultiChatTest {
protected:
    void Frame(float time) {
        GetInputManager()->Update(time);
        chat->Update(time);
    }
};

TEST_F(MultiChatInGameTest, TheChatKeyTogglesTheFullViewWhoseLinesGoToTheParty) {
    HostWithClient();
    g_InGameView = std::make_unique<GVInGame>();
    chat->SetMode(GIMultiChatPC::kModeLobby);
    Frame(0.05f);
    EXPECT_EQ(chat->GetMode(), GIMultiChatPC::kModeGame) << "a scene began: the lobby's chat goes over the game";

    input.HoldAction(GIMultiChatPC::kChatAction, true);
    Frame(0.05f);
    ASSERT_EQ(chat->GetMode(), GIMultiChatPC::kModeGameTyping);
    EXPECT_TRUE(chat->IsInputActive());
    input.HoldAction(GIMultiChatPC::kChatAction, false);
    Frame(0.05f);
    EXPECT_EQ(chat->GetMode(), GIMultiChatPC::kModeGameTyping) << "the view stays open";

    // Party chat in game although the lobby chose all.
    chat->SetTeamChat(false);
    chat->SayLine(cString("in game"));
    pair->Frames(10);
    ASSERT_EQ(hostShown.size(), 1u);
    EXPECT_EQ(hostShown[0].routing, 10);
    EXPECT_EQ(hostShown[0].kind, 1);

    // Tab held with an Alt key: the chat key does nothing.
    input.HoldKey(0x0F, true);
    input.HoldKey(0x38, true);
    input.HoldAction(GIMultiChatPC::kChatAction, true);
    Frame(0.05f);
    EXPECT_EQ(chat->GetMode(), GIMultiChatPC::kModeGameTyping);
    input.HoldAction(GIMultiChatPC::kChatAction, false);
    input.HoldKey(0x38, false);
    Frame(0.05f);
    input.HoldAction(GIMultiChatPC::kChatAction, true);
    Frame(0.05f);
    EXPECT_EQ(chat->GetMode(), GIMultiChatPC::kModeGame) << "Tab alone does not hold the key back";
    EXPECT_FALSE(chat->IsInputActive());
    input.HoldKey(0x0F, false);
    input.HoldAction(GIMultiChatPC::kChatAction, false);
    Frame(0.05f);
}

TEST_F(MultiChatInGameTest, RecentLinesShowFiveSecondsFadeInTheSixthAndCountOnlyInModeThree) {
    HostWithClient();
    g_InGameView = std::make_unique<GVInGame>();
    chat->SetMode(GIMultiChatPC::kModeLobby);
    Frame(0.0f);
    ASSERT_EQ(chat->GetMode(), GIMultiChatPC::kModeGame);
    chat->AddMessage(cString("Ann"), 0, cString("first"), cString());
    Frame(2.0f);
    chat->AddMessage(cString("Ann"), 0, cString("second"), cString());
    Frame(2.5f);
    // first 1.5 s left, second 3.5 s: both fully visible; the newest sits at the template.
    std::vector<cGuiElement*> lines = Lines(chat->ChatModeOffGroup());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(LineText(lines[0]), "Ann: second");
    EXPECT_EQ(LineText(lines[1]), "Ann: first");
    EXPECT_LT(lines[1]->GetPosition().y, lines[0]->GetPosition().y) << "older lines stack above";
    EXPECT_FLOAT_EQ(lines[1]->GetColor().w, 1.0f);
    EXPECT_FLOAT_EQ(chat->RecentLines().back().timeLeft, 1.5f);

    Frame(1.0f);
    lines = Lines(chat->ChatModeOffGroup());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[1]->GetColor().w, 0.5f) << "fading in its sixth second";
    EXPECT_FLOAT_EQ(lines[0]->GetColor().w, 1.0f);

    // The full view keeps the times.
    chat->SetMode(GIMultiChatPC::kModeGameTyping);
    Frame(10.0f);
    EXPECT_FLOAT_EQ(chat->RecentLines().back().timeLeft, 0.5f);
    chat->SetMode(GIMultiChatPC::kModeGame);
    Frame(0.0f);
    Frame(0.6f);
    ASSERT_EQ(chat->RecentLines().size(), 1u);
    EXPECT_EQ(Narrow(chat->RecentLines().front().text), "second");
    lines = Lines(chat->ChatModeOffGroup());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(LineText(lines[0]), "Ann: second");
    EXPECT_EQ(chat->OverlayHistory().size(), 2u) << "the fade leaves the other lists alone";
    // A new layout over the game shows the recent lines, not the full view's history.
    chat->MarkDirty();
    Frame(0.0f);
    lines = Lines(chat->ChatModeOffGroup());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(LineText(lines[0]), "Ann: second");
}

} // namespace
