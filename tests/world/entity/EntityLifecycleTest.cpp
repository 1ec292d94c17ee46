#include "core/thread/Job.h"
#include "core/thread/WorkerPool.h"
#include "units/net/NetEntity.h"
#include "units/net/UnitNetServices.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An entity that logs its hooks by name and may refuse its parent's kill or take hits.
class cLogEntity : public SEntity {
public:
    cLogEntity(std::string name, std::vector<std::string>& log) : tag(std::move(name)), log(log) {
        SetName(tag.c_str());
    }
    ~cLogEntity() override { log.push_back("~" + tag); }
    bool AcceptsParentKill(SEntity*) override { return !refusesParentKill; }
    void OnDeath() override { log.push_back("death " + tag); }
    void OnRemoved() override { log.push_back("removed " + tag); }
    bool HandleHit(HitRecord&) override {
        if (takesHits) log.push_back("hit " + tag);
        return takesHits;
    }
    bool IsType(int32_t code) const override {
        return (code == EntityType::kNetEntity && net) || SEntity::IsType(code);
    }

    std::string tag;
    std::vector<std::string>& log;
    bool refusesParentKill = false;
    bool takesHits = false;
    bool net = false;
};

class EntityLifecycleTest : public testing::Test {
protected:
    cLogEntity* Add(const char* name, SEntity* parent = nullptr) {
        auto* entity = new cLogEntity(name, log);
        entity->Insert(parent, &world, cMatrix4::Identity());
        return entity;
    }
    // Runs the world's passes of one step after the frame's marking.
    void Step() {
        SEntity::ProcessHits();
        SEntity::ProcessKillsAndRemovals();
        world.MarkDeadForDeletion();
        world.DeleteCountedDown();
    }

    std::vector<std::string> log;
    WorldOperator world;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(EntityLifecycleTest, KillAndRemoveFollowTheirReasonsThroughTheTree) {
    struct Case {
        const char* what;
        // Runs on a root "p" with the children "a" and "b" ("b" refuses its parent's kill).
        void (*act)(SEntity* p, SEntity* a, SEntity* b);
        int32_t reasonP, reasonA, reasonB;
        bool killedB, detachedB;
    };
    const Case cases[] = {
        {"kill(true) spares a child that refuses", [](SEntity* p, SEntity*, SEntity*) { p->Kill(true); },
         KillReason::kHarm, KillReason::kHarm, KillReason::kNone, false, false},
        {"remove(7) after a kill stores reason 2",
         [](SEntity* p, SEntity*, SEntity*) {
             p->Kill(false);
             p->Remove(KillReason::kSoftRemove);
         },
         KillReason::kSoft, KillReason::kSoft, KillReason::kSoft, true, true},
        {"remove(0) under a killed parent takes the parent's reason",
         [](SEntity* p, SEntity* a, SEntity*) {
             p->killReason = KillReason::kExitZone;
             p->Kill(false);
             a->Remove(KillReason::kNone);
         },
         KillReason::kExitZone, KillReason::kExitZone, KillReason::kNone, false, false},
        {"remove(0) on a live entity is a harm", [](SEntity*, SEntity* a, SEntity*) { a->Remove(KillReason::kNone); },
         KillReason::kNone, KillReason::kHarm, KillReason::kNone, false, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> events;
        WorldOperator local;
        auto* p = new cLogEntity("p", events);
        p->Insert(nullptr, &local, cMatrix4::Identity());
        auto* a = new cLogEntity("a", events);
        a->Insert(p, &local, cMatrix4::Identity());
        auto* b = new cLogEntity("b", events);
        b->Insert(p, &local, cMatrix4::Identity());
        b->refusesParentKill = true;
        c.act(p, a, b);
        SEntity::ProcessKillsAndRemovals();
        EXPECT_EQ(p->killReason, c.reasonP) << c.what;
        EXPECT_EQ(a->killReason, c.reasonA) << c.what;
        EXPECT_EQ(b->killReason, c.reasonB) << c.what;
        EXPECT_EQ(b->killed, c.killedB) << c.what;
        EXPECT_EQ(b->deadMeat, c.killedB) << c.what;
        EXPECT_EQ(b->detached, c.detachedB) << c.what;
    }
}

TEST_F(EntityLifecycleTest, ARemovedSubtreeIsProcessedInOnePassAndDeletedInTheSecondStepAfterMarking) {
    SEntity* root = Add("root");
    SEntity* mid = Add("mid", root);
    Add("leaf", mid);
    SEntity* other = Add("other");
    root->Remove(KillReason::kSoft);
    // Repeated calls are ignored.
    root->Remove(KillReason::kHarm);
    root->Kill(true);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(log, (Names{"death leaf", "death mid", "death root", "removed leaf", "removed mid", "removed root"}));
    EXPECT_TRUE(mid->detached && !mid->active && mid->deadMeat);
    EXPECT_EQ(root->killReason, KillReason::kSoft);
    log.clear();

    world.MarkDeadForDeletion();
    EXPECT_EQ(root->deletionCountdown, 1);
    world.DeleteCountedDown();
    EXPECT_TRUE(log.empty());
    world.DeleteCountedDown();
    EXPECT_EQ(log, (Names{"~leaf", "~mid", "~root"}));
    EXPECT_EQ(world.EntityCount(), 1);
    EXPECT_EQ(world.FirstRoot(), other);
    EXPECT_EQ(world.RootCount(), 1);
}

TEST_F(EntityLifecycleTest, ReviveTakesTheEntityOffTheQueuesUnderALiveParent) {
    SEntity* root = Add("root");
    SEntity* child = Add("child", root);
    child->Remove(KillReason::kSoft);
    child->Revive();
    SEntity::ProcessKillsAndRemovals();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->CheckStateFlags());
    // The reason stays.
    EXPECT_EQ(child->killReason, KillReason::kSoft);

    // Under a dead parent nothing changes.
    root->Kill(true);
    SEntity::ProcessKillsAndRemovals();
    child->Revive();
    EXPECT_TRUE(child->killed);
    EXPECT_TRUE(child->deadMeat);
}

TEST_F(EntityLifecycleTest, AnEntityDeletedWhileQueuedLeavesItsQueues) {
    SEntity* root = Add("root");
    SEntity* child = Add("child", root);
    child->Remove(KillReason::kSoft);
    HitRecord hit;
    hit.SetHitEntity(child);
    SEntity::QueueHit(hit, cVector3{});
    child->QueueForInit();
    delete child;
    log.clear();
    SEntity::ProcessKillsAndRemovals();
    SEntity::ProcessHits();
    SEntity::InitAll(false);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(SEntity::InitQueueSize(), 0);
    EXPECT_EQ(root->childCount, 0);
}

TEST_F(EntityLifecycleTest, AHitGoesToTheFirstAncestorThatTakesItAndThenUpToTheUnit) {
    auto* ship = static_cast<cLogEntity*>(Add("ship"));
    auto* turret = static_cast<cLogEntity*>(Add("turret", ship));
    auto* barrel = static_cast<cLogEntity*>(Add("barrel", turret));
    turret->takesHits = true;
    ship->net = true;
    HitRecord hit;
    hit.SetHitEntity(barrel);
    hit.parts.push_back(HitPart{1, 2, 0, 3.0f});
    SEntity::QueueHit(hit, cVector3{0, -1, 0});
    // A hit on an entity pending removal is dropped.
    HitRecord dropped;
    dropped.SetHitEntity(Add("gone"));
    dropped.hitEntity->Remove(KillReason::kSoft);
    SEntity::QueueHit(dropped, cVector3{});
    MUnitNetServices net;
    MNetEntity::appliedHits.Reset();
    SEntity::ProcessHits();
    EXPECT_EQ(log, (Names{"hit turret"}));
    EXPECT_EQ(MNetEntity::appliedHits.Count(), 1);
    EXPECT_EQ(SEntity::HitQueueSize(), 0);
}

namespace {

// Kills, removes and hits one tree of the world per job, from the worker threads.
class cDamageJob : public cJob {
public:
    void Run(uintptr_t argument) override {
        auto* root = reinterpret_cast<SEntity*>(argument);
        HitRecord hit;
        hit.SetHitEntity(root->firstChild);
        hit.parts.push_back(HitPart{});
        for (int32_t i = 0; i < 20; ++i)
            SEntity::QueueHit(hit, cVector3{});
        root->firstChild->Kill(true);
        root->lastChild->Remove(KillReason::kSoftRemove);
        root->Kill(false);
    }
};

} // namespace

TEST_F(EntityLifecycleTest, KillsRemovalsAndHitsFromWorkerJobsAreAllProcessed) {
    constexpr int32_t kTrees = 200;
    std::vector<SEntity*> roots;
    for (int32_t i = 0; i < kTrees; ++i) {
        SEntity* root = Add("r");
        Add("first", root);
        Add("mid", root);
        Add("last", root);
        roots.push_back(root);
    }
    log.clear();
    cWorkerPool pool(4);
    cDamageJob job;
    for (SEntity* root : roots)
        pool.Push(&job, reinterpret_cast<uintptr_t>(root));
    pool.Run(true);
    EXPECT_EQ(SEntity::HitQueueSize(), kTrees * 20);
    SEntity::ProcessHits();
    SEntity::ProcessKillsAndRemovals();
    for (SEntity* root : roots) {
        EXPECT_TRUE(root->deadMeat);
        EXPECT_FALSE(root->detached);
        EXPECT_TRUE(root->firstChild->deadMeat);
        EXPECT_TRUE(root->lastChild->detached);
        EXPECT_EQ(root->lastChild->killReason, KillReason::kSoft);
        EXPECT_FALSE(root->firstChild->nextSibling->killed);
    }
    EXPECT_EQ(SEntity::HitQueueSize(), 0);
}

namespace {

// What a gun and a bomb bay do from the workers: new roots join the world, and hanging bombs leave
// their carrier for the root list and a placeholder is hung back under it.
class cLaunchJob : public cJob {
public:
    explicit cLaunchJob(WorldOperator& world) : world(world) {}
    void Run(uintptr_t argument) override {
        auto* carrier = reinterpret_cast<SEntity*>(argument);
        for (int32_t i = 0; i < kLaunches; ++i) {
            (new SEntity)->Insert(nullptr, &world, cMatrix4::Identity());
            SEntity* bomb = carrier->firstChild;
            bomb->SetParent(nullptr);
            (new SEntity)->Insert(carrier, &world, cMatrix4::Identity());
        }
    }
    static constexpr int32_t kLaunches = 200;
    WorldOperator& world;
};

// Walks a sibling list both ways: every link must be answered by its neighbour.
int32_t CountLinkedSiblings(SEntity* first) {
    int32_t count = 0;
    SEntity* previous = nullptr;
    for (SEntity* e = first; e; e = e->nextSibling) {
        if (e->prevSibling != previous) return -1;
        previous = e;
        ++count;
    }
    return count;
}

} // namespace

TEST_F(EntityLifecycleTest, RootsAndReleasesFromWorkerJobsKeepTheWorldsListsWhole) {
    constexpr int32_t kCarriers = 8;
    std::vector<SEntity*> carriers;
    for (int32_t i = 0; i < kCarriers; ++i) {
        SEntity* carrier = Add("carrier");
        Add("bomb", carrier);
        carriers.push_back(carrier);
    }
    cWorkerPool pool(4);
    cLaunchJob job(world);
    for (SEntity* carrier : carriers)
        pool.Push(&job, reinterpret_cast<uintptr_t>(carrier));
    pool.Run(true);

    // Each launch leaves a new root and a released bomb; each carrier keeps one hanging bomb.
    const int32_t launches = kCarriers * cLaunchJob::kLaunches;
    EXPECT_EQ(world.RootCount(), kCarriers + 2 * launches);
    EXPECT_EQ(CountLinkedSiblings(world.FirstRoot()), world.RootCount());
    EXPECT_EQ(world.EntityCount(), kCarriers * 2 + 2 * launches);
    int32_t listed = 0;
    for (SEntity* e = world.FirstEntity(); e; e = e->nextInWorld)
        ++listed;
    EXPECT_EQ(listed, world.EntityCount());
    for (SEntity* carrier : carriers) {
        EXPECT_EQ(carrier->childCount, 1);
        EXPECT_EQ(CountLinkedSiblings(carrier->firstChild), 1);
    }
}
