// The session browser's rows: the filter test with the one-visit mode restriction and the drop-rate
// rule, the content and quick-match tests, the column orders with their remembered directions, the
// refresh of one session, and found sessions whose fields no game would send.
#include "screens/multiplayer/SessionRowList.h"

#include "screens/MultiGlobals.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

FoundSession Session(const std::u16string& host, int32_t mode, int32_t players = 1, int32_t maxPlayers = 4) {
    FoundSession session;
    session.hostName = host;
    session.settings[SessionRowList::kGameModeSetting] = mode;
    session.players = players;
    session.maxPlayers = maxPlayers;
    session.mapIndex = 1;
    return session;
}

FoundSession Online(uint8_t id, const std::u16string& host, int32_t mode) {
    FoundSession session = Session(host, mode);
    session.connectInfo = std::make_unique<SessionConnectInfo>();
    session.connectInfo->sessionId[0] = id;
    return session;
}

std::vector<std::string> Hosts(const std::vector<FoundSession>& rows) {
    std::vector<std::string> names;
    for (const FoundSession& row : rows)
        names.push_back(SessionRowList::NarrowHostName(row.hostName));
    return names;
}

BrowserFilterSet AllModes() {
    BrowserFilterSet set;
    set.on = {1, 1, 1, 1, 1, 0, 0, 0, 0};
    return set;
}

} // namespace

TEST(SessionRowListTest, ModeFiltersAndRestriction) {
    struct sCase {
        int32_t mode;
        int32_t offFilter; // -1: every mode filter on
        int32_t restriction;
        bool passes;
    };
    const sCase cases[] = {
        {0, -1, -1, true},
        {3, -1, -1, true},
        {2, kFilterIslandCapture, -1, false},
        {4, kFilterDuel, -1, false},
        {4, kFilterIslandCapture, -1, true},
        {5, kFilterEscort, -1, false},
        {6, kFilterSiege, -1, false},
        {6, kFilterCompetitive, -1, true},
        {7, kFilterCompetitive, -1, false},
        {7, kFilterSiege, -1, true},
        // An island-capture restriction lets every island-capture row through and no duel row.
        {0, -1, 2, true},
        {3, -1, 2, true},
        {4, -1, 2, false},
        {1, -1, 3, true},
        // A duel or escort restriction: only that mode.
        {5, -1, 5, true},
        {4, -1, 5, false},
        {1, -1, 5, false},
        {4, -1, 4, true},
        // Numbers that are no game mode fail every filter.
        {-1, -1, -1, false},
        {8, -1, -1, false},
        {INT32_MIN, -1, 2, false},
    };
    for (const sCase& c : cases) {
        BrowserFilterSet set = AllModes();
        if (c.offFilter >= 0) set.on[static_cast<size_t>(c.offFilter)] = 0;
        const SessionRowList::sFilterContext context{&set, c.restriction, 0, 0.1f};
        EXPECT_EQ(SessionRowList::PassesFilters(Session(u"h", c.mode), context), c.passes)
            << "mode " << c.mode << " off " << c.offFilter << " restriction " << c.restriction;
    }

    BrowserFilterSet none = AllModes();
    none.on = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t mode = 0; mode < 8; ++mode)
        EXPECT_FALSE(SessionRowList::PassesFilters(Session(u"h", mode), {&none, -1, 0, 0.1f})) << mode;
}

TEST(SessionRowListTest, NumberFiltersAndDropRate) {
    struct sCase {
        int32_t filter;
        int32_t limit;
        int32_t players, maxPlayers, pingMs, dropA, dropB;
        bool passes;
    };
    const sCase cases[] = {
        {kFilterPlayerCount, 4, 0, 4, 0, 0, 0, true},
        {kFilterPlayerCount, 4, 0, 3, 0, 0, 0, false},
        {kFilterFreeSlots, 2, 2, 4, 0, 0, 0, true},
        {kFilterFreeSlots, 2, 3, 4, 0, 0, 0, false},
        // Counts that no game sends: their difference passes the int range either way.
        {kFilterFreeSlots, 2, -2147483647, 4, 0, 0, 0, true},
        {kFilterFreeSlots, 2, 2147483647, -2147483647, 0, 0, 0, false},
        {kFilterLatency, 100, 0, 4, 100, 0, 0, true},
        {kFilterLatency, 100, 0, 4, 101, 0, 0, false},
        // Played minimum 10: a host with ten played matches passes whatever it dropped.
        {kFilterDropRate, 0, 0, 4, 0, 10, 9, true},
        {kFilterDropRate, 0, 0, 4, 0, 11, 2, false}, // 2 / 11 = 0.18 > 0.1
        {kFilterDropRate, 0, 0, 4, 0, 11, 1, true},  // 1 / 11 = 0.09
    };
    for (const sCase& c : cases) {
        BrowserFilterSet set = AllModes();
        set.on[static_cast<size_t>(c.filter)] = 1;
        set.playerCount = set.freeSlots = set.latency = c.limit;
        FoundSession row = Session(u"h", 4, c.players, c.maxPlayers);
        row.pingMs = c.pingMs;
        row.dropRateA = c.dropA;
        row.dropRateB = c.dropB;
        EXPECT_EQ(SessionRowList::PassesFilters(row, {&set, -1, 10, 0.1f}), c.passes)
            << c.filter << " limit " << c.limit << " drop " << c.dropA << "/" << c.dropB;
        // With the filter's flag off the same row passes.
        set.on[static_cast<size_t>(c.filter)] = 0;
        EXPECT_TRUE(SessionRowList::PassesFilters(row, {&set, -1, 10, 0.1f}));
    }

    // A share exactly at the threshold is not above it (0.25 is exact in both float and double).
    BrowserFilterSet dropRate = AllModes();
    dropRate.on[kFilterDropRate] = 1;
    FoundSession host = Session(u"h", 4);
    host.dropRateA = 20;
    host.dropRateB = 5;
    EXPECT_TRUE(SessionRowList::PassesFilters(host, {&dropRate, -1, 10, 0.25f}));
    host.dropRateB = 6;
    EXPECT_FALSE(SessionRowList::PassesFilters(host, {&dropRate, -1, 10, 0.25f}));
}

TEST(SessionRowListTest, ContentAndQuickMatchCandidates) {
    FoundSession needsTwo = Session(u"Other", 0);
    needsTwo.requiredContent = 0b11;
    EXPECT_TRUE(SessionRowList::HasRequiredContent(needsTwo, 0b111));
    EXPECT_FALSE(SessionRowList::HasRequiredContent(needsTwo, 0b101));
    EXPECT_TRUE(SessionRowList::HasRequiredContent(Session(u"x", 0), 0));

    SessionJoiner joiner;
    joiner.onlineActive = true;
    joiner.userName = "Captain";
    joiner.contentMask = 0b1;
    joiner.rank = 5;
    auto with = [](FoundSession row, auto change) {
        change(row);
        return row;
    };
    const FoundSession base = Session(u"Host", 0, 1, 4);
    struct sCase {
        const char* what;
        FoundSession row;
        bool candidate;
    };
    const sCase cases[] = {
        {"plain", base, true},
        {"own session", with(base, [](FoundSession& r) { r.hostName = u"cAPTAIN"; }), false},
        {"full", with(base, [](FoundSession& r) { r.players = 4; }), false},
        {"over full", with(base, [](FoundSession& r) { r.players = 5; }), false},
        {"negative players read unsigned", with(base, [](FoundSession& r) { r.players = -1; }), false},
        {"no map", with(base, [](FoundSession& r) { r.mapIndex = 0; }), false},
        {"negative map", with(base, [](FoundSession& r) { r.mapIndex = -2; }), false},
        {"lacks content", with(base, [](FoundSession& r) { r.requiredContent = 0b10; }), false},
        {"rank at the low end", with(base, [](FoundSession& r) { r.minRank = 5; }), true},
        {"rank too low", with(base, [](FoundSession& r) { r.minRank = 6; }), false},
        {"rank at the top end", with(base, [](FoundSession& r) { r.maxRank = 5; }), true},
        {"rank too high", with(base, [](FoundSession& r) { r.maxRank = 4; }), false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(SessionRowList::IsQuickMatchCandidate(c.row, joiner), c.candidate) << c.what;

    joiner.onlineActive = false; // without the online layer the name says nothing
    EXPECT_TRUE(
        SessionRowList::IsQuickMatchCandidate(with(base, [](FoundSession& r) { r.hostName = u"Captain"; }), joiner));
}

TEST(SessionRowListTest, ColumnsSortAndRememberTheirDirections) {
    std::vector<FoundSession> found;
    found.push_back(Session(u"delta", 7, 3, 8));   // players key 131, free 5
    found.push_back(Session(u"Alpha", 4, 1, 2));   // 33, free 1
    found.push_back(Session(u"charlie", 0, 2, 8)); // 130, free 6
    found.push_back(Session(u"Bravo", 5, 4, 4));   // 68, free 0
    found[0].upBitsPerSecond = 500;
    found[1].upBitsPerSecond = 9000;
    found[2].upBitsPerSecond = 100;
    found[3].upBitsPerSecond = 2000;
    const BrowserFilterSet set = AllModes();
    const SessionRowList::sFilterContext context{&set, -1, 0, 0.1f};
    SessionRowList::tSortDirections descending{};
    SessionRowList rows;

    rows.Rebuild(SessionRowList::kRebuildFromManager, found, context, descending);
    EXPECT_EQ(Hosts(rows.ShownSessions()), (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta"}));
    EXPECT_EQ(Hosts(rows.AllSessions()), (std::vector<std::string>{"delta", "Alpha", "charlie", "Bravo"}));

    // Clicking the current column reverses it.
    rows.Rebuild(SessionRowList::kSortServer, found, context, descending);
    EXPECT_EQ(descending[0], 1);
    EXPECT_EQ(Hosts(rows.ShownSessions()), (std::vector<std::string>{"delta", "charlie", "Bravo", "Alpha"}));

    const std::pair<int32_t, std::vector<std::string>> orders[] = {
        {SessionRowList::kSortMode, {"charlie", "Alpha", "Bravo", "delta"}},
        {SessionRowList::kSortPlayers, {"delta", "charlie", "Bravo", "Alpha"}},
        {SessionRowList::kSortConnection, {"Alpha", "Bravo", "delta", "charlie"}},
    };
    for (const auto& [column, order] : orders) {
        rows.Rebuild(column, found, context, descending);
        EXPECT_EQ(rows.SortColumn(), column);
        EXPECT_EQ(Hosts(rows.ShownSessions()), order) << column;
    }
    EXPECT_TRUE(SessionRowList::CompareRows(SessionRowList::kSortSize, found[0], found[1]));
    EXPECT_FALSE(SessionRowList::CompareRows(SessionRowList::kSortSize, found[0], found[2]));
    EXPECT_TRUE(SessionRowList::CompareRows(SessionRowList::kSortFreeSlots, found[2], found[0]));
    EXPECT_FALSE(SessionRowList::CompareRows(SessionRowList::kSortFreeSlots, found[3], found[1]));
    EXPECT_FALSE(SessionRowList::CompareRows(9, found[0], found[1]));

    // Back to the server column: its own remembered direction (reversed) holds, and a rebuild
    // from new results keeps column and direction while filtering the new list.
    rows.Rebuild(SessionRowList::kSortServer, found, context, descending);
    EXPECT_EQ(Hosts(rows.ShownSessions()), (std::vector<std::string>{"delta", "charlie", "Bravo", "Alpha"}));
    found.push_back(Session(u"echo", 8));
    found.push_back(Session(u"foxtrot", 6));
    rows.Rebuild(SessionRowList::kRebuildFromManager, found, context, descending);
    EXPECT_EQ(Hosts(rows.ShownSessions()), (std::vector<std::string>{"foxtrot", "delta", "charlie", "Bravo", "Alpha"}));
    EXPECT_EQ(rows.AllSessions().size(), 6u);
    // A second click on the current column turns it back.
    rows.Rebuild(SessionRowList::kSortServer, found, context, descending);
    EXPECT_EQ(descending[0], 0);
    EXPECT_EQ(Hosts(rows.ShownSessions()), (std::vector<std::string>{"Alpha", "Bravo", "charlie", "delta", "foxtrot"}));
}

TEST(SessionRowListTest, RowsAreDeepCopiesAndOneSessionRefreshReplacesItsRow) {
    std::vector<FoundSession> found;
    found.push_back(Online(1, u"one", 0));
    found.push_back(Online(2, u"two", 4));
    found.push_back(Session(u"lan", 4));
    const BrowserFilterSet set = AllModes();
    SessionRowList::tSortDirections descending{};
    SessionRowList rows;
    rows.Rebuild(SessionRowList::kRebuildFromManager, found, {&set, -1, 0, 0.1f}, descending);
    ASSERT_EQ(rows.ShownSessions().size(), 3u);
    EXPECT_NE(rows.ShownSessions()[1].connectInfo.get(), found[0].connectInfo.get());
    found.clear(); // the manager frees its records with every result
    EXPECT_EQ(rows.ShownSessions()[1].connectInfo->sessionId[0], 1);

    FoundSession update = Online(2, u"two renamed", 4);
    update.players = 3;
    EXPECT_EQ(rows.ReplaceSession(update), 2);
    EXPECT_EQ(SessionRowList::NarrowHostName(rows.ShownSessions()[2].hostName), "two renamed");
    EXPECT_EQ(rows.ShownSessions()[2].players, 3);
    EXPECT_EQ(rows.ReplaceSession(Online(9, u"gone", 4)), -1);
    EXPECT_EQ(rows.ReplaceSession(Session(u"lan", 4)), -1); // no session id to match
    EXPECT_EQ(Hosts(rows.ShownSessions()), (std::vector<std::string>{"lan", "one", "two renamed"}));
}

TEST(SessionRowListTest, ModeLabelsComeFromTheTuningAndUnknownModesHaveNone) {
    cScriptFolder folder;
    folder.Write("Scripts/datatables/MultiGlobals.lua",
                 "MultiLobbySettings = {[2] = {[0] = {['globals.gamemode_islandcapture'] = 'IC'},\n"
                 "                             [4] = {['globals.gamemode_duel'] = 'Duel'},\n"
                 "                             [5] = {[3] = 'numbered'},\n"
                 "                             [8] = {['bogus.eight'] = 'x'}, [-1] = {['bogus.minus'] = 'x'}}}\n");
    MMultiGlobals globals;
    globals.Load();
    EXPECT_STREQ(SessionRowList::ModeLabelKey(Session(u"h", 0), globals).CStr(), "globals.gamemode_islandcapture");
    EXPECT_STREQ(SessionRowList::ModeLabelKey(Session(u"h", 4), globals).CStr(), "globals.gamemode_duel");
    for (int32_t mode : {5, 6, -1, 8, 1000000})
        EXPECT_TRUE(SessionRowList::ModeLabelKey(Session(u"h", mode), globals).Length() == 0) << mode;
    EXPECT_EQ(SessionRowList::NarrowHostName(u"A\u0142b"), "ABb"); // U+0142 keeps its low byte 0x42
}
