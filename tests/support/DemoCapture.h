#pragma once
// The demo mission run as a separate program without a display: SDL's offscreen driver draws, and
// a scripted F11 switches continuous screen capture on, so the run leaves one picture of the back
// buffer per frame in the folder it plays in. The folder is a temporary one of links to the demo's
// data, so the captures stay out of the checkout.
#include "support/ProgramRun.h"
#include "support/ReferenceImage.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace demo_capture {

struct sPicture {
    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;

    uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // The pixel at GUI coordinates (0 to 1 across the picture, 0 at the top).
    uint32_t AtGui(float x, float y) const {
        return At(std::clamp(static_cast<int32_t>(x * width), 0, width - 1),
                  std::clamp(static_cast<int32_t>(y * height), 0, height - 1));
    }
};

// The channels of a captured pixel (0x00RRGGBB).
inline int R(uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
inline int G(uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
inline int B(uint32_t p) {
    return static_cast<int>(p & 0xFF);
}

// Captures are Windows bitmaps of the back buffer, whatever their extension; an unreadable one
// gives an empty picture.
inline sPicture Read(const std::string& path) {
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

// Links every entry of the demo's data folder into folder, a temporary play folder, so that what a
// run writes there (captures, logs) stays out of the checkout.
inline void LinkDemoData(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(VARDECK_SOURCE_PATH("/data")))
        std::filesystem::create_directory_symlink(entry.path(), folder + entry.path().filename().string());
}

// The environment of a run that draws through SDL's offscreen driver: no display, the home folders in
// home, no sound device, the input script and the command line given, the debug log when asked. SDL
// and the OpenGL driver keep some allocations to process end; only the pictures and the log matter, so
// the leak check is off. The strings must outlive the run.
inline program_run::EnvironmentChanges OffscreenEnvironment(const std::string& home, const std::string& input,
                                                            const std::string& commandLine, bool log) {
    program_run::EnvironmentChanges changes = {{"VARDECK_HEADLESS", nullptr},
                                               {"DISPLAY", nullptr},
                                               {"WAYLAND_DISPLAY", nullptr},
                                               {"SDL_VIDEODRIVER", nullptr},
                                               {"HOME", home.c_str()},
                                               {"XDG_RUNTIME_DIR", home.c_str()},
                                               {"XDG_CONFIG_HOME", home.c_str()},
                                               {"ASAN_OPTIONS", "detect_leaks=0"},
                                               {"VARDECK_SOUND", "null"}};
    if (log) changes.emplace_back("VARDECK_LOG", "1");
    changes.emplace_back("VARDECK_INPUT_SCRIPT", input.c_str());
    changes.emplace_back("VARDECK_CMDLINE", commandLine.c_str());
    return changes;
}

// One run: the program's result and the captured frames' paths in order. The folders live as long
// as the run, so the frames can be read after it.
class cCaptureRun {
public:
    // Plays "<switches> drawevery:10 fixfps auto test LoadWaitQuit:training,1 demo01.scn frames <frames>
    // term frames 2 quit" with F11 (key code 87) pressed at frame 100 for one frame, and the lines of
    // more input. Before the capture only every tenth frame in play is drawn, each moving the exposure
    // as far as the ten frames would have; from the capture on every frame is drawn.
    explicit cCaptureRun(int32_t frames, const std::string& switches = "", const std::string& moreInput = "") {
        LinkDemoData(play.Path());
        home.Write("f11.txt", "100 keyboard 87 1\n101 keyboard 87 0\n" + moreInput);
        const std::string input = home.Path() + "f11.txt";
        const std::string commandLine = (switches.empty() ? "" : switches + " ") +
                                        "drawevery:10 fixfps auto test LoadWaitQuit:training,1 demo01.scn frames " +
                                        std::to_string(frames) + " term frames 2 quit";
        result = program_run::RunProgram(OffscreenEnvironment(home.Path(), input, commandLine, false), play.Path());
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(play.Path() + "0000", missing))
            framePaths.push_back(entry.path().string());
        std::sort(framePaths.begin(), framePaths.end());
    }

    const program_run::sRunResult& Result() const { return result; }
    const std::vector<std::string>& Frames() const { return framePaths; }

private:
    cTempFolder play;
    cTempFolder home;
    program_run::sRunResult result;
    std::vector<std::string> framePaths;
};

} // namespace demo_capture
