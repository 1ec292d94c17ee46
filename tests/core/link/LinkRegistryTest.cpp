#include "core/link/LinkRegistry.h"
#include "core/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string g_calls;

class cSubject : public cLinkHandle {};

class cObserver : public cLinkObserver {
public:
    explicit cObserver(char name) : name(name) {}

    void OnSubjectDeleted(cLinkHandle*) override { g_calls += std::string("D") + name; }
    void OnSubjectFinished(cLinkHandle*) override { g_calls += std::string("F") + name; }
    void OnNotify(cLinkHandle* subject, int32_t a, int32_t b) override {
        g_calls += name + std::to_string(a);
        if (onNotify) onNotify(subject, a, b);
    }

    char name;
    std::function<void(cLinkHandle*, int32_t, int32_t)> onNotify;
};

class LinkRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    void TearDown() override { DestroySingletons(); }
    cLinkRegistry& registry = *GetLinkRegistry();
};

} // namespace

TEST_F(LinkRegistryTest, LinksAreCountedAndGoWithTheLastRelease) {
    cSubject subject;
    cObserver observer('a');
    cLink* link = registry.Acquire(&subject, &observer);
    EXPECT_EQ(registry.Acquire(&subject, &observer), link);
    EXPECT_EQ(link->RefCount(), 2);
    EXPECT_EQ(subject.Links().Count(), 1);
    EXPECT_EQ(observer.Links().Count(), 1);

    registry.Release(&subject, &observer);
    EXPECT_TRUE(registry.IsLinked(&subject, &observer));
    registry.Release(&subject, &observer);
    EXPECT_FALSE(registry.IsLinked(&subject, &observer));
    EXPECT_EQ(subject.Links().Count(), 0);
    EXPECT_EQ(observer.Links().Count(), 0);

    registry.Release(&subject, &observer); // no link: nothing happens
    registry.ReleaseIfLinked(&subject, &observer);
    EXPECT_EQ(registry.Find(&subject, &observer), nullptr);
}

TEST_F(LinkRegistryTest, BroadcastsReachObserversInLinkOrder) {
    cSubject subject;
    cObserver a('a'), b('b'), c('c');
    for (cObserver* o : {&a, &b, &c})
        registry.Acquire(&subject, o);
    NotifyLinkedObservers(&subject, 6, 0);
    registry.NotifyDeleted(&subject);
    registry.NotifyFinished(&subject);
    EXPECT_EQ(g_calls, "a6b6c6DaDbDcFaFbFc");
    EXPECT_EQ(registry.BroadcastStackSize(), 0);
}

// Entities broadcast from under their own locks; where no registry exists nobody can listen, and
// none is made there (making it would take the singleton lock after those locks).
TEST(LinkRegistryBroadcastTest, ABroadcastWithoutARegistryMakesNone) {
    DestroySingletons();
    ASSERT_EQ(cLinkRegistry::Instance(), nullptr);
    cSubject subject;
    NotifyLinkedObservers(&subject, 5, 0);
    EXPECT_EQ(cLinkRegistry::Instance(), nullptr);
}

TEST_F(LinkRegistryTest, AReleaseDuringABroadcastSkipsTheLaterObserver) {
    cSubject subject;
    cObserver a('a'), b('b'), c('c');
    for (cObserver* o : {&a, &b, &c})
        registry.Acquire(&subject, o);
    registry.Acquire(&subject, &c); // a second reference: the link survives the release
    a.onNotify = [&](cLinkHandle* s, int32_t, int32_t) { registry.Release(s, &c); };
    registry.Broadcast(&subject, 1, 0);
    EXPECT_EQ(g_calls, "a1b1");
    EXPECT_TRUE(registry.IsLinked(&subject, &c));
    g_calls.clear();
    registry.Broadcast(&subject, 2, 0);
    EXPECT_EQ(g_calls, "a2b2"); // a releases c's last reference now
    EXPECT_FALSE(registry.IsLinked(&subject, &c));
}

TEST_F(LinkRegistryTest, ANestedBroadcastRunsCompletelyBeforeTheOuterOneGoesOn) {
    cSubject outer, inner;
    cObserver a('a'), b('b'), x('x'), y('y');
    registry.Acquire(&outer, &a);
    registry.Acquire(&outer, &b);
    registry.Acquire(&inner, &x);
    registry.Acquire(&inner, &y);
    int32_t sizeInside = -1;
    a.onNotify = [&](cLinkHandle*, int32_t, int32_t) {
        EXPECT_EQ(registry.BroadcastStackSize(), 2);
        registry.Broadcast(&inner, 9, 0);
        sizeInside = registry.BroadcastStackSize();
        registry.Acquire(&outer, &y); // made during the walk: not visited by it
    };
    x.onNotify = [&](cLinkHandle*, int32_t, int32_t) { EXPECT_EQ(registry.BroadcastStackSize(), 4); };
    registry.Broadcast(&outer, 1, 0);
    EXPECT_EQ(g_calls, "a1x9y9b1");
    EXPECT_EQ(sizeInside, 2);
    EXPECT_EQ(registry.BroadcastStackSize(), 0);
}

TEST_F(LinkRegistryTest, DestroyingAnEndTearsDownItsLinksSilently) {
    cSubject s1, s2, s3;
    auto observer = std::make_unique<cObserver>('o');
    cObserver other('p');
    registry.Acquire(&s1, observer.get());
    registry.Acquire(&s2, observer.get());
    registry.Acquire(&s2, observer.get());
    registry.Acquire(&s3, observer.get());
    registry.Acquire(&s2, &other);
    observer.reset();
    EXPECT_EQ(g_calls, "");
    EXPECT_EQ(s1.Links().Count(), 0);
    EXPECT_EQ(s3.Links().Count(), 0);
    ASSERT_EQ(s2.Links().Count(), 1);
    EXPECT_EQ(s2.Links()[0]->Observer(), &other);

    {
        cSubject dying;
        registry.Acquire(&dying, &other);
        EXPECT_EQ(other.Links().Count(), 2);
    }
    EXPECT_EQ(other.Links().Count(), 1);
    other.DisconnectAll();
    EXPECT_EQ(s2.Links().Count(), 0);
}

TEST_F(LinkRegistryTest, AnObserverDestroyedDuringABroadcastIsSkipped) {
    cSubject subject;
    cObserver a('a');
    auto b = std::make_unique<cObserver>('b');
    cObserver c('c');
    for (cLinkObserver* o :
         {static_cast<cLinkObserver*>(&a), static_cast<cLinkObserver*>(b.get()), static_cast<cLinkObserver*>(&c)})
        registry.Acquire(&subject, o);
    a.onNotify = [&](cLinkHandle*, int32_t, int32_t) { b.reset(); };
    registry.Broadcast(&subject, 3, 0);
    EXPECT_EQ(g_calls, "a3c3");
    EXPECT_EQ(subject.Links().Count(), 2);
}

TEST_F(LinkRegistryTest, LinkArraysGrowToTwiceTheirCapacityPlusTwo) {
    cSubject subject;
    std::vector<std::unique_ptr<cObserver>> observers;
    std::vector<int32_t> capacities;
    for (int i = 0; i < 30; ++i) {
        observers.push_back(std::make_unique<cObserver>('o'));
        registry.Acquire(&subject, observers.back().get());
        if (capacities.empty() || capacities.back() != subject.Links().Capacity())
            capacities.push_back(subject.Links().Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int32_t>{2, 6, 14, 30}));
}

TEST_F(LinkRegistryTest, ThreadsLinkAndUnlinkUnderTheRegistryLock) {
    constexpr int kThreads = 4;
    cSubject shared;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            cObserver observer('t');
            for (int i = 0; i < 500; ++i) {
                cSubject own;
                registry.Acquire(&shared, &observer);
                registry.Acquire(&own, &observer);
                registry.Broadcast(&shared, 0, 0);
                registry.Release(&shared, &observer);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared.Links().Count(), 0);
}
