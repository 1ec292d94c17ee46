// The support manager's queue of spawn requests in a game without a scene: which request is tried,
// when, where a failed one goes, the ids, the queued points and the script's ids. A request
// without members spawns at its first attempt; one whose distance range is inverted never does.
#include "ai/SupportManager.h"

#include "core/math/Matrix4.h"
#include "script/proptree/PropValue.h"
#include "support/GameScript.h"
#include "world/GameWorld.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SupportQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetWorldClock().worldTime = 0.0f;
        support = CreateSupportManager();
        ASSERT_NE(support, nullptr);
        auto& players = script.Game().world.players;
        human = *players[1];
        computer = *players[2];
        players[1]->used = true;
        players[1]->computer = false;
        players[2]->used = true;
        players[2]->computer = true;
    }
    void TearDown() override {
        auto& players = script.Game().world.players;
        *players[1] = human;
        *players[2] = computer;
        DeleteSupportManager();
        GetWorldClock().worldTime = 0.0f;
    }

    // A request of the player; one that can spawn has no members, one that cannot an inverted range.
    uint32_t Add(int32_t player, bool canSpawn, const char* idText = "") {
        SpawnRequestRecord record;
        record.id = MSupportManager::TakeRequestId();
        record.player = player;
        record.idText = cString(idText);
        if (!canSpawn) {
            record.distanceMin = 500.0f;
            record.distanceMax = 400.0f;
        }
        support->AddRequest(std::move(record));
        return support->Queue().back()->Id();
    }
    std::vector<uint32_t> Ids() const {
        std::vector<uint32_t> ids;
        for (const auto& request : support->Queue())
            ids.push_back(request->Id());
        return ids;
    }
    void UpdateAt(float time) {
        GetWorldClock().worldTime = time;
        support->Update(0.0f);
    }

    static int32_t Int(const MSpawnRequest& request, const char* key) {
        const CPropValue* value = request.Members().front().Properties().Find(key);
        return value ? value->GetInt() : -99;
    }

    cGameScript script;
    MSupportManager* support = nullptr;
    PlayerRecord human;
    PlayerRecord computer;
};

TEST_F(SupportQueueTest, AHumansPurchaseGoesFirstAndAFailedRequestWaitsBehindTheOthers) {
    const uint32_t ai = Add(2, false);
    const uint32_t scripted = Add(-1, false);
    Add(1, true);
    UpdateAt(0.0f);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{ai, scripted}));
    // Within the delay nothing is tried.
    UpdateAt(0.79f);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{ai, scripted}));
    EXPECT_DOUBLE_EQ(support->LastProcessedTime(), 0.0);
    // Without a human's purchase the first one is tried; it fails and goes to the back.
    UpdateAt(0.8f);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{scripted, ai}));
    UpdateAt(1.7f);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{ai, scripted}));
    // A computer player's request is not a human's: it waits its turn.
    const uint32_t later = Add(2, true);
    UpdateAt(2.6f);
    UpdateAt(3.5f);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{later, ai, scripted}));
    UpdateAt(4.4f);
    EXPECT_EQ(Ids(), (std::vector<uint32_t>{ai, scripted}));
}

TEST_F(SupportQueueTest, AClientNeverPlacesItsCopies) {
    Add(1, true);
    script.Game().world.session.SetMode(MMultiPlayer::kModeClient);
    UpdateAt(5.0f);
    EXPECT_EQ(support->Queue().size(), 1u);
    script.Game().world.session.SetMode(0);
}

TEST(SupportRequestIds, RunFromOneToSixteenThousandAndWrap) {
    MSupportManager::SetNextRequestId(15999);
    EXPECT_EQ(MSupportManager::TakeRequestId(), 15999u);
    EXPECT_EQ(MSupportManager::TakeRequestId(), 16000u);
    EXPECT_EQ(MSupportManager::TakeRequestId(), 1u);
    EXPECT_EQ(MSupportManager::TakeRequestId(), 2u);
}

TEST_F(SupportQueueTest, ScriptIdsMatchWithoutCaseButWithTheirLength) {
    Add(-1, false, "Convoy");
    Add(-1, false, "");
    Add(-1, false, "convoy");
    struct Case {
        const char* id;
        bool requested;
    };
    for (const Case c :
         {Case{"CONVOY", true}, Case{"convoy ", false}, Case{"convo", false}, Case{"", true}, Case{"other", false}})
        EXPECT_EQ(support->IsIdRequested(c.id), c.requested) << '"' << c.id << '"';
    support->RemoveById("cOnVoY");
    EXPECT_FALSE(support->IsIdRequested("convoy"));
    ASSERT_EQ(support->Queue().size(), 1u);
    // The empty id stands for the purchases.
    support->RemoveById("");
    EXPECT_TRUE(support->Queue().empty());
}

TEST_F(SupportQueueTest, QueuedPointsCountTheSlotsMembersAndThePartysRequests) {
    auto member = [](int32_t owner, float usage, bool asInteger) {
        SpawnMember m(1, static_cast<MVehicleClass*>(nullptr));
        m.Properties().SetInt("OwnerPlayer", owner);
        if (asInteger)
            m.Properties().SetInt("ResourceUsage", static_cast<int32_t>(usage));
        else
            m.Properties().SetFloat("ResourceUsage", usage);
        return m;
    };
    SpawnRequestRecord first;
    first.party = 1;
    first.members.push_back(member(3, 150.0f, false));
    first.members.push_back(member(4, 40.0f, true));
    support->AddRequest(std::move(first));
    SpawnRequestRecord second;
    second.party = 0;
    second.members.push_back(member(3, 25.5f, false));
    // A member without "ResourceUsage" or "OwnerPlayer" counts nothing and belongs to nobody.
    second.members.emplace_back(0, static_cast<MVehicleClass*>(nullptr));
    second.members.back().Properties().Remove("OwnerPlayer");
    support->AddRequest(std::move(second));
    EXPECT_FLOAT_EQ(support->GetQueuedResource(3), 175.5f);
    EXPECT_FLOAT_EQ(support->GetQueuedResource(4), 40.0f);
    EXPECT_FLOAT_EQ(support->GetQueuedResource(-1), 0.0f);
    EXPECT_FLOAT_EQ(support->GetQueuedPartyResource(1), 190.0f);
    EXPECT_FLOAT_EQ(support->GetQueuedPartyResource(0), 25.5f);
    // Removal by id takes the first request with it.
    support->RemoveRequest(support->Queue().front()->Id());
    EXPECT_FLOAT_EQ(support->GetQueuedResource(3), 25.5f);
    support->RemoveRequest(99999);
    EXPECT_EQ(support->Queue().size(), 1u);
}

// A script's generated group: its party, player, callback, id and clearance overrides, each member
// table merged over the member defaults with camouflage 1, the sector with its distance floor of 10,
// and a look-at point that turns the fixed reference's forward axis toward it. Without "distRange"
// the range is 200 to 2500; without "area" nothing is queued.
TEST_F(SupportQueueTest, SpawnNewQueuesTheScriptsGroup) {
    ASSERT_TRUE(script.Run(
        "wave = { party = 1, player = 3, callback = 'Arrived', id = 'Wave',\n"
        "  excludeRadiusOverride = { ownHorizontal = 300, formationHorizontal = 40 },\n"
        "  groupMembers = { { Type = 999, Name = 'first', Skill = 4 } },\n"
        "  area = { refPos = { x = 100, y = 0, z = 200 }, angleRange = { -0.5, 0.25 }, distRange = { 0, 500 },\n"
        "    lookAt = { x = 100, y = 0, z = -800 } } }\n"
        "plain = { groupMembers = { { Type = 999, Name = 'second' } },\n"
        "  area = { refPos = { x = 0, y = 0, z = 0 }, angleRange = { 0, 0 } } }\n"
        "lost = { groupMembers = { { Type = 999, Name = 'third' } } }"));
    cString error;
    ASSERT_TRUE(support->SpawnNew(script.Context().Globals().Field("wave"), nullptr, error)) << error.CStr();
    MSpawnRequest& wave = *support->Queue().back();
    EXPECT_EQ(wave.Party(), 1);
    EXPECT_EQ(wave.Player(), 3);
    EXPECT_STREQ(wave.CallbackText().CStr(), "Arrived");
    EXPECT_STREQ(wave.IdText().CStr(), "Wave");
    EXPECT_FLOAT_EQ(wave.Clearance().ownHorizontalSquared, 90000.0f);
    EXPECT_FLOAT_EQ(wave.Clearance().enemyHorizontal, 2000.0f);
    EXPECT_FLOAT_EQ(wave.Clearance().formationHorizontal, 40.0f);
    EXPECT_FLOAT_EQ(wave.AngleMin(), -0.5f);
    EXPECT_FLOAT_EQ(wave.AngleMax(), 0.25f);
    EXPECT_FLOAT_EQ(wave.DistanceMin(), 10.0f);
    EXPECT_FLOAT_EQ(wave.DistanceMax(), 500.0f);
    const cMatrix4& frame = wave.Reference().GetMatrix();
    EXPECT_EQ(frame.Translation(), (cVector3{100, 0, 200}));
    EXPECT_NEAR(frame.Axis(2).z, -1.0f, 1e-5f);
    EXPECT_NEAR(frame.Axis(2).x, 0.0f, 1e-5f);
    ASSERT_EQ(wave.Members().size(), 1u);
    const CPropTree& properties = wave.Members()[0].Properties();
    const struct {
        const char* key;
        int32_t value;
    } expected[] = {{"Party", 1}, {"Race", 1}, {"Skill", 4}, {"OwnerPlayer", 9}, {"Behaviour", 1},
                    {"Type", 999}, {"CamoColor", 1}};
    for (const auto& e : expected) {
        const CPropValue* value = properties.Find(e.key);
        ASSERT_NE(value, nullptr) << e.key;
        EXPECT_EQ(value->GetInt(), e.value) << e.key;
    }
    EXPECT_STREQ(wave.Members()[0].Name().CStr(), "first");

    ASSERT_TRUE(support->SpawnNew(script.Context().Globals().Field("plain"), nullptr, error)) << error.CStr();
    const MSpawnRequest& plain = *support->Queue().back();
    EXPECT_EQ(plain.Party(), 0);
    EXPECT_EQ(plain.Player(), -1);
    EXPECT_FLOAT_EQ(plain.DistanceMin(), 200.0f);
    EXPECT_FLOAT_EQ(plain.DistanceMax(), 2500.0f);
    EXPECT_EQ(Int(plain, "Race"), 2);
    EXPECT_NE(plain.Id(), wave.Id());

    EXPECT_FALSE(support->SpawnNew(script.Context().Globals().Field("lost"), nullptr, error));
    EXPECT_EQ(support->Queue().size(), 2u);
}

} // namespace
