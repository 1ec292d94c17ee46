// The unit panel drawn over the demo mission: run through SDL's offscreen driver with continuous
// screen capture switched on by a scripted F11, the captured frames show the escort, the player's
// first unit, in the bottom left corner: its name, the own side's flag, its health bar at 0.917
// after the mission's opening hit (110 of 1,200 hit points), and the weapon text "No weapon" above.
#include "support/ProgramRun.h"
#include "support/ReferenceImage.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace program_run;

namespace {

struct sPicture {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;

    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // The pixel at GUI coordinates (0 to 1 across the 4:3 picture, 0 at the top).
    uint32_t AtGui(float x, float y) const {
        return At(std::clamp(static_cast<int32_t>(x * width), 0, width - 1),
                  std::clamp(static_cast<int32_t>(y * height), 0, height - 1));
    }
};

// Captures are Windows bitmaps of the back buffer, whatever their extension.
sPicture Read(const std::string& path) {
    sPicture picture;
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> header(26);
    if (!file.read(reinterpret_cast<char*>(header.data()), 26)) return picture;
    const auto width = static_cast<int32_t>(reference_image::Get32(header, 18));
    const auto height = static_cast<int32_t>(reference_image::Get32(header, 22));
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return picture;
    if (reference_image::Read(path, picture.pixels, width, height)) {
        picture.width = width;
        picture.height = height;
    }
    return picture;
}

int R(uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
int G(uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
int B(uint32_t p) {
    return static_cast<int>(p & 0xFF);
}

// The layout's colours: the healthy bar's green (drawn opaque, so exactly its colour: the yard's
// checker behind is green too), the dark grey track, the own side's blue flag and the weapon
// text's cyan.
bool Healthy(uint32_t p) {
    return std::abs(R(p) - 51) < 8 && std::abs(G(p) - 217) < 8 && std::abs(B(p) - 64) < 8;
}
bool Track(uint32_t p) {
    return R(p) > 45 && R(p) < 90 && std::abs(R(p) - G(p)) < 10 && std::abs(R(p) - B(p)) < 10;
}
bool OwnFlag(uint32_t p) {
    return B(p) > 200 && R(p) < 110 && G(p) > 80 && G(p) < 150;
}
bool WeaponText(uint32_t p) {
    return B(p) > 170 && G(p) > 170 && R(p) < 170;
}
bool NameText(uint32_t p) {
    return R(p) > 200 && G(p) > 200 && B(p) > 200;
}

int Count(const sPicture& picture, float left, float top, float right, float bottom, bool (*test)(uint32_t)) {
    int count = 0;
    for (auto y = static_cast<int32_t>(top * picture.height); y < bottom * picture.height; ++y)
        for (auto x = static_cast<int32_t>(left * picture.width); x < right * picture.width; ++x)
            count += test(picture.At(x, y)) ? 1 : 0;
    return count;
}

} // namespace

TEST(UnitPanelCaptureTest, TheEscortsPanelShowsItsNameFlagHealthAndWeaponText) {
    cTempFolder play;
    for (const auto& entry : std::filesystem::directory_iterator(VARDECK_SOURCE_DIR "/data"))
        std::filesystem::create_directory_symlink(entry.path(), play.Path() + entry.path().filename().string());
    cTempFolder home;
    home.Write("f11.txt", "100 keyboard 87 1\n101 keyboard 87 0\n");
    const std::string input = home.Path() + "f11.txt";
    // SDL and the OpenGL driver keep some allocations to process end; only the pictures matter.
    const sRunResult run = RunProgram(
        {{"VARDECK_HEADLESS", nullptr},
         {"DISPLAY", nullptr},
         {"WAYLAND_DISPLAY", nullptr},
         {"SDL_VIDEODRIVER", nullptr},
         {"HOME", home.Path().c_str()},
         {"XDG_RUNTIME_DIR", home.Path().c_str()},
         {"XDG_CONFIG_HOME", home.Path().c_str()},
         {"ASAN_OPTIONS", "detect_leaks=0"},
         {"VARDECK_SOUND", "null"},
         {"VARDECK_INPUT_SCRIPT", input.c_str()},
         {"VARDECK_CMDLINE", "fixfps auto test LoadWaitQuit:training,1 demo01.scn frames 104 term frames 2 quit"}},
        play.Path());
    ASSERT_EQ(run.status, 0) << run.errors;

    std::vector<std::string> frames;
    for (const auto& entry : std::filesystem::directory_iterator(play.Path() + "0000"))
        frames.push_back(entry.path().string());
    std::sort(frames.begin(), frames.end());
    ASSERT_GE(frames.size(), 2u) << run.errors;
    const sPicture picture = Read(frames.front());
    ASSERT_GE(picture.width, 640);
    ASSERT_EQ(picture.width * 3, picture.height * 4) << "the panel's places are those of a 4:3 picture";

    // The bars' row: the green healthy bar from the bar's left end for 0.917 of its 0.2 width, then
    // the dark track to its right end.
    const float row = 0.915f + 0.009f;
    int first = -1, last = -1;
    for (auto x = static_cast<int32_t>(0.06f * picture.width); x < picture.width * 0.3f; ++x)
        if (Healthy(picture.At(x, static_cast<int32_t>(row * picture.height)))) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0) << "no healthy bar";
    const float w = static_cast<float>(picture.width);
    EXPECT_NEAR(first / w, 0.075f, 2.0f / w);
    EXPECT_NEAR((last + 1 - first) / w, 0.2f * (1.0f - 100.0f / 1200.0f), 2.0f / w);
    EXPECT_TRUE(Track(picture.AtGui(0.27f, row))) << "the track shows where the health is gone";
    EXPECT_TRUE(Track(picture.AtGui(0.262f, row)));
    EXPECT_FALSE(Track(picture.AtGui(0.285f, row))) << "the track ends with the bar";

    // The flag of party 0, the escort's side, left of the bars; the other side's flag is hidden.
    EXPECT_GT(Count(picture, 0.032f, 0.907f, 0.064f, 0.939f, OwnFlag), 0.9 * 0.032 * 0.032 * w * picture.height);
    // The unit's name in white above the bars, the weapon text in cyan above the name.
    EXPECT_GT(Count(picture, 0.03f, 0.85f, 0.33f, 0.89f, NameText), 20);
    EXPECT_GT(Count(picture, 0.024f, 0.805f, 0.38f, 0.845f, WeaponText), 20);
}
