#include "physics/PhysicsScene.h"
#include "physics/PhysicsSystem.h"
#include "physics/dynamics/TaskScheduler.h"
#include "tools/physics/DemoScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class cStepCounter : public Dyn::ContactListener {
public:
    void OnContacts(const Dyn::ContactReport* reports, int32_t count) override {
        ++calls;
        EXPECT_EQ(reports, nullptr);
        EXPECT_EQ(count, 0);
    }
    int32_t calls = 0;
};

// v and y of a body falling from rest through the given steps under gravity -10, as the two motion
// passes compute them in float.
void FallFormula(const std::vector<float>& steps, float& v, float& y) {
    for (float h : steps) {
        v = v + -10.0f * h;
        y = y + v * h;
    }
}

class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override { scheduler.Init(2); }
    Dyn::TaskScheduler scheduler;
};

} // namespace

TEST_F(PhysicsSceneTest, SimulateRunsWholeStepsWithinItsBudgetAndDropsTheRest) {
    struct cCase {
        float dt;
        int32_t budget;
        std::vector<float> steps;
    };
    float remainder = 0.12f;
    remainder -= 0.05f;
    remainder -= 0.05f;
    const cCase cases[] = {{0.05f, 1, {0.05f}},
                           {0.1f, 1, {0.05f}},
                           {0.00004f, 1, {}},
                           {0.12f, 3, {0.05f, 0.05f, remainder}},
                           {0.05f, 0, {}}};
    for (const cCase& c : cases) {
        Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
        scene.SetMaxStepsPerCall(c.budget);
        cStepCounter listener;
        scene.SetContactListener(&listener);
        Dyn::Body* body = scene.CreateBody(physicsdemo::DroppedBody(0.0f));
        scene.Simulate(c.dt);
        EXPECT_EQ(listener.calls, static_cast<int32_t>(c.steps.size())) << c.dt;
        float v = 0.0f, y = 0.0f;
        FallFormula(c.steps, v, y);
        EXPECT_EQ(body->GetLinearVelocity().y, v) << c.dt;
        EXPECT_EQ(body->GetPosition().y, y) << c.dt;
        // Nothing carries over: the next call starts from an empty accumulator.
        scene.SetMaxStepsPerCall(1);
        scene.Simulate(0.00004f);
        EXPECT_EQ(listener.calls, static_cast<int32_t>(c.steps.size())) << c.dt;
        EXPECT_EQ(scene.GetSimulateCount(), 2);
    }
}

TEST_F(PhysicsSceneTest, ACallTooShortToStepStillRefreshesThePreviousTransforms) {
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    Dyn::Body* body = scene.CreateBody(physicsdemo::DroppedBody(10.0f));
    scene.Simulate(0.05f);
    EXPECT_EQ(body->GetMotion()->previousTransform.translation.y, 10.0f);
    const Dyn::Matrix34 after = body->GetTransform();
    scene.Simulate(0.00001f);
    EXPECT_EQ(body->GetTransform(), after);
    EXPECT_EQ(body->GetMotion()->previousTransform, after);
}

TEST_F(PhysicsSceneTest, WithoutASolverBodiesStillFallAndNoContactsAreReported) {
    for (int32_t mode : {0, 1, 2}) {
        Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
        scene.SetSolverMode(mode);
        cStepCounter listener;
        scene.SetContactListener(&listener);
        Dyn::Body* body = scene.CreateBody(physicsdemo::DroppedBody(0.0f));
        for (int i = 0; i < 4; ++i)
            scene.Simulate(0.05f);
        EXPECT_EQ(listener.calls, mode == 2 ? 0 : 4) << mode;
        float v = 0.0f, y = 0.0f;
        FallFormula({0.05f, 0.05f, 0.05f, 0.05f}, v, y);
        EXPECT_EQ(body->GetPosition().y, y) << mode;
    }
}

TEST_F(PhysicsSceneTest, SettingsAreTheGameValuesAndTheirAccessorsReachEachWord) {
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    EXPECT_EQ(scene.GetStep(), 0.05f);
    EXPECT_EQ(scene.GetGravity(), Dyn::Vec3(0.0f, -10.0f, 0.0f));
    EXPECT_EQ(scene.GetMaxStepsPerCall(), 1);
    EXPECT_EQ(scene.GetSleepDelay(), 20);
    EXPECT_EQ(scene.GetSolverMode(), 0);
    EXPECT_EQ(scene.GetSolverCount(), 10);
    const float solverSettings[] = {0.0f, 0.1f, 0.85f, 1.0f, 0.5f};
    for (int32_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(scene.GetSolverSetting(i), solverSettings[i - 1]) << i;
        scene.SetSolverSetting(i, static_cast<float>(i));
        EXPECT_EQ(scene.GetSolverSetting(i), static_cast<float>(i));
    }
    scene.SetSolverSetting(6, 9.0f);
    EXPECT_EQ(scene.GetSolverSetting(6), 0.0f);
    EXPECT_EQ(scene.SolverTaskCount(), 2u);
}

TEST(PhysicsScene, WithoutTaskThreadsTheSceneKeepsOneTaskOfEachKind) {
    Dyn::TaskScheduler scheduler;
    scheduler.Init(0);
    Dyn::Scene scene(Dyn::SceneDesc{}, scheduler);
    EXPECT_EQ(scene.SolverTaskCount(), 1u);
    Dyn::Body* body = scene.CreateBody(physicsdemo::DroppedBody(0.0f));
    scene.Simulate(0.05f);
    EXPECT_EQ(body->GetLinearVelocity().y, -0.5f);
}

TEST(PhysicsSystem, OneSystemOwnsTheScenesAndTheThreads) {
    Dyn::PhysicsSystem* system = Dyn::PhysicsSystem::Get(3);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(Dyn::PhysicsSystem::Get(5), system);
    EXPECT_EQ(system->GetThreadCount(), 3u);
    EXPECT_EQ(Dyn::Profiler::Active(), &system->GetProfiler());
    Dyn::Scene* a = system->AddScene(Dyn::SceneDesc{});
    Dyn::Scene* b = system->AddScene(Dyn::SceneDesc{});
    EXPECT_EQ(a->SolverTaskCount(), 3u);
    system->RemoveScene(a);
    EXPECT_EQ(system->SceneCount(), 1u);
    // Existing scenes keep their task lists; new threads run their batches.
    system->SetThreadCount(1);
    EXPECT_EQ(system->GetThreadCount(), 1u);
    b->CreateBody(physicsdemo::DroppedBody(1.0f));
    b->Simulate(0.05f);
    ASSERT_NE(system->GetProfiler().Section(1), nullptr);
    EXPECT_EQ(system->GetProfiler().Section(1)->Calls(), 1);
    EXPECT_EQ(system->GetProfiler().ResetCount(), 1);
    Dyn::PhysicsSystem::Shutdown();
    EXPECT_EQ(Dyn::PhysicsSystem::Instance(), nullptr);
    EXPECT_EQ(Dyn::Profiler::Active(), nullptr);
    Dyn::PhysicsSystem::Shutdown();
}
