// The pilot's command stack through its save table and back: every saveable command with its end
// condition, a plane saved in the middle of a turn that flies on exactly as the one that was never
// saved, and saved tables that are damaged or hostile.
#include "units/air/bot/PilotBotFixture.h"

#include "world/update/WorldClock.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/air/bot/BarrelRollCmd.h"
#include "units/air/bot/BotCondition.h"
#include "units/air/bot/FlikFlakCmd.h"
#include "units/air/bot/GainAltitudeCmd.h"
#include "units/air/bot/ImmelmannCmd.h"
#include "units/air/bot/MoveOnPathCmd.h"
#include "units/air/bot/MoveToCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/SplitSCmd.h"
#include "units/air/bot/StopCmd.h"
#include "support/DebugLogCapture.h"
#include "units/air/bot/TightTurnCmd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

class PilotCommandSaveTest : public PilotBotTest {
protected:
    void Save(const MPilotBot& bot) {
        ASSERT_EQ(context.DoString("Saved = {}"), 0);
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        bot.SaveCommands(writer);
    }
    void Load(MPilotBot& bot) {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        bot.LoadCommands(reader);
    }
    template <class Command>
    Command* At(MPilotBot& bot, int32_t index) {
        auto* command = dynamic_cast<Command*>(bot.CommandAt(index));
        EXPECT_NE(command, nullptr) << "entry " << index;
        return command;
    }
};

TEST(PilotBotCmdFactory, NamesAreFoundWithoutRegardToCase) {
    const PilotBotCmdFactory* node = PilotBotCmdFactory::Find("TightTurnCmd");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(PilotBotCmdFactory::Find("TIGHTTURNCMD"), node);
    EXPECT_EQ(PilotBotCmdFactory::Find("tightturncmd"), node);
    EXPECT_EQ(PilotBotCmdFactory::Find("tightturn"), nullptr);
    EXPECT_EQ(PilotBotCmdFactory::Find(""), nullptr);
    EXPECT_EQ(PilotBotCmdFactory::Find(nullptr), nullptr);
    for (const char* name : {"BarrelRollCmd", "SplitSCmd", "FlikFlakCmd", "GainAltitudeCmd", "ImmelmannCmd", "StopCmd",
                             "LeaveAloneCmd", "MoveOnPathCmd", "moveto"})
        EXPECT_STREQ(PilotBotCmdFactory::Find(name)->Name(), name);
    // The move-to command is saved under a name of small letters; a name of another length is
    // another name.
    const PilotBotCmdFactory* moveTo = PilotBotCmdFactory::Find("moveto");
    ASSERT_NE(moveTo, nullptr);
    EXPECT_EQ(PilotBotCmdFactory::Find("MOVETO"), moveTo);
    EXPECT_EQ(PilotBotCmdFactory::Find("moveto "), nullptr);
    EXPECT_EQ(PilotBotCmdFactory::Find("movet"), nullptr);
    EXPECT_EQ(PilotBotCmdFactory::Find("Kamikaze"), nullptr);
}

TEST_F(PilotCommandSaveTest, EverySaveableCommandComesBackInItsPlaceWithItsCondition) {
    SetWorldTime(100.0f);
    MPlane* plane = AddFighter({10.0f, 1500.0f, 20.0f});
    MPlane* target = AddFighter({5000.0f, 800.0f, 0.0f});
    MPilotBot& bot = *plane->PilotBot();
    // Bottom to top: stop, gain altitude, split S, Immelmann, barrel roll, weave, tight turn.
    bot.PushCommand(std::make_unique<StopCmd>(&bot));
    bot.PushCommand(std::make_unique<GainAltitudeCmd>(&bot, target, 700.0f));
    bot.PushCommand(std::make_unique<SplitSCmd>(&bot));
    bot.PushCommand(std::make_unique<ImmelmannCmd>(&bot));
    bot.PushCommand(std::make_unique<BarrelRollCmd>(&bot, std::make_unique<TurnToHeadingCondition>(plane, 3.1f, 0.1f)));
    bot.PushCommand(std::make_unique<FlikFlakCmd>(
        &bot, std::make_unique<TimedCondition>(
                  std::make_unique<BotFarAwayCondition>(plane, cVector3{1.0f, 2.0f, 3.0f}, -600.0f), 2.5f)));
    bot.PushCommand(std::make_unique<TightTurnCmd>(
        &bot, std::make_unique<BotTurnAwayCondition>(plane, 4.0f, 5.0f, 6.0f), true));
    At<ImmelmannCmd>(bot, 3)->avoidFlags = 6;
    Save(bot);

    // Loaded later: the timed condition still has its 2.5 s.
    SetWorldTime(130.0f);
    MPlane* copy = AddFighter({10.0f, 1500.0f, 20.0f});
    MPilotBot& loaded = *copy->PilotBot();
    Load(loaded);
    ASSERT_EQ(loaded.CommandCount(), 7);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_STREQ(loaded.CommandAt(i)->GetName(), bot.CommandAt(i)->GetName()) << i;
        EXPECT_EQ(loaded.CommandAt(i)->Bot(), &loaded);
    }
    auto* turn = At<TightTurnCmd>(loaded, 0);
    EXPECT_TRUE(turn->Left());
    EXPECT_TRUE(turn->Started());
    EXPECT_FLOAT_EQ(turn->RefPitch(), At<TightTurnCmd>(bot, 0)->RefPitch());
    auto* away = dynamic_cast<BotTurnAwayCondition*>(turn->Condition());
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(away->Point(), (cVector3{4.0f, 5.0f, 6.0f}));
    // The saved entity is the plane that was saved.
    EXPECT_EQ(away->Entity(), plane);

    auto* weave = At<FlikFlakCmd>(loaded, 1);
    EXPECT_EQ(weave->Left(), At<FlikFlakCmd>(bot, 1)->Left());
    EXPECT_FLOAT_EQ(weave->Timer(), At<FlikFlakCmd>(bot, 1)->Timer());
    auto* timed = dynamic_cast<TimedCondition*>(weave->Condition());
    ASSERT_NE(timed, nullptr);
    EXPECT_FLOAT_EQ(timed->Deadline(), 132.5f);
    auto* far = dynamic_cast<BotFarAwayCondition*>(timed->Inner());
    ASSERT_NE(far, nullptr);
    EXPECT_FLOAT_EQ(far->Dist2(), 360000.0f);

    auto* roll = At<BarrelRollCmd>(loaded, 2);
    EXPECT_FLOAT_EQ(roll->RollSpeed(), At<BarrelRollCmd>(bot, 2)->RollSpeed());
    EXPECT_FALSE(roll->Started());
    ASSERT_NE(dynamic_cast<TurnToHeadingCondition*>(roll->Condition()), nullptr);
    EXPECT_EQ(At<ImmelmannCmd>(loaded, 3)->avoidFlags, 6);
    EXPECT_EQ(At<SplitSCmd>(loaded, 4)->Sign(), At<SplitSCmd>(bot, 4)->Sign());
    EXPECT_FLOAT_EQ(At<SplitSCmd>(loaded, 4)->Speed(), At<SplitSCmd>(bot, 4)->Speed());
    auto* climb = At<GainAltitudeCmd>(loaded, 5);
    EXPECT_FLOAT_EQ(climb->Altitude(), 700.0f);
    EXPECT_EQ(climb->Target(), target);
    At<StopCmd>(loaded, 6);
    SetWorldTime(0.0f);
}

TEST_F(PilotCommandSaveTest, ATurnSavedHalfwayFliesOnAsTheOneNeverSaved) {
    // One plane, two pilots: the one that flew the first half of the turn, and one that loaded its
    // save. From then on both decide on the same plane at every step and must agree throughout.
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 1500.0f, cls->travelSpeed);
    plane->active = true;
    MPilotBot flown(plane.get());
    flown.PushCommand(std::make_unique<TightTurnCmd>(
        &flown, std::make_unique<BotTurnAwayCondition>(plane.get(), 0.0f, 1500.0f, 4000.0f), false));
    for (int32_t i = 0; i < 30; ++i) {
        flown.Update(kStep);
        plane->Step(kStep);
    }
    ASSERT_EQ(flown.CommandCount(), 1) << "still turning when saved";
    EXPECT_LT(PlaneRoll(plane->GetWorldMatrix()), -0.5f) << "banked right";
    Save(flown);
    MPilotBot restored(plane.get());
    Load(restored);
    ASSERT_EQ(restored.CommandCount(), 1);
    int32_t steps = 0;
    for (; steps < 400 && flown.CommandCount() > 0; ++steps) {
        flown.Update(kStep);
        restored.Update(kStep);
        ASSERT_EQ(flown.CommandCount(), restored.CommandCount()) << "step " << steps;
        PilotBotCmd* a = flown.TopCommand();
        PilotBotCmd* b = restored.TopCommand();
        // Both decide at every second step (the first save left no step time gathered).
        if (a && b && steps % 2 == 1) {
            ASSERT_EQ(a->controls.lateralMode, b->controls.lateralMode) << "step " << steps;
            ASSERT_EQ(a->controls.desiredBank, b->controls.desiredBank) << "step " << steps;
            ASSERT_EQ(a->controls.pitch.target, b->controls.pitch.target) << "step " << steps;
            ASSERT_EQ(a->controls.yaw.target, b->controls.yaw.target) << "step " << steps;
            ASSERT_EQ(a->controls.power.target, b->controls.power.target) << "step " << steps;
        }
        plane->Step(kStep);
    }
    EXPECT_EQ(flown.CommandCount(), 0) << "the turn ended";
    EXPECT_EQ(restored.CommandCount(), 0);
}

TEST_F(PilotCommandSaveTest, DamagedEntriesAreLeftOutAndTheRestLoads) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    char text[1024];
    std::snprintf(text, sizeof text,
                  "loop = { type = 'timed', timeLeft = 5 } loop.decorated = loop "
                  "Saved = { _bot = {},"
                  " [1] = { commandName = 'NoSuchCmd' },"
                  " [2] = { commandName = 'TightTurnCmd', condition = { type = 'bogus' } },"
                  " [3] = { commandName = 'TightTurnCmd' },"
                  " [4] = { commandName = 'FlikFlakCmd', timer = 0/0, condition = { type = 'simpletimed', timeLeft = 1 } },"
                  " [5] = { commandName = 'SplitSCmd', stage = 7 },"
                  " [6] = { commandName = 'GainAltitudeCmd', alt = 1/0 },"
                  " [7] = { commandName = 'BarrelRollCmd', refPitch = -1/0, condition = { type = 'farAway' } },"
                  " [8] = { commandName = 'TIGHTTURNCMD', condition = { type = 'TURNAWAY', pID = %d, pos = {1, 2, 3} } },"
                  " [9] = { commandName = 'FlikFlakCmd', condition = loop },"
                  " [10] = 'not a table',"
                  " [11] = { commandName = 'ImmelmannCmd', stage = 2, avoidFlags = 'x' } }",
                  plane->Id());
    ASSERT_EQ(context.DoString(text), 0);
    MPilotBot& bot = *plane->PilotBot();
    Load(bot);
    ASSERT_EQ(bot.CommandCount(), 3);
    auto* turn = At<TightTurnCmd>(bot, 0);
    auto* away = dynamic_cast<BotTurnAwayCondition*>(turn->Condition());
    ASSERT_NE(away, nullptr);
    EXPECT_EQ(away->Entity(), plane);
    EXPECT_EQ(away->Point(), (cVector3{1.0f, 2.0f, 3.0f}));
    // A condition that contains itself is cut off after a few levels.
    auto* weave = At<FlikFlakCmd>(bot, 1);
    int32_t depth = 0;
    for (BotCondition* c = weave->Condition(); c; c = dynamic_cast<TimedCondition*>(c)->Inner())
        ++depth;
    EXPECT_EQ(depth, kMaxConditionNesting + 1);
    EXPECT_EQ(At<ImmelmannCmd>(bot, 2)->Stage(), 2);
    // They fly without harm.
    for (int32_t i = 0; i < 40; ++i)
        plane->Step(kStep);

    // A save that lists far more commands than a pilot holds is read only so far.
    ASSERT_EQ(context.DoString("Saved = {} for i = 1, 1000 do Saved[i] = { commandName = 'StopCmd' } end"), 0);
    MPilotBot& other = *AddFighter({0.0f, 1500.0f, 0.0f})->PilotBot();
    Load(other);
    EXPECT_EQ(other.CommandCount(), MPilotBot::kMaxSavedCommands);
}

TEST_F(PilotCommandSaveTest, TheLoadStopsAtTheFirstMissingNumber) {
    // Entries 1, 2 and 4: the gap at 3 ends the stack, so the fourth is never read. Entry 1 is the
    // top again.
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    ASSERT_EQ(context.DoString("Saved = { _bot = {},"
                               " [1] = { commandName = 'SplitSCmd' },"
                               " [2] = { commandName = 'StopCmd' },"
                               " [4] = { commandName = 'ImmelmannCmd' } }"),
              0);
    MPilotBot& bot = *plane->PilotBot();
    Load(bot);
    ASSERT_EQ(bot.CommandCount(), 2);
    At<SplitSCmd>(bot, 0);
    At<StopCmd>(bot, 1);
}

TEST_F(PilotCommandSaveTest, ConditionsWithValuesThatAreNotFiniteLeaveTheirCommandOut) {
    // Such a condition would never be met and would hold the plane in its manoeuvre for ever.
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    char text[2048];
    std::snprintf(text, sizeof text,
                  "Saved = { _bot = {},"
                  " [1] = { commandName = 'TightTurnCmd', condition = { type = 'turnToHdg', pID = %d, heading = 1/0, angle = 0.1 } },"
                  " [2] = { commandName = 'TightTurnCmd', condition = { type = 'turnToHdg', pID = %d, heading = 1, angle = 0/0 } },"
                  " [3] = { commandName = 'TightTurnCmd', condition = { type = 'turnTo', pID = %d, pos = {0, 0, 1}, angle = -1/0 } },"
                  " [4] = { commandName = 'TightTurnCmd', condition = { type = 'farAway', pID = %d, pos = {0, 0, 1}, dist2 = 0/0 } },"
                  " [5] = { commandName = 'TightTurnCmd', condition = { type = 'turnAway', pID = %d, pos = {0/0, 0, 1} } },"
                  " [6] = { commandName = 'FlikFlakCmd', condition = { type = 'timed', timeLeft = 3,"
                  "   decorated = { type = 'timed', timeLeft = 3, decorated = { type = 'turnToHdg', heading = 1/0, angle = 1 } } } },"
                  " [7] = { commandName = 'SomethingElse' },"
                  " [8] = { commandName = 'TightTurnCmd', condition = { type = 'turnToHdg', pID = %d, heading = 1, angle = 0.1 } } }",
                  plane->Id(), plane->Id(), plane->Id(), plane->Id(), plane->Id(), plane->Id());
    ASSERT_EQ(context.DoString(text), 0);
    cDebugLogCapture log;
    MPilotBot& bot = *plane->PilotBot();
    Load(bot);
    ASSERT_EQ(bot.CommandCount(), 1);
    EXPECT_NE(At<TightTurnCmd>(bot, 0)->Condition(), nullptr);
    EXPECT_TRUE(log.Has("MPilotBot::LoadCommands: no command is saved as \"SomethingElse\" (entry 7); left out\n"));
    EXPECT_TRUE(log.Has("MPilotBot::LoadCommands: saved command 1 (TightTurnCmd) is unfit to fly; left out\n"));
    EXPECT_TRUE(log.Has("CreateBotCondition: a \"timed\" condition holds a value that is not finite; refused\n"));
}

TEST_F(PilotCommandSaveTest, AConditionThatCanNeverBeMetLeavesItsCommandOutAndADeepChainIsCut) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    char text[1536];
    std::snprintf(text, sizeof text,
                  "deep = { type = 'timed', timeLeft = 3 } at = deep "
                  "for i = 1, 10000 do at.decorated = { type = 'timed', timeLeft = i } at = at.decorated end "
                  "Saved = { _bot = {},"
                  " [1] = { commandName = 'TightTurnCmd', condition = { pID = %d, type = 'turnToHdg', heading = 1/0,"
                  "         angle = 0.2 } },"
                  " [2] = { commandName = 'TightTurnCmd', condition = { type = 'timed', timeLeft = 2,"
                  "         decorated = { pID = %d, type = 'turnToHdg', heading = 0.5, angle = 0/0 } } },"
                  " [3] = { commandName = 'BarrelRollCmd', condition = { pID = %d, type = 'turnTo',"
                  "         pos = { 0, -1/0, 1 }, angle = 0.1 } },"
                  " [4] = { commandName = 'FlikFlakCmd', condition = deep, left = true, timer = 1 },"
                  " [5] = { commandName = 'Kamikaze' },"
                  " [6] = { commandName = 'TightTurnCmd', condition = { pID = %d, type = 'turnToHdg', heading = 0.5,"
                  "         angle = 0.2 } } }",
                  plane->Id(), plane->Id(), plane->Id(), plane->Id());
    ASSERT_EQ(context.DoString(text), 0);
    MPilotBot& bot = *plane->PilotBot();
    Load(bot);
    // The three whose headings or angles are not numbers and the unknown name are left out.
    ASSERT_EQ(bot.CommandCount(), 2);
    auto* weave = At<FlikFlakCmd>(bot, 0);
    int32_t depth = 0;
    for (BotCondition* c = weave->Condition(); c; c = dynamic_cast<TimedCondition*>(c)->Inner())
        ++depth;
    EXPECT_EQ(depth, kMaxConditionNesting + 1);
    auto* turn = At<TightTurnCmd>(bot, 1);
    ASSERT_NE(dynamic_cast<TurnToHeadingCondition*>(turn->Condition()), nullptr);
    for (int32_t i = 0; i < 20; ++i)
        plane->Step(kStep);
}

TEST_F(PilotCommandSaveTest, ASavedStateOutsideItsCommandsTableRefusesTheLoad) {
    // Each of the two move commands has three states; -1 is what a command saved without one wrote.
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    ASSERT_EQ(context.DoString("Saved = { _bot = {},"
                               " [1] = { commandName = 'moveto', state = 3 },"
                               " [2] = { commandName = 'moveto', state = -2 },"
                               " [3] = { commandName = 'MoveOnPathCmd', state = 2147483647 },"
                               " [4] = { commandName = 'MoveOnPathCmd', state = -1 },"
                               " [5] = { commandName = 'moveto', state = 2 } }"),
              0);
    cDebugLogCapture log;
    MPilotBot& bot = *plane->PilotBot();
    Load(bot);
    ASSERT_EQ(bot.CommandCount(), 2);
    EXPECT_EQ(At<MoveOnPathCmd>(bot, 0)->StateIndex(), -1);
    EXPECT_EQ(At<MoveToCmd>(bot, 1)->StateIndex(), 2);
    EXPECT_TRUE(log.Has("MoveTo: saved \"state\" 3 is not one of its 3 states; refused\n"));
    EXPECT_TRUE(log.Has("MoveTo: saved \"state\" -2 is not one of its 3 states; refused\n"));
    EXPECT_TRUE(log.Has("MoveOnPath: saved \"state\" 2147483647 is not one of its 3 states; refused\n"));
}
