// The objectives overlay's list: primary objectives, then secondary ones, each numbered from 1,
// a hidden one only once completed; the selection steps and wraps, survives a rebuild while its
// objective is listed, ignores a request for one that is not; the numbers' colours by state; and
// a disabled toggle that keeps the overlay as it is.
#include "screens/map/Objectives.h"

#include "core/SingletonRegistry.h"
#include "core/math/Vector4.h"
#include "mission/Objective.h"
#include "mission/Objectives.h"
#include "screens/Counters.h"
#include "screens/views/InGameView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ObjectivesOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two primary and three secondary objectives, mixed, and a hidden one.
        objectives.Add(cString("p1"), cString("obj.p1"), MObjective::kPrimary, true);
        objectives.Add(cString("s1"), cString("obj.s1"), MObjective::kSecondary, true);
        objectives.Add(cString("h1"), cString("obj.h1"), MObjective::kHidden, true);
        objectives.Add(cString("s2"), cString("obj.s2"), MObjective::kSecondary, true);
        objectives.Add(cString("p2"), cString("obj.p2"), MObjective::kPrimary, true);
        objectives.Add(cString("s3"), cString("obj.s3"), MObjective::kSecondary, true);
        overlay.SetSource(&objectives);
        overlay.RebuildList();
    }
    void TearDown() override { DestroySingletons(); }

    std::vector<std::string> Listed() const {
        std::vector<std::string> out;
        for (const GIObjectives::sEntry& entry : overlay.Entries())
            out.push_back(std::string(entry.objective->text.CStr()) + "=" + std::to_string(entry.number));
        return out;
    }
    const MObjective* Objective(size_t index) const { return overlay.Entries()[index].objective; }

    MObjectives objectives{0};
    GIObjectives overlay;
};

} // namespace

TEST_F(ObjectivesOverlayTest, PrimaryThenSecondaryEachNumberedFromOneAndTheSelectionWraps) {
    EXPECT_EQ(Listed(), (std::vector<std::string>{"obj.p1=1", "obj.p2=2", "obj.s1=1", "obj.s2=2", "obj.s3=3"}));
    EXPECT_EQ(overlay.SelectedIndex(), 0);
    for (int32_t expected : {1, 2, 3, 4, 0, 1}) {
        overlay.SelectNext();
        EXPECT_EQ(overlay.SelectedIndex(), expected);
    }
    // A completed hidden objective joins nowhere: only types 0 and 1 are listed.
    objectives.Completed(cString("h1"), cString(), true);
    overlay.RebuildList();
    EXPECT_EQ(overlay.Entries().size(), 5u);
}

TEST_F(ObjectivesOverlayTest, TheSelectionFollowsItsObjectiveAndARequestForAnUnlistedOneChangesNothing) {
    overlay.SelectNext();
    overlay.SelectNext();
    ASSERT_EQ(std::string(Objective(2)->text.CStr()), "obj.s1");
    // A new primary objective moves s1 one place on; the selection goes with it.
    objectives.Add(cString("p3"), cString("obj.p3"), MObjective::kPrimary, true);
    overlay.RebuildList();
    EXPECT_EQ(overlay.SelectedIndex(), 3);
    EXPECT_EQ(std::string(Objective(3)->text.CStr()), "obj.s1");

    // The hidden objective is not listed: asking for it keeps s1 (the overlay's update applies it).
    const MObjective* hidden = objectives.Objectives()[2].get();
    ASSERT_EQ(std::string(hidden->text.CStr()), "obj.h1");
    overlay.shouldBeVisible = overlay.isShown = true;
    overlay.RequestObjective(hidden);
    overlay.Update(0.0f);
    EXPECT_EQ(overlay.SelectedIndex(), 3);
    overlay.RequestObjective(Objective(1));
    overlay.Update(0.0f);
    EXPECT_EQ(overlay.SelectedIndex(), 1);
}

TEST_F(ObjectivesOverlayTest, NumbersAreGreenWhenCompletedRedWhenFailedAndWhiteOtherwise) {
    EXPECT_EQ(GIObjectives::StateColour(MObjective::kCompleted), (cVector4{0.0f, 0.45f, 0.0f, 1.0f}));
    EXPECT_EQ(GIObjectives::StateColour(MObjective::kFailed), (cVector4{0.75f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(GIObjectives::StateColour(MObjective::kActive), (cVector4{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(ObjectivesOverlayTest, ADisabledToggleKeepsTheOverlayAsItIs) {
    ASSERT_TRUE(overlay.SetExpanded(true, false));
    EXPECT_TRUE(overlay.IsExpanded());
    overlay.toggleDisabled = true;
    EXPECT_FALSE(overlay.SetExpanded(false, false));
    EXPECT_TRUE(overlay.IsExpanded());
    overlay.toggleDisabled = false;
    EXPECT_TRUE(overlay.SetExpanded(false, false));
    EXPECT_FALSE(overlay.IsExpanded());
}

// Expanded, the overlay hides the HUD counters that show; collapsing brings back only those it hid
// (the score display the map covers stays hidden).
TEST_F(ObjectivesOverlayTest, ExpandedItHidesTheShownCountersAndCollapsedShowsThoseItHid) {
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->counters = std::make_unique<GICounters>();
    GICounters& counters = *g_InGameView->counters;
    counters.unitDisplayShown = true;
    counters.scores[3] = {};
    counters.Layout(true);
    const auto visible = [&counters](GICounters::ItemKind kind, int32_t counter) {
        const GICounters::Item* item = counters.FindItem(kind, counter);
        return item && item->Visible();
    };
    ASSERT_TRUE(visible(GICounters::ItemKind::kHitPoints, 0));
    ASSERT_FALSE(visible(GICounters::ItemKind::kScore, 3)) << "under the map";
    ASSERT_TRUE(overlay.SetExpanded(true, false));
    EXPECT_FALSE(visible(GICounters::ItemKind::kHitPoints, 0));
    counters.Layout(true);
    EXPECT_FALSE(visible(GICounters::ItemKind::kHitPoints, 0)) << "a new layout keeps the hiding";
    ASSERT_TRUE(overlay.SetExpanded(false, false));
    EXPECT_TRUE(visible(GICounters::ItemKind::kHitPoints, 0));
    EXPECT_FALSE(visible(GICounters::ItemKind::kScore, 3));
    counters.RestoreHiddenCounters();
    EXPECT_TRUE(visible(GICounters::ItemKind::kScore, 3)) << "the map's own hiding ends with the map";
    // Only the counters that showed are the overlay's: one under the map comes back with the map.
    counters.Layout(true);
    ASSERT_TRUE(overlay.SetExpanded(true, false));
    counters.RestoreHiddenCounters();
    EXPECT_TRUE(visible(GICounters::ItemKind::kScore, 3));
    EXPECT_FALSE(visible(GICounters::ItemKind::kHitPoints, 0));
    ASSERT_TRUE(overlay.SetExpanded(false, false));
    g_InGameView.reset();
}

TEST(ObjectivesOverlayLayout, TheMarkerBlinksWhileExpandedAndTheFrameGrowsWithTheText) {
    // 0.25 + 0.75 |cos(2 (t - t0))|: full at the start, 0.25 a quarter turn later.
    struct sCase {
        bool expanded;
        float t;
        float alpha;
    } cases[] = {{true, 10.0f, 1.0f},
                 {true, 10.0f + 3.14159265f / 4.0f, 0.25f},
                 {true, 10.0f + 3.14159265f / 6.0f, 0.625f},
                 {false, 10.0f + 3.14159265f / 4.0f, 1.0f}};
    for (const sCase& c : cases)
        EXPECT_NEAR(GIObjectives::MarkerAlpha(c.expanded, c.t, 10.0f), c.alpha, 1e-5f) << c.t;

    // Three lines of 18 px (of 720) under a top piece at (0.1, 0.2) of 0.4 x 0.01.
    const GIObjectives::sFrame frame = GIObjectives::FrameLayout(cVector3(0.1f, 0.2f, -5.0f), 0.4f, 0.01f, 0.025f, 3);
    EXPECT_FLOAT_EQ(frame.middleHeight, 0.075f);
    EXPECT_FLOAT_EQ(frame.middle.x, 0.101f);
    EXPECT_FLOAT_EQ(frame.middle.y, 0.21f);
    EXPECT_FLOAT_EQ(frame.bottom.x, 0.5f);
    EXPECT_FLOAT_EQ(frame.bottom.y, 0.295f);
    EXPECT_FLOAT_EQ(frame.text.x, 0.12f);
    EXPECT_FLOAT_EQ(frame.text.y, 0.21f);
    EXPECT_FLOAT_EQ(frame.text.z, -15.0f);
}
