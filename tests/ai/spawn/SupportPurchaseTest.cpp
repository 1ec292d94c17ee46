// Support purchases turned into spawn requests: the checks of the buyer and the message on the
// host (and in single play), the members' spawn properties, the sector at the spawn point, and a
// client's copies and notices. The class table holds a destroyer (3, cost 100, length 120), a
// fighter (20, cost 50, two equipments, travel speed 120) and a dive bomber (21, cost 40, none).
#include "ai/HighLvlAI.h"
#include "ai/SpawnBan.h"
#include "ai/SupportManager.h"
#include "ai/SupportScreenLink.h"

#include "bindings/BindingGame.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "mission/Scoring.h"
#include "net/NetworkPeer.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MissionMsgs.h"
#include "script/proptree/PropValue.h"
#include "units/Fragile.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneMarkers.h"
#include "world/update/WorldClock.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kDestroyer = 3;
constexpr int32_t kFighter = 20;
constexpr int32_t kBomber = 21;

// The support-manager screen as the support manager and the ban see it.
class RecordingScreen : public cSupportScreenLink {
public:
    RecordingScreen() { Register(this); }
    ~RecordingScreen() override { Unregister(this); }
    void OnPurchaseSpawned(const std::vector<SEntity*>& units) override { spawned.push_back(units); }
    void SetSpawnBanned(bool value) override { banned = value; }
    bool IsOpen() const override { return shown; }
    void Close() override {
        shown = false;
        ++closes;
    }

    std::vector<std::vector<SEntity*>> spawned;
    bool banned = false;
    bool shown = false;
    int32_t closes = 0;
};

class SupportPurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run("VehicleClass = {\n"
                               "  [3] = {Name = 'units.boat', Type = 'Destroyer', Cost = 100, Length = 120},\n"
                               "  [20] = {Name = 'units.fighter', Type = 'Fighter', Cost = 50, Length = 10,\n"
                               "          TravelSpeed = 120, Equipments = {{[0] = 1}, {[0] = 2}}},\n"
                               "  [21] = {Name = 'units.bomber', Type = 'DiveBomber', Cost = 40},\n"
                               "}\n"))
            << script.lastError;
        ASSERT_NE(GetVehicleClass(kFighter, false), nullptr);
        base = script.Adopt(new SpawnPoint(), "Base", SpawnPoint::kTypeCode, {100, 0, 200});
        target = script.Add("Target");
        support = CreateSupportManager();
        for (int32_t slot = 0; slot < 8; ++slot) {
            PlayerRecord& record = *world().players[static_cast<size_t>(slot)];
            saved[static_cast<size_t>(slot)] = record;
            record.used = true;
            record.computer = false;
            record.party = slot < 4 ? 0 : 1;
        }
        // Four human players a party: 1000 points each.
        MSupportManager::SetSupportPointTotal(8000.0f);
    }
    void TearDown() override {
        for (int32_t slot = 0; slot < 8; ++slot)
            *world().players[static_cast<size_t>(slot)] = saved[static_cast<size_t>(slot)];
        world().session.SetMode(MMultiPlayer::kModeNone);
        DeleteSupportManager();
        MSupportManager::SetSupportPointTotal(2400.0f);
        ResetVehicleClasses();
    }
    GameWorld& world() { return script.game.world; }

    // A purchase message as a client sends it: slot, classes, equipment and wing counts.
    std::unique_ptr<MSpawnFromResMsg> Message(int32_t slot, std::vector<int16_t> classes,
                                              std::vector<int16_t> equipment, std::vector<int16_t> wings) {
        auto message = std::make_unique<MSpawnFromResMsg>();
        message->first = slot;
        message->second = base->Id();
        message->third = -1;
        message->listA = std::move(classes);
        message->listB = std::move(equipment);
        message->listC = std::move(wings);
        return message;
    }
    const MSpawnRequest* Last() const { return support->Queue().empty() ? nullptr : support->Queue().back().get(); }
    static int32_t Int(const SpawnMember& member, const char* key) {
        const CPropValue* value = member.Properties().Find(key);
        return value ? value->GetInt() : -99;
    }

    cBindingGame script;
    SEntity* base = nullptr;
    SEntity* target = nullptr;
    MSupportManager* support = nullptr;
    std::array<PlayerRecord, 8> saved{};
};

TEST_F(SupportPurchaseTest, APurchaseThatCostsExactlyTheFreePointsIsAcceptedOneMoreIsDropped) {
    // 150 points each.
    MSupportManager::SetSupportPointTotal(1200.0f);
    MVehicleClass* boat = GetVehicleClass(kDestroyer, false);
    MVehicleClass* fighter = GetVehicleClass(kFighter, false);
    support->Purchase(1, {fighter, boat}, base, 2, {2, 0}, {3, 0}, target, cString("[supportmanager]"));
    ASSERT_EQ(support->Queue().size(), 1u);
    const MSpawnRequest& request = *Last();
    EXPECT_EQ(request.Player(), 1);
    EXPECT_EQ(request.Party(), 0);
    EXPECT_STREQ(request.CallbackText().CStr(), "[supportmanager]");
    EXPECT_FLOAT_EQ(support->GetFreeResource(1), 0.0f);
    // Heaviest first does not apply without masses: the message's order stays.
    ASSERT_EQ(request.Members().size(), 2u);
    const SpawnMember& plane = request.Members()[0];
    const SpawnMember& ship = request.Members()[1];
    EXPECT_EQ(Int(plane, "Type"), kFighter);
    EXPECT_EQ(Int(plane, "OwnerPlayer"), 1);
    EXPECT_EQ(Int(plane, "Skill"), 2);
    EXPECT_EQ(Int(plane, "WingCount"), 3);
    EXPECT_EQ(Int(plane, "Equipment"), 2);
    EXPECT_FLOAT_EQ(PropRead::Float(plane.Properties(), "VelocitySI"), 120.0f);
    EXPECT_FLOAT_EQ(PropRead::Float(plane.Properties(), "ResourceUsage"), 50.0f);
    EXPECT_EQ(Int(plane, "AutoAttackTarget"), target->Id());
    EXPECT_FALSE(PropRead::Has(plane.Properties(), "TorpedoDirector"));
    EXPECT_TRUE(PropRead::Bool(ship.Properties(), "TorpedoDirector"));
    EXPECT_EQ(Int(ship, "CamoColor"), 1);
    EXPECT_FALSE(PropRead::Has(ship.Properties(), "WingCount"));
    EXPECT_FLOAT_EQ(PropRead::Float(ship.Properties(), "ResourceUsage"), 100.0f);
    // Race 2 for party 0, the single-play skill replaced, behaviour 1.
    EXPECT_EQ(Int(ship, "Race"), 2);
    EXPECT_EQ(Int(ship, "Skill"), 2);
    EXPECT_EQ(Int(ship, "Behaviour"), 1);

    // 149 points each.
    MSupportManager::SetSupportPointTotal(1192.0f);
    support->Purchase(2, {fighter, boat}, base, 2, {2, 0}, {3, 0}, nullptr, cString());
    EXPECT_EQ(support->Queue().size(), 1u);
}

TEST_F(SupportPurchaseTest, ThePlanesEquipmentFallsBackOnWhetherTheClassHasAny) {
    auto message = Message(5, {kFighter, kBomber}, {}, {2, 4});
    ASSERT_TRUE(support->HandleSpawnFromRes(*message, cString(), 5));
    const MSpawnRequest& request = *Last();
    EXPECT_EQ(Int(request.Members()[0], "Equipment"), 1);
    EXPECT_EQ(Int(request.Members()[1], "Equipment"), 0);
    EXPECT_EQ(Int(request.Members()[1], "WingCount"), 4);
    EXPECT_EQ(Int(request.Members()[0], "Race"), 1);
    // The vertical spacing is at least 50 (1.5 x 10 = 15 across).
    EXPECT_FLOAT_EQ(request.Clearance().ownHorizontal, 15.0f);
    EXPECT_FLOAT_EQ(request.Clearance().ownVertical, 50.0f);
    EXPECT_EQ(request.Party(), 1);
    EXPECT_NE(message->word, 0u);
    EXPECT_EQ(request.Id(), message->word);
}

TEST_F(SupportPurchaseTest, TheSectorSpansTheSpawnPointsAngleAroundItsForwardAxis) {
    auto message = Message(0, {kDestroyer}, {}, {});
    ASSERT_TRUE(support->HandleSpawnFromRes(*message, cString(), 0));
    // +-230 / 114.6 rad, 200 to 2500 out, round the spawn point itself.
    MSpawnRequest& request = *support->Queue().back();
    EXPECT_NEAR(request.AngleMin(), -2.00698f, 1e-4f);
    EXPECT_NEAR(request.AngleMax(), 2.00698f, 1e-4f);
    EXPECT_FLOAT_EQ(request.DistanceMin(), 200.0f);
    EXPECT_FLOAT_EQ(request.DistanceMax(), 2500.0f);
    EXPECT_EQ(request.Reference().Entity(), base);
    // The spacing is 1.5 times the longest class, vertically at least 50.
    EXPECT_FLOAT_EQ(request.Clearance().ownHorizontal, 180.0f);
    EXPECT_FLOAT_EQ(request.Clearance().enemyHorizontal, 180.0f);
    EXPECT_FLOAT_EQ(request.Clearance().enemyHorizontalSquared, 32400.0f);
    EXPECT_FLOAT_EQ(request.Clearance().ownVertical, 180.0f);
}

// A client's message names its buyer, its classes and its spawn point; the host trusts none of
// them beyond what it can check.
TEST_F(SupportPurchaseTest, TheHostBuysForTheSendersSlotAndDropsWhatItCannotCheck) {
    world().session.SetMode(MMultiPlayer::kModeHost);
    world().SetGameMode(0, true);
    std::unique_ptr<MNetworkPeer> peer = MNetworkPeer::Create();
    std::unique_ptr<MNetworkPeer> otherPeer = MNetworkPeer::Create();
    std::unique_ptr<MNetworkPeer> strangerPeer = MNetworkPeer::Create();
    world().players[2]->peer = peer.get();
    world().players[5]->peer = otherPeer.get();

    // Slot 2's client buys "for slot 1": the host books it for slot 2.
    auto forOther = Message(1, {kDestroyer}, {}, {});
    forOther->sender = peer.get();
    ASSERT_TRUE(support->ReceiveSpawnFromRes(*forOther));
    EXPECT_EQ(Last()->Player(), 2);
    EXPECT_EQ(Int(Last()->Members()[0], "OwnerPlayer"), 2);
    EXPECT_FLOAT_EQ(support->GetQueuedResource(1), 0.0f);
    EXPECT_FLOAT_EQ(support->GetQueuedResource(2), 100.0f);

    struct Case {
        const char* what;
        std::unique_ptr<MSpawnFromResMsg> message;
        MNetworkPeer* sender;
    };
    Case cases[] = {
        {"no sender", Message(2, {kDestroyer}, {}, {}), nullptr},
        {"a peer that holds no slot", Message(2, {kDestroyer}, {}, {}), strangerPeer.get()},
        {"a class id that names no class", Message(2, {kDestroyer, 999}, {}, {}), peer.get()},
        {"a plane without its wing count", Message(2, {kFighter}, {1}, {}), peer.get()},
        {"a spawn point that names nothing", Message(2, {kDestroyer}, {}, {}), peer.get()},
        {"no classes", Message(2, {}, {}, {}), peer.get()},
    };
    cases[4].message->second = 4000;
    for (Case& c : cases) {
        c.message->sender = c.sender;
        EXPECT_FALSE(support->ReceiveSpawnFromRes(*c.message)) << c.what;
        EXPECT_EQ(support->Queue().size(), 1u) << c.what;
    }
    // A slot outside 0..7, as the 5-bit field can carry it, buys nothing: with points to count,
    // and in the duel, where only the slots 0 to 7 are checked for units in play.
    for (const int32_t gameMode : {0, 4}) {
        world().SetGameMode(gameMode, true);
        for (const int32_t slot : {-16, -1, 8, 15}) {
            auto message = Message(slot, {kDestroyer}, {}, {});
            EXPECT_FALSE(support->HandleSpawnFromRes(*message, cString(), slot)) << slot << " in " << gameMode;
        }
    }
    EXPECT_EQ(support->Queue().size(), 1u);
    world().players[2]->peer = nullptr;
    world().players[5]->peer = nullptr;
}

// In a duel the host counts no points: a slot with a unit in play, or with a purchase pending,
// buys nothing. A unit is a living network entity the slot owns; a scene object that names the
// slot as its owner is none, and a sunk unit no longer counts.
TEST_F(SupportPurchaseTest, InADuelAPlayerWithAUnitInPlayOrAPurchasePendingCannotBuy) {
    world().session.SetMode(MMultiPlayer::kModeHost);
    world().SetGameMode(4, true);
    for (int32_t slot = 0; slot < 8; ++slot) world().players[static_cast<size_t>(slot)]->party = slot < 4 ? 0 : 1;
    SGameEntity* marker = script.Add("Marker");
    marker->owner = 2;
    MFragile* unit = script.Adopt(new MFragile, "Unit", EntityType::kFragile, {});
    unit->owner = 2;
    unit->deadMeat = true;
    auto buy = [&] {
        auto message = Message(2, {kDestroyer}, {}, {});
        return support->HandleSpawnFromRes(*message, cString(), 2);
    };
    // Only the marker and a sunk unit: the purchase goes ahead, whatever the points.
    MSupportManager::SetSupportPointTotal(0.0f);
    ASSERT_TRUE(buy());
    ASSERT_EQ(support->Queue().size(), 1u);
    EXPECT_FLOAT_EQ(support->GetQueuedResource(2), 100.0f);
    // It is pending: the next one is dropped.
    EXPECT_FALSE(buy());
    support->RemoveRequest(Last()->Id());
    ASSERT_TRUE(support->Queue().empty());
    // A living unit of the slot stops the purchase; another slot's unit stops nothing.
    unit->deadMeat = false;
    ASSERT_TRUE(unit->CheckStateFlags());
    EXPECT_FALSE(buy());
    EXPECT_TRUE(support->Queue().empty());
    unit->owner = 3;
    EXPECT_TRUE(buy());
    EXPECT_EQ(support->Queue().size(), 1u);
}

TEST_F(SupportPurchaseTest, AClientKeepsTheHostsCopyUntilTheNoticeThatItSpawned) {
    world().session.SetMode(MMultiPlayer::kModeClient);
    // The host's copy: equipment for the first member only; the second stays unset.
    auto copy = Message(3, {kFighter, kBomber}, {2}, {3, 3});
    copy->word = 77;
    ASSERT_TRUE(support->HandleSpawnFromRes(*copy, cString(), -1));
    ASSERT_EQ(support->Queue().size(), 1u);
    const MSpawnRequest& request = *Last();
    EXPECT_EQ(request.Id(), 77u);
    EXPECT_EQ(Int(request.Members()[0], "Equipment"), 2);
    EXPECT_FALSE(PropRead::Has(request.Members()[1].Properties(), "Equipment"));
    // Only the defaults besides: the owner stays nobody's, no wing count or usage is set.
    EXPECT_EQ(Int(request.Members()[0], "OwnerPlayer"), 9);
    EXPECT_FALSE(PropRead::Has(request.Members()[0].Properties(), "WingCount"));
    EXPECT_FALSE(PropRead::Has(request.Members()[0].Properties(), "ResourceUsage"));
    // The notice of another request leaves it; its own removes it.
    auto other = Message(3, {}, {}, {});
    other->word = 78;
    support->HandleSpawnFromRes(*other, cString(), -1);
    EXPECT_EQ(support->Queue().size(), 1u);
    auto notice = Message(3, {}, {}, {});
    notice->word = 77;
    support->HandleSpawnFromRes(*notice, cString(), -1);
    EXPECT_TRUE(support->Queue().empty());
}

// Banning the support manager in a duel sends a unit to every player in play who has none and
// none coming: the first class the first spawn point of his party offers him.
TEST_F(SupportPurchaseTest, ABanInADuelSuppliesOnlyThePlayersWithNothing) {
    auto* point = static_cast<SpawnPoint*>(base);
    point->party = 0;
    point->alliedStocks = {{kDestroyer, 2, 3}, {kFighter, 1, 3}};
    point->japanStocks = {{kFighter, 1, 3}};
    // Slots 0, 1 and 3 of party 0 have a purchase pending; slot 2 has nothing. Party 1 has no base.
    for (const int32_t slot : {0, 1, 3}) {
        SpawnRequestRecord record;
        record.members.emplace_back(0, static_cast<MVehicleClass*>(nullptr));
        record.members.back().Properties().SetInt("OwnerPlayer", slot);
        record.members.back().Properties().SetFloat("ResourceUsage", 10.0f);
        support->AddRequest(std::move(record));
    }
    const size_t pending = support->Queue().size();
    struct Case {
        const char* what;
        int32_t gameMode;
        int32_t session;
        bool ban;
        size_t added;
        // Slot 2 is a computer player, leading its side's AI or not.
        bool computer = false;
        bool leader = false;
    };
    const Case cases[] = {
        {"a permit", 4, MMultiPlayer::kModeNone, false, 0},
        {"a ban outside a duel", 0, MMultiPlayer::kModeNone, true, 0},
        {"a ban on a client", 4, MMultiPlayer::kModeClient, true, 0},
        {"a ban in a duel for a computer that leads nothing", 4, MMultiPlayer::kModeNone, true, 0, true, false},
        {"a ban in a duel for a computer that leads its side", 4, MMultiPlayer::kModeNone, true, 1, true, true},
    };
    for (const Case& c : cases) {
        // The last request tested stands for the ban's one purchase.
        if (support->Queue().size() > pending) support->RemoveRequest(Last()->Id());
        world().SetGameMode(c.gameMode, true);
        world().session.SetMode(c.session);
        // The mode hands out the slots' parties anew: slots 0 to 3 stay party 0.
        for (int32_t slot = 0; slot < 8; ++slot)
            world().players[static_cast<size_t>(slot)]->party = slot < 4 ? 0 : 1;
        world().players[2]->computer = c.computer;
        world().players[2]->aiLeader = c.leader;
        HighLvlAI::HandleSpawnBan(c.ban);
        EXPECT_EQ(HighLvlAI::IsSpawnBanned(), c.ban) << c.what;
        EXPECT_EQ(support->Queue().size(), pending + c.added) << c.what;
    }
    // And for a human player.
    support->RemoveRequest(Last()->Id());
    world().players[2]->computer = false;
    world().players[2]->aiLeader = false;
    HighLvlAI::HandleSpawnBan(true);
    ASSERT_EQ(support->Queue().size(), pending + 1);
    const MSpawnRequest& request = *Last();
    EXPECT_EQ(request.Player(), 2);
    ASSERT_EQ(request.Members().size(), 1u);
    EXPECT_EQ(request.Members()[0].Class(), GetVehicleClass(kDestroyer, false));
    EXPECT_EQ(Int(request.Members()[0], "Skill"), 3);
    // Slot 2 now has its purchase pending: a second ban sends nobody.
    HighLvlAI::HandleSpawnBan(true);
    EXPECT_EQ(support->Queue().size(), pending + 1);
    HighLvlAI::HandleSpawnBan(false);
}

// The ban and the permit set and clear the screen's flags together with the ban; a ban shuts the
// screen, a permit leaves it as it is; a client that hears the host's ban does the same, and
// buys nothing even in a duel.
TEST_F(SupportPurchaseTest, TheBanSetsTheScreensFlagsAndShutsItAPermitOnlyClearsThem) {
    auto* point = static_cast<SpawnPoint*>(base);
    point->party = 0;
    point->alliedStocks = {{kDestroyer, 2, 3}};
    RecordingScreen screen;
    struct Case {
        const char* what;
        int32_t gameMode;
        int32_t session;
        bool ban;
        bool fromHost;
        bool shownAfter;
        int32_t closes;
    };
    const Case cases[] = {
        {"a ban outside a duel", 0, MMultiPlayer::kModeNone, true, false, false, 1},
        {"a permit", 0, MMultiPlayer::kModeNone, false, false, true, 0},
        {"a client hears the host's ban in a duel", 4, MMultiPlayer::kModeClient, true, true, false, 1},
        {"a client hears the host's permit", 4, MMultiPlayer::kModeClient, false, true, true, 0},
    };
    for (const Case& c : cases) {
        world().SetGameMode(c.gameMode, true);
        world().session.SetMode(c.session);
        screen.banned = !c.ban;
        screen.shown = true;
        screen.closes = 0;
        if (c.fromHost)
            EXPECT_TRUE(ReceiveSpawnBan(MHighLvlAISpawnBannMsg(c.ban))) << c.what;
        else
            HighLvlAI::HandleSpawnBan(c.ban);
        EXPECT_EQ(screen.banned, c.ban) << c.what;
        EXPECT_EQ(HighLvlAI::IsSpawnBanned(), c.ban) << c.what;
        EXPECT_EQ(screen.shown, c.shownAfter) << c.what;
        EXPECT_EQ(screen.closes, c.closes) << c.what;
        EXPECT_TRUE(support->Queue().empty()) << c.what;
    }
    // A shut screen is not shut again.
    world().session.SetMode(MMultiPlayer::kModeNone);
    world().SetGameMode(0, true);
    screen.shown = false;
    screen.closes = 0;
    HighLvlAI::HandleSpawnBan(true);
    EXPECT_EQ(screen.closes, 0);
    HighLvlAI::HandleSpawnBan(false);
}

// A spawned purchase: the screen's own ("[supportmanager]") hands the screen its units; a
// purchase counts for the purchase award by its first class (a plane advances the counter, a ship
// only gives the first-purchase award) and the group as bought; a request of the computer or of a
// script is a generated group and no purchase. (The table's destroyer has no model, so it spawns
// no unit here: only its award is counted.)
TEST_F(SupportPurchaseTest, ASpawnedPurchaseReachesTheScreenAndTheScoring) {
    script.game.world.playfield.Setup(kGameModeSingle, {}, 10000.0f, 10000.0f);
    script.game.scoring = std::make_unique<MScoring>();
    MScoring& scoring = *script.game.scoring;
    world().SetLocalPosition(0);
    world().players[3]->computer = true;
    RecordingScreen screen;
    struct Case {
        const char* what;
        int32_t slot;
        int32_t vehicleClass;
        const char* callback;
        const char* awards;
        int32_t bought;
        int32_t generated;
        size_t screenLists;
        size_t screenUnits;
    };
    const Case cases[] = {
        {"the screen's ship", 0, kDestroyer, "[supportmanager]", "GA_SL=1 ", 0, 0, 1, 0},
        {"the screen's squadron", 0, kBomber, "[SupportManager]", "Counter_RUA_MU=1 GA_SL=1 ", 1, 0, 1, 1},
        {"another human's squadron", 2, kBomber, "", "Counter_RUA_MU=1 GA_SL=1 ", 1, 0, 0, 0},
        {"the local player's script group", 0, kBomber, "", "", 0, 1, 0, 0},
        {"the computer's squadron", 3, kBomber, "[capture]", "", 0, 1, 0, 0},
    };
    float now = 10.0f;
    for (const Case& c : cases) {
        scoring.ClearAllMissionsScore();
        screen.spawned.clear();
        support->PurchaseOne(c.slot, GetVehicleClass(c.vehicleClass, false), base, -1, 0, 3, nullptr,
                             cString(c.callback));
        ASSERT_EQ(support->Queue().size(), 1u) << c.what;
        now += 1.0f;
        GetWorldClock().worldTime = now;
        support->Update(0.0f);
        ASSERT_TRUE(support->Queue().empty()) << c.what;
        MScoreRecord& record = *scoring.GetRecord(c.slot);
        std::string awards;
        for (const auto& [code, value] : record.awards)
            if (value != 0) awards += std::string(code.CStr()) + "=" + std::to_string(value) + " ";
        EXPECT_EQ(awards, c.awards) << c.what;
        int32_t bought = 0;
        int32_t generated = 0;
        for (const auto& [category, count] : record.supportGroups)
            bought += count;
        for (const auto& [category, count] : record.generatedGroups)
            generated += count;
        EXPECT_EQ(bought, c.bought) << c.what;
        EXPECT_EQ(generated, c.generated) << c.what;
        ASSERT_EQ(screen.spawned.size(), c.screenLists) << c.what;
        if (c.screenLists) {
            EXPECT_EQ(screen.spawned[0].size(), c.screenUnits) << c.what;
        }
    }
    GetWorldClock().worldTime = 0.0f;
}

// In a session a squadron's place is pulled back toward the reference by 300 for each friendly
// squadron within 300 across and 500 up or down of it, testing later squadrons against the moved
// place; the pull repeats while it moved. Straight ahead 1000 out of (0, 500, 0): a squadron at
// 1000 moves it to 700, where one at 720 moves it to 400; then nothing is near any more. An enemy
// squadron and one 600 higher do not count; in single play nothing is pulled.
TEST_F(SupportPurchaseTest, InASessionASquadronIsPulledBackBehindFriendlySquadrons) {
    script.game.world.playfield.Setup(kGameModeSingle, {}, 10000.0f, 10000.0f);
    world().SetGameMode(0, true);
    const struct {
        const char* name;
        int32_t party;
        cVector3 at;
    } squadrons[] = {
        {"ahead", 0, {0, 500, 1000}},
        {"behind", 0, {0, 700, 720}},
        {"enemy", 1, {0, 500, 400}},
        {"high", 0, {0, 1100, 400}},
    };
    for (const auto& q : squadrons)
        script.Add(q.name, EntityType::kPlaneSquadron, q.at)->party = q.party;
    struct Case {
        int32_t session;
        float z;
    };
    for (const Case c : {Case{MMultiPlayer::kModeHost, 400.0f}, Case{MMultiPlayer::kModeNone, 1000.0f}}) {
        world().session.SetMode(c.session);
        SpawnRequestRecord record;
        cMatrix4 reference = cMatrix4::Identity();
        reference.SetTranslation({0, 500, 0});
        record.reference = cEntityOrPosition(reference);
        record.distanceMin = record.distanceMax = 1000.0f;
        record.members.emplace_back(0, GetVehicleClass(kBomber, false));
        MSpawnRequest request(std::move(record));
        ASSERT_TRUE(request.TryPlace()) << c.session;
        EXPECT_EQ(request.PlacedAt().Translation(), (cVector3{0, 500, c.z})) << c.session;
    }
}

// A ship group goes in at sea level whatever the height of its reference; a squadron keeps it. A
// callback text that names a script function is called with one entity per spawned unit, in
// spawn order: two bombers, 2.5 x 0 + 5 apart in the first row.
TEST_F(SupportPurchaseTest, AShipGroupGoesInAtSeaLevelAndTheScriptHearsOfEachUnit) {
    script.game.world.playfield.Setup(kGameModeSingle, {}, 10000.0f, 10000.0f);
    ASSERT_TRUE(script.Run("heard = {}\nfunction Arrived(...) for i, u in ipairs({...}) do heard[i] = u end end"));
    const auto request = [](int32_t vehicleClass, const char* callback) {
        SpawnRequestRecord record;
        cMatrix4 reference = cMatrix4::Identity();
        reference.SetTranslation({0, 300, 0});
        record.reference = cEntityOrPosition(reference);
        record.distanceMin = record.distanceMax = 1000.0f;
        record.callbackText = cString(callback);
        record.members.emplace_back(0, GetVehicleClass(vehicleClass, false));
        record.members.emplace_back(0, GetVehicleClass(vehicleClass, false));
        return std::make_unique<MSpawnRequest>(std::move(record));
    };
    const auto ships = request(kDestroyer, "");
    ASSERT_TRUE(ships->TryPlace());
    EXPECT_EQ(ships->PlacedAt().Translation(), (cVector3{0, 0, 1000}));
    const auto bombers = request(kBomber, "Arrived");
    ASSERT_TRUE(bombers->TryPlace());
    EXPECT_EQ(bombers->PlacedAt().Translation(), (cVector3{0, 300, 1000}));
    ASSERT_EQ(bombers->SpawnedUnits().size(), 2u);
    EXPECT_EQ(script.Text("#heard"), "2");
    for (size_t i = 0; i < 2; ++i) {
        const SGameEntity* unit = bombers->SpawnedUnits()[i]->AsGameEntity();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(script.Text("heard[" + std::to_string(i + 1) + "] == thisTable['" + unit->Key().CStr() + "']"),
                  "true")
            << i;
    }
}

// The host tells the clients that a request spawned, unless the session is being left.
TEST_F(SupportPurchaseTest, AHostBeingLeftSendsNoSpawnNotice) {
    world().session.SetMode(MMultiPlayer::kModeHost);
    world().SetGameMode(0, true);
    float now = 10.0f;
    for (const bool leaving : {false, true}) {
        world().session.deferredLeave = leaving;
        SpawnRequestRecord record;
        record.id = MSupportManager::TakeRequestId();
        record.player = 1;
        support->AddRequest(std::move(record));
        const int32_t sent = world().session.sentToAll.Count();
        now += 1.0f;
        GetWorldClock().worldTime = now;
        support->Update(0.0f);
        EXPECT_TRUE(support->Queue().empty()) << leaving;
        EXPECT_EQ(world().session.sentToAll.Count(), sent + (leaving ? 0 : 1)) << leaving;
    }
    world().session.deferredLeave = false;
    GetWorldClock().worldTime = 0.0f;
}

// The ban is the host's: a ban that reaches the host came from a client and changes nothing.
TEST_F(SupportPurchaseTest, OnlyAClientTakesABanFromTheNetwork) {
    struct Case {
        int32_t mode;
        bool applied;
    };
    for (const Case c : {Case{MMultiPlayer::kModeNone, false}, Case{MMultiPlayer::kModeHost, false},
                         Case{MMultiPlayer::kModeClient, true}}) {
        world().session.SetMode(c.mode);
        HighLvlAI::HandleSpawnBan(false);
        const MHighLvlAISpawnBannMsg ban(true);
        EXPECT_EQ(ReceiveSpawnBan(ban), c.applied) << c.mode;
        EXPECT_EQ(HighLvlAI::IsSpawnBanned(), c.applied) << c.mode;
    }
    HighLvlAI::HandleSpawnBan(false);
}

} // namespace

namespace {

// The hostile purchases above as they come off the wire, as seeds of the fuzz target FuzzMultiMsg.
// Run by hand with --gtest_also_run_disabled_tests.
TEST(SupportPurchaseSeeds, DISABLED_WriteHostilePurchaseSeeds) {
    const std::filesystem::path folder = std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus/FuzzMultiMsg";
    struct Seed {
        const char* name;
        int32_t slot;
        std::vector<int16_t> classes;
        std::vector<int16_t> equipment;
        std::vector<int16_t> wings;
        uint32_t reference;
    };
    const Seed seeds[] = {
        {"MT_SPAWN_FROM_RES_other_slot", 1, {3}, {}, {}, 40},
        {"MT_SPAWN_FROM_RES_slot_minus16", -16, {3}, {}, {}, 40},
        {"MT_SPAWN_FROM_RES_slot_15", 15, {3}, {}, {}, 40},
        {"MT_SPAWN_FROM_RES_unknown_class", 2, {3, 511, -512}, {}, {}, 40},
        {"MT_SPAWN_FROM_RES_short_lists", 2, {20, 20, 20}, {1}, {3}, 40},
        {"MT_SPAWN_FROM_RES_no_reference", 2, {3}, {}, {}, 8191},
    };
    for (const Seed& seed : seeds) {
        MSpawnFromResMsg message;
        message.first = seed.slot;
        message.second = seed.reference;
        message.third = -1;
        message.listA = seed.classes;
        message.listB = seed.equipment;
        message.listC = seed.wings;
        std::vector<uint8_t> bytes(256, 0);
        int32_t used = 0;
        {
            cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
            message.Write(writer);
            used = writer.GetBytesUsed();
        }
        // The seed reads back as the message it was written from.
        cBitReader reader(bytes.data(), used);
        std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
        auto* back = dynamic_cast<MSpawnFromResMsg*>(read.get());
        ASSERT_NE(back, nullptr) << seed.name;
        EXPECT_EQ(back->first, seed.slot) << seed.name;
        EXPECT_EQ(back->listA, seed.classes) << seed.name;
        std::ofstream(folder / seed.name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(used));
    }
}

} // namespace
