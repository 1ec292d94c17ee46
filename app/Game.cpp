#include "app/Game.h"

#include "core/window/Win32Window.h"
#include "render/Renderer.h"
#include "script/ScriptState.h"

namespace {

constexpr uint32_t kClearColour = 0xFF000000;

} // namespace

GGame* g_Game = nullptr;
std::atomic<bool> g_GameQuit{false};

cScriptContext* GetGameScriptContext() {
    return g_Game && g_Game->Context().State() ? &g_Game->Context() : nullptr;
}

GGame::GGame(const cString& commandLine) : commandLine(commandLine) {
    g_Game = this;
}

GGame::~GGame() {
    if (g_Game == this) g_Game = nullptr;
}

void GGame::Start() {
    // The one-time initialisation: the script host's state with its prelude, then the game's own
    // start-up script run through the game's context.
    if (scriptHost.Start() && scriptHost.State()) {
        context.SetState(scriptHost.State()->Get());
        scriptHost.SetScriptContext(&context);
        context.RunFile("Scripts\\global\\luaQK_init.lua", false);
    }
    started = true;
}

void GGame::OnMove(float frameTime) {
    ++frames;
    lastFrameTime = frameTime;
    // Before the front end exists the close request quits at once.
    if (cWin32Window* window = cWin32Window::Get(); window && window->closeRequested) {
        window->closeRequested = false;
        g_GameQuit = true;
    }
    if (BeginRenderFrame()) {
        Render();
        EndFrame();
    }
}

bool GGame::BeginRenderFrame() {
    cRenderer* renderer = cRenderer::Instance();
    return renderer && renderer->BeginFrame();
}

void GGame::Render() {
    if (cRenderer* renderer = cRenderer::Instance())
        renderer->Clear(cRenderer::D3DCLEAR_TARGET | cRenderer::D3DCLEAR_ZBUFFER | cRenderer::D3DCLEAR_STENCIL,
                        kClearColour, 1.0f, 0);
}

void GGame::EndFrame() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->EndFrame();
}

void GGame::OnDestroy() {
    context.Close();
    scriptHost.DestroyState();
    started = false;
}
