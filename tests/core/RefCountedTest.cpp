#include "core/RefCounted.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string g_log;

class cShared : public cRefCounted {
public:
    explicit cShared(char name) : name(name) {}
    ~cShared() override { g_log += name; }
    char name;
};

} // namespace

TEST(RefCounted, ReleaseRefAndSetRef) {
    g_log.clear();
    cShared* null = nullptr;
    ReleaseRef(null); // nothing happens

    cShared* handle = new cShared('a');
    cShared* other = nullptr;
    SetRef(other, handle);
    EXPECT_EQ(handle->RefCount(), 2);
    SetRef(other, handle); // same object: no count changes
    EXPECT_EQ(handle->RefCount(), 2);

    SetRef(other, static_cast<cShared*>(nullptr));
    EXPECT_EQ(handle->RefCount(), 1);
    EXPECT_EQ(other, nullptr);

    ReleaseRef(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(g_log, "a");
}

TEST(RefCounted, RefPtrAssignAttachAndCopies) {
    g_log.clear();
    {
        cRefPtr<cShared> p;
        p.Attach(new cShared('x')); // takes over the creator's reference
        EXPECT_EQ(p->RefCount(), 1);
        cRefPtr<cShared> copy = p;
        EXPECT_EQ(p->RefCount(), 2);
        copy.Attach(new cShared('y')); // drops its reference to x, x lives on in p
        EXPECT_EQ(p->RefCount(), 1);
        EXPECT_EQ(g_log, "");
        p.Assign(copy.Get());
        EXPECT_EQ(g_log, "x");
        EXPECT_EQ(copy->RefCount(), 2);
    }
    EXPECT_EQ(g_log, "xy");
}

TEST(RefCounted, RefArrayReleasesDroppedSlotsFromTheEndDown) {
    g_log.clear();
    cRefArray<cShared> array;
    array.Resize(3);
    for (int i = 0; i < 3; ++i) {
        cShared* made = new cShared(static_cast<char>('0' + i));
        array.Set(i, made);
        ReleaseRef(made); // the array holds the only reference now
    }
    array.Resize(1);
    EXPECT_EQ(g_log, "21");
    array.Resize(2);
    EXPECT_EQ(array.Get(1), nullptr);
    array.Destroy();
    EXPECT_EQ(g_log, "210");
    EXPECT_EQ(array.Capacity(), 0);
}

TEST(RefCounted, RefArrayAddTakesAReferenceAndDoublesTheCapacity) {
    g_log.clear();
    cShared* shared = new cShared('s');
    {
        cRefArray<cShared> array;
        std::vector<int32_t> capacities;
        for (int i = 0; i < 5; ++i) {
            array.Add(i % 2 ? nullptr : shared);
            capacities.push_back(array.Capacity());
        }
        EXPECT_EQ(capacities, (std::vector<int32_t>{1, 2, 4, 4, 8}));
        EXPECT_EQ(shared->RefCount(), 4);
        EXPECT_EQ(array.Get(1), nullptr);

        array.Reserve(0); // never shrinks
        EXPECT_EQ(array.Capacity(), 8);
        array.Reserve(20); // the pointers move over with their references
        EXPECT_EQ(array.Capacity(), 20);
        EXPECT_EQ(array.Count(), 5);
        EXPECT_EQ(shared->RefCount(), 4);
        EXPECT_EQ(array.Get(4), shared);
    }
    EXPECT_EQ(shared->RefCount(), 1);
    ReleaseRef(shared);
    EXPECT_EQ(g_log, "s");
}

TEST(RefCounted, DropEntityRefEmptiesTheHandleAndReleaseTellsWhatIsLeft) {
    g_log.clear();
    cShared* empty = nullptr;
    DropEntityRef(empty);
    EXPECT_EQ(empty, nullptr);

    cShared* object = new cShared('e');
    object->AddRef();
    cShared* handle = object;
    DropEntityRef(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(object->RefCount(), 1);
    EXPECT_EQ(g_log, "");

    object->AddRef();
    EXPECT_EQ(object->Release(), 1);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(g_log, "e");
}

namespace {

// Keeps itself alive at zero so the test can look at a count that has run out.
class cKeptAtZero : public cRefCounted {
public:
    void Destroy() override { destroyed = true; }
    bool destroyed = false;
};

} // namespace

TEST(RefCounted, TryAddRefTakesAReferenceOnlyWhileOneIsHeld) {
    cKeptAtZero object;
    EXPECT_TRUE(object.TryAddRef());
    EXPECT_EQ(object.RefCount(), 2);
    EXPECT_EQ(object.Release(), 1);
    EXPECT_EQ(object.Release(), 0);
    EXPECT_TRUE(object.destroyed);
    // On its way out: no new holder, and the count is left at zero.
    EXPECT_FALSE(object.TryAddRef());
    EXPECT_EQ(object.RefCount(), 0);
}
