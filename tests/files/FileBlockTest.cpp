#include "files/FileBlock.h"
#include "files/FileSystemX86.h"
#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Notes "+name" and "-name" as the blocks begin and end.
class cRecordingListener : public cFileBlockListener {
public:
    void OnBlockBegin(const cString& name) override { events.push_back(std::string("+") + name.CStr()); }
    void OnBlockEnd(const cString& name) override { events.push_back(std::string("-") + name.CStr()); }
    std::vector<std::string> events;
};

class FileBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->SetFileBlockListener(&listener);
        fileSystem->EnableFileBlockListener(true);
    }
    std::unique_ptr<cFileSystemX86> fileSystem;
    cRecordingListener listener;
};

std::string Sanitised(const std::string& name) {
    cString s(name.c_str());
    cFileBlock::SanitiseName(s);
    return s.CStr();
}

} // namespace

TEST(FileBlockNameTest, SanitiseName) {
    const std::string forty(40, 'x');
    const std::string seventy(70, 'y');
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"loading_screen_scene", "loading_screen_scene"},
        {"2_long_scene_name_with_many_parts_here", "2_l_s_n_w_m_p_h"},
        {forty, forty},
        {seventy, seventy.substr(0, 64)},
        {"a b<c>d=e?f:g;h\"i*j+k,l.m/n\\o|p", "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p"},
        {"Scene.mis", "Scene_mis"},
        // Parts that read as a non-zero number stay whole; runs of "_" separate like one.
        {"12_scene__0_name_with_a_long_tail_x", "12_s_0_n_w_a_l_t_x"},
        {"Class_own_40_with_a_rather_long_name_77", "C_o_40_w_a_r_l_n_77"},
        // Two parts, or more than eleven, are only cut to 64 characters; eleven parts still fit.
        {"first_" + forty, "first_" + forty},
        {"alpha_bravo_charlie_delta_echo_fox_golf_hotel_india_juliet_kilo", "a_b_c_d_e_f_g_h_i_j_k"},
        {"alpha_bravo_charlie_delta_echo_fox_golf_hotel_india_juliet_kilo_lima",
         "alpha_bravo_charlie_delta_echo_fox_golf_hotel_india_juliet_kilo_"},
        {"a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q_r", "a_b_c_d_e_f_g_h_i_j_k_l_m_n_o_p_q_r"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sanitised(c.name), c.expected) << c.name;
}

TEST_F(FileBlockTest, BlocksNestAndTellTheListener) {
    {
        cFileBlock outer("Outer.Block", true);
        EXPECT_EQ(std::string(outer.Name().CStr()), "Outer_Block");
        EXPECT_EQ(fileSystem->BlockDepth(), 1);
        {
            cFileBlock inner("inner", true);
            EXPECT_EQ(fileSystem->BlockDepth(), 2);
            EXPECT_EQ(std::string(fileSystem->CurrentBlockName().CStr()), "inner");
        }
        EXPECT_EQ(std::string(fileSystem->CurrentBlockName().CStr()), "Outer_Block");
    }
    EXPECT_EQ(fileSystem->BlockDepth(), 0);
    EXPECT_EQ(fileSystem->CurrentBlockName().Length(), 0);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"+Outer_Block", "+inner", "-inner", "-Outer_Block"}));

    // A disabled listener hears nothing.
    listener.events.clear();
    fileSystem->EnableFileBlockListener(false);
    { cFileBlock quiet("quiet", true); }
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(FileBlockTest, BlocksEndedWithoutANameEndUnderTheirOwnNames) {
    // As the script host ends the blocks a script left open: innermost first, without names.
    fileSystem->BeginFileBlock("outer", true);
    fileSystem->BeginFileBlock("inner", true);
    fileSystem->EndFileBlock("");
    EXPECT_EQ(std::string(fileSystem->CurrentBlockName().CStr()), "outer");
    fileSystem->EndFileBlock("");
    EXPECT_EQ(fileSystem->BlockDepth(), 0);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"+outer", "+inner", "-inner", "-outer"}));
    // Nothing is open: ending again does nothing.
    fileSystem->EndFileBlock("");
    EXPECT_EQ(fileSystem->BlockDepth(), 0);
    EXPECT_EQ(listener.events.size(), 4u);
}

TEST_F(FileBlockTest, ABlockWithoutTraceSilencesItsNestedBlocks) {
    cDebugLogCapture log;
    {
        cFileBlock loud("loud", true);
        {
            cFileBlock quiet("quiet", false);
            cFileBlock nested("nested", true);
            EXPECT_FALSE(fileSystem->IsTraceEnabled());
        }
        EXPECT_TRUE(fileSystem->IsTraceEnabled());
        cFileBlock after("after", true);
    }
    std::vector<std::string> blockLines;
    for (const std::string& line : log.Lines())
        if (line.find("FileBlock") != std::string::npos) blockLines.push_back(line);
    EXPECT_EQ(blockLines,
              (std::vector<std::string>{"+FileBlock loud", "+FileBlock after", "-FileBlock after", "-FileBlock loud"}));
}

TEST(FileBlockNoSystemTest, ABlockWithoutAFileSystemDoesNothing) {
    cFileBlock block("alone", true);
    EXPECT_EQ(std::string(block.Name().CStr()), "alone");
}
