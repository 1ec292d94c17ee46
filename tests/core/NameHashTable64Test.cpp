#include "core/NameHashTable64.h"
#include "core/String.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NamedEntry {
    cString name;
    NamedEntry* next = nullptr;
};

TEST(NameHashTable64, BucketsOfFixedNames) {
    using Table = NameHashTable64<NamedEntry>;
    // Buckets worked out by hand from the hash; owners that walk the buckets in order depend on them.
    struct Case {
        const char* name;
        uint32_t bucket;
    };
    const Case cases[] = {{"", 0},          {"a", 32}, {"A", 32}, {"Name", 12}, {"NAME", 12},  {"speed", 43},
                          {"Position", 11}, {"x", 57}, {"y", 56}, {"z", 59},    {"health", 7}, {"MaxSpeed", 18}};
    for (const Case& c : cases)
        EXPECT_EQ(Table::Hash(cString(c.name)), c.bucket) << c.name;
    EXPECT_EQ(Table::Hash(nullptr, 5), 0u);
    EXPECT_EQ(Table::Hash(cString(std::string(40, 'a').c_str())), 63u);
    // A name of 100 characters steps by 3 and so uses only its first 33.
    std::string longName(100, 'b');
    EXPECT_EQ(Table::Hash(cString(longName.c_str())), 58u);
    longName[99] = 'Q';
    EXPECT_EQ(Table::Hash(cString(longName.c_str())), 58u);

    Table table;
    NamedEntry speed{cString("Speed")}, health{cString("health")};
    for (NamedEntry* entry : {&speed, &health}) {
        NamedEntry*& head = table.Head(static_cast<int32_t>(Table::Hash(entry->name)));
        entry->next = head;
        head = entry;
    }
    int32_t bucket = -1;
    EXPECT_EQ(table.Find(cString("SPEED"), bucket), &speed);
    EXPECT_EQ(bucket, 43);
    EXPECT_EQ(table.Find(cString("HEALTH"), bucket), &health);
    EXPECT_EQ(table.Find(cString("speedy"), bucket), nullptr);
    EXPECT_EQ(bucket, static_cast<int32_t>(Table::Hash(cString("speedy"))));
}

} // namespace
