// Marker classes from "MarkerClasses" and the marker manager's maps: adding shows nothing,
// removing cleans up, and a deleted entity takes its markers with it.
#include "units/markers/MarkerClass.h"
#include "units/markers/MarkerManager.h"

#include "app/Game.h"
#include "core/link/LinkRegistry.h"
#include "gui/core/GuiElement.h"
#include "support/GameScript.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

class cCountingMarker : public MMarker {
public:
    explicit cCountingMarker(int& updates) : updates(updates) {}
    void Update(float dt) override { ++updates; }
    int& updates;
};

} // namespace

TEST(MarkerClasses, EntriesLoadWithDefaultsAndALaterNameInOtherCaseWins) {
    cGameScript script;
    ASSERT_TRUE(script.Run("MarkerClasses = {\n"
                           "  SzurkeNyil = {Mesh = 'markers/arrow.mmod', Anim = 2, Synchronized = true},\n"
                           "  [7] = {},\n"
                           "}\n"));
    LoadMarkerClasses();
    EXPECT_EQ(MarkerClassCount(), 2);
    const MMarkerClass* arrow = FindMarkerClass(cString("szurkenyil"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_STREQ(arrow->Name().CStr(), "SzurkeNyil");
    EXPECT_STREQ(arrow->MeshName().CStr(), "markers/arrow.mmod");
    EXPECT_EQ(arrow->Mesh(), nullptr) << "no such model file here";
    EXPECT_EQ(arrow->Anim(), 2);
    EXPECT_TRUE(arrow->IsSynchronized());
    const MMarkerClass* bare = FindMarkerClass(cString("7"));
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare->MeshName().CStr(), "");
    EXPECT_EQ(bare->Anim(), 0);
    EXPECT_FALSE(bare->IsSynchronized());

    // Two names that differ only in case leave the later one.
    ASSERT_TRUE(script.Run("MarkerClasses = {Ring = {Anim = 1}}"));
    LoadMarkerClasses();
    ASSERT_TRUE(script.Run("MarkerClasses = {RING = {Anim = 5}}"));
    LoadMarkerClasses();
    EXPECT_EQ(MarkerClassCount(), 3);
    EXPECT_EQ(FindMarkerClass(cString("ring"))->Anim(), 5);

    ReleaseMarkerClassesTable();
    EXPECT_EQ(script.Text("MarkerClasses"), "nil");
    LoadMarkerClasses();
    EXPECT_EQ(MarkerClassCount(), 3) << "a missing table loads nothing";
    ClearMarkerClasses();
    EXPECT_EQ(MarkerClassCount(), 0);
    EXPECT_EQ(FindMarkerClass(cString("ring")), nullptr);
}

TEST(MarkerManager, AddingShowsNothingAndADeletedEntityTakesItsMarkers) {
    WorldOperator world;
    auto* ship = new SEntity();
    ship->Insert(nullptr, &world, cMatrix4::Identity());
    MMarkerManager markers;
    markers.AddEntityMarker(cString("SzurkeNyil"), ship);
    markers.AddPositionMarker(cString("SzurkeNyil"), {1, 2, 3});
    EXPECT_TRUE(markers.EntityMarkers().empty());
    EXPECT_TRUE(markers.PositionMarkers().empty());
    // Removing what is not there only leaves empty entries.
    markers.RemovePositionMarker(cString("SzurkeNyil"), {1, 2, 3});
    markers.RemoveEntityMarker(cString("SzurkeNyil"), ship);
    EXPECT_EQ(markers.PositionMarkers().size(), 1u);
    EXPECT_EQ(markers.EntityMarkers().size(), 1u);

    int updates = 0;
    markers.PutEntityMarker(cString("a"), ship, std::make_unique<cCountingMarker>(updates));
    markers.PutEntityMarker(cString("b"), ship, std::make_unique<cCountingMarker>(updates));
    markers.Update(0.1f);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(GetLinkRegistry()->IsLinked(ship, &markers));
    // Names compare without case; the link stays while a marker is left.
    markers.RemoveEntityMarker(cString("A"), ship);
    markers.Update(0.1f);
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(GetLinkRegistry()->IsLinked(ship, &markers));
    markers.RemoveEntityMarker(cString("b"), ship);
    EXPECT_FALSE(GetLinkRegistry()->IsLinked(ship, &markers));

    markers.PutEntityMarker(cString("c"), ship, std::make_unique<cCountingMarker>(updates));
    ship->Remove(KillReason::kSoft);
    for (int i = 0; i < 4; ++i) {
        SEntity::ProcessKillsAndRemovals();
        world.MarkDeadForDeletion();
        world.DeleteCountedDown();
    }
    EXPECT_TRUE(markers.EntityMarkers().empty());
    markers.Update(0.1f);
    EXPECT_EQ(updates, 3);
}

namespace {

// A small element tree (root with two children, the first with a child of its own) and a game
// object whose clock the test sets.
class GuiHighlights : public ::testing::Test {
protected:
    GuiHighlights() {
        root->AddChild(a);
        root->AddChild(b);
        a->AddChild(a1);
        SetTime(10.0f);
    }
    ~GuiHighlights() override { delete root; } // deletes the children

    void SetTime(float t) { game->world.gameTime = t; }
    float Alpha(const cGuiElement* element) const { return element->GetColor().w; }

    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
    cGuiElement* root = new cGuiElement(2);
    cGuiElement* a = new cGuiElement(3);
    cGuiElement* b = new cGuiElement(3);
    cGuiElement* a1 = new cGuiElement(3);
};

constexpr float kPi = std::numbers::pi_v<float>;

} // namespace

// Plain and tinted highlights over one period, both started at game time 10.
TEST_F(GuiHighlights, PlainAndTintedPulseWithAPeriodOfHalfPi) {
    MMarkerManager markers;
    a->SetColor(1, 1, 1, 0.6f);
    markers.AddGuiHighlight(root, false, false);
    markers.AddGuiHighlight(a, false, true);
    EXPECT_FLOAT_EQ(MMarkerManager::HighlightStart(), 10.0f);
    const struct {
        float t, strength, alpha;
    } cases[] = {{10.0f, 0.28f, 1.0f}, {10.0f + kPi / 4, 0.0f, 0.25f}, {10.0f + kPi / 2, 0.28f, 1.0f}};
    for (const auto& c : cases) {
        SetTime(c.t);
        markers.Update(0.016f);
        EXPECT_NEAR(root->pulse, c.strength, 1e-4f) << c.t;
        EXPECT_NEAR(Alpha(a), c.alpha, 1e-4f) << c.t;
        EXPECT_EQ(a->pulse, 0.0f) << "a tinted highlight leaves the strength";
        EXPECT_EQ(b->pulse, 0.0f) << "a plain highlight leaves the children";
    }
    // Removing restores alpha 1 whatever it was before, and strength 0.
    SetTime(10.0f + kPi / 4);
    markers.Update(0.016f);
    markers.RemoveGuiHighlight(a);
    markers.RemoveGuiHighlight(root);
    EXPECT_EQ(Alpha(a), 1.0f);
    EXPECT_EQ(root->pulse, 0.0f);
    EXPECT_TRUE(markers.GuiHighlights().empty());
    EXPECT_TRUE(markers.TintedGuiHighlights().empty());
}

// A second highlight restarts the phase of every running one.
TEST_F(GuiHighlights, ASecondHighlightRestartsThePhase) {
    MMarkerManager markers;
    markers.AddGuiHighlight(a, false, false);
    SetTime(10.0f + kPi / 4);
    markers.Update(0.016f);
    EXPECT_NEAR(a->pulse, 0.0f, 1e-4f);
    markers.AddGuiHighlight(b, false, false);
    markers.Update(0.016f);
    EXPECT_NEAR(a->pulse, 0.28f, 1e-4f);
    EXPECT_NEAR(b->pulse, 0.28f, 1e-4f);
}

// A recursive highlight reaches descendants added after it started, and its removal clears them.
TEST_F(GuiHighlights, RecursiveHighlightCoversTheWholeSubtree) {
    MMarkerManager markers;
    markers.AddGuiHighlight(root, true, true); // recursive wins over tinted
    EXPECT_EQ(markers.RecursiveGuiHighlights().size(), 1u);
    EXPECT_TRUE(markers.TintedGuiHighlights().empty());
    auto* late = new cGuiElement(3);
    b->AddChild(late);
    markers.Update(0.016f);
    for (const cGuiElement* element : {root, a, b, a1, late})
        EXPECT_NEAR(element->pulse, 0.28f, 1e-4f);
    EXPECT_EQ(Alpha(root), 1.0f);
    markers.RemoveGuiHighlight(root);
    for (const cGuiElement* element : {root, a, b, a1, late})
        EXPECT_EQ(element->pulse, 0.0f);

    std::vector<cGuiElement*> order;
    CollectGuiDescendants(root, order);
    EXPECT_EQ(order, (std::vector<cGuiElement*>{root, a, b, a1, late})) << "level by level";
}

// An element added plain and then tinted pulses both ways; one removal clears both, and so does
// the manager's end.
TEST_F(GuiHighlights, OneElementInTwoSetsAndTheManagersEndRestoresAll) {
    {
        MMarkerManager markers;
        markers.AddGuiHighlight(a, false, false);
        markers.AddGuiHighlight(a, false, true);
        markers.AddGuiHighlight(a, false, true);
        EXPECT_EQ(markers.TintedGuiHighlights().size(), 1u);
        SetTime(10.0f + kPi / 4);
        markers.Update(0.016f);
        EXPECT_NEAR(Alpha(a), 0.25f, 1e-4f);
        markers.RemoveGuiHighlight(a);
        EXPECT_EQ(Alpha(a), 1.0f);
        EXPECT_TRUE(markers.GuiHighlights().empty());

        markers.AddGuiHighlight(b, false, true);
        markers.AddGuiHighlight(root, true, false);
        SetTime(10.0f + kPi / 2 + kPi / 4); // half a period after the restart: the top
        markers.Update(0.016f);
        EXPECT_NEAR(a1->pulse, 0.28f, 1e-4f);
        EXPECT_NEAR(Alpha(b), 1.0f, 1e-4f);
    }
    EXPECT_EQ(Alpha(b), 1.0f);
    for (const cGuiElement* element : {root, a, b, a1})
        EXPECT_EQ(element->pulse, 0.0f);

    // Screens pulse elements directly; a tinted call scales by alpha and leaves the strength.
    SetTime(MMarkerManager::HighlightStart());
    ApplyGuiHighlight(b, true, false, true, 0.5f);
    EXPECT_NEAR(Alpha(b), 0.5f, 1e-4f);
    ApplyGuiHighlight(b, false, false, true, 0.5f);
    EXPECT_NEAR(Alpha(b), 0.5f, 1e-4f);
    EXPECT_EQ(b->pulse, 0.0f);
}
