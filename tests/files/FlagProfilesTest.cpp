#include "files/FlagProfiles.h"
#include "files/FileSystemX86.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class FlagProfilesTest : public testing::Test {
protected:
    void SetUp() override {
        fileSystem = std::make_unique<cFileSystemX86>();
        ASSERT_NE(fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1), nullptr);
        profiles = FlagProfiles::Get();
        ASSERT_NE(profiles, nullptr);
    }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
    FlagProfiles* profiles = nullptr;
};

TEST_F(FlagProfilesTest, LoadQueryAndSelect) {
    folder.Write("flags.txt", "// developer flags\n"
                              "Profile Normal\n"
                              "  Flag NoDamage 0, Flag Radar 0\n"
                              "End\n"
                              "profile Cheat /* all on */\n"
                              "  flag NODAMAGE 1\n"
                              "  Flag radar true\n"
                              "  Flag Fog 2\n" // not a value: reads as false
                              "END\n");
    profiles->SetCurrentProfileName("cheat");
    profiles->Load("flags.txt");
    EXPECT_EQ(profiles->GetProfileCount(), 2);
    EXPECT_EQ(profiles->GetFlagCount(), 3); // names in different cases share one index
    EXPECT_EQ(profiles->GetFlagIndex("nodamage"), 0);
    EXPECT_STREQ(profiles->GetFlagName(1).CStr(), "Radar");
    EXPECT_STREQ(profiles->GetFlagName(99).CStr(), "Fog");
    EXPECT_STREQ(profiles->GetSelectedProfileName().CStr(), "Cheat");
    EXPECT_TRUE(profiles->GetFlag(0));
    EXPECT_TRUE(profiles->GetFlag(1));
    EXPECT_FALSE(profiles->GetFlag(2));
    EXPECT_FALSE(profiles->GetFlag(3));

    profiles->SelectProfile(0);
    EXPECT_FALSE(profiles->AnyFlagSet());
    EXPECT_FALSE(profiles->GetFlag(0));
    profiles->SetFlag(1, true);
    EXPECT_TRUE(profiles->AnyFlagSet());
    EXPECT_TRUE(profiles->GetFlag(1));
    profiles->ClearFlag(1);
    EXPECT_FALSE(profiles->AnyFlagSet());
    profiles->SetFlag(7, true); // not a flag: ignored
    EXPECT_FALSE(profiles->AnyFlagSet());

    // A missing file changes nothing but selects the current name's profile again.
    profiles->Load("missing.txt");
    EXPECT_EQ(profiles->GetProfileCount(), 2);
    EXPECT_EQ(profiles->GetSelectedIndex(), 1);
    EXPECT_FALSE(profiles->SelectProfileByName("nobody"));
}

TEST_F(FlagProfilesTest, SavedProfilesLoadBack) {
    folder.Write("in.txt", "Profile A Flag x 1 Flag y 0 End Profile \"B b\" Flag y 1 End");
    profiles->Load("in.txt");
    ASSERT_TRUE(profiles->Save("out.txt"));
    EXPECT_EQ(folder.Read("out.txt"), "Profile A\n\tFlag x true\n\tFlag y false\nEnd\n"
                                      "Profile \"B b\"\n\tFlag x false\n\tFlag y true\nEnd\n");

    profiles->Load("out.txt"); // appended to the two held
    ASSERT_EQ(profiles->GetProfileCount(), 4);
    profiles->SelectProfile(3);
    EXPECT_STREQ(profiles->GetSelectedProfileName().CStr(), "B b");
    EXPECT_FALSE(profiles->GetFlag(0));
    EXPECT_TRUE(profiles->GetFlag(1));
    profiles->SelectProfile(2);
    EXPECT_TRUE(profiles->GetFlag(0));
    EXPECT_FALSE(profiles->GetFlag(1));
}

TEST_F(FlagProfilesTest, NamesHoldingQuotesAndSlashesLoadBack) {
    // A quoted name would end at its inner quote: such names are written as the bare words they were.
    folder.Write("in.txt", "Profile We\"i/rd Flag a/b 1 Flag x\"y 1 Flag \"/*c\" 1 End");
    profiles->Load("in.txt");
    ASSERT_EQ(profiles->GetFlagCount(), 3);
    ASSERT_TRUE(profiles->Save("out.txt"));
    profiles->Load("out.txt");
    ASSERT_EQ(profiles->GetProfileCount(), 2);
    profiles->SelectProfile(1);
    EXPECT_STREQ(profiles->GetSelectedProfileName().CStr(), "We\"i/rd");
    EXPECT_EQ(profiles->GetFlagCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(profiles->GetFlag(i)) << profiles->GetFlagName(i).CStr();
}

TEST_F(FlagProfilesTest, NamesThatCouldNotBeSavedEndTheLoad) {
    // Zero bytes (which the lexer drops) join characters into bare names that no saved file can
    // hold: a leading quote would open a quoted name, and a leading "//" or "/*" a comment, where
    // quotes cannot help because the name holds one.
    struct Case {
        const char* what;
        std::string text;
        int32_t flags, profiles;
    } const cases[] = {
        {"a flag's leading quote", std::string("Profile A Flag x 1 Flag \0\"y 1 End", 33), 1, 1},
        {"a profile's leading quote", std::string("Profile \0\"b End Profile C End", 29), 0, 0},
        {"a profile's line comment", std::string("Profile A End Profile /\0/\"b End", 31), 0, 1},
        {"a flag's block comment", std::string("Profile A Flag x 1 Flag /\0*\"y 1 End", 35), 1, 1},
    };
    for (const Case& c : cases) {
        FlagProfiles* set = FlagProfiles::Get();
        folder.Write("in.txt", c.text);
        set->Load("in.txt");
        EXPECT_EQ(set->GetFlagCount(), c.flags) << c.what;
        EXPECT_EQ(set->GetProfileCount(), c.profiles) << c.what;
        ASSERT_TRUE(set->Save("out.txt")) << c.what;
        const std::string saved = folder.Read("out.txt");
        cSingletonBase* base = set;
        delete base;
        set = FlagProfiles::Get();
        set->Load("out.txt");
        EXPECT_EQ(set->GetFlagCount(), c.flags) << c.what << "\n" << saved;
        EXPECT_EQ(set->GetProfileCount(), c.profiles) << c.what << "\n" << saved;
        base = set;
        delete base;
    }
    // Without a quote the same names are written quoted and read back whole.
    const char joined[] = "Profile /\0/b Flag /\0*y 1 End";
    folder.Write("joined.txt", std::string(joined, sizeof(joined) - 1));
    profiles = FlagProfiles::Get();
    profiles->Load("joined.txt");
    ASSERT_TRUE(profiles->Save("out.txt"));
    EXPECT_EQ(folder.Read("out.txt"), "Profile \"//b\"\n\tFlag \"/*y\" true\nEnd\n");
}

TEST_F(FlagProfilesTest, NoMoreFlagsThanAProfileHolds) {
    std::string text = "Profile Many\n";
    for (int32_t i = 0; i < FlagProfiles::kMaxFlags + 10; ++i)
        text += "Flag f" + std::to_string(i) + " 1\n";
    folder.Write("many.txt", text + "End\n");
    profiles->Load("many.txt");
    EXPECT_EQ(profiles->GetFlagCount(), FlagProfiles::kMaxFlags);
    EXPECT_EQ(profiles->GetFlagIndex("another"), -1);
    EXPECT_TRUE(profiles->GetFlag(FlagProfiles::kMaxFlags - 1));

    folder.Write("none.txt", "  ");
    profiles->Load("none.txt"); // nothing new: the first profile held stays selected
    EXPECT_EQ(profiles->GetSelectedIndex(), 0);
}

TEST_F(FlagProfilesTest, DamagedTextNeverStallsTheLoad) {
    folder.Write("blank.txt", " \n");
    profiles->Load("blank.txt");
    EXPECT_EQ(profiles->GetSelectedIndex(), -1); // no profile: nothing selected
    EXPECT_EQ(profiles->GetFlagIndex("x"), 0);
    profiles->SetFlag(0, true);
    EXPECT_FALSE(profiles->GetFlag(0));
    EXPECT_STREQ(profiles->GetSelectedProfileName().CStr(), "");

    // The keywords are missing or out of place; an empty quoted name ends the load.
    folder.Write("bad.txt", "Junk Flag Flag Flag End \"\" Profile Lost End");
    profiles->Load("bad.txt");
    EXPECT_EQ(profiles->GetProfileCount(), 1);
    EXPECT_STREQ(profiles->GetSelectedProfileName().CStr(), "Junk");
}

} // namespace
