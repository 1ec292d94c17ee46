// The bot base: its target and the link that guards it, its place in a host list, the gunners'
// idle clock that sends a gun to rest, the gunners' target rule and the base part of a bot's save.
#include "units/Bot.h"

#include "core/link/LinkRegistry.h"
#include "script/ScriptContext.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/BotClass.h"
#include "units/ReconLevels.h"
#include "units/Vehicle.h"
#include "units/devices/Gun.h"
#include "world/ObjectIds.h"
#include "world/entity/Entity.h"
#include "world/update/PriorityList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

int32_t LinkCount(SEntity* subject, MBot& bot) {
    cLink* link = GetLinkRegistry()->Find(subject, &bot);
    return link ? link->RefCount() : 0;
}

// A gun that counts the times its gunner sent it to rest.
class RestCountingGun : public MGun {
public:
    explicit RestCountingGun(int32_t typeCode) : MGun(typeCode) {}
    bool SetTargetToDefault() override {
        ++rests;
        return true;
    }
    int32_t rests = 0;
};

// A bot that counts its steps and its end.
class CountingBot : public MBot {
public:
    explicit CountingBot(bool* deleted = nullptr) : deleted(deleted) {}
    ~CountingBot() override {
        if (deleted) *deleted = true;
    }
    void Update(float dt) override { steps += 1; }
    int32_t steps = 0;
    bool* deleted;
};

} // namespace

TEST(BotTest, ANewBotHasLevelOneNoTargetAndALongIdleTime) {
    MBot bot;
    EXPECT_EQ(bot.Level(), 1);
    EXPECT_FLOAT_EQ(bot.IdleTime(), 999.0f);
    EXPECT_FALSE(bot.HasTarget());
    EXPECT_EQ(bot.GetTargetEntity(), nullptr);
    EXPECT_EQ(bot.Priority(), 2);
    EXPECT_EQ(bot.Host(), nullptr);
    EXPECT_TRUE(bot.IsKindOf(0));
    EXPECT_FALSE(bot.IsKindOf(1));
    // A kind beyond 32 bits does not wrap to kind 0.
    EXPECT_FALSE(bot.Predicate(intptr_t{1} << 32));
    EXPECT_FALSE(bot.CanTarget(nullptr));
    EXPECT_FLOAT_EQ(bot.GetBulletThrowMul(), 1.0f);
    EXPECT_FLOAT_EQ(bot.GetAccuracy(), 1.0f);
}

TEST(BotTest, TheTargetHoldsOneLinkToItsEntityAndLetsGoOfItWhenItChanges) {
    MVehicle first;
    MVehicle second;
    MBot bot;
    bot.SetTargetEntity(&first);
    bot.SetTargetEntity(&first);
    EXPECT_EQ(LinkCount(&first, bot), 1);
    EXPECT_EQ(bot.GetTargetEntity(), &first);
    EXPECT_EQ(bot.Target().entityId, first.Id());

    bot.SetTargetEntity(&second);
    EXPECT_EQ(LinkCount(&first, bot), 0);
    EXPECT_EQ(LinkCount(&second, bot), 1);

    bot.SetTargetPosition(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(LinkCount(&second, bot), 0);
    EXPECT_TRUE(bot.HasTarget());
    EXPECT_EQ(bot.GetTargetEntity(), nullptr);
    EXPECT_EQ(bot.Target().GetPoint(), (cVector3{1.0f, 2.0f, 3.0f}));

    bot.SetTargetEntity(&first);
    bot.SetTargetEntity(nullptr);
    EXPECT_FALSE(bot.HasTarget());
    EXPECT_EQ(LinkCount(&first, bot), 0);
    EXPECT_EQ(bot.Links().Count(), 0);
}

TEST(BotTest, AnEntityThatGoesAwayTakesTheTargetWithIt) {
    auto target = std::make_unique<MVehicle>();
    MBot bot;
    MBot bystander;
    bot.SetTargetEntity(target.get());
    bystander.SetTargetPosition(5.0f, 0.0f, 0.0f);
    target->NotifyRemoved();
    EXPECT_FALSE(bot.HasTarget());
    EXPECT_EQ(bot.Links().Count(), 0);
    EXPECT_TRUE(bystander.HasTarget());

    // Deleted without a notice: the link goes with the entity and the id no longer resolves.
    bot.SetTargetEntity(target.get());
    target.reset();
    EXPECT_EQ(bot.GetTargetEntity(), nullptr);
    bot.ClearTarget();
    EXPECT_FALSE(bot.HasTarget());
}

TEST(BotTest, ABotInAHostListTakesItsOwnersLevelIsSteppedAndGoesWhenFinished) {
    MVehicle unit;
    unit.SetSkillLevel(4);
    cPriorityList unitList(&unit, 0);
    bool deleted = false;
    auto* bot = new CountingBot(&deleted);
    bot->Attach(&unitList);
    EXPECT_EQ(bot->Host(), &unit);
    EXPECT_EQ(bot->Level(), 4);
    EXPECT_EQ(unitList.FirstCallback(), bot);
    unitList.RunCallbacks(0.05f);
    EXPECT_EQ(bot->steps, 1);
    bot->Finish();
    EXPECT_FALSE(bot->IsEnabled());
    unitList.RunCallbacks(0.05f);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(unitList.CallbackCount(), 0);

    // A gun is no vehicle: its bots start at level 1.
    MGun gun;
    cPriorityList gunList(&gun, 0);
    CountingBot gunner;
    gunner.Attach(&gunList);
    EXPECT_EQ(gunner.Level(), 1);
}

TEST(BotTest, AComputerGunnerWithoutATargetRestsItsGunOnceAfterTheClassTime) {
    ReleaseBotClasses();
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("Robots = {AAGunnerBot = {NoTargetTimeUntilRest = 2}}"), 0);
    LoadRobotsFrom(context.Globals().Field("Robots"));

    RestCountingGun gun(35);
    gun.SetRoleOwner(0, SGameEntity::kNoOwner);
    MBot bot(FindBotClass("AAGunnerBot"));
    bot.AttachToHost(&gun);
    // A bot that never had a target rests its gun at its first idle step.
    bot.UpdateIdleTime(0.5f, &gun);
    EXPECT_EQ(bot.IdleTime(), MBot::kRested);
    EXPECT_EQ(gun.rests, 1);

    bot.SetTargetPosition(0.0f, 0.0f, 100.0f);
    bot.UpdateIdleTime(0.5f, &gun);
    EXPECT_EQ(bot.IdleTime(), 0.0f);
    bot.ClearTarget();
    // 0.5 s steps: above 2 s at the fifth; then rested, and not sent again.
    const float expected[] = {0.5f, 1.0f, 1.5f, 2.0f, MBot::kRested, MBot::kRested};
    for (float idle : expected) {
        bot.UpdateIdleTime(0.5f, &gun);
        EXPECT_EQ(bot.IdleTime(), idle);
    }
    EXPECT_EQ(gun.rests, 2);

    // A human takes the seat: the clock restarts at a quarter of the rest time and counts on.
    gun.SetRoleOwner(0, 0);
    EXPECT_FALSE(bot.IsSeatComputerControlled(MBot::kGunSeat));
    bot.UpdateIdleTime(0.5f, &gun);
    EXPECT_FLOAT_EQ(bot.IdleTime(), 0.5f);
    for (int32_t i = 0; i < 6; ++i)
        bot.UpdateIdleTime(0.5f, &gun);
    EXPECT_FLOAT_EQ(bot.IdleTime(), 3.5f);
    EXPECT_EQ(gun.rests, 2);
    // Back with the computer, past the rest time: it rests again.
    gun.SetRoleOwner(0, SGameEntity::kNoOwner);
    bot.UpdateIdleTime(0.5f, &gun);
    EXPECT_EQ(bot.IdleTime(), MBot::kRested);
    EXPECT_EQ(gun.rests, 3);

    // A fixed gun has nothing to turn; a class without a rest time never rests, nor a bot without one.
    RestCountingGun fixed(33);
    MBot fixedGunner(FindBotClass("AAGunnerBot"));
    fixedGunner.AttachToHost(&fixed);
    fixedGunner.UpdateIdleTime(0.5f, &fixed);
    EXPECT_EQ(fixedGunner.IdleTime(), MBot::kRested);
    EXPECT_EQ(fixed.rests, 0);
    for (const MBotClass* restless : {FindBotClass("TorpedoBot"), static_cast<MBotClass*>(nullptr)}) {
        MBot torpedoGunner(restless);
        torpedoGunner.AttachToHost(&gun);
        torpedoGunner.UpdateIdleTime(0.5f, &gun);
        EXPECT_FLOAT_EQ(torpedoGunner.IdleTime(), 999.5f);
    }
    EXPECT_EQ(gun.rests, 3);
    ReleaseBotClasses();
}

TEST(BotTest, AGunnerKeepsOnlyALiveTargetOfAnotherPartyWhileItsGunAndUnitLive) {
    MVehicle unit;
    unit.party = 0;
    MGun gun;
    gun.party = 0;
    gun.SetParent(&unit);
    MGun orphan;
    MVehicle enemy;
    enemy.party = 1;
    MVehicle neutral;
    neutral.party = 2;
    MVehicle friendly;
    friendly.party = 0;
    MVehicle deadEnemy;
    deadEnemy.party = 1;
    deadEnemy.deadMeat = true;

    EXPECT_TRUE(MBot::IsGunnerTargetValid(&gun, &enemy));
    EXPECT_TRUE(MBot::IsGunnerTargetValid(&gun, &neutral));
    EXPECT_FALSE(MBot::IsGunnerTargetValid(&gun, &friendly));
    EXPECT_FALSE(MBot::IsGunnerTargetValid(&gun, &deadEnemy));
    EXPECT_FALSE(MBot::IsGunnerTargetValid(&gun, nullptr));
    EXPECT_FALSE(MBot::IsGunnerTargetValid(nullptr, &enemy));
    EXPECT_FALSE(MBot::IsGunnerTargetValid(&orphan, &enemy));
    unit.deadMeat = true;
    EXPECT_FALSE(MBot::IsGunnerTargetValid(&gun, &enemy));
    gun.SetParent(nullptr);
}

class BotSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetScriptEntityCallbacks([](int32_t id) -> void* { return GetObjectById(static_cast<uint16_t>(id)); },
                                 [](const cScriptValue&) -> void* { return nullptr; },
                                 [](void* entity) { return entity ? static_cast<SEntity*>(entity)->Id() : 0; });
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    }
    void TearDown() override { SetScriptEntityCallbacks(nullptr, nullptr, nullptr); }

    void Save(const MBot& bot) {
        ASSERT_EQ(context.DoString("Saved = {}"), 0);
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        bot.SaveBase(writer);
    }
    void Load(MBot& bot) {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        bot.LoadBase(reader);
    }
    void LoadText(MBot& bot, const std::string& text) {
        ASSERT_EQ(context.DoString(("Saved = " + text).c_str()), 0);
        Load(bot);
    }

    cScriptContext context;
};

TEST_F(BotSaveTest, LevelAndEveryKindOfTargetComeBack) {
    MVehicle enemy;
    MBot saved;
    saved.level = 3;
    saved.SetTargetEntity(&enemy);
    Save(saved);
    EXPECT_EQ(context.Globals().Field("Saved").Field("eId").ToInt(), enemy.Id());

    MBot loaded;
    Load(loaded);
    EXPECT_EQ(loaded.Level(), 3);
    EXPECT_EQ(loaded.GetTargetEntity(), &enemy);
    EXPECT_EQ(LinkCount(&enemy, loaded), 1);
    EXPECT_FALSE(loaded.Target().hasPoint);

    saved.SetTargetPosition(-4.0f, 5.5f, 1000.0f);
    saved.level = 0;
    Save(saved);
    Load(loaded);
    EXPECT_EQ(loaded.Level(), 0);
    EXPECT_EQ(LinkCount(&enemy, loaded), 0);
    EXPECT_EQ(loaded.GetTargetEntity(), nullptr);
    EXPECT_EQ(loaded.Target().GetPoint(), (cVector3{-4.0f, 5.5f, 1000.0f}));

    saved.ClearTarget();
    Save(saved);
    EXPECT_EQ(context.Globals().Field("Saved").Field("pos").IsNil(), true);
    Load(loaded);
    EXPECT_FALSE(loaded.HasTarget());
}

TEST_F(BotSaveTest, ALoadSetsTheLevelWithoutTheKindsRefresh) {
    // A kind that copies level values would refresh them in SetLevel; a load leaves them alone.
    class CopyingBot : public MBot {
    public:
        void SetLevel(int32_t value) override {
            MBot::SetLevel(value);
            refreshes += 1;
        }
        int32_t refreshes = 0;
    };
    CopyingBot bot;
    LoadText(bot, "{level = 5}");
    EXPECT_EQ(bot.Level(), 5);
    EXPECT_EQ(bot.refreshes, 0);
}

TEST_F(BotSaveTest, HostileSavesLeaveASoundBot) {
    struct cCase {
        const char* text;
        int32_t level;
        bool hasTarget;
    };
    const cCase cases[] = {
        {"{level = 6, trgType = {[0] = false, [1] = true}, pos = {1, 2, 3}}", 2, true},
        {"{level = -1, trgType = {[0] = false, [1] = true}, pos = {0/0, 2, 3}}", 2, false},
        {"{trgType = {[0] = false, [1] = true}, pos = {1, 1/0, 3}, range = 5}", 2, false},
        {"{trgType = {[0] = true}, eId = 12345, e = 54321}", 2, false},
        {"{trgType = 7, _process = 3, range = 9}", 2, false},
        {"{trgType = {[0] = false, [1] = true}}", 2, false},
        {"{trgType = {[0] = false, [1] = true}, pos = {1, 2, 3}, range = 0/0}", 2, true},
    };
    for (const cCase& c : cases) {
        MBot bot;
        bot.level = 2;
        LoadText(bot, c.text);
        EXPECT_EQ(bot.Level(), c.level) << c.text;
        EXPECT_EQ(bot.HasTarget(), c.hasTarget) << c.text;
        EXPECT_TRUE(std::isfinite(bot.Target().Range())) << c.text;
        EXPECT_EQ(bot.Links().Count(), 0) << c.text;
    }
    MBot ranged;
    LoadText(ranged, "{trgType = {[0] = false, [1] = true}, pos = {1, 2, 3}, range = 750}");
    EXPECT_FLOAT_EQ(ranged.Target().Range(), 750.0f);
}
