// The pilot's command stack: where pushed and appended commands go, when the decision runs, which
// commands each decision takes off, how a manoeuvre ends by its condition and what a "stop" order
// does to the stack.
#include "units/air/bot/PilotBotFixture.h"

#include "net/messages/EntityControlMsgs.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PartAnims.h"
#include "units/air/PlaneLoadout.h"
#include "units/air/bot/BotCondition.h"
#include "units/air/bot/LeaveAloneCmd.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/StopCmd.h"
#include "units/air/bot/TightTurnCmd.h"
#include "world/entity/HitRecord.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A player takes (or releases) the roles of the mask on the plane, as the network delivers it.
void SendRoles(MPlane* plane, uint32_t roleMask, bool take) {
    MRoleOwnerMsg message;
    message.entityId = plane->Id();
    message.playerIndex = take ? 1u : 8u;
    message.roleMask = roleMask;
    message.take = take ? 1u : 0u;
    plane->HandleMessage(message);
}

// A command that answers as it is told and writes down what the pilot does with it.
class ProbeCmd : public PilotBotCmd {
public:
    ProbeCmd(MPilotBot* bot, std::string name, std::vector<std::string>& log)
        : PilotBotCmd(bot, 0), name(std::move(name)), log(log) {}

    bool IsManoeuvre() const override { return manoeuvre; }
    bool CanBePopped() const override { return poppable; }
    int32_t MatchesOrder() const override { return matches; }
    int32_t GetBayDoorRequest() const override { return doorRequest; }
    void OnActivate() override { log.push_back(name + " activate"); }
    void LeaveState() override { log.push_back(name + " leave"); }
    bool OnHit(const HitRecord&) override {
        ++hits;
        return takesHits;
    }
    void Update(float dt) override {
        updates.push_back(dt);
        controls.SetRoll(0.25f);
        controls.SetPitch(-0.5f);
        controls.SetThrottle(0.75f);
    }

    std::string name;
    std::vector<std::string>& log;
    std::vector<float> updates;
    bool manoeuvre = false;
    bool poppable = true;
    int32_t matches = 1;
    int32_t doorRequest = 1;
    bool takesHits = false;
    int32_t hits = 0;
};

} // namespace

class PilotBotStackTest : public PilotBotTest {
protected:
    ProbeCmd* Push(MPilotBot& bot, const char* name, bool manoeuvre = false) {
        auto command = std::make_unique<ProbeCmd>(&bot, name, log);
        command->manoeuvre = manoeuvre;
        ProbeCmd* raw = command.get();
        bot.PushCommand(std::move(command));
        return raw;
    }
    std::vector<std::string> log;
};

TEST_F(PilotBotStackTest, PushGoesOnTopAppendAtTheBottomAndRemovedCommandsLeaveAtTheNextDecision) {
    MPilotBot& bot = *AddFighter({0.0f, 1500.0f, 0.0f})->PilotBot();
    ProbeCmd* a = Push(bot, "a");
    ProbeCmd* b = Push(bot, "b");
    auto c = std::make_unique<ProbeCmd>(&bot, "c", log);
    ProbeCmd* raw = c.get();
    bot.AppendCommand(std::move(c));
    ASSERT_EQ(bot.CommandCount(), 3);
    EXPECT_EQ(bot.CommandAt(0), b);
    EXPECT_EQ(bot.CommandAt(1), a);
    EXPECT_EQ(bot.CommandAt(2), raw);
    EXPECT_EQ(a->Bot(), &bot);

    a->Remove();
    EXPECT_EQ(bot.CommandCount(), 2);
    EXPECT_EQ(bot.FinishedCount(), 1);
    // A command that is not on the stack is ignored.
    bot.RemoveCommand(a);
    EXPECT_EQ(bot.FinishedCount(), 1);
    EXPECT_TRUE(log.empty());

    bot.ClearCommands();
    EXPECT_EQ(bot.CommandCount(), 0);
    bot.DeleteFinished();
    EXPECT_EQ(bot.FinishedCount(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a leave", "b leave", "c leave"}));
}

TEST_F(PilotBotStackTest, TwoStepsMakeOneDecisionThatRunsTheTopAndWritesItsControls) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPilotBot& bot = *plane->PilotBot();
    ProbeCmd* below = Push(bot, "below");
    below->poppable = false;
    ProbeCmd* top = Push(bot, "top", true);
    top->thinkTimer = 0.5f;
    bot.Update(kStep);
    EXPECT_TRUE(top->updates.empty());
    bot.Update(kStep);
    ASSERT_EQ(top->updates.size(), 1u);
    EXPECT_NEAR(top->updates[0], 0.1f, 1e-6f);
    EXPECT_TRUE(below->updates.empty());
    EXPECT_NEAR(bot.DecisionClock(), 256.1f, 1e-3f);
    // The think timer ran down by the interval without reaching the think step.
    EXPECT_NEAR(top->thinkTimer, 0.4f, 1e-6f);
    // A single long step decides at once.
    bot.Update(0.1f);
    EXPECT_EQ(top->updates.size(), 2u);
    // The record of the top command's wishes is what the plane flies next (as network bytes),
    // each control moved at most 4.0 a second from where it was: the pitch gets 0.4 of its 0.5
    // in the 0.1 s.
    plane->ApplyControlRecord();
    EXPECT_NEAR(plane->rollInput, 0.25f, 0.01f);
    EXPECT_NEAR(plane->pitchInput, -0.4f, 0.01f);
    EXPECT_NEAR(plane->pwrInput, 0.75f, 0.01f);
}

TEST_F(PilotBotStackTest, EachDecisionTakesOffWhatNoLongerServes) {
    struct Case {
        const char* what;
        bool topManoeuvre, topPoppable;
        int32_t commands, bottomMatches;
        int32_t left;
    };
    const Case cases[] = {
        {"a command over another goes", false, true, 2, 1, 1},
        {"one that refuses stays", false, false, 2, 1, 2},
        {"a manoeuvre stays until it ends itself", true, true, 2, 1, 2},
        {"the last one stays while it serves the order", false, true, 1, 1, 1},
        {"or has no order to serve", false, true, 1, 2, 1},
        {"and goes once it does not", false, true, 1, 0, 0},
    };
    for (const Case& c : cases) {
        MPilotBot& bot = *AddFighter({0.0f, 1500.0f, 0.0f})->PilotBot();
        ProbeCmd* bottom = Push(bot, "bottom");
        bottom->matches = c.bottomMatches;
        if (c.commands == 2) {
            ProbeCmd* top = Push(bot, "top", c.topManoeuvre);
            top->poppable = c.topPoppable;
        }
        bot.Update(0.1f);
        EXPECT_EQ(bot.CommandCount(), c.left) << c.what;
    }
}

TEST_F(PilotBotStackTest, ANewTopIsActivatedAndRunsAtTheSameDecision) {
    MPilotBot& bot = *AddFighter({0.0f, 1500.0f, 0.0f})->PilotBot();
    ProbeCmd* bottom = Push(bot, "bottom");
    ProbeCmd* top = Push(bot, "top");
    bot.Update(0.1f);
    // The top went; the bottom became the top, was told so and ran.
    EXPECT_EQ(bot.TopCommand(), bottom);
    EXPECT_EQ(bottom->updates.size(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"bottom activate"}));
    EXPECT_EQ(bot.FinishedCount(), 1);
    bot.Update(0.1f);
    EXPECT_EQ(bot.FinishedCount(), 0);
    EXPECT_EQ(log.back(), "top leave");
    (void)top;
}

TEST_F(PilotBotStackTest, AHitIsOfferedFromTheTopDownUntilOneCommandTakesItAndThePlaneStillTakesTheDamage) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPilotBot& bot = *plane->PilotBot();
    ProbeCmd* bottom = Push(bot, "bottom");
    ProbeCmd* middle = Push(bot, "middle");
    ProbeCmd* top = Push(bot, "top");
    bottom->takesHits = middle->takesHits = true;
    plane->maxHP = plane->hp = 100.0f;
    const float hp = plane->hp;
    HitRecord hit;
    hit.hitEntity = plane;
    hit.value = 0;
    hit.damage = plane->armour + 20.0f;
    EXPECT_TRUE(plane->HandleHit(hit));
    EXPECT_EQ(top->hits, 1);
    EXPECT_EQ(middle->hits, 1);
    EXPECT_EQ(bottom->hits, 0);
    EXPECT_LT(plane->hp, hp);
}

TEST_F(PilotBotStackTest, ANewTopCommandTakesTheSquadronBackToItsClassSpeedUnlessAScriptHoldsIt) {
    const struct {
        const char* what;
        int32_t commands;
        bool hold;
        float speed;
    } cases[] = {
        {"the top changes", 2, false, -1.0f},
        {"the top changes under a held speed", 2, true, 30.0f},
        {"the same top flies on", 1, false, 30.0f},
    };
    for (const auto& c : cases) {
        MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
        MakeSquadron({plane}, nullptr);
        MPilotBot& bot = *plane->PilotBot();
        for (int32_t i = 0; i < c.commands; ++i)
            Push(bot, "probe");
        // A speed given long ago and taken up already.
        squadron->travelSpeed = 30.0f;
        squadron->travelSpeedHold = c.hold;
        squadron->travelSpeedTimer = -1.0f;
        squadron->newTravelSpeed = false;
        bot.Update(0.1f);
        EXPECT_FLOAT_EQ(squadron->travelSpeed, c.speed < 0.0f ? cls->travelSpeed : c.speed) << c.what;
    }
    ASSERT_NE(cls->travelSpeed, 30.0f);
}

TEST_F(PilotBotStackTest, ATightTurnBanksAtOnceAndEndsWhenThePointIsOffTheNose) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPilotBot& bot = *plane->PilotBot();
    // The point straight ahead: the turn is over once it lies 45 degrees off the nose.
    bot.PushCommand(std::make_unique<TightTurnCmd>(
        &bot, std::make_unique<BotTurnAwayCondition>(plane, 0.0f, 1500.0f, 3000.0f), true));
    float steepest = 0.0f;
    int32_t steps = 0;
    for (; steps < 400 && bot.CommandCount() > 0; ++steps) {
        plane->Step(kStep);
        plane->LateStep(kStep);
        steepest = std::max(steepest, PlaneRoll(plane->GetWorldMatrix()));
    }
    ASSERT_EQ(bot.CommandCount(), 0) << "the turn never ended";
    // A left turn: the left wing well down (the roll law rolls at a fifth of the bank error
    // beyond the soft zone), the nose round to the west past 45 degrees off.
    EXPECT_GT(steepest, 0.9f);
    const cVector3 to = cVector3{0.0f, 1500.0f, 3000.0f} - plane->GetWorldPosition();
    const cVector3 forward = plane->GetWorldMatrix().Axis(2);
    EXPECT_LT(AngleDiff(std::atan2(forward.x, forward.z), std::atan2(to.x, to.z)), -0.7f);
    // Deleted at the next decision; the plain flight takes over.
    EXPECT_EQ(bot.FinishedCount(), 1);
    plane->Step(kStep);
    plane->Step(kStep);
    EXPECT_EQ(bot.FinishedCount(), 0);
}

TEST_F(PilotBotStackTest, AStopOrderPopsTheManoeuvresAndBuildsTheStopCommand) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlaneSquadron& wing = MakeSquadron({plane}, &g_orderKinds.stop);
    MPilotBot& bot = *plane->PilotBot();
    Push(bot, "weave", true);
    Push(bot, "roll", true);
    bot.Update(0.1f);
    ASSERT_EQ(bot.CommandCount(), 1);
    EXPECT_STREQ(bot.TopCommand()->GetName(), "stop");
    // Power off and the air brake out, each at 4.0 a second: 0.4 of the way in the 0.1 s.
    plane->ApplyControlRecord();
    EXPECT_NEAR(plane->pwrInput, 0.6f, 0.01f);
    EXPECT_NEAR(plane->airBrakeInput, 0.4f, 0.01f);
    // The order changes: the stop command no longer serves and the move is built in its place.
    wing.GameUnit()->ClearCommands();
    wing.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 1500.0f, 9000.0f}));
    bot.Update(0.1f);
    ASSERT_EQ(bot.CommandCount(), 1);
    EXPECT_STREQ(bot.TopCommand()->GetName(), "moveto");
}

TEST_F(PilotBotStackTest, AReplanDropsEveryCommandAndRebuildsFromTheOrder) {
    MPlane* plane = AddFighter({0.0f, 1500.0f, 0.0f});
    MakeSquadron({plane}, &g_orderKinds.stop);
    MPilotBot& bot = *plane->PilotBot();
    Push(bot, "a");
    Push(bot, "b", true);
    bot.RequestReplan();
    bot.Update(0.1f);
    ASSERT_EQ(bot.CommandCount(), 1);
    EXPECT_STREQ(bot.TopCommand()->GetName(), "stop");
    EXPECT_EQ(log, (std::vector<std::string>{"b leave", "a leave"}));
}

TEST_F(PilotBotStackTest, ASeatHandOverHoldsTheLeaderSteadyOverItsOrderUntilTheSeatIsReleased) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, &g_orderKinds.moveto);
    MPilotBot& leadBot = *lead->PilotBot();
    MPilotBot& wingBot = *wing->PilotBot();
    for (int32_t i = 0; i < 2; ++i) {
        lead->Step(kStep);
        wing->Step(kStep);
    }
    ASSERT_EQ(leadBot.CommandCount(), 1);
    // Only the pilot seat's role starts a hand-over.
    SendRoles(lead, 4u, true);
    EXPECT_FALSE(lead->seatTransfer);
    SendRoles(lead, MPlane::kPilotSeatRole, true);
    SendRoles(wing, MPlane::kPilotSeatRole | 4u, true);
    EXPECT_TRUE(lead->seatTransfer);
    EXPECT_TRUE(wing->seatTransfer);
    lead->pwrInput = 0.2f;
    for (int32_t i = 0; i < 2; ++i) {
        lead->Step(kStep);
        wing->Step(kStep);
    }
    // Only a leader hands over its seat; its order waits below the hold.
    ASSERT_EQ(leadBot.CommandCount(), 2);
    EXPECT_STREQ(leadBot.TopCommand()->GetName(), "leavealone");
    EXPECT_STREQ(leadBot.CommandAt(1)->GetName(), "moveto");
    EXPECT_EQ(wingBot.CommandCount(), 1);
    // The hold's wishes went through the channels: wings level, the nose on the horizon, the
    // hand-over power.
    const PilotControls& hold = leadBot.TopCommand()->controls;
    EXPECT_FLOAT_EQ(hold.desiredBank, 0.0f);
    EXPECT_FLOAT_EQ(hold.desiredPitch, 0.0f);
    EXPECT_EQ(hold.speedMode, 0);
    EXPECT_FLOAT_EQ(hold.power.target, GetPlaneGlobals()->pilot.general.leaveAlonePwr);
    // The leader's hold restarts the decision clock and is never popped: it waits for the flag.
    EXPECT_NEAR(leadBot.DecisionClock(), 0.0f, 0.2f);
    for (int32_t i = 0; i < 60; ++i)
        lead->Step(kStep);
    EXPECT_STREQ(leadBot.TopCommand()->GetName(), "leavealone");
    EXPECT_EQ(leadBot.CommandCount(), 2) << "one hold, not one a decision";
    // Another role's release leaves the hand-over on; the seat's own ends it.
    SendRoles(lead, 4u, false);
    EXPECT_TRUE(lead->seatTransfer);
    SendRoles(lead, MPlane::kPilotSeatRole, false);
    EXPECT_FALSE(lead->seatTransfer);
    for (int32_t i = 0; i < 4; ++i)
        lead->Step(kStep);
    ASSERT_EQ(leadBot.CommandCount(), 1);
    EXPECT_STREQ(leadBot.TopCommand()->GetName(), "moveto");
}

TEST_F(PilotBotStackTest, TheTopmostDoorWishSetsTheBayDoorsAndAWingmanWithoutOneFollowsItsLeader) {
    cls.Attach(MakeClass(std::string(kFighterKeys) +
                         ", PartAnims = { BayDoor = { 40, 60, 2 } }, Platforms = {[0] = {UseBayDoor = true}}"));
    cGameScript game;
    PlaneLoadout loadout(game);
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, nullptr);
    StateBufferFlip buffers;
    // Both planes carry a load in the bay; the records they show hold their doors as given.
    auto show = [&](MPlane* plane, bool doorsOpen) {
        plane->PartAnims()->bayDoor.currentState = doorsOpen ? 1.0f : 0.0f;
        plane->UpdateHudFlags();
        buffers.Next();
        plane->UpdateHudFlags();
    };
    for (MPlane* plane : {lead, wing}) {
        ASSERT_NE(loadout.Mount(*plane, PlaneLoadout::kBombs, 1), nullptr);
        show(plane, false);
    }
    ProbeCmd* leadCmd = Push(*lead->PilotBot(), "lead");
    ProbeCmd* below = Push(*wing->PilotBot(), "below");
    below->poppable = false;
    ProbeCmd* top = Push(*wing->PilotBot(), "top", true);
    auto decide = [](MPlane* plane) {
        plane->PilotBot()->Update(kStep);
        plane->PilotBot()->Update(kStep);
    };
    const struct {
        int32_t top;
        int32_t below;
        bool leaderDoorsOpen;
        int32_t state;
        bool target;
    } cases[] = {
        // The first wish from the top decides.
        {1, 2, false, 2, true},
        {0, 2, true, 0, false},
        // No wish: the wingman's doors go with the leader's.
        {1, 1, false, 1, false},
        {1, 1, true, 1, true},
    };
    for (const auto& c : cases) {
        top->doorRequest = c.top;
        below->doorRequest = c.below;
        show(lead, c.leaderDoorsOpen);
        decide(wing);
        EXPECT_EQ(wing->aiBayDoorState, c.state) << c.top << c.below << c.leaderDoorsOpen;
        EXPECT_EQ(wing->bayDoorTrgState, c.target) << c.top << c.below << c.leaderDoorsOpen;
    }
    // The leader has no one to follow: without a wish its doors stay shut.
    decide(lead);
    EXPECT_EQ(lead->aiBayDoorState, 1);
    EXPECT_FALSE(lead->bayDoorTrgState);
    leadCmd->doorRequest = 2;
    decide(lead);
    EXPECT_TRUE(lead->bayDoorTrgState);
}

TEST_F(PilotBotStackTest, AWingmansHoldMayBePoppedAfterTenDecisionsAndASavedHoldIsNotRebuilt) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MakeSquadron({lead, wing}, nullptr);
    wing->seatTransfer = true;
    MPilotBot& bot = *wing->PilotBot();
    LeaveAloneCmd hold(&bot, std::make_unique<PlaneFlagCondition>(wing));
    for (int32_t decision = 1; decision <= 11; ++decision) {
        hold.Update(0.1f);
        EXPECT_EQ(hold.CanBePopped(), decision > LeaveAloneCmd::kMinHold) << decision;
    }
    // The condition names the plane only, without a "type": a saved hold comes back unfit.
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        bot.PushCommand(std::make_unique<LeaveAloneCmd>(&bot, std::make_unique<PlaneFlagCondition>(wing)));
        bot.SaveCommands(writer);
    }
    EXPECT_STREQ(context.Globals().Field("Saved").Index(1).Field("commandName").ToText().CStr(), "LeaveAloneCmd");
    MPilotBot loaded(wing);
    cScriptTableReader reader(context.Globals().Field("Saved"));
    loaded.LoadCommands(reader);
    EXPECT_EQ(loaded.CommandCount(), 0);
    // A plane that is gone has nothing left to hand over.
    PlaneFlagCondition orphan(nullptr);
    EXPECT_TRUE(orphan.Test());
}

TEST_F(PilotBotStackTest, AHoldStopsTheLeadersDropWithTheOthersAndGivesItBackWhenEnoughCarryALoad) {
    MPlane* lead = AddFighter({0.0f, 1500.0f, 0.0f});
    MPlane* wing = AddFighter({-30.0f, 1500.0f, -30.0f});
    MPlaneSquadron& squadron = MakeSquadron({lead, wing}, nullptr);
    lead->forcedDrop = 2;
    wing->forcedDrop = 1;
    LeaveAloneCmd hold(wing->PilotBot(), std::make_unique<PlaneFlagCondition>(wing));
    hold.OnActivate();
    EXPECT_FALSE(squadron.leaderAutoDrop);
    EXPECT_EQ(lead->forcedDrop, 0);
    EXPECT_EQ(wing->forcedDrop, 0);
    EXPECT_EQ(hold.GetDebugText(), "leavealone");
    // Nobody carries a load: with a drop-all share above none the leader's drop stays off.
    squadron.SetDropAllEquipmentPercent(0.5f);
    hold.LeaveState();
    EXPECT_FALSE(squadron.leaderAutoDrop);
    // A share of none is enough for a threshold of none.
    hold.OnActivate();
    squadron.SetDropAllEquipmentPercent(0.0f);
    hold.LeaveState();
    EXPECT_TRUE(squadron.leaderAutoDrop);
}
