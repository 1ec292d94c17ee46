// The warning records, their report, the waiting queue and its step, the repeat blocks and the
// unit words, shown through the real messages screen.
#include "core/SingletonRegistry.h"
#include "core/link/LinkRegistry.h"
#include "core/math/Matrix4.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "screens/Messages.h"
#include "screens/Warnings.h"
#include "support/DebugLogCapture.h"
#include "support/SessionPair.h"
#include "support/WarningManagerCleanup.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"
#include "world/WarningNotices.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>

namespace {

// How the local party sees the test's units, and which radio messages exist.
struct FakeUnits : cWarningUnitInfo {
    int32_t LocalParty() const override { return party; }
    int32_t ReconRelation(const SEntity* entity) const override {
        const auto found = relation.find(entity);
        return found == relation.end() ? 3 : found->second;
    }
    bool IsIdentified(const SEntity* entity) const override { return identified.count(entity) != 0; }
    bool IsSmallCraft(const SEntity* entity) const override { return smallCraft.count(entity) != 0; }
    cString ClassName(const SEntity*) const override { return cString("Fletcher"); }
    cString CategoryName(const SEntity*) const override { return cString("destroyer"); }
    bool IsRadioMessage(const cString& id) const override { return radio.count(id.CStr()) != 0; }
    bool IsPlayerUnit(const SEntity* entity) const override { return entity && entity == player; }
    int32_t SquadronPlanes(const SEntity* plane) const override {
        const auto found = planesLeft.find(plane);
        return found == planesLeft.end() ? -1 : found->second;
    }
    bool CommandBuildingOf(const SEntity* entity, BuildingUnderAttack& out) const override {
        const auto found = buildings.find(entity);
        if (found == buildings.end()) return false;
        out = found->second;
        return true;
    }

    int32_t party = 0;
    std::map<const SEntity*, int32_t> relation;
    std::set<const SEntity*> identified;
    std::set<const SEntity*> smallCraft;
    std::set<std::string> radio;
    const SEntity* player = nullptr;
    std::map<const SEntity*, int32_t> planesLeft;
    std::map<const SEntity*, BuildingUnderAttack> buildings;
};

struct Unit {
    explicit Unit(int32_t type, float x = 0.0f, const char* name = "unit") {
        entity.SetTypeCode(type);
        entity.active = true;
        entity.SetName(name);
        cMatrix4 m;
        m.SetTranslation({x, 0.0f, 0.0f});
        entity.SetLocalMatrix(m);
    }
    SEntity entity;
};

class WarningReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetLocalPlayerSlot(0);
        SetWarningUnitInfo(&units);
        manager = GetWarningManager();
        for (const char* id : {"a", "b", "recon",
                               "recon"
                               "player",
                               "kill", "hit", "hit2", "exit"})
            manager->Texts().messages[cString(id)] = {cString((std::string(id) + "1").c_str())};
        At(10.0f);
    }
    void TearDown() override {
        DeleteWarningManager(manager);
        GetWorldClock().worldTime = 0.0f;
    }
    static void At(float time) { GetWorldClock().worldTime = time; }
    // One frame of the screen, then the manager's step, as the game runs them.
    void Frame(float time) {
        At(time);
        screen.Update(0.1f);
        manager->Update(0.1f);
    }
    void Report(WarningMessage* record) { manager->Report(std::unique_ptr<WarningMessage>(record)); }
    size_t Waiting() const { return manager->WaitingIds().size(); }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const cString& id : manager->WaitingIds())
            ids.emplace_back(id.CStr());
        return ids;
    }
    size_t Blocking() const { return manager->ShownIds().size(); }

    cDebugLogCapture log;
    GameWorld world;
    FakeUnits units;
    GIMessages screen;
    WarningManager* manager = nullptr;
};

TEST_F(WarningReportTest, ARepeatRefreshesTheWaitingOrShownRecordAndTheBlockRunsFromTheLastRepeat) {
    Report(new TextWarning(cString("a")));
    At(12.0f);
    Report(new TextWarning(cString("A")));
    ASSERT_EQ(Waiting(), 1u);
    Frame(12.5f);
    EXPECT_EQ(screen.Shown().size(), 1u);
    EXPECT_TRUE(log.Has("warning a"));
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(Blocking(), 1u);

    // Shown at 12.5: a repeat at 22.5 is absorbed and the block restarts there (until 37.5).
    At(22.5f);
    Report(new TextWarning(cString("a")));
    EXPECT_EQ(Waiting(), 0u);
    At(37.0f);
    Report(new TextWarning(cString("a")));
    EXPECT_EQ(Waiting(), 0u);
    // 15 s after the last repeat the block has run out: the record is dropped and the report waits.
    At(52.0f);
    Report(new TextWarning(cString("a")));
    EXPECT_EQ(Waiting(), 1u);
    EXPECT_EQ(Blocking(), 0u);
}

TEST_F(WarningReportTest, ReconBlocksThirtySecondsAndOtherKindsWithTheSameIdAreNoRepeat) {
    Unit ship(EntityType::kShip);
    Report(new ReconWarning(cString("recon"), &ship.entity, 1, 2, false));
    Frame(10.5f);
    ASSERT_EQ(Blocking(), 1u);
    At(30.5f);
    Report(new ReconWarning(cString("recon"), &ship.entity, 1, 2, false));
    EXPECT_EQ(Waiting(), 0u);
    // A text warning of that id is another kind.
    Report(new TextWarning(cString("recon")));
    EXPECT_EQ(Waiting(), 1u);
}

TEST_F(WarningReportTest, KillsOfPlanesSquadronsAndSmallCraftRepeatOneAnotherOtherKillsDoNot) {
    Unit destroyer1(EntityType::kShip), destroyer2(EntityType::kShip);
    Unit boat1(EntityType::kShip), boat2(EntityType::kShip);
    Unit fighter1(15), fighter2(15), squadron1(24), squadron2(24);
    units.smallCraft = {&boat1.entity, &boat2.entity};
    struct Case {
        const char* what;
        const SEntity* first;
        const SEntity* second;
        size_t waiting;
    } cases[] = {{"destroyers", &destroyer1.entity, &destroyer2.entity, 2},
                 {"fighters", &fighter1.entity, &fighter2.entity, 1},
                 {"squadrons", &squadron1.entity, &squadron2.entity, 1},
                 {"small craft", &boat1.entity, &boat2.entity, 1},
                 {"fighter after destroyer", &destroyer1.entity, &fighter1.entity, 1},
                 {"destroyer after fighter", &fighter1.entity, &destroyer1.entity, 2}};
    for (const Case& c : cases) {
        manager->ClearQueue();
        Report(new KillWarning(cString("kill"), c.first));
        Report(new KillWarning(cString("kill"), c.second));
        EXPECT_EQ(Waiting(), c.waiting) << c.what;
    }
}

TEST_F(WarningReportTest, HitsWithAreaExclusionLessThan5000ApartRepeatOneAnotherWhateverTheirIds) {
    struct Case {
        float distance;
        bool firstExcludes;
        bool secondExcludes;
        size_t waiting;
    } cases[] = {{4000.0f, true, true, 1},
                 {4999.0f, true, true, 1},
                 {5000.0f, true, true, 2},
                 {4000.0f, true, false, 2},
                 {4000.0f, false, true, 2}};
    for (const Case& c : cases) {
        manager->ClearQueue();
        Unit near(EntityType::kShip, 0.0f), far(EntityType::kShip, c.distance);
        Report(new HitWarning(cString("hit"), &near.entity, c.firstExcludes));
        Report(new HitWarning(cString("hit2"), &far.entity, c.secondExcludes));
        EXPECT_EQ(Waiting(), c.waiting) << c.distance << " " << c.firstExcludes << c.secondExcludes;
    }
}

TEST_F(WarningReportTest, AnEmptyOrUnknownIdIsRefusedWithItsLogLine) {
    Report(new TextWarning(cString()));
    Report(new TextWarning(cString("nowhere")));
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_TRUE(log.Has("WarningManager Report Error"));
    EXPECT_TRUE(log.Has("WarningManager unknown message id: nowhere"));
}

TEST_F(WarningReportTest, AWarningThatCannotBeShownExpiresFiveSecondsAfterItsLastReport) {
    screen.dialogBusy = true;
    Report(new TextWarning(cString("a")));
    At(13.0f);
    Report(new TextWarning(cString("a")));
    Frame(17.9f);
    EXPECT_EQ(Waiting(), 1u);
    Frame(18.0f);
    EXPECT_EQ(Waiting(), 0u);
    screen.dialogBusy = false;
    Frame(18.1f);
    EXPECT_TRUE(screen.Shown().empty());
    EXPECT_EQ(Blocking(), 0u);
}

TEST_F(WarningReportTest, OneWarningStartsPerStepFrontFirstAndAPausedFrameStepsNothing) {
    Report(new TextWarning(cString("b")));
    Report(new TextWarning(cString("a")));
    manager->Update(0.0f);
    EXPECT_TRUE(screen.Shown().empty());
    Frame(10.1f);
    ASSERT_EQ(screen.Shown().size(), 1u);
    EXPECT_STREQ(screen.Shown()[0].parts[0].text.CStr(), "b1");
    // Without a voice the screen's channel is free at once: the manager's next step starts the
    // second.
    manager->Update(0.1f);
    ASSERT_EQ(screen.Shown().size(), 2u);
    EXPECT_STREQ(screen.Shown()[1].parts[0].text.CStr(), "a1");
}

TEST_F(WarningReportTest, PartsAreSpokenInTheLocalPartysVoiceSlotAndOverridesInSlotThree) {
    for (const auto& [party, slot] : std::map<int32_t, int32_t>{{0, 1}, {1, 2}, {2, 3}, {-1, 3}}) {
        manager->ClearQueue();
        units.party = party;
        auto record = std::make_unique<TextWarning>(cString("b"));
        record->Prepare(*manager);
        ASSERT_EQ(record->message.size(), 1u);
        EXPECT_EQ(record->message[0].whoSaysThat, slot) << party;
    }
    OverrideWarning overriding({cString("x"), cString("y")});
    overriding.Prepare(*manager);
    ASSERT_EQ(overriding.message.size(), 2u);
    EXPECT_STREQ(overriding.message[1].text.CStr(), "y");
    EXPECT_EQ(overriding.message[1].whoSaysThat, 3);
}

TEST_F(WarningReportTest, OverrideMessageBypassesTheIdChecksNeverRepeatsAndSuppressesTheDefault) {
    manager->OverrideMessage({cString("said"), cString("twice")});
    manager->OverrideMessage({cString("said"), cString("twice")});
    EXPECT_TRUE(manager->SuppressDefault());
    EXPECT_EQ(Waiting(), 2u);
    Frame(10.1f);
    EXPECT_TRUE(log.Has("warning said twice"));

    // An empty list still replaces the default warning, with nothing to say.
    manager->ClearQueue();
    manager->OverrideMessage({});
    EXPECT_EQ(Waiting(), 0u);
}

TEST_F(WarningReportTest, AnAmbientWarningPlaysAtOnceWhenTheScreenIsFreeAndOneWithoutPartsPlaysNothing) {
    Unit receiver(EntityType::kShip), neutral(EntityType::kShip);
    manager->OverrideMessage({cString("ambient")}, nullptr, &receiver.entity);
    ASSERT_EQ(screen.Shown().size(), 1u);
    EXPECT_EQ(screen.Shown()[0].ambient, &receiver.entity);
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(Blocking(), 1u);

    // A neutral unit's kill has no part: it goes to the blocking list without a sound.
    units.relation[&neutral.entity] = 2;
    auto kill = std::make_unique<KillWarning>(cString("kill"), &neutral.entity);
    kill->SetAmbient(&receiver.entity);
    manager->Report(std::move(kill));
    EXPECT_EQ(screen.Shown().size(), 1u);
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(Blocking(), 2u);
}

TEST_F(WarningReportTest, ClearQueueDropsTheWaitingOnesAndTheShownOneKeepsBlocking) {
    Report(new TextWarning(cString("a")));
    Frame(10.1f);
    screen.dialogBusy = true;
    Report(new TextWarning(cString("b")));
    manager->ClearQueue();
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(screen.ClearCount(), 1);
    Report(new TextWarning(cString("a")));
    EXPECT_EQ(Waiting(), 0u);
}

TEST_F(WarningReportTest, DisplayMessageReportsOnlyPastFourSecondsWithALocalPlayerAndMessagesOn) {
    struct Case {
        const char* what;
        float time;
        int32_t localSlot;
        bool enabled;
        size_t waiting;
    } cases[] = {{"open", 4.1f, 0, true, 1},
                 {"at 4 s", 4.0f, 0, true, 0},
                 {"no local player", 10.0f, -1, true, 0},
                 {"slot 8", 10.0f, 8, true, 0},
                 {"messages off", 10.0f, 0, false, 0}};
    for (const Case& c : cases) {
        manager->ClearQueue();
        At(c.time);
        world.SetLocalPlayerSlot(c.localSlot);
        manager->EnableMessages(nullptr, c.enabled);
        manager->DisplayMessage({cString("a"), cString("b")});
        EXPECT_EQ(Waiting(), c.waiting) << c.what;
        if (c.waiting) {
            EXPECT_STREQ(manager->WaitingIds()[0].CStr(), "a");
        }
    }
    world.SetLocalPlayerSlot(0);
    manager->EnableMessages(nullptr, true);
    manager->ClearQueue();
    manager->DisplayMessage({});
    EXPECT_EQ(Waiting(), 0u);
}

TEST_F(WarningReportTest, TheNetworksNoticesReportTheirWarnings) {
    for (const char* id : {"hitweareunderattackcommandbuildingplayer", "hitweareunderattackcommandbuildinglast",
                           "hitweareunderattacknavalsupply"})
        manager->Texts().messages[cString(id)] = {cString("x")};
    const struct {
        uint32_t kind;
        const char* id;
    } cases[] = {{0, "hitweareunderattackcommandbuildingplayer"},
                 {1, "hitweareunderattackcommandbuildinglast"},
                 {2, "hitweareunderattacknavalsupply"},
                 {3, nullptr},
                 {7, nullptr}};
    for (const auto& c : cases) {
        manager->ClearQueue();
        OnHitWarningNotice(*manager, c.kind);
        ASSERT_EQ(Waiting(), c.id ? 1u : 0u) << c.kind;
        if (c.id) {
            EXPECT_STREQ(manager->WaitingIds()[0].CStr(), c.id);
        }
    }
    manager->ClearQueue();
    OnVoiceOverNotice(*manager, cString(""));
    EXPECT_EQ(Waiting(), 0u);
    OnVoiceOverNotice(*manager, cString("b"));
    EXPECT_EQ(Ids(), std::vector<std::string>{"b"});
}

TEST_F(WarningReportTest, ARecordWhoseEntityGoesAwayIsWithdrawn) {
    auto ship = std::make_unique<Unit>(EntityType::kShip);
    Report(new UnitWarning(cString("a"), &ship->entity));
    Report(new UnitWarning(cString("b"), &ship->entity));
    Frame(10.1f);
    ASSERT_EQ(Blocking(), 1u);
    // The entity's deletion tells its observers first, as the world's deletion pass does.
    GetLinkRegistry()->NotifyDeleted(&ship->entity);
    ship.reset();
    Frame(10.2f);
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(Blocking(), 0u);
    EXPECT_EQ(screen.Shown().size(), 1u);
}

TEST_F(WarningReportTest, TheUnitWordTriesNameClassAndCategoryOfAnIdentifiedUnitBeforeItsDefault) {
    WarningEscapes& escapes = manager->Texts().entityEscapes;
    escapes.characters = cString("$");
    escapes.replacements[cString("$ENEMYdestroyer")] = cString("destroyer");
    escapes.replacements[cString("$ENEMYdefault_ship")] = cString("ship");
    escapes.replacements[cString("$OWNdefault_ship")] = cString("our ship");
    Unit enemy(EntityType::kShip), own(EntityType::kShip);
    units.relation = {{&enemy.entity, 1}, {&own.entity, 0}};
    units.radio = {"spotted destroyer!", "spotted ship!", "spotted our ship!"};
    struct Case {
        const char* what;
        const SEntity* entity;
        bool identified;
        const char* text;
        const char* expected;
    } cases[] = {{"identified enemy", &enemy.entity, true, "spotted $!", "spotted destroyer!"},
                 {"unidentified enemy", &enemy.entity, false, "spotted $!", "spotted ship!"},
                 {"own", &own.entity, false, "spotted $!", "spotted our ship!"},
                 {"no entity", nullptr, false, "spotted $!", "spotted $!"},
                 {"no escape", &enemy.entity, true, "spotted!", "spotted!"}};
    for (const Case& c : cases) {
        units.identified.clear();
        if (c.identified) units.identified.insert(c.entity);
        cString text(c.text);
        manager->SubstituteUnitWord(text, c.entity);
        EXPECT_STREQ(text.CStr(), c.expected) << c.what;
    }
    // Without a radio message for any word, the last replacement tried stays.
    units.radio.clear();
    units.identified = {&enemy.entity};
    cString text("spotted $!");
    manager->SubstituteUnitWord(text, &enemy.entity);
    EXPECT_STREQ(text.CStr(), "spotted ship!");
}

TEST_F(WarningReportTest, APlayerReconWarningWithoutItsPlayerTextsSaysNothing) {
    Unit ship(EntityType::kShip);
    manager->Texts().messages.erase(cString("reconplayer"));
    ReconWarning record(cString("recon"), &ship.entity, 1, 2, true);
    record.Prepare(*manager);
    EXPECT_TRUE(record.message.empty());
}

// Every id the event tests expect is known, with one variant each.
void KnowIds(WarningManager& manager, std::initializer_list<const char*> ids) {
    for (const char* id : ids)
        manager.Texts().messages[cString(id)] = {cString(id)};
}

// A plane and a squadron as their type tests answer: a plane is a vehicle (5) and a unit (2).
struct TypedEntity : SEntity {
    explicit TypedEntity(std::initializer_list<int32_t> typeCodes) : codes(typeCodes) {
        SetTypeCode(*typeCodes.begin());
        active = true;
    }
    bool IsType(int32_t code) const override {
        if (code == 0) return true;
        for (int32_t c : codes)
            if (c == code) return true;
        return false;
    }
    std::vector<int32_t> codes;
};

TEST_F(WarningReportTest, AKillIsNamedByHowTheLocalPartySeesTheUnitAndItsKiller) {
    TypedEntity ownShip({6, 5, 2}), ownPlane({15, 5, 2}), enemyShip({6, 5, 2}), enemyPlane({15, 5, 2});
    TypedEntity playerShip({6, 5, 2}), alliedPlane({15, 5, 2}), enemyFort({26, 2});
    units.player = &playerShip;
    units.relation = {{&ownShip, 0},    {&ownPlane, 0},    {&enemyShip, 1}, {&enemyPlane, 1},
                      {&playerShip, 0}, {&alliedPlane, 0}, {&enemyFort, 1}};
    for (const auto& [entity, relation] : units.relation)
        units.identified.insert(entity);
    KnowIds(*manager, {"killownship", "killownplaneambient", "killenemyshipshipplayer", "killenemyshipplane",
                       "killenemyshipunknown", "killenemyplaneambientshipplayer"});
    struct Case {
        const char* expected;
        const SEntity* unit;
        const SEntity* killer;
        int32_t killerSlot;
        const SEntity* ambient;
        const SEntity* reporter;
    } cases[] = {{"killownship", &ownShip, nullptr, -1, nullptr, nullptr},
                 {"killownplaneambient", &ownPlane, nullptr, -1, &ownPlane, nullptr},
                 {"killenemyshipshipplayer", &enemyShip, &playerShip, 0, nullptr, &playerShip},
                 // The player's ship but another slot's shot: no "player".
                 {"killenemyshipship", &enemyShip, &playerShip, 3, nullptr, &playerShip},
                 {"killenemyshipplane", &enemyShip, &alliedPlane, 2, nullptr, &alliedPlane},
                 {"killenemyshipunknown", &enemyShip, nullptr, -1, nullptr, nullptr},
                 {"killenemyplaneambientshipplayer", &enemyPlane, &playerShip, 0, &playerShip, nullptr},
                 // An enemy plane without a killer unit, and an enemy fort: no warning.
                 {nullptr, &enemyPlane, nullptr, -1, nullptr, nullptr},
                 {nullptr, &enemyFort, &playerShip, 0, nullptr, nullptr}};
    float gameTime = 100.0f;
    for (const Case& c : cases) {
        manager->ClearQueue();
        log.Clear();
        world.gameTime = gameTime += 10.0f;
        manager->OnKill(c.unit, c.killer, c.killerSlot);
        Frame(10.0f);
        if (!c.expected) {
            for (const std::string& line : cDebugLogCapture::Lines())
                EXPECT_EQ(line.rfind("event ", 0), 0u) << line;
            continue;
        }
        const bool known = manager->IsKnownId(cString(c.expected));
        EXPECT_TRUE(log.Has(known ? std::string("warning ") + c.expected
                                  : std::string("WarningManager unknown message id: ") + c.expected))
            << c.expected;
        if (!known) continue;
        const GIMessages::ShownWarning& shown = screen.Shown().back();
        EXPECT_EQ(shown.ambient, c.ambient) << c.expected;
        if (!c.ambient) {
            EXPECT_EQ(shown.reporter, c.reporter) << c.expected;
        }
    }
}

TEST_F(WarningReportTest, OnePlaneLossIsSaidPerEightSecondsOfGameTime) {
    // The id is left unknown: each loss that is reported leaves the report's log line.
    const std::string reported = "WarningManager unknown message id: killownplaneambient";
    auto reports = [&] {
        int32_t n = 0;
        for (const std::string& line : cDebugLogCapture::Lines())
            n += line == reported ? 1 : 0;
        return n;
    };
    TypedEntity plane({15, 5, 2});
    units.relation[&plane] = 0;
    units.identified.insert(&plane);
    struct Step {
        float gameTime;
        int32_t reports;
    } steps[] = {{20.0f, 1},
                 {25.0f, 1},
                 {27.9f, 1},
                 {28.0f, 2},
                 {35.9f, 2},
                 {36.0f, 3},
                 // A game time before the stored one (a new mission) starts afresh.
                 {5.0f, 4}};
    for (const Step& step : steps) {
        world.gameTime = step.gameTime;
        manager->OnKill(&plane);
        EXPECT_EQ(reports(), step.reports) << step.gameTime;
    }
}

TEST_F(WarningReportTest, LeakFireAndFailureWarnOfThePlayersUnitUnlessAListenerSpokeInstead) {
    Unit ship(EntityType::kShip), other(EntityType::kShip);
    units.player = &ship.entity;
    KnowIds(*manager, {"leak", "fire", "failureExplosion"});
    manager->OnLeak(&ship.entity, 3.0f);
    manager->OnFire(&other.entity, 3.0f);
    manager->OnFailure(&ship.entity, "Explosion", 0.0f);
    manager->OnFailure(&ship.entity, "Unlisted", 0.0f);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"leak", "failureExplosion"}));
    EXPECT_FALSE(log.Has("WarningManager unknown message id: failureUnlisted"));

    // Switched off for the ship, or before 4 s: the events still run, nothing is said.
    manager->ClearQueue();
    manager->EnableMessages(&ship.entity, false);
    manager->OnFire(&ship.entity, 1.0f);
    manager->EnableMessages(&ship.entity, true);
    At(3.0f);
    manager->OnFire(&ship.entity, 1.0f);
    EXPECT_EQ(Waiting(), 0u);
}

TEST_F(WarningReportTest, ReEnteringTheZoneIsSaidForUnitsOfTheLocalPartyAndLeavingItIsNot) {
    TypedEntity playerShip({6, 5, 2}), squadron({24, 2}), enemy({6, 5, 2});
    playerShip.party = squadron.party = 0;
    enemy.party = 1;
    units.player = &playerShip;
    KnowIds(*manager, {"exitzoneenterplayership", "exitzoneenter"});
    manager->OnExitZone(&playerShip, false);
    manager->OnExitZone(&squadron, false);
    manager->OnExitZone(&squadron, true);
    manager->OnExitZone(&enemy, false);
    EXPECT_EQ(Ids(), (std::vector<std::string>{"exitzoneenterplayership", "exitzoneenter"}));
}

TEST_F(WarningReportTest, OrdersNewUnitsAndPowerupsAreConfirmedToTheLocalPlayerOnly) {
    TypedEntity ship({6, 5, 2}), squadron({24, 2}), fort({26, 2}), enemy({6, 5, 2});
    ship.party = squadron.party = fort.party = 0;
    enemy.party = 1;
    KnowIds(*manager, {"confirmship", "confirmplaneattack", "newunit", "poweruppup_gain"});
    manager->OnCommandConfirm(&ship, "move");
    manager->OnCommandConfirm(&squadron, "attack");
    manager->OnCommandConfirm(&enemy, "move");
    manager->OnCommandConfirm(&fort, "move");
    EXPECT_TRUE(log.Has("WarningManager Report Error"));
    manager->OnNewUnit(0);
    manager->OnNewUnit(1);
    manager->ReportPowerup(0, "pup_gain");
    manager->ReportPowerup(2, "pup_gain");
    EXPECT_EQ(Ids(), (std::vector<std::string>{"confirmship", "confirmplaneattack", "newunit", "poweruppup_gain"}));
}

TEST_F(WarningReportTest, TheHitMarkerAndTextLastAQuarterSecondAndFriendlyFireReplacesIneffective) {
    GIWarnings panel;
    manager->OnHitMarker(false, false);
    EXPECT_EQ(manager->HitMarkerKind(), 2);
    EXPECT_EQ(manager->HitTextKind(), 1);
    At(10.1f);
    // A damaging hit renews the marker; an ineffective text never replaces one still showing.
    manager->OnHitMarker(true, false);
    manager->OnHitMarker(false, false);
    EXPECT_EQ(panel.HitTexts().size(), 1u);
    manager->OnHitMarker(false, true);
    ASSERT_EQ(panel.HitTexts().size(), 2u);
    EXPECT_STREQ(panel.HitTexts()[1].key.CStr(), "ingame.warning_friendly");
    EXPECT_EQ(panel.HitTexts()[1].iconFrame, 2);
    EXPECT_FLOAT_EQ(panel.HitTexts()[1].colour[1], 0.9f);
    EXPECT_EQ(manager->HitTextKind(), 2);
    At(10.35f);
    manager->EndHitIndicators();
    EXPECT_EQ(manager->HitMarkerKind(), 2);
    At(10.36f);
    manager->EndHitIndicators();
    EXPECT_EQ(manager->HitMarkerKind(), 0);
    EXPECT_EQ(manager->HitTextKind(), 0);
    EXPECT_FALSE(panel.HitTextShown());
}

// A host tells a remote human player of the hit its shot made, at most once per 0.5 s per player;
// the local player's shot shows the marker here instead, and a computer player, a shot that did
// nothing and a session that does not host send nothing.
TEST_F(WarningReportTest, ARemoteShootersHitNoticeIsSentAtMostOncePerHalfSecond) {
    PlayerRecord remote, computer;
    remote.used = computer.used = true;
    computer.computer = true;
    // No transport exists, so the peer is only compared, never used.
    remote.peer = computer.peer = reinterpret_cast<MNetworkPeer*>(&remote);
    world.SeatPlayer(&remote, 1);
    world.SeatPlayer(&computer, 2);
    world.session.SetMode(MMultiPlayer::kModeHost);
    Unit ship(EntityType::kShip);
    const struct {
        float time;
        int32_t slot;
        float damage;
        float sentAt;
    } cases[] = {{10.0f, 1, 5.0f, 10.0f},  {10.5f, 1, 5.0f, 10.0f}, {10.51f, 1, 5.0f, 10.51f},
                 {11.2f, 1, 0.0f, 10.51f}, {11.2f, 2, 5.0f, 0.0f},  {11.3f, 0, 5.0f, 0.0f}};
    for (const auto& c : cases) {
        At(c.time);
        HitReport hit;
        hit.victim = &ship.entity;
        hit.weaponType = 9;
        hit.attackerPlayerIndex = c.slot;
        hit.damageCaused = c.damage;
        manager->OnHit(hit);
        EXPECT_FLOAT_EQ(manager->HitNoticeTime(c.slot), c.sentAt) << c.time << " " << c.slot;
    }
    // The local player's own shot (slot 0) marked the hit here.
    EXPECT_EQ(manager->HitMarkerKind(), 1);
    EXPECT_FLOAT_EQ(manager->HitNoticeTime(1), 10.51f);
    world.session.SetMode(MMultiPlayer::kModeNone);
    At(20.0f);
    HitReport hit;
    hit.victim = &ship.entity;
    hit.weaponType = 9;
    hit.attackerPlayerIndex = 1;
    hit.damageCaused = 5.0f;
    manager->OnHit(hit);
    EXPECT_FLOAT_EQ(manager->HitNoticeTime(1), 10.51f);
    world.ReleasePosition(1);
    world.ReleasePosition(2);
}

// The id of the one warning a hit reported (the ids are left unknown, so each report leaves its
// log line), or "" for none.
std::string UnderAttackReported() {
    const std::string prefix = "WarningManager unknown message id: ";
    std::string reported;
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line.rfind(prefix, 0) == 0) reported = line.substr(prefix.size());
    return reported;
}

TEST_F(WarningReportTest, TheUnderAttackWarningIsNamedByHowTheLocalPartySeesTheHitUnitAndWhoFired) {
    TypedEntity ownShip({6, 5, 2}), playerShip({6, 5, 2}), enemyShip({6, 5, 2}), neutralShip({6, 5, 2});
    TypedEntity squadron({24, 2}), plane({15, 5, 2}), ownAttacker({6, 5, 2}), enemyAttacker({6, 5, 2});
    TypedEntity bomb({42});
    ownAttacker.party = squadron.party = 0;
    enemyAttacker.party = 1;
    units.player = &playerShip;
    units.relation = {{&ownShip, 0},  {&playerShip, 0}, {&enemyShip, 1},   {&neutralShip, 2},
                      {&squadron, 0}, {&plane, 0},      {&ownAttacker, 0}, {&enemyAttacker, 1}};
    for (const auto& [entity, relation] : units.relation)
        units.identified.insert(entity);
    struct Case {
        const char* name;
        const SEntity* victim;
        const SEntity* hitEntity;
        const SEntity* attacker;
        int32_t shooterSlot;
        int32_t planesLeft;
        const SEntity* hittingObject;
        const char* expected;
    } cases[] = {
        {"own ship by the enemy", &ownShip, nullptr, &enemyAttacker, 3, -1, nullptr, "hitweareunderattackship"},
        {"the player's ship", &playerShip, nullptr, &enemyAttacker, 3, -1, nullptr, "hitweareunderattackshipplayer"},
        {"own ship by an own unit", &ownShip, nullptr, &ownAttacker, 2, -1, nullptr, ""},
        {"own ship by the player", &ownShip, nullptr, &ownAttacker, 0, -1, nullptr, "hitplayermistakefriendlyfireship"},
        {"the player's ship by the player", &playerShip, nullptr, &ownAttacker, 0, -1, nullptr, ""},
        {"a plane of three", &squadron, &plane, &enemyAttacker, 3, 3, nullptr, "hitweareunderattackplanesquadron"},
        {"the last plane", &squadron, &plane, &enemyAttacker, 3, 1, nullptr, ""},
        // The warning concerns the squadron, which is no plane.
        {"the last plane by the player", &squadron, &plane, &ownAttacker, 0, 1, nullptr,
         "hitplayermistakefriendlyfireother"},
        {"enemy ship by the player's gun", &enemyShip, nullptr, &ownAttacker, 0, -1, nullptr, ""},
        {"enemy ship by an own bomber", &enemyShip, nullptr, &squadron, 2, -1, &bomb, "hitpayloadhitplaneambient"},
        {"enemy ship by the player's bomber", &enemyShip, nullptr, &squadron, 0, -1, &bomb, "hitpayloadhitplayer"},
        {"neutral ship", &neutralShip, nullptr, &ownAttacker, 0, -1, nullptr, ""},
    };
    float time = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ten seconds apart: neither the hit spacing nor the 2 s block of the last case holds.
        At(time += 10.0f);
        units.planesLeft = {{&plane, c.planesLeft}};
        log.Clear();
        HitReport hit;
        hit.victim = c.victim;
        hit.hitEntity = c.hitEntity;
        hit.attacker = c.attacker;
        hit.hittingObject = c.hittingObject;
        hit.weaponType = 9;
        hit.attackerPlayerIndex = c.shooterSlot;
        hit.damageCaused = 5.0f;
        manager->OnHit(hit);
        EXPECT_EQ(UnderAttackReported(), c.expected);
    }
}

// Every hit on the unit moves its 2 s block on, warned or not; the local player's shot is never
// blocked.
TEST_F(WarningReportTest, AnUnderAttackWarningBlocksTheNextForTwoSecondsFromTheLastHit) {
    TypedEntity ownShip({6, 5, 2}), enemyAttacker({6, 5, 2});
    enemyAttacker.party = 1;
    units.relation = {{&ownShip, 0}, {&enemyAttacker, 1}};
    units.identified = {&ownShip, &enemyAttacker};
    const struct {
        float time;
        int32_t slot;
        bool warned;
    } steps[] = {{10.0f, 3, true}, {11.0f, 3, false}, {12.5f, 3, false}, {14.6f, 3, true}, {15.0f, 0, true}};
    for (const auto& step : steps) {
        At(step.time);
        log.Clear();
        HitReport hit;
        hit.victim = &ownShip;
        hit.attacker = step.slot == 0 ? &ownShip : &enemyAttacker;
        // Weapon type 9 spaces hits by 0.0001 s only, so each reaches the warning.
        hit.weaponType = 9;
        hit.attackerPlayerIndex = step.slot;
        hit.damageCaused = 5.0f;
        manager->OnHit(hit);
        EXPECT_EQ(!UnderAttackReported().empty(), step.warned) << step.time;
    }
}

// A command building of another human player's machine: the host tells its owner of the attack
// (a supply depot always, a base when it is his last), then warns here with the building's word;
// a neutral building warns nobody.
TEST_F(WarningReportTest, ACommandBuildingUnderAttackTellsItsRemoteOwner) {
    cSessionPair pair(world.session);
    const int32_t client = pair.AddClient();
    ASSERT_TRUE(pair.Join(client));
    MNetworkPeer* remote = nullptr;
    for (PlayerRecord& slot : pair.host->game.slots)
        if (slot.peer && slot.peer != pair.HostSession().Transport()->FirstPeer()) remote = slot.peer;
    ASSERT_NE(remote, nullptr);
    PlayerRecord owner;
    owner.used = true;
    owner.peer = remote;
    world.SeatPlayer(&owner, 1);
    std::vector<uint32_t> arrived;
    pair.ClientSession(client).SetKindHandler(MT_HITWARNING, [&](MMultiMsg& message, int32_t& result) {
        arrived.push_back(static_cast<MHitWarningMsg&>(message).warning);
        result = MMultiPlayer::kDone;
    });
    TypedEntity building({28, 27, 5, 4, 2}), enemyAttacker({6, 5, 2});
    enemyAttacker.party = 1;
    units.relation = {{&building, 0}, {&enemyAttacker, 1}};
    units.identified = {&building, &enemyAttacker};
    // The local player holds the last base, or none, or one base, or the building itself.
    const struct {
        const char* name;
        cWarningUnitInfo::BuildingUnderAttack building;
        std::vector<uint32_t> arrived;
        const char* warning;
    } cases[] = {
        {"a remote player's supply depot", {1, false, 3, 1}, {2}, "hitweareunderattacknavalsupply"},
        {"a remote player's last base", {1, true, 1, 0}, {1}, "hitweareunderattack"},
        {"one of his two bases", {1, true, 2, 1}, {}, "hitweareunderattackcommandbuildinglast"},
        {"an ally's base beside two of ours", {1, true, 1, 2}, {1}, "hitweareunderattack"},
        {"the local player's own", {0, true, 1, 1}, {}, "hitweareunderattackcommandbuildingplayer"},
        {"a neutral one", {8, true, 0, 1}, {}, ""},
    };
    float time = 10.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        At(time += 10.0f);
        units.buildings = {{&building, c.building}};
        arrived.clear();
        log.Clear();
        HitReport hit;
        hit.victim = &building;
        hit.attacker = &enemyAttacker;
        hit.weaponType = 9;
        hit.attackerPlayerIndex = 3;
        hit.damageCaused = 5.0f;
        manager->OnHit(hit);
        pair.Frames(6);
        EXPECT_EQ(arrived, c.arrived);
        EXPECT_EQ(UnderAttackReported(), c.warning);
    }
    world.ReleasePosition(1);
}

TEST_F(WarningReportTest, WorkerThreadsReportWhileTheMainThreadStepsAndClearsTheQueue) {
    constexpr int32_t kWorkers = 8;
    std::vector<std::unique_ptr<TypedEntity>> ships;
    for (int32_t i = 0; i < kWorkers; ++i) {
        ships.push_back(std::make_unique<TypedEntity>(std::initializer_list<int32_t>{6, 5, 2}));
        units.relation[ships.back().get()] = 0;
        units.identified.insert(ships.back().get());
    }
    units.player = ships[0].get();
    KnowIds(*manager, {"leak", "killownship"});
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
    for (int32_t i = 0; i < kWorkers; ++i)
        workers.emplace_back([&, i] {
            for (int32_t n = 0; n < 200; ++n) {
                manager->OnLeak(ships[0].get(), 1.0f);
                manager->OnKill(ships[i].get());
                HitReport hit;
                hit.victim = ships[i].get();
                hit.weaponType = 9;
                manager->OnHit(hit);
            }
        });
    int32_t frames = 0;
    std::thread stepper([&] {
        while (!stop.load()) {
            screen.Update(0.1f);
            manager->Update(0.1f);
            if (++frames % 7 == 0) manager->ClearQueue();
        }
    });
    for (std::thread& worker : workers)
        worker.join();
    stop.store(true);
    stepper.join();
    // Every kill of a ship is its own warning; the leaks of the one ship repeat one another.
    EXPECT_GE(screen.Shown().size(), 1u);
    EXPECT_LE(Waiting(), static_cast<size_t>(kWorkers * 200 + 1));
}

} // namespace
