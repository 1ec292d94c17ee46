// The repair cross drawn over the demo mission: with the escort commanded, the repair key held
// through its first-use hint opens the cross on the hull's field; the pad's stick pushed east
// moves the highlight to the fire field; the key's release fades the cross out within a second.
#include "support/DemoCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

using demo_capture::sPicture;

namespace {

bool White(uint32_t p) {
    return ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
}

// The cross's dark back, (0.05, 0.08, 0.12) in the layout.
bool Back(uint32_t p) {
    const int r = static_cast<int>((p >> 16) & 0xFF), g = static_cast<int>((p >> 8) & 0xFF),
              b = static_cast<int>(p & 0xFF);
    return r < 25 && g > r && g < 35 && b > g && b < 45;
}

// The highlight is a white frame a little larger than its field: its left edge shows.
bool MiddleLit(const sPicture& picture) {
    return White(picture.AtGui(0.467f, 0.5f));
}
bool EastLit(const sPicture& picture) {
    return White(picture.AtGui(0.547f, 0.5f));
}

} // namespace

TEST(RepairCrossCaptureTest, TheStickMovesTheHighlightFromTheHullToTheFireFieldAndTheCrossFades) {
    std::ifstream script(VARDECK_SOURCE_PATH("/tests/data/input/repair_east.txt"));
    const std::string repair((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(repair.empty());
    const demo_capture::cCaptureRun run(200, "", repair);
    ASSERT_EQ(run.Result().status, 0) << run.Result().errors;
    // Captures start at frame 100; the stick goes east at frame 205 and the key up at 215.
    const auto& frames = run.Frames();
    ASSERT_GE(frames.size(), 150u) << run.Result().errors;
    const sPicture open = demo_capture::Read(frames[100]);
    ASSERT_GE(open.width, 640);
    EXPECT_TRUE(Back(open.AtGui(0.38f, 0.33f))) << std::hex << open.AtGui(0.38f, 0.33f);
    EXPECT_TRUE(MiddleLit(open));
    EXPECT_FALSE(EastLit(open));
    const sPicture east = demo_capture::Read(frames[108]);
    EXPECT_TRUE(EastLit(east));
    EXPECT_FALSE(MiddleLit(east));
    // A second after the release the cross has gone.
    const sPicture gone = demo_capture::Read(frames[140]);
    EXPECT_FALSE(Back(gone.AtGui(0.38f, 0.33f)));
    EXPECT_FALSE(EastLit(gone));
}
