// Tracer rounds' trails: the trace line's points as the owner moves, their ageing and widening, the
// texture animation, the strip's fades and head, the "Tracer" element's keys, and the part driven
// by a running effect.
#include "environment/effects/TracerElement.h"

#include "core/SingletonRegistry.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "gui/text/ParticleDefReader.h"
#include "gui/text/TextureAtlasManager.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include "support/FileHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct sExpectedPoint {
    float x;
    float width;
    float age;
};

void ExpectPoints(const cTraceLine& line, std::initializer_list<sExpectedPoint> expected) {
    ASSERT_EQ(line.PointCount(), static_cast<int32_t>(expected.size()));
    int32_t i = 0;
    for (const sExpectedPoint& e : expected) {
        const sTracePoint& p = line.Point(i);
        EXPECT_NEAR(p.position.x, e.x, 1e-5f) << "point " << i;
        EXPECT_FLOAT_EQ(p.position.y, 0.0f) << "point " << i;
        EXPECT_NEAR(p.width, e.width, 1e-5f) << "point " << i;
        EXPECT_NEAR(p.age, e.age, 1e-5f) << "point " << i;
        ++i;
    }
}

std::unique_ptr<cTraceLine, void (*)(cTraceLine*)> MakeLine(const sTraceLineSettings& settings) {
    return {cTraceLine::Create(&settings, nullptr), [](cTraceLine* line) { line->Release(); }};
}

} // namespace

TEST(TraceLine, PointsAreLaidEverySegmentBehindALiveEnd) {
    sTraceLineSettings s;
    s.capacity = 10;
    s.segmentLength = 2.0f;
    s.width = 0.5f;
    s.lifetime = 5.0f;
    s.growthAtBirth = s.growthAtEnd = 0.3f;
    auto line = MakeLine(s);
    line->AddPoint({0, 0, 0}, 0.0f);
    ExpectPoints(*line, {{0, 0.5f, 0}});
    // 3.5 segments from a single point: three fixed points and the live end, their ages between
    // the anchor's 0 and the live end's -0.1.
    line->AddPoint({7, 0, 0}, 0.1f);
    ExpectPoints(*line, {{0, 0.5f, 0}, {2, 0.5f, -0.1f * 2 / 7}, {4, 0.5f, -0.1f * 4 / 7}, {6, 0.5f, -0.1f * 6 / 7},
                         {7, 0.5f, -0.1f}});
    // The live end moves on from the last fixed point: less than a segment lays none.
    line->AddPoint({7.5f, 0, 0}, 0.2f);
    ExpectPoints(*line, {{0, 0.5f, 0}, {2, 0.5f, -0.1f * 2 / 7}, {4, 0.5f, -0.1f * 4 / 7}, {6, 0.5f, -0.1f * 6 / 7},
                         {7.5f, 0.5f, -0.2f}});
    // The width between an anchor that grew and a new point is interpolated like the age.
    line->Update(1.0f);
    line->AddPoint({9, 0, 0}, 0.0f);
    ASSERT_EQ(line->PointCount(), 6);
    EXPECT_NEAR(line->Point(4).position.x, 8.0f, 1e-5f);
    EXPECT_NEAR(line->Point(4).age, (1.0f - 0.1f * 6 / 7) * (1.0f - 2.0f / 3.0f), 1e-5f);
    EXPECT_NEAR(line->Point(4).width, 0.8f + (0.5f - 0.8f) * 2.0f / 3.0f, 1e-5f);
    // Non-finite points are ignored, and a stopped line takes none.
    line->AddPoint({NAN, 0, 0}, 0.0f);
    EXPECT_EQ(line->PointCount(), 6);
    line->Stop();
    line->AddPoint({20, 0, 0}, 0.0f);
    EXPECT_EQ(line->PointCount(), 6);
}

TEST(TraceLine, AFullRingDropsTheOldestPoint) {
    sTraceLineSettings s;
    s.capacity = 4;
    s.segmentLength = 1.0f;
    auto line = MakeLine(s);
    line->AddPoint({0, 0, 0}, 0.0f);
    line->AddPoint({3.5f, 0, 0}, 0.0f);
    ExpectPoints(*line, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3.5f, 0, 0}});
    // A jump across the world lays only what the ring keeps, at once.
    line->AddPoint({1e9f, 0, 0}, 0.0f);
    ExpectPoints(*line, {{1e9f - 3, 0, 0}, {1e9f - 2, 0, 0}, {1e9f - 1, 0, 0}, {1e9f, 0, 0}});

    // Without room a line takes nothing.
    s.capacity = 0;
    auto empty = MakeLine(s);
    empty->AddPoint({0, 0, 0}, 0.0f);
    empty->Update(0.1f);
    EXPECT_EQ(empty->PointCount(), 0);
}

TEST(TraceLine, PointsWidenFasterWithAgeAndExpire) {
    sTraceLineSettings s;
    s.width = 0.5f;
    s.growthAtBirth = 1.0f;
    s.growthAtEnd = 3.0f;
    s.lifetime = 2.0f;
    s.segmentLength = 100.0f;
    auto line = MakeLine(s);
    line->AddPoint({0, 0, 0}, 0.0f);
    // Growth 1 + (3 - 1) x age / 2 per second, at the age after the step.
    line->Update(0.5f);
    ExpectPoints(*line, {{0, 0.5f + 0.5f * 1.5f, 0.5f}});
    line->Update(1.0f);
    ExpectPoints(*line, {{0, 1.25f + 1.0f * 2.5f, 1.5f}});
    // The bounds are the box of the points: centre and half its diagonal.
    line->AddPoint({6, 8, 0}, 0.0f);
    line->Update(0.0f);
    EXPECT_EQ(line->GetLocalBoundingSphere(), (cVector4{3, 4, 0, 5}));
    // The older point passes the lifetime and goes; the newer stays.
    line->Update(0.6f);
    ASSERT_EQ(line->PointCount(), 1);
    EXPECT_FLOAT_EQ(line->Point(0).position.y, 8.0f);
    line->Update(1.5f);
    EXPECT_EQ(line->PointCount(), 0);
}

TEST(TraceLine, TheTextureAnimatesWithinItsFrames) {
    // Frames 0 to 5 at 2 per second of range: (5 - 0) x 2 x 0.05 = half a frame per step, a long
    // frame counting as 0.05 s.
    sTraceLineSettings s;
    s.animated = true;
    s.firstFrame = 0;
    s.lastFrame = 5;
    s.frameRate = 2.0f;
    struct sCase {
        bool looping;
        int steps;
        float time;
        int current;
        int next;
    };
    const sCase cases[] = {
        {true, 1, 0.5f, 0, 1},
        {true, 11, 5.5f, 5, 0}, // the last frame blends into the first
        {true, 12, 0.0f, 0, 1}, // where that blend ended: no jump
        {true, 15, 1.5f, 1, 2},
        {false, 9, 4.5f, 4, 5},
        {false, 30, 4.999f, 4, 5}, // held on the last frame
    };
    for (const sCase& c : cases) {
        s.looping = c.looping;
        auto line = MakeLine(s);
        for (int i = 0; i < c.steps; ++i)
            line->Update(i % 2 ? 0.05f : 1.0f);
        EXPECT_NEAR(line->AnimationTime(), c.time, 1e-4f) << c.steps;
        EXPECT_EQ(line->CurrentFrame(), c.current) << c.steps;
        EXPECT_EQ(line->NextFrame(), c.next) << c.steps;
        EXPECT_NEAR(line->AnimationFraction(), c.time - static_cast<float>(c.current), 1e-4f) << c.steps;
    }
    // One frame only: nothing to run through (the lap would be empty).
    s.lastFrame = 0;
    auto still = MakeLine(s);
    still->Update(0.05f);
    EXPECT_EQ(still->CurrentFrame(), 0);
    EXPECT_EQ(still->NextFrame(), 0);
}

class TracerVerticesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ribbon.u1 = 0.25f;
        ribbon.u2 = 0.5f;
        s.frames = {&ribbon};
        s.capacity = 16;
        s.segmentLength = 1.0f;
        s.lifetime = 2.0f;
        s.tileLength = 0.5f;
        s.width = 0.5f;
        s.colour = 0xFF102030u;
        line.reset(cTraceLine::Create(&s, nullptr));
        // Eight points along x, 0 to 6 one apart and the live end at 6.5, half a second old.
        line->AddPoint({0, 0, 0}, 0.0f);
        line->AddPoint({6.5f, 0, 0}, 0.0f);
        line->Update(0.5f);
    }
    void TearDown() override { line.release()->Release(); }

    cTextureAtlasItem ribbon{cString("fx.ats"), nullptr, cString("ribbon")};
    sTraceLineSettings s;
    std::unique_ptr<cTraceLine> line;
    std::vector<sTraceVertex> vertices;
    const cVector3 right{0, 0, 1};
    const cVector3 up{0, 1, 0};
};

TEST_F(TracerVerticesTest, BothEndsFadeOut) {
    line->BuildVertices(right, up, vertices);
    ASSERT_EQ(vertices.size(), 16u);
    // (2 - 0.5) x 255 / 2 x (1 - (i / 8 - 1)^2), the last five also x (1 - (i - 2) / 5).
    const int alphas[8] = {0, 45, 84, 93, 86, 66, 36, 0};
    for (int i = 0; i < 8; ++i) {
        for (int side = 0; side < 2; ++side) {
            const sTraceVertex& v = vertices[static_cast<size_t>(2 * i + side)];
            EXPECT_EQ(v.colour >> 24, static_cast<uint32_t>(alphas[i])) << i;
            EXPECT_EQ(v.colour & 0xFFFFFFu, 0x102030u);
            EXPECT_FLOAT_EQ(v.position[0], i < 7 ? static_cast<float>(i) : 6.5f);
            EXPECT_FLOAT_EQ(v.direction[0], 1.0f) << i; // the newest keeps the last direction
            EXPECT_FLOAT_EQ(v.frames[0], side ? 0.5f : 0.25f);
            EXPECT_FLOAT_EQ(v.frames[1], 2.0f * static_cast<float>(i)); // i segments over a 0.5 tile
            EXPECT_FLOAT_EQ(v.width, side ? -0.5f : 0.5f);
        }
    }
    // Opacity scales the whole ribbon.
    line->SetOpacity(0.5f);
    line->BuildVertices(right, up, vertices);
    EXPECT_EQ(vertices[6].colour >> 24, 47u); // 93.23 / 2
    // The texture stays on a point when older points leave: fixed points at 7 and 8 from the
    // anchor at 6, then 0 to 6 age out; the first left keeps its v of 7 segments.
    line->Update(1.4f);
    line->AddPoint({8.5f, 0, 0}, 0.0f);
    line->Update(0.2f);
    ASSERT_EQ(line->PointCount(), 3);
    line->BuildVertices(right, up, vertices);
    EXPECT_FLOAT_EQ(vertices[0].position[0], 7.0f);
    EXPECT_FLOAT_EQ(vertices[1].frames[1], 14.0f);
}

TEST_F(TracerVerticesTest, FewerThanTwoPointsDrawNothing) {
    auto single = MakeLine(s);
    single->AddPoint({0, 0, 0}, 0.0f);
    single->BuildVertices(right, up, vertices);
    EXPECT_TRUE(vertices.empty());
}

TEST_F(TracerVerticesTest, TheHeadReachesBackAndGlowsThenFades) {
    cTextureAtlasItem head{cString("fx.ats"), nullptr, cString("head")};
    head.u1 = 0.1f, head.v1 = 0.2f, head.u2 = 0.3f, head.v2 = 0.4f;
    s.head = true;
    s.headItem = &head;
    s.glowItem = nullptr; // the whole texture
    s.headColour = 0xFFFFFFFFu;
    s.glowColour = 0x87FF8032u;
    s.headLength = 4.0f;
    s.glowSize = 0.8f;
    s.headFadeStart = 1.6f;
    s.headFadeLength = 0.4f;
    line->BuildVertices(right, up, vertices);
    ASSERT_EQ(vertices.size(), 16u + cTraceLine::kHeadVertices);
    const sTraceVertex* h = &vertices[16];
    // The head quad: the front pair, then the pair 4 back along the ribbon.
    const float xs[4] = {6.5f, 6.5f, 2.5f, 2.5f};
    const float us[4] = {0.1f, 0.3f, 0.1f, 0.3f};
    const float vs[4] = {0.2f, 0.2f, 0.4f, 0.4f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(h[k].position[0], xs[k]) << k;
        EXPECT_FLOAT_EQ(h[k].frames[0], us[k]) << k;
        EXPECT_FLOAT_EQ(h[k].frames[1], vs[k]) << k;
        EXPECT_FLOAT_EQ(h[k].width, k % 2 ? -0.5f : 0.5f) << k;
        EXPECT_EQ(h[k].colour, 0xFFFFFFFFu) << k;
    }
    // Two joining vertices repeat the quad's last and the glow's first.
    EXPECT_EQ(std::memcmp(&h[4], &h[3], sizeof(sTraceVertex)), 0);
    EXPECT_EQ(std::memcmp(&h[5], &h[6], sizeof(sTraceVertex)), 0);
    // The glow: four corners of the camera's plane (up -+ right, then down -+ right) at the front.
    const float corners[4][3] = {{0, 1, -1}, {0, 1, 1}, {0, -1, -1}, {0, -1, 1}};
    for (int k = 0; k < 4; ++k) {
        const sTraceVertex& g = h[6 + k];
        EXPECT_FLOAT_EQ(g.position[0], 6.5f);
        for (int a = 0; a < 3; ++a)
            EXPECT_FLOAT_EQ(g.direction[a], corners[k][a]) << k;
        EXPECT_FLOAT_EQ(g.width, 0.8f);
        EXPECT_EQ(g.colour, 0x87FF8032u);
        EXPECT_FLOAT_EQ(g.frames[0], k % 2 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(g.frames[1], k < 2 ? 0.0f : 1.0f);
    }

    // Fading over the last 0.4 s from 1.6 s: a quarter of the way at 1.7 s, gone after 2 s.
    EXPECT_EQ(line->HeadAlpha(), 255);
    line->Update(1.2f);
    EXPECT_EQ(line->HeadAlpha(), 191);
    line->AddPoint({7.5f, 0, 0}, 0.0f);
    line->BuildVertices(right, up, vertices);
    ASSERT_GT(vertices.size(), static_cast<size_t>(cTraceLine::kHeadVertices));
    EXPECT_EQ(vertices[vertices.size() - 10].colour >> 24, 191u);
    EXPECT_EQ(vertices.back().colour >> 24, 101u); // 135 x 191 / 255
    // A hidden head adds nothing: the nine points (a fixed one laid at 7) alone.
    line->HideHead();
    line->BuildVertices(right, up, vertices);
    EXPECT_EQ(vertices.size(), 18u);
    // Past the fade the head is clear, not wrapped round to bright.
    line->Update(0.5f);
    EXPECT_EQ(line->HeadAlpha(), 0);
}

class TracerElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        // cloud_snake, a ribbon of frames 000 to 005 (and a stray 007, and an item of the ribbon's
        // plain name), the bullet's sprites.
        atlases = new cTextureAtlasManager();
        std::string text = "TextureAtlas fx.dds\n{\n";
        auto item = [&](const std::string& name, float u1) {
            text += "TextureItem fx/" + name + "\n{\nParam U1 " + std::to_string(u1) +
                    "\nParam V1 0\nParam U2 " + std::to_string(u1 + 0.1f) + "\nParam V2 1\n}\n";
        };
        item("cloud_snake.dds", 0.0f);
        for (int i = 0; i < 6; ++i)
            item("trail00" + std::to_string(i) + ".dds", 0.1f * static_cast<float>(i + 1));
        item("trail007.dds", 0.8f);
        // A plain item of the sequence's own name, which a sequence leaves out.
        item("trail.dds", 0.95f);
        item("tr_bullet.dds", 0.9f);
        item("tr_glow_add", 0.5f);
        cParticleDefReader reader;
        reader.SetText(text.data(), text.size());
        ASSERT_TRUE(atlases->ParseAtlas(reader, "fx.ats"));
    }
    void TearDown() override {
        context.Close();
        DestroySingletons();
    }

    cRefPtr<MTracerPartDef> Load(const char* lua) {
        EXPECT_EQ(context.DoString(lua), 0);
        cRefPtr<MTracerPartDef> def = Adopt(new MTracerPartDef());
        def->Load(context.Globals().Field("E"));
        return def;
    }

    cScriptContext context;
    cTextureAtlasManager* atlases = nullptr;
};

TEST_F(TracerElementTest, KeysAndTheirDefaults) {
    const auto plain = Load(R"(E = { Type = "Tracer" })");
    const sTraceLineSettings& d = plain->Settings();
    EXPECT_EQ(plain->GetKind(), cEffectPartBase::kKindTracer);
    EXPECT_EQ(d.capacity, 10);
    EXPECT_FLOAT_EQ(d.segmentLength, 1.0f);
    EXPECT_FLOAT_EQ(d.lifetime, 1.0f);
    EXPECT_FLOAT_EQ(d.width, 0.0f);
    EXPECT_FLOAT_EQ(d.tileLength, 1.0f);
    EXPECT_FALSE(d.head);
    EXPECT_FALSE(d.animated);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_STREQ(d.frames[0]->Name().CStr(), "fx/cloud_snake");
    EXPECT_FLOAT_EQ(d.headItem->u1, 0.9f);
    EXPECT_FLOAT_EQ(d.glowItem->u1, 0.5f);
    EXPECT_EQ(d.headColour, 0xFFFFFFFFu);
    EXPECT_EQ(d.glowColour, 0x87FF8032u);
    EXPECT_EQ(d.colour, 0u);
    EXPECT_FLOAT_EQ(d.headLength, 16.0f);
    EXPECT_FLOAT_EQ(d.glowSize, 0.8f);
    EXPECT_FLOAT_EQ(d.headFadeStart, 1.6f);
    EXPECT_FLOAT_EQ(d.headFadeLength, 2.0f - 1.6f);
    EXPECT_EQ(d.firstFrame, 0);
    EXPECT_EQ(d.lastFrame, 0);

    const auto set = Load(R"(E = { Type = "Tracer", Width = 4, WidthSpeed = 1, WidthSpeedEnd = 3, MaxSegmentNum = 20,
        MinSegmentLength = 8, SegmentLifeTime = 0.5, OuterColor = { 255, 200, 100, 180 }, AnimOnOff = true,
        AnimLoop = true, AnimStartFrame = 2, AnimPlaySpeed = 10, TextureName = "trail.dds", ShowBullet = true,
        TailLength = 6, HeadRadius = 1.5, BulletLifeTime = 3, BulletFadeBegin = 1, TailColor = { 1, 2, 3, 4 },
        HeadColor = { 5, 6, 7, 8 }, UVTileLength = 12 })");
    const sTraceLineSettings& t = set->Settings();
    EXPECT_FLOAT_EQ(t.width, 2.0f); // "Width" 4: 2 either side
    EXPECT_FLOAT_EQ(t.growthAtBirth, 1.0f);
    EXPECT_FLOAT_EQ(t.growthAtEnd, 3.0f);
    EXPECT_EQ(t.capacity, 20);
    EXPECT_FLOAT_EQ(t.segmentLength, 8.0f);
    EXPECT_FLOAT_EQ(t.lifetime, 0.5f);
    EXPECT_EQ(t.colour, 0xB4FFC864u);
    EXPECT_TRUE(t.animated);
    EXPECT_TRUE(t.looping);
    EXPECT_EQ(t.firstFrame, 2);
    EXPECT_EQ(t.lastFrame, 2); // the end frame defaults to the start
    EXPECT_FLOAT_EQ(t.frameRate, 10.0f);
    // Frames 000 to 005 exist: six frames, whatever follows the gap, and not the plain "trail.dds".
    ASSERT_EQ(t.frames.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(t.frames[i]->u1, 0.1f * static_cast<float>(i + 1), 1e-5f);
    EXPECT_TRUE(t.head);
    EXPECT_FLOAT_EQ(t.headLength, 6.0f);
    EXPECT_FLOAT_EQ(t.glowSize, 1.5f);
    EXPECT_FLOAT_EQ(t.headFadeStart, 1.0f);
    EXPECT_FLOAT_EQ(t.headFadeLength, 2.0f);
    EXPECT_EQ(t.headColour, 0x04010203u);
    EXPECT_EQ(t.glowColour, 0x08050607u);
    EXPECT_FLOAT_EQ(t.tileLength, 12.0f);

    // A name that is no sequence is one item; an unknown one none, and texts of the wrong type
    // fall back to the defaults.
    EXPECT_EQ(Load(R"(E = { TextureName = "tr_bullet.dds" })")->Settings().frames.size(), 1u);
    EXPECT_TRUE(Load(R"(E = { TextureName = "missing.dds" })")->Settings().frames.empty());
    const auto wrong = Load(R"(E = { TextureName = 5, BulletTailTexture = {}, BulletHeadTexture = 1 })");
    ASSERT_EQ(wrong->Settings().frames.size(), 1u);
    EXPECT_FLOAT_EQ(wrong->Settings().frames[0]->u1, 0.0f);
    EXPECT_FLOAT_EQ(wrong->Settings().glowItem->u1, 0.5f);
    // A hostile ring size is bounded both ways.
    EXPECT_EQ(Load(R"(E = { MaxSegmentNum = 1e9 })")->Settings().capacity, 4096);
    EXPECT_EQ(Load(R"(E = { MaxSegmentNum = -3 })")->Settings().capacity, 0);
}

TEST_F(TracerElementTest, OnlyMadeWithinItsRadius) {
    EXPECT_EQ(context.DoString(R"(
        Near = { Trail = { Type = "Tracer", Autostart = true, NoFilterDist = 100 } }
        Far = { Trail = { Type = "Tracer", Autostart = true } })"),
              0);
    cRefPtr<cEffectDef> near = Adopt(new cEffectDef());
    near->Load(context.Globals().Field("Near"));
    cRefPtr<cEffectDef> far = Adopt(new cEffectDef());
    far->Load(context.Globals().Field("Far"));
    ASSERT_EQ(far->ElementCount(), 1);
    // Its own filter never passes: without a radius a tracer-only effect is never made.
    EXPECT_FALSE(far->IsActiveFor({10, 0, 0}, nullptr));
    EXPECT_EQ(CreateEffectAt(far.Get(), {10, 0, 0}), nullptr);
    EXPECT_TRUE(near->IsActiveFor({10, 0, 0}, nullptr));
    EXPECT_FALSE(near->IsActiveFor({0, 0, 100}, nullptr));
}

TEST_F(TracerElementTest, TheEffectDrawsTheTrailAndItFadesWhenStopped) {
    EXPECT_EQ(context.DoString(R"(E = { Name = "Tracer", Trail = { Type = "Tracer", Autostart = true,
        NoFilterDist = 1000, MinSegmentLength = 2, SegmentLifeTime = 0.5, MaxSegmentNum = 30 } })"),
              0);
    cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
    def->Load(context.Globals().Field("E"));
    cEffect* effect = CreateEffectAt(def.Get(), {0, 0, 0});
    ASSERT_NE(effect, nullptr);
    cEffectRegistry* registry = GetEffectRegistry();
    // A round at 130 m/s along x for 0.1 s, moved by its owner each frame.
    for (int i = 0; i <= 10; ++i) {
        effect->SetPosition({static_cast<float>(i) * 1.3f, 0, 0});
        registry->Update(0.01f, nullptr);
    }
    cEffectPartBase* part = effect->FindPart(cEffectPartBase::kKindTracer);
    ASSERT_NE(part, nullptr);
    cTraceLine* line = static_cast<MTracerInstance*>(part)->Line();
    EXPECT_STREQ(line->GetName().CStr(), "TraceLine");
    // Points every 2 from 0 to 12 and the live end at 13.
    ASSERT_EQ(line->PointCount(), 8);
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(line->Point(i).position.x, 2.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(line->Point(7).position.x, 13.0f);
    EXPECT_NEAR(line->Point(7).age, 0.0f, 1e-6f);
    EXPECT_NEAR(line->Point(0).age, 0.1f, 1e-5f);
    part->SetIntensity(0.25f);
    EXPECT_FLOAT_EQ(static_cast<MTracerInstance*>(part)->Intensity(), 0.25f);
    part->Release();

    // The round is gone: the trail takes no more points and ages out, then the effect ends.
    effect->SetPosition({50, 0, 0});
    effect->StopAndRelease();
    effect->Release();
    registry->Update(0.1f, nullptr);
    EXPECT_EQ(registry->EffectCount(), 1);
    EXPECT_EQ(line->PointCount(), 8);
    for (int i = 0; i < 10 && registry->EffectCount() > 0; ++i)
        registry->Update(0.1f, nullptr);
    EXPECT_EQ(registry->EffectCount(), 0);
}
