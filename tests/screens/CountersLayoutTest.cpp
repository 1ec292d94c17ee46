// The counters' items and their two hidings: the map hides those in the right part and gives them
// back on closing, the support manager's panels hide those at the left and give them back, and a
// new layout keeps the marks of the items that stay.
#include "screens/Counters.h"

#include "net/messages/SessionMsgs.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/DataLayout.h"

#include <gtest/gtest.h>

namespace {

using Kind = GICounters::ItemKind;

// A screen with the hit-point display, score displays 3 and 7 and a running countdown.
void Fill(GICounters& counters) {
    counters.unitDisplayShown = true;
    counters.scores[7].title = cString("b");
    counters.scores[3].title = cString("a");
    counters.SetTimer(30.0f);
    counters.UpdateTimer(0.0f);
}

bool Visible(const GICounters& counters, Kind kind, int32_t counter = 0) {
    const GICounters::Item* item = counters.FindItem(kind, counter);
    return item && item->Visible();
}

} // namespace

TEST(GICountersLayout, EachShownDisplayGetsAnItemAtItsPlace) {
    GICounters counters;
    Fill(counters);
    counters.Layout(false);
    ASSERT_EQ(counters.Items().size(), 4u);
    EXPECT_EQ(counters.Items()[0].kind, Kind::kHitPoints);
    EXPECT_FLOAT_EQ(counters.Items()[0].x, GICounters::kHitPointsX);
    EXPECT_EQ(counters.Items()[1].counter, 3) << "score displays by number";
    EXPECT_EQ(counters.Items()[2].counter, 7);
    EXPECT_FLOAT_EQ(counters.Items()[2].x, GICounters::kScoresX);
    EXPECT_EQ(counters.Items()[3].kind, Kind::kCountdown);
    for (const GICounters::Item& item : counters.Items())
        EXPECT_TRUE(item.Visible());

    // A display that goes loses its item.
    MCounterMsg hide;
    hide.operation = 1;
    hide.value = 3;
    hide.closing = true;
    counters.ApplyCounter(hide);
    counters.unitDisplayShown = false;
    counters.UpdateTimer(30.0f);
    ASSERT_FALSE(counters.timerShown);
    counters.Layout(false);
    ASSERT_EQ(counters.Items().size(), 1u);
    EXPECT_EQ(counters.FindItem(Kind::kScore, 3), nullptr);
    EXPECT_EQ(counters.FindItem(Kind::kHitPoints), nullptr);
    EXPECT_EQ(counters.FindItem(Kind::kCountdown), nullptr) << "the countdown ran out";
    EXPECT_NE(counters.FindItem(Kind::kScore, 7), nullptr);
}

TEST(GICountersLayout, TheMapHidesTheRightPartAndGivesItBack) {
    GICounters counters;
    Fill(counters);
    counters.Layout(true);
    EXPECT_TRUE(Visible(counters, Kind::kHitPoints));
    EXPECT_TRUE(Visible(counters, Kind::kCountdown)) << "0.45 lies left of the map's part";
    EXPECT_FALSE(Visible(counters, Kind::kScore, 3));
    EXPECT_FALSE(Visible(counters, Kind::kScore, 7));
    // Laid out again with the map still up, the hidden items stay hidden.
    counters.Layout(false);
    EXPECT_FALSE(Visible(counters, Kind::kScore, 7));
    // The covering hiding does not give the map's items back.
    counters.RestoreHidden();
    EXPECT_FALSE(Visible(counters, Kind::kScore, 7));
    counters.RestoreHiddenCounters();
    for (const GICounters::Item& item : counters.Items())
        EXPECT_TRUE(item.Visible());
}

TEST(GICountersLayout, TheOverlaysCoverTheLeftItemsUpToTheLayoutsLimit) {
    const struct {
        const char* what;
        bool overlay;
        bool narrow;
        bool hitPoints; // visible after the hiding
        bool countdown;
    } cases[] = {
        {"no overlay hides nothing", false, false, true, true},
        {"the wide layout covers up to 0.2", true, false, false, true},
        {"the 4:3 layout covers up to 0.35", true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GICounters counters;
        Fill(counters);
        counters.Layout(false);
        counters.HideCoveredCounters(c.overlay, c.narrow);
        EXPECT_EQ(Visible(counters, Kind::kHitPoints), c.hitPoints);
        EXPECT_EQ(Visible(counters, Kind::kCountdown), c.countdown);
        EXPECT_TRUE(Visible(counters, Kind::kScore, 7));
        // Laid out again, a covered item stays covered.
        counters.Layout(false);
        EXPECT_EQ(Visible(counters, Kind::kHitPoints), c.hitPoints);
        counters.RestoreHiddenCounters();
        EXPECT_EQ(Visible(counters, Kind::kHitPoints), c.hitPoints) << "the map's restore leaves the covered ones";
        counters.RestoreHidden();
        EXPECT_TRUE(Visible(counters, Kind::kHitPoints));
    }
}

namespace {

// A box of the layout's reference screen: left, top, right, bottom.
struct sBox {
    float x0, y0, x1, y1;
    bool Overlaps(const sBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Holds(const sBox& o) const { return x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1; }
};

// The element's box, moved by its group's place and turned about its pivot.
sBox BoxOf(const cScriptValue& element, float groupX = 0.0f, float groupY = 0.0f) {
    const cScriptValue pos = element.Field("Pos");
    const cScriptValue size = element.Field("Size");
    const cScriptValue pivot = element.Field("Pivot");
    const float w = size.Index(1).ToFloat(), h = size.Index(2).ToFloat();
    const float x = groupX + pos.Index(1).ToFloat() - (pivot.IsTable() ? pivot.Index(1).ToFloat() * w : 0.0f);
    const float y = groupY + pos.Index(2).ToFloat() - (pivot.IsTable() ? pivot.Index(2).ToFloat() * h : 0.0f);
    return {x, y, x + w, y + h};
}

// A frame box draws its border pieces at their own sizes: borders larger than the box grow it past
// its Size (the default borders are 0.058 across and 0.078 down), so a box that must stay where its
// Size puts it names borders that fit.
bool BordersFit(const cScriptValue& frame) {
    const cScriptValue x = frame.Field("FrameSizesX");
    const cScriptValue y = frame.Field("FrameSizesY");
    const cScriptValue size = frame.Field("Size");
    return x.IsTable() && y.IsTable() && x.Index(1).ToFloat() + x.Index(2).ToFloat() <= size.Index(1).ToFloat() &&
           y.Index(1).ToFloat() + y.Index(2).ToFloat() <= size.Index(2).ToFloat();
}

} // namespace

// The shipped layouts, as the code places them: the countdown's box keeps clear of every element of
// the support info panel at the top of the middle and of the mission's caption below it, and its
// label and time lie inside the box.
TEST(GICountersLayout, TheCountdownBoxKeepsClearOfTheSupportPanelAndHoldsItsTexts) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    const std::string common = DataLayout("_Common");
    ASSERT_FALSE(common.empty());
    ASSERT_EQ(context.DoString(common.c_str()), 0);
    ASSERT_EQ(context.DoString(DataLayout("GUI_counters").c_str()), 0);
    const cScriptValue group = context.Globals().Field("GuiScreen").Field("counters_countdown_Group");
    ASSERT_TRUE(group.IsTable());
    const float groupY = group.Field("Pos").Index(2).ToFloat();
    const sBox frame = BoxOf(group.Field("countdown_FrameBox"), GICounters::kCountdownX, groupY);
    EXPECT_TRUE(BordersFit(group.Field("countdown_FrameBox")));
    for (const char* text : {"countdown_label_Text", "countdown_time_Text"})
        EXPECT_TRUE(frame.Holds(BoxOf(group.Field(text), GICounters::kCountdownX, groupY))) << text;
    ASSERT_EQ(context.DoString(DataLayout("GUI_support_infopanel").c_str()), 0);
    const cScriptValue panel = context.Globals().Field("GuiScreen");
    for (const char* name : {"keret_FrameBox", "unit_name_Text", "resource_Text", "vilagos_Icon", "sotet_Icon",
                             "piros_Icon", "support_Icon"}) {
        ASSERT_TRUE(panel.Field(name).IsTable()) << name;
        const sBox box = BoxOf(panel.Field(name));
        EXPECT_FALSE(frame.Overlaps(box)) << name << " " << box.x0 << " " << box.y0 << " " << box.x1 << " "
                                          << box.y1;
    }
    ASSERT_EQ(context.DoString(DataLayout("GUI_narrative").c_str()), 0);
    const cScriptValue title = context.Globals().Field("GuiScreen").Field("MissionInfoTitle_Group");
    ASSERT_TRUE(title.IsTable());
    const cScriptValue titlePos = title.Field("Pos");
    const cScriptValue caption = title.Field("textbox_obj_FrameBox");
    EXPECT_TRUE(BordersFit(caption));
    EXPECT_FALSE(frame.Overlaps(BoxOf(caption, titlePos.Index(1).ToFloat(), titlePos.Index(2).ToFloat())));
}

// The power-up display moves its whole name-tile layout left by 0.3 while it is open and by 0.1 or
// 0.25 while it is closed: at every one of those places the caps and a long name's tile stay on the
// screen and clear of the support panel's frame in the middle, and the name is centred on the
// place the display gives it (half its width left of the right cap).
TEST(GICountersLayout, ThePowerUpNameTileStaysOnTheScreenWhereverTheDisplayMovesIt) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString(DataLayout("_Common").c_str()), 0);
    ASSERT_EQ(context.DoString(DataLayout("GUI_support_infopanel").c_str()), 0);
    const sBox support = BoxOf(context.Globals().Field("GuiScreen").Field("keret_FrameBox"));
    ASSERT_EQ(context.DoString(DataLayout("GUI_powerups_info").c_str()), 0);
    const cScriptValue group = context.Globals().Field("GuiScreen").Field("New_Group");
    ASSERT_TRUE(group.IsTable());
    const float groupX = group.Field("Pos").Index(1).ToFloat();
    const float groupY = group.Field("Pos").Index(2).ToFloat();
    const sBox leftCap = BoxOf(group.Field("empty_circle_Icon"), groupX, groupY);
    const sBox rightCap = BoxOf(group.Field("right_circle_Icon"), groupX, groupY);
    constexpr float kLongName = 0.2f; // a name's width as the display measures it (pixels / 960)
    for (const float shift : {-0.3f, -0.25f, -0.1f}) {
        SCOPED_TRACE(shift);
        EXPECT_GE(leftCap.x0 + shift, 0.0f);
        EXPECT_GE(leftCap.y0, 0.0f);
        // Closed, only the caps show; open, the tile has grown by the name and its margin.
        const float closedRight = rightCap.x1 + shift;
        EXPECT_LT(closedRight, support.x0);
        if (shift == -0.3f) {
            EXPECT_LT(closedRight + kLongName + 0.013f, support.x0);
        }
    }
    const cScriptValue name = group.Field("text_Text");
    EXPECT_STREQ(name.Field("Align").ToString(), "Center");
    EXPECT_FLOAT_EQ(name.Field("Size").Index(1).ToFloat(), 0.0f);
}
