#include "gui/elements/GuiAnimIcon.h"
#include "gui/elements/GuiLine.h"

#include "core/Clock.h"
#include "tools/texture/TextureWriter.h"

#include "GuiKindFixture.h"

#include <vector>

namespace {

// An application clock a test sets by hand, in milliseconds.
class cHandClock : public cClock {
public:
    void Reset() override {}
    void Tick() override {}
    void Pause() override {}
    void Resume() override {}
    cTimeValue GetCurrent() const override { return {ms, 1000}; }
    cTimeValue GetPrevious() const override { return {ms, 1000}; }
    cTimeValue GetElapsed() const override { return {0, 1000}; }
    cTimeValue Now() const override { return {ms, 1000}; }
    int64_t ms = 0;
};

class GuiLineTest : public cGuiKindTest {
protected:
    GuiLineTest() {
        const std::vector<uint8_t> tga = texturewriter::TgaBytes(texturewriter::MakePattern("white", 8, 8));
        folder.Write("pics/f.tga", std::string(tga.begin(), tga.end()));
        layer = Load("line");
    }
    std::vector<uint16_t> Segments(const cGuiLine& line) {
        return {line.Indices().begin(), line.Indices().begin() + 2 * (line.BuiltCount() - 1)};
    }
    cGuiLayer* layer = nullptr;
};

} // namespace

TEST_F(GuiLineTest, LayoutPointsDrawOneSegmentMovedByThePivot) {
    auto* marker = Find<cGuiLine>(layer, "Marker_Line");
    ASSERT_NE(marker, nullptr);
    EXPECT_STREQ(marker->GetClassName(), "cGuiLine");
    EXPECT_EQ(marker->DrawnVertices(), 2);
    EXPECT_EQ(marker->DrawnPrimitives(), 1);
    const auto& v = marker->Vertices();
    EXPECT_FLOAT_EQ(v[0].x, -0.1f);
    EXPECT_FLOAT_EQ(v[0].y, -0.2f);
    EXPECT_FLOAT_EQ(v[1].x, 0.4f);
    EXPECT_FLOAT_EQ(v[1].y, 0.375f - 0.2f);
    EXPECT_EQ(Segments(*marker), (std::vector<uint16_t>{0, 1}));
}

TEST_F(GuiLineTest, BuildsChainOntoEarlierPointsAndGrowOnlyWhenFull) {
    auto* route = Find<cGuiLine>(layer, "Route_Line");
    route->AddPoint(0.1f, 0.1f);
    route->BuildLine();
    EXPECT_EQ(route->DrawnVertices(), 1);
    EXPECT_EQ(route->DrawnPrimitives(), 0);
    route->AddPoint(0.2f, 0.1f);
    route->BuildLine();
    route->AddPoint(0.3f, 0.2f);
    route->AddPoint(0.4f, 0.2f);
    EXPECT_EQ(route->DrawnVertices(), 2) << "nothing drawn before the build";
    route->BuildLine();
    EXPECT_EQ(route->DrawnPrimitives(), 3);
    EXPECT_EQ(Segments(*route), (std::vector<uint16_t>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(route->BufferBuilds(), 0) << "four points fit the first buffers";
    route->BuildLine(); // nothing pending: nothing changes
    EXPECT_EQ(route->DrawnPrimitives(), 3);
    route->AddPoint(0.5f, 0.3f);
    route->BuildLine();
    EXPECT_EQ(route->Capacity(), 5);
    EXPECT_EQ(route->Vertices().size(), 10u);
    EXPECT_FLOAT_EQ(route->Vertices()[2].x, 0.3f) << "the built points were kept";
    EXPECT_EQ(Segments(*route), (std::vector<uint16_t>{0, 1, 1, 2, 2, 3, 3, 4}));
    route->Clear();
    EXPECT_EQ(route->DrawnVertices(), 0);
    EXPECT_EQ(route->DrawnPrimitives(), 0);
    EXPECT_EQ(route->Capacity(), 4);
    route->AddPoint(0.0f, 0.0f);
    route->AddPoint(1.0f, 0.0f);
    route->BuildLine();
    EXPECT_EQ(route->DrawnPrimitives(), 1);
    EXPECT_EQ(Segments(*route), (std::vector<uint16_t>{0, 1}));
}

TEST_F(GuiLineTest, LineStopsAtTheLastIndexablePoint) {
    auto* route = Find<cGuiLine>(layer, "Route_Line");
    for (int32_t i = 0; i < cGuiLine::kMaxPoints; ++i)
        ASSERT_TRUE(route->AddPoint(0.0f, static_cast<float>(i)));
    EXPECT_FALSE(route->AddPoint(1.0f, 1.0f));
    route->BuildLine();
    EXPECT_EQ(route->DrawnPrimitives(), cGuiLine::kMaxPoints - 1);
    EXPECT_EQ(route->Indices()[2 * cGuiLine::kMaxPoints - 3], 65535);
    EXPECT_FALSE(route->AddPoint(1.0f, 1.0f));
}

TEST_F(GuiLineTest, AnimatedIconStepsOnTheClockOncePerUpdate) {
    auto* clock = new cHandClock(); // the registry deletes it
    auto* spin = Find<cGuiAnimIcon>(layer, "Spin_AnimIcon");
    ASSERT_NE(spin, nullptr);
    EXPECT_STREQ(spin->GetClassName(), "cGuiIcon");
    EXPECT_EQ(spin->GetKind(), kGuiAnimIcon);
    EXPECT_EQ(spin->GetCurrentState(), 0);
    struct {
        int64_t ms;
        int32_t state;
    } const steps[] = {
        {0, 0},   // 100 ms have not passed since 0
        {101, 1}, // the first step
        {150, 1}, // within the interval
        {201, 1}, // 100 ms after 101, not more
        {202, 2},
        {600, 3}, // three intervals late: one step, no catching up
        {650, 3},
        {701, 0}, // looped
    };
    for (const auto& s : steps) {
        clock->ms = s.ms;
        spin->Update(0.0f);
        EXPECT_EQ(spin->GetCurrentState(), s.state) << s.ms;
    }
    auto* once = Find<cGuiAnimIcon>(layer, "Once_AnimIcon");
    auto* back = Find<cGuiAnimIcon>(layer, "Back_AnimIcon");
    auto* empty = Find<cGuiAnimIcon>(layer, "Empty_AnimIcon");
    EXPECT_EQ(back->GetCurrentState(), 2) << "a backward animation starts on its last frame";
    for (int64_t ms : {1000, 1200, 1400, 1600}) {
        clock->ms = ms;
        once->Update(0.05f);
        back->Update(0.05f);
        empty->Update(0.05f);
    }
    EXPECT_EQ(once->GetCurrentState(), 1);
    EXPECT_EQ(back->GetCurrentState(), 0);
    EXPECT_EQ(empty->GetStateCount(), 0);
    cGuiElement* copy = spin->Clone(layer);
    EXPECT_EQ(copy->GetKind(), kGuiAnimIcon);
    EXPECT_FLOAT_EQ(static_cast<cGuiAnimIcon*>(copy)->GetFPS(), 10.0f);
}
