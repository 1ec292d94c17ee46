#include "render/NamedLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_destroyed;

class cItem : public cRefCounted {
public:
    explicit cItem(const cString& name) : name(name) {}
    ~cItem() override { g_destroyed.emplace_back(name.CStr()); }
    cString name;
};

// Maps "alias" to "target" and makes items for every canonical name but "missing".
class cTestLibrary : public cNamedLibrary {
public:
    cString CanonicalName(const cString& name, const cString& argument) override {
        return name.EqualsNoCase("alias") ? cString("target") : name;
    }
    cRefCounted* Create(const cString& canonicalName, const cString& argument) override {
        ++created;
        return canonicalName.EqualsNoCase("missing") ? nullptr : new cItem(canonicalName);
    }
    int created = 0;
};

TEST(NamedLibraryTest, ItemsAreSharedByNameAndFurtherNames) {
    g_destroyed.clear();
    cRefCounted* water = nullptr;
    {
        cTestLibrary library;
        cRefCounted* first = library.Get(cString("Water"), cString());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->RefCount(), 2); // the library's and the caller's
        EXPECT_EQ(library.Get(cString("WATER"), cString()), first);
        EXPECT_EQ(first->RefCount(), 3);
        EXPECT_EQ(library.created, 1);

        // An asked name that maps to an existing entry becomes one of its further names.
        cRefCounted* target = library.Get(cString("target"), cString());
        EXPECT_EQ(library.Get(cString("alias"), cString()), target);
        EXPECT_EQ(library.Get(cString("ALIAS"), cString()), target);
        EXPECT_EQ(library.created, 2);
        EXPECT_EQ(library.Count(), 2);
        EXPECT_EQ(target->RefCount(), 4);

        // Nothing made, nothing kept: the next request tries again.
        EXPECT_EQ(library.Get(cString("missing"), cString()), nullptr);
        EXPECT_EQ(library.Get(cString("missing"), cString()), nullptr);
        EXPECT_EQ(library.created, 4);
        EXPECT_EQ(library.Count(), 2);

        EXPECT_EQ(library.Release(first), 2);
        water = first;
        EXPECT_EQ(library.Release(target), 3);
        EXPECT_EQ(library.Release(target), 2);
        EXPECT_EQ(library.Release(target), 1);
    }
    // The library's destructor dropped its own references only: "target" went, the water item
    // lives on with its last caller reference.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"target"}));
    EXPECT_EQ(water->Release(), 0);
    EXPECT_EQ(g_destroyed.back(), "Water");
}

TEST(NamedLibraryTest, ReleaseAllDropsOnlyTheLibrarysReferences) {
    g_destroyed.clear();
    cTestLibrary library;
    cRefCounted* kept = library.Get(cString("a"), cString());
    library.Release(library.Get(cString("b"), cString()));
    library.Release(library.Get(cString("c"), cString()));
    library.ReleaseAll();
    EXPECT_EQ(library.Count(), 0);
    // The last entry first.
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(kept->RefCount(), 1);
    EXPECT_EQ(library.Release(kept), 0);
    EXPECT_EQ(g_destroyed.back(), "a");
    // A later request makes a fresh item.
    cRefCounted* again = library.Get(cString("a"), cString());
    EXPECT_EQ(library.Release(again), 1);
}

} // namespace
