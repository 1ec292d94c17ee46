#include "files/PathName.h"

#include <gtest/gtest.h>

#include <string>

TEST(PathName, NormalisePathRows) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"/a\\b/", "/a/b/"},
        {"A\\\\\\NAGYBETU/\\C", "a/nagybetu/c"},
        {"a/b/././c/./d", "a/b/c/d"},
        {"a/b/../c/d", "a/c/d"},
        {"/a/b/a../d..y/dy.x\\../..//.\\/c/d", "/a/b/a../c/d"},
        {"../../a/b/c/../d/./", "../../a/b/d/"},
        {"a/..", ""},
        {"a/b/..", "a/"},
        {"x/../../y", "../y"},
        {"a//b", "a/b"},
        {"./a", "a"},
        {"a/.", "a"},
        {".", ""},
        // A final "." takes the separator before it with it, even the leading one.
        {"/.", ""},
        {"", ""},
        {"..", "../"},
        {"/../a", "/../a"},
        {"..a/.b/...", "..a/.b/..."},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(NormalisePath(row.in).CStr(), row.out) << "input " << row.in;
}

TEST(PathName, NormalisePathOfLongNames) {
    // Past the stack buffer the same rules hold.
    std::string in;
    std::string out;
    for (int i = 0; i < 100; ++i) {
        in += "Seg/./x/../";
        out += "seg/";
    }
    in += "END";
    out += "end";
    EXPECT_STREQ(NormalisePath(in.c_str()).CStr(), out.c_str());
}

TEST(PathName, CleanPathNameChangesOnlyCaseSeparatorsAndOuterBlanks) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"  Scripts\\Global\\A B.LUA  ", "scripts/global/a b.lua"},
        {"a/../../x", "a/../../x"},
        {"   ", ""},
        {"\t x", "\t x"},
    };
    for (const auto& row : rows) {
        cString name(row.in);
        CleanPathName(name);
        EXPECT_STREQ(name.CStr(), row.out) << "input " << row.in;
    }
}

TEST(PathName, JoinPath) {
    EXPECT_STREQ(JoinPath("", "A/B").CStr(), "a/b");
    EXPECT_STREQ(JoinPath("a/", "").CStr(), "a/");
    EXPECT_STREQ(JoinPath("Scripts", "x.lua").CStr(), "scripts/x.lua");
    EXPECT_STREQ(JoinPath("a/b", "../c").CStr(), "a/c");
}
