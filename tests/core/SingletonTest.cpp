#include "core/Singleton.h"
#include "core/SingletonRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string g_destroyed;

template <char Name> class cTestSingleton : public cSingleton<cTestSingleton<Name>> {
public:
    static int constructions;
    cTestSingleton() { ++constructions; }
    ~cTestSingleton() override { g_destroyed += Name; }
};
template <char Name> int cTestSingleton<Name>::constructions = 0;

using A = cTestSingleton<'A'>;
using B = cTestSingleton<'B'>;
using C = cTestSingleton<'C'>;

// Its constructor asks for A, so A is registered first and destroyed after it.
class cCreatesA : public cSingleton<cCreatesA> {
public:
    cCreatesA() { A::GetOrCreate(); }
    ~cCreatesA() override { g_destroyed += 'X'; }
};

class SingletonTest : public ::testing::Test {
protected:
    // Static initialisers register singletons of their own (the class-id counter): start empty.
    void SetUp() override {
        DestroySingletons();
        g_destroyed.clear();
    }
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_F(SingletonTest, DestroyAllRunsInReverseOrderOfRegistration) {
    A::GetOrCreate();
    B::GetOrCreate();
    C::GetOrCreate();
    DestroySingletons();
    EXPECT_EQ(g_destroyed, "CBA");
    EXPECT_EQ(A::Instance(), nullptr);
}

TEST_F(SingletonTest, MoveAfterPutsDestructionJustBeforeTarget) {
    A* a = A::GetOrCreate();
    B* b = B::GetOrCreate();
    C::GetOrCreate();
    GetSingletonRegistry()->MoveAfter(a, b);
    DestroySingletons();
    EXPECT_EQ(g_destroyed, "CAB");
}

TEST_F(SingletonTest, SingletonMadeByAConstructorOutlivesItsMaker) {
    cCreatesA::GetOrCreate();
    DestroySingletons();
    EXPECT_EQ(g_destroyed, "XA");
}

TEST_F(SingletonTest, EarlyDeleteLeavesTheRegistrySoItIsNotDeletedTwice) {
    A* a = A::GetOrCreate();
    B::GetOrCreate();
    delete a;
    EXPECT_EQ(A::Instance(), nullptr);
    EXPECT_FALSE(GetSingletonRegistry()->Contains(a));
    A* again = A::GetOrCreate(); // the getter builds a new one
    EXPECT_NE(again, nullptr);
    DestroySingletons();
    EXPECT_EQ(g_destroyed, "AAB");
}

TEST_F(SingletonTest, ConcurrentFirstCallsBuildOneInstance) {
    const int before = C::constructions;
    std::vector<std::thread> threads;
    std::vector<C*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&seen, i] { seen[i] = C::GetOrCreate(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(C::constructions, before + 1);
    for (C* c : seen)
        EXPECT_EQ(c, seen[0]);
    EXPECT_EQ(GetSingletonRegistry()->Entries().size(), 1u);
}

TEST_F(SingletonTest, RegistryIgnoresNull) {
    GetSingletonRegistry()->Add(nullptr);
    EXPECT_TRUE(GetSingletonRegistry()->Entries().empty());
}
