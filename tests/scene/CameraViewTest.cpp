// Saving a camera's view: the file name always gains ".bmp" and the picture has the viewport's size.
#include "scene/CameraView.h"

#include "render/RenderBatchManager.h"
#include "render/Viewport.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Width and height of a bitmap file's header; 0 by 0 for a missing or short file.
std::pair<int32_t, int32_t> BitmapSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return {0, 0};
    auto le32 = [&](size_t at) {
        return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    return {le32(18), std::abs(le32(22))};
}

} // namespace

TEST(CameraView, WritesTheViewportSizedPictureUnderTheNamePlusBmp) {
    cTempFolder folder;
    cScriptedRenderer s; // a 64 x 48 back buffer
    cRefPtr<cScene> scene;
    scene.Attach(new cScene(cString("s")));
    auto* camera = new cCamera(cString("cam"));
    camera->SetScene(scene.Get());
    cRefPtr<cViewport> viewport;
    viewport.Attach(new cViewport);
    viewport->SetSize({32, 16});
    camera->SetViewport(viewport.Get());

    const std::string base = folder.Path() + "x.bmp";
    SaveCameraView(camera, cString(base.c_str()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(base));
    EXPECT_EQ(BitmapSize(base + ".bmp"), (std::pair<int32_t, int32_t>{32, 16}));
    // One frame was drawn and its batch went with the flush.
    EXPECT_EQ(GetRenderBatchManager()->GetBatchCount(), 0);

    // No surface: nothing is drawn or written.
    s.script->Inject("CreateOffscreenPlainSurface", E_OUTOFMEMORY);
    const std::string other = folder.Path() + "y";
    SaveCameraView(camera, cString(other.c_str()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(other + ".bmp"));
    camera->Detach();
}
