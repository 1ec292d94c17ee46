// The traffic item tree: stepping with the next child taken first, subtree deletion, losses, and
// the manager's removal of the debris kinds.
#include "units/traffic/TrafficItem.h"

#include "units/traffic/TrafficTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its steps and deletions in a shared log; may delete itself in its step.
class LoggedItem : public TrafficItem {
public:
    LoggedItem(TrafficItem* parent, std::string name, std::vector<std::string>& log, int32_t itemKind = 0)
        : TrafficItem(parent), name(std::move(name)), log(log) {
        kind = itemKind;
    }
    ~LoggedItem() override { log.push_back("delete " + name); }
    void Update(float dt) override {
        log.push_back("step " + name);
        if (deleteSelf) {
            delete this;
            return;
        }
        TrafficItem::Update(dt);
    }
    std::string name;
    std::vector<std::string>& log;
    bool deleteSelf = false;
};

class TrafficItemTest : public cTrafficTestWorld {};

} // namespace

TEST_F(TrafficItemTest, AChildDeletingItselfInItsStepLeavesItsLaterSiblingsStepped) {
    std::vector<std::string> log;
    TrafficItem top(nullptr);
    new LoggedItem(&top, "a", log);
    auto* b = new LoggedItem(&top, "b", log);
    new LoggedItem(&top, "c", log);
    b->deleteSelf = true;
    top.Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"step a", "step b", "delete b", "step c"}));
    EXPECT_EQ(top.Children().size(), 2u);
    log.clear();
    top.Update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"step a", "step c"}));
}

TEST_F(TrafficItemTest, DeletingAnItemDeletesItsSubtreeOnceAndUnlinksIt) {
    std::vector<std::string> log;
    TrafficItem top(nullptr);
    new LoggedItem(&top, "first", log);
    auto* middle = new LoggedItem(&top, "middle", log);
    auto* child = new LoggedItem(middle, "child", log);
    new LoggedItem(child, "grandchild 1", log);
    new LoggedItem(child, "grandchild 2", log);
    new LoggedItem(middle, "child 2", log);
    ASSERT_EQ(top.Children().size(), 2u);
    delete middle;
    // The item's own teardown first, then its children one by one, each with its subtree.
    EXPECT_EQ(log, (std::vector<std::string>{"delete middle", "delete child", "delete grandchild 1",
                                             "delete grandchild 2", "delete child 2"}));
    ASSERT_EQ(top.Children().size(), 1u);
    EXPECT_EQ(static_cast<LoggedItem*>(top.Children().front())->name, "first");
}

TEST_F(TrafficItemTest, ALossKeepsItsTimeAndFreesTheMemberAndANullLossChangesNothing) {
    TrafficItem item(nullptr);
    EXPECT_FLOAT_EQ(item.LastLossTime(), -1e10f);
    EXPECT_FLOAT_EQ(item.Opacity(), 1.0f);
    GetWorldClock().worldTime = 12.5f;
    item.OnMemberDestroyed(nullptr);
    EXPECT_FLOAT_EQ(item.LastLossTime(), -1e10f);
    std::unique_ptr<SEntity> made(MSoldierClass::Get(cString("Rifleman"))->CreateEntity());
    auto* member = static_cast<MSceneObject*>(made.get());
    member->SetOwner(&item);
    item.OnMemberDestroyed(member);
    EXPECT_FLOAT_EQ(item.LastLossTime(), 12.5f);
    EXPECT_EQ(member->Owner(), nullptr);
}

TEST_F(TrafficItemTest, ClearDebrisItemsDeletesOnlyTheRootsDebrisKinds) {
    manager->Load(script.Context());
    TrafficItem* top = manager->GetRootItem();
    ASSERT_NE(top, nullptr);
    manager->ClearDebrisItems();
    EXPECT_TRUE(top->Children().empty());
    std::vector<std::string> log;
    new LoggedItem(top, "plane debris", log, TrafficItem::kPlaneDebris);
    new LoggedItem(top, "group", log, 0);
    auto* burst = new LoggedItem(top, "ship debris", log, TrafficItem::kShipDebris);
    new LoggedItem(burst, "burst piece", log, 0);
    new LoggedItem(top, "idle crew", log, TrafficItem::kShipIdle);
    new LoggedItem(top, "plane debris 2", log, TrafficItem::kPlaneDebris);
    manager->ClearDebrisItems();
    EXPECT_EQ(log, (std::vector<std::string>{"delete plane debris", "delete ship debris", "delete burst piece",
                                             "delete plane debris 2"}));
    std::vector<std::string> left;
    for (TrafficItem* item : top->Children())
        left.push_back(static_cast<LoggedItem*>(item)->name);
    EXPECT_EQ(left, (std::vector<std::string>{"group", "idle crew"}));
    top->DeleteChildrenIf([](const TrafficItem&) { return true; });
}
