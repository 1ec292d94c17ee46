// Water trails on the sea: the linear key curve, the shared trail mesh and its per-bone ranges,
// the tracer's points, constants and life after Stop, and the pool the tracers come from.
#include "environment/ocean/WaterTracer.h"
#include "environment/ocean/LinearCurve.h"
#include "environment/ocean/WaterTracerTemplate.h"

#include "core/DebugLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

cRefPtr<cWaterTracerTemplate> MakeTemplate(const sWaterTracerShape& shape) {
    cRefPtr<cWaterTracerTemplate> made;
    made.Attach(cWaterTracerTemplate::Create(shape, "test"));
    return made;
}

// A tracer (no ocean, no renderer) deleted through its reference count.
struct TracerHolder {
    explicit TracerHolder(cWaterTracerTemplate* shared) : tracer(new cWaterTracer(nullptr, nullptr, nullptr, shared)) {}
    ~TracerHolder() { tracer->Release(); }
    cWaterTracer* operator->() const { return tracer; }
    cWaterTracer* tracer;
};

std::vector<std::string> g_log;
void Collect(const char* line) {
    g_log.emplace_back(line);
}

} // namespace

TEST(LinearCurve, EvaluatesBetweenAndBeyondItsKeys) {
    cLinearCurve rising;
    EXPECT_FLOAT_EQ(rising.Evaluate(3.0f), 0.0f);
    rising.AddKey(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(rising.Evaluate(3.0f), 0.0f);
    rising.AddKey(1.0f, 2.0f);
    EXPECT_FLOAT_EQ(rising.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(rising.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(rising.Evaluate(5.0f), 2.0f);

    // Keys closer than 0.001: the curve holds its value, then jumps.
    cLinearCurve step;
    step.AddKey(0.0f, 1.0f);
    step.AddKey(0.0005f, 5.0f);
    step.AddKey(1.0f, 5.0f);
    EXPECT_FLOAT_EQ(step.KeyAt(0).slope, 0.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(0.0004f), 1.0f);
    // At the second key itself the first segment still holds: x must lie beyond a key to pass it.
    EXPECT_FLOAT_EQ(step.Evaluate(0.0005f), 1.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(0.5f), 5.0f);

    // A tent walked forward, then back: the cached segment falls back.
    cLinearCurve tent;
    tent.AddKey(0.0f, 0.0f);
    tent.AddKey(1.0f, 10.0f);
    tent.AddKey(2.0f, 0.0f);
    EXPECT_FLOAT_EQ(tent.Evaluate(1.5f), 5.0f);
    EXPECT_FLOAT_EQ(tent.Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(tent.Evaluate(1.75f), 2.5f);
}

TEST(WaterTracerTemplate, SkinnedRibbonOfTwentyFiveBones) {
    sWaterTracerShape shape;
    auto made = MakeTemplate(shape);
    ASSERT_TRUE(made);
    // 48 rows of 5 divisions, the centre doubled: 6 vertices a row, 8 triangles a row pair.
    EXPECT_EQ(made->VertexTotal(), 288u);
    EXPECT_EQ(made->TriangleTotal(), 376u);
    EXPECT_EQ(made->Indices().size(), 1128u);
    EXPECT_EQ(made->Vertices().size(), 288u * 16u);
    EXPECT_STREQ(made->ShaderName(), "watertracerskined.mshd");

    // The first row pair: the left half, then the right half one vertex further on both rows.
    const std::vector<uint16_t> first(made->Indices().begin(), made->Indices().begin() + 24);
    EXPECT_EQ(first,
              (std::vector<uint16_t>{0, 6, 1, 6, 1, 7, 1, 7, 2, 7, 2, 8, 3, 9, 4, 9, 4, 10, 4, 10, 5, 10, 5, 11}));

    // Row 0 at the head: s = 0, bone 0 at -1 is the nearest (weight 0.2, bone 1 none).
    const float* v = made->Vertices().data();
    EXPECT_FLOAT_EQ(v[0], -1.0f); // across
    EXPECT_FLOAT_EQ(v[5], 0.0f);  // main
    EXPECT_FLOAT_EQ(v[6], 1.0f);  // next
    EXPECT_FLOAT_EQ(v[7], 0.5f);  // prev (bone 0 again) and main share the weight
    EXPECT_FLOAT_EQ(v[9], 0.0f);
    EXPECT_FLOAT_EQ(v[13], 0.0f); // u 0, w 1: at the head
    EXPECT_FLOAT_EQ(v[15], -1.0f);
    // The doubled centre: a = 0 on both sides.
    EXPECT_FLOAT_EQ(v[2 * 16 + 0], 0.0f);
    EXPECT_FLOAT_EQ(v[2 * 16 + 15], -1.0f);
    EXPECT_FLOAT_EQ(v[3 * 16 + 15], 1.0f);
    // The last row lies on the last bone (s = -24, as near as the summed row steps reach), the
    // next segment clamped to it.
    const float* tail = v + 287 * 16;
    EXPECT_NEAR(tail[2], 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(tail[5], 23.0f);
    EXPECT_FLOAT_EQ(tail[6], 24.0f);
    EXPECT_FLOAT_EQ(tail[11], 24.0f);
    EXPECT_NEAR(tail[8], 1.0f / 1.4f, 1e-5f); // weights 0.2, 1, 0.2
    // Row 3 (s = -72/47): bone 0 at 0.532 weighs 0.574, bone 1 at 0.468 weighs 0.626 and is main,
    // bone 2 beyond 1.25 none; divided by their sum 1.2.
    const float* row3 = v + 18 * 16;
    EXPECT_FLOAT_EQ(row3[5], 1.0f);
    EXPECT_NEAR(row3[7], 0.5744681f / 1.2f, 1e-5f);
    EXPECT_NEAR(row3[8], 0.6255319f / 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(row3[9], 0.0f);

    // Bone 0 draws nothing; bone 1 the first three rows (the fourth row's vertex rejects the next
    // triangle, its index 18 counted); the last bone the whole mesh.
    EXPECT_EQ(made->BoneTriangleCount(0), 0u);
    EXPECT_EQ(made->BoneVertexCount(0), 0u);
    EXPECT_EQ(made->BoneTriangleCount(1), 16u);
    EXPECT_EQ(made->BoneVertexCount(1), 19u);
    EXPECT_EQ(made->BoneTriangleCount(24), 376u);
    EXPECT_EQ(made->BoneVertexCount(24), 288u);
    for (int32_t b = 1; b < 25; ++b)
        EXPECT_GE(made->BoneTriangleCount(b), made->BoneTriangleCount(b - 1)) << b;
}

TEST(WaterTracerTemplate, RowDivisionsNarrowTowardsTheTail) {
    const std::vector<int32_t> flat = cWaterTracerTemplate::RowDivisions(25, 5, 0.0f);
    EXPECT_EQ(flat.size(), 48u);
    EXPECT_EQ(flat.front(), 5);
    const std::vector<int32_t> tapered = cWaterTracerTemplate::RowDivisions(25, 5, 1.0f);
    EXPECT_EQ(tapered.front(), 5);
    EXPECT_EQ(tapered.back(), 3);
    // Row 10: (1 - 10/47) x 5 = 3.94 gives 4; row 9: 4.04 gives 4; row 5: 4.47 gives 4.
    EXPECT_EQ(tapered[10], 4);
    EXPECT_EQ(tapered[5], 4);
    EXPECT_EQ(tapered[2], 5);
}

TEST(WaterTracerTemplate, LocalSpaceTrailFollowsItsWidthCurve) {
    cRefPtr<cLinearCurve> width;
    width.Attach(new cLinearCurve());
    width->AddKey(0.0f, 1.0f);
    width->AddKey(1.0f, 0.5f);
    sWaterTracerShape shape;
    shape.localSpace = true;
    shape.width = width.Get();
    shape.boneCount = 3; // 4 rows
    shape.horizDivisions = 4;
    shape.displacementScale = 0.1f;
    auto made = MakeTemplate(shape);
    ASSERT_TRUE(made);
    EXPECT_STREQ(made->ShaderName(), "watertracerstatic.mshd");
    EXPECT_EQ(made->VertexTotal(), 16u);
    EXPECT_EQ(made->TriangleTotal(), 18u);
    // Rows four vertices apart, no centre skip.
    const std::vector<uint16_t> first(made->Indices().begin(), made->Indices().begin() + 9);
    EXPECT_EQ(first, (std::vector<uint16_t>{0, 4, 1, 4, 1, 5, 1, 5, 2}));
    const cVector4& sphere = made->BoundingSphere();
    EXPECT_FLOAT_EQ(sphere.x, 0.0f);
    EXPECT_FLOAT_EQ(sphere.y, 0.05f);
    EXPECT_FLOAT_EQ(sphere.z, -4.0f);
    EXPECT_NEAR(sphere.w, 7.2111f, 1e-4f);
    // Row 0, first division: x = -1 x 6 x Width(0), the head fully opaque.
    const float* v = made->Vertices().data();
    EXPECT_FLOAT_EQ(v[0], -6.0f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
    EXPECT_FLOAT_EQ(v[4], 0.0f);
    EXPECT_FLOAT_EQ(v[6], 1.0f);
    // Row 2 (L = 2/3), last division: x = 6 x Width(2/3) = 4, z = -16/3, alpha 1 - sqrt(2/3).
    const float* row2 = v + (2 * 4 + 3) * 8;
    EXPECT_NEAR(row2[0], 4.0f, 1e-5f);
    EXPECT_NEAR(row2[2], -16.0f / 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(row2[4], 2.0f);
    EXPECT_NEAR(row2[5], 16.0f / 3.0f * 0.066f, 1e-6f);
    EXPECT_NEAR(row2[6], 1.0f - std::sqrt(2.0f / 3.0f), 1e-6f);
    EXPECT_NEAR(row2[7], 2.0f / 3.0f, 1e-6f);
    for (int32_t b = 0; b < 3; ++b)
        EXPECT_EQ(made->BoneTriangleCount(b), 0u);

    // A vertical power above 1 crowds the rows to the head (row 2 at (2/3)^2 of the length); one
    // below 1 leaves them evenly spaced.
    for (const auto& [power, along] : {std::pair{2.0f, 4.0f / 9.0f}, std::pair{0.5f, 2.0f / 3.0f}}) {
        shape.vertTessPower = power;
        auto powered = MakeTemplate(shape);
        ASSERT_TRUE(powered);
        EXPECT_NEAR(powered->Vertices()[(2 * 4 + 3) * 8 + 2], -8.0f * along, 1e-5f) << power;
    }
}

TEST(WaterTracerTemplate, RefusesShapesTheMeshCannotHold) {
    cRefPtr<cLinearCurve> width;
    width.Attach(new cLinearCurve());
    width->AddKey(0.0f, 1.0f);
    struct Case {
        const char* why;
        int32_t bones;
        int32_t divisions;
        float tessPower;
        bool localSpace;
        bool withWidth;
        const char* message;
    } cases[] = {
        {"one bone", 1, 5, 0.0f, false, false, "bone count 1 outside 2..40"},
        {"41 bones", 41, 5, 0.0f, false, false, "bone count 41 outside 2..40"},
        {"one division", 25, 1, 0.0f, false, false, "1 horizontal divisions"},
        {"even divisions", 25, 4, 0.0f, false, false, "no centre"},
        {"tapered skinned rows", 25, 5, 1.0f, false, false, "no centre"},
        {"local without width", 25, 5, 0.0f, true, false, "needs a Width curve"},
        {"too many vertices", 40, 900, 0.0f, true, true, "70200 vertices"},
    };
    SetDebugLogSink(Collect);
    for (const Case& c : cases) {
        g_log.clear();
        sWaterTracerShape shape;
        shape.boneCount = c.bones;
        shape.horizDivisions = c.divisions;
        shape.horizTessPower = c.tessPower;
        shape.localSpace = c.localSpace;
        shape.width = c.withWidth ? width.Get() : nullptr;
        EXPECT_FALSE(MakeTemplate(shape)) << c.why;
        ASSERT_EQ(g_log.size(), 1u) << c.why;
        EXPECT_NE(g_log[0].find(c.message), std::string::npos) << c.why << ": " << g_log[0];
    }
    SetDebugLogSink(nullptr);
    // The edges that fit.
    sWaterTracerShape two;
    two.boneCount = 2;
    EXPECT_TRUE(MakeTemplate(two));
    sWaterTracerShape forty;
    forty.boneCount = 40;
    EXPECT_TRUE(MakeTemplate(forty));
}

TEST(WaterTracer, DrawsFromTheThirdPointAndRingsAfterTheBoneCount) {
    auto shared = MakeTemplate(sWaterTracerShape{});
    TracerHolder tracer(shared.Get());
    EXPECT_STREQ(tracer->GetName().CStr(), "SkinedWaterTracer");
    // Along x at 10 units a second; the spacing is 10.
    const auto step = [&](int32_t i) {
        tracer->Update(static_cast<float>(i) * 0.1f, {static_cast<float>(i), 0, 0}, {1, 0, 0}, 1.0f);
    };
    step(0);
    EXPECT_EQ(tracer->PointsLaid(), 1u);
    EXPECT_EQ(tracer->DrawTriangleCount(), 0u);
    EXPECT_FLOAT_EQ(tracer->GetDissolve(), 0.0f);
    EXPECT_FALSE(tracer->IsShown());
    for (int32_t i = 1; i <= 10; ++i)
        step(i);
    EXPECT_EQ(tracer->PointsLaid(), 2u);
    EXPECT_TRUE(tracer->IsShown());
    EXPECT_EQ(tracer->DrawVertexCount(), 0u);
    EXPECT_FLOAT_EQ(tracer->GetDissolve(), 0.0f);
    for (int32_t i = 11; i <= 20; ++i)
        step(i);
    EXPECT_EQ(tracer->PointsLaid(), 3u);
    EXPECT_EQ(tracer->DrawVertexCount(), shared->BoneVertexCount(1));
    EXPECT_EQ(tracer->DrawTriangleCount(), shared->BoneTriangleCount(1));
    EXPECT_FLOAT_EQ(tracer->GetDissolve(), 1.0f);

    // The 26th point overwrites the first: the second point (x 10) is the oldest.
    for (int32_t i = 21; i <= 250; ++i)
        step(i);
    EXPECT_EQ(tracer->PointsLaid(), 26u);
    EXPECT_EQ(tracer->LivePointCount(), 25);
    const WaterTracerPoint* p = tracer->Newest();
    EXPECT_FLOAT_EQ(p->x, 250.0f);
    for (int32_t i = 0; i < 24; ++i)
        p = p->older;
    EXPECT_FLOAT_EQ(p->x, 10.0f);
    EXPECT_EQ(p->older, nullptr);
    EXPECT_EQ(tracer->DrawTriangleCount(), shared->TriangleTotal());
    // The sphere around the live points' box.
    EXPECT_FLOAT_EQ(tracer->Sphere().x, 130.0f);
    EXPECT_FLOAT_EQ(tracer->Sphere().w, 120.0f);
}

TEST(WaterTracer, BoneConstantsWalkFromTheNewestPoint) {
    auto shared = MakeTemplate(sWaterTracerShape{});
    TracerHolder tracer(shared.Get());
    tracer->SetFadeIn(1.0f);
    tracer->SetWidthRange(1.0f, 2.0f);
    tracer->Update(0.0f, {0, 0, 0}, {1, 0, 0}, 0.5f);
    tracer->Update(1.0f, {10, 0, 0}, {1, 0, 0}, 0.5f);
    tracer->Update(2.0f, {20, 0, 0}, {1, 0, 0}, 0.5f);
    tracer->Update(2.5f, {25, 0, 0}, {1, 0, 0}, 0.5f);
    // Point 2 was laid with the fade reached at 1 s: alpha 0.8 x 0.5 x 1; width (1 + 0.5) x 4.
    EXPECT_FLOAT_EQ(tracer->Newest()->alpha, 0.4f);
    EXPECT_FLOAT_EQ(tracer->Newest()->older->alpha, 0.0f); // laid while the fade was still 0
    for (int32_t pass = 0; pass < 14; ++pass)
        EXPECT_EQ(tracer->FillConstants(pass), pass == 4) << pass;
    const float* z0 = tracer->ZScale0();
    EXPECT_FLOAT_EQ(z0[0], 5.0f); // the newest point reaches the emitter
    EXPECT_FLOAT_EQ(z0[1], 1.5f);
    EXPECT_FLOAT_EQ(z0[2], 0.14f);
    const float* z1 = tracer->ZScale1();
    EXPECT_FLOAT_EQ(z1[0], 10.0f);
    EXPECT_FLOAT_EQ(z1[1], 1.0f / 6.0f);
    EXPECT_FLOAT_EQ(z1[2], 1.0f);
    EXPECT_FLOAT_EQ(z1[3], 2.5f);
    const float* b0 = tracer->BoneData0();
    const float* b1 = tracer->BoneData1();
    // Row 0: the newest point, stamped now (so not yet visible), 10 + 5 along the trail.
    EXPECT_FLOAT_EQ(b0[0], 20.0f);
    EXPECT_FLOAT_EQ(b0[2], 0.0f);
    EXPECT_FLOAT_EQ(b0[3], 6.0f);
    EXPECT_FLOAT_EQ(b1[0], 0.0f);
    EXPECT_FLOAT_EQ(b1[1], 0.0f);
    EXPECT_FLOAT_EQ(b1[2], 15.0f * 0.066f);
    // Row 2: the first point, alpha 0.1, last stamped at 1 s: 0.1 x (1 - 0.25 / 1.5).
    EXPECT_FLOAT_EQ(b0[8], 0.0f);
    EXPECT_NEAR(b1[8], 0.1f * (1.0f - 0.25f / 1.5f), 1e-6f);
    EXPECT_FLOAT_EQ(b1[9], -1.5f);
    EXPECT_FLOAT_EQ(b1[10], 0.0f);

    const struct {
        float x, z, heading;
    } headings[] = {{1, 0, 0}, {0, 1, kPi / 2}, {-1, 0, kPi}, {0, -1, 1.5f * kPi}, {1, -1, 1.75f * kPi}};
    for (const auto& h : headings)
        EXPECT_NEAR(cWaterTracer::Heading(h.x, h.z), h.heading, 1e-5f) << h.x << " " << h.z;
}

TEST(WaterTracer, AfterStopTheTrailFadesOut) {
    auto shared = MakeTemplate(sWaterTracerShape{});
    {
        // Before its second point a tracer lives whatever its state.
        TracerHolder young(shared.Get());
        young->Update(0.0f, {0, 0, 0}, {1, 0, 0}, 1.0f);
        young->Stop();
        young->Update(100.0f, {0, 0, 0}, {1, 0, 0}, 1.0f);
        EXPECT_TRUE(young->IsAlive());
    }
    TracerHolder tracer(shared.Get());
    tracer->SetLength(6.0f);
    for (int32_t i = 0; i <= 30; ++i)
        tracer->Update(static_cast<float>(i), {10.0f * static_cast<float>(i), 0, 0}, {1, 0, 0}, 1.0f);
    tracer->Stop();
    EXPECT_FLOAT_EQ(tracer->Newest()->alpha, 0.1f);
    // The newest point was last stamped at 30 s: dead once sqrt(age / 6) reaches 0.8 (3.84 s).
    tracer->Update(33.8f, {400, 0, 0}, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(tracer->IsAlive());
    EXPECT_FLOAT_EQ(tracer->Newest()->x, 300.0f);
    tracer->Update(33.85f, {400, 0, 0}, {1, 0, 0}, 1.0f);
    EXPECT_FALSE(tracer->IsAlive());

    // A local-space trail dies one second after Stop, its fade counting down.
    cRefPtr<cLinearCurve> width;
    width.Attach(new cLinearCurve());
    width->AddKey(0.0f, 1.0f);
    sWaterTracerShape local;
    local.localSpace = true;
    local.width = width.Get();
    auto localShared = MakeTemplate(local);
    TracerHolder rigid(localShared.Get());
    rigid->SetLocalSpace(true);
    rigid->Update(0.0f, {0, 0, 0}, {0, 0, 1}, 1.0f);
    rigid->Update(1.0f, {0, 0, 5}, {0, 0, 1}, 1.0f);
    EXPECT_EQ(rigid->DrawTriangleCount(), localShared->TriangleTotal());
    EXPECT_FLOAT_EQ(rigid->GetWorldMatrix().Translation().z, 5.0f);
    rigid->Stop();
    rigid->Update(1.5f, {0, 0, 5}, {0, 0, 1}, 1.0f);
    EXPECT_TRUE(rigid->IsAlive());
    EXPECT_FLOAT_EQ(rigid->MaterialFade(), 0.5f);
    rigid->Update(2.0f, {0, 0, 5}, {0, 0, 1}, 1.0f);
    EXPECT_FALSE(rigid->IsAlive());
}

TEST(WaterTracerPool, CompactionMovesTheLastBlockIntoTheGap) {
    cWaterTracerPool pool;
    std::vector<void*> slots;
    for (int32_t i = 0; i < 24; ++i)
        slots.push_back(pool.Allocate());
    EXPECT_EQ(pool.BlockCount(), 3);
    EXPECT_EQ(pool.Hint(), -1);
    EXPECT_EQ(cWaterTracerPool::BlockIndexOf(slots[20]), 2u);
    // A release lowers the hint to its block.
    pool.Release(slots[17]);
    EXPECT_EQ(pool.Hint(), 2);
    pool.Release(slots[9]);
    EXPECT_EQ(pool.Hint(), 1);
    EXPECT_EQ(pool.Allocate(), slots[9]);
    EXPECT_EQ(pool.Hint(), 2);
    slots[17] = pool.Allocate();
    // Empty the first block: the third moves into its place.
    for (int32_t i = 0; i < 8; ++i)
        pool.Release(slots[static_cast<size_t>(i)]);
    EXPECT_EQ(pool.Hint(), 0);
    pool.Compact();
    EXPECT_EQ(pool.BlockCount(), 2);
    EXPECT_EQ(pool.Hint(), -1);
    for (int32_t i = 16; i < 24; ++i)
        EXPECT_EQ(cWaterTracerPool::BlockIndexOf(slots[static_cast<size_t>(i)]), 0u) << i;
    EXPECT_EQ(cWaterTracerPool::BlockIndexOf(slots[8]), 1u);
    pool.Release(slots[20]);
    EXPECT_EQ(pool.Hint(), 0);
    EXPECT_EQ(pool.Allocate(), slots[20]);
    for (int32_t i = 8; i < 24; ++i)
        pool.Release(slots[static_cast<size_t>(i)]);
    EXPECT_EQ(pool.LiveCount(), 0);
}
