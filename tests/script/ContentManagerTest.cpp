#include "script/ContentManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

MContentPackage Package(const char* name, bool damaged = false, bool mounted = false) {
    MContentPackage package;
    package.name = name;
    package.damaged = damaged;
    package.mounted = mounted;
    return package;
}

cStringArray Names(std::initializer_list<const char*> names) {
    cStringArray array;
    for (const char* name : names)
        array.Add(cString(name));
    return array;
}

std::string Joined(const cStringArray& names) {
    std::string out;
    for (int32_t i = 0; i < names.Count(); ++i)
        out += std::string(i ? "," : "") + names[i].CStr();
    return out;
}

TEST(ContentManager, LookUpsIgnoreCase) {
    MContentManager manager;
    manager.Packages() = {Package("Pack1", false, true), Package("Pack2")};
    EXPECT_TRUE(manager.IsPackageMounted("PACK1"));
    EXPECT_FALSE(manager.IsPackageMounted("Pack2"));
    EXPECT_FALSE(manager.IsPackageMounted("Pack3"));
    EXPECT_FALSE(manager.IsPackageDamaged("pack2"));
    EXPECT_TRUE(manager.IsPackageDamaged("Pack3"));
    EXPECT_FALSE(manager.IsPackageMounted("Pack")); // same length needed
}

TEST(ContentManager, SwitchingPackages) {
    MContentManager manager;
    manager.Packages() = {Package("Same", true), Package("Same"), Package("Other"), Package("Broken", true)};
    auto enabled = [&manager] {
        std::string flags;
        for (const MContentPackage& package : manager.Packages())
            flags += package.enabled ? '1' : '0';
        return flags;
    };
    manager.SetPackageEnabled("same", true); // the damaged first entry is passed over
    EXPECT_EQ(enabled(), "0100");

    manager.EnableAllExcept(Names({}));
    EXPECT_EQ(enabled(), "0110");
    manager.EnableAllExcept(Names({"OTHER", "Broken"}));
    EXPECT_EQ(enabled(), "0100");
    manager.EnableOnly(Names({"Other", "Broken", "Unknown"}));
    EXPECT_EQ(enabled(), "0010");
    manager.SetPackageEnabledAt(3, true); // damaged stays off
    manager.SetPackageEnabledAt(1, true);
    EXPECT_EQ(enabled(), "0110");
}

TEST(ContentManager, DropUnknownNamesKeepsPrefixes) {
    MContentManager manager;
    manager.Packages() = {Package("Pack1"), Package("Pack2")};
    cStringArray names = Names({"Pa", "Zed", "Pack1x", "Pack2"});
    manager.DropUnknownNames(names);
    EXPECT_EQ(Joined(names), "Pa,Pack2");

    names = Names({"pack1", "", "Pack1"}); // letter case counts; the empty name begins every name
    manager.DropUnknownNames(names);
    EXPECT_EQ(Joined(names), "Pack1,");

    manager.Packages() = {Package("")}; // an entry without text matches nothing
    names = Names({"", "a"});
    manager.DropUnknownNames(names);
    EXPECT_EQ(names.Count(), 0);
}

} // namespace
