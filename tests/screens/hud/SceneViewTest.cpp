// The scene view's marks: the projection onto the screen, which units the player's side may see
// marked and in which look (own, enemy, the objective's enemy, not identified), the nearest first
// up to the cap, and the marks' elements cloned from the layout's templates.
#include "screens/hud/SceneView.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "support/LayoutGui.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "units/ReconData.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/TargetingRules.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A unit of a party with recon data; detected from 0.25, identified from 0.5 of the other side's
// value.
class cMarkedUnit : public SEntity, public MNetEntity {
public:
    cMarkedUnit(int32_t unitParty, const cVector3& at, float seen) {
        party = unitParty;
        active = true;
        cMatrix4 frame = cMatrix4::Identity();
        frame.SetTranslation(at);
        SetLocalMatrix(frame);
        GetReconState(0).AddValue(seen, false, nullptr);
    }
    bool IsType(int32_t code) const override { return code == EntityType::kNetEntity || SEntity::IsType(code); }
    MNetEntity* GetNetEntity() override { return this; }
};

// A camera at the origin looking along +z whose clip x and y are the point's and w its depth: a
// point (x, y, z) in front lies at ((x / z + 1) / 2, (1 - y / z) / 2).
cMatrix4 DepthProjection() {
    cMatrix4 m = cMatrix4::Identity();
    m.m[2][2] = 0.0f;
    m.m[2][3] = 1.0f;
    m.m[3][3] = 0.0f;
    return m;
}

const SEntity* g_Objective = nullptr;
bool IsTheObjective(const SEntity* entity, int32_t slot) {
    return slot == 0 && entity == g_Objective;
}

} // namespace

TEST(SceneViewTest, APointInFrontProjectsOntoTheScreenAndOneBehindOrBesideDoesNot) {
    const cMatrix4 projection = DepthProjection();
    const struct {
        cVector3 point;
        bool onScreen;
        float x, y;
    } cases[] = {
        {{0, 0, 10}, true, 0.5f, 0.5f},
        {{5, 5, 10}, true, 0.75f, 0.25f},
        {{-4, -2, 8}, true, 0.25f, 0.625f},
        {{0, 0, -10}, false, 0, 0},
        {{0, 0, -0.5f}, false, 0, 0}, // just behind: its clip w is small
        {{20, 0, 10}, false, 0, 0},
        {{0, -12, 10}, false, 0, 0},
    };
    for (const auto& c : cases) {
        float x = -1.0f, y = -1.0f;
        EXPECT_EQ(GISceneView::Project(projection, c.point, x, y), c.onScreen) << c.point.x << " " << c.point.z;
        if (c.onScreen) {
            EXPECT_FLOAT_EQ(x, c.x) << c.point.x;
            EXPECT_FLOAT_EQ(y, c.y) << c.point.y;
        }
    }
}

TEST(SceneViewTest, TheSidesUnitsAndWhatItHasFoundAreMarkedNearestFirstByWhatTheyAre) {
    GameWorld world;
    world.worldObjects = std::make_unique<WorldOperator>();
    std::vector<std::unique_ptr<cMarkedUnit>> units;
    const auto add = [&](int32_t party, cVector3 at, float seen) {
        units.push_back(std::make_unique<cMarkedUnit>(party, at, seen));
        world.worldObjects->Append(units.back().get());
        return units.back().get();
    };
    cMarkedUnit* controlled = add(0, {0, 0, 50}, 0.0f);
    cMarkedUnit* friendFar = add(0, {0, 0, 400}, 0.0f);
    add(1, {10, 0, 100}, 0.1f); // not found
    cMarkedUnit* detected = add(1, {-10, 0, 200}, 0.3f);
    cMarkedUnit* enemy = add(1, {30, 0, 300}, 0.6f);
    cMarkedUnit* objective = add(1, {0, 0, 100}, 0.9f);
    add(1, {0, 0, -100}, 0.9f);  // behind
    add(1, {0, 0, 9000}, 0.9f);  // too far
    add(2, {0, 0, 150}, 0.9f);   // neutral
    cMarkedUnit* gone = add(1, {0, 0, 120}, 0.9f);
    gone->deadMeat = true;
    g_Objective = objective;
    cTargetingRules::Register(nullptr, &IsTheObjective);

    const std::vector<GISceneView::sMark> marks =
        GISceneView::Gather(DepthProjection(), {0, 0, 0}, controlled, 0, 0);
    const struct {
        const SEntity* unit;
        int32_t look;
        float x, y;
    } expected[] = {
        // The mark stands 20 m over the unit.
        {objective, GISceneView::kObjective, 0.5f, (1.0f - 20.0f / 100.0f) / 2.0f},
        {detected, GISceneView::kUnknown, (1.0f - 10.0f / 200.0f) / 2.0f, (1.0f - 20.0f / 200.0f) / 2.0f},
        {enemy, GISceneView::kEnemy, (1.0f + 30.0f / 300.0f) / 2.0f, (1.0f - 20.0f / 300.0f) / 2.0f},
        {friendFar, GISceneView::kOwn, 0.5f, (1.0f - 20.0f / 400.0f) / 2.0f},
    };
    ASSERT_EQ(marks.size(), std::size(expected));
    for (size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(marks[i].unit, expected[i].unit) << i;
        EXPECT_EQ(marks[i].look, expected[i].look) << i;
        EXPECT_NEAR(marks[i].x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(marks[i].y, expected[i].y, 1e-5f) << i;
    }

    // Many in view: the nearest 24.
    for (int32_t i = 0; i < 30; ++i)
        add(0, {0, 0, 1000.0f + static_cast<float>(i)}, 0.0f);
    const std::vector<GISceneView::sMark> capped =
        GISceneView::Gather(DepthProjection(), {0, 0, 0}, controlled, 0, 0);
    ASSERT_EQ(capped.size(), static_cast<size_t>(GISceneView::kMaxMarkers));
    EXPECT_FLOAT_EQ(capped.back().distance, 1019.0f);

    cTargetingRules::Register(nullptr, nullptr);
    g_Objective = nullptr;
    for (const auto& unit : units)
        world.worldObjects->Unlink(unit.get());
}

TEST(SceneViewTest, EachMarkIsAShownCloneOfItsLooksTemplateCentredOnItsPlace) {
    const cLayoutGui gui({"_Common", "GUI_sceneview"});
    GISceneView screen;
    screen.Create();
    std::vector<cGuiElement*> roots;
    screen.CollectElements(roots);
    ASSERT_EQ(roots.size(), 1u);
    screen.Show();
    EXPECT_TRUE(roots[0]->IsShown());
    using Mark = GISceneView::sMark;
    screen.ShowMarks({Mark{nullptr, 0.5f, 0.4f, GISceneView::kOwn, 10.0f},
                      Mark{nullptr, 0.2f, 0.3f, GISceneView::kOwn, 20.0f},
                      Mark{nullptr, 0.7f, 0.6f, GISceneView::kEnemy, 30.0f}});
    EXPECT_EQ(screen.ShownCount(GISceneView::kOwn), 2);
    EXPECT_EQ(screen.ShownCount(GISceneView::kEnemy), 1);
    EXPECT_EQ(screen.ShownCount(GISceneView::kObjective), 0);
    const cGuiElement* enemyTemplate = roots[0]->FindChild("mark_enemy_Icon");
    ASSERT_NE(enemyTemplate, nullptr);
    EXPECT_FALSE(enemyTemplate->IsShown()) << "the template itself stays hidden";
    // The clone's middle is the mark's place: its corner half its size up and to the left.
    const cGuiElement* clone = roots[0]->Children().back();
    EXPECT_NEAR(clone->GetAbsolutePosition().x, 0.7f - 0.005f, 1e-5f);
    EXPECT_NEAR(clone->GetAbsolutePosition().y, 0.6f - 0.00665f, 1e-5f);
    // Fewer marks the next frame: the clones are kept and the spare ones hidden.
    const size_t children = roots[0]->Children().size();
    screen.ShowMarks({Mark{nullptr, 0.5f, 0.5f, GISceneView::kOwn, 10.0f}});
    EXPECT_EQ(screen.ShownCount(GISceneView::kOwn), 1);
    EXPECT_EQ(screen.ShownCount(GISceneView::kEnemy), 0);
    EXPECT_EQ(roots[0]->Children().size(), children);
    screen.Hide();
    EXPECT_EQ(screen.ShownCount(GISceneView::kOwn), 0);
}
