// The "WaterTracer" element: its keys read from real Lua, the trail's start and stop rules for a
// carrier moved in code through the effect registry, the part that follows a finished one in the
// same update, and a looping wake over ten minutes that keeps the tracer pool bounded.
#include "environment/effects/WaterTracerElement.h"

#include "core/SingletonRegistry.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "environment/ocean/LinearCurve.h"
#include "environment/ocean/WaterTracer.h"
#include "environment/ocean/WaterTracerTemplate.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include "support/DebugLogCapture.h"

#include "support/FileHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class WaterTracerElementTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.Open(cScriptContext::kMaskBase)); }
    void TearDown() override {
        GetEffectRegistry()->Clear();
        cWaterTracerPool::Instance().Compact();
        context.Close();
        DestroySingletons();
    }

    cRefPtr<cEffectDef> Load(const char* lua) {
        EXPECT_EQ(context.DoString(lua), 0);
        cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
        def->Load(context.Globals().Field("E"));
        return def;
    }

    // One frame: the carrier moves along x at its speed and the registry updates.
    void Sail(cEffect* effect, float speed, float dt) {
        x += speed * dt;
        effect->strength = speed;
        effect->SetPosition({x, 0, 0});
        GetEffectRegistry()->Update(dt, nullptr);
    }

    static cWaterTracerPart* PartOf(cEffect* effect) { return static_cast<cWaterTracerPart*>(effect->Part(0)); }

    cScriptContext context;
    float x = 0.0f;
};

} // namespace

TEST_F(WaterTracerElementTest, KeysAndTheirDefaults) {
    auto def = Load(R"(E = { Name = "Wake", W = { Type = "WaterTracer" } })");
    ASSERT_EQ(def->ElementCount(), 1);
    auto* element = dynamic_cast<cWaterTracerElement*>(def->Element(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->GetKind(), 4);
    EXPECT_TRUE(element->IsLooping());
    EXPECT_FLOAT_EQ(element->widthScale, 6.0f);
    EXPECT_FLOAT_EQ(element->boneLength, 6.0f);
    EXPECT_EQ(element->boneCount, 25);
    EXPECT_FLOAT_EQ(element->length, 8.0f);
    EXPECT_FLOAT_EQ(element->displacementScale, 0.1f);
    EXPECT_FLOAT_EQ(element->alphaScale, 1.0f);
    EXPECT_EQ(element->horizDivisions, 5);
    EXPECT_EQ(element->segmentCount, 50);
    EXPECT_EQ(element->width, nullptr);
    ASSERT_NE(element->tracerTemplate, nullptr);
    EXPECT_EQ(element->tracerTemplate->BoneCount(), 25);

    // Fitting to the water takes 40 bones of Length / 39 (at least 3); curve times scale, a
    // HeightX without HeightY leaves the latter empty, and the width-speed curve is not scaled.
    def = Load(R"(E = { Name = "Wake", W = { Type = "WaterTracer", FitToWater = true, Length = 195, TimeScale = 2,
        Width = { { 0, 1 }, { 1, 3 } }, HeightX = { { 0, 1 } }, WidthSpeed = { { 0, 2 }, { 1, 4 } },
        BoneCount = 7.9, HorizDivisions = 3.6 } })");
    element = dynamic_cast<cWaterTracerElement*>(def->Element(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->boneCount, 40);
    EXPECT_FLOAT_EQ(element->boneLength, 5.0f);
    EXPECT_EQ(element->horizDivisions, 3);
    ASSERT_NE(element->width, nullptr);
    EXPECT_FLOAT_EQ(element->width->KeyAt(1).t, 2.0f);
    EXPECT_NE(element->heightX, nullptr);
    EXPECT_EQ(element->heightY, nullptr);
    EXPECT_FLOAT_EQ(element->widthSpeed->KeyAt(1).t, 1.0f);
    EXPECT_EQ(element->tracerTemplate->BoneCount(), 40);

    // A shape the mesh cannot hold makes no template, and its parts no tracer.
    def = Load(R"(E = { Name = "Wake", W = { Type = "WaterTracer", BoneCount = 60 } })");
    element = dynamic_cast<cWaterTracerElement*>(def->Element(0));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->tracerTemplate, nullptr);
}

TEST_F(WaterTracerElementTest, StartsAfterStartTimeAndStopsWhenTheCarrierStops) {
    auto def = Load(R"(E = { Name = "Wake", W = { Type = "WaterTracer", Autostart = true, ShowForward = true,
        StartSpeed = 1, StartTime = 0.45, StopSpeed = 0.5, StopTime = 0.2, BoneLength = 2, Length = 4,
        FadeIn = 2, WidthSpeed = { { 0, 1 }, { 1, 2 } } } })");
    cEffect* effect = CreateEffectAt(def.Get(), {0, 0, 0});
    ASSERT_NE(effect, nullptr);
    effect->scale = 0.1f;
    // At the start speed itself nothing begins.
    for (int32_t i = 0; i < 20; ++i)
        Sail(effect, 1.0f, 0.1f);
    ASSERT_NE(PartOf(effect), nullptr);
    EXPECT_TRUE(PartOf(effect)->IsWaiting());
    EXPECT_FALSE(PartOf(effect)->IsFinished());
    EXPECT_EQ(cWaterTracerPool::Instance().LiveCount(), 0);

    // Faster: the trail starts once the motion has lasted more than 0.45 s (the fifth frame).
    for (int32_t i = 0; i < 4; ++i)
        Sail(effect, 5.0f, 0.1f);
    EXPECT_TRUE(PartOf(effect)->IsWaiting());
    Sail(effect, 5.0f, 0.1f);
    cWaterTracerPart* part = PartOf(effect);
    EXPECT_FALSE(part->IsWaiting());
    EXPECT_TRUE(part->IsForward());
    ASSERT_NE(part->Tracer(), nullptr);
    EXPECT_EQ(cWaterTracerPool::Instance().LiveCount(), 1);
    EXPECT_EQ(part->Tracer()->PointsLaid(), 1u);
    // Length x the effect's speed scale, and half a unit more: 4 x 0.1 + 0.5.
    EXPECT_FLOAT_EQ(part->Tracer()->Length(), 0.9f);
    // The speed factor min(5 x 0.1, 1) picks the width between WidthSpeed's 1 and 2, times the
    // width scale 6: (1 + 0.5 x 1) x 6.
    ASSERT_NE(part->Tracer()->Newest(), nullptr);
    EXPECT_FLOAT_EQ(part->Tracer()->Newest()->width, 9.0f);
    for (int32_t i = 0; i < 10; ++i)
        Sail(effect, 5.0f, 0.1f);
    // 5 m in 1 s at a spacing of 2: two more points.
    EXPECT_EQ(part->Tracer()->PointsLaid(), 3u);
    EXPECT_TRUE(part->active);

    // Down to 0.1: a forward trail stops at once and plays out among the dying parts; a fresh
    // waiting part takes its slot in the same update.
    part->AddRef();
    Sail(effect, 0.1f, 0.1f);
    EXPECT_FALSE(part->active);
    EXPECT_FALSE(part->Tracer()->IsActive());
    ASSERT_NE(PartOf(effect), nullptr);
    EXPECT_NE(PartOf(effect), part);
    EXPECT_TRUE(PartOf(effect)->IsWaiting());
    EXPECT_EQ(effect->DyingPartCount(), 1);
    // The trail fades (sqrt(age x 1 / (4 x 0.1 + 0.5)) reaches 0.8 after 0.576 s), then the
    // part finishes once dead for more than StopTime.
    for (int32_t i = 0; i < 20 && effect->DyingPartCount() > 0; ++i)
        Sail(effect, 0.0f, 0.1f);
    EXPECT_EQ(effect->DyingPartCount(), 0);
    part->Release();
    EXPECT_EQ(cWaterTracerPool::Instance().LiveCount(), 0);
    effect->Release();
}

TEST_F(WaterTracerElementTest, ABackwardTrailStopsWhenTheCarrierGoesAhead) {
    auto def = Load(R"(E = { Name = "Wake", W = { Type = "WaterTracer", Autostart = true, ShowBackwards = true,
        StartSpeed = -5, StartTime = 0.25, StopTime = 0.5 } })");
    cEffect* effect = CreateEffectAt(def.Get(), {0, 0, 0});
    ASSERT_NE(effect, nullptr);
    // Moving ahead never starts a backward-only trail.
    for (int32_t i = 0; i < 10; ++i)
        Sail(effect, 3.0f, 0.1f);
    EXPECT_TRUE(PartOf(effect)->IsWaiting());
    EXPECT_FLOAT_EQ(PartOf(effect)->MotionTime(), 0.0f);
    for (int32_t i = 0; i < 3; ++i)
        Sail(effect, -2.0f, 0.1f);
    cWaterTracerPart* part = PartOf(effect);
    EXPECT_FALSE(part->IsWaiting());
    EXPECT_FALSE(part->IsForward());
    EXPECT_NEAR(part->MotionTime(), -0.3f, 1e-5f);
    Sail(effect, -2.0f, 0.1f);
    EXPECT_TRUE(part->active);
    part->AddRef();
    Sail(effect, 0.2f, 0.1f);
    EXPECT_FALSE(part->active);
    part->Release();
    effect->Release();
}

TEST_F(WaterTracerElementTest, ALoopingWakeKeepsThePoolBounded) {
    auto def = Load(R"(E = { Name = "Wake", W = { Type = "WaterTracer", Autostart = true, ShowForward = true,
        StartSpeed = 1, StartTime = 0.5, StopSpeed = 0.5, StopTime = 1, BoneLength = 5, Length = 10,
        FadeIn = 1 } })");
    cEffect* effect = CreateEffectAt(def.Get(), {0, 0, 0});
    ASSERT_NE(effect, nullptr);
    effect->scale = 0.1f;
    cWaterTracerPool& pool = cWaterTracerPool::Instance();
    int32_t mostLive = 0;
    int32_t trails = 0;
    bool wasLive = false;
    // Ten minutes of sailing 20 s and stopping 10 s, at 10 frames a second.
    for (int32_t frame = 0; frame < 6000; ++frame) {
        const bool sailing = frame % 300 < 200;
        Sail(effect, sailing ? 8.0f : 0.0f, 0.1f);
        mostLive = std::max(mostLive, pool.LiveCount());
        const bool live = PartOf(effect) && !PartOf(effect)->IsWaiting();
        if (live && !wasLive) ++trails;
        wasLive = live;
    }
    EXPECT_EQ(trails, 20);
    // One trail sails while the last one fades: never more than two tracers, in one block.
    EXPECT_LE(mostLive, 2);
    EXPECT_EQ(pool.BlockCount(), 1);
    effect->Release();
}

TEST_F(WaterTracerElementTest, ThePoolLogsItsTracersAndPointsOnceASecond) {
    cDebugLogCapture log;
    auto def = Load(R"(E = { Name = "Wake", W = { Type = "WaterTracer", Autostart = true, ShowForward = true,
        StartSpeed = 1, BoneLength = 3, FadeIn = 1 } })");
    cEffect* effect = CreateEffectAt(def.Get(), {0, 0, 0});
    ASSERT_NE(effect, nullptr);
    // 10 m/s at 20 frames a second for 2.5 s: the trail starts in the first frame and lays a point
    // every 3 m (frames 1, 7, 13, 19, ...).
    for (int32_t i = 0; i < 50; ++i)
        Sail(effect, 10.0f, 0.05f);
    std::vector<std::string> lines;
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line.rfind("cWaterTracerPool:", 0) == 0) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "cWaterTracerPool: 1 tracers, 4 points\n");
    EXPECT_EQ(lines[1], "cWaterTracerPool: 1 tracers, 7 points\n");
    effect->Release();
}
