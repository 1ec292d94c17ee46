// The warning voice banks of a loaded scene: the side's "englishauthentic" bank always, and in the
// scene walk of the automation the other languages' banks once per side.
#include "app/Game.h"
#include "app/Options.h"
#include "core/Automation.h"
#include "core/SingletonRegistry.h"
#include "files/FileBlockListener.h"
#include "files/FileSystemX86.h"
#include "mission/MessageManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class cBankBlocks : public cFileBlockListener {
public:
    void OnBlockBegin(const cString& name) override { begun.emplace_back(name.CStr()); }
    void OnBlockEnd(const cString&) override {}
    std::vector<std::string> begun;
};

class WarningBanksTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedTable = GetLanguageTable();
        GetLanguageTable().clear();
        for (const char* language : {"english", "french", "englishauthentic"}) {
            LanguageEntry entry;
            entry.lanfile = cString(language);
            GetLanguageTable().push_back(entry);
        }
        g_Options.SetLanguage("english");
        game->managers.messages = std::make_unique<MMessageManager>();
        fileSystem->SetFileBlockListener(&blocks);
        fileSystem->EnableFileBlockListener(true);
    }
    void TearDown() override {
        fileSystem->SetFileBlockListener(nullptr);
        GetLanguageTable() = savedTable;
        game.reset();
        fileSystem.reset();
        DestroySingletons();
    }

    std::unique_ptr<cFileSystemX86> fileSystem = std::make_unique<cFileSystemX86>();
    std::vector<LanguageEntry> savedTable;
    cBankBlocks blocks;
    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

} // namespace

TEST_F(WarningBanksTest, OutsideTheSceneWalkOnlyTheSidesEnglishAuthenticBankLoads) {
    game->LoadWarningBanks();
    EXPECT_EQ(blocks.begun, (std::vector<std::string>{"Warnings_englishauthentic_Ally"}));
    EXPECT_EQ(game->managers.messages->LoadCount(), 1);
    EXPECT_TRUE(game->managers.messages->VoiceBankLoaded());
}

TEST_F(WarningBanksTest, TheSceneWalkVisitsTheOtherLanguagesOncePerSideFromTheLast) {
    GetAutomation()->mode = cAutomation::kModeScenes;
    game->LoadWarningBanks();
    EXPECT_EQ(blocks.begun,
              (std::vector<std::string>{"Warnings_englishauthentic_Ally", "dummy_DO_NOT_USE", "Warnings_french_Ally",
                                        "dummy_DO_NOT_USE", "Warnings_englishauthentic_Ally"}));
    EXPECT_EQ(game->managers.messages->LoadCount(), 5);
    EXPECT_STREQ(g_Options.GetLanguageName().CStr(), "english");

    // The side is visited: the next load of the same side takes its own bank only.
    blocks.begun.clear();
    game->LoadWarningBanks();
    EXPECT_EQ(blocks.begun, (std::vector<std::string>{"Warnings_englishauthentic_Ally"}));
    GetAutomation()->mode = cAutomation::kModeOff;
}
