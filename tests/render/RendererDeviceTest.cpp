#include "render/Renderer.h"

#include "render/resources/D3DBufferStore.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// What a case leaves: resets, devices made, frames drawn (BeginScene) and the lost flag.
struct sOutcome {
    size_t resets = 0;
    size_t creations = 0;
    size_t scenes = 0;
    bool lost = false;
    bool operator==(const sOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const sOutcome& o) {
    return out << "{resets " << o.resets << ", creations " << o.creations << ", scenes " << o.scenes << ", lost "
               << o.lost << "}";
}

// Present reports the device lost, so the next BeginFrame asks the device about it.
void LoseAtPresent(cScriptedRenderer& s) {
    s.script->Inject("Present", D3DERR_DEVICELOST);
    s.Frames(1);
    s.script->Clear();
}

void Answer(cScriptedRenderer& s, const char* call, HRESULT result, int times) {
    for (int i = 0; i < times; ++i)
        s.script->Inject(call, result);
}

} // namespace

TEST(RendererDeviceLoss, EveryPathThroughTheScriptedDevice) {
    struct sCase {
        const char* name;
        std::function<void(cScriptedRenderer&)> act;
        sOutcome expected;
    };
    const sCase cases[] = {
        {"lost ten times: only the flag",
         [](cScriptedRenderer& s) {
             LoseAtPresent(s);
             Answer(s, "TestCooperativeLevel", D3DERR_DEVICELOST, 10);
             s.Frames(10);
         },
         {0, 0, 0, true}},
        {"an eleventh loss while focused re-creates",
         [](cScriptedRenderer& s) {
             LoseAtPresent(s);
             Answer(s, "TestCooperativeLevel", D3DERR_DEVICELOST, 11);
             s.Frames(11);
         },
         {0, 1, 1, false}},
        {"lost while unfocused: nothing but the flag",
         [](cScriptedRenderer& s) {
             LoseAtPresent(s);
             s.Unfocus();
             Answer(s, "TestCooperativeLevel", D3DERR_DEVICELOST, 11);
             s.Frames(11);
         },
         {0, 0, 0, true}},
        {"not reset: a reset, then two frames skipped",
         [](cScriptedRenderer& s) {
             LoseAtPresent(s);
             Answer(s, "TestCooperativeLevel", D3DERR_DEVICENOTRESET, 1);
             s.Frames(3);
         },
         {1, 0, 1, false}},
        {"a failed reset re-creates",
         [](cScriptedRenderer& s) {
             LoseAtPresent(s);
             Answer(s, "TestCooperativeLevel", D3DERR_DEVICENOTRESET, 1);
             Answer(s, "Reset", D3DERR_DEVICELOST, 1);
             s.Frames(1);
         },
         {1, 1, 1, false}},
        {"not reset while unfocused: nothing",
         [](cScriptedRenderer& s) {
             LoseAtPresent(s);
             s.Unfocus();
             Answer(s, "TestCooperativeLevel", D3DERR_DEVICENOTRESET, 3);
             s.Frames(3);
         },
         {0, 0, 3, false}},
        {"a new size waits for the next frame",
         [](cScriptedRenderer& s) {
             s.renderer->SetDisplayMode(800, 600, false, 0, false, false);
             EXPECT_EQ(s.Count("Reset"), 0u);
             s.Frames(1);
             EXPECT_EQ(s.Device()->Parameters().BackBufferWidth, 800u);
         },
         {1, 0, 0, false}},
        {"full screen re-creates at once",
         [](cScriptedRenderer& s) {
             s.renderer->SetDisplayMode(0, 0, true, 0, false, false);
             EXPECT_EQ(s.Count("CreateDevice"), 1u);
             EXPECT_EQ(s.renderer->GetBackBufferWidth(), 64);
         },
         {0, 1, 0, false}},
        {"the same mode changes nothing",
         [](cScriptedRenderer& s) {
             s.renderer->SetDisplayMode(64, 48, false, 0, false, false);
             s.Frames(1);
         },
         {0, 0, 1, false}},
    };
    for (const sCase& c : cases) {
        cScriptedRenderer s;
        c.act(s);
        const sOutcome got{s.Count("Reset"), s.Count("CreateDevice"), s.Count("BeginScene"),
                           s.renderer->IsDeviceLost()};
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// A device that cannot be made again leaves none: frames still begin and end and draw nothing,
// and every BeginFrame tries again.
TEST(RendererDeviceLoss, AFailedRecreationLeavesNoDeviceUntilOneCanBeMade) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    s.script->Inject("CreateDevice", D3DERR_OUTOFVIDEOMEMORY);
    s.script->Inject("CreateDevice", E_OUTOFMEMORY);
    r.SetDisplayMode(0, 0, true, 0, false, false);
    EXPECT_FALSE(r.HasDevice());
    EXPECT_FALSE(r.GetDynamicVertexStore()->HasDeviceObject());
    r.BeginFrame(); // the second failure
    r.SetRenderState(D3DRS_ZENABLE, 0);
    r.DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    const uint32_t colour = 0;
    r.Clear(0, nullptr, D3DCLEAR_TARGET, &colour, 1.0f, 0);
    r.EndFrameWithCapture("frame.bmp");
    EXPECT_FALSE(r.HasDevice());
    s.Frames(1);
    EXPECT_TRUE(r.HasDevice());
    EXPECT_EQ(s.Count("CreateDevice"), 3u);
    EXPECT_TRUE(r.GetDynamicVertexStore()->HasDeviceObject());
    EXPECT_TRUE(r.GetDynamicIndexStore()->HasDeviceObject());
}

// Ranges of the dynamic buffers last one frame and are rounded up to 4,096 bytes.
TEST(RendererFrames, DynamicBufferRangesLastAFrame) {
    cScriptedRenderer s;
    cD3DVertexStore& vertices = *s.renderer->GetDynamicVertexStore();
    s.renderer->BeginFrame();
    EXPECT_EQ(vertices.Take(100), 0);
    EXPECT_EQ(vertices.Take(1), 4096);
    EXPECT_EQ(vertices.Take(cD3DVertexStore::kDynamicSize), -1);
    EXPECT_EQ(vertices.Take(0), -1);
    s.renderer->EndFrame();
    EXPECT_EQ(vertices.Take(cD3DVertexStore::kDynamicSize), 0);
    // A reset gives the device buffer up and makes a new one.
    s.renderer->SetDisplayMode(800, 600, false, 0, false, false);
    s.Frames(1);
    EXPECT_EQ(s.Count("Reset"), 1u);
    EXPECT_TRUE(vertices.HasDeviceObject());
    EXPECT_EQ(s.Count("CreateVertexBuffer"), 1u);
}

TEST(RendererFrames, EndFrameWithoutBeginDoesNothingAndWideScreenIsAbove4By3) {
    cScriptedRenderer s;
    cRenderer& r = *s.renderer;
    const uint32_t frames = r.FramesPresented();
    r.EndFrame();
    EXPECT_EQ(r.FramesPresented(), frames);
    EXPECT_EQ(s.Count("Present"), 0u);
    EXPECT_TRUE(r.BeginFrame());
    EXPECT_TRUE(r.BeginFrame());
    r.EndFrame();
    EXPECT_EQ(s.Count("BeginScene"), 1u);
    EXPECT_EQ(s.Count("Present"), 1u);
    r.SetDisplayMode(1024, 768, false, 0, false, false);
    EXPECT_FALSE(r.GetDisplaySettings()->wideScreen);
    r.SetDisplayMode(1280, 720, false, 0, false, false);
    EXPECT_TRUE(r.GetDisplaySettings()->wideScreen);
}
