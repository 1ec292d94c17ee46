// A script's animated prop: an entity only while its box is in view, made afresh at the same
// matrix each time it comes back, and gone with the prop when the script removes it by name.
#include "units/traffic/TempAnimObject.h"

#include "units/AnimClass.h"
#include "units/traffic/TrafficTestWorld.h"

#include <gtest/gtest.h>

namespace {

class TempAnimObjectTest : public cTrafficTestWorld {
protected:
    void SetUp() override {
        cTrafficTestWorld::SetUp();
        ASSERT_TRUE(script.Run("AnimClass = { Crane = { Radius = 3 }, Dot = {} }"));
    }
};

} // namespace

TEST_F(TempAnimObjectTest, ThePropHasAnEntityOnlyWhileItsBoxIsInView) {
    // In view are the boxes reaching x 48 or less.
    view->boxTest = [](const cBoundingBox& box) { return box.min.x <= 48.0f; };
    cMatrix4 at;
    at.SetTranslation({50.0f, 2.0f, 9.0f});
    TempAnimObject crane(root.get(), cString("Crane"), at, *view);
    EXPECT_EQ(crane.Box().min, cVector3(47.0f, -1.0f, 6.0f));
    EXPECT_EQ(crane.Box().max, cVector3(53.0f, 5.0f, 12.0f));
    crane.Update(0.0f);
    MSceneObject* first = crane.Entity();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Owner(), &crane);
    EXPECT_EQ(first->localMatrix.Translation(), cVector3(50.0f, 2.0f, 9.0f));
    view->visible = false;
    crane.Update(0.0f);
    EXPECT_EQ(crane.Entity(), nullptr);
    EXPECT_TRUE(first->removalPending);
    view->visible = true;
    crane.Update(0.0f);
    ASSERT_NE(crane.Entity(), nullptr);
    EXPECT_NE(crane.Entity(), first);
    EXPECT_EQ(crane.Entity()->localMatrix.Translation(), cVector3(50.0f, 2.0f, 9.0f));

    // Radius 0: shown only while the point itself is in view.
    at.SetTranslation({48.5f, 0.0f, 0.0f});
    TempAnimObject dot(root.get(), cString("Dot"), at, *view);
    dot.Update(0.0f);
    EXPECT_EQ(dot.Entity(), nullptr);
}

TEST_F(TempAnimObjectTest, RemovingANamedPropRemovesItsEntityInTheSameCall) {
    AnimObjectDesc desc;
    desc.className = cString("Crane");
    desc.position = {7.0f, 0.0f, 9.0f};
    auto* crane = static_cast<TempAnimObject*>(manager->AddAnimObject(desc, cString("crane")));
    manager->Update(0.1f);
    MSceneObject* entity = crane->Entity();
    ASSERT_NE(entity, nullptr);
    manager->RemoveTemp(cString("crane"));
    EXPECT_TRUE(entity->removalPending);
    EXPECT_TRUE(manager->GetRootItem()->Children().empty());
}
