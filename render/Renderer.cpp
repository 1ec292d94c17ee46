#include "render/Renderer.h"

#include "render/Shader.h"
#include "render/Surface.h"
#include "render/Viewport.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"

namespace {

constexpr uint32_t GL_DEPTH_BUFFER_BIT = 0x00000100;
constexpr uint32_t GL_STENCIL_BUFFER_BIT = 0x00000400;
constexpr uint32_t GL_COLOR_BUFFER_BIT = 0x00004000;

// Direct3D multisample types 2 to 16 ask for that many samples; 0 (none) and 1 (non-maskable,
// a driver-chosen quality level) ask for none.
int32_t SamplesOf(uint32_t multisampleType) {
    return multisampleType >= 2 && multisampleType <= 16 ? static_cast<int32_t>(multisampleType) : 0;
}

template <class T> bool Load(platform::cSysGlContext& context, T& function, const char* name) {
    function = reinterpret_cast<T>(context.GetProcAddress(name));
    return function != nullptr;
}

} // namespace

struct cRenderer::sGlFunctions {
    void (*ClearColor)(float, float, float, float) = nullptr;
    void (*ClearDepth)(double) = nullptr;
    void (*ClearStencil)(int) = nullptr;
    void (*Clear)(uint32_t) = nullptr;
    void (*Viewport)(int, int, int, int) = nullptr;
};

// Until the device is queried: the common desktop sizes, no multisampling, shader model 3.
cRenderer::cRenderer() {
    caps.displayModes = {{640, 480},  {800, 600},   {1024, 768},  {1280, 720},  {1280, 800},  {1280, 1024}, {1366, 768},
                         {1600, 900}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {3840, 2160}};
    caps.multisampleTypes = {0};
}

cRenderer::~cRenderer() = default;

void cRenderer::Init(platform::HWND window, bool fullScreen, int32_t width, int32_t height, uint32_t backBufferFormat,
                     uint32_t backBufferCount, uint32_t multisampleType, uint32_t depthStencilFormat, uint32_t flags,
                     uint32_t refreshRate) {
    gl.reset();
    context.reset();
    SetBackBufferSize(width, height);
    platform::sGlContextSettings settings;
    settings.samples = SamplesOf(multisampleType);
    settings.vsync = (flags & 1) != 0;
    std::unique_ptr<platform::cSysGlContext> made = platform::GetWindowSystem()->CreateGlContext(window, settings);
    if (!made || !made->MakeCurrent()) return;
    auto functions = std::make_unique<sGlFunctions>();
    if (!Load(*made, functions->ClearColor, "glClearColor") || !Load(*made, functions->ClearDepth, "glClearDepth") ||
        !Load(*made, functions->ClearStencil, "glClearStencil") || !Load(*made, functions->Clear, "glClear") ||
        !Load(*made, functions->Viewport, "glViewport"))
        return;
    context = std::move(made);
    gl = std::move(functions);
}

bool cRenderer::BeginFrame() {
    if (inFrame) return true;
    inFrame = true;
    if (context) {
        context->MakeCurrent();
        int32_t width = 0, height = 0;
        context->GetDrawableSize(width, height);
        gl->Viewport(0, 0, width, height);
    }
    return true;
}

void cRenderer::Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
    if (!context) return;
    uint32_t mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        const auto channel = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; };
        gl->ClearColor(channel(16), channel(8), channel(0), channel(24));
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        gl->ClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        gl->ClearStencil(static_cast<int>(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask) gl->Clear(mask);
}

void cRenderer::EndFrame() {
    if (!inFrame) return;
    inFrame = false;
    if (context) context->SwapBuffers();
    ++framesPresented;
}

void cRenderer::EndFrame(const cString& captureName) {
    if (!inFrame) return;
    lastCaptureName = captureName;
    ++framesCaptured;
    EndFrame();
}

// No shader or texture cache exists yet, so there is nothing whose file could have changed.
void cRenderer::ReloadChangedResources() {}

cShader* cRenderer::LoadShader(const cString& name) {
    return new cShader(name);
}

void cRenderer::SetVideoMode(int32_t width, int32_t height, bool fullScreen, int32_t antialias, bool vsync,
                             bool settingsChanged) {
    videoMode = {width, height, fullScreen, antialias, vsync, settingsChanged};
    SetBackBufferSize(width, height);
}

void cRenderer::SetBackBufferSize(int32_t width, int32_t height) {
    backBufferWidth = width;
    backBufferHeight = height;
    displaySettings.width = width;
    displaySettings.height = height;
    displaySettings.wideScreen = height > 0 && static_cast<float>(width) / static_cast<float>(height) > 1.3333334f;
}

void cRenderer::Clear(uint32_t rectCount, const sClearRect* rects, uint32_t flags, const uint32_t* colour, float z,
                      uint32_t stencil) {
    if (flags == 0) return;
    ++clearCount;
    Clear(flags, colour ? *colour : 0u, z, stencil);
}

void cRenderer::ApplyCameraClipPlanes(cCamera* camera) {
    clipPlaneEnable = 0;
    clipPlaneCount = 0;
    if (!camera) return;
    cameraClipPlanes = camera->GetFrustum();
    // Planes move to clip space by the inverse transpose of the view-projection (row vectors).
    cMatrix4 inverse, toClip;
    MatrixInverse(inverse, camera->GetViewProjMatrix());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            toClip.m[r][c] = inverse.m[c][r];
    for (int32_t i = 0; i < cameraClipPlanes.GetCount() && clipPlaneCount < kMaxUserClipPlanes; ++i) {
        const cPlane& plane = cameraClipPlanes.GetPlane(i);
        if (!(plane.flags & 2) || (plane.flags & 4)) continue;
        const cVector4 row{plane.normal.x, plane.normal.y, plane.normal.z, -plane.distance};
        row.Transform(toClip, clipPlanes[clipPlaneCount++]);
    }
    clipPlaneEnable = (1u << clipPlaneCount) - 1u;
    if (const cFogSettings* fog = camera->GetFogSettings()) {
        const float(&c)[4] = fog->GetFogColor();
        const auto channel = [](float v) {
            const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
            return static_cast<uint32_t>(clamped * 255.0f + 0.5f);
        };
        fogColor = channel(c[3]) << 24 | channel(c[0]) << 16 | channel(c[1]) << 8 | channel(c[2]);
    }
}

void cRenderer::SetViewport(cViewport* viewport) {
    currentViewport.Assign(viewport);
}

bool cRenderer::GetBackBuffer(cSurface* surface) {
    return true;
}

cSurface* cRenderer::CreateOffscreenSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t resourceFlags) {
    return nullptr;
}
