// What a dead ship leaves as it sinks: burning oil and sink effects on the water, floating debris
// once it is deep, bubbles from under the surface and the water showing inside the hull.
#include "ShipFixture.h"

#include "environment/EffectRegistry.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "scene/3dNode.h"
#include "units/naval/FloatingDebris.h"
#include "support/QuietEffectDef.h"

#include <cmath>
#include <cstring>
#include <set>
#include <string>

namespace {

class ShipSinkingEffectsTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        for (auto* def : {&oil, &sink, &bubbles})
            def->Attach(NewQuietEffectDef());
        MShipGlobals& g = *GetShipGlobals();
        oil->AddRef();
        g.burningOilEffect = oil.Get();
        sink->AddRef();
        g.sinkEffect = sink.Get();
    }
    void TearDown() override {
        ship.reset();
        model.Reset();
        ShipFixture::TearDown();
        GetEffectRegistry()->Clear();
    }
    // The world points of the registry's effects of the definition.
    std::vector<cVector3> EffectsOf(cEffectDef* def) const {
        std::vector<cVector3> points;
        cEffectRegistry* registry = GetEffectRegistry();
        for (int32_t i = 0; i < registry->EffectCount(); ++i)
            if (registry->EffectAt(i)->Definition() == def)
                points.push_back(registry->EffectAt(i)->WorldMatrix().Translation());
        return points;
    }

    cRefPtr<cEffectDef> oil, sink, bubbles;
    cRefPtr<c3dNode> model;
};

} // namespace

TEST_F(ShipSinkingEffectsTest, BurningOilAndSinkEffectsStartOnTheWaterAroundALowHull) {
    SeedRandom(1, 7);
    // Low enough that the deck (5 m up) is under water.
    Launch({0.0f, -6.0f, 0.0f});
    int32_t oilStarted = 0, sinkStarted = 0;
    for (int32_t i = 0; i < 30000; ++i)
        oilStarted += ship->hull->SpawnBurningOil();
    for (int32_t i = 0; i < 1000; ++i)
        sinkStarted += ship->hull->SpawnSinkEffect();
    // 100 m by 10 m is 150 by 15 m of water: 11 cells along by 2 across, each one in 3000 calls;
    // sink effects one in five.
    EXPECT_NEAR(oilStarted, 220, 70);
    EXPECT_NEAR(sinkStarted, 200, 50);
    const std::vector<cVector3> oilPoints = EffectsOf(oil.Get());
    ASSERT_EQ(static_cast<int32_t>(oilPoints.size()), oilStarted);
    for (const cVector3& p : oilPoints) {
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(std::fabs(p.x), 7.5f + 1e-3f);
        EXPECT_LE(std::fabs(p.z), 75.0f + 1e-3f);
    }
    for (const cVector3& p : EffectsOf(sink.Get())) {
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_LE(std::fabs(p.z), 50.0f + 1e-3f);
    }
    // Each plays out on its own: the registry holds the only reference.
    cEffectRegistry* registry = GetEffectRegistry();
    for (int32_t i = 0; i < registry->EffectCount(); ++i) {
        EXPECT_TRUE(registry->EffectAt(i)->autoRelease);
        EXPECT_EQ(registry->EffectAt(i)->RefCount(), 1);
    }
}

TEST_F(ShipSinkingEffectsTest, AHullAboveTheWaterSpillsNothing) {
    Launch({0.0f, 20.0f, 0.0f});
    int32_t started = 0;
    for (int32_t i = 0; i < 30000; ++i)
        started += ship->hull->SpawnBurningOil() + ship->hull->SpawnSinkEffect();
    EXPECT_EQ(started, 0);
}

TEST_F(ShipSinkingEffectsTest, FloatingDebrisIsNamedCountedAndStartsUnderTheSurface) {
    // The shipped tuning's weights.
    const std::vector<float>& weights = GetShipGlobals()->floatingDebrisWeights;
    ASSERT_GT(weights.size(), 1u);
    cMatrix4 at;
    at.SetTranslation({10.0f, 3.0f, -20.0f});
    const cVector3 size{10.0f, 9.0f, 100.0f};
    const std::vector<FloatingDebrisItem> items = PlanFloatingDebris(6, at, size, weights, 0.3f);
    ASSERT_EQ(items.size(), 30u);
    std::set<int32_t> models;
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_STREQ(items[i].name.data(), ("wreck_" + std::to_string(i + 1)).c_str());
        EXPECT_GE(items[i].lifetime, 60.0f);
        EXPECT_LE(items[i].lifetime, 80.0f);
        const cVector3 p = items[i].frame.Translation();
        EXPECT_LE(p.y, -2.0f);
        EXPECT_LE(std::fabs(p.x - 10.0f), 10.0f);
        EXPECT_LE(std::fabs(p.z + 20.0f), 100.0f * 2.0f / 3.0f);
        models.insert(items[i].model);
        EXPECT_LT(items[i].model, static_cast<int32_t>(weights.size()));
    }
    EXPECT_GT(models.size(), 1u);
    // A short body still gets one; torpedo boats, submarines and a tuning without models none.
    EXPECT_EQ(PlanFloatingDebris(6, at, {1.0f, 1.0f, 0.5f}, weights, 0.3f).size(), 1u);
    EXPECT_TRUE(PlanFloatingDebris(14, at, size, weights, 0.3f).empty());
    EXPECT_TRUE(PlanFloatingDebris(8, at, size, weights, 0.3f).empty());
    EXPECT_TRUE(PlanFloatingDebris(6, at, size, weights, -1.0f).empty());
    EXPECT_TRUE(PlanFloatingDebris(6, at, size, {}, 0.3f).empty());
}

TEST_F(ShipSinkingEffectsTest, ADeadShipSpillsDebrisOnceAndShowsWaterAndBubblesWhenDeep) {
    GetShipGlobals()->debrisEnabled = true;
    shipClass->bubbleEffect = bubbles;
    model.Attach(new c3dNode(cString("ship")));
    model->AddChild(new c3dNode(cString("hull_waterclip")));
    Launch({0.0f, -0.5f, 0.0f});
    ship->modelRoot = model.Get();
    ship->waterclipNode = model->FindChild(cString("hull_waterclip"), true);
    ship->killReason = 1;
    ship->deadMeat = true;
    ship->OnDeath();
    for (const cVector3& p : ship->sinkBubblePoints) {
        EXPECT_LE(std::fabs(p.x), 10.0f / 2.5f);
        EXPECT_LE(std::fabs(p.z), 100.0f / 2.5f);
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 3.0f);
    }
    ship->UpdateDead(0.05f);
    EXPECT_FALSE(ship->hull->debrisSpilled);
    EXPECT_EQ(ship->waterclipNode->GetDissolve(), 1.0f);
    for (const auto& bubble : ship->sinkBubbles)
        EXPECT_FALSE(bubble);

    cMatrix4 deep;
    deep.SetTranslation({0.0f, -12.0f, 0.0f});
    ship->SetLocalMatrix(deep);
    ship->UpdateDead(0.05f);
    EXPECT_TRUE(ship->hull->debrisSpilled);
    EXPECT_EQ(ship->waterclipNode->GetDissolve(), 0.0f);
    for (const auto& bubble : ship->sinkBubbles) {
        ASSERT_TRUE(bubble);
        EXPECT_EQ(bubble->AttachedNode(), model.Get());
    }
    // Once only: a bubble already running is not started again.
    cEffect* first = ship->sinkBubbles[0].Get();
    ship->UpdateDead(0.05f);
    EXPECT_EQ(ship->sinkBubbles[0].Get(), first);
}
