// The units' score events: hits as the network part reports them after recording the attacker,
// rams, units lost by their pilot's fault, time in units, sold and generated units, the players'
// result texts and the session's closing step, in a game whose players 0 (Allied) and 1 (Axis)
// play on this machine.
#include "app/Game.h"
#include "mission/Achievements.h"
#include "mission/Scoring.h"
#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"
#include "net/NetworkPeer.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/SessionMsgs.h"
#include "support/NetTestEntity.h"
#include "support/ScriptFolder.h"
#include "support/SessionPair.h"
#include "units/ground/LandFort.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "world/entity/HitRecord.h"
#include "world/entity/ShotInfo.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A unit of a type code (6 ship, 15 plane, 16 bomber), a scoring category, a party and an owner
// player; its two player roles are free until a test gives them.
class cScoredUnit : public cNetTestEntity {
public:
    cScoredUnit(int32_t type, int32_t scoreCategory, int32_t unitParty, int32_t ownerPlayer) : category(scoreCategory) {
        typeCode = type;
        party = unitParty;
        SGameEntity::owner = ownerPlayer;
        for (int32_t& slot : roleOwner)
            slot = 8;
    }
    int32_t GetCategory() const override { return category; }
    int32_t category;
};

// A projectile with the shot data its weapon gives it.
class cTestShot : public SEntity {
public:
    cTestShot(SEntity* firing, int32_t shotParty, int32_t player, int32_t firingCategory, int32_t weaponKind) {
        info.firingUnit = firing;
        info.partyIndex = shotParty;
        info.playerIndex = player;
        info.ownerType = firingCategory;
        info.weaponKind = weaponKind;
        party = shotParty;
    }
    const cShotInfo* GetShotInfo() override { return &info; }
    cShotInfo info;
};

// A kamikaze plane (type 23) that hits as its own projectile, at its speed.
class cKamikaze : public cScoredUnit {
public:
    cKamikaze(int32_t unitParty, int32_t player, float planeSpeed)
        : cScoredUnit(23, 12, unitParty, 8), speed(planeSpeed) {
        info.firingUnit = this;
        info.partyIndex = unitParty;
        info.playerIndex = player;
        info.ownerType = 12;
        info.weaponKind = 17;
    }
    const cShotInfo* GetShotInfo() override { return &info; }
    float GetSpeed() override { return speed; }
    cShotInfo info;
    float speed;
};

constexpr int32_t kTorpedoBomber = 9;
constexpr int32_t kDestroyer = 1;
constexpr int32_t kBattleship = 3;

class ScoreEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/Achievements.lua",
                     "Achievements = { RUA_LBU = { Params = {1, 30} }, RUA_KU = { Params = {100} } }\n");
        LoadAchievements();
        game.scoring = std::make_unique<MScoring>();
        allied.used = true;
        allied.party = 0;
        axis.used = true;
        axis.party = 1;
        game.world.players[0] = &allied;
        game.world.players[1] = &axis;
        game.world.SetLocalPlayerSlot(0);
        savedTime = GetWorldClock().worldTime;
    }
    void TearDown() override {
        GetWorldClock().worldTime = savedTime;
        ReleaseAchievements();
    }

    // The hit as the world hands it to the unit's network part, at the world time.
    void Hit(cScoredUnit& unit, SEntity& source, float damage, float at) {
        GetWorldClock().worldTime = at;
        HitRecord hit;
        hit.hitEntity = &unit;
        hit.sourceEntity = &source;
        hit.damageDealt = damage;
        MNetEntity::ApplyHit(&unit, hit);
    }
    MScoreRecord& Record(int32_t slot) { return *game.scoring->GetRecord(slot); }
    // In play on a host: hosting binds the session's records, so this game's two players take
    // their slots again, and player 1 plays on the machine behind the peer.
    void SeatRemoteAxis(MNetworkPeer* remote) {
        game.world.players[0] = &allied;
        game.world.players[1] = &axis;
        game.world.SetLocalPlayerSlot(0);
        axis.peer = remote;
        axis.remote = true;
        game.state = cGameFlow::kStateInGame;
    }
    static uint32_t Key(const SEntity& attacked, const SEntity& attacker) {
        return uint32_t{attacked.Id()} * 65536u + attacker.Id();
    }

    cScriptFolder folder;
    GGame game{cString("")};
    PlayerRecord allied;
    PlayerRecord axis;
    float savedTime = 0.0f;
};

} // namespace

TEST_F(ScoreEventsTest, ATorpedoCountsOnceForTheBadgeWhileEveryHitAddsDamageAndEngagementTime) {
    cScoredUnit plane(15, kTorpedoBomber, 0, 0);
    plane.roleOwner[0] = 0;
    cScoredUnit destroyer(6, kDestroyer, 1, 8);
    cTestShot torpedo(&plane, 0, 0, kTorpedoBomber, 10);

    Hit(destroyer, torpedo, 30.7f, 10.0f);
    Hit(destroyer, torpedo, 20.2f, 12.5f);
    MScoreRecord& record = Record(0);
    EXPECT_EQ(record.weaponHits[cString("BW_TM")], 1);
    EXPECT_EQ(record.playerDamage[kTorpedoBomber][1][kDestroyer], 50);
    EXPECT_TRUE(record.partyDamage.empty());
    ASSERT_EQ(record.engagements.count(Key(destroyer, plane)), 1u);
    const MScoreRecord::Engagement& e = record.engagements[Key(destroyer, plane)];
    EXPECT_EQ(e.damage, 50.0f);
    EXPECT_EQ(e.engagedTime, 2.5f);
    EXPECT_EQ(e.lastHitTime, 12.5f);
    EXPECT_EQ(e.attackerCategory, kTorpedoBomber);
    EXPECT_EQ(e.targetCategory, kDestroyer);
    EXPECT_EQ(e.attackerPlayer, 0);
    EXPECT_EQ(e.torpedoMark, 1) << "made by a torpedo's hit";
    EXPECT_EQ(e.friendly, 0);

    // A second torpedo of the same plane: one more badge hit and one more torpedo mark.
    cTestShot second(&plane, 0, 0, kTorpedoBomber, 10);
    Hit(destroyer, second, 5.9f, 13.0f);
    EXPECT_EQ(record.weaponHits[cString("BW_TM")], 2);
    EXPECT_EQ(e.torpedoMark, 2);
    EXPECT_EQ(record.playerDamage[kTorpedoBomber][1][kDestroyer], 55);
    EXPECT_EQ(e.engagedTime, 3.0f);
    EXPECT_EQ(record.shipVsShip, 0);
    // The killing blow's kind reaches the unit's damage record too.
    EXPECT_EQ(destroyer.lastDamageKind, 10);
}

TEST_F(ScoreEventsTest, TheShotIsCreditedByWhoFiredItInPersonAndByTheRelationOfTheParties) {
    struct Case {
        const char* name;
        int32_t controller; // role 0 of the firing unit; -1: the unit is gone
        int32_t targetParty;
        int32_t shotPlayer;
        int32_t weaponKind;
        float damage;
        int32_t slot;  // the record that takes the hit
        bool personal; // player damage rather than party damage
        int32_t relation;
        const char* badge; // null: no weapon badge
        uint8_t friendly;  // 2: no engagement
    };
    const Case cases[] = {
        {"fired by the player at the enemy", 0, 1, 0, 6, 12.0f, 0, true, 1, "BW_AM", 0},
        {"the player's unit under the computer", 8, 1, 0, 3, 12.0f, 0, false, 1, "BW_AAM", 0},
        {"an own-party unit", 0, 0, 0, 18, 12.0f, 0, true, 0, nullptr, 1},
        {"a bomb counts for no badge", 0, 1, 0, 9, 12.0f, 0, true, 1, nullptr, 0},
        {"the firing unit is gone", -1, 1, 1, 10, 12.0f, 1, false, 0, nullptr, 2},
        {"a neutral unit", 0, 2, 0, 6, 12.0f, 0, true, 2, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.scoring->ClearAllMissionsScore();
        cScoredUnit ship(6, kBattleship, 0, 0);
        ship.roleOwner[0] = c.controller;
        cScoredUnit target(6, kDestroyer, c.targetParty, 8);
        cTestShot shot(c.controller >= 0 ? &ship : nullptr, c.controller >= 0 ? 0 : 1, c.shotPlayer, 2, c.weaponKind);
        Hit(target, shot, c.damage, 1.0f);
        MScoreRecord& record = Record(c.slot);
        MScoreRecord::Counts3& credited = c.personal ? record.playerDamage : record.partyDamage;
        MScoreRecord::Counts3& other = c.personal ? record.partyDamage : record.playerDamage;
        EXPECT_EQ(credited[2][c.relation][kDestroyer], 12);
        EXPECT_TRUE(other.empty());
        EXPECT_EQ(record.weaponHits.size(), c.badge ? 1u : 0u);
        if (c.badge) {
            EXPECT_EQ(record.weaponHits[cString(c.badge)], 1);
        }
        EXPECT_EQ(record.engagements.size(), c.friendly == 2 ? 0u : 1u);
        if (c.friendly != 2 && !record.engagements.empty()) {
            EXPECT_EQ(record.engagements.begin()->second.friendly, c.friendly);
        }
        const int32_t otherSlot = c.slot == 0 ? 1 : 0;
        EXPECT_TRUE(Record(otherSlot).playerDamage.empty() && Record(otherSlot).partyDamage.empty());
    }
}

TEST_F(ScoreEventsTest, AUnitOfAComputerPlayerScoresForTheParty) {
    // The unit is the player's and he holds it, but the computer plays for him: no one fired in person.
    allied.computer = true;
    cScoredUnit ship(6, kBattleship, 0, 0);
    ship.roleOwner[0] = 0;
    cScoredUnit target(6, kDestroyer, 1, 8);
    cTestShot shot(&ship, 0, 0, 2, 6);
    Hit(target, shot, 12.0f, 1.0f);
    EXPECT_TRUE(Record(0).playerDamage.empty());
    EXPECT_EQ(Record(0).partyDamage[2][1][kDestroyer], 12);
}

TEST_F(ScoreEventsTest, HitsBelowOnePointOnDeadUnitsOrWithoutSourceAddNoDamageAndRamsScoreForTheShip) {
    cScoredUnit ship(6, kBattleship, 0, 0);
    ship.roleOwner[0] = 0;
    cScoredUnit target(6, kDestroyer, 1, 8);
    cTestShot shot(&ship, 0, 0, kBattleship, 6);
    Hit(target, shot, 0.9f, 1.0f);
    cScoredUnit dead(6, kDestroyer, 1, 8);
    dead.active = false;
    Hit(dead, shot, 40.0f, 1.0f);
    HitRecord bare;
    bare.damageDealt = 40.0f;
    game.scoring->OnUnitHit(&target, bare);
    // The shell's first hit counts for the badge; below one point it adds no damage nor engagement.
    EXPECT_EQ(Record(0).weaponHits[cString("BW_AM")], 1);
    EXPECT_TRUE(Record(0).playerDamage.empty());
    EXPECT_TRUE(Record(0).partyDamage.empty());
    EXPECT_TRUE(Record(0).engagements.empty());

    // A ship of player 0 rams: its damage, truncated, is the player's own; a plane's ram is none.
    Hit(target, ship, 12.8f, 2.0f);
    Hit(target, ship, 3.5f, 2.5f);
    EXPECT_EQ(Record(0).playerDamage[kBattleship][1][kDestroyer], 15);
    cScoredUnit plane(15, 10, 0, 0);
    Hit(target, plane, 50.0f, 3.0f);
    EXPECT_EQ(Record(0).playerDamage.count(10), 0u);
    EXPECT_EQ(Record(0).shipVsShip, 0);
}

TEST_F(ScoreEventsTest, ABombOnAShipEarnsRuaLbuWhenItsBomberEngagedAnotherUnitWithinTheWindow) {
    for (const auto& [seconds, earned] : {std::pair{20.0f, true}, std::pair{30.0f, false}}) {
        SCOPED_TRACE(seconds);
        game.scoring->ClearAllMissionsScore();
        cScoredUnit bomber(16, 7, 0, 0);
        bomber.roleOwner[0] = 0;
        cScoredUnit fort(27, 16, 1, 8);
        cScoredUnit carrier(6, 0, 1, 8);
        cTestShot first(&bomber, 0, 0, 7, 9);
        Hit(fort, first, 10.0f, 100.0f);
        EXPECT_FALSE(game.scoring->HasAward(0, cString("RUA_LBU")));
        cTestShot second(&bomber, 0, 0, 7, 9);
        Hit(carrier, second, 10.0f, 100.0f + seconds);
        EXPECT_EQ(game.scoring->HasAward(0, cString("RUA_LBU")), earned);
    }
}

TEST_F(ScoreEventsTest, LossesUsageSalesAndGeneratedGroupsAreCountedByCategoryForTheirPlayer) {
    cScoredUnit fighter(15, 10, 0, 8);
    fighter.roleOwner[1] = 1;
    MScoring& scoring = *game.scoring;
    scoring.OnUnitLost(&fighter);
    scoring.OnUnitLost(&fighter);
    cScoredUnit kamikaze(15, 12, 1, 8);
    kamikaze.roleOwner[1] = 1;
    scoring.OnUnitLost(&kamikaze);
    cScoredUnit pilotless(15, 10, 0, 8);
    scoring.OnUnitLost(&pilotless);
    EXPECT_EQ(Record(1).unitsLostByOwnFault, (MScoreRecord::CategoryCounts{{10, 1}}));
    EXPECT_EQ(Record(1).lostUnits.size(), 1u);
    EXPECT_TRUE(Record(0).unitsLostByOwnFault.empty());

    cScoredUnit destroyer(6, kDestroyer, 0, 2);
    scoring.AddUnitUsage(2, &destroyer, 1.5f);
    scoring.AddUnitUsage(2, &destroyer, 2.25f);
    scoring.AddUnitUsage(8, &destroyer, 100.0f);
    EXPECT_EQ(Record(2).unitUsage[kDestroyer], 3.75f);

    scoring.CountSoldUnit(&destroyer);
    scoring.CountSoldUnit(&fighter);
    EXPECT_EQ(Record(2).soldUnits, (MScoreRecord::CategoryCounts{{kDestroyer, 1}}));
    scoring.CountGeneratedUnit(3, &destroyer, false);
    scoring.CountGeneratedUnit(3, &fighter, true);
    scoring.CountGeneratedUnit(3, &fighter, true);
    scoring.CountGeneratedUnit(9, &fighter, true);
    EXPECT_EQ(Record(3).supportGroups, (MScoreRecord::CategoryCounts{{kDestroyer, 1}}));
    EXPECT_EQ(Record(3).generatedGroups, (MScoreRecord::CategoryCounts{{10, 2}}));
}

TEST_F(ScoreEventsTest, ResultTextsOfThisMachinesPlayerGoIntoTheActiveRecord) {
    MScoring& scoring = *game.scoring;
    scoring.SetPlayerText(0, 21, cString("Hold the island"));
    scoring.SetPlayerText(0, 22, cString("Victory"));
    scoring.SetPlayerText(0, 23, cString("Second"));
    scoring.SetPlayerText(9, 21, cString("nobody"));
    scoring.SetPlayerText(0, 20, cString("not a text kind"));
    const MScoreRecord& record = Record(0);
    EXPECT_STREQ(record.conditionMessage.CStr(), "Hold the island");
    EXPECT_STREQ(record.victoryMessage.CStr(), "Victory");
    EXPECT_STREQ(record.secondVictoryMessage.CStr(), "Second");
}

TEST_F(ScoreEventsTest, TheClosingStepOfAllPlayersScoredRunsTheEndOfGameOnceAsNoQuit) {
    Record(0).mapUsage = 42.5f;
    EXPECT_EQ(game.LocalMapUsage(), 42.5f);
    game.scoring->StartMission();
    EXPECT_FALSE(game.scoring->EndOfGameHandled());
    game.OnSessionClosingStep(2);
    EXPECT_TRUE(game.scoring->EndOfGameHandled());
    EXPECT_FALSE(game.scoring->PlayerQuit());
}

TEST_F(ScoreEventsTest, AHostSendsTotalsToAllAndARemotePlayersAwardAndTextsToHisMachineAlone) {
    MSessionTransportFactories factories;
    factories.host = [](MMultiPlayer& s) { return std::make_unique<MNetworkHostClient>(&s); };
    MMultiPlayer::SetTransportFactories(std::move(factories));
    MMultiPlayer& session = game.world.session;
    session.SetMode(MMultiPlayer::kModeHost);
    MNetworkClient* transport = session.Transport();
    ASSERT_NE(transport, nullptr);
    // The host's first peer stands for itself.
    transport->AddPeer(MNetworkPeer::Create());
    MNetworkPeer* remote = transport->AddPeer(MNetworkPeer::Create());
    MNetworkPeer* other = transport->AddPeer(MNetworkPeer::Create());
    const int32_t remoteBefore = transport->GetPendingBytes(*remote, 1);
    const int32_t otherBefore = transport->GetPendingBytes(*other, 1);
    SeatRemoteAxis(remote);
    MScoring& scoring = *game.scoring;
    scoring.StartMission();

    // Player 1's award goes to his machine (sub-kind 20); the host's record keeps the counter
    // without a notice here.
    scoring.SetAward(1, cString("BU_DM"), 3, false);
    const int32_t afterAward = transport->GetPendingBytes(*remote, 1);
    EXPECT_GT(afterAward, remoteBefore);
    EXPECT_EQ(Record(1).awards[cString("BU_DM")], 3);
    EXPECT_TRUE(scoring.awardNotices.empty());
    // His result texts (sub-kinds 21-23) likewise; the host's own record keeps none of them.
    scoring.SetPlayerText(1, 21, cString("Hold the island"));
    scoring.SetPlayerText(1, 22, cString("Victory"));
    EXPECT_GT(transport->GetPendingBytes(*remote, 1), afterAward);
    EXPECT_EQ(transport->GetPendingBytes(*other, 1), otherBefore);
    EXPECT_EQ(Record(0).conditionMessage.Length(), 0);
    EXPECT_EQ(Record(1).victoryMessage.Length(), 0);

    // Each score update sends the eight totals to all (sub-kind 18).
    const int32_t before = session.sentToAll.Count();
    scoring.Update(scoring.Rules().GetScoreUpdateInterval());
    EXPECT_EQ(session.sentToAll.Count() - before, 8);
    EXPECT_EQ(session.lastSentToAllType, MT_SCENESCORING);
    axis.peer = nullptr;
    session.SetMode(MMultiPlayer::kModeNone);
    MMultiPlayer::SetTransportFactories({});
}

// A text travels behind one length byte: a remote player's award code and his three result
// texts reach his machine as their first 255 bytes, not as their length modulo 256 (300 would be
// 44 bytes there, 256 none at all).
TEST_F(ScoreEventsTest, ARemotePlayersLongAwardCodeAndResultTextsArriveCutAt255Bytes) {
    cSessionPair pair(game.world.session);
    const int32_t client = pair.AddClient();
    ASSERT_TRUE(pair.Join(client));
    MNetworkPeer* remote = nullptr;
    for (PlayerRecord& slot : pair.host->game.slots)
        if (slot.peer && slot.peer != pair.HostSession().Transport()->FirstPeer()) remote = slot.peer;
    ASSERT_NE(remote, nullptr);
    SeatRemoteAxis(remote);
    std::vector<std::pair<int32_t, std::string>> arrived;
    pair.ClientSession(client).SetKindHandler(MT_SCENESCORING, [&](MMultiMsg& message, int32_t& result) {
        if (auto* piece = dynamic_cast<MSceneScoringMsg*>(&message)) arrived.emplace_back(piece->kind, piece->text);
        result = MMultiPlayer::kDone;
    });
    const struct {
        int32_t kind;
        size_t length;
    } kCases[] = {{20, 300}, {21, 256}, {22, 255}, {23, 1000}};
    for (const auto& c : kCases) {
        const cString text(std::string(c.length, static_cast<char>('a' + c.kind - 20)).c_str());
        if (c.kind == 20)
            game.scoring->SetAward(1, text, 2, false);
        else
            game.scoring->SetPlayerText(1, c.kind, text);
    }
    pair.Frames(10);
    ASSERT_EQ(arrived.size(), std::size(kCases));
    for (size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_EQ(arrived[i].first, kCases[i].kind);
        EXPECT_EQ(arrived[i].second, std::string(255, static_cast<char>('a' + kCases[i].kind - 20))) << kCases[i].kind;
    }
    axis.peer = nullptr;
}

TEST_F(ScoreEventsTest, AKamikazeRunOnAnEnemyShipAtTheThresholdSpeedEarnsItsPilotRuaKu) {
    struct Case {
        const char* name;
        int32_t targetType;
        int32_t planeParty;
        int32_t pilot;
        float speed;
        bool earned;
    };
    const Case cases[] = {
        {"at the threshold", 6, 1, 1, 100.0f, true},      {"just below it", 6, 1, 1, 99.9f, false},
        {"on an own-party ship", 6, 0, 1, 150.0f, false}, {"flown by another player", 6, 1, 0, 150.0f, false},
        {"on a land unit", 25, 1, 1, 150.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.scoring->ClearAllMissionsScore();
        game.scoring->TakeScoreDisplayRefresh();
        cScoredUnit target(c.targetType, kDestroyer, 0, 8);
        cKamikaze plane(c.planeParty, 1, c.speed);
        plane.roleOwner[1] = c.pilot;
        Hit(target, plane, 400.0f, 1.0f);
        EXPECT_EQ(game.scoring->HasAward(1, cString("RUA_KU")), c.earned);
        EXPECT_FALSE(game.scoring->HasAward(0, cString("RUA_KU")));
        // The first hit of a projectile redraws the score display, a second one does not.
        EXPECT_TRUE(game.scoring->TakeScoreDisplayRefresh());
        EXPECT_FALSE(game.scoring->TakeScoreDisplayRefresh());
        Hit(target, plane, 10.0f, 2.0f);
        EXPECT_FALSE(game.scoring->TakeScoreDisplayRefresh());
    }
}

TEST_F(ScoreEventsTest, AFortThatIsASectionOfAnInstallationIsScoredAsTheInstallation) {
    constexpr int32_t kFort = 15;
    MScoring& scoring = *game.scoring;
    MVehicle field;
    field.party = 1;
    field.maxHP = field.hp = 5000.0f;
    MLandFort fort;
    fort.party = 1;
    fort.active = true;
    fort.initialised = true;
    fort.SetGroup(&field, 0);
    cScoredUnit ship(6, kBattleship, 0, 8);
    cTestShot shell(&ship, 0, 0, kBattleship, 6);
    HitRecord hit;
    hit.sourceEntity = &shell;
    hit.damageDealt = 30.0f;
    scoring.OnUnitHit(&fort, hit);
    const int32_t fieldCategory = field.GetCategory();
    ASSERT_NE(fieldCategory, kFort);
    EXPECT_EQ(Record(0).partyDamage, (MScoreRecord::Counts3{{kBattleship, {{1, {{fieldCategory, 30}}}}}}));

    // The section's death is the installation's to book: nothing for the fort itself.
    scoring.TakeScoreDisplayRefresh();
    scoring.OnUnitDestroyed(&fort);
    EXPECT_TRUE(Record(0).japaneseLosses.empty());
    EXPECT_FALSE(scoring.TakeScoreDisplayRefresh());
    scoring.OnUnitDestroyed(&field);
    EXPECT_EQ(Record(0).japaneseLosses.size(), 1u);
    EXPECT_TRUE(scoring.TakeScoreDisplayRefresh());

    // A fort on its own is hit and lost as itself.
    fort.SetGroup(nullptr, 0);
    cTestShot second(&ship, 0, 0, kBattleship, 6);
    hit.sourceEntity = &second;
    scoring.OnUnitHit(&fort, hit);
    EXPECT_EQ(Record(0).partyDamage[kBattleship][1][kFort], 30);
    scoring.OnUnitDestroyed(&fort);
    int32_t losses = 0;
    for (const auto& [name, count] : Record(0).japaneseLosses)
        losses += count;
    EXPECT_EQ(losses, 2) << "the field and the fort, one loss each";
}

TEST_F(ScoreEventsTest, APlanesTimeCountsOnceForItsSquadronAndOnlyInItsPlayersSquadron) {
    MPlane leader, wingman, loner;
    MPlaneSquadron squadron;
    squadron.SetPlane(0, &leader);
    squadron.SetPlane(1, &wingman);
    squadron.roleOwner[0] = 2;
    for (MPlane* plane : {&leader, &wingman, &loner}) {
        plane->SetTypeCode(19);
        plane->roleOwner[0] = 2;
        plane->ownerSince = 10.0f;
    }
    GetWorldClock().worldTime = 25.0f;
    leader.SetRoleOwner(0, SGameEntity::kNoOwner);
    wingman.SetRoleOwner(0, SGameEntity::kNoOwner);
    loner.SetRoleOwner(0, SGameEntity::kNoOwner);
    ASSERT_EQ(Record(2).unitUsage.size(), 1u);
    EXPECT_EQ(Record(2).unitUsage.begin()->second, 15.0f) << "the leader's 15 s; the wingman's restarted";

    // The squadron held by another player: the plane's time counts for nobody.
    squadron.roleOwner[0] = 3;
    leader.roleOwner[0] = 2;
    GetWorldClock().worldTime = 40.0f;
    leader.SetRoleOwner(0, SGameEntity::kNoOwner);
    EXPECT_EQ(Record(2).unitUsage.begin()->second, 15.0f);
    EXPECT_TRUE(Record(3).unitUsage.empty());
    squadron.SetPlane(0, nullptr);
    squadron.SetPlane(1, nullptr);
}
