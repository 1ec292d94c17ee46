#include "world/update/WorldUpdate.h"
#include "app/Game.h"
#include "bindings/ScriptFunctionTable.h"
#include "core/AppClock.h"
#include "core/SingletonRegistry.h"
#include "core/helpers/CallCounter.h"
#include "net/NetworkClient.h"
#include "physics/PhysicsScene.h"
#include "platform/clock/PerformanceCounter.h"
#include "script/ScriptState.h"
#include "units/PartyRecon.h"
#include "units/ReconLevels.h"
#include "units/net/NetEntity.h"
#include "world/SpatialGrid.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/DebrisManager.h"
#include "world/update/PriorityList.h"
#include "world/update/PriorityListItem.h"
#include "world/update/StepTicker.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The sequence numbers at which the parts of a step ran, as far as the test can see them.
struct cStamps {
    uint64_t step = 0;
    uint64_t afterStep = 0;
    uint64_t callback = 0;
    uint64_t lateStep = 0;
    uint64_t ticker = 0;
    uint64_t script = 0;
    uint64_t deleted = 0;
    int32_t hitsBeforeTicker = -1;
    int32_t hitsBeforeScript = -1;
};

cStamps stamps;

// Hears from every physics step: stamps when the physics scene stepped.
class cPhysicsStepStamp : public Dyn::ContactListener {
public:
    void OnContacts(const Dyn::ContactReport*, int32_t) override { steps.Record(); }
    cCallCounter steps;
};

class cStampCallback : public cPriorityListItem {
public:
    using cPriorityListItem::cPriorityListItem;
    void Update(float dt) override { stamps.callback = cCallCounter::NextSequence(); }
};

// An update node that counts its steps, remembers its interpolation and stamps its operations;
// with a script host it queues a script call from its step, which runs on a worker.
class cStampNode : public cPriorityList {
public:
    cStampNode(SEntity* owner, int32_t list) : cPriorityList(owner, list) { CreateCallback<cStampCallback>(); }
    void Advance(float dt) override {
        if (dt != WorldClock::kStep) {
            interpolations.push_back(dt);
            return;
        }
        ++steps;
        stamps.step = cCallCounter::NextSequence();
        if (MScriptHost* host = callScript ? g_Game->ScriptHost() : nullptr) host->Call(nullptr, cString("OnStep"));
    }
    void AfterAdvance() override { stamps.afterStep = cCallCounter::NextSequence(); }
    void AdvanceLate(float dt) override { stamps.lateStep = cCallCounter::NextSequence(); }

    int32_t steps = 0;
    std::vector<float> interpolations;
    bool callScript = false;
};

class cStampUnit : public SEntity {
public:
    explicit cStampUnit(int32_t list = 0) : node(this, list) {}
    ~cStampUnit() override { stamps.deleted = cCallCounter::NextSequence(); }
    cStampNode node;
};

class cStampTicker : public cStepTicker {
public:
    void Tick(float dt) override {
        stamps.ticker = cCallCounter::NextSequence();
        stamps.hitsBeforeTicker = SEntity::hitPasses.Count();
    }
};

int StampFromScript(lua_State*) {
    stamps.script = cCallCounter::NextSequence();
    stamps.hitsBeforeScript = SEntity::hitPasses.Count();
    return 0;
}

// A game whose local single-play player has started the scene, with an empty world.
class WorldUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        stamps = {};
        SEntity::hitPasses.Reset();
        game->ResetPlayerSlots();
        game->world.localPlayer = 0;
        game->world.players[0]->count = 1;
        game->world.worldObjects = std::make_unique<WorldOperator>();
        SetWorldTime(0.0f);
    }
    void TearDown() override {
        game.reset();
        DestroySingletons();
    }
    // A unit in the world, activated and joined to its list; the world owns it.
    cStampUnit* AddUnit(int32_t list = 0) {
        auto* unit = new cStampUnit(list);
        unit->AddToScene(nullptr, game->world.worldObjects.get(), cMatrix4::Identity());
        unit->Activate();
        AddPendingUpdateNodes();
        return unit;
    }
    int32_t Steps() const { return GetWorldClock().stepCounter; }

    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

struct sFrameCase {
    std::vector<float> frames;
    std::vector<int32_t> steps;
    // The remainder after the last frame, within 1e-6; it is also what the interpolation receives.
    float remainder;
};

} // namespace

TEST_F(WorldUpdateTest, FrameTimesGiveWholeStepsInSinglePrecision) {
    const sFrameCase cases[] = {
        {{0.05f}, {1}, 0.0f},         {{0.03f, 0.03f}, {0, 1}, 0.01f}, {{0.25f}, {5}, 0.0f},
        {{0.5f}, {9}, 0.05f},         {{1.0f}, {19}, 0.05f},           {{1.5f}, {30}, 0.0f},
        {{0.0f, 0.0f}, {0, 0}, 0.0f}, {{0.05f, 0.0f}, {1, 0}, 0.0f},   {{0.03f, 0.0f}, {0, 0}, 0.03f},
    };
    cStampUnit* unit = AddUnit();
    for (const sFrameCase& c : cases) {
        SetWorldTime(0.0f);
        unit->node.interpolations.clear();
        float total = 0.0f;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const int32_t before = Steps();
            const size_t interpolationsBefore = unit->node.interpolations.size();
            UpdateWorld(c.frames[i]);
            total += c.frames[i];
            EXPECT_EQ(Steps() - before, c.steps[i]) << "frame " << i << " of " << c.frames[0];
            const float remainder = GetWorldClock().accumulator;
            EXPECT_LT(remainder, WorldClock::kStep);
            // The interpolation runs only after a frame with time that leaves a remainder, also
            // when a remainder is left over from an earlier frame.
            const bool interpolated = c.frames[i] > 0.0f && remainder > 0.0f;
            ASSERT_EQ(unit->node.interpolations.size() - interpolationsBefore, interpolated ? 1u : 0u)
                << "frame " << i << " of " << c.frames[0];
            if (interpolated) {
                EXPECT_EQ(unit->node.interpolations.back(), remainder);
            }
        }
        const WorldClock& clock = GetWorldClock();
        EXPECT_NEAR(clock.accumulator, c.remainder, 1e-6) << c.frames[0];
        EXPECT_NEAR(clock.worldTime, static_cast<float>(Steps()) * WorldClock::kStep + clock.accumulator, 1e-5);
        EXPECT_FLOAT_EQ(clock.totalTime, total);
    }
}

TEST_F(WorldUpdateTest, FixedFiftyMillisecondFramesRunOneStepEachAndNeverInterpolate) {
    platform::UseFakePerformanceCounter(1000000, 0);
    cAppClock clock;
    clock.SetFixedStep(50);
    cStampUnit* unit = AddUnit();
    for (int32_t frame = 1; frame <= 200; ++frame) {
        clock.Tick();
        UpdateWorld(static_cast<float>(clock.GetElapsed().ToSeconds()));
        ASSERT_EQ(Steps(), frame);
    }
    EXPECT_EQ(unit->node.steps, 200);
    EXPECT_TRUE(unit->node.interpolations.empty());
    platform::UseRealPerformanceCounter();
}

TEST_F(WorldUpdateTest, AStepRunsItsItemsInOrder) {
    ASSERT_TRUE(game->ScriptHost()->Start());
    lua_State* lua = game->ScriptHost()->State()->Get();
    lua_register(lua, "Stamp", &StampFromScript);
    game->ScriptHost()->State()->DoString("function OnStep() Stamp() end", nullptr, nullptr, 2);
    cStampUnit* unit = AddUnit();
    unit->node.callScript = true;
    // Marked two step ends ago: deleted at the end of this step.
    auto* doomed = new cStampUnit;
    doomed->AddToScene(nullptr, game->world.worldObjects.get(), cMatrix4::Identity());
    doomed->detached = true;
    doomed->deletionCountdown = 2;
    cStampTicker ticker;
    ticker.Register(false);
    cCallCounter& sessionUpdates = game->world.session.updates;
    cCallCounter& sessionSteps = game->world.session.steps;
    cPhysicsStepStamp physicsSteps;
    game->world.physicsScene->SetContactListener(&physicsSteps);

    UpdateWorld(0.05f);
    game->world.physicsScene->SetContactListener(nullptr);

    const uint64_t order[] = {ReconLevelUpdates().Last(),
                              stamps.step,
                              stamps.afterStep,
                              stamps.callback,
                              stamps.lateStep,
                              physicsSteps.steps.Last(),
                              game->world.timedEntities->Steps().Last(),
                              GetSpatialGrid()->Updates().Last(),
                              stamps.ticker,
                              stamps.script,
                              SGameEntity::thinkPasses.Last(),
                              sessionUpdates.Last(),
                              MNetEntity::pendingCreations.Last(),
                              SEntity::initPasses.Last(),
                              sessionSteps.Last(),
                              SEntity::hitPasses.Last(),
                              SEntity::killRemovalPasses.Last(),
                              stamps.deleted};
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_NE(order[i], 0u) << "item " << i << " did not run";
        if (i > 0) {
            EXPECT_LT(order[i - 1], order[i]) << "item " << i;
        }
    }
    // Hits are delivered after the tickers and again after the session block.
    EXPECT_EQ(stamps.hitsBeforeTicker, 0);
    EXPECT_EQ(stamps.hitsBeforeScript, 1);
    EXPECT_EQ(SEntity::hitPasses.Count(), 2);
    const WorldClock& clock = GetWorldClock();
    EXPECT_EQ(clock.stateBufferIndex, 0);
    EXPECT_EQ(clock.previousStateBufferIndex, 1);
    EXPECT_EQ(game->world.worldObjects->EntityCount(), 1);
}

TEST_F(WorldUpdateTest, NoStepRunsUntilTheLocalPlayerHasStartedAndTheClientIsInTheGame) {
    cStampUnit* unit = AddUnit();
    UpdateWorld(0.03f);
    game->world.players[0]->count = -3;
    UpdateWorld(0.5f);
    const WorldClock& clock = GetWorldClock();
    EXPECT_EQ(clock.accumulator, 0.0f);
    EXPECT_EQ(clock.worldTime, 0.0f);
    EXPECT_EQ(clock.totalTime, 0.0f);
    EXPECT_EQ(unit->node.steps, 0);

    game->world.players[0]->count = 1;
    game->world.localPlayer = -1;
    UpdateWorld(0.5f);
    EXPECT_EQ(unit->node.steps, 0);

    game->world.localPlayer = 0;
    // A transport that never opens: only its stage counts here.
    MSessionTransportFactories factories;
    factories.client = [](MMultiPlayer& session) { return std::make_unique<MNetworkJoinClient>(&session); };
    MMultiPlayer::SetTransportFactories(std::move(factories));
    game->world.session.SetMode(MMultiPlayer::kModeClient);
    game->world.localPlayer = 0;
    game->world.players[0]->count = 1;
    ASSERT_NE(game->world.session.ClientTransport(), nullptr);
    game->world.session.ClientTransport()->state = 7;
    UpdateWorld(0.5f);
    EXPECT_EQ(unit->node.steps, 0);
    game->world.session.ClientTransport()->state = 8;
    UpdateWorld(0.05f);
    EXPECT_EQ(unit->node.steps, 1);
    MMultiPlayer::SetTransportFactories({});
}

TEST_F(WorldUpdateTest, FrameTimesThatAreNoTimeLeaveTheClockUsable) {
    UpdateWorld(std::numeric_limits<float>::quiet_NaN());
    UpdateWorld(std::numeric_limits<float>::infinity());
    UpdateWorld(-1.0f);
    EXPECT_EQ(Steps(), 0);
    UpdateWorld(0.05f);
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(std::isfinite(GetWorldClock().worldTime));
}

TEST_F(WorldUpdateTest, AnEntityMarkedInAFrameIsGoneAfterTheSecondStepThatFollows) {
    cStampUnit* unit = AddUnit();
    unit->detached = true;
    game->gameFrameTime = 0.05f;
    // The game frame: the world update, then the marking pass.
    auto frame = [&] {
        game->UpdateInGame();
        game->world.worldObjects->MarkDeadForDeletion();
    };
    frame();
    EXPECT_EQ(unit->deletionCountdown, 1);
    // While the guard fails the mark waits.
    game->world.players[0]->count = 0;
    frame();
    frame();
    EXPECT_EQ(unit->deletionCountdown, 1);
    game->world.players[0]->count = 1;
    frame();
    EXPECT_EQ(game->world.worldObjects->EntityCount(), 1);
    frame();
    EXPECT_EQ(game->world.worldObjects->EntityCount(), 0);
}

TEST_F(WorldUpdateTest, NewNodesAreSteppedFromTheStepAfterTheyJoin) {
    auto* unit = new cStampUnit;
    unit->AddToScene(nullptr, game->world.worldObjects.get(), cMatrix4::Identity());
    unit->Activate();
    UpdateWorld(0.05f);
    EXPECT_EQ(unit->node.steps, 0);
    UpdateWorld(0.05f);
    EXPECT_EQ(unit->node.steps, 1);

    // Without a running world the session block is skipped and new nodes wait.
    game->world.worldObjects->running = false;
    auto* late = new cStampUnit;
    late->Activate();
    late->AddToScene(nullptr, game->world.worldObjects.get(), cMatrix4::Identity());
    UpdateWorld(0.1f);
    EXPECT_EQ(late->node.steps, 0);
    game->world.worldObjects->running = true;
    // A run-time spawn joins at once.
    InitNewEntities(true);
    UpdateWorld(0.05f);
    EXPECT_EQ(late->node.steps, 1);
}

TEST(SetSingleThread, TheScriptFunctionSwitchesTheWorldClocksFlag) {
    lua_State* lua = luaL_newstate();
    RegisterScriptFunctions(lua, ScriptFunctionTable);
    luaL_dostring(lua, "SetSingleThread(true)");
    EXPECT_FALSE(GetWorldClock().multiThreaded);
    luaL_dostring(lua, "SetSingleThread(false)");
    EXPECT_TRUE(GetWorldClock().multiThreaded);
    lua_close(lua);
}
