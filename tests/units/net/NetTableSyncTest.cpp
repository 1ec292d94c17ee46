#include "units/net/NetTableSyncEntity.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "support/GameScript.h"
#include "support/SessionPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// The message as the receiver reads it off the wire.
std::unique_ptr<MNetTableSyncEntitySyncMsg> OverTheWire(MNetTableSyncEntitySyncMsg& message) {
    std::array<uint8_t, 2048> buffer{};
    cBitWriter writer(buffer.data(), static_cast<int32_t>(buffer.size()));
    EXPECT_TRUE(message.Write(writer));
    cBitReader reader(buffer.data(), writer.GetBytesUsed());
    std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
    auto* sync = dynamic_cast<MNetTableSyncEntitySyncMsg*>(read.get());
    if (sync) static_cast<void>(read.release());
    return std::unique_ptr<MNetTableSyncEntitySyncMsg>(sync);
}

// The changes of the slot as "key=value" texts.
std::vector<std::string> Changes(MNetTableSyncEntity& entity, int32_t slot, size_t* messages = nullptr) {
    std::vector<std::string> out;
    auto taken = entity.TakeChanges(slot);
    if (messages) *messages = taken.size();
    for (const auto& message : taken)
        for (const auto& e : message->entries)
            out.push_back((e.keyIsText ? std::string(e.textKey.CStr()) : std::to_string(e.numberKey)) + "=" +
                          (e.valueIsText ? std::string(e.textValue.CStr()) : std::to_string(e.numberValue)));
    std::sort(out.begin(), out.end());
    return out;
}

TEST(NetTableSync, OnlyChangedIntegralNumbersAndTextsAreSent) {
    cGameScript script;
    MNetTableSyncEntity entity;
    EXPECT_EQ(script.Keys("MultiScore"), "0,1,2,3,4,5,6,7");
    EXPECT_EQ(script.Keys("MultiScore_save[7]"), "");
    ASSERT_TRUE(script.Run("MultiScore[1] = {kills = 3, name = 'x', [5] = 2.5, [7] = 4, nested = {1}}"));
    EXPECT_EQ(Changes(entity, 1), (std::vector<std::string>{"7=4.000000", "kills=3.000000", "name=x"}));
    EXPECT_TRUE(Changes(entity, 1).empty()) << "nothing changed since";
    ASSERT_TRUE(script.Run("MultiScore[1].kills = 4; MultiScore[1][5] = 3.5"));
    EXPECT_EQ(Changes(entity, 1), (std::vector<std::string>{"kills=4.000000"}));
    // A number that turns into the same text is a change of type.
    ASSERT_TRUE(script.Run("MultiScore[1].kills = '4'"));
    EXPECT_EQ(Changes(entity, 1), (std::vector<std::string>{"kills=4"}));
    // Other slots are apart; a missing table sends nothing.
    EXPECT_TRUE(Changes(entity, 2).empty());
    ASSERT_TRUE(script.Run("MultiScore[3] = nil"));
    EXPECT_TRUE(Changes(entity, 3).empty());
    EXPECT_TRUE(Changes(entity, 8).empty());
}

TEST(NetTableSync, ReceivedKeysAndValuesArePlainEntriesWhateverTheyHold) {
    cGameScript script;
    MNetTableSyncEntity entity;
    ASSERT_TRUE(script.Run("hacked = false"));
    MNetTableSyncEntitySyncMsg message;
    const char* hostile[] = {"a\"]=1 hacked=true --", "]] hacked = true [[", "'); hacked = true; ('", "\\\""};
    for (const char* text : hostile) {
        MNetTableSyncEntitySyncMsg::Entry entry;
        entry.keyIsText = true;
        entry.textKey = text;
        entry.valueIsText = true;
        entry.textValue = text;
        message.entries.push_back(entry);
    }
    message.entries.push_back({false, {}, 9, false, {}, 2.0f});
    auto received = OverTheWire(message);
    ASSERT_NE(received, nullptr);
    MNetTableSyncEntity::ApplyEntries(*received, 2);
    EXPECT_EQ(script.Text("hacked"), "false");
    for (const char* text : {"a\"]=1 hacked=true --", "]] hacked = true [[", "'); hacked = true; ('", "\\\""}) {
        ASSERT_TRUE(script.Run(std::string("probeKey = [==[") + text + "]==]"));
        EXPECT_EQ(script.Text("MultiScore[2][probeKey]"), text);
    }
    EXPECT_EQ(script.Text("MultiScore[2][9]"), "2");
    EXPECT_EQ(script.Text("MultiScore[1][9]"), "nil") << "only the receiver's slot";
}

TEST(NetTableSync, FortyChangesTravelInTwoMessagesAndArriveWhole) {
    cGameScript script;
    MNetTableSyncEntity entity;
    ASSERT_TRUE(script.Run("for i = 1, 40 do MultiScore[4][i] = i * 10 end"));
    auto taken = entity.TakeChanges(4);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0]->entries.size(), 31u);
    EXPECT_EQ(taken[1]->entries.size(), 9u);
    for (auto& message : taken) {
        auto received = OverTheWire(*message);
        ASSERT_NE(received, nullptr);
        MNetTableSyncEntity::ApplyEntries(*received, 6);
    }
    ASSERT_TRUE(script.Run(
        "total, count = 0, 0 for k, v in pairs(MultiScore[6]) do total = total + k * v; count = count + 1 end"));
    EXPECT_EQ(script.Text("count"), "40");
    // Sum of k * 10k for k = 1..40 = 10 * 40 * 41 * 81 / 6.
    EXPECT_EQ(script.Text("total"), "221400");
}

// The host sends each observer the table of the player it plays: the position its slot sits on
// (the guest of slot 1 on position 4 gets MultiScore[4]), which is the table its machine writes
// what arrives into.
TEST(NetTableSync, AnObserverGetsTheTableOfThePositionItsPlayerSitsOn) {
    cGameScript script;
    cSessionPair pair;
    const int32_t client = pair.AddClient();
    ASSERT_TRUE(pair.Join(client));
    pair.host->game.ReleasePosition(1);
    pair.host->game.Seat(1, 4);
    std::vector<std::string> received;
    pair.ClientSession(client).SetKindHandler(MT_NETENT, [&](MMultiMsg& m, int32_t& result) {
        if (const auto* sync = dynamic_cast<const MNetTableSyncEntitySyncMsg*>(&m))
            for (const auto& e : sync->entries)
                received.push_back(std::string(e.textKey.CStr()) + "=" + std::to_string(e.numberValue));
        result = MMultiPlayer::kDone;
    });
    MNetEntity::UseSession(&pair.HostSession());
    {
        MNetTableSyncEntity entity;
        ASSERT_TRUE(script.Run("MultiScore[1] = {kills = 7}; MultiScore[4] = {kills = 3}"));
        entity.AddObserver(&pair.host->game.slots[1]);
        entity.SendSync(entity.Observers().front(), 0);
        pair.Frames(10);
        EXPECT_EQ(received, std::vector<std::string>{"kills=3.000000"});
        EXPECT_EQ(Changes(entity, 1), std::vector<std::string>{"kills=7.000000"}) << "position 1's table is kept";
        // A player seated nowhere has no table.
        pair.host->game.ReleasePosition(4);
        received.clear();
        ASSERT_TRUE(script.Run("MultiScore[4].kills = 5"));
        entity.SendSync(entity.Observers().front(), 0);
        pair.Frames(10);
        EXPECT_TRUE(received.empty());
    }
    MNetEntity::UseSession(nullptr);
    MMultiPlayer::SetTransportFactories({});
}

TEST(NetTableSync, OnlyTheHostForcesTheSendOfEveryTableSyncEntity) {
    cGameScript script;
    MNetTableSyncEntity first;
    MNetTableSyncEntity second;
    const auto flags = [&] { return std::vector<bool>{first.sendFlag, second.sendFlag}; };
    MNetTableSyncEntity::ForceSendAll();
    EXPECT_EQ(flags(), (std::vector<bool>{false, false})) << "single play";
    {
        cSessionPair pair;
        const int32_t client = pair.AddClient();
        ASSERT_TRUE(pair.Join(client));
        MNetEntity::UseSession(&pair.ClientSession(client));
        MNetTableSyncEntity::ForceSendAll();
        EXPECT_EQ(flags(), (std::vector<bool>{false, false})) << "a client";
        MNetEntity::UseSession(&pair.HostSession());
        MNetTableSyncEntity::ForceSendAll();
        EXPECT_EQ(flags(), (std::vector<bool>{true, true}));
        MNetEntity::UseSession(nullptr);
    }
    MMultiPlayer::SetTransportFactories({});
}

} // namespace
