#pragma once
// A renderer on the scripted graphics device, with a focused window of the null window system,
// past its first reset and the two frames that reset skips, and with the script's record empty:
// tests inject device results and read back the calls.
#include "core/SingletonRegistry.h"
#include "platform/graphics/scripted/ScriptedGraphicsAdapter.h"
#include "platform/window/null/NullWindowSystem.h"
#include "render/Renderer.h"

#include <memory>

struct cScriptedRenderer {
    std::shared_ptr<platform::sGraphicsScript> script = std::make_shared<platform::sGraphicsScript>();
    cRenderer* renderer = nullptr; // owned by the singleton registry
    platform::cNullWindowSystem* windows = nullptr;
    platform::HWND hwnd = nullptr;

    explicit cScriptedRenderer(platform::sNullAdapterConfig config = {}) {
        auto system = std::make_unique<platform::cNullWindowSystem>();
        windows = system.get();
        hwnd = system->CreateWindow("t", 0, 0, 0, 0, 64, 48, nullptr, nullptr);
        platform::InstallWindowSystem(std::move(system));
        windows->SetFocus(hwnd);
        cRenderer::resetPauseMs = 0;
        renderer = new cRenderer(std::make_unique<platform::cScriptedGraphicsAdapter>(script, std::move(config)));
        renderer->Init(hwnd, false, 64, 48, D3DFMT_X8R8G8B8, 1, 0, D3DFMT_D24S8, 0, 0);
        Frames(2);
        script->Clear();
    }
    ~cScriptedRenderer() {
        DestroySingletons();
        platform::ShutdownWindowSystem();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            renderer->BeginFrame();
            renderer->EndFrame();
        }
    }
    // The keyboard focus moves to another window.
    void Unfocus() { windows->SetFocus(windows->CreateWindow("other", 0, 0, 0, 0, 8, 8, nullptr, nullptr)); }
    platform::cNullGraphicsDevice* Device() const {
        return static_cast<platform::cNullGraphicsDevice*>(renderer->GetDevice());
    }
    size_t Count(const char* call) const { return script->Count(call); }
};
