// The formation overlay and its two menus without a GUI: picking and dragging slots inside the
// circle and clear of the others, the layout sent once the drag stops, the lead change, the arrows'
// fades, the stance and shape menus with their fade, and the disband question's answers.
#include "screens/map/Formation.h"

#include "net/messages/FormationAirbaseMsgs.h"
#include "screens/DialogBox.h"
#include "screens/ScreenTable.h"
#include "screens/map/Pause.h"
#include "screens/views/InGameView.h"
#include "support/ActionSetRecorder.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/PlayerUnit.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class cUnit : public MVehicle {
public:
    cUnit() { type = EntityType::kShip; }
};

class FormationOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        GetShipGlobals()->formation.playerFollowerMaxDist = 2000.0f;
        GetShipGlobals()->formation.followerMaxDist = 5000.0f;
        leader = Unit(0.0f, 0.0f);
        left = Unit(-600.0f, -800.0f);
        right = Unit(600.0f, -800.0f);
        formation = MFormation::Create(leader);
        formation->AddUnit(left);
        formation->AddUnit(right);
        SetPlayerUnit(left);
        screen.Create();
        screen.Show();
    }
    void TearDown() override {
        screen.Hide();
        SetPlayerUnit(nullptr);
        world.worldObjects.reset();
    }

    cUnit* Unit(float x, float z) {
        auto* unit = new cUnit();
        cMatrix4 at = cMatrix4::Identity();
        at.SetTranslation({x, 0.0f, z});
        unit->AddToScene(nullptr, world.worldObjects.get(), at);
        unit->active = true;
        return unit;
    }

    int32_t SlotOf(const SEntity* unit) const {
        for (int32_t i = 0; i < formation->Count(); ++i)
            if (formation->Unit(i) == unit) return i;
        return -1;
    }

    // The pointer on a leader-frame point.
    void PointAt(float lx, float lz) {
        float px = 0.0f, py = 0.0f;
        screen.LeaderFrameToScreen(lx, lz, px, py);
        screen.SetPointer(px, py);
    }

    GameWorld world;
    cUnit* leader = nullptr;
    cUnit* left = nullptr;
    cUnit* right = nullptr;
    MFormation* formation = nullptr;
    GIFormation screen;
    GIFormation::sInput idle;
};

} // namespace

TEST_F(FormationOverlayTest, ScreenPointsAndSlotOffsetsMirrorTheLeaderFrame) {
    EXPECT_FLOAT_EQ(screen.viewWidth, 8000.0f);
    EXPECT_FLOAT_EQ(screen.viewHeight, 6000.0f);
    EXPECT_FLOAT_EQ(screen.radius, 2000.0f);
    EXPECT_FLOAT_EQ(screen.radiusSquared, 4e6f);
    float px = 0.0f, py = 0.0f;
    // 800 to the right and 1,200 ahead: right of the centre and up the screen.
    screen.LeaderFrameToScreen(800.0f, 1200.0f, px, py);
    EXPECT_FLOAT_EQ(px, 0.6f);
    EXPECT_FLOAT_EQ(py, 0.3f);
    float lx = 0.0f, lz = 0.0f;
    screen.ScreenToLeaderFrame(px, py, lx, lz);
    EXPECT_NEAR(lx, 800.0f, 1e-3f);
    EXPECT_NEAR(lz, 1200.0f, 1e-3f);
    // A stored offset is the negated leader-frame point.
    const int32_t slot = SlotOf(right);
    screen.SetSlotOffset(slot, 800.0f, 1200.0f);
    screen.SlotToScreen(slot, px, py);
    EXPECT_FLOAT_EQ(px, 0.4f);
    EXPECT_FLOAT_EQ(py, 0.7f);
    // One list entry per member, in slot order.
    EXPECT_EQ(screen.ListSlots(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(screen.SlotMarkers().size(), 3u);
    EXPECT_EQ(screen.Arrows().size(), 3u);
}

TEST_F(FormationOverlayTest, ThePointerNeverPicksTheLeaderAndTakesTheNearestSlotWithinReach) {
    // On the leader's own slot: nothing is taken.
    screen.SetPointer(0.5f, 0.5f);
    screen.selectedSlot = 0;
    EXPECT_FALSE(screen.PickUnitAtPointer());
    EXPECT_EQ(screen.selectedSlot, 0);
    EXPECT_FALSE(screen.steering);
    // Near the right-hand member's slot (0.029 away): taken, and the pointer snaps onto it.
    const int32_t slot = SlotOf(right);
    float px = 0.0f, py = 0.0f;
    screen.SlotToScreen(slot, px, py);
    screen.SetPointer(px + 0.029f, py);
    EXPECT_TRUE(screen.PickUnitAtPointer());
    EXPECT_EQ(screen.selectedSlot, slot);
    EXPECT_TRUE(screen.steering);
    EXPECT_FLOAT_EQ(screen.pointerX, px);
    // 0.031 away is out of reach.
    screen.selectedSlot = 0;
    screen.SetPointer(px + 0.031f, py);
    EXPECT_FALSE(screen.PickUnitAtPointer());
    EXPECT_EQ(screen.selectedSlot, 0);
}

TEST_F(FormationOverlayTest, ADragStopsAtOtherSlotsAndAtTheCircleAndSendsOnceAfterTheLastMove) {
    const int32_t moved = SlotOf(right);
    const int32_t other = SlotOf(left);
    screen.SetSlotOffset(other, 600.0f, 800.0f);
    screen.SetSlotOffset(moved, -600.0f, 800.0f);
    screen.selectedSlot = moved;
    screen.steering = true;
    struct sCase {
        const char* what;
        float x, z; // the stored offset the pointer asks for
        bool taken;
        int32_t sent; // layouts sent by the end of the frame
    } cases[] = {
        {"clear of both", -300.0f, 900.0f, true, 0},
        // The first refused frame after a move sends the layout.
        {"219 across and 399 along the other", 600.0f - 219.0f, 800.0f + 399.0f, false, 1},
        {"221 across the other", 600.0f - 221.0f, 800.0f + 399.0f, true, 1},
        {"401 along the other", 600.0f - 219.0f, 800.0f + 401.0f, true, 1},
        {"on the leader", 100.0f, 100.0f, false, 2},
        {"beyond the circle", 1500.0f, -1500.0f, false, 2},
    };
    const int32_t sentBefore = MNetEntity::sentUpdates.Count();
    for (const sCase& c : cases) {
        const float beforeX = screen.SlotX(moved);
        PointAt(-c.x, -c.z);
        screen.Step(idle, 0.1f);
        EXPECT_EQ(screen.slotMovedThisFrame, c.taken) << c.what;
        EXPECT_NEAR(screen.SlotX(moved), c.taken ? c.x : beforeX, 0.01f) << c.what;
        EXPECT_EQ(screen.sentLayouts, c.sent) << c.what;
    }
    EXPECT_EQ(MNetEntity::sentUpdates.Count(), sentBefore + 2);
    // Nothing more goes out while no move is accepted.
    screen.Step(idle, 0.1f);
    screen.Step(idle, 0.1f);
    EXPECT_EQ(screen.sentLayouts, 2);
    // Releasing the pick action ends the steering.
    GIFormation::sInput release;
    release.pickReleased = true;
    screen.Step(release, 0.1f);
    EXPECT_FALSE(screen.steering);
}

TEST_F(FormationOverlayTest, TheMessageCarriesTheLayoutInUseAndAHostileShapeReadsAsTheFirstLayout) {
    GetShipGlobals()->formation.formationMaxCount = 8.0f;
    formation->shape = 2;
    MFormationSetMsg message;
    FillFormationSetMsg(*formation, message);
    EXPECT_EQ(message.kind, 2u);
    ASSERT_EQ(message.first.size(), 12u);
    EXPECT_FLOAT_EQ(message.first[4 * 1 + 0], formation->Slot(1).x[0]);
    EXPECT_FLOAT_EQ(message.second[4 * 2 + 3], formation->Slot(2).z[3]);
    // A peer's 3-bit value past the four layouts would index past each slot's values.
    for (uint32_t kind : {3u, 4u, 7u}) {
        MFormationSetMsg hostile;
        FillFormationSetMsg(*formation, hostile);
        hostile.kind = kind;
        hostile.entityId = leader->Id();
        int32_t result = -1;
        MNetEntity::HandleMessage(leader, hostile, result);
        EXPECT_EQ(formation->shape, kind < 4u ? static_cast<int32_t>(kind) : 0) << kind;
    }
}

TEST_F(FormationOverlayTest, TheStickMovesThePointerUnlessItsAxesCancelOrTheLeaderIsSelected) {
    screen.selectedSlot = SlotOf(right);
    float px = 0.0f, py = 0.0f;
    screen.SlotToScreen(screen.selectedSlot, px, py);
    const struct {
        const char* what;
        float sx, sy;
        bool moves;
    } cases[] = {
        {"a cancelling diagonal", 0.5f, -0.5f, false},
        {"right", 0.5f, 0.0f, true},
    };
    for (const auto& c : cases) {
        screen.SetPointer(0.9f, 0.9f);
        GIFormation::sInput stick;
        stick.stickX = c.sx;
        stick.stickY = c.sy;
        screen.Step(stick, 0.1f);
        if (c.moves) {
            // From the slot's point by 0.02 x the stick at pointer speed 1.
            EXPECT_NEAR(screen.pointerX, px + 0.01f, 1e-5f) << c.what;
            EXPECT_NEAR(screen.pointerY, py, 1e-5f) << c.what;
        } else {
            EXPECT_FLOAT_EQ(screen.pointerX, 0.9f) << c.what;
            EXPECT_FALSE(screen.stickActive) << c.what;
        }
    }
    // Held on an unmoved slot the pointer speeds up by 16 a second.
    screen.SetSlotOffset(screen.selectedSlot, 1900.0f, 0.0f);
    GIFormation::sInput stick;
    stick.stickX = -1.0f; // the push would leave the circle: the slot stays

    screen.Step(stick, 0.1f);
    screen.Step(stick, 0.1f);
    EXPECT_FLOAT_EQ(screen.pointerSpeed, 2.6f);
    // The leader cannot be steered.
    screen.selectedSlot = SlotOf(leader);
    screen.SetPointer(0.2f, 0.2f);
    screen.Step(stick, 0.1f);
    EXPECT_FALSE(screen.steering);
    EXPECT_FLOAT_EQ(screen.pointerX, 0.5f);
}

TEST_F(FormationOverlayTest, ArrowsFadeOutOnTheSlotAndBackWhenTheUnitLeavesIt) {
    const int32_t slot = SlotOf(right);
    // The unit stands on its slot: the stored offset is its negated leader-frame point.
    screen.SetSlotOffset(slot, -600.0f, 800.0f);
    const size_t arrow = static_cast<size_t>(slot);
    screen.Step(idle, 0.25f);
    EXPECT_FALSE(screen.Arrows()[0].shown); // the leader's
    EXPECT_TRUE(screen.Arrows()[arrow].shown);
    EXPECT_FLOAT_EQ(screen.Arrows()[arrow].alpha, 0.25f);
    screen.Step(idle, 0.25f);
    EXPECT_FLOAT_EQ(screen.Arrows()[arrow].alpha, 0.0f);
    screen.Step(idle, 0.25f);
    EXPECT_FLOAT_EQ(screen.Arrows()[arrow].alpha, 0.0f);
    // 200 off the slot (0.025 of the width): back towards 0.5.
    screen.SetSlotOffset(slot, -800.0f, 800.0f);
    screen.Step(idle, 0.25f);
    EXPECT_FLOAT_EQ(screen.Arrows()[arrow].alpha, 0.25f);
    // Not steering: the plain colour; the selected slot's marker is the "selected" colour.
    EXPECT_FLOAT_EQ(screen.Arrows()[arrow].colour[1], 0.6f);
    // The leader's slot marker is hidden, the others shown.
    EXPECT_FLOAT_EQ(screen.SlotMarkers().at(leader)->dissolve, 0.0f);
    EXPECT_FLOAT_EQ(screen.SlotMarkers().at(right)->dissolve, 1.0f);
    // The slot marker stands at the slot's world point.
    EXPECT_FLOAT_EQ(screen.SlotMarkers().at(right)->worldX, 800.0f);
    EXPECT_FLOAT_EQ(screen.SlotMarkers().at(right)->worldZ, -800.0f);
}

TEST_F(FormationOverlayTest, TheLeadChangeOrdersTheLeaderAndPutsThePointerOnItsSlot) {
    screen.selectedSlot = SlotOf(right);
    screen.SetPointer(0.1f, 0.1f);
    const int32_t before = MNetEntity::postedCommands.Count();
    GIFormation::sInput lead;
    lead.leadChange = true;
    screen.Step(lead, 0.1f);
    // "Leave", then "follow" the chosen unit.
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 2);
    EXPECT_FLOAT_EQ(screen.pointerX, 0.5f);
    EXPECT_FLOAT_EQ(screen.pointerY, 0.5f);
    EXPECT_EQ(screen.ListSlots().size(), 3u);
    // With the leader selected nothing is ordered.
    screen.selectedSlot = SlotOf(leader);
    screen.Step(lead, 0.1f);
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 2);
}

TEST_F(FormationOverlayTest, AMemberThatLeavesRebuildsTheListWithinTheRemainingSlots) {
    screen.selectedSlot = 2;
    formation->RemoveUnit(right);
    screen.OnLinkedUnitChanged();
    EXPECT_EQ(screen.ListSlots(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(screen.selectedSlot, 1);
    EXPECT_EQ(screen.Arrows().size(), 2u);
}

namespace {

// The menu alone: one frame's input, the opening action held or released.
cFormationMenu::sInput Held(int32_t mode, float stickX = 0.0f, float stickY = 0.0f) {
    cFormationMenu::sInput in;
    (mode == cFormationMenu::kOrders ? in.ordersDown : in.formationDown) = true;
    in.pointing.stickX = stickX;
    in.pointing.stickY = stickY;
    return in;
}
cFormationMenu::sInput Released(int32_t mode) {
    cFormationMenu::sInput in;
    (mode == cFormationMenu::kOrders ? in.ordersReleased : in.formationReleased) = true;
    return in;
}

} // namespace

TEST(FormationMenuTest, EachDirectionChoosesItsItemOnlyInItsOwnMenu) {
    using Choice = cFormationMenu::Choice;
    const struct {
        int32_t mode;
        float sx, sy;
        int32_t item;
        Choice choice;
        const char* text;
    } cases[] = {
        {cFormationMenu::kOrders, -1.0f, 0.0f, cFormationMenu::kLeft, Choice::kToggleStance,
         "ingame.orders_aggressive"},
        {cFormationMenu::kOrders, 1.0f, 0.0f, cFormationMenu::kRight, Choice::kAskDisband, "ingame.formation_disband"},
        {cFormationMenu::kOrders, 0.0f, -1.0f, cFormationMenu::kCancel, Choice::kNone, "ingame.orders_cancel"},
        {cFormationMenu::kOrders, 0.0f, 1.0f, cFormationMenu::kCancel, Choice::kNone, "ingame.orders_cancel"},
        {cFormationMenu::kFormation, 0.0f, -1.0f, cFormationMenu::kUp, Choice::kLine, "ingame.formation_line"},
        {cFormationMenu::kFormation, -1.0f, 0.0f, cFormationMenu::kLeft, Choice::kDiamond, "ingame.formation_diamond"},
        {cFormationMenu::kFormation, 1.0f, 0.0f, cFormationMenu::kRight, Choice::kColumn, "ingame.formation_column"},
        {cFormationMenu::kFormation, 0.0f, 1.0f, cFormationMenu::kCancel, Choice::kNone, "ingame.orders_cancel"},
    };
    for (const auto& c : cases) {
        cFormationMenu menu;
        menu.Reset();
        ASSERT_TRUE(menu.TryOpen(Held(c.mode), true));
        EXPECT_EQ(menu.Mode(), c.mode);
        EXPECT_EQ(menu.Step(Held(c.mode, c.sx, c.sy), 0.1f, true), Choice::kNone);
        EXPECT_EQ(menu.Item(), c.item) << c.mode << " " << c.sx << " " << c.sy;
        EXPECT_STREQ(menu.InfoText(), c.text);
        EXPECT_EQ(menu.Step(Released(c.mode), 0.1f, true), c.choice) << c.mode << " " << c.sx << " " << c.sy;
        EXPECT_TRUE(menu.Closing());
    }
    // The stance icon and text show the stance that holds now.
    cFormationMenu menu;
    menu.TryOpen(Held(cFormationMenu::kOrders), false);
    EXPECT_FALSE(menu.Visible(cFormationMenu::kAggressive));
    EXPECT_TRUE(menu.Visible(cFormationMenu::kDefensive));
    menu.Step(Held(cFormationMenu::kOrders, -1.0f, 0.0f), 0.1f, false);
    EXPECT_STREQ(menu.InfoText(), "ingame.orders_defensive");
    // Only one menu at a time.
    EXPECT_FALSE(menu.TryOpen(Held(cFormationMenu::kFormation), false));
}

TEST(FormationMenuTest, UpAndDownKeepTheLitItemAndAFlickBackWaitsForItsMemory) {
    cFormationMenu menu;
    menu.TryOpen(Held(cFormationMenu::kOrders), true);
    menu.Step(Held(cFormationMenu::kOrders, -1.0f, 0.0f), 0.1f, true);
    ASSERT_EQ(menu.Item(), cFormationMenu::kLeft);
    // Up in the orders menu: the lit item stays.
    menu.Step(Held(cFormationMenu::kOrders, 0.0f, -1.0f), 0.1f, true);
    EXPECT_EQ(menu.Item(), cFormationMenu::kLeft);
    // Down in either menu: the lit item stays.
    for (int32_t mode : {cFormationMenu::kOrders, cFormationMenu::kFormation}) {
        cFormationMenu other;
        other.TryOpen(Held(mode), true);
        other.Step(Held(mode, 1.0f, 0.0f), 0.1f, true);
        ASSERT_EQ(other.Item(), cFormationMenu::kRight);
        other.Step(Held(mode, 0.0f, 1.0f), 0.1f, true);
        EXPECT_EQ(other.Item(), cFormationMenu::kRight) << mode;
    }

    // Left, then right held: the memory runs back from 0.5 and turns below 0.01 (0.6 s at 0.15).
    cFormationMenu shapes;
    shapes.TryOpen(Held(cFormationMenu::kFormation), true);
    shapes.Step(Held(cFormationMenu::kFormation, -1.0f, 0.0f), 0.15f, true);
    const int32_t rightTurn[] = {0, 0, 0, 0, cFormationMenu::kRight};
    for (int32_t item : rightTurn) {
        shapes.Step(Held(cFormationMenu::kFormation, 1.0f, 0.0f), 0.15f, true);
        EXPECT_EQ(shapes.Item(), item);
    }
    // Down, then up: below 0.1 already on the fourth frame.
    shapes.Step(Held(cFormationMenu::kFormation, 0.0f, 1.0f), 0.15f, true);
    const int32_t upTurn[] = {cFormationMenu::kCancel, cFormationMenu::kCancel, cFormationMenu::kCancel,
                              cFormationMenu::kUp};
    for (int32_t item : upTurn) {
        shapes.Step(Held(cFormationMenu::kFormation, 0.0f, -1.0f), 0.15f, true);
        EXPECT_EQ(shapes.Item(), item);
    }
    // At rest the flicked item stays.
    shapes.Step(cFormationMenu::sInput{}, 0.15f, true);
    EXPECT_EQ(shapes.Item(), cFormationMenu::kUp);
}

TEST(FormationMenuTest, AChoiceStaysLitHalfASecondAndFadesInHalfACancelFadesInAQuarter) {
    cFormationMenu menu;
    menu.TryOpen(Held(cFormationMenu::kFormation), true);
    menu.Step(Held(cFormationMenu::kFormation, 1.0f, 0.0f), 0.125f, true);
    ASSERT_EQ(menu.Step(Released(cFormationMenu::kFormation), 0.125f, true), cFormationMenu::Choice::kColumn);
    // The lit item pulses at 7 a second from 0.
    EXPECT_FLOAT_EQ(menu.PulseAlpha(), 0.875f);
    const float alphas[] = {1.0f, 1.0f, 1.0f, 0.75f, 0.5f, 0.25f};
    for (float alpha : alphas) {
        menu.Step(cFormationMenu::sInput{}, 0.125f, true);
        EXPECT_FLOAT_EQ(menu.Alpha(), alpha);
        EXPECT_EQ(menu.Mode(), cFormationMenu::kFormation);
    }
    // The eighth frame: 1 s after the release frame began.
    menu.Step(cFormationMenu::sInput{}, 0.125f, true);
    EXPECT_EQ(menu.Mode(), cFormationMenu::kClosed);
    EXPECT_FLOAT_EQ(menu.Alpha(), 1.0f);
    EXPECT_FALSE(menu.Visible(cFormationMenu::kCancelIcon));

    // Released before any direction: cancel, gone after four frames of 0.0625 s.
    menu.TryOpen(Held(cFormationMenu::kOrders), true);
    EXPECT_EQ(menu.Step(Released(cFormationMenu::kOrders), 0.0625f, true), cFormationMenu::Choice::kNone);
    EXPECT_FLOAT_EQ(menu.Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(menu.PulseAlpha(), 0.5f);
    menu.Step(cFormationMenu::sInput{}, 0.0625f, true);
    menu.Step(cFormationMenu::sInput{}, 0.0625f, true);
    EXPECT_EQ(menu.Mode(), cFormationMenu::kOrders);
    menu.Step(cFormationMenu::sInput{}, 0.0625f, true);
    EXPECT_EQ(menu.Mode(), cFormationMenu::kClosed);
}

TEST(FormationMenuTest, ASecondReleaseDuringTheFadeRepeatsTheChoiceAndRestartsTheTimer) {
    cFormationMenu menu;
    menu.TryOpen(Held(cFormationMenu::kOrders), true);
    menu.Step(Held(cFormationMenu::kOrders, -1.0f, 0.0f), 0.25f, true);
    EXPECT_EQ(menu.Step(Released(cFormationMenu::kOrders), 0.25f, true), cFormationMenu::Choice::kToggleStance);
    menu.Step(cFormationMenu::sInput{}, 0.25f, true);
    menu.Step(cFormationMenu::sInput{}, 0.25f, true);
    EXPECT_FLOAT_EQ(menu.Alpha(), 0.5f);
    // Held again: the menu cannot reopen while it fades; the release toggles once more.
    EXPECT_FALSE(menu.TryOpen(Held(cFormationMenu::kOrders), true));
    EXPECT_EQ(menu.Step(Released(cFormationMenu::kOrders), 0.25f, true), cFormationMenu::Choice::kToggleStance);
    EXPECT_FLOAT_EQ(menu.CloseTimer(), 0.25f);
    // The alpha lost is not given back.
    EXPECT_FLOAT_EQ(menu.Alpha(), 0.5f);
}

TEST_F(FormationOverlayTest, TheMenusToggleEveryUnitsStanceLayTheShapeOutAndAskBeforeDisbanding) {
    GetShipGlobals()->formationShipDist = 150.0f;
    ASSERT_FALSE(screen.stance);
    auto pressAndRelease = [this](int32_t mode, float sx, float sy) {
        GIFormation::sInput in;
        in.menu = Held(mode);
        screen.Step(in, 0.1f);
        in.menu = Held(mode, sx, sy);
        screen.Step(in, 0.1f);
        in.menu = Released(mode);
        screen.Step(in, 0.1f);
        for (int i = 0; i < 12; ++i)
            screen.Step(idle, 0.1f);
    };
    pressAndRelease(cFormationMenu::kOrders, -1.0f, 0.0f);
    EXPECT_TRUE(screen.stance);
    // The column: each follower on the next entry of shape table 2, sent once.
    const int32_t sent = screen.sentLayouts;
    pressAndRelease(cFormationMenu::kFormation, 1.0f, 0.0f);
    EXPECT_EQ(screen.sentLayouts, sent + 1);
    float x = 0.0f, z = 0.0f;
    MFormation::ShapeEntry(2, 1, x, z);
    EXPECT_FLOAT_EQ(formation->Slot(1).z[0], 1.5f * 150.0f * z);

    // Disband asks first: only the answer yes orders the leader and closes the overlay. While the
    // overlay is up its layer holds the order overlay, itself and the target information, and
    // input list 3 its groups: the cross keys, its own and the pointing.
    g_InGameView = std::make_unique<GVInGame>();
    auto recorder = std::make_unique<cActionSetRecorder>();
    const cActionSetRecorder& host = *recorder;
    g_InGameView->pause = std::make_unique<GIPause>();
    g_InGameView->pause->AdoptHost(std::move(recorder));
    g_InGameView->OpenFormation();
    GIFormation& shown = *g_InGameView->formationScreen;
    ASSERT_TRUE(shown.IsShown());
    EXPECT_EQ(cScreenTable::Instance()->Layer(3), (std::vector<int32_t>{59, 42, 73}));
    EXPECT_EQ(host.lists[3], (std::vector<int32_t>{24, 15, 25}));
    const int32_t before = MNetEntity::postedCommands.Count();
    for (int32_t answer : {GIDialogBox::kAnswerNo, GIDialogBox::kAnswerAccept}) {
        GIFormation::OnDisbandAnswer(answer);
        EXPECT_EQ(MNetEntity::postedCommands.Count(), before) << answer;
        EXPECT_TRUE(shown.IsShown()) << answer;
    }
    GIFormation::OnDisbandAnswer(GIDialogBox::kAnswerYes);
    EXPECT_EQ(MNetEntity::postedCommands.Count(), before + 1);
    EXPECT_FALSE(shown.IsShown());
    EXPECT_TRUE(host.lists[3].empty());
    EXPECT_TRUE(cScreenTable::Instance()->Layer(3).empty());
    g_InGameView.reset();
}
