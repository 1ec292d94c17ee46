// The game-mode selector with its create page and the session browser with its filters and details
// over their real layouts, the demo's multiplayer tuning and map records, a session manager whose
// searches the test scripts and a joining transport whose connection state the test sets: the create
// values, the map pictures and the detail rows worked by hand; where each mode choice leads and how
// a session is created; the browser's search, list, 10 s refresh, joins and their time-out, the quick
// match's candidates, its cancel and its fall-back to the create page; and sessions from the network
// with modes and maps the data does not know.
#include "screens/multiplayer/MultiModeSelector.h"
#include "screens/multiplayer/MultiSessionBrowser.h"

#include "MultiMenuFixture.h"
#include "gui/elements/GuiIcon.h"
#include "media/InputSetup.h"
#include "net/NetworkClient.h"
#include "screens/Help.h"
#include "screens/MissionTree.h"
#include "screens/MultiGlobals.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/multiplayer/SessionDetailsPanel.h"
#include "support/DemoFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace multimenu_test;

// --- The rules ---

TEST(MultiModeSelectorRulesTest, TheCreateValuesStayInsideTheirLimits) {
    using sValues = GIMultiModeSelector::sCreateValues;
    struct Case {
        const char* what;
        sValues start;
        int32_t row, d, rank;
        sValues end;
    } const cases[] = {
        {"fewer players take the private slots along", {4, 3, 0, 19}, 0, -1, 20, {3, 2, 0, 19}},
        {"down to two players leaves one private slot", {3, 2, 0, 19}, 0, -1, 20, {2, 1, 0, 19}},
        {"no fewer than two players", {2, 1, 0, 19}, 0, -1, 20, {2, 1, 0, 19}},
        {"no more than eight players", {8, 0, 0, 19}, 0, 1, 20, {8, 0, 0, 19}},
        {"private slots stay below the players", {4, 3, 0, 19}, 1, 1, 20, {4, 3, 0, 19}},
        {"private slots not below 0", {4, 0, 0, 19}, 1, -1, 20, {4, 0, 0, 19}},
        {"a rank 5 player reaches index 4", {8, 0, 3, 19}, 2, 1, 5, {8, 0, 4, 19}},
        {"and no further", {8, 0, 4, 19}, 2, 1, 5, {8, 0, 4, 19}},
        {"the minimum stays at the maximum", {8, 0, 2, 2}, 2, 1, 20, {8, 0, 2, 2}},
        {"a player without a rank keeps 0", {8, 0, 0, 19}, 2, 1, 0, {8, 0, 0, 19}},
        {"the minimum not below 0", {8, 0, 0, 19}, 2, -1, 20, {8, 0, 0, 19}},
        {"the maximum not above rank 20", {8, 0, 0, 19}, 3, 1, 20, {8, 0, 0, 19}},
        {"the maximum not below the minimum", {8, 0, 3, 3}, 3, -1, 20, {8, 0, 3, 3}},
        {"the maximum steps down", {8, 0, 3, 10}, 3, -1, 20, {8, 0, 3, 9}},
        {"no row", {8, 0, 0, 19}, 4, 1, 20, {8, 0, 0, 19}},
    };
    for (const Case& c : cases) {
        sValues values = c.start;
        values.Step(c.row, c.d, c.rank);
        EXPECT_EQ(values.players, c.end.players) << c.what;
        EXPECT_EQ(values.privateSlots, c.end.privateSlots) << c.what;
        EXPECT_EQ(values.minRankIndex, c.end.minRankIndex) << c.what;
        EXPECT_EQ(values.maxRankIndex, c.end.maxRankIndex) << c.what;
    }
    // The mode table hands on these game modes; "any" hands on none.
    const int32_t modes[] = {5, 6, 7, 4, 3, -1};
    for (int32_t n = 0; n < GIMultiModeSelector::kModeCount; ++n)
        EXPECT_EQ(GIMultiModeSelector::Mode(n).gameMode, modes[n]) << n;
    EXPECT_EQ(GIMultiGameLobby::GameModeFor(0, 2), 2);
    EXPECT_EQ(GIMultiGameLobby::GameModeFor(3, 1), 1);
    EXPECT_EQ(GIMultiGameLobby::GameModeFor(4, 3), 4);
    EXPECT_EQ(GIMultiGameLobby::GameModeFor(-1, 3), -1);
}

TEST(MultiMapRecordTest, ThePictureBaseIsTheSceneFileNameCutTo20Characters) {
    const std::pair<const char*, const char*> cases[] = {
        {"universe/scenes/demo01.scn", "demo01"},
        {"maps/abcdefghijklmnopqrstuvwx.scn", "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrstu.scn", "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"universe\\scenes\\demo02.scn", "demo02"},
        {"short.scn.bak", "short"},
    };
    for (const auto& [file, base] : cases) {
        sMultiMapRecord record;
        record.sceneFile = cString(file);
        EXPECT_STREQ(record.PictureBase().CStr(), base) << file;
    }
    sMultiMapRecord record;
    int32_t id = 0;
    record.id = cString("1001");
    EXPECT_TRUE(record.NumericId(id));
    EXPECT_EQ(id, 1001);
    record.id = cString("10x");
    EXPECT_FALSE(record.NumericId(id));
}

// --- The screens ---

// A session manager whose searches the test runs: it records the requests and answers with the
// found list the test fills.
class cScriptedSessions : public CSessionManager {
public:
    using CSessionManager::CSessionManager;
    bool StartSearch(const SessionSearchRequest& request) override {
        requests.push_back(request);
        searching = true;
        return true;
    }
    bool StopSearch() override {
        const bool was = searching;
        searching = false;
        ++stops;
        return was;
    }
    bool IsSearching() const override { return searching; }
    const std::vector<FoundSession>& GetFoundSessions() const override { return found; }
    bool CreateSession(const sGameDescription& description) override {
        descriptions.push_back(description);
        return true;
    }

    std::vector<SessionSearchRequest> requests;
    std::vector<sGameDescription> descriptions;
    std::vector<FoundSession> found;
    bool searching = false;
    int32_t stops = 0;
};

// The joining transport: a connect puts it into the connecting state and remembers the host.
class cScriptedClient : public MNetworkJoinClient {
public:
    using MNetworkJoinClient::MNetworkJoinClient;
    bool ConnectToGame(const MFoundGame& game) override {
        connectedTo.push_back(game.engine.CStr());
        state = kStateConnecting;
        return true;
    }
    std::vector<std::string> connectedTo;
};

// The actions pressed in this frame.
class cPressedActions : public cActionTriggerSource {
public:
    bool IsActionTriggered(int32_t action) override { return pressed.count(action) != 0; }
    std::set<int32_t> pressed;
};

class MultiMenuBrowserTest : public MultiMenuFixture<cScriptedSessions> {
protected:
    MultiMenuBrowserTest() {
        folder.Write("Scripts/datatables/MultiGlobals.lua", DemoFile("scripts/datatables/multiglobals.lua"));
        folder.Write("Scripts/datatables/MissionTree.lua", DemoFile("scripts/datatables/MissionTree.lua"));
        GIMissionTree::GetOrCreate()->Load();
        MSessionTransportFactories factories;
        factories.client = [](MMultiPlayer& s) { return std::make_unique<cScriptedClient>(&s); };
        MMultiPlayer::SetTransportFactories(std::move(factories));
        cActionTriggerSource::SetCurrent(&input);
        // The view again, now over the demo's tuning and map records.
        view = std::make_unique<GVMultiMenu>();
        view->SetHost(&profile);
        view->Init();
        view->stayInSession = true;
        view->Activate();
        view->Update(0.0f);
    }
    ~MultiMenuBrowserTest() override {
        view.reset();
        world.session.SetMode(MMultiPlayer::kModeNone);
        cActionTriggerSource::SetCurrent(nullptr);
        MMultiPlayer::SetTransportFactories({});
        delete GIMissionTree::Instance();
        delete MMultiGlobals::Instance();
    }

    GIMultiModeSelector& Selector() { return *view->ModeSelector(); }
    GIMultiSessionBrowser& Browser() { return *view->SessionBrowser(); }
    cScriptedClient* Client() { return static_cast<cScriptedClient*>(world.session.ClientTransport()); }

    // The view on an interface from the main menu, as the entries push them.
    void Push(int32_t id) {
        view->PushRequestInterface(id);
        view->Update(0.0f);
    }
    // One frame of the view and its screens.
    void Frame(float dt, std::set<int32_t> pressed = {}) {
        input.pressed = std::move(pressed);
        view->Update(dt);
        for (GInterface* screen :
             {static_cast<GInterface*>(view->ModeSelector()), static_cast<GInterface*>(view->SessionBrowser())})
            screen->Update(dt);
        input.pressed.clear();
    }
    // A found session of the local network at the transport's position, and the transport's record.
    FoundSession LanHost(const char* name, int32_t mode, int32_t players = 1, int32_t maxPlayers = 8) {
        FoundSession session;
        session.hostIndex = static_cast<uint8_t>(Client() ? Client()->FoundGames().size() : 0);
        for (const char* c = name; *c; ++c)
            session.hostName.push_back(static_cast<char16_t>(*c));
        session.settings[kSettingGameMode] = mode;
        session.mapIndex = 1001;
        session.players = players;
        session.maxPlayers = maxPlayers;
        session.upBitsPerSecond = 8192000;
        if (Client()) {
            auto game = std::make_unique<MFoundGame>();
            game->engine = cString(name);
            // Each host its own key: a record of the same key replaces the earlier one.
            game->keyId[0] = static_cast<uint8_t>(session.hostIndex + 1);
            std::vector<uint8_t> info(MFoundGame::kSessionInfoBytes, 0);
            std::memcpy(info.data(), name, std::strlen(name));
            game->SetSessionInfo(info.data(), static_cast<int32_t>(info.size()));
            Client()->AddFoundGame(std::move(game));
            Client()->MergeFoundGames();
        }
        return session;
    }
    // The browser shown for a custom match of any mode on the local network, its search running.
    void OpenBrowser() {
        GetMultiMenuValues()->modeSelectorPurpose = kModeSelectorSearch;
        Push(GVMultiMenu::INTF_MULTIMODESELECTOR);
        Selector().SelectEntry(GIMultiModeSelector::kAnyEntry);
        Selector().ActivateEntry();
        view->Update(0.0f);
    }
    std::vector<std::string> ListedHosts() {
        std::vector<std::string> out;
        for (const FoundSession& row : Browser().Rows().ShownSessions())
            out.push_back(SessionRowList::NarrowHostName(row.hostName));
        return out;
    }
    std::string RowText(int32_t row, const char* name) {
        const cGuiElement* item = Browser().ServerList()->GetItem(row);
        const auto* text = item ? ClassCast<cGuiText>(item->FindChild(name)) : nullptr;
        return text ? text->GetTextKey().CStr() : "(none)";
    }
    std::string DetailText(const char* name) {
        const auto* text = ClassCast<cGuiText>(Browser().Element(name));
        return text ? text->GetTextKey().CStr() : "(none)";
    }

    cPressedActions input;
};

TEST_F(MultiMenuBrowserTest, TheMapPictureFollowsTheModeAndNeverTrustsTheSession) {
    const MMultiGlobals& globals = *GetMultiGlobals();
    const std::vector<sMultiMapRecord>& maps = GIMissionTree::Instance()->MultiMaps();
    ASSERT_EQ(maps.size(), 2u);
    // Frame 0 and eight frames per map.
    const int32_t frames = 17;
    struct Case {
        const char* what;
        int32_t map, mode, size, frameCount;
        int32_t frame;
        bool tilt, rect;
        std::array<float, 4> uv;
        float width, height;
    } const cases[] = {
        // Map 1, duel: frame 8 - 6; its square area of x and z from -2000 to 2000.
        {"duel",
         1001,
         4,
         0,
         frames,
         2,
         false,
         true,
         {13.0f / 30, 13.0f / 30, 17.0f / 30, 17.0f / 30},
         0.15625f,
         150.0f / 720},
        // Map 2, duel: 4000 wide, 2000 deep: the full width and half the height.
        {"a wide area",
         1002,
         4,
         0,
         frames,
         10,
         false,
         true,
         {16.0f / 30, 14.0f / 30, 20.0f / 30, 16.0f / 30},
         0.15625f,
         75.0f / 720},
        // Map 2, island capture 1v1: frame 16 - 1.
        {"island capture 1v1",
         1002,
         0,
         0,
         frames,
         15,
         false,
         true,
         {0.5f, 11.0f / 30, 23.0f / 30, 19.0f / 30},
         0.15625f,
         150.0f / 720},
        // Map 1 has no escort corners: its escort frame, no rectangle.
        {"no corners", 1001, 5, 0, frames, 3, false, false, {0, 0, 1, 1}, 0, 0},
        {"siege", 1001, 6, 0, frames, 8, false, false, {0, 0, 1, 1}, 0, 0},
        {"competitive", 1002, 7, 0, frames, 9, false, false, {0, 0, 1, 1}, 0, 0},
        {"island capture 4v4", 1001, 2, 3, frames, 4, false, false, {0, 0, 1, 1}, 0, 0},
        // Hostile sessions: no mode keeps the map's first frame and sets no rectangle.
        {"mode 8", 1001, 8, 0, frames, 1, false, false, {0, 0, 1, 1}, 0, 0},
        {"mode -1", 1001, -1, 0, frames, 1, false, false, {0, 0, 1, 1}, 0, 0},
        {"size 4", 1001, 1, 4, frames, 1, false, false, {0, 0, 1, 1}, 0, 0},
        {"a map the data lacks", 9999, 4, 0, frames, 0, true, false, {0, 0, 1, 1}, 0, 0},
        {"a negative map", -5, 4, 0, frames, 0, true, false, {0, 0, 1, 1}, 0, 0},
        // Map 2's last frame was never added: the placeholder, not a frame past the icon's.
        {"frames missing", 1002, 4, 0, 16, 0, true, false, {0, 0, 1, 1}, 0, 0},
    };
    for (const Case& c : cases) {
        FoundSession session;
        session.mapIndex = c.map;
        session.settings[kSettingGameMode] = c.mode;
        session.settings[kSettingMapSize] = c.size;
        const SessionDetailsPanel::sPicture picture =
            SessionDetailsPanel::PictureFor(session, globals, maps, c.frameCount);
        EXPECT_EQ(picture.frame, c.frame) << c.what;
        EXPECT_EQ(picture.tilt, c.tilt) << c.what;
        EXPECT_EQ(picture.hasRect, c.rect) << c.what;
        if (!c.rect) continue;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(picture.rect[i], c.uv[i], 1e-5f) << c.what << " " << i;
        EXPECT_NEAR(picture.width, c.width, 1e-6f) << c.what;
        EXPECT_NEAR(picture.height, c.height, 1e-6f) << c.what;
    }
    // Corners of equal z enclose no area: a square picture, no division by zero.
    std::vector<sMultiMapRecord> flat = maps;
    flat[0].areas[sMultiMapRecord::kAreaDuel] = {true, {-1000.0f, 0.0f, 500.0f}, {1000.0f, 0.0f, 500.0f}};
    FoundSession session;
    session.mapIndex = 1001;
    session.settings[kSettingGameMode] = 4;
    const SessionDetailsPanel::sPicture picture = SessionDetailsPanel::PictureFor(session, globals, flat, frames);
    EXPECT_NEAR(picture.width, 0.15625f, 1e-6f);
    EXPECT_NEAR(picture.height, 150.0f / 720, 1e-6f);
    EXPECT_NEAR(picture.rect[1], picture.rect[3], 1e-6f);

    EXPECT_STREQ(SessionDetailsPanel::MapNameKey(session, globals).CStr(), "mp.map_demo01");
    session.mapIndex = 77;
    EXPECT_STREQ(SessionDetailsPanel::MapNameKey(session, globals).CStr(), "FE.unknown_mapname");
    const std::pair<int32_t, int32_t> ranks[] = {{0, -1}, {1, 0}, {20, 19}, {21, -1}, {255, -1}};
    for (const auto& [rank, frame] : ranks)
        EXPECT_EQ(SessionDetailsPanel::RankFrame(rank), frame) << rank;
    // The demo's minimum of 10 counted games and 10 per cent.
    struct Drop {
        int32_t counted, dropped;
        const char* text;
        bool high;
    } const drops[] = {{20, 3, "15 %", true},
                       {100, 12, "12 %", true},
                       {11, 1, "9 %", false},
                       {10, 9, "-", false},
                       {0, 0, "-", false},
                       {100, 10, "10 %", false},
                       // Hostile rows: more dropped than counted (-1 reads as 4294967295, 6.1e9 per
                       // cent of 70, beyond an unsigned int) show the whole; all dropped is 100 % too.
                       {70, -1, "100 %", true},
                       {11, 12, "100 %", true},
                       {11, 11, "100 %", true}};
    for (const Drop& d : drops) {
        const SessionDetailsPanel::sDropRate rate = SessionDetailsPanel::DropRate(d.counted, d.dropped, globals);
        EXPECT_STREQ(rate.text.CStr(), d.text) << d.counted << " " << d.dropped;
        EXPECT_EQ(rate.high, d.high) << d.counted << " " << d.dropped;
    }
}

TEST_F(MultiMenuBrowserTest, ASearchListsAnyModeAndChoosingAModeHostsCreatesOrSearches) {
    // Searching: six modes, "any" among them; it searches every mode as a client.
    GetMultiMenuValues()->modeSelectorPurpose = kModeSelectorSearch;
    Push(GVMultiMenu::INTF_MULTIMODESELECTOR);
    ASSERT_TRUE(Selector().IsShown());
    ASSERT_EQ(Selector().ModeList()->GetItemList().size(), 6u);
    EXPECT_TRUE(Selector().ModeList()->GetItem(GIMultiModeSelector::kAnyEntry)->IsShown());
    EXPECT_FALSE(Selector().ModeList()->GetItem(GIMultiModeSelector::kAnyEntry)->IsDisabled());
    Selector().SelectEntry(3);
    EXPECT_STREQ(ClassCast<cGuiText>(Selector().Element("description_Text"))->GetTextKey().CStr(), "FE.multi_pre_duel");
    Selector().SelectEntry(GIMultiModeSelector::kAnyEntry);
    Selector().ActivateEntry();
    EXPECT_EQ(world.session.Mode(), MMultiPlayer::kModeClient);
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTISESSIONBROWSER);
    EXPECT_EQ(GetMultiMenuValues()->sessionModeRestriction, -1);
    EXPECT_EQ(GIMultiGameLobby::Settings().values[kSettingGameMode], -1);
    view->PopRequestInterface();
    view->Update(0.0f);

    // Creating: "any" is hidden; the duel opens the create page with its defaults.
    world.session.SetMode(MMultiPlayer::kModeNone);
    Selector().Hide();
    GetMultiMenuValues()->modeSelectorPurpose = kModeSelectorCreate;
    Selector().Show();
    EXPECT_FALSE(Selector().ModeList()->GetItem(GIMultiModeSelector::kAnyEntry)->IsShown());
    EXPECT_TRUE(Selector().ModeList()->GetItem(GIMultiModeSelector::kAnyEntry)->IsDisabled());
    Selector().SelectEntry(3);
    Selector().ActivateEntry();
    EXPECT_TRUE(Selector().IsPopupOpen());
    EXPECT_EQ(GIMultiGameLobby::Settings().values[kSettingGameMode], 4);
    EXPECT_EQ(GetMultiMenuValues()->sessionModeRestriction, 4);
    EXPECT_STREQ(ClassCast<cGuiText>(Selector().Element("players_t_Text"))->GetTextKey().CStr(), "8");
    EXPECT_STREQ(ClassCast<cGuiText>(Selector().Element("max_rank_t_Text"))->GetTextKey().CStr(), "FE.playerrank_20");

    // Fewer players and a private slot, by the arrows' inputs on the highlighted rows.
    Frame(0.05f, {76});
    Frame(0.05f, {76});
    Selector().PopupList()->SelectIndex(1);
    Frame(0.05f, {77});
    EXPECT_EQ(Selector().Values().players, 6);
    EXPECT_EQ(Selector().Values().privateSlots, 1);
    // Back closes the page only; opened again it keeps the values.
    Frame(0.05f, {75});
    EXPECT_FALSE(Selector().IsPopupOpen());
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTIMODESELECTOR);
    Selector().ActivateEntry();
    Frame(0.05f, {76});

    // Creating on the local network: the description record takes the values, the session hosts
    // and the lobby opens in the same frame.
    Frame(0.05f, {74});
    EXPECT_EQ(world.session.info.maxPlayers, 5);
    EXPECT_EQ(world.session.info.privateSlots, 1);
    EXPECT_EQ(world.session.info.minRank, 1);
    EXPECT_EQ(world.session.info.maxRank, 20);
    EXPECT_EQ(world.session.Mode(), MMultiPlayer::kModeHost);
    // The session plays the duel chosen.
    EXPECT_EQ(world.GetGameMode(), 4);
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTIGAMELOBBY);
    EXPECT_EQ(Selector().CreateState(), GIMultiModeSelector::kCreateIdle);
}

TEST_F(MultiMenuBrowserTest, TheCreatePageGreysPrivateSlotsWhenRankedAndReadsTheServiceLinkOnline) {
    sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
    sessions->ranked = true;
    GetMultiMenuValues()->modeSelectorPurpose = kModeSelectorCreate;
    Push(GVMultiMenu::INTF_MULTIMODESELECTOR);
    Selector().SelectEntry(0);
    Selector().ActivateEntry();
    ASSERT_TRUE(Selector().IsPopupOpen());
    // The local service answers with the loopback's rate: all five bars.
    EXPECT_FLOAT_EQ(world.session.info.linkQuality, 8192000.0f);
    int32_t lit = 0;
    for (const char* bar : {"ping_1_Icon", "ping_2_Icon", "ping_3_Icon", "ping_4_Icon", "ping_5_Icon"})
        lit += Selector().Element(bar)->IsShown() ? 1 : 0;
    EXPECT_EQ(lit, 5);
    // The private-slot row is grey and the list refuses it.
    cGuiElement* privateRow = Selector().Element("private_t_Text");
    EXPECT_TRUE(privateRow->IsDisabled());
    EXPECT_NEAR(privateRow->GetColor().x, 0.47f, 1e-5f);
    Selector().PopupList()->SelectIndex(1);
    EXPECT_NE(Selector().PopupList()->GetSelectedIndex(), 1);
    // Online without a local player the creation waits in its first step.
    Frame(0.05f, {74});
    Frame(0.05f);
    EXPECT_EQ(Selector().CreateState(), GIMultiModeSelector::kCreateStart);
    EXPECT_TRUE(sessions->descriptions.empty());
    // With one, the session is created from the description record: the ranks of the page, and
    // the drop rates and id that the host announces.
    world.session.info.dropRateA = 6;
    world.session.info.dropRateB = 1;
    world.session.info.SetExtraValue(0x0123456789ABCDEFull);
    sessions->AddLiveLocalPlayer();
    Frame(0.05f);
    ASSERT_EQ(sessions->descriptions.size(), 1u);
    const sGameDescription& created = sessions->descriptions[0];
    EXPECT_EQ(created.maxRank, 20);
    EXPECT_EQ(created.dropRateA, 6);
    EXPECT_EQ(created.dropRateB, 1);
    EXPECT_EQ(created.extraValue, 0x0123456789ABCDEFull);
    EXPECT_EQ(Selector().CreateState(), GIMultiModeSelector::kCreateWaiting);
}

TEST_F(MultiMenuBrowserTest, TheBrowserSearchesListsFilteredSortedRowsAndShowsTheDetails) {
    OpenBrowser();
    ASSERT_TRUE(Browser().IsShown());
    EXPECT_EQ(Browser().State(), GIMultiSessionBrowser::kSearching);
    ASSERT_EQ(sessions->requests.size(), 1u);
    // Every mode filter of a new profile: island capture, duel, escort, siege and competitive.
    EXPECT_EQ(sessions->requests[0].modeFlags, 0xF1u);
    EXPECT_EQ(sessions->requests[0].bySessionNumber, 0);

    sessions->found = {LanHost("bravo", 4, 2, 4), LanHost("Alpha", 0), LanHost("minus", -1), LanHost("eight", 8),
                       LanHost("charlie", 5)};
    // On the local network the search stops after 2.5 s.
    Frame(1.0f);
    Frame(1.0f);
    EXPECT_EQ(Browser().State(), GIMultiSessionBrowser::kSearching);
    EXPECT_TRUE(sessions->IsSearching());
    Frame(0.6f);
    EXPECT_FALSE(sessions->IsSearching());
    Frame(0.05f);
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kListing);
    // Modes -1 and 8 are no game modes: never listed. By server name without case.
    EXPECT_EQ(ListedHosts(), (std::vector<std::string>{"Alpha", "bravo", "charlie"}));
    EXPECT_EQ(RowText(1, "players_Text"), "2/4");
    EXPECT_EQ(RowText(1, "mode_Text"), "globals.gamemode_duel");
    EXPECT_EQ(RowText(0, "mode_Text"), "globals.gamemode_islandcapture");
    EXPECT_TRUE(Browser().ServerList()->GetItem(0)->FindChild("Connection_Group")->FindChild("ping_5_Icon")->IsShown());
    EXPECT_FALSE(Browser().Element("noserver_Text")->IsShown());

    // The header of the current column reverses it; another sorts by its own direction.
    Browser().OnPress(Browser().Element("realation_server_Icon"));
    EXPECT_EQ(ListedHosts(), (std::vector<std::string>{"charlie", "bravo", "Alpha"}));
    // The most players first: the two of eight before the one of four.
    Browser().OnPress(Browser().Element("realation_player_Icon"));
    ASSERT_EQ(ListedHosts().size(), 3u);
    EXPECT_EQ(ListedHosts().back(), "bravo");

    // The details of the highlighted duel: the map's name and picture, its ranks.
    Browser().ServerList()->SelectIndex(2);
    EXPECT_EQ(DetailText("game_mode_var_Text"), "mp.map_demo01");
    EXPECT_FALSE(Browser().Element("tilt_Icon")->IsShown());
    EXPECT_EQ(ClassCast<cGuiIcon>(Browser().Details().MapIcon())->GetCurrentState(), 2);
    EXPECT_TRUE(Browser().Details().RowIcon(0)->IsShown());
    EXPECT_EQ(ClassCast<cGuiIcon>(Browser().Details().RowIcon(1))->GetCurrentState(), 19);
    // The drop rate belongs to the online service.
    EXPECT_FALSE(Browser().Details().RowValue(2)->IsShown());
    EXPECT_TRUE(Browser().HighlightedHasContent());
}

// A search that finds nothing says so in place of the list, and the help line still offers a new
// search and the way back.
TEST_F(MultiMenuBrowserTest, ASearchWithoutSessionsSaysSoAndOffersARefreshAndBack) {
    GIHelp help;
    help.Create();
    OpenBrowser();
    sessions->found = {};
    Frame(1.0f);
    Frame(1.0f);
    Frame(0.6f);
    Frame(0.05f);
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kListing);
    cGuiElement* none = Browser().Element("noserver_Text");
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->IsShown());
    EXPECT_STREQ(ClassCast<cGuiText>(none)->GetTextKey().CStr(), "globals.no_server_found");
    EXPECT_FALSE(Browser().ServerList()->IsShown());
    EXPECT_NE(std::string(help.PlaceText(1).CStr()).find("globals.refresh"), std::string::npos)
        << help.PlaceText(1).CStr();
    EXPECT_NE(std::string(help.PlaceText(2).CStr()).find("globals.back"), std::string::npos)
        << help.PlaceText(2).CStr();
    EXPECT_EQ(std::string(help.PlaceText(1).CStr()).find("globals.join"), std::string::npos);
}

TEST_F(MultiMenuBrowserTest, AnIdleListRefreshesItsHighlightedSessionEvery10Seconds) {
    sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
    OpenBrowser();
    FoundSession online = LanHost("delta", 5);
    online.connectInfo = std::make_unique<SessionConnectInfo>();
    online.connectInfo->sessionId = {1, 2, 3, 4, 5, 6, 7, 8};
    online.hostIndex = 255;
    sessions->found.push_back(online);
    sessions->searching = false;
    Frame(0.05f);
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kListing);
    const size_t searches = sessions->requests.size();
    // 9.9 s pass without a refresh; the highlight's change starts the count again.
    for (int i = 0; i < 99; ++i)
        Frame(0.1f);
    EXPECT_EQ(sessions->requests.size(), searches);
    Browser().OnHighlightChanged(Browser().ServerList()->GetItem(0), Browser().ServerList());
    for (int i = 0; i < 99; ++i)
        Frame(0.1f);
    EXPECT_EQ(sessions->requests.size(), searches);
    Frame(0.2f);
    ASSERT_EQ(sessions->requests.size(), searches + 1);
    const SessionSearchRequest& refresh = sessions->requests.back();
    EXPECT_EQ(refresh.bySessionNumber, 1);
    uint64_t id = 0;
    std::memcpy(&id, online.connectInfo->sessionId.data(), sizeof id);
    EXPECT_EQ(refresh.sessionNumber, id);

    // The session answers with four players now: the row keeps its place and shows them.
    sessions->found.front().players = 4;
    sessions->searching = false;
    Frame(0.05f);
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kListing);
    EXPECT_EQ(RowText(0, "players_Text"), "4/8");
    EXPECT_EQ(Browser().Rows().ShownSessions().front().players, 4);
    // Gone at the next refresh: the row stays, grey.
    for (int i = 0; i < 101; ++i)
        Frame(0.1f);
    sessions->found.clear();
    sessions->searching = false;
    Frame(0.05f);
    const cGuiElement* server = Browser().ServerList()->GetItem(0)->FindChild("server_Text");
    EXPECT_NEAR(server->GetColor().x, 0.5f, 1e-5f);
    EXPECT_EQ(Browser().Rows().ShownSessions().size(), 1u);
}

// The main menu's search entries (on the local network "Custom match") set the menus' stay flag,
// "Create match" does not. Without it (a former host's debriefing of a ranked match clears it) the
// shown browser leaves the session and goes back at its next update, unless a join it started runs
// on or the game is moving into the menus (states 6 and 7).
TEST_F(MultiMenuBrowserTest, WithoutTheStayFlagTheBrowserLeavesTheSessionUnlessAJoinRuns) {
    for (const auto& [entry, stays] :
         {std::pair{GIMultiMainMenu::kCustomMatch, true}, std::pair{GIMultiMainMenu::kCreateMatch, false}}) {
        view->PopToAnchor();
        view->Update(0.0f);
        view->stayInSession = false;
        ASSERT_NE(Menu().MainList(), nullptr);
        Menu().MainList()->SelectId(entry);
        Menu().OnItemActivated(Menu().MainList()->GetSelectedItem(), Menu().MainList());
        EXPECT_EQ(view->stayInSession, stays) << entry;
    }
    struct Case {
        const char* what;
        bool stay;
        int32_t gameState;
        bool joining, leaves;
    };
    const Case cases[] = {
        {"flag set", true, cGameFlow::kStateMultiFrontEnd, false, false},
        {"flag clear", false, cGameFlow::kStateMultiFrontEnd, false, true},
        {"flag clear while joining", false, cGameFlow::kStateMultiFrontEnd, true, false},
        {"flag clear leaving the main menu", false, cGameFlow::kStateLeaveMainMenu, false, false},
        {"flag clear entering the menus", false, cGameFlow::kStateEnterMultiMenu, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->PopToAnchor();
        view->Update(0.0f);
        flow.state = cGameFlow::kStateMultiFrontEnd;
        view->stayInSession = true;
        OpenBrowser();
        ASSERT_EQ(view->Top(), GVMultiMenu::INTF_MULTISESSIONBROWSER);
        world.session.SetMode(MMultiPlayer::kModeClient);
        if (c.joining) {
            sessions->found = {LanHost("alpha", 4)};
            sessions->searching = false;
            Frame(0.05f);
            Browser().ServerList()->SelectIndex(0);
            Browser().JoinHighlighted();
            ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kJoining);
        }
        view->stayInSession = c.stay;
        flow.state = c.gameState;
        Frame(0.05f);
        EXPECT_EQ(view->Top() != GVMultiMenu::INTF_MULTISESSIONBROWSER, c.leaves);
        EXPECT_EQ(world.session.Mode() == MMultiPlayer::kModeNone, c.leaves);
        world.session.SetMode(MMultiPlayer::kModeNone);
        sessions->found.clear();
    }
    flow.state = cGameFlow::kStateMultiFrontEnd;
}

TEST_F(MultiMenuBrowserTest, AJoinWaitsForTwoPlayersThenOpensTheLobbyAndTimesOutAfter12Seconds) {
    OpenBrowser();
    sessions->found = {LanHost("alpha", 4), LanHost("bravo", 5)};
    sessions->searching = false;
    Frame(0.05f);
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kListing);
    Browser().ServerList()->SelectIndex(1);
    Browser().JoinHighlighted();
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kJoining);
    EXPECT_EQ(Client()->connectedTo, (std::vector<std::string>{"bravo"}));
    EXPECT_EQ(GIMultiGameLobby::Settings().values[kSettingGameMode], 5);

    // Connected with the local player alone keeps waiting.
    Client()->state = MNetworkClient::kStateConnected;
    world.sessionPlayers[0].used = true;
    world.localSessionPlayer = 0;
    Frame(0.05f);
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTISESSIONBROWSER);
    world.sessionPlayers[1].used = true;
    Frame(0.05f);
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTIGAMELOBBY);
    EXPECT_EQ(view->Stack(), (std::vector<int32_t>{GVMultiMenu::INTF_MULTIMAINMENU, GVMultiMenu::INTF_MULTIMODESELECTOR,
                                                   GVMultiMenu::INTF_MULTIGAMELOBBY}));

    // Another join that never connects: the time-out after 12 s (frames count at most 0.1 s).
    view->PopRequestInterface();
    view->PushRequestInterface(GVMultiMenu::INTF_MULTISESSIONBROWSER);
    view->Update(0.0f);
    world.sessionPlayers[1].used = false;
    sessions->found = {LanHost("charlie", 4)};
    sessions->searching = false;
    Frame(0.05f);
    Browser().JoinHighlighted();
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kJoining);
    for (int i = 0; i < 119; ++i)
        Frame(5.0f);
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTISESSIONBROWSER);
    Frame(0.1f);
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTIERROR);
    EXPECT_EQ(view->Stack(), (std::vector<int32_t>{GVMultiMenu::INTF_MULTIMAINMENU, GVMultiMenu::INTF_MULTIERROR}));
    EXPECT_EQ(view->ErrorScreen()->ErrorCode(), GIMultiError::kCodeJoinRefused);
}

TEST_F(MultiMenuBrowserTest, AQuickMatchTriesEachCandidateOnceThenOpensTheCreatePage) {
    GetMultiMenuValues()->searchRequest.browserFlag = 1;
    world.session.SetMode(MMultiPlayer::kModeClient);
    Push(GVMultiMenu::INTF_MULTISESSIONBROWSER);
    profile.rank = 3;
    FoundSession full = LanHost("full", 4, 8, 8);
    FoundSession noMap = LanHost("nomap", 4);
    noMap.mapIndex = 0;
    FoundSession ranks = LanHost("ranks", 4);
    ranks.minRank = 5;
    sessions->found = {full, noMap, ranks, LanHost("first", 4), LanHost("second", 5)};
    sessions->searching = false;
    Frame(0.05f);
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kJoining);
    EXPECT_EQ(Client()->connectedTo, (std::vector<std::string>{"first"}));
    // Refused: the next candidate.
    Client()->state = MNetworkClient::kStateRefused;
    Frame(0.05f);
    EXPECT_EQ(Client()->connectedTo, (std::vector<std::string>{"first", "second"}));
    // Refused again: nothing left to try, the create page of the mode selector.
    Client()->state = MNetworkClient::kStateRefused;
    Frame(0.05f);
    EXPECT_EQ(Client()->connectedTo.size(), 2u);
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTIMODESELECTOR);
    EXPECT_EQ(GetMultiMenuValues()->modeSelectorPurpose, kModeSelectorCreate);
    view->Update(0.0f);
    // It arrives with the creation confirmed: 8 players, ranks 1 to 20, an escort session.
    EXPECT_TRUE(Selector().IsPopupOpen());
    EXPECT_EQ(Selector().CreateState(), GIMultiModeSelector::kCreateStart);
    EXPECT_EQ(world.session.info.maxPlayers, 8);
}

TEST_F(MultiMenuBrowserTest, BackDuringAQuickMatchJoinEndsTheQuickMatchAtTheNextFrame) {
    GetMultiMenuValues()->searchRequest.browserFlag = 1;
    world.session.SetMode(MMultiPlayer::kModeClient);
    Push(GVMultiMenu::INTF_MULTISESSIONBROWSER);
    sessions->found = {LanHost("first", 4), LanHost("second", 4)};
    sessions->searching = false;
    Frame(0.05f);
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kJoining);
    const int32_t stops = sessions->stops;
    Frame(0.05f, {75});
    EXPECT_FLOAT_EQ(Browser().JoinTimer(), GIMultiSessionBrowser::kJoinTimeout);
    Frame(0.05f);
    // No further session is tried: the search stops, the session is left and the browser popped.
    EXPECT_EQ(Client() ? Client()->connectedTo.size() : 1u, 1u);
    EXPECT_GT(sessions->stops, stops);
    EXPECT_EQ(world.session.Mode(), MMultiPlayer::kModeNone);
    EXPECT_EQ(view->Top(), GVMultiMenu::INTF_MULTIMAINMENU);
}

TEST_F(MultiMenuBrowserTest, TheFilterPageEditsACopyThatAcceptingStoresAndCancellingDrops) {
    OpenBrowser();
    sessions->searching = false;
    Frame(0.05f);
    Browser().FocusDetailsOrFilters(1);
    ASSERT_TRUE(Browser().IsFilterBoxFocused());
    Frame(0.05f, {74});
    ASSERT_TRUE(Browser().IsFilterPageShown());
    // The player count down from 0 wraps to 7; cancelling drops it.
    Browser().FilterList()->SelectIndex(kFilterPlayerCount);
    Frame(0.05f, {76});
    EXPECT_EQ(GetMultiMenuValues()->workingFilters.playerCount, 7);
    Frame(0.05f, {75});
    EXPECT_FALSE(Browser().IsFilterPageShown());
    EXPECT_EQ(GetMultiMenuValues()->activeFilters.playerCount, 0);
    EXPECT_EQ(profile.filterSaves, 0);

    // Again, and the latency up once; accepting stores both and the summary shows them.
    Frame(0.05f, {74});
    Browser().FilterList()->SelectIndex(kFilterPlayerCount);
    Frame(0.05f, {76});
    Browser().FilterList()->SelectIndex(kFilterLatency);
    Frame(0.05f, {77});
    Frame(0.05f, {74});
    EXPECT_FALSE(Browser().IsFilterPageShown());
    EXPECT_EQ(GetMultiMenuValues()->activeFilters.playerCount, 7);
    EXPECT_EQ(GetMultiMenuValues()->activeFilters.latency, 100);
    EXPECT_EQ(profile.filterSaves, 1);
    EXPECT_EQ(profile.savedFilters.playerCount, 7);
    EXPECT_TRUE(profile.savedFilters.on[kFilterLatency]);
    const auto* summary = ClassCast<cGuiText>(Browser().FilterRow(kFilterPlayerCount)->FindChild("setting_2_Text"));
    EXPECT_STREQ(summary->GetTextKey().CStr(), "7");
    // The drop-rate row belongs to the online service.
    EXPECT_FALSE(Browser().FilterRow(kFilterDropRate)->IsShown());
}

} // namespace

TEST_F(MultiMenuBrowserTest, TheServerListScrollsByArrowDragAndStickAndItsHighlightFollows) {
    OpenBrowser();
    for (int n = 0; n < 20; ++n) {
        const std::string name = "host" + std::to_string(100 + n);
        sessions->found.push_back(LanHost(name.c_str(), 0));
    }
    sessions->searching = false;
    Frame(0.05f);
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kListing);
    const GScrollBar& bar = Browser().ListBar();
    // 20 rows of 0.04 in a clip of 0.44.
    EXPECT_NEAR(bar.Extent(), 0.36f, 1e-5f);
    Browser().ServerList()->SelectIndex(0);
    EXPECT_NEAR(bar.Offset(), 0.0f, 1e-6f);

    // The held down arrow: 0.002 a sixtieth of a second, 0.06 in half a second. Rows 2 to 11 show
    // whole, the highlight moves onto the first of them; the refresh does not count meanwhile.
    cGuiElement* downArrow = Browser().Element("ScrollDown_Icon");
    Browser().OnPress(downArrow);
    Frame(0.5f);
    EXPECT_NEAR(bar.Offset(), 0.06f, 1e-5f);
    EXPECT_EQ(Browser().FirstVisibleRow(), 2);
    EXPECT_EQ(Browser().LastVisibleRow(), 11);
    EXPECT_EQ(Browser().HighlightedRow(), 2);
    EXPECT_TRUE(Browser().ServerList()->GetItem(1)->IsDisabled());
    EXPECT_FALSE(Browser().ServerList()->GetItem(11)->IsDisabled());
    EXPECT_FLOAT_EQ(Browser().RefreshCountdown(), GIMultiSessionBrowser::kRefreshSeconds);
    // Still held, the highlight staying: the refresh does not count while the list scrolls.
    Frame(0.1f);
    EXPECT_NEAR(bar.Offset(), 0.072f, 1e-5f);
    EXPECT_EQ(Browser().HighlightedRow(), 2);
    EXPECT_FLOAT_EQ(Browser().RefreshCountdown(), GIMultiSessionBrowser::kRefreshSeconds);
    Browser().OnRelease(downArrow);
    Frame(0.5f);
    EXPECT_NEAR(bar.Offset(), 0.072f, 1e-5f);
    EXPECT_FLOAT_EQ(Browser().RefreshCountdown(), GIMultiSessionBrowser::kRefreshSeconds - 0.5f);

    // The slider: its travel is the track's 0.38 less its own 0.06; 0.028 more of the 0.36 extent is
    // 0.028 / 0.36 of that travel. Rows 3 to 12 show, the highlight moves onto 3.
    cGuiManager* gui = GetGuiManager();
    gui->SetMousePointerPosition(0.5f, 0.4f);
    Browser().OnPress(bar.Bar());
    EXPECT_TRUE(bar.IsDragging());
    gui->SetMousePointerPosition(0.5f, 0.4f + 0.028f / 0.36f * 0.32f);
    Frame(0.5f);
    EXPECT_NEAR(bar.Offset(), 0.1f, 1e-5f);
    EXPECT_EQ(Browser().FirstVisibleRow(), 3);
    EXPECT_EQ(Browser().LastVisibleRow(), 12);
    EXPECT_EQ(Browser().HighlightedRow(), 3);
    EXPECT_FLOAT_EQ(Browser().RefreshCountdown(), GIMultiSessionBrowser::kRefreshSeconds);
    Browser().OnRelease(bar.Bar());
    EXPECT_FALSE(bar.IsDragging());

    // The keys lead when nothing scrolls: the rows outside the clip are disabled, so the list
    // scrolls the next row in before the highlight steps onto it, below and above.
    const auto key = [&](int32_t action, int32_t times) {
        for (int i = 0; i < times; ++i) {
            input.pressed = {action};
            Browser().ServerList()->Update(0.05f);
        }
        input.pressed.clear();
    };
    key(71, 9);
    EXPECT_EQ(Browser().HighlightedRow(), 12);
    EXPECT_NEAR(bar.Offset(), 0.1f, 1e-5f);
    key(71, 1);
    EXPECT_EQ(Browser().HighlightedRow(), 13);
    EXPECT_NEAR(bar.Offset(), 0.12f, 1e-5f);
    EXPECT_EQ(Browser().FirstVisibleRow(), 3);
    EXPECT_EQ(Browser().LastVisibleRow(), 13);
    key(70, 11);
    EXPECT_EQ(Browser().HighlightedRow(), 2);
    EXPECT_NEAR(bar.Offset(), 0.08f, 1e-5f);
    EXPECT_EQ(Browser().FirstVisibleRow(), 2);

    // The stick scrolls the focused box only: the details box takes it from the list.
    cInputActionMap* input = GetInputManager();
    input->DefineAction(GScrollBar::kScrollStickAction, {-1}, false);
    input->ForceActionValue(GScrollBar::kScrollStickAction, 1.0f);
    Frame(0.1f);
    EXPECT_NEAR(bar.Offset(), 0.13f, 1e-5f);
    Browser().FocusDetailsOrFilters(0);
    Frame(0.1f);
    EXPECT_NEAR(bar.Offset(), 0.13f, 1e-5f);
    EXPECT_TRUE(Browser().DetailsBar().IsInputEnabled());
    EXPECT_FALSE(bar.IsInputEnabled());
    input->ResetAction(GScrollBar::kScrollStickAction);
    input->ClearAction(GScrollBar::kScrollStickAction);
}

TEST_F(MultiMenuBrowserTest, TheBoxesArrowsAndSlidersTakeTheFocusAndScrollOnlyWhileTheListHasIt) {
    OpenBrowser();
    sessions->found = {LanHost("alpha", 0)};
    sessions->searching = false;
    Frame(0.05f);
    ASSERT_EQ(Browser().State(), GIMultiSessionBrowser::kListing);
    // The details box's arrow: its box gets the focus and the arrow scrolls at 0.002.
    cGuiElement* detailsDown = Browser().DetailsBar().DownArrow();
    ASSERT_NE(detailsDown, nullptr);
    Browser().OnPress(detailsDown);
    EXPECT_TRUE(Browser().IsDetailsBoxFocused());
    EXPECT_EQ(Browser().DetailsBar().ScrollDirection(), 2);
    EXPECT_TRUE(Browser().DetailsBar().IsHeld());
    // It keeps its pressed look while it scrolls, whatever the pointer does.
    Browser().OnHoverChanged(detailsDown, false);
    EXPECT_EQ(ClassCast<cGuiIcon>(detailsDown)->GetCurrentState(), 2);
    Browser().OnRelease(detailsDown);
    EXPECT_EQ(Browser().DetailsBar().ScrollDirection(), 0);
    // The filter box's slider: the focus moves over, then the drag begins.
    Browser().OnPress(Browser().FilterBar().Bar());
    EXPECT_TRUE(Browser().IsFilterBoxFocused());
    EXPECT_FALSE(Browser().IsDetailsBoxFocused());
    EXPECT_TRUE(Browser().FilterBar().IsDragging());
    // Releasing another element leaves the drag running; its own release ends it.
    Browser().OnRelease(detailsDown);
    EXPECT_TRUE(Browser().FilterBar().IsDragging());
    Browser().OnRelease(Browser().FilterBar().Bar());
    EXPECT_FALSE(Browser().FilterBar().IsDragging());
    // The list's arrow takes the focus back to the list before it scrolls.
    Browser().OnPress(Browser().ListBar().UpArrow());
    EXPECT_FALSE(Browser().IsFilterBoxFocused());
    EXPECT_EQ(Browser().ListBar().ScrollDirection(), 1);
    Browser().OnRelease(Browser().ListBar().UpArrow());
}
