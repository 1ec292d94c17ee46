#include "render/NamedResourceCache.h"

#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
class cTestLibrary : public cNamedResourceCache {
public:
    cString ResolveName(const cString& name, const cString& argument) override {
        return name.EqualsNoCase("alias") ? cString("target") : name;
    }
    cRefCounted* Create(const cString& canonicalName, const cString& argument, uint32_t& size) override {
        ++created;
        return canonicalName.EqualsNoCase("missing") ? nullptr : new cItem(canonicalName);
    }
    int created = 0;
};

TEST(NamedResourceCacheTest, ItemsAreSharedByNameAndFurtherNames) {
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

        // Nothing made: the name keeps one entry without a resource, and the next request tries
        // again in it.
        EXPECT_EQ(library.Get(cString("missing"), cString()), nullptr);
        EXPECT_EQ(library.Get(cString("MISSING"), cString()), nullptr);
        EXPECT_EQ(library.created, 4);
        EXPECT_EQ(library.Count(), 3);
        EXPECT_EQ(library.Item(2), nullptr);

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
    EXPECT_EQ(g_destroyed.back(), "water"); // names are kept lower-cased
}

TEST(NamedResourceCacheTest, ReleaseAllDropsOnlyTheLibrarysReferences) {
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

TEST(NamedResourceCacheTest, RemovingANameDropsItsEntryAndTheLibrarysReference) {
    g_destroyed.clear();
    cTestLibrary library;
    cRefCounted* target = library.Get(cString("target"), cString());
    library.Release(library.Get(cString("alias"), cString()));
    cRefCounted* water = library.Get(cString("water"), cString());
    EXPECT_EQ(library.Get(cString("missing"), cString()), nullptr);
    EXPECT_EQ(target->RefCount(), 2);
    // A further name takes its whole entry away, and the library's reference with it.
    EXPECT_TRUE(library.Remove(cString("ALIAS")));
    EXPECT_EQ(library.Count(), 2);
    EXPECT_EQ(target->RefCount(), 1);
    EXPECT_FALSE(library.Remove(cString("target")));
    // An entry without a resource goes as well.
    EXPECT_TRUE(library.Remove(cString("missing")));
    EXPECT_EQ(library.Count(), 1);
    EXPECT_STREQ(library.EntryName(0).CStr(), "water");
    EXPECT_TRUE(g_destroyed.empty());
    EXPECT_EQ(library.Release(target), 0);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"target"}));
    library.Release(water);
}

} // namespace

namespace {

// Items named after files; a reload of "self.txt" drops its own entry and asks for a new name, as
// a texture made again might.
class cFileLibrary : public cNamedResourceCache {
public:
    cString ResolveName(const cString& name, const cString&) override { return name; }
    cRefCounted* Create(const cString& canonicalName, const cString&, uint32_t& size) override {
        size = 10;
        return new cItem(canonicalName);
    }
    void Reload(cRefCounted* item) override {
        reloaded.emplace_back(static_cast<cItem*>(item)->name.CStr());
        if (static_cast<cItem*>(item)->name.EqualsNoCase("self.txt")) {
            RemoveResource(item);
            item->Release();
            Release(Get(cString("other.txt"), cString()));
        }
    }
    std::vector<std::string> reloaded;
};

} // namespace

TEST(NamedResourceCacheTest, ReloadChangedReloadsOnlyNewerFilesAndSurvivesEntriesComingAndGoing) {
    cTempFolder folder;
    folder.Write("a.txt", "a");
    folder.Write("self.txt", "s");
    auto* fileSystem = new cFileSystemX86;
    fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
    {
        cFileLibrary library;
        library.Release(library.Get(cString("A.TXT"), cString()));
        library.Release(library.Get(cString("self.txt"), cString()));
        EXPECT_EQ(library.Total(), 20);
        library.ReloadChanged();
        EXPECT_TRUE(library.reloaded.empty());

        const auto later = std::filesystem::last_write_time(folder.Path() + "a.txt") + std::chrono::hours(1);
        std::filesystem::last_write_time(folder.Path() + "a.txt", later);
        std::filesystem::last_write_time(folder.Path() + "self.txt", later);
        library.ReloadChanged();
        EXPECT_EQ(library.reloaded, (std::vector<std::string>{"a.txt", "self.txt"}));
        EXPECT_EQ(library.Count(), 2);
        EXPECT_STREQ(library.EntryName(1).CStr(), "other.txt");
        EXPECT_EQ(library.Total(), 20);
        // Stamps were taken: nothing is newer now.
        library.ReloadChanged();
        EXPECT_EQ(library.reloaded.size(), 2u);
    }
    DestroySingletons();
}
