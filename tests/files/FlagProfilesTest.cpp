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
    // Zero bytes in front of a quote let the quote begin a bare name, which no saved file can hold.
    const char flag[] = "Profile A Flag x 1 Flag \0\"y 1 End";
    folder.Write("flag.txt", std::string(flag, sizeof(flag) - 1));
    profiles->Load("flag.txt");
    EXPECT_EQ(profiles->GetFlagCount(), 1);
    const int32_t held = profiles->GetProfileCount();
    const char profile[] = "Profile \0\"b End Profile C End";
    folder.Write("profile.txt", std::string(profile, sizeof(profile) - 1));
    profiles->Load("profile.txt");
    EXPECT_EQ(profiles->GetProfileCount(), held);
    for (int32_t i = 0; i < held; ++i) {
        profiles->SelectProfile(i);
        const cString name = profiles->GetSelectedProfileName();
        EXPECT_TRUE(name.Length() > 0 && name.CStr()[0] != '"') << name.CStr();
    }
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
