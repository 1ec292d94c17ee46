// The five connection bars: which are lit against the tuning's levels and the colour frame that
// the count of lit bars gives every bar.
#include "screens/multiplayer/ConnectionBars.h"

#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "screens/MultiGlobals.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

class ConnectionBarsTest : public ::testing::Test {
protected:
    ConnectionBarsTest() {
        folder.Write("Scripts/datatables/MultiGlobals.lua",
                     "BandwithLevels = {64000, 256000, 1000000, 4000000, 8192000}\n"
                     "PingLevelsForLobby = {0.5, 1.5, 2.5, 3.5, 4.5}\n");
        globals.Load();
        const float uv[4] = {0, 0, 1, 1};
        for (size_t i = 0; i < icons.size(); ++i) {
            icons[i] = static_cast<cGuiIcon*>(CreateGuiElementWithNode(kGuiIcon, "bar", nullptr));
            icons[i]->SetName(("ping_" + std::to_string(i + 1) + "_Icon").c_str());
            for (int32_t frame = 0; frame < 3; ++frame)
                icons[i]->AddState(cString("bars"), uv, nullptr, nullptr);
            group->AddChild(icons[i]);
        }
    }

    std::string Lit() const {
        std::string lit;
        for (const cGuiIcon* icon : icons)
            lit += icon->IsShown() ? std::to_string(icon->GetCurrentState()) : "-";
        return lit;
    }

    cScriptFolder folder;
    MMultiGlobals globals;
    std::unique_ptr<cGuiElement> group{CreateGuiElementWithNode(kGuiGroup, "Connection_Group", nullptr)};
    std::array<cGuiIcon*, 5> icons{};
};

} // namespace

TEST_F(ConnectionBarsTest, RateLightsTheBarsItReachesInTheColourOfTheirCount) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "-----"},       {63999, "-----"},   {64000, "2----"},   {256000, "11---"},  {999999, "11---"},
        {1000000, "111--"}, {4000000, "0000-"}, {8191999, "0000-"}, {8192000, "00000"}, {-5, "-----"},
    };
    for (const auto& [rate, lit] : cases) {
        const std::string expected = lit;
        EXPECT_EQ(SetConnectionBars(group.get(), rate, globals), 5 - std::count(expected.begin(), expected.end(), '-'));
        EXPECT_EQ(Lit(), lit) << rate;
    }
}

TEST_F(ConnectionBarsTest, PingValueUsesTheLobbyLevels) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "-----"}, {0.5f, "2----"}, {2.49f, "11---"}, {2.5f, "111--"}, {4.5f, "00000"},
    };
    for (const auto& [value, lit] : cases) {
        SetConnectionBarsByPing(group.get(), value, globals);
        EXPECT_EQ(Lit(), lit) << value;
    }
}

TEST(ConnectionBarFrameTest, CountGivesTheColour) {
    const int32_t frames[] = {2, 2, 1, 1, 0, 0};
    for (int32_t count = 0; count <= 5; ++count)
        EXPECT_EQ(ConnectionBarFrame(count), frames[count]) << count;
    // A row without its bars is left alone.
    MMultiGlobals globals;
    SetConnectionBars(nullptr, 100, globals);
}
