#include "world/entity/WorldOperator.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

// An entity that reports its marking and its destruction into a shared log by name.
class cLoggedEntity : public SEntity {
public:
    cLoggedEntity(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    ~cLoggedEntity() override { log.push_back("~" + name); }
    void OnMarkedForDeletion() override { log.push_back("mark " + name); }

    std::string name;
    std::vector<std::string>& log;
};

class WorldOperatorTest : public testing::Test {
protected:
    // A new entity in the world under the parent; the world owns it.
    cLoggedEntity* Add(const char* name, SEntity* parent = nullptr) {
        auto* entity = new cLoggedEntity(name, log);
        entity->AddToScene(parent, &world, cMatrix4::Identity());
        return entity;
    }
    std::vector<std::string> ListedNames() const {
        std::vector<std::string> names;
        for (SEntity* e = world.FirstEntity(); e; e = e->nextInWorld)
            names.push_back(static_cast<cLoggedEntity*>(e)->name);
        return names;
    }

    std::vector<std::string> log;
    WorldOperator world;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(WorldOperatorTest, AMarkedEntitySurvivesTheFirstStepEndAndGoesAtTheSecond) {
    SEntity* a = Add("a");
    Add("b");
    a->detached = true;
    world.MarkDeadForDeletion();
    EXPECT_EQ(a->deletionCountdown, 1);
    // Without steps the mark only waits.
    world.MarkDeadForDeletion();
    EXPECT_EQ(a->deletionCountdown, 1);
    world.DeleteCountedDown();
    EXPECT_EQ(a->deletionCountdown, 2);
    EXPECT_EQ(ListedNames(), (Names{"a", "b"}));
    world.DeleteCountedDown();
    EXPECT_EQ(ListedNames(), (Names{"b"}));
    EXPECT_EQ(log, (Names{"mark a", "~a"}));
}

TEST_F(WorldOperatorTest, AFinishedEntityIsMarkedWithItsSubtreeAndItsChildrenGoFirst) {
    SEntity* root = Add("root");
    SEntity* a = Add("a", root);
    SEntity* a1 = Add("a1", a);
    Add("a2", a);
    // A finished child of a finished parent waits for the parent's marking.
    a1->detached = true;
    world.MarkDeadForDeletion();
    EXPECT_EQ(a1->deletionCountdown, 1);
    world.DeleteCountedDown();
    log.clear();

    SEntity* b = Add("b", root);
    SEntity* b1 = Add("b1", b);
    b->detached = true;
    b1->detached = true;
    world.MarkDeadForDeletion();
    EXPECT_EQ(log, (Names{"mark b1", "mark b"}));
    EXPECT_EQ(b1->deletionCountdown, 1);
    EXPECT_FALSE(b1->active);
    EXPECT_TRUE(b1->deadMeat);
    world.DeleteCountedDown();
    EXPECT_EQ(log, (Names{"mark b1", "mark b", "~a1"}));
    log.clear();
    world.DeleteCountedDown();
    EXPECT_EQ(log, (Names{"~b1", "~b"}));
    EXPECT_EQ(ListedNames(), (Names{"root", "a", "a2"}));
    EXPECT_EQ(root->childCount, 1);
    EXPECT_EQ(a->childCount, 1);
}

TEST_F(WorldOperatorTest, MarkingATreeDoesNotRevisitASubtreeMarkedBefore) {
    SEntity* a = Add("a");
    SEntity* b = Add("b", a);
    Add("c", b);
    b->MarkForDeletion();
    log.clear();
    a->detached = true;
    world.MarkDeadForDeletion();
    EXPECT_EQ(log, (Names{"mark a"}));
}

TEST_F(WorldOperatorTest, ADescendantAttachedAfterItsAncestorWasMarkedGoesWithTheAncestor) {
    // c stands before a in the list and joins a's tree after a was marked, so c is not counted
    // and is still what an ordinary walk would resume from when a's tree is deleted.
    SEntity* c = Add("c");
    SEntity* a = Add("a");
    SEntity* d = Add("d");
    SEntity* e = Add("e");
    a->detached = true;
    world.MarkDeadForDeletion();
    c->SetParent(a);
    world.DeleteCountedDown();
    // A tree marked a step later stands behind it.
    e->SetParent(d);
    d->detached = true;
    world.MarkDeadForDeletion();
    world.DeleteCountedDown();
    EXPECT_EQ(ListedNames(), (Names{"d", "e"}));
    world.DeleteCountedDown();
    EXPECT_EQ(ListedNames(), Names{});
    EXPECT_EQ(world.EntityCount(), 0);
}

TEST_F(WorldOperatorTest, TheDeletionWalkNeitherSkipsNorRevisitsEntitiesBehindADeletedTree) {
    SEntity* a = Add("a");
    Add("a1", a);
    SEntity* b = Add("b");
    Add("a2", a);
    SEntity* c = Add("c");
    a->detached = true;
    world.MarkDeadForDeletion();
    world.DeleteCountedDown();
    // c, marked a step later, must be counted exactly once by the step that deletes a.
    c->detached = true;
    world.MarkDeadForDeletion();
    world.DeleteCountedDown();
    EXPECT_EQ(ListedNames(), (Names{"b", "c"}));
    EXPECT_EQ(c->deletionCountdown, 2);
    EXPECT_EQ(b->deletionCountdown, 0);
}

TEST_F(WorldOperatorTest, DeleteEntityTreeDeletesDescendantsDepthFirstAndUnlinksFromTheParent) {
    SEntity* p = Add("p");
    SEntity* a = Add("a", p);
    Add("a1", a);
    Add("a2", a);
    Add("b", p);
    DeleteEntityTree(a);
    EXPECT_EQ(log, (Names{"~a1", "~a2", "~a"}));
    EXPECT_EQ(p->childCount, 1);
    EXPECT_EQ(ListedNames(), (Names{"p", "b"}));
}

TEST_F(WorldOperatorTest, TheFrameUpdateReachesActiveEntitiesOnly) {
    struct cFrameEntity : SEntity {
        void UpdateFrame(float frameTime) override { seen += frameTime; }
        float seen = 0;
    };
    auto* on = new cFrameEntity;
    auto* off = new cFrameEntity;
    on->AddToScene(nullptr, &world, cMatrix4::Identity());
    off->AddToScene(nullptr, &world, cMatrix4::Identity());
    on->Activate();
    world.Update(0.25f);
    EXPECT_EQ(on->seen, 0.25f);
    EXPECT_EQ(off->seen, 0.0f);
}

TEST(Entity, WorldMatricesFollowTheParentAndCacheTheirInverse) {
    WorldOperator world;
    auto* parent = new SEntity;
    auto* child = new SEntity;
    cMatrix4 p = cMatrix4::Identity();
    p.SetTranslation({10, 0, 0});
    cMatrix4 c = cMatrix4::Identity();
    c.SetTranslation({0, 2, 0});
    parent->AddToScene(nullptr, &world, p);
    child->AddToScene(parent, &world, c);
    EXPECT_EQ(child->GetWorldMatrix().Translation().x, 10.0f);
    EXPECT_EQ(child->GetWorldMatrix().Translation().y, 2.0f);
    EXPECT_EQ(child->GetInverseWorldMatrix().Translation().x, -10.0f);
    p.SetTranslation({4, 0, 0});
    parent->SetLocalMatrix(p);
    EXPECT_FALSE(child->worldValid);
    EXPECT_FALSE(child->inverseValid);
    EXPECT_EQ(child->GetInverseWorldMatrix().Translation().x, -4.0f);
}

// The contiguous copy of a type list holds the list's members in the list's order through joins
// at the end and leaves from the middle, the head and the tail.
TEST_F(WorldOperatorTest, ATypeArrayKeepsTheMembersAndOrderOfItsTypeList) {
    constexpr int32_t kCode = 40;
    std::vector<SEntity*> units;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        units.push_back(Add(name));
        world.JoinTypeList(kCode, units.back());
    }
    const auto same = [&] {
        const std::list<SEntity*>& list = world.TypeList(kCode);
        return std::vector<SEntity*>(list.begin(), list.end()) == world.TypeArray(kCode);
    };
    const struct {
        size_t leave;
        bool rejoin;
    } cases[] = {{2, true}, {0, false}, {4, true}, {1, true}, {3, false}};
    for (const auto& c : cases) {
        world.LeaveTypeList(kCode, units[c.leave]);
        EXPECT_TRUE(same()) << "after leaving " << c.leave;
        if (c.rejoin) world.JoinTypeList(kCode, units[c.leave]);
        EXPECT_TRUE(same()) << "after rejoining " << c.leave;
    }
    EXPECT_EQ(world.TypeArray(kCode).size(), 3u);
    // Leaving a list one is not in, or a code out of range, changes nothing.
    world.LeaveTypeList(kCode, units[0]);
    world.JoinTypeList(WorldOperator::kTypeListCount, units[0]);
    EXPECT_TRUE(same());
    EXPECT_TRUE(world.TypeArray(-1).empty());
}
