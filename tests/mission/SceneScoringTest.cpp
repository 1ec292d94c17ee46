// The copy of a score record over the session: each piece is written and read back through the
// message's bit form and applied to another scoring's record, and pieces with fields that no
// record can hold, or from a client naming another slot, change nothing.
#include "mission/SceneScoring.h"

#include "mission/Scoring.h"
#include "net/messages/SessionMsgs.h"
#include "support/MessageFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using R = MScoreRecord;

// Writes the message and applies what the reader gets back.
void Deliver(MScoring& scoring, MSceneScoringMsg& message, int32_t sender = -1) {
    const WrittenBits written = WriteMessage(message);
    ASSERT_TRUE(written.written);
    std::unique_ptr<MMultiMsg> received = ReadMessage(written.bytes);
    auto* typed = dynamic_cast<MSceneScoringMsg*>(received.get());
    ASSERT_NE(typed, nullptr);
    MSceneScoring::Apply(scoring, *typed, sender);
}

std::unique_ptr<MSceneScoringMsg> Piece(int32_t slot, int32_t kind) {
    auto message = std::make_unique<MSceneScoringMsg>();
    message->position = slot;
    message->kind = kind;
    return message;
}

TEST(SceneScoringTest, ARecordArrivesWholeInTheRecordOfItsSlot) {
    MScoreRecord r;
    r.playerSlot = 5;
    r.missionCompleted = 1;
    r.ranking = 3;
    r.difficulty = 2;
    r.playedJapanese = 1;
    r.gamesUnitedStates = 6;
    for (int32_t i = 0; i < 7; ++i)
        r.totals[i] = 1000 * (i + 1) - 3;
    r.mapUsage = 12.5f;
    r.playTime = 300.25f;
    r.completionTime = 280.0f;
    r.gamesHosted = 2;
    r.gamesWon = 9;
    r.noMap = 1;
    r.gameModesWon = 16;
    r.scoreMaps[R::kPlane][cString("Wing")] = 13;
    r.scoreMaps[R::kCommand][cString("Order")] = -15;
    r.actionMedals[cString("Gold")] = 1;
    r.awards[cString("BU_DM")] = 2;
    r.japaneseLosses[cString("Zero")] = 5;
    r.unitUsage[8] = 12.5f;
    r.playerKills[1][10][3] = 2; // relation, killer, destroyed
    r.partyKills[2][1][5] = 6;
    r.playerDamage[4][1][0] = 120; // attacker, relation, target
    r.partyDamage[13][0][19] = 8;
    r.unitsRemaining[3][4] = 7;
    r.unitsLostByOwnFault[10] = 1;
    std::vector<std::unique_ptr<MSceneScoringMsg>> messages;
    MSceneScoring::Build(r, messages);
    ASSERT_EQ(messages.size(), 13u);
    // The host's order: the scalars, the five score maps and the medals, the awards, the losses,
    // then usage, player kills, party kills, party damage, player damage, remaining, lost.
    std::vector<int32_t> kinds;
    for (const auto& message : messages)
        kinds.push_back(message->kind);
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 5, 6, 8, 19, 10, 15, 11, 13, 14, 12, 16, 17}));

    MScoring client;
    client.GetRecord(5)->scoreMaps[R::kPlane][cString("Kept")] = 4;
    for (const auto& message : messages)
        ASSERT_NO_FATAL_FAILURE(Deliver(client, *message));
    const MScoreRecord& c = *client.GetRecord(5);
    EXPECT_EQ(c.missionCompleted, 1);
    EXPECT_EQ(c.ranking, 3);
    EXPECT_EQ(c.difficulty, 2);
    EXPECT_EQ(c.playerSlot, 5);
    EXPECT_EQ(c.playedJapanese, 1);
    EXPECT_EQ(c.playedUnitedStates, 0);
    EXPECT_EQ(c.gamesUnitedStates, 6);
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(c.totals[i], 1000 * (i + 1) - 3) << i;
    EXPECT_EQ(c.mapUsage, 12.5f);
    EXPECT_EQ(c.playTime, 300.25f);
    EXPECT_EQ(c.completionTime, 280.0f);
    EXPECT_EQ(c.gamesHosted, 2);
    EXPECT_EQ(c.gamesWon, 9);
    EXPECT_EQ(c.noMap, 1);
    EXPECT_EQ(c.gameModesWon, 16);
    EXPECT_EQ(c.scoreMaps[R::kPlane].at(cString("wing")), 13);
    EXPECT_EQ(c.scoreMaps[R::kPlane].at(cString("Kept")), 4);
    EXPECT_EQ(c.scoreMaps[R::kCommand].at(cString("Order")), -15);
    EXPECT_EQ(c.actionMedals.at(cString("Gold")), 1);
    EXPECT_EQ(c.awards.at(cString("BU_DM")), 2);
    EXPECT_EQ(c.japaneseLosses.at(cString("Zero")), 5);
    EXPECT_EQ(c.unitUsage.at(8), 12.5f);
    EXPECT_EQ(c.playerKills.at(1).at(10).at(3), 2);
    EXPECT_EQ(c.partyKills.at(2).at(1).at(5), 6);
    EXPECT_EQ(c.playerDamage.at(4).at(1).at(0), 120);
    EXPECT_EQ(c.partyDamage.at(13).at(0).at(19), 8);
    EXPECT_EQ(c.unitsRemaining.at(3).at(4), 7);
    EXPECT_EQ(c.unitsLostByOwnFault.at(10), 1);
    EXPECT_TRUE(client.GetRecord(0)->scoreMaps[R::kPlane].empty());

    // An empty record is one message; a later value replaces an earlier one.
    messages.clear();
    MSceneScoring::Build(MScoreRecord(), messages);
    EXPECT_EQ(messages.size(), 1u);
    for (int32_t value : {5, 7}) {
        auto mission = Piece(5, 2);
        std::strcpy(mission->text, "Convoy");
        mission->amount = value;
        ASSERT_NO_FATAL_FAILURE(Deliver(client, *mission));
    }
    EXPECT_EQ(client.GetRecord(5)->scoreMaps[R::kMission].at(cString("Convoy")), 7);
}

// The wire gives a text one length byte: a longer name arrives as its first 255 bytes, not as the
// length modulo 256 (300 would be 44, 256 none at all).
TEST(SceneScoringTest, ANameLongerThanTheWireHoldsArrivesCutAt255Bytes) {
    MScoreRecord r;
    r.playerSlot = 2;
    for (const size_t length : {256u, 300u})
        r.missionMedals[cString(std::string(length, static_cast<char>('a' + length % 26)).c_str())] = 3;
    r.awards[cString(std::string(255, 'w').c_str())] = 4;
    std::vector<std::unique_ptr<MSceneScoringMsg>> messages;
    MSceneScoring::Build(r, messages);
    MScoring client;
    for (const auto& message : messages)
        ASSERT_NO_FATAL_FAILURE(Deliver(client, *message));
    const MScoreRecord& c = *client.GetRecord(2);
    ASSERT_EQ(c.missionMedals.size(), 2u);
    for (const size_t length : {256u, 300u})
        EXPECT_EQ(c.missionMedals.at(cString(std::string(255, static_cast<char>('a' + length % 26)).c_str())), 3)
            << length;
    EXPECT_EQ(c.awards.at(cString(std::string(255, 'w').c_str())), 4);
}

TEST(SceneScoringTest, PiecesNoRecordCanHoldAreDropped) {
    MScoring scoring;
    struct Case {
        int32_t slot, kind, subject, value, object;
    };
    // 6-bit slots and categories arrive as -32..31, 3-bit relations as -4..3.
    const Case cases[] = {
        {8, 16, 4, 0, 0},   {31, 17, 4, 0, 0}, {-1, 18, 0, 0, 0}, {-32, 2, 0, 0, 0}, {1, 16, 20, 0, 0},
        {1, 16, -1, 0, 0},  {1, 16, 4, -1, 0}, {1, 11, 31, 1, 3}, {1, 12, 1, -4, 3}, {1, 13, 1, 1, 20},
        {1, 14, 1, 1, -32}, {1, 15, 20, 0, 0}, {1, 17, -5, 0, 0}, {1, 30, 0, 0, 0},
    };
    for (const Case& k : cases) {
        auto message = Piece(k.slot, k.kind);
        message->subject = k.subject;
        message->value = k.value;
        message->object = k.object;
        message->amount = 3;
        ASSERT_NO_FATAL_FAILURE(Deliver(scoring, *message));
    }
    for (int32_t slot = 0; slot < MScoring::kPlayerCount; ++slot) {
        const MScoreRecord& record = *scoring.GetRecord(slot);
        EXPECT_TRUE(record.unitsRemaining.empty()) << slot;
        EXPECT_TRUE(record.unitsLostByOwnFault.empty()) << slot;
        EXPECT_TRUE(record.playerKills.empty() && record.partyKills.empty()) << slot;
        EXPECT_TRUE(record.playerDamage.empty() && record.partyDamage.empty()) << slot;
        EXPECT_TRUE(record.unitUsage.empty()) << slot;
        EXPECT_TRUE(record.scoreMaps[R::kMission].empty()) << slot;
        EXPECT_EQ(record.totals[R::kTotalAll], 0) << slot;
    }
    // In range, the same pieces land.
    auto remaining = Piece(1, 16);
    remaining->subject = 4;
    remaining->value = 0;
    remaining->amount = 3;
    ASSERT_NO_FATAL_FAILURE(Deliver(scoring, *remaining));
    EXPECT_EQ(scoring.GetRecord(1)->unitsRemaining.at(0).at(4), 3);
}

TEST(SceneScoringTest, AClientSpeaksOnlyForItsOwnSlot) {
    MScoring host;
    auto usage = Piece(6, 1);
    usage->floatValue = 42.0f;
    ASSERT_NO_FATAL_FAILURE(Deliver(host, *usage, 2));
    auto counter = Piece(-3, 19);
    std::strcpy(counter->text, "Counter_RUA_MU");
    counter->amount = 9;
    ASSERT_NO_FATAL_FAILURE(Deliver(host, *counter, 2));
    // What only the host may send is refused from a client.
    auto total = Piece(2, 18);
    total->amount = 500;
    ASSERT_NO_FATAL_FAILURE(Deliver(host, *total, 2));
    auto award = Piece(2, 20);
    std::strcpy(award->text, "GA_AO");
    ASSERT_NO_FATAL_FAILURE(Deliver(host, *award, 2));
    // A peer with no slot of its own changes nothing.
    ASSERT_NO_FATAL_FAILURE(Deliver(host, *usage, 8));

    EXPECT_EQ(host.GetRecord(2)->mapUsage, 42.0f);
    EXPECT_EQ(host.GetRecord(6)->mapUsage, 0.0f);
    EXPECT_EQ(host.GetRecord(2)->awards.at(cString("Counter_RUA_MU")), 9);
    EXPECT_EQ(host.GetRecord(2)->awards.size(), 1u);
    EXPECT_EQ(host.GetRecord(2)->totals[R::kTotalAll], 0);
}

} // namespace
